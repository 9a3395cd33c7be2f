// Views that draw: every view's widget replays the draw list of the view's
// own drawRect over the part Qt repaints, and repaints only the part the
// view marked (setNeedsDisplay). A custom view's widget also hands the left
// button's press, drags and release to the view's mouse handlers, in the
// view's own coordinates.
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "binding.h"
#include "platform/ui/drawing.h"
#include "platform/ui_qt/draw_list_painter.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

class DrawingViewWidget : public QWidget {
 public:
  DrawingViewWidget(ui::View& model, QWidget* parent) : QWidget(parent), model_(model) {}

  // The view's coordinates into the widget's: a view that is not flipped
  // counts y upwards from its bottom edge.
  QTransform viewToWidget() const {
    return model_.isFlipped() ? QTransform() : QTransform(1, 0, 0, -1, 0, height());
  }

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
  CustomViewWidget(ui::CustomView& model, QWidget* parent)
      : DrawingViewWidget(model, parent), custom_(model) {}
  // Runs the view's mouse handlers as a user's act (the binding's).
  std::function<void(int eventType, ui::MouseEvent event)> onMouse;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    send(kLeftMouseDownEvent, ui::MouseEvent::Type::Down, event->position());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    send(kLeftMouseDraggedEvent, ui::MouseEvent::Type::Dragged, event->position());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    send(kLeftMouseUpEvent, ui::MouseEvent::Type::Up, event->position());
  }

 private:
  void send(int eventType, ui::MouseEvent::Type type, QPointF position) {
    const double y = custom_.isFlipped() ? position.y() : height() - position.y();
    if (onMouse) onMouse(eventType, ui::MouseEvent{type, ui::Point{position.x(), y}});
  }
  ui::CustomView& custom_;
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
  CustomViewBinding(ui::CustomView& model, CustomViewWidget* widget)
      : DrawingViewBinding(model, widget), model_(model) {
    widget->onMouse = [this](int eventType, ui::MouseEvent event) {
      act(eventType, [&] { model_.sendMouseEvent(event); });
    };
  }

 private:
  ui::CustomView& model_;
};

}  // namespace

std::unique_ptr<Binding> makeCustomViewBinding(ui::View& view, QWidget* parent) {
  if (auto* custom = dynamic_cast<ui::CustomView*>(&view))
    return std::make_unique<CustomViewBinding>(*custom, new CustomViewWidget(*custom, parent));
  return nullptr;
}

std::unique_ptr<Binding> makeDrawingViewBinding(ui::View& view, QWidget* parent) {
  return std::make_unique<DrawingViewBinding>(view, new DrawingViewWidget(view, parent));
}

}  // namespace platform::uiqt
