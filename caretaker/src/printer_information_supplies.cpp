// The printer information's supply and settings sections: ink levels and
// tanks, waste ink, cartridges, ink detection, battery, the power panel's
// pop-ups and the custom settings.
#include "caretaker/VQPrinterInformation.h"

#include "list_values.h"
#include "platform/core/bundle.h"
#include "platform/ui/image.h"

namespace caretaker {

namespace {
constexpr std::string_view kInkLevel = "InkLevel";
constexpr std::string_view kInkCartridge = "InkCartridge";
constexpr std::string_view kRemaining = "RemainingInkLevelSetting";
constexpr std::string_view kResetCounter = "ZEPUtilityResetInkCounter";
constexpr std::string_view kInkDetection = "ZEPUtilitySetInkDetection";
constexpr std::string_view kPowerSetting = "PowerSetting";
constexpr std::string_view kAutoPower = "ZEPUtilityAutoPower";
constexpr std::string_view kCustom = "CustomSetting";
// The parent node for the two names below: in the custom settings the off and on functions sit
// inside it, not directly under kCustom.
constexpr std::string_view kSetAutoPower = "ZEPUtilitySetAutoPower";
constexpr std::string_view kSetAutoPowerOff = "ZEPUtilitySetAutoPowerOff";
constexpr std::string_view kSetAutoPowerOn = "ZEPUtilitySetAutoPowerOn";

using ImagePointer = VQPrinterInformation::ImagePointer;

// The TIFF resource "<baseName><suffix>.tif" of the main bundle.
ImagePointer tifResource(std::optional<std::string_view> baseName, std::string_view suffix) {
  // A missing base name ends here, so the image getters can pass on a node without an "Image"
  // text. With a name, "Cyan" and "Glass" ask for "CyanGlass" of type tif.
  if (!baseName) return nullptr;
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return nullptr;
  return platform::ui::Image::fromBundle(**bundle, std::string(*baseName) + std::string(suffix),
                                         "tif");
}

// The status marks by number: 1 "Caution", 2 "Question", 3 "Stop".
ImagePointer statusMark(std::int64_t status) {
  switch (status) {
    case 1: return platform::ui::Image::named("Caution");
    case 2: return platform::ui::Image::named("Question");
    case 3: return platform::ui::Image::named("Stop");
    // Any other number, 0 included, has no mark, and the caller gets null.
    default: return nullptr;
  }
}

// The index of the first entry whose integer value is minutes; 0 when none.
std::int64_t indexOfMinutes(const platform::Array* popup, std::int64_t minutes) {
  // No list is treated like a list without a match. In the list 5, 10, 30 the value 10 gives index
  // 1, while 99 gives 0, the same answer as for 5, so a result of 0 does not prove that the value
  // was found.
  if (popup == nullptr) return 0;
  for (std::size_t i = 0; i < popup->size(); ++i)
    if ((*popup)[i].intValue() == minutes) return static_cast<std::int64_t>(i);
  return 0;
}

// The integer value at index; 0 outside the list.
std::int64_t minutesAt(const platform::Array* popup, std::int64_t index) {
  // The negative test must stand before the cast, which would turn -1 into a huge number. For the
  // list 5, 10, 30 index 2 gives 30 and index 3 gives 0.
  if (popup == nullptr || index < 0 || static_cast<std::uint64_t>(index) >= popup->size())
    return 0;
  return (*popup)[static_cast<std::size_t>(index)].intValue();
}
}  // namespace

// ---- Ink level.
std::optional<std::vector<std::string>> VQPrinterInformation::inkLevelSupportInkNames() const {
  // Returns the keys of "SupportInk"; each can be passed to inkLevelSupportInk or to the getters
  // built on it. No dictionary gives nullopt, an empty one an empty vector.
  const auto* inks = dictionaryAt({kInkLevel, "SupportInk"});
  if (inks == nullptr) return std::nullopt;
  return inks->keys();
}
// Finds the node of one ink, from which the name, type, image, colour and spacing getters below
// all read. Null means that no ink was given or that it has no dictionary in the list.
const platform::Dictionary* VQPrinterInformation::inkLevelSupportInk(Text ink) const {
  return ink ? dictionaryAt({kInkLevel, "SupportInk", *ink}) : nullptr;
}
std::optional<std::string> VQPrinterInformation::inkDisplayNameWithColorName(Text ink) const {
  const auto* node = inkLevelSupportInk(ink);
  return node ? stringCopyOf(node->find("Name")) : std::nullopt;
}
std::optional<std::string> VQPrinterInformation::inkTankImageTypeWithColorName(Text ink) const {
  const auto* node = inkLevelSupportInk(ink);
  return node ? stringCopyOf(node->find("Type")) : std::nullopt;
}
ImagePointer VQPrinterInformation::inkTankImageWithColorName(Text ink) const {
  const auto* node = inkLevelSupportInk(ink);
  return node ? tifResource(stringOf(node->find("Image")), "") : nullptr;
}
// Uses the same "Image" name as the plain tank image and adds "Glass", so each ink needs just one
// name in the list for both resources.
ImagePointer VQPrinterInformation::inkTankGlassImageWithColorName(Text ink) const {
  const auto* node = inkLevelSupportInk(ink);
  return node ? tifResource(stringOf(node->find("Image")), "Glass") : nullptr;
}
std::optional<std::vector<Colour>> VQPrinterInformation::inkColorArrayWithColorName(
    Text ink) const {
  const auto* node = inkLevelSupportInk(ink);
  const auto* texts = node ? arrayOf(node->find("Color")) : nullptr;
  // An ink without a "Color" array gives nullopt; an array without usable entries gives an empty
  // vector instead.
  if (texts == nullptr) return std::nullopt;
  std::vector<Colour> colours;
  // Entries that are not text are skipped, so the vector can be shorter than the array and
  // positions in the two need not match.
  for (const auto& entry : *texts)
    if (const auto text = stringOf(&entry)) colours.push_back(colourFromString(text));
  return colours;
}
// The space stored for this one ink, 0 when absent; inkSpace below is a value of the whole panel
// with a different default.
std::int64_t VQPrinterInformation::inkSpaceFromPreviousInktankWithColorName(Text ink) const {
  const auto* node = inkLevelSupportInk(ink);
  return node ? int64Of(node->find("Space")) : 0;
}
// Falls back to 1.0, which leaves sizes as they are when the list gives no factor.
double VQPrinterInformation::inkMagnification() const {
  const auto* value = valueAt({kInkLevel, "Magnification"});
  return value ? value->doubleValue() : 1.0;
}
std::int32_t VQPrinterInformation::inkSpace() const {
  const auto* value = valueAt({kInkLevel, "Space"});
  // The panel's spacing is 10 when the list does not set it, so a stored 0 and a missing key give
  // different results here.
  return value ? value->int32Value() : 10;
}
bool VQPrinterInformation::inkGradation() const {
  return flagOf(valueAt({kInkLevel, "Gradation"}));
}
bool VQPrinterInformation::aboutInkBtnHide() const {
  return flagOf(valueAt({kInkLevel, "ZEPUtilityAboutInkHide"}));
}
// Static, as it needs nothing from the loaded list: the status value is read as an integer and
// mapped by statusMark, so 2 gives "Question". A null status gives null.
ImagePointer VQPrinterInformation::inkIconWithIconStatus(const platform::Value* status) {
  return status ? statusMark(status->intValue()) : nullptr;
}
const platform::Dictionary* VQPrinterInformation::inkLevelSupportWasteInks() const {
  return dictionaryAt({kInkLevel, "SupportWasteInk"});
}
// The counterpart of inkLevelSupportInk for waste ink, read from "SupportWasteInk"; the name and
// colour getters for waste ink start from it.
const platform::Dictionary* VQPrinterInformation::wasteInkDicWithName(Text waste) const {
  return waste ? dictionaryAt({kInkLevel, "SupportWasteInk", *waste}) : nullptr;
}
std::optional<std::string> VQPrinterInformation::wasteInkDisplayNameWithName(Text waste) const {
  const auto* node = wasteInkDicWithName(waste);
  return node ? stringCopyOf(node->find("Name")) : std::nullopt;
}
ImagePointer VQPrinterInformation::wasteInkIconWithIconStatus(const platform::Value* status) {
  return inkIconWithIconStatus(status);
}
// Differs from the ink version when "Color" is missing: a known waste ink without the array gives
// an empty vector, and nullopt is kept for a name with no node.
std::optional<std::vector<Colour>> VQPrinterInformation::wasteInkColorArrayWithName(
    Text waste) const {
  const auto* node = wasteInkDicWithName(waste);
  if (node == nullptr) return std::nullopt;
  std::vector<Colour> colours;
  if (const auto* texts = arrayOf(node->find("Color"))) {
    for (const auto& entry : *texts) {
      const auto text = stringOf(&entry);
      // Keeps a text when it splits into exactly three components, so one with two or four is
      // dropped. inkColorArrayWithColorName makes no such test.
      if (text && geometryComponents(*text).size() == 3) colours.push_back(colourFromString(text));
    }
  }
  return colours;
}
// Takes the number directly, while wasteInkIconWithIconStatus takes a value and reads the number
// from it; both end in statusMark.
ImagePointer VQPrinterInformation::wasteInkStatusImageWithStatus(std::int64_t status) {
  return statusMark(status);
}

// ---- Ink cartridge.
const platform::Array* VQPrinterInformation::inkCartridgeSupportFunctions() const {
  return supportFunctionsOf(kInkCartridge);
}
std::int64_t VQPrinterInformation::inkCartridgeDefault(Text function) const {
  return int64Of(functionValue(kInkCartridge, function, "Default"));
}
std::int32_t VQPrinterInformation::inkCartridgeType(Text function, std::int64_t index) const {
  // The four positions 0 to 3 are the ones this getter knows. Outside them the answer is 0 without
  // a lookup, the same as for a missing entry.
  if (index < 0 || index > 3) return 0;
  // The position becomes part of the key: index 2 reads "index2" in the function's node.
  return int32Of(functionValue(kInkCartridge, function, "index" + std::to_string(index)));
}
// Goes the other way, from a cartridge type to its position, but reads the panel's
// "ZEPInkCartridgeType" dictionary and not a function's node as inkCartridgeType does. No match
// gives 0, which is also the answer for "index0".
std::int64_t VQPrinterInformation::popUpIndexWithInkCartridgeType(
    std::int64_t cartridgeType) const {
  const auto* types = dictionaryAt({kInkCartridge, "ZEPInkCartridgeType"});
  if (types == nullptr) return 0;
  // In the dictionary's own order: "index0" ends the search, a later match
  // of another position replaces an earlier one.
  std::int64_t position = 0;
  for (const auto& [key, value] : *types) {
    if (value.intValue() != cartridgeType) continue;
    // Returning at once lets "index0" win over a match already noted. If type 4 is stored under
    // "index1" and "index3", met in that order, the result is 3; if "index0" holds 4 as well, it
    // is 0.
    if (key == "index0") return 0;
    // A matching key other than "index1", "index2" or "index3" leaves the position as it was.
    if (key == "index1") position = 1;
    else if (key == "index2") position = 2;
    else if (key == "index3") position = 3;
  }
  return position;
}

// ---- Remaining ink level.
const platform::Array* VQPrinterInformation::remainingInkLevelSupportFunctions() const {
  return supportFunctionsOf(kRemaining);
}
std::optional<std::string> VQPrinterInformation::resetInkCounterSheetType() const {
  return stringCopyOf(valueAt({kRemaining, kResetCounter, "Type"}));
}
bool VQPrinterInformation::resetInkCounterIsInterlocking() const {
  return flagOf(valueAt({kRemaining, kResetCounter, "IsInterlocking"}));
}
bool VQPrinterInformation::resetInkCounterIsSupportSimplex() const {
  return flagOf(valueAt({kRemaining, kResetCounter, "SupportSimplex"}));
}
// The presence of the node is enough, whatever it holds; the default, the type and the radio items
// are read separately below and may still be missing.
bool VQPrinterInformation::supportSetInkDetection() const {
  return valueAt({kRemaining, kInkDetection}) != nullptr;
}
std::int64_t VQPrinterInformation::setInkDetectionDefault() const {
  return int64Of(valueAt({kRemaining, kInkDetection, "Default"}));
}
bool VQPrinterInformation::inkDetectionIsSupportSimplex() const {
  return flagOf(valueAt({kRemaining, kInkDetection, "SupportSimplex"}));
}
std::optional<std::string> VQPrinterInformation::inkDetectionType() const {
  return stringCopyOf(valueAt({kRemaining, kInkDetection, "Type"}));
}
const platform::Array* VQPrinterInformation::inkDetectionRadioItems() const {
  return arrayOf(valueAt({kRemaining, kInkDetection, "Radio"}));
}

// ---- Battery.
const platform::Dictionary* VQPrinterInformation::supportBatteryLevel(Text level) const {
  return level ? dictionaryAt({"BatteryLevel", "SupportBattery", *level}) : nullptr;
}
ImagePointer VQPrinterInformation::batteryImageWithLevel(Text level) const {
  const auto* node = supportBatteryLevel(level);
  return node ? tifResource(stringOf(node->find("Image")), "") : nullptr;
}
// Compared exactly, with case: "LOW" gives the "Caution" mark and "OUT" the "Stop" mark. An absent
// text equals neither and gives null, so no separate test is needed.
ImagePointer VQPrinterInformation::batteryStatusImageWithStatusString(Text status) {
  if (status == "LOW") return statusMark(1);
  if (status == "OUT") return statusMark(3);
  return nullptr;
}

// ---- Power setting.
const platform::Array* VQPrinterInformation::powerSettingSupportFunctions() const {
  return supportFunctionsOf(kPowerSetting);
}
// Tests for the function's node under the auto power node, one level deeper than the panel's own
// list of functions reaches.
bool VQPrinterInformation::autoPowerSettingIsSupportFunctions(Text function) const {
  return function && valueAt({kPowerSetting, kAutoPower, *function}) != nullptr;
}
const platform::Array* VQPrinterInformation::autoPowerSettingPopupItemsWithFunction(
    Text function) const {
  return function ? arrayOf(valueAt({kPowerSetting, kAutoPower, *function, "Popup"})) : nullptr;
}
std::uint64_t VQPrinterInformation::autoPowerSettingDefaultIndexPowerPanelWithFunction(
    Text function) const {
  // Without a function there is no path to build, and the answer is 0.
  if (!function) return 0;
  return static_cast<std::uint64_t>(
      int64Of(valueAt({kPowerSetting, kAutoPower, *function, "Default"})));
}
// Searches the same popup that autoPowerSettingsPopUpMinutesWithIndex reads, so a value found here
// leads back to the same minutes when the function is the same. A value not in the popup gives 0.
std::int64_t VQPrinterInformation::autoPowerSettingPopupIndexWithMinutes(std::int64_t minutes,
                                                                         Text function) const {
  return indexOfMinutes(autoPowerSettingPopupItemsWithFunction(function), minutes);
}
std::int64_t VQPrinterInformation::autoPowerSettingsPopUpMinutesWithIndex(std::int64_t index,
                                                                          Text function) const {
  return minutesAt(autoPowerSettingPopupItemsWithFunction(function), index);
}

// ---- Custom setting.
const platform::Dictionary* VQPrinterInformation::customSettingFunctions() const {
  return dictionaryAt({kCustom});
}
const platform::Array* VQPrinterInformation::customSettingSupportFunctions() const {
  return supportFunctionsOf(kCustom);
}
// Works in two steps: the panel's list supplies the names, and each name's own node must then say
// "CheckBox" under "Type". No list gives nullopt, a list without check boxes an empty vector.
std::optional<std::vector<std::string>> VQPrinterInformation::customSettingSupportCheckBoxes()
    const {
  const auto* functions = customSettingSupportFunctions();
  if (functions == nullptr) return std::nullopt;
  std::vector<std::string> checkBoxes;
  for (const auto& entry : *functions) {
    const auto name = stringOf(&entry);
    // A function without a "Type" text compares as unequal and is left out. The name is tested
    // first because the path dereferences it.
    if (name && stringOf(valueAt({kCustom, *name, "Type"})) == "CheckBox")
      checkBoxes.emplace_back(*name);
  }
  return checkBoxes;
}

namespace {
// Marks the two functions whose nodes lie one level deeper, so that the custom setting getters can
// choose the right path. An absent function equals neither name and gives false.
bool isAutoPowerFunction(std::optional<std::string_view> function) {
  return function == kSetAutoPowerOff || function == kSetAutoPowerOn;
}
}  // namespace

bool VQPrinterInformation::customSettingSupportFunc(Text function) const {
  if (!function) return false;
  // "ZEPUtilitySetAutoPowerOff" is looked up as "CustomSetting", "ZEPUtilitySetAutoPower",
  // "ZEPUtilitySetAutoPowerOff"; any other function lies directly under "CustomSetting".
  if (isAutoPowerFunction(function))
    return dictionaryAt({kCustom, kSetAutoPower, *function}) != nullptr;
  return dictionaryAt({kCustom, *function}) != nullptr;
}
std::int32_t VQPrinterInformation::customSettingDefault(Text function) const {
  if (!function) return 0;
  // Must stand before the general auto power test, which is true for this function as well. With
  // the "autoPowerOff" flag set, the default is the one shared in the parent node; without it, the
  // off function uses the default in its own node, as the on function does in either case.
  if (*function == kSetAutoPowerOff && supportAutoPowerOff())
    return int32Of(valueAt({kCustom, kSetAutoPower, "Default"}));
  if (isAutoPowerFunction(function))
    return int32Of(valueAt({kCustom, kSetAutoPower, *function, "Default"}));
  return int32Of(valueAt({kCustom, *function, "Default"}));
}
std::int32_t VQPrinterInformation::customSettingMax(Text function) const {
  return int32Of(functionValue(kCustom, function, "Maximum"));
}
std::int32_t VQPrinterInformation::customSettingMin(Text function) const {
  return int32Of(functionValue(kCustom, function, "Minimum"));
}
// Follows the same choice of path as customSettingSupportFunc; a missing function or flag counts
// as visible.
bool VQPrinterInformation::customSettingInvisible(Text function) const {
  if (!function) return false;
  if (isAutoPowerFunction(function))
    return flagOf(valueAt({kCustom, kSetAutoPower, *function, "Invisible"}));
  return flagOf(valueAt({kCustom, *function, "Invisible"}));
}
bool VQPrinterInformation::customSettingPmSave() const {
  return flagOf(valueAt({kCustom, "ZEPUtilityCustomInformation", "pmSave"}));
}
// True as soon as the panel's list holds one of the names below; the comparison is exact, and
// entries that are not text are passed over.
bool VQPrinterInformation::isSupportPMSettingFunction() const {
  const auto* functions = customSettingSupportFunctions();
  if (functions == nullptr) return false;
  constexpr std::string_view kPaperManagement[] = {
      "ZEPUtilitySetPaperLevel",        "ZEPUtilitySetMediaDetection",
      "ZEPUtilitySetEdgeDetection",     "ZEPUtilitySetCTDependencies",
      "ZEPUtilitySetPaperWidthDetectionPC", "ZEPUtilitySetMismatchDetectionOffPC"};
  for (const auto& entry : *functions) {
    const auto name = stringOf(&entry);
    if (!name) continue;
    for (std::string_view known : kPaperManagement)
      if (*name == known) return true;
  }
  return false;
}
// Also steers customSettingDefault, where this flag decides which node supplies the default of the
// off function.
bool VQPrinterInformation::supportAutoPowerOff() const {
  return flagOf(valueAt({kCustom, kSetAutoPower, "autoPowerOff"}));
}

// Selects the popup by table name for the two conversions that follow: "CustomSetting" gives the
// list of the custom off function, and the three accepted power names give lists under the power
// panel.
const platform::Array* VQPrinterInformation::autoPowerPopup(Text table) const {
  if (table == kCustom) return arrayOf(valueAt({kCustom, kSetAutoPower, kSetAutoPowerOff, "Popup"}));
  // Just these three names are let through, so an unknown table gives null without a lookup. A
  // match also proves that table has a value, which makes the dereference below valid.
  if (table == "ZEPUtilityAutoPowerOff" || table == "ZEPUtilityAutoPowerOn" ||
      table == "ZEPUtilityAutoPowerOffBattery")
    return arrayOf(valueAt({kPowerSetting, kAutoPower, *table, "Popup"}));
  return nullptr;
}
// With an unknown table the popup is null and the result is 0, the same as for an index outside
// the list.
std::int64_t VQPrinterInformation::autoPowerPopUpMinutesWithIndex(std::int64_t index,
                                                                  Text table) const {
  return minutesAt(autoPowerPopup(table), index);
}
std::int64_t VQPrinterInformation::autoPowerPopUpIndexWithMinutes(std::int64_t minutes,
                                                                  Text table) const {
  return indexOfMinutes(autoPowerPopup(table), minutes);
}
// The battery list lies directly under "CustomSetting" and not inside "ZEPUtilitySetAutoPower", so
// autoPowerPopup does not cover it and both battery conversions build the path themselves. They
// must keep using the same path, or an index from one would mean something else in the other.
std::int64_t VQPrinterInformation::autoPowerOffBatteryPopUpMinutesWithIndex(
    std::int64_t index) const {
  return minutesAt(arrayOf(valueAt({kCustom, "ZEPUtilitySetAutoPowerOffBattery", "Popup"})),
                   index);
}
std::int64_t VQPrinterInformation::autoPowerOffBatteryPopUpIndexWithMinutes(
    std::int64_t minutes) const {
  return indexOfMinutes(arrayOf(valueAt({kCustom, "ZEPUtilitySetAutoPowerOffBattery", "Popup"})),
                        minutes);
}

}  // namespace caretaker
