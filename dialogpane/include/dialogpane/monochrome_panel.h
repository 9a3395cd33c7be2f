// ZEPMonochromePanel2: the two-axis picker with which the colour panel lets
// the user choose the tone of grey-scale prints. It shows a small hue wheel
// around a neutral grey and a white cross-hair at the current point;
// pressing or dragging moves the point (kept inside the value area) and
// sends the view's action, like a control, on every press and drag even
// when the point did not move. The view knows nothing of settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/pixel_buffer.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event.h"

class ZEPMonochromePanel2 : public platform::ui::CustomView {
 public:
  // The wheel pictures' size in pixels.
  static constexpr int kWheelWidth = 200;
  static constexpr int kWheelHeight = 100;

  // The value area is the bounds (the point at its centre); the pictures
  // are built for image-processing type 1.
  explicit ZEPMonochromePanel2(platform::ui::Rect frame);
  std::string className() const override { return "ZEPMonochromePanel2"; }

  platform::ui::Point value() const { return value_; }
  // Clamps the point into the area; a different point is stored and the
  // view redrawn.
  void setValue(platform::ui::Point point);
  platform::ui::Rect area() const { return area_; }
  // Stores the area and puts the point at its centre.
  void setArea(platform::ui::Rect area);
  bool isEnabled() const { return isEnabled_; }
  void setEnabled(bool enabled) { isEnabled_ = enabled; }
  std::int64_t imageProcessingType() const { return imageProcessingType_; }
  // Rebuilds both pictures when the type differs from theirs.
  void setImageProcessingType(std::int64_t type);

  platform::ui::Responder* target() const { return target_; }
  void setTarget(platform::ui::Responder* target) { target_ = target; }
  const std::string& action() const { return action_; }
  void setAction(std::string selector, std::function<void(platform::ui::Object*)> call);

  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;
  void mouseDown(const platform::ui::Event& event) override { updateValueWithEvent(event); }
  void mouseDragged(const platform::ui::Event& event) override { updateValueWithEvent(event); }
  void updateValueWithEvent(const platform::ui::Event& event);

  // The wheel at grey level L for an image-processing type, mirrored or
  // not: 200 x 100 RGBA pixels, rows top first (copies share the pixels).
  static platform::PixelBuffer createGradientImageRep(double level,
                                                      std::int64_t imageProcessingType,
                                                      bool mirrored);
  // One channel's output level for the base value V (offset d = V - 0.5)
  // at grey level L: type 2 d sin(pi L / 255) 255 + L; other types the
  // arc through (0, 0), (0.5, 0.5 + d) and (1, 1) at L / 255, times 255.
  static double channelLevel(double V, double level, std::int64_t imageProcessingType);
  const platform::PixelBuffer& gradientImage() const { return gradientImage_; }
  const platform::PixelBuffer& gradientDisableImage() const { return gradientDisableImage_; }

 private:
  void createGradientImage();

  platform::ui::Point value_;
  platform::ui::Rect area_;
  platform::PixelBuffer gradientImage_;
  platform::PixelBuffer gradientDisableImage_;
  platform::ui::Responder* target_ = nullptr;  // not owned
  std::string action_;
  std::function<void(platform::ui::Object*)> actionCall_;
  bool isEnabled_ = true;
  std::int64_t imageProcessingType_ = 1;
};
