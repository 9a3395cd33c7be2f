// Small pieces every item class of both device-mode libraries uses: setting
// a status, an item base that offers only the operations it overrides, and
// the list shapes the items answer (numbers, names, choices of a check box).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "item_base.h"
#include "printmodel/number.h"
#include "status_token.h"

namespace optionhub {

// Stores the status token in the operation's slot.
inline void fail(StatusToken* error, std::string_view status) {
  if (error != nullptr) *error = token(status);
}

// An item that offers only the operations it overrides: every other one
// reports "not supported", size and count included. (The item base's own
// defaults answer size and count 0 and let a set pass without effect, which
// is not what an item that has no such operation must say.)
template <class Base>
class OfferedOnlyItem : public Base {
 public:
  using Paper = typename Base::PaperType;
  std::int64_t OnGetSize(StatusToken* error) override {
    fail(error, kRetNotSupported);
    return 0;
  }
  std::int64_t OnGetCount(StatusToken* error) override {
    fail(error, kRetNotSupported);
    return 0;
  }
  ItemAnswer<Paper> OnGetItem(StatusToken* error) override {
    fail(error, kRetNotSupported);
    return {};
  }
  void OnSetItem(const platform::Value&, StatusToken* error) override {
    fail(error, kRetNotSupported);
  }
  platform::Value OnEnumItems(StatusToken* error) override {
    fail(error, kRetNotSupported);
    return {};
  }
  platform::Value OnEnumItemNames(StatusToken* error) override {
    fail(error, kRetNotSupported);
    return {};
  }
  platform::Value OnGetDefault(StatusToken* error) override {
    fail(error, kRetNotSupported);
    return {};
  }
};

// Whether the list holds the value (compared as integers); NO for no list.
inline bool listHolds(const printmodel::NumberList& list, std::int64_t value) {
  if (!list) return false;
  for (const auto& entry : *list) {
    if (!entry.isNull() && entry.intValue() == value) return true;
  }
  return false;
}

inline std::size_t listSize(const printmodel::NumberList& list) { return list ? list->size() : 0; }

// A list answer from integers; nothing for an empty list.
inline platform::Value numberList(const std::vector<std::int64_t>& values) {
  if (values.empty()) return {};
  platform::Array array;
  array.reserve(values.size());
  for (std::int64_t value : values) array.emplace_back(value);
  return platform::Value(std::move(array));
}

// A list answer from number objects; nothing for none or an empty list.
inline platform::Value numberList(const printmodel::NumberList& values) {
  if (!values || values->empty()) return {};
  return platform::Value(platform::Array(values->begin(), values->end()));
}

// A names answer; nothing for none or an empty list.
inline platform::Value nameList(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  platform::Array array;
  array.reserve(names.size());
  for (const auto& name : names) array.emplace_back(name);
  return platform::Value(std::move(array));
}
inline platform::Value nameList(const printmodel::StringList& names) {
  return names ? nameList(*names) : platform::Value();
}

// Check boxes: the print option behind one has the choices 1 (off) and 2
// (on); the item's value is the box's state, 0 or 1.
inline constexpr std::int64_t kChoiceOff = 1;
inline constexpr std::int64_t kChoiceOn = 2;
inline std::int64_t choiceOfCheckBox(std::int64_t state) {
  return state == 1 ? kChoiceOn : kChoiceOff;
}

// The check-box states a choice list offers, in the list's order: choice 1
// as 0 and choice 2 as 1, each at most once. Other choices are left out, so
// the answer never holds more than the two values the item's count names.
inline std::vector<std::int64_t> checkBoxStates(const printmodel::NumberList& choices) {
  std::vector<std::int64_t> states;
  if (!choices) return states;
  for (const auto& choice : *choices) {
    if (choice.isNull()) continue;
    const std::int64_t c = choice.intValue();
    if (c != kChoiceOff && c != kChoiceOn) continue;
    const std::int64_t state = c == kChoiceOn ? 1 : 0;
    bool seen = false;
    for (std::int64_t s : states) seen = seen || s == state;
    if (!seen) states.push_back(state);
  }
  return states;
}

}  // namespace optionhub
