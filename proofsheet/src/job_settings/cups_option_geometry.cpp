// The job's geometry: the PDF's first page, the effective document
// margins, the paper and page rectangles, the roll-width tests and the
// borderless scale factor, and the geometry pass that ends the intake.
#include <algorithm>
#include <cmath>

#include "job_values.h"
#include "platform/core/system.h"
#include "platform/graphics/pdf_document.h"
#include "platform/graphics/pdf_first_page.h"
#include "platform/printing/pm_rect_geometry.h"
#include "printercore/paper.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

using namespace job_values;

namespace {

// One millimetre in points: lengths closer than this count as the same.
constexpr double kOneMillimetre = 2.8346456692913384;
// In points, a quarter of an inch on each side. The formats built with it are asked only for their
// unadjusted paper rectangle.
constexpr double kCustomMargin = 18;

// A (height, width) pair of the borderless scale factor.
struct Extent {
  // Both sides in hundredths of a millimetre, height first: the order matters in the brace
  // initialisers below.
  double height;
  double width;
};

}  // namespace

// Reads the file on every call; firstPageRect is the remembering way in. A file that cannot be
// read gives the reader's status.
platform::Result<platform::PdfRect> ZEPPVCupsOption::getPDFPageRect(
    const std::filesystem::path& path) {
  // Only the first page is asked for: the rest of a long job stays unread.
  auto boxes = platform::readFirstPageBoxes(path);
  if (!boxes.ok()) return boxes.status();
  return pageRectOf(path, *boxes);
}

platform::Result<platform::PdfRect> ZEPPVCupsOption::pageRectOf(
    const std::filesystem::path& path, const platform::PdfPageBoxes& boxes) {
  if (!boxes.artBox)
    return platform::Result<platform::PdfRect>::failure(path.string() + ": page 1 has no box");
  return *boxes.artBox;
}

// Seeds the memory of firstPageRect with boxes the caller has already read, so the next question
// about the same path does not open the file. A page without a box is remembered as a failure.
void ZEPPVCupsOption::useFirstPageOf(const std::filesystem::path& pdfPath,
                                     const platform::PdfPageBoxes& boxes) {
  firstPage_.emplace(pdfPath, pageRectOf(pdfPath, boxes));
}

// Remembers one path at a time, failures included: a bad file is not tried again until another
// path is asked for or runGeometryPass ends. The reference points into firstPage_, so the next
// replacement or reset invalidates it; copy the rectangle to keep it.
const platform::Result<platform::PdfRect>& ZEPPVCupsOption::firstPageRect(
    const std::filesystem::path& path) {
  if (!firstPage_ || firstPage_->first != path) firstPage_.emplace(path, getPDFPageRect(path));
  return firstPage_->second;
}

// A document that cannot be opened counts as 0 pages; the reason is lost.
int ZEPPVCupsOption::getPDFPage(const std::filesystem::path& path) {
  auto document = platform::PdfDocument::open(path);
  return document.ok() ? document->pageCount() : 0;
}

// Null without a current printer or when the paper is refused, so callers test the pointer before
// asking for a rectangle. Sizes and margins are in points.
std::shared_ptr<platform::PageFormat> ZEPPVCupsOption::customPageFormat(double width, double height,
                                                                        const PMRect& margins,
                                                                        const char* identifier) {
  const auto printer = printSession_.currentPrinter();
  if (printer == nullptr) return nullptr;
  platform::PMPaper paper;
  if (platform::PMPaperCreateCustom(*printer, identifier, identifier, width, height, margins,
                                    &paper) != platform::kPMNoError)
    return nullptr;
  return platform::PMCreatePageFormatWithPMPaper(paper);
}

// The size comes from the laid-out paper, which must be set before; rect mainly tells the shape. A
// landscape rect swaps the laid-out sides unless the size is custom: 842 by 595 becomes 595 by
// 842. A square rect replaces the laid-out size with its own.
bool ZEPPVCupsOption::getUnadjustedPaperRect(PMRect* out, const platform::PdfRect& rect) {
  double width = documentPaperRectLaidOut_.width(), height = documentPaperRectLaidOut_.height();
  if (rect.width() > rect.height() && !isCustom()) std::swap(width, height);
  if (rect.width() == rect.height()) width = rect.width(), height = rect.height();
  // Whole points, half away from zero, as single-precision numbers.
  const auto pageFormat = customPageFormat(
      std::round(static_cast<float>(width)), std::round(static_cast<float>(height)),
      {kCustomMargin, kCustomMargin, kCustomMargin, kCustomMargin}, "custom");
  return pageFormat != nullptr &&
         platform::PMGetUnadjustedPaperRect(*pageFormat, out) == platform::kPMNoError;
}

// Unlike getUnadjustedPaperRect, this measures the PDF itself and does not need the geometry pass.
// An unreadable page is asked for as 0 by 0. Non-custom sizes are made upright, 842 by 595 turning
// into 595 by 842; custom sizes keep their orientation.
bool ZEPPVCupsOption::getPaperRect(const std::filesystem::path& pdfPath, PMRect* out) {
  const auto& rect = firstPageRect(pdfPath);
  double width = rect.ok() ? rect->width() : 0, height = rect.ok() ? rect->height() : 0;
  if (!isCustom() && width > height) std::swap(width, height);
  const auto pageFormat = customPageFormat(
      std::round(static_cast<float>(width)), std::round(static_cast<float>(height)),
      {kCustomMargin, kCustomMargin, kCustomMargin, kCustomMargin}, "custom");
  return pageFormat != nullptr &&
         platform::PMGetUnadjustedPaperRect(*pageFormat, out) == platform::kPMNoError;
}

// --- margins ------------------------------------------------------------------

double ZEPPVCupsOption::effectiveMargin(const Text& jobMargin, double hardwareMargin) const {
  // Without a custom size the job's own margin plays no part: the hardware margin counts, or 0
  // when the job is borderless or has no margin setting.
  if (!isCustom()) return noMarginStr_ && integerOf(noMarginStr_) != 1 ? hardwareMargin : 0;
  const double margin = toPoints(doubleOf(jobMargin));
  // The hardware margin stands when the job's margin is it to a tenth of a point.
  const double tenth = doubleOf(fixed(margin, 1));
  // A job margin of 300 is 8.504 points, 8.5 to a tenth: a hardware margin of 8.5 is then returned
  // as it stands, while with any other the unrounded 8.504 is kept.
  return hardwareMargin == tenth ? hardwareMargin : margin;
}

double ZEPPVCupsOption::getDocumentMgnLeft() const {
  return effectiveMargin(documentMgnLeft_, hwMarginSize_.left);
}
double ZEPPVCupsOption::getDocumentMgnTop() const {
  return effectiveMargin(documentMgnTop_, hwMarginSize_.top);
}
double ZEPPVCupsOption::getDocumentMgnRight() const {
  return effectiveMargin(documentMgnRight_, hwMarginSize_.right);
}
double ZEPPVCupsOption::getDocumentMgnBtm() const {
  // Tested before effectiveMargin, so a non-custom cut sheet takes its bottom margin from the job
  // even when it is borderless.
  if (!isCustom() && integerOf(cutStr_) == 1) return toPoints(doubleOf(documentMgnBtm_));
  return effectiveMargin(documentMgnBtm_, hwMarginSize_.bottom);
}

// These four give the job's numbers unconverted, in hundredths of a millimetre, while
// getDocumentMgnLeft and its siblings give effective margins in points. The two must not be mixed
// in one sum. The destination margins and document sizes below are unconverted too.
double ZEPPVCupsOption::documentMgnLeft() const { return doubleOf(documentMgnLeft_); }
double ZEPPVCupsOption::documentMgnTop() const { return doubleOf(documentMgnTop_); }
double ZEPPVCupsOption::documentMgnRight() const { return doubleOf(documentMgnRight_); }
double ZEPPVCupsOption::documentMgnBtm() const { return doubleOf(documentMgnBtm_); }
double ZEPPVCupsOption::getDocumentDstMgnLeft() const { return doubleOf(documentDstMgnLeft_); }
double ZEPPVCupsOption::getDocumentDstMgnTop() const { return doubleOf(documentDstMgnTop_); }
double ZEPPVCupsOption::getDocumentDstMgnRight() const { return doubleOf(documentDstMgnRight_); }
double ZEPPVCupsOption::getDocumentDstMgnBtm() const { return doubleOf(documentDstMgnBtm_); }
double ZEPPVCupsOption::getDocumentWidth() const { return doubleOf(documentWidth_); }
double ZEPPVCupsOption::getDocumentHeight() const { return doubleOf(documentHeight_); }
double ZEPPVCupsOption::getHamidashiryouTop() const { return doubleOf(hamidashiryoTop_); }
double ZEPPVCupsOption::getHamidashiryouBtm() const { return doubleOf(hamidashiryoBtm_); }
double ZEPPVCupsOption::getHamidashiryouLeft() const { return doubleOf(hamidashiryoLeft_); }
double ZEPPVCupsOption::getHamidashiryouRight() const { return doubleOf(hamidashiryoRight_); }
double ZEPPVCupsOption::getExpandRatio() const { return doubleOf(expandRatio_); }
double ZEPPVCupsOption::getDocumentPaperSize() const { return doubleOf(documentPaperSize_); }
std::int64_t ZEPPVCupsOption::getExpandRatioDesition() const {
  return integerOf(expandRatioDesition_);
}
std::int64_t ZEPPVCupsOption::getScalingFactorDesition() const {
  return integerOf(scalingFactorDesition_);
}

// The paper as laid out, so its size is right only once the geometry pass has set the rectangle.
// Sizes and margins are in points.
PaperSpec ZEPPVCupsOption::currentPaperSpec() const {
  PaperSpec paper;
  paper.width = documentPaperRectLaidOut_.width();
  paper.height = documentPaperRectLaidOut_.height();
  // The order here is top, bottom, left, right, whereas PMRect is filled top, left, bottom, right.
  const auto set = [&](double top, double bottom, double left, double right) {
    paper.topMargin = static_cast<float>(top);
    paper.bottomMargin = static_cast<float>(bottom);
    paper.leftMargin = static_cast<float>(left);
    paper.rightMargin = static_cast<float>(right);
  };
  if (integerOf(mappingType_) == 2) {
    // A mapped job takes the destination paper's margins only when it is really scaled; at factor
    // 1 the document's own margins stay. Mirroring, which exchanges left and right, is looked at
    // only for jobs that are not mapped.
    if (doubleOf(scalingFactor_) != 1) {
      set(toPoints(getDocumentDstMgnTop()), toPoints(getDocumentDstMgnBtm()),
          toPoints(getDocumentDstMgnLeft()), toPoints(getDocumentDstMgnRight()));
    } else {
      set(getDocumentMgnTop(), getDocumentMgnBtm(), getDocumentMgnLeft(), getDocumentMgnRight());
    }
  } else if (integerOf(mirrorMode_) == 2) {
    set(getDocumentMgnTop(), getDocumentMgnBtm(), getDocumentMgnRight(), getDocumentMgnLeft());
  } else {
    set(getDocumentMgnTop(), getDocumentMgnBtm(), getDocumentMgnLeft(), getDocumentMgnRight());
  }
  return paper;
}

// Sides are compared like with like, so a turned paper does not match its upright document unless
// it is nearly square.
bool ZEPPVCupsOption::isTheSameSizeDocumentAndDestination() const {
  return std::fabs(documentPaperRectLaidOut_.height() - toPoints(getDocumentHeight())) <
             kOneMillimetre &&
         std::fabs(documentPaperRectLaidOut_.width() - toPoints(getDocumentWidth())) <
             kOneMillimetre;
}

// --- rolls --------------------------------------------------------------------

std::optional<double> ZEPPVCupsOption::rollWidthOfRoll(const Text& rollID,
                                                      const Text& customRollWidth) {
  // Starts at 0 because the custom-roll test below also asks that the search left the width
  // untouched.
  std::int64_t width = 0;
  const int found = QKRollFindWithQKRollID(static_cast<std::int16_t>(integerOf(rollID)), &width);
  if (found == 0) return static_cast<double>(width);
  // Not among the catalogue rolls: the custom roll, of the job's custom width.
  if (found == -29001 && width == 0) return static_cast<double>(integerOf(customRollWidth));
  // Any other search failure means the width is unknown; callers then answer false instead of
  // comparing with 0.
  return std::nullopt;
}

std::optional<double> ZEPPVCupsOption::rollWidthOf(const Text& rollID) const {
  return rollWidthOfRoll(rollID, customRollWidth_);
}

bool ZEPPVCupsOption::paperWidthEqualToRollWidth(const Text& paperID, const Text& rollWidthID,
                                                 std::int64_t rotate90State) const {
  const auto roll = rollWidthOf(rollWidthID);
  if (!roll) return false;
  if (integerOf(paperID) == 256) {
    // With rotation 2 the page's length lies across the roll, so the height is the side to
    // compare.
    const double length = rotate90State == 2 ? getDocumentHeight() : getDocumentWidth();
    return std::fabs(length - *roll) < kOneMillimetre;
  }
  // A cut sheet outranks borderless: the catalogue is asked for the cut-sheet size even when both
  // are set.
  std::int16_t marginKind = kQKMarginStandard;
  if (integerOf(cutStr_) == 1) {
    marginKind = kQKMarginCutSheet;
  } else if (noMarginStr_ && integerOf(noMarginStr_) == 1) {
    marginKind = kQKMarginBorderless;
  }
  QKPaperSize size{};
  if (QKPaperGetPaperSizeAndMargin(static_cast<std::int16_t>(integerOf(paperID)), &size,
                                   marginKind) != 0)
    return false;
  // Catalogue sizes must match the roll exactly, without a tolerance; a paper the catalogue does
  // not know has already answered false.
  return static_cast<double>(rotate90State == 2 ? size.height : size.width) == *roll;
}

// Tells whether a page of this length, in hundredths of a millimetre, fits across the roll once
// turned. The length is tested only when rollFit_ is 1; any other value answers true at once. An
// unknown roll width answers false.
bool ZEPPVCupsOption::isRotatePage90DegSupported(double /*ignored*/, double length) const {
  if (integerOf(rollFit_) != 1) return true;
  std::int64_t catalogueWidth = 0;
  // Any search failure counts as a custom roll here; rollWidthOf then decides whether it has a
  // usable width.
  const bool customRoll =
      QKRollFindWithQKRollID(static_cast<std::int16_t>(integerOf(rollPaperWidth_)),
                             &catalogueWidth) != 0;
  const auto roll = rollWidthOf(rollPaperWidth_);
  if (!roll) return false;
  const bool metric = platform::currentLocale().usesMetricSystem;
  double width = *roll, wanted = length;
  if (customRoll) {
    // The grid the window shows lengths on: tenths of a millimetre or
    // hundredths of an inch.
    const auto onGrid = [&](double x) {
      // The metric grid stays in hundredths of a millimetre: 29704 becomes 29700 and 29705 becomes
      // 29710. The other grid changes the unit to inches: 29700 becomes 11.69. Both lengths must
      // therefore go through it, and the conversion to points below must follow the same choice.
      return metric ? std::trunc((x + 5) / 10) * 10 : std::trunc((x / 2540 + 0.005) * 100) / 100;
    };
    width = onGrid(width);
    wanted = onGrid(wanted);
  }
  if (integerOf(documentPaperSize_) == 256) {
    const auto points = [&](double x) {
      return customRoll ? (metric ? x * 72 / 2540 : x * 72) : toPoints(x);
    };
    int result = 0;
    QKPaperCompareLength(&result, points(width), points(wanted));
    // Only -1 refuses; the 0 that result starts with accepts.
    return result != -1;
  }
  // Equal lengths fit. Both sides are in the same unit whether or not they were put on the grid.
  return width >= wanted;
}

// --- borderless scale factor ------------------------------------------------------

double ZEPPVCupsOption::calculateBorderlessScalingFactor(PMRect p, PMRect m) const {
  // p is the paper rectangle and m its margins, in points; the sums run in hundredths of a
  // millimetre. D is the paper, P the laid-out page, M the margin totals, J the page's margins, A
  // the area to be covered and Q the paper less its margins. The laid-out rectangle must be set
  // beforehand, since its sides are divisors.
  const std::int64_t fit = integerOf(rollFit_);
  const bool borderless = integerOf(noMarginStr_) == 1;
  const platform::geometry::Size paperSize = platform::rectOf(p).size;
  const Extent D{toHundredths(paperSize.height), toHundredths(paperSize.width)};
  const Extent P{toHundredths(documentPaperRectLaidOut_.height()),
                 toHundredths(documentPaperRectLaidOut_.width())};
  const Extent M{toHundredths(m.top + m.bottom), toHundredths(m.left + m.right)};
  PMRect J{};
  // One margin present in the job is enough to take all four from it, already in hundredths;
  // otherwise the effective margins are converted back from points.
  if (documentMgnTop_ || documentMgnLeft_ || documentMgnBtm_ || documentMgnRight_) {
    J = {documentMgnTop(), documentMgnLeft(), documentMgnBtm(), documentMgnRight()};
  } else {
    J = {toHundredths(getDocumentMgnTop()), toHundredths(getDocumentMgnLeft()),
         toHundredths(getDocumentMgnBtm()), toHundredths(getDocumentMgnRight())};
  }
  PMRect E = m;
  if (fit == 1 || fit == 2) {
    const auto& hw = hwMarginSize_;
    // One hardware margin larger than its counterpart replaces the whole set, not just that side.
    if (hw.top > m.top || hw.left > m.left || hw.bottom > m.bottom || hw.right > m.right) E = hw;
  }
  if (borderless || (fit != 1 && fit != 2)) {
    // Negative margins make A larger than the paper: with 300 on the left and right, a paper 60960
    // wide gives an A of 61560.
    E = {-toPoints(getHamidashiryouTop()), -toPoints(getHamidashiryouLeft()),
         -toPoints(getHamidashiryouBtm()), -toPoints(getHamidashiryouRight())};
  }
  const Extent A{D.height - toHundredths(E.top + E.bottom),
                 D.width - toHundredths(E.left + E.right)};
  const Extent Q{D.height - M.height, D.width - M.width};
  const Extent X = fit == 1 ? (borderless ? D : A) : Q;
  const double fh = X.height / P.height, fw = X.width / P.width;
  const double pageHeight = P.height - (J.top + J.bottom);
  const double pageWidth = P.width - (J.left + J.right);
  switch (fit) {
    // k is the scale that fits the page both ways; the answer is the further enlargement its
    // content can take before one direction fills A. Borderless, with a page of 30000 by 45000
    // without margins on a paper of 60000 by 90000, k is 2; an overhang of 300 per side makes A
    // 60600 by 90600, and the smaller of 1.01 and 1.0067 is returned.
    case 1: {
      const double k = std::min(fh, fw);
      return std::min(A.height / (k * pageHeight), A.width / (k * pageWidth));
    }
    case 2:
      // Only the direction across the roll counts: the width, or the height when the page is
      // turned.
      return rotateValue_ == 2 ? A.height / (fh * pageHeight) : A.width / (fw * pageWidth);
    case 3:
      // The page's own size drops out: with no margins in m, 61560 over 60960 gives about 1.0098.
      return rotateValue_ == 2 ? A.height / Q.height : A.width / Q.width;
    default:
      // No factor for other fit values; callers must not scale by this 0.
      return 0;
  }
}

// --- the geometry pass --------------------------------------------------------------

void ZEPPVCupsOption::runGeometryPass(const JobOptionDictionary& options,
                                      const std::filesystem::path& pdfPath) {
  // The intake ends with this pass: a later question reads the file again.
  struct Forget {
    ZEPPVCupsOption& settings;
    ~Forget() { settings.firstPage_.reset(); }
  } forget{*this};
  // Step 25: the PDF's first page (none: an empty rectangle).
  const auto& page = firstPageRect(pdfPath);
  // A copy, so the values below do not depend on the remembered page. An unreadable file goes on
  // with zero sides rather than ending the pass.
  const platform::PdfRect r = page.ok() ? *page : platform::PdfRect{};
  printingRect_ = r;
  const double w = r.width(), h = r.height();
  // Orientations 2 and 4 exchange width and height in the rectangles below; printingRect_ keeps
  // the PDF's own orientation.
  const bool turned = orientation_ == 2 || orientation_ == 4;
  const double T = getDocumentMgnTop(), B = getDocumentMgnBtm();
  const double L = getDocumentMgnLeft(), R = getDocumentMgnRight();
  // Step 26.
  documentPageRect_ = {};
  if (turned) {
    // A page of 595 by 842 with 10 left and right and 20 top and bottom is 575 wide and 802 high
    // upright, and 802 wide and 575 high turned.
    documentPageRect_.size.height = w - R - L;
    documentPageRect_.size.width = h - T - B;
  } else {
    documentPageRect_.size.height = h - T - B;
    documentPageRect_.size.width = w - R - L;
  }
  // Step 27.
  if (paperInfoIsSuggested_ && isPaperInfoSuggested()) mappingType_ = "1";
  // Read only after step 27, which can take the mapping back to "1"; steps 28 and 29 rely on the
  // final value.
  const bool mapped = integerOf(mappingType_) == 2;
  // Step 28.
  if (integerOf(noMarginStr_) == 1) {
    documentPaperRectLaidOut_.origin.x = r.minY();
    documentPaperRectLaidOut_.origin.y = r.minX();
  } else if (mapped && isCustom()) {
    documentPaperRectLaidOut_.origin.x = L;
    documentPaperRectLaidOut_.origin.y = T;
  } else {
    // The printable page starts at 0, 0, so the paper's corner lies a margin before it: margins of
    // 18 put it at -18, -18.
    documentPaperRectLaidOut_.origin.x = -L;
    documentPaperRectLaidOut_.origin.y = -T;
  }
  documentPaperRectLaidOut_.size.width = turned ? h : w;
  documentPaperRectLaidOut_.size.height = turned ? w : h;
  // Step 29: scaled to a destination paper.
  if (mapped) {
    documentPageRect_.origin.x = documentPageRect_.origin.y = 0;
    if (turned) {
      documentPageRect_.size.height = w - R;
      documentPageRect_.size.width = h - L;
    } else {
      documentPageRect_.size.height = h - L;
      documentPageRect_.size.width = w - R;
    }
    // Fitting to the roll is switched off for mapped jobs, so the correction in step 30 finds
    // nothing to undo.
    rollFit_ = startFitRollPaperWidth_ = "1";
  }
  // Step 30.
  if (paperWidthEqualToRollWidth(documentPaperSize_, rollPaperWidth_, rotateValue_)) {
    isEqualRollPaperWidth_ = true;
    if (integerOf(rollFit_) == 2) {
      rollFit_ = "1";
      setCorrectOutputSize(0, 0);
    }
  }
  // Step 31: a landscape custom size is not turned again.
  const auto sizeInName = [](const Text& name) -> std::pair<double, double> {
    // Skips seven characters and splits the rest at the first x: a rest of "420x297" gives 420 and
    // 297. The length test keeps substr from throwing on a short name. A name without a size gives
    // zeros, which the test below ignores.
    if (!name || name->size() < 7) return {0, 0};
    const std::string rest = name->substr(7);
    const auto x = rest.find('x');
    if (x == std::string::npos) return {0, 0};
    return {doubleOf(rest.substr(0, x)), doubleOf(rest.substr(x + 1))};
  };
  std::pair<double, double> size{0, 0};
  if (isCustom()) {
    size = integerOf(expansionType_) == 4 ? sizeInName(mappingMediaName_)
                                          : std::pair{getDocumentWidth(), getDocumentHeight()};
  } else if (isCustomMediaName()) {
    size = sizeInName(mediaName_);
  }
  // Square sizes count as landscape here. Both sides must be positive, so a missing size leaves
  // the rotation alone.
  if (size.first > 0 && size.second > 0 && size.first >= size.second) rotateValue_ = 1;
  // Steps 32 and 33.
  advancedMargin_ = stringValueFromOptions(options, "KLVQRollPaperSafetyMgn", advancedMargin_);
  // Must follow the read from the options, or the job's value would win over the borderless one.
  if (integerOf(noMarginStr_) == 1) advancedMargin_ = "1";
  scalingFactor_ = stringValueFromOptions(options, "cupsBorderlessScalingFactor", scalingFactor_);
  // Step 34: the output profile for the printer's colour matching.
  if (profilePath_ && !profilePath_->empty() && isColorSyncMode() && printer_) {
    // The setting is a dictionary inside the print settings, from printer to profile path, so it
    // needs a printer as well as a path.
    platform::Dictionary profiles;
    profiles.set(*printer_, platform::Value(*profilePath_));
    printSettings_.setValue("PMCustomProfileDictionaryStr", platform::Value(std::move(profiles)));
  }
}

}  // namespace proofsheet
