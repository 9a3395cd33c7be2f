// The page drawn whole into a context, and its ink bounding box: the page
// drawn on a grey bitmap of one pixel per millimetre, whose non-white
// pixels give the box.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pagearranger/layout/ZEPFLPreviewImageData.h"
#include "platform/printdialog/pdf_page_context.h"

namespace pagearranger {

namespace {

using platform::ui::AffineTransform;

constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr double kPointsPerMillimetre = 72 / 25.4;

// Add a half and truncate, as the preview rounds pixel sizes.
double roundedPixels(double value) { return std::trunc(value + 0.5); }

// The page's media box scaled onto the rectangle's size.
AffineTransform pageOntoRect(const Rect& rect, const platform::PdfRect& mediaBox) {
  return AffineTransform::scale(rect.width() / mediaBox.width(), rect.height() / mediaBox.height());
}

}  // namespace

void ZEPFLPreviewImageData::drawPDFToContext(platform::ui::GraphicsContext* context,
                                             const Rect& rect) const {
  if (context == nullptr) return;
  context->save();
  context->fillRect(platform::ui::FillRect{rect, platform::ui::RGBAColour{1, 1, 1, 1}});
  // A page the job does not have, or one without a usable media box, stays
  // white.
  if (pdfRep_ && drawPage_ >= 0 && drawPage_ < pdfRep_->pageCount()) {
    const int page = static_cast<int>(drawPage_);
    const auto& mediaBox = pdfRep_->page(page).mediaBox;
    if (mediaBox && mediaBox->isUsable()) {
      context->concatCTM(pageOntoRect(rect, *mediaBox));
      if (auto* pdfPage = dynamic_cast<platform::PdfPageGraphicsContext*>(context))
        (void)pdfPage->drawPage(*pdfRep_, page);
    }
  }
  context->restore();
}

std::optional<platform::Bitmap> ZEPFLPreviewImageData::createGrayImageForContentRect(
    Size pixels, const AffineTransform& transform) const {
  const double width = roundedPixels(pixels.width);
  const double height = roundedPixels(pixels.height);
  if (!(width > 0 && height > 0) || width > platform::PixelBuffer::kMaxSide ||
      height > platform::PixelBuffer::kMaxSide)
    return std::nullopt;
  const int columns = static_cast<int>(width), rows = static_cast<int>(height);

  if (pdfRep_ && drawPage_ >= 0 && drawPage_ < pdfRep_->pageCount() &&
      !pagekit::isEmpty(paperRect_)) {
    const int page = static_cast<int>(drawPage_);
    const auto& mediaBox = pdfRep_->page(page).mediaBox;
    if (mediaBox && mediaBox->isUsable()) {
      const AffineTransform onPaper = pageOntoRect(paperRect_, *mediaBox);
      platform::RenderRequest request;
      request.width = columns;
      request.height = rows;
      request.format = platform::PixelFormat::Gray8;
      // At one pixel per millimetre a line of text is a few pixels high:
      // smoothing its glyphs would take longer than drawing the rest of the
      // page, and the pixels their outlines cover mark the ink's extent.
      request.textAntialias = false;
      request.transform = onPaper.then(
          transform.then(AffineTransform::scale(kMillimetresPerPoint, kMillimetresPerPoint)));
      // The page rectangle (the paper's coordinates) in the page's own.
      request.clip = platform::geometry::makeRect(
          pageRect_.minX() / onPaper.a, pageRect_.minY() / onPaper.d, pageRect_.width() / onPaper.a,
          pageRect_.height() / onPaper.d);
      auto rendered = pdfRep_->render(page, request);
      if (rendered) return std::move(rendered).value();
    }
  }
  // A page that cannot be drawn leaves the bitmap white.
  try {
    return platform::Bitmap(columns, rows, platform::PixelFormat::Gray8, 255);
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // too many bytes for a bitmap
  }
}

Rect ZEPFLPreviewImageData::calculationContentRectWithSize(Size size,
                                                          const AffineTransform& transform) {
  contentRect_ = Rect{};
  const double width = roundedPixels(size.width * kMillimetresPerPoint);
  const double height = roundedPixels(size.height * kMillimetresPerPoint);
  const auto bitmap = createGrayImageForContentRect(Size{width, height}, transform);
  if (!bitmap) return contentRect_;

  // Rows top first: the first row with ink is the top of the ink.
  const int columns = bitmap->width(), rows = bitmap->height();
  int left = columns, right = -1, top = rows, bottom = -1;
  const auto isInk = [](std::uint8_t value) { return value != 255; };
  for (int row = 0; row < rows; ++row) {
    const auto pixels = bitmap->pixels().row(row).first(static_cast<std::size_t>(columns));
    const auto first = std::find_if(pixels.begin(), pixels.end(), isInk);
    if (first == pixels.end()) continue;
    const auto last = std::find_if(pixels.rbegin(), pixels.rend(), isInk);
    left = std::min(left, static_cast<int>(first - pixels.begin()));
    right = std::max(right, static_cast<int>(pixels.rend() - last) - 1);
    top = std::min(top, row);
    bottom = std::max(bottom, row);
  }
  // No ink, or ink in one column only.
  if (left >= right) return contentRect_;
  const auto points = [](double pixelCount) {
    return static_cast<double>(static_cast<float>(pixelCount * kPointsPerMillimetre));
  };
  const double leftMargin = points(left), rightMargin = points(columns - 1 - right);
  const double topMargin = points(top), bottomMargin = points(rows - 1 - bottom);
  contentRect_ = platform::ui::makeRect(leftMargin, bottomMargin,
                                        size.width - leftMargin - rightMargin,
                                        size.height - topMargin - bottomMargin);
  return contentRect_;
}

}  // namespace pagearranger
