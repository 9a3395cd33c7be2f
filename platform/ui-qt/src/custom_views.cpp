// Custom views: a widget that replays the view's draw list with QPainter on
// every paint and hands the mouse buttons, the wheel and (when the view
// takes the focus) keys to the model as events: through the view's window
// (Window::sendEvent) when it has one, else to the view's handlers.
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPen>
#include <variant>

#include "binding.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event.h"
#include "platform/ui_qt/qt_events.h"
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
  CustomViewWidget(ui::CustomView& model, QWidget* parent) : QWidget(parent), model_(model) {
    // Keys reach a view that takes the focus; the window's cursor
    // rectangles follow the pointer over it.
    if (model.acceptsFirstResponder()) setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
  }
  // Runs a user's input on the model as an act (the binding's).
  std::function<void(const ui::Event& event, Qt::KeyboardModifiers modifiers)> onEvent;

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
    // Qt counts eighths of a degree, 120 a notch; the model counts lines.
    const QPoint delta = event->angleDelta();
    send(ui::wheelEvent(inWindow(event->position()), delta.x() / 120.0, delta.y() / 120.0,
                        modifierFlags(event->modifiers())),
         event->modifiers());
  }
  void keyPressEvent(QKeyEvent* event) override { send(modelKeyEvent(*event), event->modifiers()); }
  void keyReleaseEvent(QKeyEvent* event) override {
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
  // A point of the widget in the window's coordinates, through the
  // model's view (y up unless flipped).
  ui::Point inWindow(QPointF position) const {
    const double y = model_.isFlipped() ? position.y() : height() - position.y();
    return ui::convertToWindow(model_, ui::Point{position.x(), y});
  }
  void send(const ui::Event& event, Qt::KeyboardModifiers modifiers) {
    if (onEvent) onEvent(event, modifiers);
  }
  ui::CustomView& model_;
};

class CustomViewBinding : public Binding {
 public:
  CustomViewBinding(ui::CustomView& model, CustomViewWidget* widget)
      : Binding(model, widget), model_(model) {
    widget->onEvent = [this](const ui::Event& event, Qt::KeyboardModifiers modifiers) {
      act(event.type, modifiers, [&] { ui::deliverEvent(model_, event); });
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
