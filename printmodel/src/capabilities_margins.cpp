// Margins the printer guarantees for the current settings, and for borderless
// printing how far the image extends beyond the paper and by which factor
// the page is enlarged. Lengths in 0.01 mm.
#include <array>
#include <cmath>
#include <cstdlib>

#include "accessors/accessor_status.h"
#include "paper_units.h"
#include "printercore/paper.h"
#include "printmodel/print_capabilities.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

using printmodel::paper_units::kBorderless;
using printmodel::paper_units::kCustomPaperSizeID;

// These two output types serve guaranteedOnPaperForDocumentSettings, where the paper name decides
// between sheet and roll. The other queries take the output type from the settings.
constexpr std::int16_t kCutSheetOutput = 1;
constexpr std::int16_t kRollOutput = 2;

// The supplies 3300 and 3301 are asked about as the cut-sheet supply 7.
std::int16_t supplyForMargins(std::int16_t supply) {
  // The literal is braced as std::int16_t so that both branches of the conditional have the same
  // type and nothing is widened to int.
  return supply == 3300 || supply == 3301 ? std::int16_t{7} : supply;
}

// Truncation is toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
std::int64_t whole(double length) { return static_cast<std::int64_t>(std::trunc(length)); }

// The part of the extra length d that the shorter side of a pair (a, b)
// receives first to even them out, the rest split between both by integer
// halving.
void spreadEvenly(std::int64_t d, double& a, double& b) {
  // With a = 300, b = 100 and d = 500, diff is 200 and half is 150: b receives 350 and a receives
  // 150, so both end at 450. If d - diff is odd, the halving drops one hundredth of a millimetre,
  // and d = 501 gives the same result.
  const std::int64_t diff = std::llabs(whole(a - b));
  // The extra length is too short to close the gap, so the shorter side takes all of it: 300 and
  // 100 with d = 150 become 300 and 250. A d of 0 also ends here and changes nothing.
  if (diff >= d) {
    (a >= b ? b : a) += static_cast<double>(d);
    return;
  }
  const std::int64_t half = (d - diff) / 2;
  if (a >= b) {
    b += static_cast<double>(diff + half);
    a += static_cast<double>(half);
  } else {
    b += static_cast<double>(half);
    a += static_cast<double>(diff + half);
  }
}

}  // namespace

// Shared by the two paper queries below, which differ only in where output type, paper size,
// supply and margin type come from. Media type, banner and duplex values are read from the current
// settings in both cases.
NumberList ZEPPrintCapabilities2::enumMargin(std::int64_t width, std::int64_t length,
                                             const MarginQuery& query) const {
  if (base_ == nullptr) return std::nullopt;
  tagQKPaperSize* record = lpqkPAPERSIZE_;
  // The accessor gets the address of a local copy of the record pointer. A failing status or a
  // null record therefore returns before the member is replaced, and lpqkPAPERSIZE_ goes on
  // pointing at the earlier record.
  if (base_->GetEnumMargin(
          width, length, query.outputType, query.paperSize, current16bitMediaType(),
          query.mediaSupply, settingOr(&ZEPPrintSettings2::banner, "KLVQBanner"), query.marginType,
          setting(&ZEPPrintSettings2::duplexPrinting), setting(&ZEPPrintSettings2::duplexSurface),
          setting(&ZEPPrintSettings2::dataDirection), &record) != 0 ||
      record == nullptr) {
    return std::nullopt;
  }
  // The method is const yet replaces the shared record here. Paper queries such as customPaperInfo
  // refuse to answer while this pointer is null and pass it to the accessor otherwise.
  lpqkPAPERSIZE_ = record;
  // The order is left, top, printable width, printable height. getOverMarginFromComCom reads these
  // entries by index, so it must change together with this list.
  return std::vector<Number>{Number(record->leftMargin), Number(record->topMargin),
                             Number(record->printableWidth), Number(record->printableHeight)};
}

NumberList ZEPPrintCapabilities2::guaranteedOnPaper(std::int64_t width, std::int64_t length) const {
  // Only a supply that is set in the settings goes through supplyForMargins; the default supply is
  // passed on as it is.
  const bool supplySet = printSettings_ != nullptr && !printSettings_->mediaSupply().isNull();
  const std::int16_t supply = supplySet ? supplyForMargins(setting(&ZEPPrintSettings2::mediaSupply))
                                        : printmodel::shortValue(defValueForKey("KLVQMediaSupply"));
  return enumMargin(width, length,
                    {.outputType = settingOr(&ZEPPrintSettings2::outputType, "KLVQOutputType"),
                     .paperSize = settingOr(&ZEPPrintSettings2::vqPaperSize, "PageSize"),
                     .mediaSupply = supply,
                     .marginType = setting(&ZEPPrintSettings2::marginType)});
}

// Derives the query from the paper instead of the settings: a name ending in ".Sheet" means sheet
// output and a cut-sheet supply, any other name means roll output and the default supply. As a
// name has only one ending, an "_OVERSIZE" paper is always asked about as roll output, with the
// custom paper size in place of its own ID.
NumberList ZEPPrintCapabilities2::guaranteedOnPaperForDocumentSettings(
    std::int64_t width, std::int64_t length, std::string_view paperName,
    const Number& paperID) const {
  const bool cutSheet = paperName.ends_with(".Sheet");
  std::int16_t supply = 0;
  // The first entry of the cut-sheet list stands for all cut-sheet supplies. If there is no list,
  // the supply stays 0 and the accessor is still asked.
  if (cutSheet) {
    const NumberList cutSupplies = mediaSupplyCutList();
    if (cutSupplies) supply = printmodel::shortValue(cutSupplies->front());
  } else {
    supply = printmodel::shortValue(defValueForKey("KLVQMediaSupply"));
  }
  return enumMargin(
      width, length,
      {.outputType = cutSheet ? kCutSheetOutput : kRollOutput,
       .paperSize =
           paperName.ends_with("_OVERSIZE") ? kCustomPaperSizeID : printmodel::shortValue(paperID),
       .mediaSupply = supply,
       .marginType = printmodel::isBorderlessPaperName(paperName) ? kBorderless : std::int16_t{0}});
}

// Answers only across the roll, so the list has two entries and the printable width is at index 1,
// not at index 2 as in enumMargin.
NumberList ZEPPrintCapabilities2::guaranteedOnRollPaper(std::int64_t width,
                                                        std::int64_t length) const {
  if (base_ == nullptr) return std::nullopt;
  tagQKPaperSize* record = lpqkPAPERSIZE_;
  if (base_->GetEnumMarginRoll(width, length,
                               settingOr(&ZEPPrintSettings2::rollWidth, "KLVQRollPaperWidth"),
                               setting(&ZEPPrintSettings2::marginType),
                               setting(&ZEPPrintSettings2::duplexPrinting), &record) != 0 ||
      record == nullptr) {
    return std::nullopt;
  }
  lpqkPAPERSIZE_ = record;
  return std::vector<Number>{Number(record->leftMargin), Number(record->printableWidth)};
}

// --- extensions -----------------------------------------------------------------------

bool ZEPPrintCapabilities2::getOverMarginFromComCom(std::int64_t width, std::int64_t length,
                                                    std::int16_t amountOfExtension,
                                                    PMRect* extension) const {
  // Both pointers are checked before the rectangle is cleared, so this early false leaves the
  // caller's rectangle untouched. After this point a failure that writes nothing leaves zeros.
  if (extension == nullptr || base_ == nullptr) return false;
  *extension = PMRect{};
  const int status =
      base_->GetOverMargin(settingOr(&ZEPPrintSettings2::duplexPrinting, "KLVQDuplexPrinting"),
                           settingOr(&ZEPPrintSettings2::vqPaperSize, "PageSize"),
                           settingOr(&ZEPPrintSettings2::duplexSurface, "KLVQDuplexSurface"),
                           settingOr(&ZEPPrintSettings2::dataDirection, "KLVQDataDirection"),
                           amountOfExtension, extension);
  // Only kAccessorNoDefault leads to the calculation below. Any other status is final, and 0 is
  // the one that counts as success.
  if (status != accessors::kAccessorNoDefault) return status == 0;

  // No over-margin data: the image extends as far as the borderless margins
  // reach beyond the paper. Borderless is now the settings' margin type.
  if (printSettings_ != nullptr) printSettings_->setMarginType(Number(kBorderless));
  // guaranteedOnPaper takes the margin type from the settings, so the change to borderless has to
  // come before this call; otherwise the margins would be those of the previous margin type.
  const NumberList margins = guaranteedOnPaper(width, length);
  if (!margins) return false;
  // Only the size of the left and top margins matters here: a margin of -300, which begins 3 mm
  // outside the paper, counts as an overhang of 300.
  const double left = std::fabs(static_cast<double>((*margins)[0].intValue()));
  const double top = std::fabs(static_cast<double>((*margins)[1].intValue()));
  const double printableWidth = static_cast<double>((*margins)[2].intValue());
  const double printableLength = static_cast<double>((*margins)[3].intValue());
  // The amount of extension counts in thirds of the full overhang: 3 gives all of it, and 1 turns
  // 300 into 100. Dividing by 3.0 keeps fractions, which are cut only later.
  const auto share = [amountOfExtension](double overhang) {
    return overhang * amountOfExtension / 3.0;
  };
  extension->top = share(top);
  extension->left = share(left);
  // The far sides are what is left of the printable area after the paper and the near overhang.
  // For a width of 21000, a left margin of -300 and a printable width of 21600, the right overhang
  // is 21600 - 21000 - 300 = 300.
  extension->bottom = share(printableLength - static_cast<double>(length) - top);
  extension->right = share(printableWidth - static_cast<double>(width) - left);
  return true;
}

bool ZEPPrintCapabilities2::getOverMarginRollFromComCom(std::int16_t amountOfExtension,
                                                        PMRect* extension) const {
  if (extension == nullptr || base_ == nullptr) return false;
  *extension = PMRect{};
  // These three values are both the arguments of the accessor call and the key of the kept
  // answers. Another value that influences the answer would have to join the key, or different
  // queries would share one entry.
  const std::array<std::int16_t, 3> query{
      settingOr(&ZEPPrintSettings2::duplexPrinting, "KLVQDuplexPrinting"),
      settingOr(&ZEPPrintSettings2::rollWidth, "KLVQRollPaperWidth"), amountOfExtension};
  // The answer depends on the asked values and the media tables alone; an
  // accessor that keeps its answers has fixed tables.
  const bool keeps = base_->cacheFlag() != 0;
  if (keeps) {
    if (auto kept = overMarginRollByQuery_.find(query); kept != overMarginRollByQuery_.end()) {
      // An empty entry is a remembered failure. It returns false without asking again and leaves
      // the rectangle at zero.
      if (kept->second) *extension = *kept->second;
      return kept->second.has_value();
    }
  }
  const bool answered = base_->GetOverMarginRoll(query[0], query[1], query[2], extension) == 0;
  if (keeps)
    overMarginRollByQuery_[query] = answered ? std::optional<PMRect>(*extension) : std::nullopt;
  return answered;
}

// Only the output type is asked about here, so neither the page size nor an amount of extension
// affects the result.
bool ZEPPrintCapabilities2::getOverSizeMarginFromComCom(PMRect* extension) const {
  if (extension == nullptr || base_ == nullptr) return false;
  *extension = PMRect{};
  return base_->GetOverSizeMargin(settingOr(&ZEPPrintSettings2::outputType, "KLVQOutputType"),
                                  extension) == 0;
}

PMRect ZEPPrintCapabilities2::overMarginRollExtension(std::int16_t amountOfExtension) const {
  PMRect extension{};
  // Returns a fresh zero rectangle on failure, so nothing the accessor may have written before
  // failing reaches the caller. A caller cannot tell a failure from an extension of zero.
  if (!getOverMarginRollFromComCom(amountOfExtension, &extension)) return PMRect{};
  return extension;
}

// --- borderless factors and cut-off borders ----------------------------------------------

std::optional<double> ZEPPrintCapabilities2::calculateBorderlessFactor(double width, double length,
                                                                       PMRect* extension) {
  // The negated comparisons also reject NaN, and they keep zero out of the divisions below. The
  // rectangle is left as it was.
  if (extension == nullptr || !(width > 0) || !(length > 0)) return std::nullopt;
  PMRect& e = *extension;
  // For a 21000 x 29700 page with 300 on each side, fx is 21600 / 21000 = 1.0286 and fy is 30300 /
  // 29700 = 1.0202. The length then has to grow by 30548.57 - 30300, truncated to 248, so top and
  // bottom become 424 each.
  const double enlargedWidth = e.left + width + e.right;
  const double enlargedLength = e.top + length + e.bottom;
  const double fx = enlargedWidth / width;
  const double fy = enlargedLength / length;
  // The side that needs the smaller factor grows to the larger one. The
  // extra length is the page times the larger factor, less the enlarged
  // side, truncated. Keep this order: the defined result is the one of
  // page x factor, which in double precision can fall a hundredth of a
  // millimetre short of page x enlarged / page (A3 with 2.8 mm at the
  // bottom: 197, not 198).
  if (fy > fx) {
    spreadEvenly(whole(width * fy - enlargedWidth), e.left, e.right);
  } else {
    // Equal factors also come here; the difference then truncates to 0 and the sides stay as they
    // are.
    spreadEvenly(whole(length * fx - enlargedLength), e.top, e.bottom);
  }
  return std::max(fx, fy);
}

// Here the width alone sets the factor and the length follows, even when the length would need a
// larger one. The rectangle is changed in place, at top and bottom only.
std::optional<double> ZEPPrintCapabilities2::calculateRollFitBorderlessFactor(double width,
                                                                              double length,
                                                                              PMRect* extension) {
  if (extension == nullptr || !(width > 0) || !(length > 0)) return std::nullopt;
  PMRect& e = *extension;
  const double enlargedWidth = e.left + width + e.right;
  const double factor = enlargedWidth / width;
  // The length times the factor, as in calculateBorderlessFactor.
  const std::int64_t add = whole(factor * length - (length + e.top + e.bottom)) / 2;
  // The added half can be negative. At a factor of 21600 / 21000 a length of 29700 becomes
  // 30548.57; with 500 at top and bottom the difference is -151, the half is -75, and both shrink
  // to 425. An uneven pair keeps its difference.
  e.top += static_cast<double>(add);
  e.bottom += static_cast<double>(add);
  return factor;
}

namespace {

// Turns a missing factor into a null Number, the same answer the callers give when the paper or
// the extension is not found.
Number factorNumber(std::optional<double> factor) { return factor ? Number(*factor) : Number(); }

// Builds the enlarged image area relative to the paper's corner, so the origin is negative where
// the image extends past the paper.
NumberList cutOffBorder(std::int64_t width, std::int64_t length, const PMRect& extension) {
  // Each side is truncated before the sums, so origin and size agree: 100.7 on the left and on the
  // right add 200 to the width, not 201.
  const std::int64_t top = whole(extension.top);
  const std::int64_t left = whole(extension.left);
  const std::int64_t bottom = whole(extension.bottom);
  const std::int64_t right = whole(extension.right);
  return std::vector<Number>{Number(-left), Number(-top), Number(width + left + right),
                             Number(length + top + bottom)};
}

}  // namespace

Number ZEPPrintCapabilities2::borderlessFactor(std::string_view paperName,
                                               std::int16_t amountOfExtension) const {
  QKPaper paper{};
  // The name is copied into a std::string because a string_view need not end in a null character,
  // which c_str() guarantees. The copy lives until the call has returned.
  if (QKPaperFindWithPaperName(std::string(paperName).c_str(), &paper, true) != 0) return {};
  PMRect extension{};
  if (!getOverMarginFromComCom(paper.width, paper.height, amountOfExtension, &extension)) {
    return {};
  }
  // Only the factor is used; the evened-out rectangle is local and is dropped.
  return factorNumber(calculateBorderlessFactor(static_cast<double>(paper.width),
                                                static_cast<double>(paper.height), &extension));
}

Number ZEPPrintCapabilities2::borderlessFactorRoll(std::string_view paperName,
                                                   std::int16_t amountOfExtension) const {
  QKPaper paper{};
  if (QKPaperFindWithPaperName(std::string(paperName).c_str(), &paper, true) != 0) return {};
  PMRect extension{};
  // Unlike the sheet query, this one is not given the page size. The dimensions of the named paper
  // matter only for the factor.
  if (!getOverMarginRollFromComCom(amountOfExtension, &extension)) return {};
  return factorNumber(calculateBorderlessFactor(static_cast<double>(paper.width),
                                                static_cast<double>(paper.height), &extension));
}

// The amount is accepted but not used, so every amount gives the same factor for a paper.
Number ZEPPrintCapabilities2::borderlessFactorOverSize(std::string_view paperName,
                                                       std::int16_t /*amountOfExtension*/) const {
  QKPaper paper{};
  if (QKPaperFindWithPaperName(std::string(paperName).c_str(), &paper, true) != 0) return {};
  PMRect extension{};
  if (!getOverSizeMarginFromComCom(&extension)) return {};
  return factorNumber(calculateBorderlessFactor(static_cast<double>(paper.width),
                                                static_cast<double>(paper.height), &extension));
}

NumberList ZEPPrintCapabilities2::cutOffBorderForBorderless(std::int16_t amountOfExtension) const {
  if (printSettings_ == nullptr || printSettings_->vqPaperSize().isNull()) return std::nullopt;
  QKPaperSize paper{};
  if (QKPaperGetPaperSize(setting(&ZEPPrintSettings2::vqPaperSize), &paper) != 0) {
    return std::nullopt;
  }
  PMRect extension{};
  if (!getOverMarginFromComCom(paper.width, paper.height, amountOfExtension, &extension)) {
    return std::nullopt;
  }
  // The factor is only tested, but the call cannot be left out: it evens out the extension that
  // cutOffBorder reads next.
  if (!calculateBorderlessFactor(static_cast<double>(paper.width),
                                 static_cast<double>(paper.height), &extension)) {
    return std::nullopt;
  }
  return cutOffBorder(paper.width, paper.height, extension);
}

NumberList ZEPPrintCapabilities2::cutOffBorderForBorderlessCustomSize(
    std::int16_t amountOfExtension, std::int64_t width, std::int64_t length,
    bool isRotate90Deg) const {
  if (printSettings_ == nullptr || printSettings_->vqPaperSize().isNull()) return std::nullopt;
  PMRect extension{};
  if (!getOverMarginFromComCom(width, length, amountOfExtension, &extension)) return std::nullopt;
  const auto w = static_cast<double>(width);
  const auto l = static_cast<double>(length);
  const std::int16_t fitRoll = setting(&ZEPPrintSettings2::fitRoll);
  std::optional<double> factor = 1.0;  // the accessor's extension as it stands
  // Without roll support, or with fitRoll 1, both directions share the larger factor. With fitRoll
  // 3 the side across the roll sets it. Any other value on a model with roll support keeps the
  // factor of 1.0 and the extension unchanged.
  if (fitRoll == 1 || !isOutputTypeRollSupported()) {
    factor = calculateBorderlessFactor(w, l, &extension);
  } else if (fitRoll == 3) {
    // For a turned page the length lies across the roll, so it is passed as the width. A 21000 x
    // 29700 page with 300 left and right gets the factor 30300 / 29700, and 21000 grows by 424,
    // giving 212 each at top and bottom.
    factor = isRotate90Deg ? calculateRollFitBorderlessFactor(l, w, &extension)
                           : calculateRollFitBorderlessFactor(w, l, &extension);
    if (isRotate90Deg) {
      // The calculation worked on the turned page, so the sides are exchanged to match width and
      // length again. In the example above, left and right become 212, top and bottom 300, and the
      // area 21424 x 30300.
      std::swap(extension.top, extension.left);
      std::swap(extension.bottom, extension.right);
    }
  }
  // Empty only if one of the calculations refused a width or length that is not positive.
  if (!factor) return std::nullopt;
  return cutOffBorder(width, length, extension);
}
