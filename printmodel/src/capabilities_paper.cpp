// Paper, supply and roll queries: the paper sizes and custom-size limits of
// a supply, roll widths, and whether a page fits the loaded roll when it is
// turned or printed borderless on three sides. None of them changes a
// setting.
#include <algorithm>
#include <cmath>

#include "accessors/accessor_status.h"
#include "accessors/capacities.h"
#include "paper_units.h"
#include "platform/core/paper_units.h"
#include "printercore/paper.h"
#include "printercore/status.h"
#include "printmodel/print_capabilities.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

using printmodel::paper_units::kCustomPaperSizeID;

// The rollWidth setting holds this value when the width is to be read from customRollWidth instead
// of the roll table.
constexpr std::int16_t kCustomRollWidth = 256;
// A paper size that never fits a turned or three-sided borderless page.
constexpr std::int16_t kPaperSizeNeverOnRoll = 260;

// The count-first list as signed 16-bit numbers (empty when the count is not
// positive; never more than the published capacity).
std::vector<Number> shortsOf(const accessors::ValueList& list) {
  // Entry 0 is the count and the values start at 1, so a list beginning 3, 9, 1, 4 yields 9, 1 and
  // 4. The limit keeps a larger count from reading past the array.
  const int count = std::min<int>(list[0], static_cast<int>(accessors::kValueListCapacity));
  std::vector<Number> values;
  for (int i = 1; i <= count; ++i) values.emplace_back(list[i]);
  return values;
}

// For queries whose callers should see an empty list as no answer. rollWidthInfoForMediaSupply
// does not use it and returns an empty vector instead.
NumberList nullWhenEmpty(std::vector<Number> values) {
  if (values.empty()) return std::nullopt;
  return values;
}

platform::Value customLimits(const tagQKPaperSize& record) {
  platform::Dictionary limits;
  // checkOverMaxRollWidthAndUnderMinRollWidth reads the two width keys back by name, so a renamed
  // key must be changed there too. The record's heights are published as lengths.
  limits.set("MinCustomWidth", Number(record.customMinWidth));
  limits.set("MaxCustomWidth", Number(record.customMaxWidth));
  limits.set("MinCustomLength", Number(record.customMinHeight));
  limits.set("MaxCustomLength", Number(record.customMaxHeight));
  return limits;
}

// The paper list and the record have to come from the same accessor call, as the custom limits
// belong to the supply that was asked about.
platform::Value paperSizeInfo(const accessors::ValueList& papers, const tagQKPaperSize& record) {
  platform::Dictionary info;
  info.set("PaperSizeList", platform::Array(shortsOf(papers)));
  info.set("CustomPaperInfo", customLimits(record));
  return info;
}

// A length in 0.01 mm in points.
double points(double hundredthsOfMillimetre) {
  return platform::units::pointsFromHundredths(hundredthsOfMillimetre);
}

// Whether a is shorter than b beyond the paper tables' tolerance (both in
// points).
bool shorterBeyondTolerance(double a, double b) {
  // Starts at 0, so only an explicit -1 counts as shorter; lengths that compare as equal within
  // the tolerance do not.
  int result = 0;
  QKPaperCompareLength(&result, a, b);
  return result == -1;
}

// Rounding to what the user sees: whole tenths of a millimetre (the result in
// 0.01 mm) or hundredths of an inch (the result in inches).
double toTenthsOfMillimetre(double x) { return std::trunc((x + 5.0) / 10.0) * 10.0; }
double toHundredthsOfInch(double x) { return std::trunc((x / 2540.0 + 0.005) * 100.0) / 100.0; }

// The accessor's roll for one side of a paper size is rollWidth; with the
// custom roll in the settings, that side is the custom roll width.
enum class PaperSide { width, length };
// Compares in one of two ways: roll IDs from the accessor's table for an ordinary roll, or actual
// lengths for the custom roll.
bool matchesRoll(const ZEPPrintCapabilities2& model, const Number& paperSize,
                 const Number& rollWidth, PaperSide side) {
  if (model.base() == nullptr) return false;
  std::int16_t widthRoll = 0;
  std::int16_t lengthRoll = 0;
  unsigned char overSize = 0;
  const std::int16_t size = printmodel::shortValue(paperSize);
  // This lookup must succeed for the custom roll too, although its roll values are then not used.
  // A size the accessor cannot answer for never matches.
  if (model.base()->GetPaperSizeInfo(size, &widthRoll, &lengthRoll, &overSize) != 0) return false;
  const auto& settings = model.printSettings();
  const bool customRoll =
      settings != nullptr && printmodel::shortValue(settings->rollWidth()) == kCustomRollWidth;
  if (!customRoll) {
    return (side == PaperSide::width ? widthRoll : lengthRoll) == printmodel::shortValue(rollWidth);
  }
  QKPaperSize paper{};
  // With the custom roll the rollWidth argument is ignored. The chosen side must equal the custom
  // width exactly, without the tolerance used in the rotate checks.
  if (QKPaperGetPaperSize(size, &paper) != 0) return false;
  return (side == PaperSide::width ? paper.width : paper.height) ==
         settings->customRollWidth().intValue();
}

}  // namespace

// Needs a record left by an earlier query and hands it to the accessor, so the shared record may
// change although the method is const. The media list is only there because the call requires it.
platform::Value ZEPPrintCapabilities2::paperSizeInfoForMediaSupply(const Number& supply) const {
  if (base_ == nullptr || lpqkPAPERSIZE_ == nullptr) return {};
  accessors::ValueList media{};
  accessors::ValueList papers{};
  if (base_->GetMediaSupplyInfo(printmodel::shortValue(supply), media, papers, lpqkPAPERSIZE_) !=
      0) {
    return {};
  }
  return paperSizeInfo(papers, *lpqkPAPERSIZE_);
}

NumberList ZEPPrintCapabilities2::mediaTypesAvailableForMediaSupply(const Number& supply) const {
  if (base_ == nullptr || supply.isNull()) return std::nullopt;
  const std::int16_t asked = printmodel::shortValue(supply);
  // Answers are kept only if the accessor's cache flag is set. The key is the 16-bit supply, the
  // same value the accessor is asked with.
  const bool keeps = base_->cacheFlag() != 0;
  if (keeps) {
    if (auto kept = mediaTypesBySupply_.find(asked); kept != mediaTypesBySupply_.end())
      return kept->second;
  }
  accessors::ValueList media{};
  accessors::ValueList papers{};
  NumberList types;
  // Passing null for the record keeps this query away from lpqkPAPERSIZE_, so it also works before
  // any record exists.
  if (base_->GetMediaSupplyInfo(asked, media, papers, nullptr) == 0) {
    const int count = std::min<int>(media[0], static_cast<int>(accessors::kValueListCapacity));
    if (count > 0) {
      // The list is created only when there is at least one entry, so a failed call and a count of
      // zero both give an empty optional.
      types.emplace();
      for (int i = 1; i <= count; ++i)
        types->push_back(convertMediaIDNumFrom16bitTo32bit(media[i]));
    }
  }
  // Failures are kept as well, so a supply without media types is not asked about again.
  if (keeps) mediaTypesBySupply_[asked] = types;
  return types;
}

// Gives the same dictionary as paperSizeInfoForMediaSupply but takes it from the driver's supply
// information.
platform::Value ZEPPrintCapabilities2::paperSizeInfoForMediaSupplyAndDriver(
    const Number& supply) const {
  if (base_ == nullptr || lpqkPAPERSIZE_ == nullptr) return {};
  accessors::ValueList media{};
  accessors::ValueList papers{};
  if (base_->GetDriverMediaSupplyInfo(printmodel::shortValue(supply), media, papers,
                                      lpqkPAPERSIZE_) != 0) {
    return {};
  }
  return paperSizeInfo(papers, *lpqkPAPERSIZE_);
}

platform::Value ZEPPrintCapabilities2::customPaperInfo() const {
  if (base_ == nullptr || lpqkPAPERSIZE_ == nullptr) return {};
  // Asks for the custom-size limits without naming a supply, so they are not tied to the one in
  // the settings.
  if (base_->GetDriverSupportUserDefSize(lpqkPAPERSIZE_) != 0) return {};
  return customLimits(*lpqkPAPERSIZE_);
}

NumberList ZEPPrintCapabilities2::paperSizesAvailableForAutoDuplex() const {
  if (base_ == nullptr) return std::nullopt;
  accessors::ValueList papers{};
  // The status has three outcomes: 0 uses the accessor's list, kAccessorNoDefault goes on to the
  // device information, and any other status means no answer.
  const int status = base_->GetDuplexAutoInfo(papers, lpqkPAPERSIZE_);
  if (status == 0) return nullWhenEmpty(shortsOf(papers));
  if (status != accessors::kAccessorNoDefault) return std::nullopt;
  // Models whose tables carry no automatic-duplex information.
  CDICommonDeviceInfo device{};
  // The fixed list below applies only if the device information is found and its fallback field is
  // exactly 1.
  if (CDIGetCommonDeviceInfoWithModelID(printmodel::shortValue(modelID()), &device) != 0 ||
      device.autoDuplexFallback != 1) {
    return std::nullopt;
  }
  return std::vector<Number>{Number(std::int16_t{1}),  Number(std::int16_t{3}),
                             Number(std::int16_t{8}),  Number(std::int16_t{13}),
                             Number(std::int16_t{20}), Number(std::int16_t{57}),
                             Number(std::int16_t{51}), Number(std::int16_t{55})};
}

NumberList ZEPPrintCapabilities2::discTrayInfo() const {
  if (base_ == nullptr || lpqkPAPERSIZE_ == nullptr) return std::nullopt;
  // Tray value 10 means no disc tray. An accessor that finds none leaves the
  // record's tray form as it was, so a tray form of an earlier answer must
  // not be read as this one's.
  lpqkPAPERSIZE_->trayForm.trayValue = 10;
  // A failing call and a tray value still at 10 both mean that there is no tray, which is why the
  // marker has to be written before the call.
  if (base_->GetDiscTrayInfo(lpqkPAPERSIZE_) != 0 || lpqkPAPERSIZE_->trayForm.trayValue == 10) {
    return std::nullopt;
  }
  return std::vector<Number>{Number(lpqkPAPERSIZE_->trayForm.values[0]),
                             Number(lpqkPAPERSIZE_->trayForm.values[1])};
}

// Filters the available sizes by asking the accessor about each one. The order is kept, and a size
// whose lookup fails is left out without ending the search.
std::vector<Number> ZEPPrintCapabilities2::getPaperSizeForOverSize() const {
  std::vector<Number> overSizes;
  const NumberList sizes = getAvailableValues(10);
  if (!sizes || base_ == nullptr) return overSizes;
  for (const auto& size : *sizes) {
    std::int16_t widthRoll = 0;
    std::int16_t lengthRoll = 0;
    unsigned char overSize = 0;
    if (base_->GetPaperSizeInfo(printmodel::shortValue(size), &widthRoll, &lengthRoll, &overSize) ==
            0 &&
        overSize != 0) {
      overSizes.push_back(size);
    }
  }
  return overSizes;
}

std::vector<Number> ZEPPrintCapabilities2::rollWidthInfoForMediaSupply() const {
  if (base_ == nullptr) return {};
  accessors::ValueList widths{};
  // The call needs a place for the default width, but the value is not used here. No accessor, a
  // failed call and an empty list all look the same to the caller.
  std::int16_t defaultWidth = -1;
  if (base_->GetRollWidthInfoForMediaSupply(
          settingOr(&ZEPPrintSettings2::mediaSupply, "KLVQMediaSupply"), widths, &defaultWidth) !=
      0) {
    return {};
  }
  return shortsOf(widths);
}

NumberList ZEPPrintCapabilities2::rollWidthAvailableForBorderless() const {
  if (base_ == nullptr) return std::nullopt;
  accessors::ValueList widths{};
  std::int16_t defaultWidth = -1;
  // defRollWidthAvailableForBorderless makes the same call with the same arguments and returns the
  // default width instead. The two must stay in step, or the default might not belong to this
  // list.
  if (base_->GetRollWidthInfoForMargin(2, 1, widths, &defaultWidth) != 0) return std::nullopt;
  return nullWhenEmpty(shortsOf(widths));
}

Number ZEPPrintCapabilities2::defRollWidthAvailableForBorderless() const {
  if (base_ == nullptr) return {};
  accessors::ValueList widths{};
  std::int16_t defaultWidth = -1;
  if (base_->GetRollWidthInfoForMargin(2, 1, widths, &defaultWidth) != 0) return {};
  // If the call succeeds without setting a default, the caller receives the initial -1, not a null
  // Number.
  return Number(defaultWidth);
}

Number ZEPPrintCapabilities2::checkOverMaxRollWidthAndUnderMinRollWidth(const Number& width) const {
  // The optional has two levels: the outer one tells whether the limits were looked up, the inner
  // one whether there are any.
  if (!defaultSupplyWidthLimits_) {
    const platform::Value info = paperSizeInfoForMediaSupply(defValueForKey("KLVQMediaSupply"));
    // Filling the outer level before looking at the result records a failed lookup too, so it is
    // not repeated on the next call.
    defaultSupplyWidthLimits_.emplace();
    if (!info.isNull()) {
      const platform::Value& limits = info["CustomPaperInfo"];
      defaultSupplyWidthLimits_->emplace(CustomWidthLimits{limits["MinCustomWidth"].intValue(),
                                                           limits["MaxCustomWidth"].intValue()});
    }
  }
  // Without the supply's limits there is nothing to clamp to.
  if (!*defaultSupplyWidthLimits_) return width;
  const CustomWidthLimits& limits = **defaultSupplyWidthLimits_;
  // With limits of 20000 and 60000, a width of 70000 becomes 60000 and 10000 becomes 20000. A
  // width on a limit or between them is returned unchanged.
  if (width.intValue() > limits.maximum) return Number(limits.maximum);
  if (width.intValue() < limits.minimum) return Number(limits.minimum);
  return width;
}

bool ZEPPrintCapabilities2::isPaperWidthMatchedWithRollWidth(const Number& paperSize,
                                                             const Number& rollWidth) const {
  return matchesRoll(*this, paperSize, rollWidth, PaperSide::width);
}

// The counterpart for a turned page, where the length lies across the roll.
bool ZEPPrintCapabilities2::isPaperLengthMatchedWithRollWidth(const Number& paperSize,
                                                              const Number& rollWidth) const {
  return matchesRoll(*this, paperSize, rollWidth, PaperSide::length);
}

// --- rotate and three-sided checks ------------------------------------------------------

bool ZEPPrintCapabilities2::answersWithoutRoll() const {
  // Tells the checks below whether they can answer without looking at the roll. When it returns
  // true, the rotate checks allow the page and the three-sided check refuses it. A fitRoll of 1
  // always requires the roll.
  if (setting(&ZEPPrintSettings2::fitRoll) == 1) return false;
  const Number scaling = zepPrintInfo_->pageToPaperScaleToFit();
  // The roll matters only if the scaling is exactly 2 and the paper is not the suggested one; a
  // missing scaling value counts as not needing it.
  return scaling.isNull() || scaling.intValue() != 2 || zepPrintInfo_->suggestedPaper().boolValue();
}

// Gives the roll's width in 0.01 mm and whether it is the custom roll. The rotate check with
// rounding needs that flag, because it leaves table widths unrounded.
std::optional<ZEPPrintCapabilities2::RollForChecks> ZEPPrintCapabilities2::rollForChecks() const {
  std::int64_t width = 0;
  const int status = QKRollFindWithQKRollID(setting(&ZEPPrintSettings2::rollWidth), &width);
  if (status == 0) return RollForChecks{static_cast<double>(width), false};
  // Any other error gives no roll at all, and the three checks then answer false.
  if (status != kQKPaperErrNotFound) return std::nullopt;
  // A roll the table does not know is the custom roll.
  const Number customWidth =
      printSettings_ != nullptr ? printSettings_->customRollWidth() : Number();
  // The custom width is brought within the limits of the default supply, so the checks may work
  // with a different width than the one entered.
  const Number clamped = checkOverMaxRollWidthAndUnderMinRollWidth(customWidth);
  return RollForChecks{static_cast<double>(clamped.intValue()), true};
}

// The width is not used, because a turned page lies with its length across the roll.
bool ZEPPrintCapabilities2::isRotatePage90DegSupportedWithoutAlert(double /*width*/,
                                                                   double length) const {
  if (answersWithoutRoll()) return true;
  const auto roll = rollForChecks();
  if (!roll) return false;
  const std::int16_t paperSize = setting(&ZEPPrintSettings2::vqPaperSize);
  if (paperSize == kPaperSizeNeverOnRoll) return false;
  // Standard sizes are compared directly, and a length equal to the roll width fits. A custom size
  // may exceed the roll by as much as the tolerance allows.
  if (paperSize != kCustomPaperSizeID) return roll->width >= length;
  return !shorterBeyondTolerance(points(roll->width), points(length));
}

bool ZEPPrintCapabilities2::isRotatePage90DegSupportedWithoutAlertAdaptSystemError(
    double length, bool isMetric) const {
  if (answersWithoutRoll()) return true;
  const auto roll = rollForChecks();
  if (!roll) return false;
  double width = roll->width;
  // Lengths in 0.01 mm, except rounded inch values of a custom roll.
  bool inInches = false;
  // Only a custom roll is rounded, and the page length with it, so both are compared as the user
  // sees them. In metric, a roll of 29700 and a length of 29704 both become 29700 and fit, while
  // 29705 becomes 29710.
  if (roll->custom) {
    if (isMetric) {
      width = toTenthsOfMillimetre(width);
      length = toTenthsOfMillimetre(length);
    } else {
      width = toHundredthsOfInch(width);
      length = toHundredthsOfInch(length);
      inInches = true;
    }
  }
  const std::int16_t paperSize = setting(&ZEPPrintSettings2::vqPaperSize);
  if (paperSize == kPaperSizeNeverOnRoll) return false;
  // Valid in either unit, since width and length were converted together.
  if (paperSize != kCustomPaperSizeID) return width >= length;
  // Inches become points by multiplying by 72. points() expects 0.01 mm and would give wrong
  // values here.
  if (inInches) return !shorterBeyondTolerance(width * 72.0, length * 72.0);
  return !shorterBeyondTolerance(points(width), points(length));
}

bool ZEPPrintCapabilities2::isRotatePage90DegChkBoxSupported(double width, double length) const {
  // Turning is offered only for a page longer than it is wide, so a square page never gets it.
  // This does not check whether the turned page fits; isRotatePage90DegSupported adds that.
  return isCurrentMediaSupplyRollSupported() &&
         (setting(&ZEPPrintSettings2::bannerPrinting) == 1 ||
          setting(&ZEPPrintSettings2::marginType) == 1) &&
         length > width;
}

bool ZEPPrintCapabilities2::isRotatePage90DegSupported(double width, double length) const {
  return isRotatePage90DegChkBoxSupported(width, length) &&
         isRotatePage90DegSupportedWithoutAlert(width, length);
}

bool ZEPPrintCapabilities2::isThreeSidedBorderlessSupportedWithoutAlert(double width, double length,
                                                                        int rotate90State) const {
  // The opposite answer to the rotate checks: if the roll need not be considered, there is no
  // three-sided borderless printing.
  if (answersWithoutRoll()) return false;
  const auto roll = rollForChecks();
  if (!roll) return false;
  // State 2 puts the page's length across the roll; every other state uses the width.
  const double across = rotate90State == 2 ? length : width;
  const std::int16_t paperSize = setting(&ZEPPrintSettings2::vqPaperSize);
  if (paperSize == kPaperSizeNeverOnRoll) return false;
  // The page must be wider than the roll, and an equal width is not enough. For the same side this
  // is the reverse of the rotate check, so a page that fits the roll does not qualify.
  if (paperSize != kCustomPaperSizeID) return across > roll->width;
  return shorterBeyondTolerance(points(roll->width), points(across));
}

// --- paper-size names and the cut-sheet supply --------------------------------------------

bool ZEPPrintCapabilities2::isCurrentPaperSizeCutPaperSupported(const Number& paperSize) const {
  if (paperSize.isNull()) return false;
  // The supply that stands for cut sheets depends on the product series, so the same paper size
  // can be looked up under 7 on one model and under 70 on another.
  const Number cutSupply(static_cast<std::int16_t>(isProductTypeNimbraSeries() ? 7 : 70));
  return printmodel::listContains(paperSizeAvailableForMediaSupply(cutSupply),
                                  printmodel::shortValue(paperSize));
}
