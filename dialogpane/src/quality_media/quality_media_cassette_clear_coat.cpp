// QualityMediaPDE2: which of an upper/lower cassette pair the current paper
// goes to (and the hint naming it), the paper allocation default stored once
// per printer, and the clear-coat checks that run after a change of media
// type, print quality, print mode or grey scale.
#include <algorithm>
#include <cmath>

#include "dialogpane/quality_media_pde.h"
#include "dialogpane/shell_helpers.h"
#include "panel_values.h"
#include "platform/core/system.h"
#include "platform/ui/alert.h"
#include "printercore/settings.h"

namespace {

using dialogpane::qm::shortOf;
using platform::Value;

// Finds the cassette by comparing the ticket's paper size with the limits each cassette reports,
// and turns the answer into the hint text. The three clear-coat checks share a convention: 99
// means no question was put, and otherwise the answer is the button pressed in the alert. When the
// print quality does not suit clear coat, they either ask through askClearCoatChange or raise the
// quality without asking. Their changes go into the settings store; no ticket update is made here.
constexpr std::int16_t kCassetteAuto = 40;
constexpr std::int16_t kUpperCassette = 41;
constexpr std::int16_t kLowerCassette = 42;
constexpr std::int16_t kCassetteCustomPaperSize = 256;
constexpr std::int16_t kA4 = 3;
constexpr std::int16_t kLetter = 13;
constexpr std::int16_t kClearCoatCustomArea = 3;
constexpr std::int16_t kClearCoatCustomMode = 2;
constexpr std::int16_t kCustomPrintMode = 5;

// Hundredths of a millimetre in dots at 600 dpi, rounded up.
double dots(double hundredthsOfMillimetre) {
  // An inch is 2540 hundredths of a millimetre, so 29700 gives 7015.7 and becomes 7016 dots. 29701
  // also gives 7016, so sizes that differ by less than a dot can compare as equal.
  return std::ceil(hundredthsOfMillimetre * 600.0 / 2540.0);
}

// Lengths and widths in hundredths of a millimetre, the unit that dots expects. The minimums serve
// only to clamp custom sizes.
struct CassetteLimits {
  double maxLength, minLength, maxWidth, minWidth;
};

std::optional<CassetteLimits> limitsOf(const Value& paperSizeInfo) {
  const Value& custom = paperSizeInfo["CustomPaperInfo"];
  // A supply that reports no custom limits cannot be compared, and the caller then gives no
  // cassette at all.
  if (custom.asDictionary() == nullptr) return std::nullopt;
  return CassetteLimits{
      custom["MaxCustomLength"].doubleValue(), custom["MinCustomLength"].doubleValue(),
      custom["MaxCustomWidth"].doubleValue(), custom["MinCustomWidth"].doubleValue()};
}

}  // namespace

// --- the cassette pair -----------------------------------------------------------------------

Value QualityMediaPDE2::upperOrLowerCassetteType() const {
  // A null result means that no cassette can be named. Only the number of supplies in the list is
  // checked; the two cassettes are then queried by their fixed numbers, 41 and 42.
  const auto pair = printCapabilities_->mediaSuppliesForCassetteAuto();
  if (!pair || pair->size() != 2) return {};
  const Value upperInfo = printCapabilities_->paperSizeInfoForMediaSupply(Value(kUpperCassette));
  const Value lowerInfo = printCapabilities_->paperSizeInfoForMediaSupply(Value(kLowerCassette));
  if (upperInfo.isNull() || lowerInfo.isNull()) return {};
  const auto lower = limitsOf(lowerInfo);
  const auto upper = limitsOf(upperInfo);
  if (!lower || !upper) return {};

  std::vector<printmodel::Number> sizes;
  if (const auto list = printCapabilities_->capabilityValuesForKey("PageSize")) sizes = *list;
  const Value paper = ticket_->paperSizeSysInfo(sizes);
  double height = paper["CurrentSysPaperHeight"].doubleValue();
  double width = paper["CurrentSysPaperWidth"].doubleValue();
  // A custom size is first brought into the range that both cassettes cover together, from the
  // smaller minimum to the larger maximum. Standard sizes are compared as they are.
  if (shortOf(paper["CurrentSysqkPaperSize"]) == kCassetteCustomPaperSize) {
    height = std::clamp(height, std::min(upper->minLength, lower->minLength),
                        std::max(upper->maxLength, lower->maxLength));
    width = std::clamp(width, std::min(upper->minWidth, lower->minWidth),
                       std::max(upper->maxWidth, lower->maxWidth));
  }
  std::int16_t cassette;
  // When the upper cassette is the wider one, length alone decides. Otherwise the paper must fit
  // the upper in both directions or it goes to the lower. With an upper maximum of 21600 wide by
  // 35600 long and a wider lower one, 21000 by 29700 goes to the upper and 29700 by 42000 to the
  // lower.
  if (lower->maxWidth < upper->maxWidth)
    cassette = dots(upper->maxLength) >= dots(height) ? kUpperCassette : kLowerCassette;
  else if (dots(upper->maxLength) < dots(height))
    cassette = kLowerCassette;
  else
    cassette = dots(upper->maxWidth) >= dots(width) ? kUpperCassette : kLowerCassette;
  return Value(cassette);
}

void QualityMediaPDE2::setUpperOrLowerCassetteTypeString() {
  if (o_.cassetteFeederText == nullptr) return;
  // Cleared before the tests, so a hint from an earlier paper or supply does not linger when one
  // of them fails. The name is shown only while the supply is 40.
  o_.cassetteFeederText->setStringValue("");
  const Value cassette = upperOrLowerCassetteType();
  if (cassette.isNull() ||
      shortOf(currentSettings_->valueForKey("KLVQMediaSupply")) != kCassetteAuto)
    return;
  if (shortOf(cassette) == kUpperCassette)
    o_.cassetteFeederText->setStringValue(upperCassetteName_);
  if (shortOf(cassette) == kLowerCassette)
    o_.cassetteFeederText->setStringValue(lowerCassetteName_);
}

// --- the paper allocation default --------------------------------------------------------------

std::int16_t QualityMediaPDE2::paperAllocationDefaultSize() {
  const platform::LocaleInfo locale = platform::currentLocale();
  // Has to come before the metric test: Canada uses the metric system but Letter paper, so en_CA
  // and fr_CA would otherwise get A4.
  if (locale.identifier.find("_CA") != std::string::npos) return kLetter;
  return locale.usesMetricSystem ? kA4 : kLetter;
}

void QualityMediaPDE2::getPaperAllocationAndSaveSize() {
  const auto uri = printCapabilities_->deviceURI();
  if (!uri || uri->empty()) return;
  // Any non-zero answer counts as an existing record, which is left alone. paperAllocSizeDef_ is
  // then not set here.
  if (VQUtilsCopyPaperAllocationSettingsWithDeviceURI(modelID(), uri->c_str())) return;
  paperAllocSizeDef_ = paperAllocationDefaultSize();
  const platform::Dictionary record{{"Media", printCapabilities_->defValueForKey("KLVQMediaType")},
                                    {"Size", Value(paperAllocSizeDef_)}};
  // A failed store is not reported: the next opening tries again.
  VQUtilsSetPaperAllocationSettingsWithDeviceURI(modelID(), uri->c_str(), &record);
}

// --- clear-coat checks -------------------------------------------------------------------------

void QualityMediaPDE2::askClearCoatChange(int message, const Value& area, const Value& customMode,
                                          long* answer) {
  *answer = ZEPRunAlertPanel(text("KLVQPDEMessage", static_cast<std::int16_t>(message)),
                             text("KLVQPDEMessage", 53), text("KLVQPDEMessage", 74),
                             text("KLVQPDEMessage", 7), std::nullopt);
  // Only the second button applies the change; after any other the settings stay as they were. The
  // pressed button reaches the caller through answer in either case, and no validation is run
  // here.
  if (*answer != platform::ui::Alert::SecondButton) return;
  currentSettings_->setValue(area, "KLVQClearCoatArea");
  currentSettings_->setValue(customMode, "KLVQClearCustomMode");
  currentSettings_->setValue(area, "KLVQClearInkMode");
}

// Raises the print quality to the best one the clear-coat custom area
// allows (the list's last). validationID: the cascade's ID, or none to pick
// 8 for the custom print mode and 5 otherwise.
void QualityMediaPDE2::raisePrintQualityForClearCoat(const printmodel::NumberList& allowed,
                                                     const Value& area,
                                                     std::optional<int> validationID) {
  // With no list or an empty one there is no last entry to take, so the settings stay unchanged.
  if (!allowed || allowed->empty()) return;
  const Value best = allowed->back();
  const Value mode = printModeValue();
  const bool customMode = shortOf(mode) == kCustomPrintMode;
  // The custom print mode stores the quality itself and the matching slider position. The other
  // modes store only a position under the mode's own key.
  if (customMode) {
    currentSettings_->setValue(best, "KLVQPrintQuality");
    currentSettings_->setValue(tkConverter_->printQualitySliderFromPQ(best), "KLVQPQualitySlider");
  } else {
    const auto threeMap = printCapabilities_->threeMapPrintQuality();
    Value position;
    // Positions count from 1: a best quality at index 2 of the map gives 3, and one not in the map
    // gives 1. With an empty map the position stays null and is stored so.
    if (!threeMap.empty()) {
      const auto at = std::find(threeMap.begin(), threeMap.end(), best);
      position =
          Value(static_cast<std::int16_t>(at == threeMap.end() ? 1 : at - threeMap.begin() + 1));
    }
    currentSettings_->setValue(position, printModeMappedKey_);
  }
  currentSettings_->setValue(area, "KLVQClearCoatArea");
  currentSettings_->setValue(area, "KLVQClearInkMode");
  showHideDetailPrintQuality(printModeValue(), true);
  // Runs after all the values above are stored, so it judges the new quality and area together.
  currentSettings_->validateSettingsWithUpdatedID(validationID.value_or(customMode ? 8 : 5));
}

long QualityMediaPDE2::isClearCoatCustomAvailable(const printmodel::NumberList& allowed,
                                                  const Value& area, const Value& customMode) {
  const Value quality = currentSettings_->valueForKey("KLVQPrintQuality");
  // A quality already in the list needs no change. Otherwise the user is asked only for area 3
  // with custom mode 2.
  if (printmodel::listContains(allowed, shortOf(quality))) return 99;
  if (shortOf(area) != kClearCoatCustomArea || shortOf(customMode) != kClearCoatCustomMode)
    return 99;
  long answer = 99;
  askClearCoatChange(52, area, customMode, &answer);
  return answer;
}

long QualityMediaPDE2::isClearCoatCustomAvailable2(const printmodel::NumberList& allowed,
                                                   const Value& area, const Value& customMode) {
  // Without a list there is no quality to raise to, so the user is asked, with message 51.
  if (!allowed) {
    if (shortOf(area) != kClearCoatCustomArea || shortOf(customMode) != kClearCoatCustomMode)
      return 99;
    long answer = 99;
    askClearCoatChange(51, area, customMode, &answer);
    return answer;
  }
  const Value quality = currentSettings_->valueForKey("KLVQPrintQuality");
  if (printmodel::listContains(allowed, shortOf(quality))) return 99;
  if (shortOf(area) != kClearCoatCustomArea) return 99;
  // With a list nothing is asked: the quality is raised for area 3 whatever the custom mode, and
  // the caller still receives 99.
  raisePrintQualityForClearCoat(allowed, area, std::nullopt);
  return 99;
}

long QualityMediaPDE2::isClearCoatCustomAvailable3(const printmodel::NumberList& allowed,
                                                   const Value& area, const Value& customMode) {
  long answer = 99;
  // As in the second check, a missing list leads to the question, but with message 52.
  if (!allowed) {
    if (shortOf(area) == kClearCoatCustomArea && shortOf(customMode) == kClearCoatCustomMode)
      askClearCoatChange(52, area, customMode, &answer);
    return answer;
  }
  const Value quality = currentSettings_->valueForKey("KLVQPrintQuality");
  if (printmodel::listContains(allowed, shortOf(quality))) return 99;
  if (shortOf(area) != kClearCoatCustomArea) return 99;
  // In print mode 5 the quality is raised without asking and the custom mode plays no part.
  if (shortOf(printModeValue()) == kCustomPrintMode) {
    raisePrintQualityForClearCoat(allowed, area, 8);
    return 99;
  }
  // In the other print modes the user is asked, but only with custom mode 2. Area 3 with custom
  // mode 1 thus returns 99 and changes nothing.
  if (shortOf(customMode) != kClearCoatCustomMode) return 99;
  askClearCoatChange(52, area, customMode, &answer);
  return answer;
}
