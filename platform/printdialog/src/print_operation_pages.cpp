// The print operation's pages: the view cut into strips of the imageable
// height, each drawn onto a PDF page of the print info's paper.
#include <cmath>

#include "platform/printdialog/pdf_page_context.h"
#include "platform/printdialog/print_operation.h"

namespace platform {

namespace {

// The part of the printed sheet inside its margins; nullopt when the paper
// leaves nothing.
std::optional<ui::Rect> imageableArea(const PrintInfo& printInfo) {
  const PrintedSheet sheet = printedSheet(printInfo);
  const ui::Rect area = sheet.imageableArea();
  if (!geometry::makeRect(0, 0, sheet.paper.width, sheet.paper.height).isUsable() ||
      area.height() <= 0 || area.width() <= 0)
    return std::nullopt;
  return area;
}

}  // namespace

PrintedSheet printedSheet(const PrintInfo& printInfo) {
  const ui::Size paper = printInfo.paperSize();
  if (printInfo.pageFormat().orientation != kPMLandscape)
    return {paper, printInfo.leftMargin(), printInfo.bottomMargin(), printInfo.rightMargin(),
            printInfo.topMargin()};
  return {ui::Size{paper.height, paper.width}, printInfo.bottomMargin(), printInfo.rightMargin(),
          printInfo.topMargin(), printInfo.leftMargin()};
}

long printViewPageCount(const ui::View& view, const PrintInfo& printInfo) {
  const auto area = imageableArea(printInfo);
  if (!area) return 0;
  const double height = view.frame().height();
  if (height <= 0) return 0;
  // A view as tall as n strips, give or take rounding, has n pages.
  return std::max(1L, static_cast<long>(std::ceil(height / area->height() - 1e-6)));
}

Status drawPrintViewPages(ui::View& view, const PrintInfo& printInfo, PrintPageRange range,
                          PdfWriter& writer) {
  const auto area = imageableArea(printInfo);
  if (!area) return Status::failure("the paper has no imageable area");
  const ui::Size paper = printedSheet(printInfo).paper;
  const double frameHeight = view.frame().height();
  for (long k = range.first; k <= range.last; ++k) {
    const ui::Rect strip = ui::makeRect(0, frameHeight - static_cast<double>(k) * area->height(),
                                        view.frame().width(), area->height());
    writer.beginPage(geometry::makeRect(0, 0, paper.width, paper.height));
    PdfPageGraphicsContext context(writer);
    context.save();
    context.clipToRect(*area);
    context.concatCTM(
        ui::AffineTransform::translation(area->minX() - strip.minX(), area->minY() - strip.minY()));
    view.drawRect(context, strip);
    context.restore();
    writer.endPage();
  }
  return Status::success();
}

}  // namespace platform
