// VQPrinterInformation: what one print queue's printer model can do and how
// its panels behave, from the queue's facts (the printer model record) and
// the model list "<model number>ZEPPrinterInfo.plist" of the main bundle.
// Nothing here talks to the printer.
//
// Every accessor walks its path from the root with plain dictionary look-ups;
// a missing or wrongly typed step gives the accessor's answer for absent
// data. Numbers may be integers, reals or numeric strings; flags Booleans,
// numbers (non-zero is true) or strings (a leading Y, y, T, t or 1-9).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "caretaker/VQUtilityInformation.h"

namespace caretaker {

struct VQUtilityPrinterModel;

// The panel names the view creator knows.
inline constexpr std::string_view kKnownPanels[] = {
    "Cleaning",         "TestPrint",         "InkLevel",           "InkCartridge",
    "SilentMode",       "CustomSetting",     "PaperSourceSetting", "PaperAllocation",
    "ChangeInkTank",    "ChangeQKCartridge", "RemainingInkLevelSetting",
    "BatteryLevel",     "InkUsageControl",   "PowerSetting",       "ICCProfileDL",
    "MediaSetting",     "AccountSetting",    "MediaInformation"};

// The resource name of a model's list: the number in decimal, then
// "ZEPPrinterInfo".
std::string printerInfoResourceName(std::int64_t modelNumber);

class VQPrinterInformation : public VQUtilityInformation {
 public:
  using Text = std::optional<std::string_view>;

  explicit VQPrinterInformation(const VQUtilityPrinterModel& model);
  // The model ID is derived from the model name (0 for a name Printercore
  // does not know); no PPD path.
  VQPrinterInformation(Text modelName, Text cueName, Text deviceURI, Text interface,
                       Text controlType, bool isSimplex, bool isRemote);
  VQPrinterInformation(Text modelName, Text cueName, Text deviceURI, Text interface);

  // Identity.
  const std::optional<std::string>& modelName() const { return modelName_; }
  const std::optional<std::string>& cueName() const { return cueName_; }
  const std::optional<std::string>& deviceURI() const { return deviceURI_; }
  const std::optional<std::string>& interface() const { return interface_; }
  const std::optional<std::string>& controlType() const { return controlType_; }
  const std::optional<std::string>& ppdFilePath() const { return ppdFilePath_; }
  bool isRemote() const { return isRemote_; }
  bool isSimplex() const { return isSimplex_; }

  // Model facts.
  std::int32_t modelID() const;
  std::int64_t printerSpecification() const;
  const platform::Array* supportPanels() const;
  bool isSupportFunction(Text panelName) const;  // ignoring case
  bool supportPaperSourceSetting() const;         // exact
  bool isSupportCommandFileFilter() const;

  // Help anchors of "ZEPUtilityHelp".
  std::optional<std::string> helpAnchor(std::string_view key) const;
  std::optional<std::string> helpBundleName() const { return helpAnchor("BundleName"); }
  std::optional<std::string> helpTopPageAnchor() const { return helpAnchor("TopPageAnchor"); }
  std::optional<std::string> frodInstructionAnchor() const {
    return helpAnchor("FRODInstructionAnchor");
  }
  std::optional<std::string> initialCheckHelpAnchor() const {
    return helpAnchor("InitialCheckAnchor");
  }
  std::optional<std::string> deepCleaningInitialCheckHelpAnchor() const {
    return helpAnchor("InitialCheckDeepAnchor");
  }
  std::optional<std::string> systemCleaningInitialCheckHelpAnchor() const {
    return helpAnchor("InitialCheckSystemAnchor");
  }
  std::optional<std::string> nozzleCheckInitialCheckHelpAnchor() const {
    return helpAnchor("InitialCheckNozzleAnchor");
  }
  std::optional<std::string> inkDetectionAnchor() const { return helpAnchor("InkDetectionAnchor"); }
  std::optional<std::string> mediaUpdateHelpAnchor() const { return helpAnchor("UpdateMediaAnchor"); }
  std::optional<std::string> correctMediaAnchor() const { return helpAnchor("CorrectMediaAnchor"); }
  // About-ink anchors: the accessor's region names the key's region
  // ("AboutInk" + region + "Anchor"); see aboutInkAnchorKey.
  std::optional<std::string> aboutInkAnchor(std::string_view accessorRegion) const;
  // The key an about-ink accessor reads: ASIA_NoCK reads Asia_NoCK, Japan JP,
  // Other OTH, Asia ASIA, every other region itself.
  static std::string aboutInkAnchorKey(std::string_view accessorRegion);
  // The accessor regions, in the order of the table.
  static const std::vector<std::string_view>& aboutInkRegions();

  // Small settings panels.
  std::optional<std::string> quietModeLayoutType() const;
  std::int32_t quietModeDefault(Text function) const;
  std::int64_t paperSourceDefault(Text function) const;
  const platform::Array* paperAllocationSupportFunctions() const;
  const platform::Array* changeInkTankSupportFunctions() const;
  const platform::Array* changeQKCartridgeSupportFunctions() const;
  bool inkUsageDefault(Text function) const;
  std::int64_t numberOfAccountID() const;
  const platform::Array* iccProfileDLSupportFunctions() const;
  // Spelled as the views call it.
  const platform::Array* mediaSettigFunctions() const;
  bool isSupportMediaUpdateFunction(Text function) const;
  bool isSupportPresetWithFunction(Text function) const;
  bool isSupportLocalizedENMedia(Text function) const;
  bool isSupportGeneralPresetWithFunction(Text function) const;

 protected:
  // A panel's "ZEPUtilitySupportFunction" array.
  const platform::Array* supportFunctionsOf(std::string_view panel) const;
  // The value at panel / function / key, none for a missing function.
  const platform::Value* functionValue(std::string_view panel, Text function,
                                       std::string_view key) const;

 private:
  void loadModelList(std::int64_t modelNumber);

  std::optional<std::string> modelName_, cueName_, deviceURI_, interface_, controlType_,
      ppdFilePath_;
  bool isRemote_ = false;
  bool isSimplex_ = false;
};

}  // namespace caretaker
