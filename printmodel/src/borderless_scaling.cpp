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
#include <optional>
#include <string>

#include "dialogshell/shell_helpers.h"
#include "paper_units.h"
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
  auto width = static_cast<std::int64_t>(toHundredthsOfMillimetre(paper.right - paper.left));
  auto length = static_cast<std::int64_t>(toHundredthsOfMillimetre(paper.bottom - paper.top));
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
  const auto writeNumber = [this](double value, const char* key) {
    setVQCustomPMPrintSetting(Number(value), key);
  };

  // Everything is read before anything is written (none of the keys
  // written here is one of those read), each fact once.

  // 1. Sizes.
  const Size paperSize{toHundredthsOfMillimetre(paper.bottom - paper.top),
                       toHundredthsOfMillimetre(paper.right - paper.left)};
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
  const auto documentName = pageFormatPaperName();
  // The paper table's record of the document's paper, looked up once.
  struct DocumentPaper {
    int found = kQKPaperErrNotFound;
    QKPaper record{};
    std::int16_t kind = 0;
  };
  std::optional<DocumentPaper> documentPaperLookup;
  const auto documentPaper = [&]() -> const DocumentPaper& {
    if (!documentPaperLookup) {
      documentPaperLookup.emplace();
      DocumentPaper& d = *documentPaperLookup;
      d.found =
          QKPaperFindWithPaperNameAndPaperRectAndMargin(documentName->c_str(), &d.record, &d.kind);
    }
    return *documentPaperLookup;
  };

  // 2. The offset of a rotated page whose top margin is not the hardware's.
  const bool offsetApplies = expansionType == 3 && rotated && margin.top != hardware.top;
  const double offset = offsetApplies ? margin.top - hardware.top : 0;

  // 3. The given margins.
  const Size givenMargins = sidesOf(margin);

  // 4. The document's margins.
  PMRect documentMargins{0, 0, 0, 0};
  if (printmodel::shortValue(documentPaperID()) == kCustomPaperSizeID || !RunningOn107()) {
    if (!pageFormatMargins(&documentMargins)) documentMargins = PMRect{0, 0, 0, 0};
  } else if (documentName) {
    const DocumentPaper& d = documentPaper();
    if (d.found == kPCNoErr && d.kind != kQKMarginBorderless && printCapabilities_ != nullptr) {
      const printmodel::NumberList g = printCapabilities_->guaranteedOnPaperForDocumentSettings(
          d.record.width, d.record.height, *documentName,
          Number(static_cast<std::int16_t>(d.record.ID)));
      if (g && g->size() >= 4) {
        const double left = (*g)[0].doubleValue();
        const double top = (*g)[1].doubleValue();
        documentMargins.left = toPoints(left);
        documentMargins.top = toPoints(top);
        documentMargins.right = toPoints((d.record.width - (*g)[2].doubleValue()) - left);
        documentMargins.bottom = toPoints((d.record.height - (*g)[3].doubleValue()) - top);
      }
    }
  }

  // 5. The destination margins the page may use. The model answers the
  // roll's over-margins in 0.01 mm; they become (negative) margins in points.
  const auto negatedRollOverMargins = [&] {
    return printCapabilities_ != nullptr
               ? overhangInPoints(printCapabilities_->overMarginRollExtension(amount))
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
  Size available = paperSize - sidesOf(adjusted);
  if (expansionType == 3 && rotated && offsetApplies) {
    available.height -= toHundredthsOfMillimetre(offset);
  }
  const Size printable = paperSize - givenMargins;
  const Size documentContent = document - sidesOf(documentMargins);

  // 7. Whether the document fills the destination as it is: by the paper's
  // name or size (group X), by the roll's width or size (group Y).
  const bool groupX = expansionType == 4 || customMaxOver != 0;
  std::optional<std::string> destinationName;
  bool sameSize = false;
  double sameSizeFactor = 1.0;
  bool fitsTheRoll = false;
  bool sameSizeShortcut = false;
  if (groupX) {
    destinationName = paperName();
    sameSize = (destinationName && destinationName == documentName) ||
               isTheSameSizeDocumentAndDestination();
    if (sameSize && marginType == 1) {
      sameSizeFactor =
          destinationName && printCapabilities_ != nullptr
              ? printCapabilities_->borderlessFactor(*destinationName, amount).doubleValue()
              : 0.0;
    }
  } else {
    fitsTheRoll =
        paperWidthEqualToRollWidth(paperID(), vqSettingForKey("KLVQRollPaperWidth"), rotation) &&
        marginType != 1;
    sameSizeShortcut =
        isTheSameSizeDocumentAndDestination() && expansionType == 2 && !isCalculating;
  }

  // 8. The margins and the document paper, for the job.
  if (writeMargins) {
    writeNumber(toHundredthsOfMillimetre(margin.top), "KLVQDstSheetMgnTop");
    writeNumber(toHundredthsOfMillimetre(margin.bottom), "KLVQDstSheetMgnBtm");
    writeNumber(toHundredthsOfMillimetre(margin.left), "KLVQDstSheetMgnLeft");
    writeNumber(toHundredthsOfMillimetre(margin.right), "KLVQDstSheetMgnRight");
    writeNumber(document.height, "KLVQDocumentHeight");
    writeNumber(document.width, "KLVQDocumentWidth");
    writeNumber(toHundredthsOfMillimetre(documentMargins.top), "KLVQDocumentMgnTop");
    writeNumber(toHundredthsOfMillimetre(documentMargins.bottom), "KLVQDocumentMgnBtm");
    writeNumber(toHundredthsOfMillimetre(documentMargins.left), "KLVQDocumentMgnLeft");
    writeNumber(toHundredthsOfMillimetre(documentMargins.right), "KLVQDocumentMgnRight");
    if (!documentName) {
      writeNumber(kCustomPaperSizeID, "KLVQDocumentPaperSize");
    } else if (const DocumentPaper& d = documentPaper(); d.found == kQKPaperErrNotFound) {
      writeNumber(kCustomPaperSizeID, "KLVQDocumentPaperSize");
    } else if (d.found == kPCNoErr) {
      writeNumber(d.kind, "KLVQDocumentPaperMarginType");
      const bool oversize = d.kind == kQKMarginOversize3mm || d.kind == kQKMarginOversize5mm;
      writeNumber(oversize ? kCustomPaperSizeID : static_cast<double>(d.record.ID),
                  "KLVQDocumentPaperSize");
    }
  }

  // 9. The ratio and the factor.
  if (groupX) {
    Size ratio{1, 1};
    if (!sameSize) {
      if (marginType == 1 && customMaxOver != 2) {
        ratio = quotient(paperSize, document);
      } else if (customMaxOver != 2) {
        ratio = quotient(available, document);
      } else {
        ratio = quotient(paperSize - sidesOf(hardware), document);
      }
    }
    const bool heightChosen = ratio.width > ratio.height;
    const double chosen = heightChosen ? ratio.height : ratio.width;
    if (writeAll) {
      writeNumber(heightChosen ? 1.0 : 2.0, "KLVQExpandRatioDesition");
      writeNumber(chosen, "KLVQExpandRatio");
    }
    if (sameSize) {
      if (writeAll) writeNumber(1.0, "KLVQScalingFactorDesition");
      return sameSizeFactor;
    }
    const Size scale = quotient(available, scaled(documentContent, chosen));
    const bool heightDecides = scale.height <= scale.width;
    if (writeAll) writeNumber(heightDecides ? 1.0 : 2.0, "KLVQScalingFactorDesition");
    return heightDecides ? scale.height : scale.width;
  }

  const Size ratio = fitsTheRoll || sameSizeShortcut ? Size{1, 1} : quotient(printable, document);
  const double chosen = rotated ? ratio.height : ratio.width;
  if (writeAll) {
    writeNumber(rotated ? 1.0 : 2.0, "KLVQExpandRatioDesition");
    writeNumber(chosen, "KLVQExpandRatio");
  }
  Size scale{0, 0};
  if (fitsTheRoll || sameSizeShortcut) {
    scale = Size{1, 1};
  } else if (expansionType == 2) {
    scale = quotient(available, scaled(documentContent, chosen));
  } else if (expansionType == 3) {
    scale = quotient(available, printable);
  }
  if (writeAll) writeNumber(rotated ? 1.0 : 2.0, "KLVQScalingFactorDesition");
  return rotated ? scale.height : scale.width;
}
