// The proof image's rendering: the page drawn so that the clip fills the
// bitmap, then the treatment of the colour mode.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "colourcurves/curves.h"
#include "pagearranger/proof_image.h"
#include "platform/ui/draw_list.h"

namespace pagearranger {

namespace {

// Add a half and truncate, as the preview rounds pixel sizes.
double roundedPixels(double value) { return std::trunc(value + 0.5); }

float single(double value) { return static_cast<float>(value); }

}  // namespace

// Chooses the bitmap format in makeProofImageWithPDF. The listed modes get four bytes a pixel; 3,
// 6, 7 and unlisted values get one grey byte. bitmapBlackConversion and the grey branch of
// adjustColours depend on this split.
bool ZEPFLProofImage::rendersGrey() const {
  switch (colorMode) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
      return false;
    default:
      return true;
  }
}

// Places the whole page so that the clip exactly covers the bitmap. For a 600 by 800 page, a clip
// at (100, 200) of 300 by 400 and 150 by 200 pixels, the result starts at (-50, -100) and measures
// 300 by 400. The clip must have a nonzero width and height, since both are divisors.
platform::ui::Rect ZEPFLProofImage::getDrawRec(const platform::ui::Size& pageBounds,
                                               platform::ui::Rect clip,
                                               platform::ui::Size pixelSize) {
  return platform::ui::makeRect(
      single(-clip.origin.x * pixelSize.width / clip.size.width),
      single(-clip.origin.y * pixelSize.height / clip.size.height),
      single(pageBounds.width * pixelSize.width / clip.size.width),
      single(pageBounds.height * pixelSize.height / clip.size.height));
}

// Leaves one of three results in imageData_: the rendered page, a white bitmap when the page can't
// be drawn, or no change when the size is unusable. The caller empties imageData_ beforehand, so
// the last case reads as no image.
void ZEPFLProofImage::createImage(const ProofPageSource* pdf, int page, platform::ui::Rect clip,
                                  platform::ui::Size size, platform::PixelFormat format) {
  // Rounding comes before the size check: 99.5 becomes 100, while 0.4 becomes 0 and is turned
  // away.
  const double width = roundedPixels(size.width);
  const double height = roundedPixels(size.height);
  // Both sides must have pixels (two negative sides make no bitmap either).
  if (!(width > 0 && height > 0) || width > platform::PixelBuffer::kMaxSide ||
      height > platform::PixelBuffer::kMaxSide)
    return;
  const platform::ui::Size pixels{width, height};

  if (pdf != nullptr && page >= 0 && page < pdf->pageCount()) {
    const auto bounds = pdf->pageBounds(page);
    const auto media = pdf->mediaBox(page);
    if (bounds && media && media->size.width > 0 && media->size.height > 0) {
      // The target is sized from the page bounds, but the scale below divides by the media box,
      // which is why a media box without area is skipped.
      const platform::ui::Rect target = getDrawRec(bounds->size, clip, pixels);
      ProofPageRender request;
      request.page = page;
      request.format = format;
      request.width = static_cast<int>(width);
      request.height = static_cast<int>(height);
      // The media box scaled onto the target rectangle.
      request.scaleX = target.size.width / media->size.width;
      request.scaleY = target.size.height / media->size.height;
      request.originX = target.origin.x;
      request.originY = target.origin.y;
      // A buffer of another size or format than requested counts as a failure, because the colour
      // steps and the drawing rely on the requested layout.
      platform::PixelBuffer rendered = pdf->render(request);
      if (rendered.width() == request.width && rendered.height() == request.height &&
          rendered.format() == format) {
        imageData_ = platform::Bitmap(std::move(rendered));
        return;
      }
      // The reason is kept even though a white bitmap follows, so a failed page can be told from a
      // blank one.
      drawingFailure_ = pdf->renderFailure();
    }
  }
  // Nothing drawn: the bitmap stays white.
  try {
    imageData_ = platform::Bitmap(static_cast<int>(width), static_cast<int>(height), format, 255);
  } catch (const std::invalid_argument&) {
    // Too many bytes for a bitmap: no rendering.
  }
}

// Starts from a cleared state, so an earlier image or error can't survive a failed run. The
// profile is read first, the page is drawn in the mode's format, the colours are adjusted in
// place, and the profile is attached last to the finished bitmap.
void ZEPFLProofImage::makeProofImageWithPDF(const ProofPageSource* pdf, int page,
                                            platform::ui::Rect clip, platform::ui::Size size) {
  imageData_ = platform::Bitmap();
  drawingFailure_.clear();
  readProfileData();
  createImage(pdf, page, clip, size,
              rendersGrey() ? platform::PixelFormat::Gray8 : platform::PixelFormat::RGBX8);
  bitmapColorAdjust();
  if (!imageData_.empty() && profileData_)
    imageData_.setIccProfile(std::make_shared<const platform::Data>(*profileData_));
}

// Applies the mode's treatment to the rendered pixels. Modes 3 and 7 use contrast and brightness
// alone, 5 and 9 add the balances, and 6 turns to pure black and white.
void ZEPFLProofImage::bitmapColorAdjust() {
  switch (colorMode) {
    case 2:
      // The photo grey adjustment: left as rendered.
      break;
    case 3:
    case 7:
      adjustColours(false);
      break;
    case 5:
    case 9:
      adjustColours(true);
      break;
    case 6:
      bitmapBlackConversion();
      break;
    case 1:
    case 4:
    case 8:
    case 11:
      // With profile matching the pixels stay as rendered, and the profile bytes from
      // readProfileData are attached to them instead.
      if (matchingMode != kMatchThroughProfile) adjustColours(true);
      break;
    default:
      break;
  }
}

// Everything short of full white turns black: 254 becomes 0 and 255 stays. Colour bitmaps are left
// alone.
void ZEPFLProofImage::bitmapBlackConversion() {
  if (imageData_.format() != platform::PixelFormat::Gray8) return;
  for (std::uint8_t& value : imageData_.mutablePixels().mutableBytes())
    if (value != 255) value = 0;
}

// Contrast and brightness, and with the balances cyan on red, magenta on
// green and yellow on blue, through the shared curves. Saturation and grey
// adjust are not simulated.
void ZEPFLProofImage::adjustColours(bool withBalances) {
  const std::int64_t cyan = withBalances ? cyanBalance : 0;
  const std::int64_t magenta = withBalances ? magentaBalance : 0;
  const std::int64_t yellow = withBalances ? yellowBalance : 0;
  // Saturation and grey adjust only take part in the test for nothing to do; no curve is built
  // from them.
  const std::int64_t sat = withBalances ? saturation : 0;
  const std::int64_t grey = withBalances ? grayAdjust : 0;
  if (cyan == 0 && magenta == 0 && yellow == 0 && sat == 0 && contrast == 0 && brightness == 0 &&
      grey == 0)
    return;
  if (imageData_.empty()) return;

  colourcurves::Curve curves[3];
  const std::int64_t balances[3] = {cyan, magenta, yellow};
  // Each channel starts from the identity curve and takes contrast, brightness and its own balance
  // in that order; zero settings are skipped.
  for (int c = 0; c < 3; ++c) {
    colourcurves::setIdentity(curves[c]);
    if (contrast != 0) colourcurves::applyContrast(curves[c], static_cast<double>(contrast));
    if (brightness != 0)
      colourcurves::applySineBrightness(curves[c], static_cast<double>(brightness));
    if (balances[c] != 0) colourcurves::applyColourBalance(curves[c], static_cast<double>(balances[c]));
  }
  const auto bytes = imageData_.mutablePixels().mutableBytes();
  // Grey bitmaps come from modes 3 and 7 here, which pass no balances, so curve 0 holds contrast
  // and brightness only.
  if (imageData_.format() == platform::PixelFormat::Gray8) {
    for (std::uint8_t& value : bytes) value = curves[0][value];
    return;
  }
  // Pixels are four bytes wide. The first three go through their own curve and the fourth keeps
  // its value.
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c) bytes[i + c] = curves[c][bytes[i + c]];
}

void ZEPFLProofImage::drawInRect(platform::ui::GraphicsContext& context,
                                 platform::ui::Rect rect) const {
  if (imageData_.empty()) return;
  // The draw list shares the pixels: nothing is copied.
  const platform::PixelBuffer& pixels = imageData_.pixels();
  context.drawImage(
      platform::ui::DrawImage{pixels, platform::ui::makeRect(0, 0, pixels.width(), pixels.height()), rect});
}

}  // namespace pagearranger
