// ZEPMonochromePanel2: value, area, mouse input, the wheel pictures and the
// cross-hair.
#include "dialogpane/monochrome_panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include "colourcurves/curves.h"
#include "dialogshell/shell_helpers.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"

namespace {
using namespace platform::ui;

// The wheel is mirrored in a right-to-left interface on 10.9 and later.
bool wheelMirrored() {
  // The version test comes first, so on an older system the layout direction is not asked for and
  // the wheel stays unmirrored.
  return RunningOn109OrLater() &&
         Application::shared().userInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
}

// The wheel pictures depend on nothing but their arguments and take 20000
// tone centres each: they are made once per process and shared by every
// picker (no one changes a picture once it is made).
platform::PixelBuffer sharedGradientImageRep(double level, std::int64_t imageProcessingType,
                                             bool mirrored) {
  using Key = std::tuple<double, std::int64_t, bool>;
  static std::mutex mutex;
  static auto* made = new std::map<Key, platform::PixelBuffer>;  // lives until exit
  const Key key{level, imageProcessingType, mirrored};
  {
    std::lock_guard lock(mutex);
    if (auto found = made->find(key); found != made->end()) return found->second;
  }
  auto picture = ZEPMonochromePanel2::createGradientImageRep(level, imageProcessingType, mirrored);
  // The picture is made without holding the lock, so a slow build does not hold up other callers.
  // Two threads that miss together may both build it; emplace then keeps the first one stored and
  // both return that.
  std::lock_guard lock(mutex);
  return made->emplace(key, std::move(picture)).first->second;
}

}  // namespace

// Shifts a grey level by one tone value: V = 0.5 leaves the level as it is, a higher V raises it
// and a lower V lowers it. Type 2 adds a sine-shaped offset, the other types read the level off an
// arc. For type 2, level 128 and V = 1 the result is 0.5 * 1.0 * 255 + 128, about 255.5.
double ZEPMonochromePanel2::channelLevel(double V, double level, std::int64_t imageProcessingType) {
  const double b = level / 255.0;
  const double d = V - 0.5;
  if (imageProcessingType == 2) return d * std::sin(std::numbers::pi * b) * 255.0 + level;
  // d is a divisor below. As it nears zero the arc flattens into the straight line v = b, which is
  // the level itself.
  if (std::fabs(d) < 1e-10) return level;
  // The arc through (0, 0), (0.5, 0.5 + d) and (1, 1), taken at b.
  const double t = (d * d - 0.25) / (2 * d);
  const double q = std::sqrt(t * t + b - b * b);
  // The circle has two points at b, and the sign picks the one on the arc through (0, 0). With V =
  // 0.75 and level 128, t = -0.375 and q = 0.625, so v is 0.752 and the result about 191.7.
  const double v = V > 0.5 ? t + b + q : t + b - q;
  return std::clamp(255.0 * v, 0.0, 255.0);
}

ZEPMonochromePanel2::ZEPMonochromePanel2(Rect frame) : CustomView(frame) {
  area_ = bounds();
  value_ = Point{area_.origin.x + area_.size.width / 2, area_.origin.y + area_.size.height / 2};
  createGradientImage();
}

// Sends no action, so code that sets the value does not call the owner back; updateValueWithEvent
// does that itself. std::clamp needs an area whose width and height are not negative.
void ZEPMonochromePanel2::setValue(Point point) {
  const Point clamped{std::clamp(point.x, area_.origin.x, area_.origin.x + area_.size.width),
                      std::clamp(point.y, area_.origin.y, area_.origin.y + area_.size.height)};
  if (clamped.x == value_.x && clamped.y == value_.y) return;
  value_ = clamped;
  setNeedsDisplay(true);
}

void ZEPMonochromePanel2::setArea(Rect area) {
  area_ = area;
  // area_ has to be replaced before this call because setValue clamps to it: on going from 0..200
  // to 300..400, the centre 350 would otherwise end up at 200.
  setValue(Point{area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
}

void ZEPMonochromePanel2::setImageProcessingType(std::int64_t type) {
  if (type == imageProcessingType_) return;
  imageProcessingType_ = type;
  createGradientImage();
}

void ZEPMonochromePanel2::setAction(std::string selector, std::function<void(Object*)> call) {
  action_ = std::move(selector);
  actionCall_ = std::move(call);
}

void ZEPMonochromePanel2::updateValueWithEvent(const Event& event) {
  const Rect b = bounds();
  // Both sizes are divisors below.
  if (b.size.width <= 0 || b.size.height <= 0) return;
  const Point location = convertPoint(event.locationInWindow, nullptr);
  // Scales from view points to area units: in a view 200 wide over an area from -50 to 50, x = 50
  // gives 50 / 200 * 100 - 50 = -25. A location outside the view is brought back to the area's
  // edge by setValue.
  setValue(Point{location.x / b.size.width * area_.size.width + area_.origin.x,
                 location.y / b.size.height * area_.size.height + area_.origin.y});
  // Sent whether or not the point moved; the owner decides what a disabled
  // picker's action means.
  if (!action_.empty() && actionCall_) actionCall_(this);
}

void ZEPMonochromePanel2::createGradientImage() {
  const bool mirrored = wheelMirrored();
  // Level 128 is the enabled picture's grey and 192 the lighter one of the disabled picture;
  // drawRect chooses between them.
  gradientImage_ = sharedGradientImageRep(128, imageProcessingType_, mirrored);
  gradientDisableImage_ = sharedGradientImageRep(192, imageProcessingType_, mirrored);
}

platform::PixelBuffer ZEPMonochromePanel2::createGradientImageRep(double level,
                                                                  std::int64_t imageProcessingType,
                                                                  bool mirrored) {
  platform::PixelBuffer bitmap(kWheelWidth, kWheelHeight, platform::PixelFormat::RGBA8);
  const std::span<std::uint8_t> bytes = bitmap.mutableBytes();
  for (int j = -50; j <= 49; ++j) {
    for (int i = -100; i <= 99; ++i) {
      // The wheel's y runs twice as fast as its x: the tone centres' axes
      // (x = X 0.1 / 255, y = Y 0.1 / 255) at X = i, Y = 2 j.
      const colourcurves::ToneCentre base = colourcurves::toneCentre(i, 2.0 * j);
      // i = -100 lands in column 0, or in column 199 when mirrored. Rows are turned over as well,
      // so j = 49 fills row 0.
      const int column = mirrored ? 99 - i : i + 100;
      const int row = 49 - j;
      std::uint8_t* pixel =
          bytes.data() + (static_cast<std::size_t>(row) * kWheelWidth + column) * 4;
      pixel[0] = static_cast<std::uint8_t>(channelLevel(base.r, level, imageProcessingType));
      pixel[1] = static_cast<std::uint8_t>(channelLevel(base.g, level, imageProcessingType));
      pixel[2] = static_cast<std::uint8_t>(channelLevel(base.b, level, imageProcessingType));
      pixel[3] = 255;
    }
  }
  return bitmap;
}

void ZEPMonochromePanel2::drawRect(GraphicsContext& context, Rect) {
  const Rect b = bounds();
  const Rect wheel = makeRect(0, 0, kWheelWidth, kWheelHeight);
  const auto& picture = isEnabled_ ? gradientImage_ : gradientDisableImage_;
  if (!picture.empty())
    context.drawImage(DrawImage{picture, wheel, b, CompositingOperation::SourceOver, 1.0});
  if (!isEnabled_ || area_.size.width <= 0 || area_.size.height <= 0) return;
  // The inverse of the scaling in updateValueWithEvent, so the cross-hair lands where the mouse
  // was.
  const double cx = (value_.x - area_.origin.x) / area_.size.width * b.size.width;
  const double cy = (value_.y - area_.origin.y) / area_.size.height * b.size.height;
  const RGBAColour white{1, 1, 1, 1};
  const auto stroke = [&](BezierPath path) {
    StrokePath command;
    command.path = std::move(path);
    command.width = 1.0;
    command.colour = white;
    context.strokePath(std::move(command));
  };
  // Each arm runs from 4 to 8 points off the centre, starting at the edge of the circle drawn
  // below.
  for (int k = 1; k <= 4; ++k) {  // up, left, down, right
    const double a = k * std::numbers::pi / 2;
    stroke(BezierPath::line(Point{cx + 4 * std::cos(a), cy + 4 * std::sin(a)},
                            Point{cx + 8 * std::cos(a), cy + 8 * std::sin(a)}));
  }
  stroke(BezierPath::circle(Point{cx, cy}, 4));
  stroke(BezierPath::circle(Point{cx, cy}, 0.4));
}
