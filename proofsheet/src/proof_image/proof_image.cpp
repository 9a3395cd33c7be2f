// The proof image's values, its curve table and the pixel pass.
#include "proofsheet/proof_image.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/bitmap_scaling.h"
#include "platform/ui/draw_list.h"

namespace proofsheet {

namespace {

// Unset and zero both count as no adjustment.
bool isNonZero(const std::optional<std::int64_t>& value) { return value && *value != 0; }

// Bit c of the mask selects curve c, so mask 5 visits curves 0 and 2. Curves 3 to 5, used for
// monochrome, are out of its reach.
template <class F>
void forSelectedCurves(MCTTInfo& table, unsigned mask, F&& f) {
  for (std::size_t c = 0; c < 3; ++c)
    if ((mask & (1u << c)) != 0) f(table[c], c);
}

}  // namespace

// Carries over the colour settings only; the copy has no rendered pixels and must be rendered
// itself.
std::unique_ptr<ZEPPVProofImage> ZEPPVProofImage::copy() const {
  auto other = std::make_unique<ZEPPVProofImage>();
  other->outputProfile_ = outputProfile_;
  other->matchingMode_ = matchingMode_;
  other->monochrome_ = monochrome_;
  other->monochromeType_ = monochromeType_;
  other->monochromeToneX_ = monochromeToneX_;
  other->monochromeToneY_ = monochromeToneY_;
  other->cyanBalance_ = cyanBalance_;
  other->magentaBalance_ = magentaBalance_;
  other->yellowBalance_ = yellowBalance_;
  other->contrast_ = contrast_;
  other->brightness_ = brightness_;
  other->boolValue_ = boolValue_;
  return other;
}

// Turns false once DrawRectFromColorOption has cleared the settings, which keeps a redraw from
// adjusting the same pixels twice.
bool ZEPPVProofImage::needsAdjusting() const {
  return isNonZero(cyanBalance_) || isNonZero(magentaBalance_) || isNonZero(yellowBalance_) ||
         isNonZero(contrast_) || isNonZero(brightness_) ||
         (monochrome_ && (*monochrome_ == 1 || *monochrome_ == 3));
}

void ZEPPVProofImage::drawInRect(platform::ui::GraphicsContext& context, platform::ui::Rect rect,
                                 double windowScale) {
  // Must come before screenImage, which would otherwise convert and cache the unadjusted pixels.
  if (needsAdjusting()) DrawRectFromColorOption();
  const platform::PixelBuffer& pixels = screenImage();
  if (pixels.empty()) return;
  // The rectangle's size on the screen, in pixels: the context's transform
  // leads to the view's units, the zoom from them to the window's.
  const platform::ui::AffineTransform ctm = context.ctm();
  // The length of the transformed x axis gives the scale even when the context is rotated. A width
  // of 300 with a = 2, b = 0 and a window scale of 1.5 makes 900 pixels.
  const double across =
      std::round(std::abs(rect.width()) * std::hypot(ctm.a, ctm.b) * windowScale);
  const double down = std::round(std::abs(rect.height()) * std::hypot(ctm.c, ctm.d) * windowScale);
  const platform::PixelBuffer* shown = &pixels;
  // Only ever shrinks, each axis capped at the source's own size: 1000 by 800 pixels shown at 500
  // by 900 become 500 by 800. A target under one pixel either way uses the full image.
  if (across >= 1 && down >= 1 && (across < pixels.width() || down < pixels.height())) {
    const int width = static_cast<int>(std::min<double>(across, pixels.width()));
    const int height = static_cast<int>(std::min<double>(down, pixels.height()));
    // The shrunk image is reused while the size and the source's address match. An address can't
    // reveal pixels changed in place, so code that changes them must also clear shownFrom_.
    if (shownFrom_ != pixels.bytes().data() || shownImage_.width() != width ||
        shownImage_.height() != height) {
      shownImage_ = platform::shrunkByAreaAveraging(pixels, width, height);
      shownFrom_ = pixels.bytes().data();
    }
    shown = &shownImage_;
  }
  // The draw list shares the pixels: nothing is copied.
  context.drawImage(platform::ui::DrawImage{
      *shown, platform::ui::makeRect(0, 0, shown->width(), shown->height()), rect});
}

// Builds the curves from the current settings, runs the rendered pixels through them, then clears
// the settings. The matching mode and monochrome tone are kept for the next rendering.
void ZEPPVProofImage::DrawRectFromColorOption() {
  table_ = MCTTInfo{};
  shownImage_ = {};
  shownFrom_ = nullptr;
  const int pixelBytes = platform::bytesPerPixel(imageData_.format());
  if (!imageData_.empty() && pixelBytes == 4) {
    updateMCTTable(kMCTAllChannels);
    // Adjusted in place; a buffer someone else still holds (an earlier
    // draw list) is copied first, so they keep the render unchanged.
    const auto bytes = imageData_.mutableBytes();
    // Steps four bytes at a time and passes on the first three, leaving the fourth as it was.
    applyTableWith([bytes](const auto& adjust) {
      for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) adjust(bytes[i], bytes[i + 1], bytes[i + 2]);
    });
    // This copy was converted from the pixels before adjustment; emptying it makes screenImage
    // convert again.
    screenImage_ = {};
  }
  // Applied once per rendering.
  cyanBalance_.reset();
  magentaBalance_.reset();
  yellowBalance_.reset();
  contrast_.reset();
  brightness_.reset();
  monochrome_.reset();
}

// Uses table_ as it was last built, so the curves must be up to date before the call.
void ZEPPVProofImage::applyTable(colourcurves::Bitmap& bitmap) const {
  applyTableWith([&bitmap](const auto& adjust) { colourcurves::forEachPixel(bitmap, adjust); });
}

// The mask governs curves 0 to 2 only. Curves 3 to 5 follow the monochrome setting, and are left
// as they are unless it is 1 or 3.
void ZEPPVProofImage::initMCTTable(unsigned mask) {
  forSelectedCurves(table_, mask, [](colourcurves::Curve& curve, std::size_t) {
    colourcurves::setIdentity(curve);
  });
  if (monochrome_ == 1) {
    for (std::size_t c = 3; c < 6; ++c) colourcurves::setIdentity(table_[c]);
  } else if (monochrome_ == 3) {
    // Black and white: only white stays white.
    for (std::size_t c = 3; c < 6; ++c) {
      // An input of 254 gives 0; 255 alone gives 255.
      table_[c].fill(0);
      table_[c][255] = 255;
    }
  }
}

// Starts from the identity because the later steps modify the curves already there. Outside vendor
// matching it stops at that point, so contrast, brightness, balance and tone have no effect.
// Colour balance and monochrome tone exclude each other.
void ZEPPVProofImage::updateMCTTable(unsigned mask) {
  initMCTTable(mask);
  if (matchingMode_ != kVendorColorMatching) return;
  updateMCTTableContrast(mask);
  updateMCTTableBrightness(mask);
  if (monochrome_.value_or(0) == 0)
    updateMCTTableColorBalance(mask);
  else if (isNonZero(monochromeToneX_) || isNonZero(monochromeToneY_))
    updateMCTMonochromeToneTable(mask);
}

void ZEPPVProofImage::updateMCTTableContrast(unsigned mask) {
  if (!contrast_) return;
  const auto value = static_cast<double>(*contrast_);
  forSelectedCurves(table_, mask, [value](colourcurves::Curve& curve, std::size_t) {
    colourcurves::applyContrast(curve, value);
  });
}

void ZEPPVProofImage::updateMCTTableBrightness(unsigned mask) {
  if (!brightness_) return;
  const auto value = static_cast<double>(*brightness_);
  forSelectedCurves(table_, mask, [value](colourcurves::Curve& curve, std::size_t) {
    colourcurves::applySineBrightness(curve, value);
  });
}

void ZEPPVProofImage::updateMCTTableColorBalance(unsigned mask) {
  // The order ties cyan, magenta and yellow to curves 0, 1 and 2, and must match the mask's bits.
  const std::optional<std::int64_t>* balances[3] = {&cyanBalance_, &magentaBalance_,
                                                    &yellowBalance_};
  forSelectedCurves(table_, mask, [&balances](colourcurves::Curve& curve, std::size_t c) {
    if (*balances[c]) colourcurves::applyColourBalance(curve, static_cast<double>(**balances[c]));
  });
}

// The mask goes unused because the tone lives in curves 3 to 5, which it doesn't cover.
void ZEPPVProofImage::updateMCTMonochromeToneTable(unsigned /*mask*/) {
  // An absent axis is no tint along it.
  const auto centre = colourcurves::toneCentre(static_cast<double>(monochromeToneX_.value_or(0)),
                                               static_cast<double>(monochromeToneY_.value_or(0)));
  colourcurves::sineToneCurves(centre, table_[3], table_[4], table_[5]);
}

}  // namespace proofsheet
