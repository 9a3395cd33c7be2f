// The layout's printing: placed pages drawn for print, the print view's
// placement of each layout page, and the printed pages as a print
// operation asks for them.
#include "pagearranger/views/ZEPFLPrintView.h"

#include "pagearranger/layout/layout_host.h"
#include "pagekit/frames.h"
#include "platform/printdialog/pdf_page_context.h"
#include "platform/printdialog/print_operation.h"

namespace pagearranger {

using platform::ui::AffineTransform;
using platform::ui::GraphicsContext;

// Prints the layout by drawing its placed pages as PDF content instead of screen previews. A print
// operation runs through printLayoutPages, which has the print view draw once for each page. Each
// draw shifts the context by printOffset, draws one layout page through makePDFPage and moves
// nextPage_ on. The view therefore has to be drawn once a page, in ascending order, because the
// page number comes from that counter and not from the rectangle.
void drawPageToContext(const ZEPFLPageData& page, GraphicsContext& context) {
  context.save();
  context.concatCTM(page.getAffineTransform());
  const Rect upright = page.getRotatedRect();
  if (const ZEPFLPreviewImageData* image = page.previewImage()) {
    image->drawPDFToContext(&context, upright);
  }
  // A page without a document gets the same -1 as one without a frame, so neither has a frame
  // drawn.
  const std::int64_t frameType = page.document() != nullptr ? page.document()->frameType() : -1;
  if (frameType != -1) {
    // A frame type without a dash pattern falls back to an empty one.
    pagekit::drawFrameToContext(
        context, upright, ZEPFLPageData::setLineDashForPrint(frameType).value_or(std::vector<double>{}));
  }
  context.restore();
}

// Page numbers start at 1; smaller numbers and pages the layout doesn't have draw nothing.
void makePDFPage(const ZEPFLLayoutData& layout, std::int64_t pageNo, GraphicsContext& context) {
  if (pageNo < 1) return;
  const PageList* placed = layout.getPageArrayAtIndex(static_cast<std::size_t>(pageNo - 1));
  if (placed == nullptr) return;
  for (const PageRef& object : *placed) drawPageToContext(*object, context);
}

Point ZEPFLPrintView::printOffset(const Rect& r) const {
  const ZEPFLLayoutData& layout = *layoutData_;
  const auto n = static_cast<std::int64_t>(layout.numberOfPages());
  const bool noPrintMargin = layout.noPrintMargin();
  const bool cut = layout.cutPaper();
  const bool portrait = layout.layoutOrientation() == 0;
  const double left = layout.marginLeft(), bottom = layout.marginBottom();
  const double hw = layout.hwMarginBottom();
  // One nonzero margin on any side is enough.
  const bool hasMargin = !(layout.marginLeft() == 0 && layout.marginTop() == 0 &&
                           layout.marginRight() == 0 && layout.marginBottom() == 0);

  // Without the sheet's margins, the used part of the first layout page
  // starts at the paper's bottom margin.
  double base = 0;
  if (!portrait) {
    base = layout.pdfRect(1).minX();
  } else if (noPrintMargin && !cut && n == 1) {
    base = layout.pdfRect(1).minY() - hw;
  } else if (noPrintMargin && !cut && n >= 2) {
    base = layout.pdfRect(1).minY() - (bottom + 0.25);
  }

  double tx = 0, dy = 0;
  // Cut paper takes this branch even when the sheet margins are switched off.
  if (cut || (!noPrintMargin && hasMargin)) {
    tx = left;
    dy = bottom + 0.5;
  } else if (noPrintMargin) {
    tx = left;
    dy = portrait ? hw : bottom;
  }
  // The printed pages follow one another in the view's coordinates.
  if (n >= 2) dy -= r.minY();
  // For cut portrait paper with left 10, bottom 20, two pages and a rectangle starting at y 800,
  // base is 0 and dy is 20.5 - 800 = -779.5, giving an offset of (-10, 779.5).
  return Point{-tx, -(base + dy)};
}

void ZEPFLPrintView::drawRect(GraphicsContext& context, Rect rect) {
  if (layoutData_ == nullptr) return;
  const Point offset = printOffset(rect);
  context.save();
  context.concatCTM(AffineTransform::translation(offset.x, offset.y));
  makePDFPage(*layoutData_, nextPage_, context);
  context.restore();
  // Advances after drawing, so the next call prints the following layout page.
  ++nextPage_;
}

platform::Status printLayoutPages(ZEPFLPrintView& view, const platform::PrintInfo& printInfo,
                                  std::int64_t pageCount, platform::PdfWriter& writer) {
  return platform::drawPrintViewPages(view, printInfo, {1, static_cast<long>(pageCount)}, writer);
}

}  // namespace pagearranger
