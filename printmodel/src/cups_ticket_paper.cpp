// The CUPS ticket's paper and page-format queries: which paper the job is
// printed on, its rectangles and margins, its kind (borderless, cut sheet,
// oversize), how it relates to the document's page format and the loaded
// roll, and custom papers for roll-fit printing.
//
// Three sources answer: the host's page format (the document paper), the
// print settings' page-to-paper mapping (the destination paper the user
// chose for scaling) and the PPD's page sizes; the paper and roll tables turn
// names and rectangles into paper-size IDs. Rectangles are in points, in the
// order top, left, bottom, right; sizes named "pageFormat..." and the paper
// tables are in hundredths of a millimetre.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

#include "paper_units.h"
#include "platform/core/plist.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/pm_rect_geometry.h"
#include "platform/printing/print_settings_values.h"
#include "printercore/paper.h"
#include "printercore/status.h"
#include "printmodel/cups_ticket.h"

namespace {

using printmodel::paper_units::kCustomPaperSizeID;
using printmodel::paper_units::toHundredthsOfMillimetre;
using printmodel::paper_units::toPoints;

using printmodel::Number;

// One millimetre in points: the tolerance of the size comparisons.
constexpr double kOneMillimetreInPoints = 2.8346456692913384;
// The custom-size margins of the oversize papers' two tables, in points.
constexpr double kOversize3mmBottomMargin = 8.5;
constexpr double kOversize5mmBottomMargin = 14.17;
// The tolerance and base addition of the regular-size match when the PPD
// does not give them, in hundredths of a millimetre (3 mm).
constexpr double kDefaultRevisionData = 300;
// A tolerance above this (in points, 1 inch) is no revision value but a
// broken one: it would match every size.
constexpr double kLargestRevisionData = 72;

bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}

// The paper-size ID of a paper name found with its rectangle: the table's ID,
// 256 when the tables do not know it, null on another failure; 256 without
// a name and null for a name without a rectangle.

bool isCustomSize(const Number& paperSizeID) {
  return !paperSizeID.isNull() && printmodel::shortValue(paperSizeID) == kCustomPaperSizeID;
}

// The oversize table whose custom-size bottom margin the PPD gives; nullopt
// for another margin.
std::optional<std::int16_t> oversizeMarginKind(const PMRect& hardwareMargins) {
  if (std::fabs(hardwareMargins.bottom - kOversize3mmBottomMargin) <= 1e-05) {
    return kQKMarginOversize3mm;
  }
  if (std::fabs(hardwareMargins.bottom - kOversize5mmBottomMargin) <= 1e-05) {
    return kQKMarginOversize5mm;
  }
  return std::nullopt;
}

// "<W>x<H>" with two decimals, always with a decimal point.
std::string twoDecimalSize(double width, double height) {
  const auto fixed2 = [](double v) {
    char buffer[64];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string("0.00");
  };
  return fixed2(width) + "x" + fixed2(height);
}

// A PPD revision attribute in hundredths of a millimetre: its value read as
// points; 0 for an attribute without a value, the default when absent.
double revisionData(ppd_file_t* ppd, const char* name) {
  ppd_attr_t* attr = ppd != nullptr ? platform::ppd::findAttr(ppd, name, nullptr) : nullptr;
  if (attr == nullptr) return kDefaultRevisionData;
  if (attr->value == nullptr || *attr->value == '\0') return 0;
  const char* text = attr->value;
  while (*text == ' ' || *text == '\t') ++text;
  double points = 0;
  std::from_chars(text, text + std::strlen(text), points);
  return toHundredthsOfMillimetre(points);
}

// The tolerance of the regular-size match. A value that is not finite,
// negative or absurdly large counts as absent: it would make every size
// match (or none), and the roll-fit search that uses it would never end.
double revisionTolerance(ppd_file_t* ppd) {
  const double tolerance = revisionData(ppd, "KLVQRevisionDataA");
  if (!std::isfinite(tolerance) || tolerance < 0 ||
      tolerance > toHundredthsOfMillimetre(kLargestRevisionData)) {
    return kDefaultRevisionData;
  }
  return tolerance;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

double numberAt(const platform::Value& array, std::size_t index) {
  return array[index].doubleValue();
}

}  // namespace

// --- the kept paper answers -------------------------------------------------------------

bool ZEPCupsCommonTicket2::samePageFormat(const platform::PageFormat* pageFormat) const {
  if ((pageFormat != nullptr) != paperInputs_.hasPageFormat) return false;
  if (pageFormat == nullptr) return true;
  const platform::PageFormat& kept = paperInputs_.pageFormat;
  return pageFormat->orientation == kept.orientation &&
         pageFormat->paper.has_value() == kept.paper.has_value() &&
         (!pageFormat->paper || platform::PMPaperEqual(*pageFormat->paper, *kept.paper));
}

bool ZEPCupsCommonTicket2::paperInputsUnchanged() const {
  if (!paperInputsKnown_) return false;
  const auto settings = pdePluginCallbackObject_->printSettings();
  if ((settings != nullptr ? settings->generation() : 0) != paperInputs_.settingsGeneration)
    return false;
  return samePageFormat(pdePluginCallbackObject_->pageFormat().get());
}

ZEPCupsCommonTicket2::PaperAnswers& ZEPCupsCommonTicket2::paperAnswers() const {
  if (paperInputsUnchanged()) return paperAnswers_;
  static constexpr std::array<const char*, 3> kPaperMappingKeys = {
      platform::kPMPageToPaperMappingTypeKey, platform::kPMPageToPaperMappingMediaNameKey,
      platform::kPMPaperInfoIsSuggestedKey};
  PaperInputs inputs;
  const auto settings = pdePluginCallbackObject_->printSettings();
  if (settings != nullptr) {
    inputs.settingsGeneration = settings->generation();
    for (std::size_t i = 0; i < kPaperMappingKeys.size(); ++i) {
      if (const platform::Value* value = settings->values().find(kPaperMappingKeys[i]))
        inputs.mapping[i] = *value;
    }
  }
  const auto pageFormat = pdePluginCallbackObject_->pageFormat();
  // Most changes of the settings leave the paper as it was (the panels write
  // their own keys): the answers stay while the mapping and page format do.
  const bool samePaper = paperInputsKnown_ && inputs.mapping == paperInputs_.mapping &&
                         samePageFormat(pageFormat.get());
  if (!samePaper) paperAnswers_ = PaperAnswers{};
  if (pageFormat != nullptr) {
    inputs.hasPageFormat = true;
    inputs.pageFormat = *pageFormat;
  }
  paperInputs_ = std::move(inputs);
  paperInputsKnown_ = true;
  // From one counter for all tickets: a number never stands for two jobs,
  // even for a ticket made where an earlier one lived. It counts every
  // change of the job, not only those of the paper.
  static std::atomic<std::uint64_t> changes{0};
  paperInputsVersion_ = changes.fetch_add(1, std::memory_order_relaxed) + 1;
  return paperAnswers_;
}

std::uint64_t ZEPCupsCommonTicket2::jobChangeNumber() const {
  paperAnswers();
  return paperInputsVersion_;
}

// --- names and IDs --------------------------------------------------------------------

bool ZEPCupsCommonTicket2::usesDestinationPaper() const {
  return pageToPaperMappingType().intValue() == 2 && !paperInfoIsSuggested().boolValue();
}

std::optional<platform::PMPaper> ZEPCupsCommonTicket2::pageFormatPaper() const {
  auto pageFormat = pdePluginCallbackObject_->pageFormat();
  platform::PMPaper paper;
  if (pageFormat == nullptr ||
      platform::PMGetPageFormatPaper(*pageFormat, &paper) != platform::kPMNoError) {
    return std::nullopt;
  }
  return paper;
}

std::optional<std::string> ZEPCupsCommonTicket2::paperName() const {
  auto& kept = paperAnswers().paperName;
  if (!kept) kept = workOutPaperName();
  return *kept;
}

std::optional<std::string> ZEPCupsCommonTicket2::workOutPaperName() const {
  const platform::Value mapped =
      readNonPPDSettingsFromPrintSettingsForKey(platform::kPMPageToPaperMappingMediaNameKey);
  if (const std::string* name = mapped.asString()) {
    if (!isAscii(*name)) return *name;
    ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
    if (ppd != nullptr && platform::ppd::pageSize(ppd, name->c_str()) != nullptr) return *name;
  }
  return printInfo_ ? printInfo_->defPaperName() : std::nullopt;
}

std::optional<std::string> ZEPCupsCommonTicket2::pageFormatPaperName() const {
  auto& kept = paperAnswers().pageFormatPaperName;
  if (!kept) kept = workOutPageFormatPaperName();
  return *kept;
}

std::optional<std::string> ZEPCupsCommonTicket2::workOutPageFormatPaperName() const {
  const auto paper = pageFormatPaper();
  if (!paper) return std::nullopt;
  std::optional<std::string> ppdName;
  if (std::string name; platform::PMPaperGetPPDPaperName(*paper, &name) == platform::kPMNoError) {
    ppdName = name;
  }
  PMRect rect{0, 0, 0, 0};
  const Number paperSizeID = paperSizeIDOf(ppdName, documentPaperRect(&rect));
  if (printCapabilities_ != nullptr &&
      printCapabilities_->isCurrentPaperSizeCutPaperSupported(paperSizeID)) {
    return ppdName;
  }
  return paperName();
}

Number ZEPCupsCommonTicket2::paperSizeIDOf(const std::optional<std::string>& name,
                                           bool haveRect) const {
  if (!name) return Number(kCustomPaperSizeID);
  if (!haveRect) return {};
  if (auto known = paperSizeIDByName_.find(*name); known != paperSizeIDByName_.end())
    return known->second;
  QKPaper paper{};
  std::int16_t marginKind = 0;
  const int status =
      QKPaperFindWithPaperNameAndPaperRectAndMargin(name->c_str(), &paper, &marginKind);
  Number id;
  if (status == kPCNoErr) id = Number(static_cast<std::int16_t>(paper.ID));
  if (status == kQKPaperErrNotFound) id = Number(kCustomPaperSizeID);
  paperSizeIDByName_.emplace(*name, id);
  return id;
}

Number ZEPCupsCommonTicket2::paperID() const {
  auto& kept = paperAnswers().paperID;
  if (!kept) {
    PMRect rect{0, 0, 0, 0};
    kept =
        usesDestinationPaper() ? paperSizeIDOf(paperName(), paperRect(&rect)) : documentPaperID();
  }
  return *kept;
}

Number ZEPCupsCommonTicket2::documentPaperID() const {
  auto& kept = paperAnswers().documentPaperID;
  if (!kept) {
    PMRect rect{0, 0, 0, 0};
    kept = paperSizeIDOf(pageFormatPaperName(), documentPaperRect(&rect));
  }
  return *kept;
}

std::optional<std::string> ZEPCupsCommonTicket2::paperNameForKindTests() const {
  return usesDestinationPaper() ? paperName() : pageFormatPaperName();
}

bool ZEPCupsCommonTicket2::isBorderlessPaperSize() const {
  if (isCustomSize(paperID())) return false;
  const auto name = paperNameForKindTests();
  return name && (startsWith(*name, "DMSIZE_MINUS") || endsWith(*name, ".FullBreed") ||
                  endsWith(*name, ".FullBleed"));
}

bool ZEPCupsCommonTicket2::isCutSheetPaperSize() const {
  const auto name = paperNameForKindTests();
  return name && endsWith(*name, ".Sheet");
}

bool ZEPCupsCommonTicket2::isOverSizePaperSize() const {
  const auto name = paperNameForKindTests();
  return name && endsWith(*name, "_OVERSIZE");
}

// --- rectangles and sizes -------------------------------------------------------------

std::optional<ZEPCupsCommonTicket2::PaperGeometry> ZEPCupsCommonTicket2::workOutPaperGeometry()
    const {
  const auto name = paperName();
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  if (!name || !isAscii(*name) || ppd == nullptr) return std::nullopt;
  const ppd_size_t* size = platform::ppd::pageSize(ppd, name->c_str());
  if (size == nullptr) return std::nullopt;
  PaperGeometry geometry;
  // The paper relative to the imageable area's top-left corner.
  geometry.paper = {size->top - size->length, -size->left, size->top, size->width - size->left};
  geometry.page = {0, 0, size->top - size->bottom, size->right - size->left};
  return geometry;
}

const std::optional<ZEPCupsCommonTicket2::PaperGeometry>& ZEPCupsCommonTicket2::paperGeometry()
    const {
  auto& kept = paperAnswers().paperGeometry;
  if (!kept) kept = workOutPaperGeometry();
  return *kept;
}

bool ZEPCupsCommonTicket2::paperRect(PMRect* rect) const {
  const auto& geometry = paperGeometry();
  if (rect == nullptr || !geometry) return false;
  *rect = geometry->paper;
  return true;
}

bool ZEPCupsCommonTicket2::pageRect(PMRect* rect) const {
  const auto& geometry = paperGeometry();
  if (rect == nullptr || !geometry) return false;
  *rect = geometry->page;
  return true;
}

double ZEPCupsCommonTicket2::pageFormatWidth() const {
  const auto paper = pageFormatPaper();
  return paper ? toHundredthsOfMillimetre(paper->width) : 0.0;
}

double ZEPCupsCommonTicket2::pageFormatHeight() const {
  const auto paper = pageFormatPaper();
  return paper ? toHundredthsOfMillimetre(paper->height) : 0.0;
}

bool ZEPCupsCommonTicket2::documentPaperRect(PMRect* rect) const {
  auto pageFormat = pdePluginCallbackObject_->pageFormat();
  return rect != nullptr && pageFormat != nullptr &&
         platform::PMGetUnadjustedPaperRect(*pageFormat, rect) == platform::kPMNoError;
}

bool ZEPCupsCommonTicket2::documentPageRect(PMRect* rect) const {
  auto pageFormat = pdePluginCallbackObject_->pageFormat();
  return rect != nullptr && pageFormat != nullptr &&
         platform::PMGetUnadjustedPageRect(*pageFormat, rect) == platform::kPMNoError;
}

bool ZEPCupsCommonTicket2::pageFormatMargins(PMRect* rect) const {
  const auto paper = pageFormatPaper();
  return rect != nullptr && paper &&
         platform::PMPaperGetMargins(*paper, rect) == platform::kPMNoError;
}

bool ZEPCupsCommonTicket2::destinationPaperMargins(PMRect* rect) const {
  // Read in place: the paper information ticket is a whole dictionary, and
  // the margins are asked for many times per Print press.
  const auto settings = pdePluginCallbackObject_->printSettings();
  const platform::Value* found =
      settings != nullptr ? settings->values().find(platform::kPMPaperInfoTicketKey) : nullptr;
  if (found == nullptr || !found->isDictionary() || rect == nullptr) return false;
  const platform::Value& ticket = *found;
  const platform::Value& paper = ticket[platform::kPMUnadjustedPaperRectKey];
  const platform::Value& page = ticket[platform::kPMUnadjustedPageRectKey];
  rect->top = numberAt(page, 0) - numberAt(paper, 0);
  rect->left = numberAt(page, 1) - numberAt(paper, 1);
  rect->bottom = numberAt(paper, 2) - numberAt(page, 2);
  rect->right = numberAt(paper, 3) - numberAt(page, 3);
  return true;
}

bool ZEPCupsCommonTicket2::hwMargins(PMRect* rect) const {
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  if (ppd == nullptr || rect == nullptr) return false;
  // CUPS keeps them left, bottom, right, top.
  rect->top = ppd->custom_margins[3];
  rect->left = ppd->custom_margins[0];
  rect->bottom = ppd->custom_margins[1];
  rect->right = ppd->custom_margins[2];
  return true;
}

bool ZEPCupsCommonTicket2::maxPaperSize(float* width, float* height) const {
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  if (ppd == nullptr || width == nullptr || height == nullptr) return false;
  *width = ppd->custom_max[0];
  *height = ppd->custom_max[1];
  return true;
}

bool ZEPCupsCommonTicket2::minPaperSize(float* width, float* height) const {
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  if (ppd == nullptr || width == nullptr || height == nullptr) return false;
  *width = ppd->custom_min[0];
  *height = ppd->custom_min[1];
  return true;
}

bool ZEPCupsCommonTicket2::isTheSameSizeDocumentAndDestination() const {
  PMRect rect{0, 0, 0, 0};
  if (!paperRect(&rect)) return false;
  const platform::geometry::Size size = platform::rectOf(rect).size;
  return std::fabs(size.height - toPoints(pageFormatHeight())) < kOneMillimetreInPoints &&
         std::fabs(size.width - toPoints(pageFormatWidth())) < kOneMillimetreInPoints;
}

// --- roll and regular-size checks --------------------------------------------------------

bool ZEPCupsCommonTicket2::paperWidthEqualToRollWidth(const Number& paperSizeID,
                                                      const Number& rollWidthID,
                                                      const Number& rotate90State) const {
  std::int64_t rollWidth = 0;
  const int found = QKRollFindWithQKRollID(printmodel::shortValue(rollWidthID), &rollWidth);
  if (found == kQKPaperErrNotFound) {
    // A custom roll: the width the user gave, within the driver's limits.
    const Number custom = vqCustomSettingForKey("KLVQCustomRollWidth");
    rollWidth =
        printCapabilities_ != nullptr
            ? printCapabilities_->checkOverMaxRollWidthAndUnderMinRollWidth(custom).intValue()
            : 0;
  } else if (found != kPCNoErr) {
    return false;
  }
  const bool rotated = rotate90State.intValue() == 2;
  if (isCustomSize(paperSizeID)) {
    // Both lengths are in hundredths of a millimetre; the tolerance is the
    // one-millimetre figure in points, so it is below 0.03 mm here.
    const double length = rotated ? pageFormatHeight() : pageFormatWidth();
    return std::fabs(length - static_cast<double>(rollWidth)) < kOneMillimetreInPoints;
  }
  std::int16_t marginKind = kQKMarginStandard;
  if (isCutSheetPaperSize()) {
    marginKind = kQKMarginCutSheet;
  } else if (isBorderlessPaperSize()) {
    marginKind = kQKMarginBorderless;
  } else if (isOverSizePaperSize()) {
    PMRect margins{0, 0, 0, 0};
    hwMargins(&margins);
    marginKind = oversizeMarginKind(margins).value_or(-1);
  }
  QKPaperSize size{};
  if (QKPaperGetPaperSizeAndMargin(printmodel::shortValue(paperSizeID), &size, marginKind) !=
      kPCNoErr) {
    return false;
  }
  return (rotated ? size.height : size.width) == rollWidth;
}

bool ZEPCupsCommonTicket2::isTheSameSizeWithSupportedRegularSize(double width, double height,
                                                                 double* addSize) const {
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  const double tolerance = revisionTolerance(ppd);
  const double baseAddition = revisionData(ppd, "KLVQRevisionDataB");
  const bool rotated = vqCustomSettingForKey("KLVQRotatePage90DegExecution").intValue() == 2;
  const double x = toHundredthsOfMillimetre(rotated ? height : width);
  const double y = toHundredthsOfMillimetre(rotated ? width : height);
  PMRect margins{0, 0, 0, 0};
  const bool haveMargins = hwMargins(&margins);
  const std::optional<std::int16_t> oversizeKind =
      haveMargins ? oversizeMarginKind(margins) : std::nullopt;

  const auto within = [&](const QKPaperSize& size) {
    return std::fabs(x - static_cast<double>(size.width)) < tolerance &&
           std::fabs(y - static_cast<double>(size.height)) < tolerance;
  };
  const printmodel::NumberList sizes = printCapabilities_ != nullptr
                                           ? printCapabilities_->defValuesForKey("PageSize")
                                           : std::nullopt;
  for (const Number& id : sizes.value_or(std::vector<Number>{})) {
    QKPaperSize size{};
    bool match = QKPaperGetPaperSizeAndMargin(printmodel::shortValue(id), &size,
                                              kQKMarginStandard) == kPCNoErr &&
                 within(size);
    if (!match && oversizeKind) {
      match = QKPaperGetPaperSizeAndMargin(printmodel::shortValue(id), &size, *oversizeKind) ==
                  kPCNoErr &&
              within(size);
    }
    if (!match) continue;
    double addition = rotated ? baseAddition + (static_cast<double>(size.width) - x)
                              : baseAddition + (static_cast<double>(size.height) - y);
    addition = std::max(addition, 2540.0 / 72.0);  // at least one point
    if (addSize != nullptr) *addSize = toPoints(addition);
    return true;
  }
  if (addSize != nullptr) *addSize = toPoints(*addSize);
  return false;
}

// --- custom papers and the system paper -----------------------------------------------------

bool ZEPCupsCommonTicket2::createRollFitcustomPaper(double width, double height, PMRect margins) {
  auto printer = pdePluginCallbackObject_->PMPrinter();
  if (printer == nullptr) return false;
  const std::string size = twoDecimalSize(width, height);
  const std::string paperID = "Custom_" + size;
  platform::PMPaper paper;
  if (platform::PMPaperCreateCustom(*printer, paperID, paperID, width, height, margins, &paper) !=
      platform::kPMNoError) {
    return false;
  }
  auto pageFormat = platform::PMCreatePageFormatWithPMPaper(paper);
  if (pageFormat == nullptr) return false;
  // The paper information ticket the page format's data representation
  // holds, taken without writing and parsing the bytes.
  const platform::Dictionary representation =
      platform::PMPageFormatCopyDictionaryRepresentation(*pageFormat);
  const platform::Value* subTicket = representation.find(platform::kPMPaperInfoTicketKey);
  auto settings = pdePluginCallbackObject_->printSettings();
  if (subTicket == nullptr || settings == nullptr) return false;
  // Each entry only when the one before was taken.
  const std::pair<const char*, platform::Value> entries[] = {
      {platform::kPMPageToPaperMappingMediaNameKey, platform::Value("Custom." + size)},
      {"com.apple.print.PageToPaperMappingAllowScalingUp", platform::Value(true)},
      {platform::kPMPaperInfoIsSuggestedKey, platform::Value(false)},
      {platform::kPMPageToPaperMappingTypeKey, platform::Value(std::int32_t{2})},
      {platform::kPMPaperInfoTicketKey, *subTicket},
  };
  for (const auto& [key, value] : entries) {
    if (platform::PMPrintSettingsSetValue(*settings, key, value) != platform::kPMNoError) {
      return false;
    }
  }
  return true;
}

platform::Value ZEPCupsCommonTicket2::paperSizeSysInfo(
    const std::vector<Number>& candidates) const {
  const auto answer = [](std::int16_t id, std::int64_t width, std::int64_t height) {
    return platform::Value(platform::Dictionary{
        {"CurrentSysPaperWidth", platform::Value(static_cast<long>(width))},
        {"CurrentSysPaperHeight", platform::Value(static_cast<long>(height))},
        {"CurrentSysqkPaperSize", platform::Value(id)},
    });
  };
  const auto isCandidate = [&](std::int64_t id) {
    for (const Number& c : candidates) {
      if (printmodel::shortValue(c) == static_cast<std::int16_t>(id)) return true;
    }
    return false;
  };
  PMRect rect{0, 0, 0, 0};
  if (paperRect(&rect)) {
    const auto name = paperName();
    QKPaper paper{};
    if (name && QKPaperFindWithPaperNameAndPaperRect(name->c_str(), &paper) == kPCNoErr &&
        isCandidate(paper.ID)) {
      return answer(static_cast<std::int16_t>(paper.ID), paper.width, paper.height);
    }
  }
  // A size of its own (256), unless a candidate's table size is the paper's
  // rectangle exactly (the last such candidate wins).
  const platform::geometry::Size size = platform::rectOf(rect).size;
  auto width = static_cast<std::int64_t>(toHundredthsOfMillimetre(size.width));
  auto height = static_cast<std::int64_t>(toHundredthsOfMillimetre(size.height));
  for (const Number& c : candidates) {
    const std::int16_t id = printmodel::shortValue(c);
    if (id == kCustomPaperSizeID) continue;
    int widthResult = 1;
    int heightResult = 1;
    QKPaperSize size{};
    if (QKPaperComparePMPaperRectWithDMSize(id, &widthResult, &heightResult, &rect) == kPCNoErr &&
        widthResult == 0 && heightResult == 0 && QKPaperGetPaperSize(id, &size) == kPCNoErr) {
      width = size.width;
      height = size.height;
    }
  }
  return answer(kCustomPaperSizeID, width, height);
}
