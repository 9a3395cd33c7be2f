// Qt's modifiers and acts as the model's events.
#include "platform/ui_qt/user_events.h"

#include <QApplication>
#include <QGuiApplication>

#include "platform/ui/application.h"

namespace platform::uiqt {

std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers) {
  std::uint32_t flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= ui::ModifierFlag::Shift;
  if (modifiers & Qt::AltModifier) flags |= ui::ModifierFlag::Option;
  if (modifiers & Qt::ControlModifier) flags |= ui::ModifierFlag::Command;
  if (modifiers & Qt::MetaModifier) flags |= ui::ModifierFlag::Control;
  return flags;
}

void runUserAct(int type, const std::function<void()>& act) {
  // queryKeyboardModifiers asks the window system: the keys held now, also
  // when the act comes from a menu whose key events Qt has eaten.
  runUserAct(type, QGuiApplication::queryKeyboardModifiers(), act);
}

void runUserAct(int type, Qt::KeyboardModifiers modifiers, const std::function<void()>& act) {
  auto& application = ui::Application::shared();
  const int beeps = application.beepCount();
  {
    const ui::ScopedCurrentEvent event(ui::Event{type, modifierFlags(modifiers)});
    act();
  }
  if (application.beepCount() != beeps) QApplication::beep();
}

}  // namespace platform::uiqt
