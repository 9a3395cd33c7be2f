// answerOf: what a function view's or sheet's layout or texts object
// answers, or the answer's empty value (no text, no list, the zero
// rectangle) when there is no such object. A view's objects may be missing
// or of another class (tests give some views none), so every question to
// them is asked this one way. The question is a member function of the
// object's class, or a callable taking the object (for a member with
// overloads).
//
//   answerOf(texts, &VQUtilityFunctionTexts::guideMessage, function)
//   answerOf(layout, &VQUtilityFunctionButtonInformation::textRectAtIndex, i)
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace caretaker {

template <class Object, class Question, class... Arguments>
auto answerOf(const Object* object, Question question, Arguments&&... arguments)
    -> std::decay_t<std::invoke_result_t<Question, const Object&, Arguments...>> {
  if (object == nullptr) return {};
  return std::invoke(question, *object, std::forward<Arguments>(arguments)...);
}

template <class Object, class Question, class... Arguments>
auto answerOf(const std::shared_ptr<Object>& object, Question question, Arguments&&... arguments) {
  return answerOf(static_cast<const Object*>(object.get()), question,
                  std::forward<Arguments>(arguments)...);
}

}  // namespace caretaker
