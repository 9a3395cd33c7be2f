// A hosted window's keys that the model takes before the widgets, and its
// key window. Return, Enter and Escape are the window's key equivalents
// first, as in the model (Window::sendEvent): the default button takes
// Return from a field, whose own Return (its action) comes only without
// one. The Menu key (Qt's keyboard request for a context menu) and
// Shift+F10 show the model's menu of the focused view as a right click on
// it does. Qt's activation of the window makes the model's window the key
// window, which actions sent to no target (menu bar, toolbar) go to, and
// puts Qt's focus where the model's is when no widget has it yet.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include "platform/ui/application.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/event.h"
#include "platform/ui_qt/qt_events.h"
#include "platform/ui_qt/user_events.h"
#include "platform/ui_qt/window_host.h"

namespace platform::uiqt {

namespace {

bool isKeyEquivalentKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Escape;
}

bool isShiftF10(const QKeyEvent& key) {
  return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

}  // namespace

std::optional<bool> WindowHost::filterKeysAndActivation(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::WindowActivate) {
    if (watched == this) {
      window_->makeKeyWindow();
      // The toolbars validate their items against the new key window at
      // once, as after a user's act: a panel that was key (an application's
      // configuration panel) leaves no item disabled behind it.
      ui::Application::shared().updateWindows();
      // Qt would focus the window's first widget, which the model did not;
      // a widget already pressed keeps the focus its press gave.
      if (focusWidget() == nullptr) showModelFocusOrWindow();
    }
    return std::nullopt;
  }
  if (type != QEvent::ContextMenu && type != QEvent::KeyPress) return std::nullopt;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return std::nullopt;
  if (type == QEvent::ContextMenu) {
    if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
      return std::nullopt;
    return showFocusedViewsMenu();
  }
  const auto& key = *static_cast<QKeyEvent*>(event);
  // Qt asks for the Menu key's menu itself (the keyboard's context-menu
  // event, before the key); the key types nothing.
  if (key.key() == Qt::Key_Menu) return true;
  if (isShiftF10(key)) return showFocusedViewsMenu();
  if (!isKeyEquivalentKey(key)) return std::nullopt;
  const ui::Event modelEvent = modelKeyEvent(key);
  bool taken = false;
  runUserAct(modelEvent.type, key.modifiers(), [&] {
    const ui::ScopedCurrentEvent current(modelEvent);
    taken = window_->performKeyEquivalent(modelEvent);
  });
  if (!taken) return std::nullopt;  // the widget's own (a field's Return)
  renderer_->syncNow();
  return true;
}

bool WindowHost::showFocusedViewsMenu() {
  auto* focused = dynamic_cast<ui::View*>(window_->firstResponder());
  if (focused == nullptr) return false;
  // A right press at the view's centre, without a click: the presenter
  // shows the menu at the focused widget rather than at the pointer.
  const ui::Rect bounds = focused->bounds();
  const ui::Point centre{bounds.minX() + bounds.width() / 2, bounds.minY() + bounds.height() / 2};
  const ui::Event press = ui::mouseEvent(ui::EventType::RightMouseDown,
                                         focused->convertPointToView(centre, nullptr), 0, 0);
  auto outcome = ui::ContextMenuOutcome::NoMenu;
  runUserAct(press.type, Qt::NoModifier,
             [&] { outcome = ui::showContextMenuAbove(*focused, press); });
  if (outcome == ui::ContextMenuOutcome::NoMenu) return false;
  renderer_->syncNow();
  return true;
}

void WindowHost::showModelFocusOrWindow() {
  if (dynamic_cast<ui::View*>(window_->firstResponder()) != nullptr) return showModelFocus();
  setFocus(Qt::OtherFocusReason);
}

}  // namespace platform::uiqt
