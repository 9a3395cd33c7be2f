// The sample previews: values and update flags, and the drawing pipeline.
#include "dialogpane/sample_preview.h"

namespace {
using platform::Value;
using namespace platform::ui;
}  // namespace

// Null becomes an empty optional, so the models can tell an unset value from a stored 0.
std::optional<std::int64_t> ZEPPreview2::integerOf(const Value& value) {
  if (value.isNull()) return std::nullopt;
  return value.intValue();
}

std::optional<double> ZEPPreview2::numberOf(const Value& value) {
  if (value.isNull()) return std::nullopt;
  return value.doubleValue();
}

// Compares pointers, not pixels: passing the same image object again after changing its pixels
// marks nothing.
void ZEPPreview2::setImage(std::shared_ptr<Image> image) {
  if (image == image_) return;
  image_ = std::move(image);
  setNeedsUpdate(colourcurves::kAllCurves);
}

void ZEPPreview2::setGrayMode(bool gray) {
  if (gray == isGrayMode_) return;
  isGrayMode_ = gray;
  setNeedsUpdate(colourcurves::kAllCurves);
}

// An equal value leaves the pending flags alone. For a real change the flags should be nonzero,
// since setNeedsUpdate takes 0 as clearing whatever is pending.
void ZEPPreview2::setValue(Value& field, const Value& value, std::uint32_t flags) {
  if (field == value) return;
  field = value;
  setNeedsUpdate(flags);
}

// With nothing pending the flags are taken as they are, so 0 followed by 4 leaves 4. A further
// nonzero call, even with 4 again, widens the mark to all curves. Passing 0 clears it.
void ZEPPreview2::setNeedsUpdate(std::uint32_t flags) {
  // Two different pending changes already need every curve.
  needsUpdate_ = flags != 0 && needsUpdate_ != 0 ? colourcurves::kAllCurves : flags;
}

// The setters here only mark curves as stale, so several changes can share one redraw, which this
// call requests.
void ZEPPreview2::updateViewIfNeeded() {
  if (needsUpdate_ != 0) setNeedsDisplay(true);
}

// The curves are rebuilt before recolour runs, so the picture matches the latest values. The mark
// is cleared at the end even without an image, because the rebuild has already used it.
void ZEPPreview2::drawRecoloured(GraphicsContext& context) {
  rebuildCurves(needsUpdate_);
  // The headless image has one representation, which serves either choice
  // (the unit square's device height against 2 would pick first or last).
  // Recoloured as 4-byte pixels: a grey picture is drawn as it is.
  if (image_ != nullptr && !image_->pixels().empty() &&
      platform::bytesPerPixel(image_->pixels().format()) != 4) {
    image_->drawInRect(context, bounds());
  } else if (image_ != nullptr && !image_->pixels().empty()) {
    const platform::PixelBuffer& pixels = image_->pixels();
    const int width = pixels.width();
    const int height = pixels.height();
    colourcurves::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = 32;
    bitmap.bytesPerRow = pixels.rowBytes();
    // The pixels are copied because recolour changes the bitmap in place; the shared image keeps
    // its own colours for the next drawing.
    bitmap.bytes.assign(pixels.bytes().begin(), pixels.bytes().end());
    recolour(bitmap);
    context.drawImage(
        DrawImage{platform::PixelBuffer(width, height, pixels.format(), std::move(bitmap.bytes)),
                  makeRect(0, 0, width, height), bounds(), CompositingOperation::SourceOver, 1.0});
  }
  setNeedsUpdate(0);
}

// --- the density model ---------------------------------------------------------------------

void ZEPPreviewType02::rebuildCurves(std::uint32_t flags) {
  model_.balanceC = integerOf(colorBalanceC_);
  model_.balanceM = integerOf(colorBalanceM_);
  model_.balanceY = integerOf(colorBalanceY_);
  model_.balanceK = integerOf(colorBalanceK_);
  model_.intensity = integerOf(intensity_);
  model_.brightness = integerOf(brightness_);
  model_.grayMode = isGrayMode_;
  model_.rebuild(flags);
}

// --- the RGB model -------------------------------------------------------------------------

void ZEPPreviewType12::setCurMediaBlackAdjustment(bool on) {
  if (on == isCurMediaBlackAdjustment_) return;
  isCurMediaBlackAdjustment_ = on;
  setNeedsUpdate(colourcurves::kAllCurves);
}

// Unlike the density model, this one takes its amounts as doubles, except brightness_. All fields
// are copied before the rebuild, which works on the model's own copies.
void ZEPPreviewType12::rebuildCurves(std::uint32_t flags) {
  model_.balanceC = numberOf(colorBalanceC_);
  model_.balanceM = numberOf(colorBalanceM_);
  model_.balanceY = numberOf(colorBalanceY_);
  model_.intensity = numberOf(intensity_);
  model_.contrast = numberOf(contrast_);
  model_.brightness = integerOf(brightness_);
  model_.brightness2 = numberOf(brightness2_);
  model_.monochromeTone = numberOf(monochromeTone_);
  model_.toneX = numberOf(monochromeToneX_);
  model_.toneY = numberOf(monochromeToneY_);
  model_.grayMode = isGrayMode_;
  model_.blackAdjustment = blackAdjustment_;
  model_.monochromeAdjustment = monochromeAdjustment_;
  model_.curMediaBlackAdjustment = isCurMediaBlackAdjustment_;
  model_.imageProcessingType = imageProcessingType_;
  model_.rebuild(flags);
}
