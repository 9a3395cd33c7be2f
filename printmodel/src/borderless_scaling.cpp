// The borderless scaling factor and the document margins of the
// quality/media ticket: by how much the raster filter enlarges or reduces a
// page printed without margins, or laid onto a destination sheet or roll of
// another size, and the margins of the document and the destination sheet.
//
// Rectangles are in points (top, left, bottom, right); sizes are (height,
// width) pairs in hundredths of a millimetre. A size that is zero gives no
// ratio: every division answers 0 then, and a factor that is not positive is
// never written (the earlier one is removed, since the factor is set up on
// every update).
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "dialogshell/shell_helpers.h"
#include "paper_units.h"
#include "platform/printing/pm_rect_geometry.h"
#include "printercore/paper.h"
#include "printercore/status.h"
#include "printmodel/ticket_categories.h"

namespace {

using printmodel::paper_units::kCustomPaperSizeID;
using printmodel::paper_units::toHundredthsOfMillimetre;
using printmodel::paper_units::toPoints;

using printmodel::Number;

// A (height, width) pair in hundredths of a millimetre.
struct Size {
  double height = 0;
  double width = 0;
};

Size operator-(const Size& a, const Size& b) { return {a.height - b.height, a.width - b.width}; }

// The vertical and horizontal sums of a rectangle's sides in 0.01 mm.
Size sidesOf(const PMRect& rect) {
  return {toHundredthsOfMillimetre(rect.top + rect.bottom),
          toHundredthsOfMillimetre(rect.left + rect.right)};
}

// n / d; 0 when d is not positive or the quotient is not finite, so no
// infinity or NaN reaches a factor (or an integer conversion).
double quotient(double n, double d) {
  if (!(d > 0)) return 0;
  const double q = n / d;
  return std::isfinite(q) ? q : 0;
}

Size quotient(const Size& n, const Size& d) {
  return {quotient(n.height, d.height), quotient(n.width, d.width)};
}

Size scaled(const Size& size, double factor) { return {size.height * factor, size.width * factor}; }

// The margins that reach beyond the paper by an extension given in 0.01 mm:
// each side negated and converted to points, the unit of every rectangle here.
PMRect overhangInPoints(const PMRect& extensionInHundredths) {
  const PMRect& e = extensionInHundredths;
  return {-toPoints(e.top), -toPoints(e.left), -toPoints(e.bottom), -toPoints(e.right)};
}

bool anySideLarger(const PMRect& a, const PMRect& b) {
  return a.top > b.top || a.left > b.left || a.bottom > b.bottom || a.right > b.right;
}

// The paper table's record of a paper found by name: the lookup's status,
// the paper and its margin kind.
struct DocumentPaperRecord {
  int found = kQKPaperErrNotFound;
  QKPaper paper{};
  std::int16_t kind = 0;
};

// The paper table's record of the document's paper, looked up by its name
// on first use and only once.
class DocumentPaper {
 public:
  explicit DocumentPaper(std::optional<std::string> name) : name_(std::move(name)) {}
  const std::optional<std::string>& name() const { return name_; }
  // Only for a document that has a paper name.
  const DocumentPaperRecord& record() {
    if (!record_) {
      record_.emplace();
      record_->found = QKPaperFindWithPaperNameAndPaperRectAndMargin(
          name_->c_str(), &record_->paper, &record_->kind);
    }
    return *record_;
  }

 private:
  std::optional<std::string> name_;
  std::optional<DocumentPaperRecord> record_;
};

// The document's margins in points: the page format's, except for a named
// paper on the system version that looks the paper up, whose margins are
// the guaranteed printable area of that paper (none for a borderless one).
PMRect documentMarginsOf(const ZEPTicketCategoryA2& ticket, ZEPPrintCapabilities2* model,
                         DocumentPaper& documentPaper) {
  PMRect margins{0, 0, 0, 0};
  if (printmodel::shortValue(ticket.documentPaperID()) == kCustomPaperSizeID || !RunningOn107()) {
    if (!ticket.pageFormatMargins(&margins)) margins = PMRect{0, 0, 0, 0};
    return margins;
  }
  if (!documentPaper.name()) return margins;
  const DocumentPaperRecord& d = documentPaper.record();
  if (d.found != kPCNoErr || d.kind == kQKMarginBorderless || model == nullptr) return margins;
  const printmodel::NumberList g = model->guaranteedOnPaperForDocumentSettings(
      d.paper.width, d.paper.height, *documentPaper.name(),
      Number(static_cast<std::int16_t>(d.paper.ID)));
  if (g && g->size() >= 4) {
    const double left = (*g)[0].doubleValue();
    const double top = (*g)[1].doubleValue();
    margins.left = toPoints(left);
    margins.top = toPoints(top);
    margins.right = toPoints((d.paper.width - (*g)[2].doubleValue()) - left);
    margins.bottom = toPoints((d.paper.height - (*g)[3].doubleValue()) - top);
  }
  return margins;
}

// The job's record of the destination sheet's margins and the document's
// size, margins and paper (its size ID, custom for an unknown or oversize
// paper, and its margin kind), all in 0.01 mm.
void writeDocumentSettings(ZEPTicketCategoryA2& ticket, const PMRect& margin, const Size& document,
                           const PMRect& documentMargins, DocumentPaper& documentPaper) {
  const auto write = [&ticket](double value, const char* key) {
    ticket.setVQCustomPMPrintSetting(Number(value), key);
  };
  write(toHundredthsOfMillimetre(margin.top), "KLVQDstSheetMgnTop");
  write(toHundredthsOfMillimetre(margin.bottom), "KLVQDstSheetMgnBtm");
  write(toHundredthsOfMillimetre(margin.left), "KLVQDstSheetMgnLeft");
  write(toHundredthsOfMillimetre(margin.right), "KLVQDstSheetMgnRight");
  write(document.height, "KLVQDocumentHeight");
  write(document.width, "KLVQDocumentWidth");
  write(toHundredthsOfMillimetre(documentMargins.top), "KLVQDocumentMgnTop");
  write(toHundredthsOfMillimetre(documentMargins.bottom), "KLVQDocumentMgnBtm");
  write(toHundredthsOfMillimetre(documentMargins.left), "KLVQDocumentMgnLeft");
  write(toHundredthsOfMillimetre(documentMargins.right), "KLVQDocumentMgnRight");
  if (!documentPaper.name()) {
    write(kCustomPaperSizeID, "KLVQDocumentPaperSize");
  } else if (const DocumentPaperRecord& d = documentPaper.record();
             d.found == kQKPaperErrNotFound) {
    write(kCustomPaperSizeID, "KLVQDocumentPaperSize");
  } else if (d.found == kPCNoErr) {
    write(d.kind, "KLVQDocumentPaperMarginType");
    const bool oversize = d.kind == kQKMarginOversize3mm || d.kind == kQKMarginOversize5mm;
    write(oversize ? kCustomPaperSizeID : static_cast<double>(d.paper.ID), "KLVQDocumentPaperSize");
  }
}

// The sizes a factor is worked out from, in 0.01 mm.
struct FactorSizes {
  Size paper;            // the destination paper
  Size document;         // the document's page
  Size available;        // the paper less the margins the page may use
  Size printable;        // the paper less the given margins
  Size documentContent;  // the document less its own margins
};

// Writes a ratio or one of its decisions into the job, or nothing.
using RatioWriter = std::function<void(double value, const char* key)>;

// The factor onto the job's own paper (mapped by name or size) or onto a
// custom paper clamped to the longest: the ratio that maps the document
// onto the paper, then the scale of the content within the available area.
double factorOntoMappedPaper(const FactorSizes& sizes, const Size& hardwareSides, bool sameSize,
                             double sameSizeFactor, bool borderless, std::int64_t customMaxOver,
                             const RatioWriter& write) {
  Size ratio{1, 1};
  if (!sameSize) {
    if (borderless && customMaxOver != 2) {
      ratio = quotient(sizes.paper, sizes.document);
    } else if (customMaxOver != 2) {
      ratio = quotient(sizes.available, sizes.document);
    } else {
      ratio = quotient(sizes.paper - hardwareSides, sizes.document);
    }
  }
  const bool heightChosen = ratio.width > ratio.height;
  const double chosen = heightChosen ? ratio.height : ratio.width;
  write(heightChosen ? 1.0 : 2.0, "KLVQExpandRatioDesition");
  write(chosen, "KLVQExpandRatio");
  if (sameSize) {
    write(1.0, "KLVQScalingFactorDesition");
    return sameSizeFactor;
  }
  const Size scale = quotient(sizes.available, scaled(sizes.documentContent, chosen));
  const bool heightDecides = scale.height <= scale.width;
  write(heightDecides ? 1.0 : 2.0, "KLVQScalingFactorDesition");
  return heightDecides ? scale.height : scale.width;
}

// The factor onto the roll: none to apply when the document fills the
// destination as it is; else the ratio of the printable area to the
// document, then the scale for fitting to the roll's width (expansion 2) or
// with extension (3), across the roll (along it when rotated).
double factorOntoRoll(const FactorSizes& sizes, bool fillsAsItIs, bool rotated,
                      std::int64_t expansionType, const RatioWriter& write) {
  const Size ratio = fillsAsItIs ? Size{1, 1} : quotient(sizes.printable, sizes.document);
  const double chosen = rotated ? ratio.height : ratio.width;
  write(rotated ? 1.0 : 2.0, "KLVQExpandRatioDesition");
  write(chosen, "KLVQExpandRatio");
  Size scale{0, 0};
  if (fillsAsItIs) {
    scale = Size{1, 1};
  } else if (expansionType == 2) {
    scale = quotient(sizes.available, scaled(sizes.documentContent, chosen));
  } else if (expansionType == 3) {
    scale = quotient(sizes.available, sizes.printable);
  }
  write(rotated ? 1.0 : 2.0, "KLVQScalingFactorDesition");
  return rotated ? scale.height : scale.width;
}

}  // namespace

void ZEPTicketCategoryA2::setUpCupsBorderlessScalingFactor() {
  if (currentSettings_ == nullptr) return;
  // The CUPS ticket writes only a positive, finite factor and removes the
  // earlier one for anything else (null included).
  const auto write = [this](const Number& factor) { setCupsBorderlessScalingFactor(factor); };
  const std::int64_t marginType = stored("KLVQMarginType").intValue();
  const std::int64_t duplexPrinting = stored("KLVQDuplexPrinting").intValue();
  std::int64_t printArea = stored("KLVQDuplexPrintArea").intValue();
  const std::int64_t stapleSide = stored("KLVQStapleSide").intValue();
  std::int64_t stapleMargin = stapleMarginInHundredths();
  const std::int64_t expansionType = stored("KLVQExpansionType").intValue();
  ZEPPrintCapabilities2* model = printCapabilities_.get();
  if (model != nullptr && model->pdeDuplexPrintingUIType().intValue() == 1) printArea = 1;
  if (model != nullptr && model->isNoStapleMarginSupported()) stapleMargin = 0;
  const bool rollOutput = model != nullptr && model->isOutputTypeRollSupported();

  const bool destinationIsTheJobsPaper =
      pageToPaperMappingType().intValue() == 2 && !paperInfoIsSuggested().boolValue();
  if (rollOutput && (destinationIsTheJobsPaper || expansionType != 1)) {
    PMRect paper{0, 0, 0, 0};
    if (!paperRect(&paper)) return write({});
    PMRect margins{0, 0, 0, 0};
    destinationPaperMargins(&margins);
    if (vqSettingForKey("KLVQStartupPV").intValue() == 2 &&
        (expansionType == 2 || expansionType == 3)) {
      return write(Number(1.0));
    }
    return write(Number(calculateBorderlessScalingFactor(paper, margins, 0, false)));
  }

  if (marginType == 1) {
    const auto name = rollOutput ? pageFormatPaperName() : paperName();
    const auto amount = static_cast<std::int16_t>(stored("KLVQAmountOfExtension").intValue());
    return write(name && model != nullptr ? model->borderlessFactor(*name, amount) : Number());
  }

  // A cut sheet with margins: the guaranteed printable area against the
  // page's, less the staple margin.
  PMRect paper{0, 0, 0, 0};
  PMRect page{0, 0, 0, 0};
  if (!paperRect(&paper) || !pageRect(&page)) return write({});
  const double printableWidth = toHundredthsOfMillimetre(page.right);
  const double printableLength = toHundredthsOfMillimetre(page.bottom);
  const platform::Value limits = model != nullptr ? model->customPaperInfo() : platform::Value();
  const platform::geometry::Size paperSize = platform::rectOf(paper).size;
  auto width = static_cast<std::int64_t>(toHundredthsOfMillimetre(paperSize.width));
  auto length = static_cast<std::int64_t>(toHundredthsOfMillimetre(paperSize.height));
  width = std::max(width, limits["MinCustomWidth"].intValue());
  width = std::min(width, limits["MaxCustomWidth"].intValue());
  length = std::max(length, limits["MinCustomLength"].intValue());
  length = std::min(length, limits["MaxCustomLength"].intValue());
  const printmodel::NumberList guaranteed =
      model != nullptr ? model->guaranteedOnPaper(width, length) : std::nullopt;
  const double guaranteedWidth =
      guaranteed && guaranteed->size() > 2 ? (*guaranteed)[2].doubleValue() : 0;
  const double guaranteedLength =
      guaranteed && guaranteed->size() > 3 ? (*guaranteed)[3].doubleValue() : 0;
  const bool automaticDuplexWholeArea = duplexPrinting == 2 && printArea == 1;

  double factor = 1.0;
  if (stapleMargin > 0) {
    const auto margin = static_cast<double>(stapleMargin);
    if (stapleSide == 1 || stapleSide == 2) {
      factor = quotient(guaranteedWidth - margin, printableWidth);
      if (automaticDuplexWholeArea && printableLength * factor > guaranteedLength) {
        factor = quotient(guaranteedLength, printableLength);
      }
    } else {
      factor = quotient(guaranteedLength - margin, printableLength);
    }
  } else if (automaticDuplexWholeArea) {
    factor = quotient(guaranteedLength, printableLength);
  }
  write(Number(factor));
}

double ZEPTicketCategoryA2::calculateBorderlessScalingFactor(PMRect paper, PMRect margin,
                                                             std::int16_t doWriteTicketType,
                                                             bool isCalculating) {
  const bool writeAll = doWriteTicketType == 1;
  const bool writeMargins = doWriteTicketType == 1 || doWriteTicketType == 2;
  ZEPPrintCapabilities2* model = printCapabilities_.get();

  // Everything is read before anything is written (none of the keys
  // written here is one of those read), each fact once.

  // 1. Sizes.
  const platform::geometry::Size paperPoints = platform::rectOf(paper).size;
  const Size paperSize{toHundredthsOfMillimetre(paperPoints.height),
                       toHundredthsOfMillimetre(paperPoints.width)};
  const Size document{pageFormatHeight(), pageFormatWidth()};
  PMRect hardware{0, 0, 0, 0};
  hwMargins(&hardware);
  const std::int64_t expansionType = vqCustomSettingForKey("KLVQExpansionType").intValue();
  const Number rotation = vqCustomSettingForKey("KLVQRotatePage90DegExecution");
  const bool rotated = rotation.intValue() == 2;
  const std::int64_t customMaxOver = vqCustomSettingForKey("KLVQCustomMaxOver").intValue();
  const std::int64_t marginType = vqSettingForKey("KLVQMarginType").intValue();
  const auto amount =
      static_cast<std::int16_t>(vqSettingForKey("KLVQAmountOfExtension").intValue());
  DocumentPaper documentPaper(pageFormatPaperName());

  // 2. The offset of a rotated page whose top margin is not the hardware's.
  const bool offsetApplies = expansionType == 3 && rotated && margin.top != hardware.top;
  const double offset = offsetApplies ? margin.top - hardware.top : 0;

  // 3. and 4. The given margins and the document's.
  const Size givenMargins = sidesOf(margin);
  const PMRect documentMargins = documentMarginsOf(*this, model, documentPaper);

  // 5. The destination margins the page may use. The model answers the
  // roll's over-margins in 0.01 mm; they become (negative) margins in points.
  const auto negatedRollOverMargins = [&] {
    return model != nullptr ? overhangInPoints(model->overMarginRollExtension(amount))
                            : PMRect{0, 0, 0, 0};
  };
  PMRect adjusted{0, 0, 0, 0};
  if (expansionType == 2 || expansionType == 4 || customMaxOver != 0) {
    adjusted = anySideLarger(hardware, margin) ? hardware : margin;
    if (marginType == 1) adjusted = negatedRollOverMargins();
  } else {
    adjusted = negatedRollOverMargins();
  }

  // 6. Available and printable sizes.
  FactorSizes sizes{paperSize, document, paperSize - sidesOf(adjusted), paperSize - givenMargins,
                    document - sidesOf(documentMargins)};
  if (expansionType == 3 && rotated && offsetApplies) {
    sizes.available.height -= toHundredthsOfMillimetre(offset);
  }

  // 7. Whether the document fills the destination as it is: by the paper's
  // name or size (group X), by the roll's width or size (group Y).
  const bool groupX = expansionType == 4 || customMaxOver != 0;
  bool sameSize = false;
  double sameSizeFactor = 1.0;
  bool fillsAsItIs = false;
  if (groupX) {
    const std::optional<std::string> destinationName = paperName();
    sameSize = (destinationName && destinationName == documentPaper.name()) ||
               isTheSameSizeDocumentAndDestination();
    if (sameSize && marginType == 1) {
      sameSizeFactor = destinationName && model != nullptr
                           ? model->borderlessFactor(*destinationName, amount).doubleValue()
                           : 0.0;
    }
  } else {
    const bool fitsTheRoll =
        paperWidthEqualToRollWidth(paperID(), vqSettingForKey("KLVQRollPaperWidth"), rotation) &&
        marginType != 1;
    const bool sameSizeShortcut =
        isTheSameSizeDocumentAndDestination() && expansionType == 2 && !isCalculating;
    fillsAsItIs = fitsTheRoll || sameSizeShortcut;
  }

  // 8. The margins and the document paper, for the job.
  if (writeMargins) writeDocumentSettings(*this, margin, document, documentMargins, documentPaper);

  // 9. The ratio and the factor.
  const RatioWriter writeRatio = [this, writeAll](double value, const char* key) {
    if (writeAll) setVQCustomPMPrintSetting(Number(value), key);
  };
  if (groupX) {
    return factorOntoMappedPaper(sizes, sidesOf(hardware), sameSize, sameSizeFactor,
                                 marginType == 1, customMaxOver, writeRatio);
  }
  return factorOntoRoll(sizes, fillsAsItIs, rotated, expansionType, writeRatio);
}
