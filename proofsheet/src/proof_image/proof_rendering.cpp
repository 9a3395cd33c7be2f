// The proof image's rendering: the clip of the page drawn into a bitmap of
// the asked size as the print path places it, in the output profile's
// colours when soft proof is on, or showing only the spot-colour areas.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/file_io.h"
#include "proofsheet/proof_image.h"

namespace proofsheet {

namespace {

using platform::ui::Rect;

// Add a half and truncate, as pixel sizes are rounded here.
double roundedPixels(double value) { return std::trunc(value + 0.5); }

float single(double value) { return static_cast<float>(value); }

bool isPage(const platform::PdfDocument* pdf, std::int64_t page) {
  return pdf != nullptr && page >= 0 && page < pdf->pageCount() && pdf->page(static_cast<int>(page)).hasBox();
}

// The pixels whose centres lie inside `pixels` (bitmap coordinates, y up),
// painted white.
void paintWhite(platform::Bitmap& bitmap, const Rect& pixels) {
  const int width = bitmap.width(), height = bitmap.height();
  const auto first = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
  const int x0 = std::max(0, first(pixels.minX())), x1 = std::min(width, first(pixels.maxX()));
  const int y0 = std::max(0, first(pixels.minY())), y1 = std::min(height, first(pixels.maxY()));
  const int bytes = platform::bytesPerPixel(bitmap.format());
  for (int y = y0; y < y1; ++y) {
    auto row = bitmap.mutablePixels().mutableRow(height - 1 - y);  // rows top first
    for (int x = x0 * bytes; x < x1 * bytes; ++x) row[static_cast<std::size_t>(x)] = 255;
  }
}

// The device RGB pixels taken into the output profile's values.
void intoOutputProfile(platform::Bitmap& bitmap, const platform::ColourProfile& output) {
  auto transform = platform::ColourTransform::create(platform::ColourProfile::sRGB(), output,
                                                     platform::PixelFormat::RGBX8);
  if (transform) (void)transform->apply(bitmap);
}

}  // namespace

std::optional<platform::ColourProfile> ZEPPVProofImage::readOutputProfile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  auto bytes = platform::readFile(path, kMaxOutputProfileBytes);
  if (!bytes) return std::nullopt;
  auto profile = platform::ColourProfile::fromBytes(bytes.value());
  // The bitmap has red, green and blue: only an RGB profile can be its space.
  if (!profile || profile->colourSpace() != "RGB ") return std::nullopt;
  return std::move(profile).value();
}

Rect ZEPPVProofImage::getDrawRecWithPDF(const platform::PdfDocument* pdf, std::int64_t page,
                                        Rect clip, platform::ui::Size size) {
  if (!isPage(pdf, page) || clip.size.width == 0 || clip.size.height == 0) return {};
  const platform::PdfRect art = *pdf->page(static_cast<int>(page)).artBox;
  return platform::ui::makeRect(single(-clip.origin.x * size.width / clip.size.width),
                                single(-clip.origin.y * size.height / clip.size.height),
                                single(art.width() * size.width / clip.size.width),
                                single(art.height() * size.height / clip.size.height));
}

platform::Bitmap ZEPPVProofImage::drawPDF(const platform::PdfDocument* pdf, std::int64_t page,
                                          int width, int height, Rect R, bool antialias) const {
  // Made only when nothing is drawn: a bitmap is megabytes to fill.
  const auto white = [width, height] {
    return platform::Bitmap(width, height, platform::PixelFormat::RGBX8, 255);
  };
  if (!isPage(pdf, page)) return white();
  const platform::PdfRect media = *pdf->page(static_cast<int>(page)).mediaBox;
  const double Bw = media.width(), Bh = media.height();
  const ProofJobOptions job = jobOptions_.value_or(ProofJobOptions{});
  const PagePlacement placed = placePageInRect(job, R, Bw, Bh);
  if (!std::isfinite(placed.sx) || !std::isfinite(placed.sy) || !std::isfinite(placed.tx) ||
      !std::isfinite(placed.ty) || placed.sx == 0 || placed.sy == 0)
    return white();

  platform::RenderRequest request;
  request.width = width;
  request.height = height;
  request.antialias = antialias;
  request.format = platform::PixelFormat::RGBX8;
  request.transform = platform::AffineTransform{placed.sx, 0, 0, placed.sy, placed.sx * placed.tx,
                                                placed.sy * placed.ty};
  auto rendered = pdf->render(static_cast<int>(page), request);
  if (!rendered) {
    drawingFailure_ = rendered.message();
    return white();
  }
  platform::Bitmap bitmap = std::move(rendered).value();
  // The bands are in page units over the media box placed onto R.
  const double kx = R.size.width / Bw, ky = R.size.height / Bh;
  for (const Rect& band : whiteBands(job, R, Bw, Bh)) {
    paintWhite(bitmap, platform::ui::makeRect(R.origin.x + band.origin.x * kx,
                                              R.origin.y + band.origin.y * ky,
                                              band.size.width * kx, band.size.height * ky));
  }
  return bitmap;
}

platform::Bitmap ZEPPVProofImage::drawPDFwithSpotColorApplied(const platform::PdfDocument* pdf,
                                                              std::int64_t page, int width,
                                                              int height, Rect R) const {
  const platform::Bitmap rendered = drawPDF(pdf, page, width, height, R, false);
  platform::PixelBuffer rewritten(width, height, platform::PixelFormat::RGBX8, 0);
  if (spotColorData_) {
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    spotColorData_->replaceSpotColor(rendered.pixels().bytes(), pixelCount,
                                     rewritten.mutableBytes(), spotColorReplaceMode_);
  }
  return platform::Bitmap(std::move(rewritten));
}

void ZEPPVProofImage::makeProofImageWithPDF(const platform::PdfDocument* pdf, std::int64_t page,
                                            Rect clip, platform::ui::Size size) {
  imageData_ = {};
  drawingFailure_.clear();
  screenImage_ = {};
  shownImage_ = {};
  shownFrom_ = nullptr;
  bitmapProfile_.reset();
  const double w = roundedPixels(size.width), h = roundedPixels(size.height);
  if (!(w > 0 && h > 0)) return;
  // What the graphics layer would refuse to render is not made at all (a
  // 32767-pixel square would be four gigabytes of white).
  const platform::GraphicsLimits limits = pdf ? pdf->limits() : platform::GraphicsLimits{};
  if (w > limits.maxRenderSide || h > limits.maxRenderSide ||
      w * h * 4 > static_cast<double>(limits.maxRenderBytes))
    return;
  const int width = static_cast<int>(w), height = static_cast<int>(h);
  const Rect r = getDrawRecWithPDF(pdf, page, clip, platform::ui::Size{w, h});
  try {
    // The spot-colour area display needs a table to tell spot colours by;
    // without one the page is shown as it is.
    const bool spotAreas = (spotColorReplaceMode_ & 0xFF) != 0 && spotColorData_;
    platform::Bitmap bitmap =
        spotAreas ? drawPDFwithSpotColorApplied(pdf, page, width, height, r)
                  : drawPDF(pdf, page, width, height, r, /*antialias=*/!spotColorData_);
    if (outputProfile_) bitmapProfile_ = readOutputProfile(*outputProfile_);
    if (bitmapProfile_) intoOutputProfile(bitmap, *bitmapProfile_);
    imageData_ = std::move(bitmap.mutablePixels());
  } catch (const std::invalid_argument&) {
    // More bytes than a bitmap may hold: no bitmap.
    bitmapProfile_.reset();
  }
}

const platform::PixelBuffer& ZEPPVProofImage::screenImage() {
  if (imageData_.empty()) return imageData_;
  if (!screenImage_.empty()) return screenImage_;
  if (!bitmapProfile_ || imageData_.format() != platform::PixelFormat::RGBX8) return imageData_;
  // The output profile's values shown in the screen's sRGB.
  auto transform = platform::ColourTransform::create(*bitmapProfile_, platform::ColourProfile::sRGB(),
                                                     platform::PixelFormat::RGBX8);
  if (!transform) return imageData_;
  platform::Bitmap screen{platform::PixelBuffer(imageData_)};
  if (!transform->apply(screen)) return imageData_;
  screenImage_ = std::move(screen.mutablePixels());
  return screenImage_;
}

}  // namespace proofsheet
