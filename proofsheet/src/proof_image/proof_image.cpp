// The proof image's values, its curve table and the pixel pass.
#include "proofsheet/proof_image.h"

#include <cmath>
#include <vector>

#include "platform/ui/draw_list.h"

namespace proofsheet {

namespace {

bool isNonZero(const std::optional<std::int64_t>& value) { return value && *value != 0; }

// Luminance weights of the grey conversion: 4899, 9617 and 1868 / 16384.
constexpr double kLumaRed = 0.29901123046875;
constexpr double kLumaGreen = 0.58697509765625;
constexpr double kLumaBlue = 0.114013671875;

template <class F>
void forSelectedCurves(MCTTInfo& table, unsigned mask, F&& f) {
  for (std::size_t c = 0; c < 3; ++c)
    if ((mask & (1u << c)) != 0) f(table[c], c);
}

}  // namespace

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

bool ZEPPVProofImage::needsAdjusting() const {
  return isNonZero(cyanBalance_) || isNonZero(magentaBalance_) || isNonZero(yellowBalance_) ||
         isNonZero(contrast_) || isNonZero(brightness_) ||
         (monochrome_ && (*monochrome_ == 1 || *monochrome_ == 3));
}

void ZEPPVProofImage::drawInRect(platform::ui::GraphicsContext& context,
                                 platform::ui::Rect rect) {
  if (needsAdjusting()) DrawRectFromColorOption();
  const platform::PixelBuffer& pixels = screenImage();
  if (pixels.empty()) return;
  // The draw list shares the pixels: nothing is copied.
  context.drawImage(platform::ui::DrawImage{
      pixels, platform::ui::makeRect(0, 0, pixels.width(), pixels.height()), rect});
}

void ZEPPVProofImage::DrawRectFromColorOption() {
  table_ = MCTTInfo{};
  if (!imageData_.empty()) {
    // The adjusted pixels go into a copy, so whoever else holds the render
    // keeps it unchanged.
    colourcurves::Bitmap bitmap;
    bitmap.width = imageData_.width();
    bitmap.height = imageData_.height();
    bitmap.bytesPerRow = imageData_.rowBytes();
    bitmap.bitsPerPixel = 8 * platform::bytesPerPixel(imageData_.format());
    bitmap.bytes.assign(imageData_.bytes().begin(), imageData_.bytes().end());
    updateMCTTable(kMCTAllChannels);
    applyTable(bitmap);
    imageData_ = platform::PixelBuffer(bitmap.width, bitmap.height, imageData_.format(),
                                       std::move(bitmap.bytes));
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

void ZEPPVProofImage::applyTable(colourcurves::Bitmap& bitmap) const {
  const auto& t = table_;
  if (monochrome_ && (*monochrome_ == 1 || *monochrome_ == 3)) {
    colourcurves::forEachPixel(bitmap, [&t](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
      const double luminance = kLumaRed * r + kLumaGreen * g + kLumaBlue * b;
      const auto y = static_cast<std::uint8_t>(static_cast<unsigned>(luminance) & 0xFF);
      r = t[3][t[0][y]];
      g = t[4][t[1][y]];
      b = t[5][t[2][y]];
    });
  } else {
    colourcurves::forEachPixel(bitmap, [&t](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
      r = t[0][r];
      g = t[1][g];
      b = t[2][b];
    });
  }
}

void ZEPPVProofImage::initMCTTable(unsigned mask) {
  forSelectedCurves(table_, mask, [](colourcurves::Curve& curve, std::size_t) {
    colourcurves::setIdentity(curve);
  });
  if (monochrome_ == 1) {
    for (std::size_t c = 3; c < 6; ++c) colourcurves::setIdentity(table_[c]);
  } else if (monochrome_ == 3) {
    // Black and white: only white stays white.
    for (std::size_t c = 3; c < 6; ++c) {
      table_[c].fill(0);
      table_[c][255] = 255;
    }
  }
}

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
  const std::optional<std::int64_t>* balances[3] = {&cyanBalance_, &magentaBalance_,
                                                    &yellowBalance_};
  forSelectedCurves(table_, mask, [&balances](colourcurves::Curve& curve, std::size_t c) {
    if (*balances[c]) colourcurves::applyColourBalance(curve, static_cast<double>(**balances[c]));
  });
}

void ZEPPVProofImage::updateMCTMonochromeToneTable(unsigned /*mask*/) {
  // An absent axis is no tint along it.
  const auto centre = colourcurves::toneCentre(static_cast<double>(monochromeToneX_.value_or(0)),
                                               static_cast<double>(monochromeToneY_.value_or(0)));
  colourcurves::sineToneCurves(centre, table_[3], table_[4], table_[5]);
}

}  // namespace proofsheet
