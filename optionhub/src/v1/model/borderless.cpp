// Margins, the disc tray and borderless printing: how far a borderless image
// reaches beyond the paper and how much the page is enlarged to cover it.
#include <cmath>
#include <cstdlib>

#include "printercore/paper.h"
#include "v1/model/print_capabilities_ddi.h"

using namespace optionhub::v1;

namespace {

constexpr std::int16_t kLastFormatWithMarginOverhang = 5;
constexpr std::int16_t kTrayValueWithoutDisc = 10;

// Evens out the two margins of one axis around a page scaled by factor: the
// difference d of the margins and the extra the scaled page needs beyond
// them, both truncated. When d < extra both end equal; else the smaller
// margin takes the extra alone (the second one when they are equal).
void balance(double& first, double& second, double size, double factor) {
  const auto d = static_cast<std::int64_t>(std::fabs(first - second));
  const auto extra = static_cast<std::int64_t>(size * factor - (first + size + second));
  double& smaller = first < second ? first : second;
  double& other = first < second ? second : first;
  if (d < extra) {
    const std::int64_t half = (extra - d) / 2;
    smaller += static_cast<double>(d + half);
    other += static_cast<double>(half);
  } else {
    smaller += static_cast<double>(extra);
  }
}

}  // namespace

printmodel::NumberList ZEPPrintCapabilities_ddi::guaranteedOnPaper(std::int64_t width,
                                                                   std::int64_t length) {
  if (!comcomENUMMARGIN(width, length)) return std::nullopt;
  const tagQKPaperSize& paper = *comcomInfo_->query.lpQKPAPERSIZE;
  return std::vector<Number>{Number(paper.leftMargin), Number(paper.topMargin),
                             Number(paper.printableWidth), Number(paper.printableHeight)};
}

printmodel::NumberList ZEPPrintCapabilities_ddi::discTrayInfo() {
  if (!comcomDISCTRAYINFO()) return std::nullopt;
  const tagQKTrayForm& tray = comcomInfo_->query.lpQKPAPERSIZE->trayForm;
  if (tray.trayValue == kTrayValueWithoutDisc) return std::nullopt;
  return std::vector<Number>{Number(tray.values[0]), Number(tray.values[1])};
}

// Older tables (format 5 or less) give the over-margin as the borderless
// print area's overhang, a third of it per step of extension; newer ones,
// or an older one without a margin for the paper, answer it per edge. An
// edge row of -1 on the left marks a paper without over-margin.
bool ZEPPrintCapabilities_ddi::getOverMarginFromComCom(std::int64_t width, std::int64_t length,
                                                       std::int64_t extension, PMRect* rect) {
  *rect = PMRect{0, 0, 0, 0};
  if (comcomInfo_->tableFormatType <= kLastFormatWithMarginOverhang) {
    if (printSettings_) printSettings_->setMarginType(Number(1));
    if (comcomENUMMARGIN(width, length)) {
      const tagQKPaperSize& paper = *comcomInfo_->query.lpQKPAPERSIZE;
      const double a6 = std::abs(static_cast<std::int32_t>(paper.topMargin));
      const double a7 = std::abs(static_cast<std::int32_t>(paper.leftMargin));
      const auto ext = static_cast<double>(extension);
      rect->left = a7 * ext / 3;
      rect->top = a6 * ext / 3;
      rect->right = (static_cast<double>(paper.printableWidth - width) - a7) * ext / 3;
      rect->bottom = (static_cast<double>(paper.printableHeight - length) - a6) * ext / 3;
      return true;
    }
  }
  if (!comcomGETOVERMARGIN(extension)) return false;
  bool known = true;
  const tagRVAL& query = comcomInfo_->query;
  for (int i = 0; i < query.wCount; ++i) {
    const tagQkQuery& row = query.lpQK[i];
    if (row.flag != 1) continue;
    const auto value = static_cast<std::int16_t>(row.value);
    switch (row.channel) {
      case 51:
        if (value == -1) {
          known = false;
        } else {
          rect->left = value;
        }
        break;
      case 52:
        rect->right = value;
        break;
      case 53:
        rect->top = value;
        break;
      case 54:
        rect->bottom = value;
        break;
      default:
        break;
    }
  }
  return known;
}

// A page without width or length has no factor (and its extension stays).
std::optional<double> ZEPPrintCapabilities_ddi::calculateBorderlessFactor(double width,
                                                                          double length,
                                                                          PMRect* rect) {
  if (width == 0 || length == 0) return std::nullopt;
  const double fV = (rect->top + length + rect->bottom) / length;
  const double fH = (rect->left + width + rect->right) / width;
  if (fV > fH) {
    balance(rect->left, rect->right, width, fV);
    return fV;
  }
  balance(rect->top, rect->bottom, length, fH);
  return fH;
}

printmodel::NumberList ZEPPrintCapabilities_ddi::cutOffBorderForBorderless(
    std::int64_t amountOfExtension) {
  if (!printSettings_ || printSettings_->vqPaperSize().isNull()) return std::nullopt;
  QKPaperSize size{};
  if (QKPaperGetPaperSize(printmodel::shortValue(printSettings_->vqPaperSize()), &size) != 0) {
    return std::nullopt;
  }
  PMRect rect{};
  if (!getOverMarginFromComCom(size.width, size.height, amountOfExtension, &rect)) {
    return std::nullopt;
  }
  calculateBorderlessFactor(static_cast<double>(size.width), static_cast<double>(size.height),
                            &rect);
  const auto left = static_cast<std::int64_t>(rect.left);
  const auto top = static_cast<std::int64_t>(rect.top);
  const auto right = static_cast<std::int64_t>(rect.right);
  const auto bottom = static_cast<std::int64_t>(rect.bottom);
  return std::vector<Number>{Number(-left), Number(-top), Number(size.width + left + right),
                             Number(size.height + top + bottom)};
}

printmodel::Number ZEPPrintCapabilities_ddi::borderlessFactor(std::string_view paperName,
                                                              std::int64_t amountOfExtension) {
  QKPaper paper{};
  if (QKPaperFindWithPaperName(std::string(paperName).c_str(), &paper, true) != 0) return {};
  PMRect rect{};
  if (!getOverMarginFromComCom(paper.width, paper.height, amountOfExtension, &rect)) return {};
  const std::optional<double> factor = calculateBorderlessFactor(
      static_cast<double>(paper.width), static_cast<double>(paper.height), &rect);
  return factor ? Number(*factor) : Number();
}
