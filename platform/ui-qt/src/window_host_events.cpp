// A hosted window's keyboard focus, key equivalents, context menus, tool
// tips and cursors: the model decides, Qt shows.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>

#include "platform/ui/context_menu.h"
#include "platform/ui/event.h"
#include "platform/ui/key_view_loop.h"
#include "platform/ui_qt/qt_events.h"
#include "platform/ui_qt/user_events.h"
#include "platform/ui_qt/window_host.h"

namespace platform::uiqt {

namespace {

// The view of root's tree whose widget is widget or holds it, the
// innermost; null when none.
ui::View* viewShowing(const ViewRenderer& renderer, ui::View& root, const QWidget* widget) {
  for (const auto& sub : root.subviews())
    if (ui::View* found = viewShowing(renderer, *sub, widget)) return found;
  const QWidget* shown = renderer.widgetFor(root);
  return shown != nullptr && (shown == widget || shown->isAncestorOf(widget)) ? &root : nullptr;
}

}  // namespace

void WindowHost::connectEvents() {
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { followQtFocus(now); });
  qApp->installEventFilter(this);
}

ui::Point WindowHost::modelPoint(const QWidget& widget, QPointF position) const {
  // The content sits below the menu bar and toolbar when the window has
  // them; through the screen, since a bar's widgets are not inside it.
  const QWidget* content = contentArea_ != nullptr ? contentArea_ : this;
  const QPointF here = content->mapFromGlobal(widget.mapToGlobal(position));
  return ui::Point{here.x(), window_->contentSize().height - here.y()};
}

void WindowHost::followQtFocus(QWidget* now) {
  if (now == nullptr || (now != this && !isAncestorOf(now)) || now->window() != this) return;
  // Qt focuses a widget on a press of any button; the model's right press
  // shows a menu and moves no focus: Qt's focus goes back (once the press
  // is handled).
  if ((QGuiApplication::mouseButtons() & Qt::RightButton) != 0) {
    QTimer::singleShot(0, this, [this] { showModelFocusOrWindow(); });
    return;
  }
  ui::View* view = viewShowing(*renderer_, renderer_->root(), now);
  if (view == nullptr || view == window_->firstResponder()) return;
  runUserAct(ui::EventType::LeftMouseDown, [&] {
    if (!window_->makeFirstResponder(view)) showModelFocus();
  });
}

void WindowHost::showModelFocus() {
  auto* view = dynamic_cast<ui::View*>(window_->firstResponder());
  QWidget* widget = view != nullptr ? renderer_->widgetFor(*view) : nullptr;
  if (widget == nullptr) return;
  // A control shown by several widgets (a stepper's arrows) focuses the
  // first that takes the focus.
  if ((widget->focusPolicy() & Qt::TabFocus) == 0 && (widget->focusPolicy() & Qt::ClickFocus) == 0)
    for (QWidget* child : widget->findChildren<QWidget*>())
      if ((child->focusPolicy() & Qt::TabFocus) != 0) {
        widget = child;
        break;
      }
  widget->setFocus(Qt::OtherFocusReason);
}

bool WindowHost::focusNextPrevChild(bool next) {
  // A window without a control to focus leaves Tab to Qt.
  if (ui::keyViewLoop(*window_->contentView()).empty()) return QWidget::focusNextPrevChild(next);
  const int key = next ? Qt::Key_Tab : Qt::Key_Backtab;
  const ui::Event tab = modelKeyEvent(ui::EventType::KeyDown, key,
                                      next ? Qt::NoModifier : Qt::ShiftModifier);
  runUserAct(tab.type, [&] { window_->sendEvent(tab); });
  showModelFocus();
  renderer_->syncNow();
  return true;
}

bool WindowHost::showModelContextMenu(QWidget& widget, const QContextMenuEvent& event) {
  if (event.reason() != QContextMenuEvent::Mouse) return false;
  // The widget of a view that takes the user's input hands its presses to
  // the model itself (the right press has shown the menu already).
  if (const ui::View* shown = viewShowing(*renderer_, renderer_->root(), &widget);
      shown != nullptr && shown->takesUserInput())
    return false;
  const ui::Event press = ui::mouseEvent(ui::EventType::RightMouseDown,
                                         modelPoint(widget, event.pos()),
                                         modifierFlags(event.modifiers()));
  ui::View* hit = window_->contentView()->hitTest(press.locationInWindow);
  if (hit == nullptr) return false;
  auto outcome = ui::ContextMenuOutcome::NoMenu;
  runUserAct(press.type, event.modifiers(),
             [&] { outcome = ui::showContextMenuAbove(*hit, press); });
  if (outcome == ui::ContextMenuOutcome::NoMenu) return false;
  renderer_->syncNow();
  return true;
}

bool WindowHost::eventFilter(QObject* watched, QEvent* event) {
  if (const std::optional<bool> handled = filterKeysAndActivation(watched, event)) return *handled;
  const auto type = event->type();
  if (type != QEvent::ToolTip && type != QEvent::MouseMove && type != QEvent::Enter &&
      type != QEvent::ContextMenu)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  if (type == QEvent::ContextMenu)
    return showModelContextMenu(*widget, *static_cast<QContextMenuEvent*>(event));
  if (type == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const std::string tip = window_->toolTipAt(modelPoint(*widget, help->pos()));
    if (tip.empty()) return false;  // the widget's own (the view's tool tip)
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip), widget);
    return true;
  }
  const QPointF position = type == QEvent::Enter ? static_cast<QEnterEvent*>(event)->position()
                                                 : static_cast<QMouseEvent*>(event)->position();
  // The cursor goes on the widget of the view under the pointer only (its
  // superviews' widgets would pass theirs on to it). Only a cursor the
  // model set is taken back: widgets keep their own (a text field's I-beam)
  // elsewhere.
  static constexpr const char* kModelCursor = "kelvoModelCursor";
  const ui::Point point = modelPoint(*widget, position);
  const ui::View* hit = window_->contentView()->hitTest(point);
  const bool underPointer =
      hit != nullptr && viewShowing(*renderer_, renderer_->root(), widget) == hit;
  if (const auto cursor = underPointer ? window_->cursorAt(point) : nullptr) {
    widget->setCursor(qtCursor(*cursor));
    widget->setProperty(kModelCursor, true);
  } else if (widget->property(kModelCursor).toBool()) {
    widget->unsetCursor();
    widget->setProperty(kModelCursor, false);
  }
  return false;
}

}  // namespace platform::uiqt
