// ZEPPreview2 and its two models: the small sample picture of the colour
// panels that changes as the user moves the colour sliders. The panel hands
// the view a sample image and the slider values; the setters only collect
// which curves need rebuilding (update flags), and each draw decodes the
// image, rebuilds the flagged curves, recolours every pixel and draws the
// result into the view's bounds. ZEPPreviewType02 is the density model,
// ZEPPreviewType12 the direct RGB model (colourcurves/sample_models.h).
//
// The base answers every setter of both models, so a panel can send any
// setter to any preview; setters a model does not use do nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "colourcurves/sample_models.h"
#include "platform/core/value.h"
#include "platform/ui/drawing.h"
#include "platform/ui/image.h"

class ZEPPreview2 : public platform::ui::CustomView {
 public:
  using CustomView::CustomView;
  std::string className() const override { return "ZEPPreview2"; }

  void setImage(std::shared_ptr<platform::ui::Image> image);
  const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
  void setGrayMode(bool gray);
  void setColorBalanceC(const platform::Value& value) {
    setValue(colorBalanceC_, value, colourcurves::kCurve1);
  }
  void setColorBalanceM(const platform::Value& value) {
    setValue(colorBalanceM_, value, colourcurves::kCurve2);
  }
  void setColorBalanceY(const platform::Value& value) {
    setValue(colorBalanceY_, value, colourcurves::kCurve3);
  }
  virtual void setColorBalanceK(const platform::Value&) {}
  void setIntensity(const platform::Value& value) {
    setValue(intensity_, value, colourcurves::kAllCurves);
  }
  void setBrightness(const platform::Value& value) {
    setValue(brightness_, value, colourcurves::kAllCurves);
  }
  void setBrightness2(const platform::Value& value) {
    setValue(brightness2_, value, colourcurves::kAllCurves);
  }
  virtual void setContrast(const platform::Value&) {}
  virtual void setMonochromeTone(const platform::Value&) {}
  virtual void setMonochromeToneX(const platform::Value&) {}
  virtual void setMonochromeToneY(const platform::Value&) {}
  virtual void setCurMediaBlackAdjustment(bool) {}
  virtual void setBlackAdjustment(std::int64_t) {}
  virtual void setMonochromeAdjustment(std::int64_t) {}
  virtual void setImageProcessingType(std::int64_t) {}

  // A non-zero value while any flag is set sets all flags; otherwise the
  // set becomes the value (0 clears it).
  void setNeedsUpdate(std::uint32_t flags);
  std::uint32_t needsUpdate() const { return needsUpdate_; }
  // Asks for a redraw when some curve needs rebuilding (after a batch of setters).
  void updateViewIfNeeded();
  static int brightnessToGammaTableIndex(std::int64_t brightness) {
    return colourcurves::brightnessToGammaTableIndex(brightness);
  }

 protected:
  // Stores a different value and raises the flags.
  void setValue(platform::Value& field, const platform::Value& value, std::uint32_t flags);
  // The drawing pipeline: decode the picture (the representation the
  // context's scale picks), rebuild the flagged curves, recolour, draw it
  // into the bounds, clear the flags. Without a picture nothing is drawn;
  // the curves are rebuilt and the flags cleared all the same.
  void drawRecoloured(platform::ui::GraphicsContext& context);
  virtual void rebuildCurves(std::uint32_t) {}
  virtual void recolour(colourcurves::Bitmap&) const {}

  static std::optional<std::int64_t> integerOf(const platform::Value& value);
  static std::optional<double> numberOf(const platform::Value& value);

  std::shared_ptr<platform::ui::Image> image_;
  bool isGrayMode_ = false;
  std::uint32_t needsUpdate_ = colourcurves::kAllCurves;
  platform::Value colorBalanceC_, colorBalanceM_, colorBalanceY_, intensity_, brightness_,
      brightness2_;
};

class ZEPPreviewType02 : public ZEPPreview2 {
 public:
  using ZEPPreview2::ZEPPreview2;
  std::string className() const override { return "ZEPPreviewType02"; }
  void setColorBalanceK(const platform::Value& value) override {
    setValue(colorBalanceK_, value, colourcurves::kCurve4);
  }
  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect) override {
    drawRecoloured(context);
  }
  const colourcurves::DensityModel& model() const { return model_; }

 protected:
  void rebuildCurves(std::uint32_t flags) override;
  void recolour(colourcurves::Bitmap& bitmap) const override { model_.recolour(bitmap); }

 private:
  platform::Value colorBalanceK_;
  colourcurves::DensityModel model_;
};

class ZEPPreviewType12 : public ZEPPreview2 {
 public:
  using ZEPPreview2::ZEPPreview2;
  std::string className() const override { return "ZEPPreviewType12"; }
  void setContrast(const platform::Value& value) override {
    setValue(contrast_, value, colourcurves::kAllCurves);
  }
  void setMonochromeTone(const platform::Value& value) override {
    setValue(monochromeTone_, value, colourcurves::kAllCurves);
  }
  void setMonochromeToneX(const platform::Value& value) override {
    setValue(monochromeToneX_, value, colourcurves::kAllCurves);
  }
  void setMonochromeToneY(const platform::Value& value) override {
    setValue(monochromeToneY_, value, colourcurves::kAllCurves);
  }
  void setCurMediaBlackAdjustment(bool on) override;
  // Stored only: they take effect at the next rebuild another change causes.
  void setBlackAdjustment(std::int64_t value) override { blackAdjustment_ = value; }
  void setMonochromeAdjustment(std::int64_t value) override { monochromeAdjustment_ = value; }
  void setImageProcessingType(std::int64_t value) override { imageProcessingType_ = value; }
  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect) override {
    drawRecoloured(context);
  }
  const colourcurves::RGBModel& model() const { return model_; }

 protected:
  void rebuildCurves(std::uint32_t flags) override;
  void recolour(colourcurves::Bitmap& bitmap) const override { model_.recolour(bitmap); }

 private:
  std::int64_t blackAdjustment_ = 10;
  std::int64_t monochromeAdjustment_ = 0;
  bool isCurMediaBlackAdjustment_ = false;
  platform::Value contrast_, monochromeTone_, monochromeToneX_, monochromeToneY_;
  std::int64_t imageProcessingType_ = 1;
  colourcurves::RGBModel model_;
};
