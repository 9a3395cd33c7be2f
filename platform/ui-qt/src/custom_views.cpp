// Views that draw: every view's widget replays the draw list of the view's
// own drawRect over the part Qt repaints, and repaints only the part the
// view marked (setNeedsDisplay). The widget of a view that takes the user's
// input (a custom view, View::takesUserInput) also hands the mouse buttons,
// the wheel and (when the view takes the focus) keys to the model as events: through the view's window (Window::sendEvent) when it has one,
// else to the view's handlers.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "binding.h"
#include "view_pixels.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event.h"
#include "platform/ui_qt/draw_list_painter.h"
#include "platform/ui_qt/qt_events.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

bool isModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_AltGr || key == Qt::Key_Meta || key == Qt::Key_CapsLock;
}

class DrawingViewWidget : public QWidget {
 public:
  DrawingViewWidget(ui::View& model, QWidget* parent) : QWidget(parent), model_(model) {}

  // The view's coordinates into the widget's pixels: the bounds origin at
  // the widget's corner, scaled by the view's zoom and its superviews'
  // (nested zooms multiply); a view that is not flipped counts y upwards
  // from its bottom edge.
  QTransform viewToWidget() const { return uiqt::viewToWidget(model_); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QTransform toWidget = viewToWidget();
    const QRectF area = toWidget.inverted().mapRect(QRectF(event->rect()));
    const ui::DrawList list = model_.displayRectIgnoringSubviews(
        ui::makeRect(area.x(), area.y(), area.width(), area.height()), devicePixelRatioF());
    if (list.empty()) return;
    QPainter painter(this);
    paintDrawList(painter, list, toWidget);
  }

  ui::View& model_;
};

class CustomViewWidget : public DrawingViewWidget {
 public:
  CustomViewWidget(ui::View& model, QWidget* parent)
      : DrawingViewWidget(model, parent) {
    // Keys reach a view that takes the focus; the window's cursor
    // rectangles follow the pointer over it.
    if (model.acceptsFirstResponder()) setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
  }
  // Runs a user's input on the model as an act (the binding's).
  std::function<void(const ui::Event& event, Qt::KeyboardModifiers modifiers)> onEvent;

 protected:
  void mousePressEvent(QMouseEvent* event) override { mouse(*event, true, 1); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { mouse(*event, true, 2); }
  void mouseReleaseEvent(QMouseEvent* event) override { mouse(*event, false, 1); }
  void mouseMoveEvent(QMouseEvent* event) override {
    int type = ui::EventType::MouseMoved;
    if (event->buttons() & Qt::LeftButton) type = ui::EventType::LeftMouseDragged;
    else if (event->buttons() & Qt::RightButton) type = ui::EventType::RightMouseDragged;
    // Moves without a button are the window's cursor business only.
    if (type == ui::EventType::MouseMoved) return QWidget::mouseMoveEvent(event);
    send(ui::mouseEvent(type, inWindow(event->position()), modifierFlags(event->modifiers()), 0),
         event->modifiers());
  }
  void wheelEvent(QWheelEvent* event) override {
    // Qt counts eighths of a degree, 120 a notch; the model counts lines,
    // as many a notch as Qt scrolls (a scroll view's own widget too).
    const QPointF lines = QPointF(event->angleDelta()) / 120.0 * QApplication::wheelScrollLines();
    send(ui::wheelEvent(inWindow(event->position()), lines.x(), lines.y(),
                        modifierFlags(event->modifiers())),
         event->modifiers());
  }
  // The right press went to the model, which showed the view's menu: Qt's
  // request for one that follows the press stops here.
  void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
  // A modifier key alone types nothing: the keys it changes carry it in
  // their modifier flags.
  void keyPressEvent(QKeyEvent* event) override {
    if (isModifierKey(event->key())) return QWidget::keyPressEvent(event);
    send(modelKeyEvent(*event), event->modifiers());
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (isModifierKey(event->key())) return QWidget::keyReleaseEvent(event);
    send(modelKeyEvent(*event), event->modifiers());
  }

 private:
  void mouse(QMouseEvent& event, bool down, long clicks) {
    int type = 0;
    if (event.button() == Qt::LeftButton)
      type = down ? ui::EventType::LeftMouseDown : ui::EventType::LeftMouseUp;
    else if (event.button() == Qt::RightButton)
      type = down ? ui::EventType::RightMouseDown : ui::EventType::RightMouseUp;
    if (type == 0) return event.ignore();
    send(ui::mouseEvent(type, inWindow(event.position()), modifierFlags(event.modifiers()), clicks),
         event.modifiers());
  }
  // A point of the widget in the window's coordinates: back through the
  // view's coordinates (its own and its superviews' zooms, scroll positions
  // and flips), as the model converts them.
  ui::Point inWindow(QPointF position) const {
    const QPointF inView = viewToWidget().inverted().map(position);
    return model_.convertPointToView(ui::Point{inView.x(), inView.y()}, nullptr);
  }
  void send(const ui::Event& event, Qt::KeyboardModifiers modifiers) {
    if (onEvent) onEvent(event, modifiers);
  }
};

class DrawingViewBinding : public Binding {
 public:
  DrawingViewBinding(ui::View& model, DrawingViewWidget* widget)
      : Binding(model, widget), drawing_(widget) {}

  // The draw list is the view's state: a pass repaints the part it marked.
  void sync() override {
    if (!view().needsDisplay()) return;
    const ui::Rect dirty = view().dirtyRect();
    const QRectF area = drawing_->viewToWidget().mapRect(
        QRectF(dirty.minX(), dirty.minY(), dirty.width(), dirty.height()));
    widget()->update(area.toAlignedRect());
  }

 private:
  DrawingViewWidget* drawing_;  // the binding's widget
};

class CustomViewBinding : public DrawingViewBinding {
 public:
  CustomViewBinding(ui::View& model, CustomViewWidget* widget) : DrawingViewBinding(model, widget) {
    widget->onEvent = [this](const ui::Event& event, Qt::KeyboardModifiers modifiers) {
      act(event.type, modifiers, [&] { ui::deliverEvent(view(), event); });
    };
  }
};

}  // namespace

std::unique_ptr<Binding> makeCustomViewBinding(ui::View& view, QWidget* parent) {
  if (!view.takesUserInput()) return nullptr;
  return std::make_unique<CustomViewBinding>(view, new CustomViewWidget(view, parent));
}

std::unique_ptr<Binding> makeDrawingViewBinding(ui::View& view, QWidget* parent) {
  return std::make_unique<DrawingViewBinding>(view, new DrawingViewWidget(view, parent));
}

}  // namespace platform::uiqt
