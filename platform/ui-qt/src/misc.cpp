// Sliders (direction, ticks, the model's veto), progress indicators and image views.
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <cmath>

#include "binding.h"
#include "image_conversion.h"
#include "platform/ui/image.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/slider.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {
namespace {

// The Qt slider runs over whole steps; the model's range is spread over
// kSliderSteps of them.
constexpr int kSliderSteps = 1000;

class SliderBinding : public Binding {
 public:
  SliderBinding(ui::Slider& model, QSlider* slider)
      : Binding(model, slider), model_(model), slider_(slider) {
    slider->setRange(0, kSliderSteps);
    // While the knob is dragged, a continuous slider is offered each move
    // (inside a mouse-dragged event); every slider is offered the knob's
    // place when it is let go (a mouse-up), and at once a move by keys or
    // by a click on the groove.
    QObject::connect(slider, &QSlider::sliderMoved, slider, [this](int value) {
      if (model_.isContinuous())
        act(kLeftMouseDraggedEvent, [&] { model_.trackTo(fromSteps(value)); });
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider,
                     [this] { offer(slider_->sliderPosition()); });
    QObject::connect(slider, &QSlider::valueChanged, slider, [this](int value) {
      if (!slider_->isSliderDown()) offer(value);
    });
  }

  void sync() override {
    const ui::SliderCell& cell = model_.sliderCell();
    // Tick marks "above" are at the left of a vertical slider.
    slider_->setOrientation(model_.isVertical() ? Qt::Vertical : Qt::Horizontal);
    const long ticks = cell.numberOfTickMarks();
    slider_->setTickPosition(ticks == 0 ? QSlider::NoTicks
                             : cell.tickMarkPosition() == ui::TickMarkPosition::Above
                                 ? QSlider::TicksAbove
                                 : QSlider::TicksBelow);
    slider_->setTickInterval(ticks > 1 ? kSliderSteps / static_cast<int>(ticks - 1) : 0);
    slider_->setValue(toSteps(cell.doubleValue()));
  }

 private:
  int toSteps(double value) const {
    const ui::SliderCell& cell = model_.sliderCell();
    const double range = cell.maxValue() - cell.minValue();
    if (range == 0) return 0;
    return static_cast<int>(std::lround((value - cell.minValue()) / range * kSliderSteps));
  }
  double fromSteps(int steps) const {
    const ui::SliderCell& cell = model_.sliderCell();
    return cell.minValue() + (cell.maxValue() - cell.minValue()) * steps / kSliderSteps;
  }
  void offer(int steps) {
    act(kLeftMouseUpEvent, [&] { model_.trackTo(fromSteps(steps)); });
  }

  ui::Slider& model_;
  QSlider* slider_;
};

constexpr int kProgressSteps = 1000;

class ProgressBinding : public Binding {
 public:
  ProgressBinding(ui::ProgressIndicator& model, QProgressBar* bar)
      : Binding(model, bar), model_(model), bar_(bar) {
    bar->setTextVisible(false);
  }

  void sync() override {
    // Range (0, 0) is Qt's busy indicator; a determinate bar shows the
    // model's fraction in thousandths.
    bar_->setRange(0, model_.isIndeterminate() ? 0 : kProgressSteps);
    if (!model_.isIndeterminate())
      bar_->setValue(static_cast<int>(std::lround(model_.fraction() * kProgressSteps)));
  }
  bool visibleWhenNotHidden() const override {
    return model_.isAnimating() || model_.isDisplayedWhenStopped();
  }

 private:
  ui::ProgressIndicator& model_;
  QProgressBar* bar_;
};

class ImageBinding : public Binding {
 public:
  ImageBinding(ui::ImageView& model, QLabel* label)
      : Binding(model, label), model_(model), label_(label) {
    label->setAlignment(Qt::AlignCenter);
  }

  void sync() override {
    const auto& image = model_.image();
    if (image.get() == shown_) return;
    shown_ = image.get();
    QImage converted = image != nullptr ? qtImage(*image) : QImage();
    if (!converted.isNull() && converted.size() != label_->size())
      converted = converted.scaled(label_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label_->setPixmap(converted.isNull() ? QPixmap() : QPixmap::fromImage(std::move(converted)));
  }

 private:
  ui::ImageView& model_;
  QLabel* label_;
  const ui::Image* shown_ = nullptr;
};

}  // namespace

std::unique_ptr<Binding> makeMiscBinding(ui::View& view, QWidget* parent) {
  if (auto* slider = dynamic_cast<ui::Slider*>(&view))
    return std::make_unique<SliderBinding>(*slider, new QSlider(Qt::Horizontal, parent));
  if (auto* progress = dynamic_cast<ui::ProgressIndicator*>(&view))
    return std::make_unique<ProgressBinding>(*progress, new QProgressBar(parent));
  if (auto* image = dynamic_cast<ui::ImageView*>(&view))
    return std::make_unique<ImageBinding>(*image, new QLabel(parent));
  return nullptr;
}

}  // namespace platform::uiqt
