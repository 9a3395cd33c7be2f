// Scroll views: a framed widget that turns the wheel into the model's
// scrollWheel, and a QScrollBar per scroller whose moves are the model's
// trackTo. The clip view is a plain widget (Qt clips its children to it)
// and the document's widget sits where the clip view's bounds put it
// (ViewRenderer::qtGeometry); rulers are custom views painting their marks.
#include <QApplication>
#include <QFrame>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "binding.h"
#include "platform/ui/event.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

// The platform's scroll-wheel event type (the model's acts run inside it).
constexpr int kScrollWheelEvent = ui::EventType::ScrollWheel;
// The Qt scroll bar runs over whole steps; 0 … 1 is spread over these.
constexpr int kScrollerSteps = 10000;

class ScrollViewWidget : public QFrame {
 public:
  explicit ScrollViewWidget(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
  }
  std::function<void(QWheelEvent*)> onWheel;

 protected:
  // The wheel over the document (whose widgets do not take it) or the
  // scroll view itself.
  void wheelEvent(QWheelEvent* event) override {
    if (onWheel) onWheel(event);
    event->accept();
  }
};

class ScrollViewBinding : public Binding {
 public:
  ScrollViewBinding(ui::ScrollView& model, ScrollViewWidget* widget)
      : Binding(model, widget), model_(model) {
    widget->onWheel = [this](QWheelEvent* event) {
      // Pixel deltas (touchpads) are points already; notches are not.
      const QPoint pixels = event->pixelDelta();
      // A notch (Qt's 120 eighths of a degree) scrolls Qt's lines.
      const double pointsPerNotch =
          QApplication::wheelScrollLines() * ui::ScrollView::kPointsPerWheelLine;
      const QPointF delta = !pixels.isNull()
                                ? QPointF(pixels)
                                : QPointF(event->angleDelta()) / 120.0 * pointsPerNotch;
      act(kScrollWheelEvent, event->modifiers(),
          [&] { model_.scrollWheel(delta.x(), delta.y()); });
    };
  }

 private:
  ui::ScrollView& model_;
};

class ScrollerBinding : public Binding {
 public:
  ScrollerBinding(ui::Scroller& model, QScrollBar* bar) : Binding(model, bar), model_(model), bar_(bar) {
    bar->setOrientation(model.orientation() == ui::ScrollerOrientation::Vertical ? Qt::Vertical
                                                                                 : Qt::Horizontal);
    bar->setRange(0, kScrollerSteps);
    // A drag of the knob is tracked as it goes, inside a mouse drag; a
    // click on the arrows or the track, a key, or letting go moves it once.
    QObject::connect(bar, &QScrollBar::sliderMoved, bar, [this](int value) {
      act(kLeftMouseDraggedEvent, [&] { model_.trackTo(fromSteps(value)); });
    });
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
      if (!bar_->isSliderDown())
        act(kLeftMouseUpEvent, [&] { model_.trackTo(fromSteps(value)); });
    });
  }

  void sync() override {
    // The page step makes the knob's share of the bar the shown share:
    // page / (range + page) = proportion.
    const double shown = model_.knobProportion();
    bar_->setEnabled(bar_->isEnabled() && shown < 1);
    bar_->setPageStep(shown >= 1 ? kScrollerSteps
                                 : static_cast<int>(std::lround(kScrollerSteps * shown / (1 - shown))));
    bar_->setSingleStep(std::max(1, kScrollerSteps / 100));
    bar_->setValue(static_cast<int>(std::lround(model_.doubleValue() * kScrollerSteps)));
  }

 private:
  // The bar's ends are the model's exact 0 and 1.
  static double fromSteps(int steps) { return static_cast<double>(steps) / kScrollerSteps; }

  ui::Scroller& model_;
  QScrollBar* bar_;
};

}  // namespace

std::unique_ptr<Binding> makeScrollBinding(ui::View& view, QWidget* parent) {
  if (auto* scrollView = dynamic_cast<ui::ScrollView*>(&view))
    return std::make_unique<ScrollViewBinding>(*scrollView, new ScrollViewWidget(parent));
  if (auto* scroller = dynamic_cast<ui::Scroller*>(&view))
    return std::make_unique<ScrollerBinding>(*scroller, new QScrollBar(parent));
  return nullptr;
}

}  // namespace platform::uiqt
