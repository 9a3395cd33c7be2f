// The printer information: loading, identity, top-level keys, help anchors
// and the small settings panels.
#include "caretaker/VQPrinterInformation.h"

#include <cctype>

#include "caretaker/VQUtilityPrinterModel.h"
#include "list_values.h"
#include "printercore/model.h"
#include "text_compare.h"

namespace caretaker {

namespace {
// Makes an owned copy, so the object does not depend on the caller's characters, and keeps a
// missing text distinct from an empty one.
std::optional<std::string> copyOf(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return std::string(*text);
}

// Strings of an array that equal name (exactly, or ignoring case).
bool arrayHolds(const platform::Array* array, std::string_view name, bool ignoringCase) {
  // A missing array counts as holding nothing, so callers can pass the result of a failed lookup
  // directly.
  if (array == nullptr) return false;
  for (const auto& entry : *array) {
    const auto* text = entry.asString();
    // Entries that are not strings are passed over and do not end the search.
    if (text == nullptr) continue;
    if (ignoringCase ? equalIgnoringCase(*text, name) : *text == name) return true;
  }
  return false;
}

}  // namespace

// Model number 1234 gives "1234ZEPPrinterInfo", the name that loadModelList hands to loadList.
std::string printerInfoResourceName(std::int64_t modelNumber) {
  return std::to_string(modelNumber) + "ZEPPrinterInfo";
}

// Takes the identity fields from the model as they stand, including the PPD path, which the
// constructors taking single texts do not receive. The list is loaded by the model's own number,
// with no lookup by name.
VQPrinterInformation::VQPrinterInformation(const VQUtilityPrinterModel& model)
    : modelName_(model.zep_modelName),
      cueName_(model.zep_queName),
      deviceURI_(model.zep_printerURI),
      interface_(model.zep_interfaceName),
      controlType_(model.zep_controlType),
      ppdFilePath_(model.zep_ppdFilePath),
      isRemote_(model.zep_isRemote),
      isSimplex_(model.zep_isSimplex) {
  loadModelList(model.zep_modelNumber);
}

// Builds the identity from single texts. ppdFilePath_ is not among the initialisers, so no PPD
// path is set here.
VQPrinterInformation::VQPrinterInformation(Text modelName, Text cueName, Text deviceURI,
                                           Text interface, Text controlType, bool isSimplex,
                                           bool isRemote)
    : modelName_(copyOf(modelName)),
      cueName_(copyOf(cueName)),
      deviceURI_(copyOf(deviceURI)),
      interface_(copyOf(interface)),
      controlType_(copyOf(controlType)),
      isRemote_(isRemote),
      isSimplex_(isSimplex) {
  // The model number is derived from the model name. Without a name 0 is used, and the list asked
  // for is then "0ZEPPrinterInfo".
  loadModelList(modelName ? QKUtilsGetModelIDWithDeviceID(*modelName) : 0);
}

// Short form: no control type, not simplex and not remote. It delegates, so the list is loaded
// once, by the longer constructor.
VQPrinterInformation::VQPrinterInformation(Text modelName, Text cueName, Text deviceURI,
                                           Text interface)
    : VQPrinterInformation(modelName, cueName, deviceURI, interface, std::nullopt, false, false) {}

void VQPrinterInformation::loadModelList(std::int64_t modelNumber) {
  loadList(printerInfoResourceName(modelNumber));
}

// A list without "ID" gives 0, which a caller cannot tell from a stored 0.
std::int32_t VQPrinterInformation::modelID() const {
  const auto* value = valueAt({"ID"});
  return value ? value->int32Value() : 0;
}

std::int64_t VQPrinterInformation::printerFeatureLevel() const {
  const auto* value = valueAt({kFeatureLevelKey});
  return value ? value->intValue() : 0;
}

// Null when the list has no such key; arrayHolds accepts that, so the two support tests below need
// no check of their own.
const platform::Array* VQPrinterInformation::supportPanels() const {
  const auto* value = valueAt({"ZEPUtilitySupportPanel"});
  return value ? value->asArray() : nullptr;
}

// Ignores case, unlike supportPaperSourceSetting: an entry "papersourcesetting" matches the name
// "PaperSourceSetting" here but not there. No name gives false.
bool VQPrinterInformation::isSupportFunction(Text panelName) const {
  return panelName && arrayHolds(supportPanels(), *panelName, true);
}

bool VQPrinterInformation::supportPaperSourceSetting() const {
  return arrayHolds(supportPanels(), "PaperSourceSetting", false);
}

bool VQPrinterInformation::isSupportCommandFileFilter() const {
  const auto* value = valueAt({"SupportCF"});
  return value && value->boolValue();
}

// Looks one level below "ZEPUtilityHelp"; the About Ink anchors are read through here too, with
// keys built by aboutInkAnchorKey.
std::optional<std::string> VQPrinterInformation::helpAnchor(std::string_view key) const {
  return stringCopyOf(valueAt({"ZEPUtilityHelp", key}));
}

// The list is built on the first call and the same object is returned by reference afterwards. The
// names use the accessor spelling that aboutInkAnchorKey takes, not the spelling found in the
// keys.
const std::vector<std::string_view>& VQPrinterInformation::aboutInkRegions() {
  static const std::vector<std::string_view> regions = {
      "Japan",       "Other",          "Asia",        "PAM",         "CHN",
      "EU",          "RGWO",           "WEEU",        "OCEANIA",     "RGXT",
      "RGEB",        "SA",             "NA",          "RGXT2",       "RGXTNEW",
      "RGXT3",       "Korea",          "RGLP01",      "ASIA_NoCK",   "RGXT_Korea",
      "RGXT4_LATIN", "RGXT4_ASIA_NoCK", "RGXT4_Korea", "RGXT5_China", "RGXT6_RGEB",
      "RGXT7_LATIN"};
  return regions;
}

// Puts the region between "AboutInk" and "Anchor": "Japan" gives "AboutInkJPAnchor", while "EU"
// has no special spelling and gives "AboutInkEUAnchor".
std::string VQPrinterInformation::aboutInkAnchorKey(std::string_view accessorRegion) {
  // Only these keys write their region differently from the accessor.
  std::string_view region = accessorRegion;
  // Whole names are compared, with case. "Asia" turns into "ASIA" but "ASIA_NoCK" into
  // "Asia_NoCK", and "RGXT4_ASIA_NoCK" passes through unchanged, so these spellings must not be
  // evened out.
  if (accessorRegion == "Japan") region = "JP";
  else if (accessorRegion == "Other") region = "OTH";
  else if (accessorRegion == "Asia") region = "ASIA";
  else if (accessorRegion == "ASIA_NoCK") region = "Asia_NoCK";
  return "AboutInk" + std::string(region) + "Anchor";
}

std::optional<std::string> VQPrinterInformation::aboutInkAnchor(
    std::string_view accessorRegion) const {
  return helpAnchor(aboutInkAnchorKey(accessorRegion));
}

// Shared by the panels that keep their function names under "ZEPUtilitySupportFunction"; null when
// the panel or that key is missing.
const platform::Array* VQPrinterInformation::supportFunctionsOf(std::string_view panel) const {
  const auto* value = valueAt({panel, "ZEPUtilitySupportFunction"});
  return value ? value->asArray() : nullptr;
}

// Reads the path panel, function, key. The test for a missing function must come before the
// dereference; the null it gives is what the callers turn into their own default.
const platform::Value* VQPrinterInformation::functionValue(std::string_view panel, Text function,
                                                           std::string_view key) const {
  if (!function) return nullptr;
  return valueAt({panel, *function, key});
}

std::optional<std::string> VQPrinterInformation::quietModeLayoutType() const {
  return stringCopyOf(valueAt({"SilentMode", "Type"}));
}

// A missing function, panel or key all end in 0.
std::int32_t VQPrinterInformation::quietModeDefault(Text function) const {
  const auto* value = functionValue("SilentMode", function, "Default");
  return value ? value->int32Value() : 0;
}

std::int64_t VQPrinterInformation::paperSourceDefault(Text function) const {
  const auto* value = functionValue("PaperSourceSetting", function, "Default");
  return value ? value->intValue() : 0;
}

const platform::Array* VQPrinterInformation::paperAllocationSupportFunctions() const {
  return supportFunctionsOf("PaperAllocation");
}
const platform::Array* VQPrinterInformation::changeInkTankSupportFunctions() const {
  return supportFunctionsOf("ChangeInkTank");
}
const platform::Array* VQPrinterInformation::changeQKCartridgeSupportFunctions() const {
  return supportFunctionsOf("ChangeQKCartridge");
}
const platform::Array* VQPrinterInformation::iccProfileDLSupportFunctions() const {
  return supportFunctionsOf("ICCProfileDL");
}
const platform::Array* VQPrinterInformation::mediaSettigFunctions() const {
  return supportFunctionsOf("MediaSetting");
}

bool VQPrinterInformation::inkUsageDefault(Text function) const {
  const auto* value = functionValue("InkUsageControl", function, "Default");
  return value && value->boolValue();
}

// Falls back to 1, not 0 as the other integer getters in this part do, when the list gives no
// number of accounts.
std::int64_t VQPrinterInformation::numberOfAccountID() const {
  const auto* value = valueAt({"AccountSetting", "ZEPUtilityNumberOfAccounting"});
  return value ? value->intValue() : 1;
}

// Compares exactly, with case, and gives false when the panel lists no functions.
bool VQPrinterInformation::isSupportMediaUpdateFunction(Text function) const {
  return function && arrayHolds(mediaSettigFunctions(), *function, false);
}

// Tests a flag in the function's own node and not the panel's list of functions, so a missing flag
// simply reads as false. The two getters below work the same way with other keys.
bool VQPrinterInformation::isSupportPresetWithFunction(Text function) const {
  const auto* value = functionValue("MediaSetting", function, "Preset");
  return value && value->boolValue();
}

bool VQPrinterInformation::isSupportLocalizedENMedia(Text function) const {
  const auto* value = functionValue("MediaSetting", function, "LocalizedENMedia");
  return value && value->boolValue();
}

bool VQPrinterInformation::isSupportGeneralPresetWithFunction(Text function) const {
  const auto* value = functionValue("MediaSetting", function, "GeneralPreset");
  return value && value->boolValue();
}

}  // namespace caretaker
