// Custom views: a widget that replays the view's draw list with QPainter on
// every paint and hands the left button's press, drags and release to the
// view's mouse handlers, in the view's own coordinates.
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <variant>

#include "binding.h"
#include "platform/ui/drawing.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

QColor qtColour(const ui::RGBAColour& colour) {
  return QColor::fromRgbF(static_cast<float>(colour.r), static_cast<float>(colour.g),
                          static_cast<float>(colour.b), static_cast<float>(colour.a));
}

QRectF qtRect(const ui::Rect& rect) {
  return QRectF(rect.minX(), rect.minY(), rect.width(), rect.height());
}

// The bitmap as a QImage whose rows run bottom first, so that under a
// y-up painter it stands upright and a source rectangle counts from its
// bottom edge, as the view's own coordinates do.
QImage uprightImage(const ui::RGBABitmap& bitmap, bool flipped) {
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.bytes.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4)
    return {};
  const QImage image(bitmap.bytes.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                     QImage::Format_RGBA8888);
  return flipped ? image.copy() : image.mirrored(false, true);
}

// Replays one draw list; the painter already maps the view's coordinates.
class DrawListPainter {
 public:
  DrawListPainter(QPainter& painter, bool flipped) : painter_(painter), flipped_(flipped) {}

  void operator()(const ui::DrawImage& command) {
    if (command.bitmap == nullptr) return;
    const QImage image = uprightImage(*command.bitmap, flipped_);
    if (image.isNull()) return;
    painter_.save();
    painter_.setOpacity(command.fraction);
    painter_.setCompositionMode(command.operation == ui::CompositingOperation::Copy
                                    ? QPainter::CompositionMode_Source
                                    : QPainter::CompositionMode_SourceOver);
    painter_.drawImage(qtRect(command.destination), image, qtRect(command.source));
    painter_.restore();
  }
  void operator()(const ui::StrokeLine& command) {
    painter_.setPen(pen(command.colour, command.width));
    painter_.drawLine(QPointF(command.from.x, command.from.y), QPointF(command.to.x, command.to.y));
  }
  void operator()(const ui::StrokeCircle& command) {
    painter_.setPen(pen(command.colour, command.width));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QPointF(command.centre.x, command.centre.y), command.radius,
                         command.radius);
  }

 private:
  static QPen pen(const ui::RGBAColour& colour, double width) {
    QPen pen(qtColour(colour));
    pen.setWidthF(width);
    return pen;
  }
  QPainter& painter_;
  bool flipped_;
};

class CustomViewWidget : public QWidget {
 public:
  CustomViewWidget(ui::CustomView& model, QWidget* parent) : QWidget(parent), model_(model) {}
  // Runs the view's mouse handlers as a user's act (the binding's).
  std::function<void(int eventType, ui::MouseEvent event)> onMouse;

 protected:
  void paintEvent(QPaintEvent*) override {
    const ui::DrawList list = model_.display(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A view that is not flipped counts y upwards from its bottom edge.
    if (!model_.isFlipped()) {
      painter.translate(0, height());
      painter.scale(1, -1);
    }
    DrawListPainter replay(painter, model_.isFlipped());
    for (const ui::DrawCommand& command : list) std::visit(replay, command);
  }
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
    const double y = model_.isFlipped() ? position.y() : height() - position.y();
    if (onMouse) onMouse(eventType, ui::MouseEvent{type, ui::Point{position.x(), y}});
  }
  ui::CustomView& model_;
};

class CustomViewBinding : public Binding {
 public:
  CustomViewBinding(ui::CustomView& model, CustomViewWidget* widget)
      : Binding(model, widget), model_(model) {
    widget->onMouse = [this](int eventType, ui::MouseEvent event) {
      act(eventType, [&] { model_.sendMouseEvent(event); });
    };
  }

  // The draw list is the view's state: a pass repaints when it asks.
  void sync() override {
    if (model_.needsDisplay()) widget()->update();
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

}  // namespace platform::uiqt
