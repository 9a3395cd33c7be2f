// The layout's print set-up: paper kinds, the cut paper and the no-print
// option.
#include "pagearranger/print/print_setup.h"

#include <charconv>
#include <functional>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/printing/print_session.h"
#include "platform/printing/printers.h"

namespace pagearranger {

namespace {

// Walks the papers with ID paperName of the supported printers of type
// printerType, in list order, until visit answers true.
bool anyPaperOf(const std::string& paperName, const std::string& printerType,
                const std::function<bool(const platform::PMPaper&)>& visit) {
  auto printers = platform::copyPrinterList();
  if (!printers.ok()) return false;
  for (const auto& printer : printers.value()) {
    if (printer.makeAndModel != printerType ||
        !ZEPFLPrinterList::checkPrinterType(printer.makeAndModel))
      continue;
    platform::PrintSession session;
    std::vector<platform::PMPaper> papers;
    if (session.setCurrentPrinter(printer.id) != platform::kPMNoError ||
        session.createPaperList(&papers) != platform::kPMNoError)
      continue;
    for (const auto& paper : papers) {
      if (paper.paperID != paperName || paper.ppdPaperName.empty()) continue;
      if (visit(paper)) return true;
    }
  }
  return false;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

bool isCutPaper(const std::string& paperName, const std::string& printerType,
                platform::PMPaper* paper) {
  return anyPaperOf(paperName, printerType, [&](const platform::PMPaper& met) {
    if (paper != nullptr) *paper = met;
    return contains(met.ppdPaperName, ".Sheet");
  });
}

bool isFullBleedPaper(const std::string& paperName, const std::string& printerType) {
  return anyPaperOf(paperName, printerType, [](const platform::PMPaper& met) {
    return contains(met.ppdPaperName, ".FullBleed");
  });
}

bool isOverSizePaper(const std::string& paperName, const std::string& printerType) {
  return anyPaperOf(paperName, printerType, [](const platform::PMPaper& met) {
    return contains(met.ppdPaperName, "_OVERSIZE");
  });
}

std::string cutPaperName(double width, double length) {
  // "%.2f" without the locale: to_chars always writes a point.
  const auto twoDecimals = [](double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
  };
  return "Custom." + twoDecimals(width) + "x" + twoDecimals(length);
}

CutPaper cutPaperFor(const CutPaperRequest& request) {
  CutPaper cut;
  const bool portrait = request.orientation == 1;
  double added = request.hardwareBottomMargin;
  if (portrait && request.paper.height - request.content.height <= request.sheetBottomMargin + 0.01) {
    added = 0;
    cut.hardwareMarginAdded = false;
  }
  cut.width = portrait ? request.paper.width : request.paper.height;
  cut.length = (portrait ? request.content.height : request.content.width) + added + 0.5;
  cut.margins = request.paperMargins;
  cut.margins.bottom = request.hardwareBottomMargin;
  cut.name = cutPaperName(cut.width, cut.length);
  return cut;
}

bool noPrintOptionEnabled(const NoPrintOptionRequest& r) {
  const double W = r.paper.width, H = r.paper.height;
  const double cw = r.content.width, ch = r.content.height;
  bool enabled = true;
  if (r.cutPaper || r.fullBleedPaper) {
    enabled = false;
  } else if (r.orientation == 1 && ch > H) {
    enabled = false;
  } else if (r.orientation == 2 && cw > W) {
    enabled = false;
  } else if (r.overSizePaper) {
    if (r.orientation == 1 && H - r.hardwareBottomMargin < ch) enabled = false;
    if (r.layoutPages > 1) enabled = false;
  } else {
    enabled = r.layoutPages < 2;
  }
  if (r.orientationAgain == 1 && H - ch <= r.sheetBottomMargin + 0.01) enabled = false;
  if (r.orientationAgain != 1 && W - cw <= r.sheetRightMargin + 0.3) enabled = false;
  return enabled;
}

}  // namespace pagearranger
