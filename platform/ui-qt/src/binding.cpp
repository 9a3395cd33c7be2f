// The common part of bindings, and the choice of a binding by class.
#include "binding.h"

#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {

Binding::~Binding() { delete widget_.data(); }

void Binding::act(int eventType, const std::function<void()>& modelCall) {
  runUserAct(eventType, modelCall);
  if (afterAct_) afterAct_();
}

void Binding::act(int eventType, Qt::KeyboardModifiers modifiers,
                  const std::function<void()>& modelCall) {
  runUserAct(eventType, modifiers, modelCall);
  if (afterAct_) afterAct_();
}

std::unique_ptr<Binding> makeBinding(ui::View& view, QWidget* parent) {
  for (auto* make : {makeApplicationControlBinding, makeButtonBinding, makePopUpBinding, makeTextBinding,
                     makeMiscBinding, makeStepperBinding, makeCustomViewBinding, makeTableBinding,
                     makeScrollBinding})
    if (auto binding = make(view, parent)) return binding;
  // A plain view (a box of controls): a widget its subviews sit in, which
  // shows what the view's drawRect draws.
  return makeDrawingViewBinding(view, parent);
}

}  // namespace platform::uiqt
