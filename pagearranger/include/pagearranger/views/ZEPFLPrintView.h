// The print view of the layout (ZEPFLPrintView): the view a print operation
// draws, one layout page per printed page, in order. Each call of drawRect
// draws layout page nextPage() shifted to where the printer's paper takes
// it (after the sheet's margins, the printer's own bottom margin and
// whether the layout is printed without its margins or cut), then moves on
// to the next page.
//
// Placed pages are printed in vector form: on a PDF page's context
// (platform::PdfPageGraphicsContext) each is its job's page placed as a
// form XObject under the placed page's transform, on white, with its frame
// in the document's frame style (dashes in points, not screen steps).
#pragma once

#include <cstdint>
#include <string>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "platform/core/result.h"
#include "platform/graphics/pdf_writer.h"
#include "platform/printdialog/print_info.h"
#include "platform/ui/view.h"

namespace pagearranger {

// The placed pages of layout page pageNo (from 1), back to front, each
// drawn for printing; an unknown page draws nothing.
void makePDFPage(const ZEPFLLayoutData& layout, std::int64_t pageNo,
                 platform::ui::GraphicsContext& context);
// One placed page for printing: under its transform, its job's page drawn
// into its upright rectangle, then its frame unless frames are off.
void drawPageToContext(const ZEPFLPageData& page, platform::ui::GraphicsContext& context);

class ZEPFLPrintView : public platform::ui::View {
 public:
  // initWithFrame:LayoutData:; the model is not owned. The next page is 1.
  ZEPFLPrintView(Rect frame, const ZEPFLLayoutData* layout) : View(frame), layoutData_(layout) {}
  std::string className() const override { return "ZEPFLPrintView"; }
  bool isFlipped() const override { return false; }

  // Draws layout page nextPage() whatever the rectangle, then advances.
  void drawRect(platform::ui::GraphicsContext& context, Rect rect) override;
  std::int64_t nextPage() const { return nextPage_; }
  void setNextPage(std::int64_t page) { nextPage_ = page; }

 private:
  // The translation that places the layout page for rectangle r.
  Point printOffset(const Rect& r) const;

  const ZEPFLLayoutData* layoutData_;
  std::int64_t nextPage_ = 1;
};

// Prints the view's pages as the print operation asks for them: printed
// page k (from 1) shows the k-th strip of the imageable height counted from
// the view's top (r.y = frame height - k x strip height), on a page of the
// print info's paper, moved by (left margin - r.x, bottom margin - r.y) and
// clipped to the imageable area. The strip is the paper less the print
// info's margins.
platform::Status printLayoutPages(ZEPFLPrintView& view, const platform::PrintInfo& printInfo,
                                  std::int64_t pageCount, platform::PdfWriter& writer);

}  // namespace pagearranger
