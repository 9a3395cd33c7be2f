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
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "caretaker/VQUtilityInformation.h"
#include "platform/ui/fwd.h"
#include "platform/ui/text_measurer.h"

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

  // The model list's key of the printer's feature level (a number such as
  // 20143), as the installed lists spell it.
  static constexpr const char* kFeatureLevelKey = "ZEPUtilityPrinterSpecification";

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
  // The feature level the model list gives at its top level (a number such
  // as 20143); 0 when absent.
  std::int64_t printerFeatureLevel() const;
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

  // ---- Maintenance: cleaning, test print and head alignment.
  // Rectangles and sizes here read components 0 and 1 of their texts, a
  // colour components 0 to 2 (see VQUtilityInformation.h).
  const platform::Array* cleaningSupportFunctions() const;
  const platform::Array* cleaningGroups(Text function) const;
  // "Default" as stored (a group name, or for check-box sheets a dictionary).
  const platform::Value* cleaningGroupDefaultWithFunction(Text function) const;
  bool isDefaultCleaningRadioTypeWithFunction(Text function, Text group) const;
  std::optional<std::string> cleaningSheetTypeWithFunction(Text function) const;
  bool cleaningHasCustomTextWithFunction(Text function) const;
  bool cleaningNeedNozzleCheck(Text function) const;
  bool cleaningInterlockingRemainingInklevelWithFunction(Text function) const;
  bool cleaningExtraBtnHideWithType(Text function) const;
  std::optional<std::string> platenCleaningBMP() const;
  std::optional<std::string> sheetCleaningBMP() const;
  std::optional<std::string> rollerCleaningType() const;
  // Without an option the roller dictionary's own "Page" / "Number"; with one
  // ("ManualFeederRollerCleaning") that option's.
  std::int32_t rollerCleaningSheetCountWithOption(Text option) const;
  std::int32_t rollerCleaningQKLNumberWithOption(Text option) const;
  const platform::Array* rollerCleaningSelectFeederRadioArray() const;
  std::optional<std::string> rollerCleaningDefaultFeeder() const;
  std::optional<std::string> rollerCleaningManualFeeder() const;

  const platform::Array* testPrintSupportFunctions() const;
  bool testPrintNeedCleaning(Text function) const;
  bool testPrintIsHiddenWhenSimplexWithFunction(Text function) const;
  std::optional<std::string> nozzleCheckPatternType() const;
  // The cartridge type's pattern pages when the list has them, else "Normal".
  const platform::Dictionary* nozzleCheckPatternPageDictionaryWithcartridgeType(
      Text cartridgeType) const;
  // entry: "OK" or "NG".
  std::optional<std::string> nozzleCheckPatternBMP(Text entry, Text cartridgeType) const;
  bool updatePrintNumber() const;
  // The sheets of a test-print function: "ZEPUtilityNozzleCheck" has its
  // own node under TestPrint, every other function (an alignment kind) its
  // node under the head alignment.
  const platform::Array* testPrintFeederSheetSelectableFeederArrayWithFunction(
      Text function) const;
  const platform::Value* testPrintFeederSheetDefaultFeederWithFunction(Text function) const;
  const platform::Array* testPrintInkCartridgeSheetSelectableCartridgeArrayWithFunction(
      Text function) const;
  const platform::Value* testPrintInkCartridgeSheetDefaultCartridgeWithFunction(
      Text function) const;
  // Only for the nozzle check and the automatic and manual alignments.
  const platform::Dictionary* testPrintSelectMediaSheetInfoWithFunction(Text function) const;

  const platform::Array* headAlignmentSupportFunctions() const;
  bool headAlignmentFunctionType(Text kind) const;
  std::optional<std::string> headAlignmentCustomTypeWithFunctionType(Text kind) const;
  std::optional<std::string> regiRequestSupportTypeWithFunction(Text kind) const;
  bool headAlignmentManualExtraBtnHideWithAlignmentType(Text kind) const;
  bool headAlignmentManualCancelBtnHide() const;
  bool headAlignmentPTHInvalidShiftKey() const;
  bool firstRegiFlag() const;
  bool headAlignmentSemiAuto() const;
  std::optional<std::string> testPrintFroDType() const;
  bool feederGuidance() const;
  // Pages run from 1; a kind without the cartridge type's page list uses
  // "Normal"; a page outside 1 to the count is no page.
  std::int64_t headAlignmentManualSheetCountWithAlignmentType(Text kind,
                                                              Text cartridgeType) const;
  const platform::Dictionary* headAlignmentPageDictionaryWithPage(std::int64_t page, Text kind,
                                                                  Text cartridgeType) const;
  // The manual alignment's "Normal" page; YES without such a page.
  bool bandRegiCancelBtnHideWithPage(std::int64_t page) const;

  // Page geometry (page, kind, cartridge type address a page as above).
  Size headAlignmentSheetSize(std::int64_t page, Text kind, Text cartridgeType) const;
  std::optional<std::vector<std::string>> headAlignmentSheetColumnsWithPage(
      std::int64_t page, Text kind, Text cartridgeType) const;
  // "Small" and "Minimum" ignoring case; anything else regular.
  platform::ui::ControlSize headAlignmentSheetControlSizeWithPage(std::int64_t page, Text kind,
                                                                  Text cartridgeType) const;
  std::optional<std::vector<std::string>> headAlignmentSheetArrayWithHorizontalLine(
      std::int64_t page, Text kind, Text cartridgeType) const;
  Rect headAlignmentSheetHorizontalLineRectWithLineName(Text lineName, std::int64_t page,
                                                        Text kind, Text cartridgeType) const;
  Rect headAlignmentSheetCaptionRect(std::int64_t page, std::int64_t index, Text kind,
                                     Text cartridgeType) const;
  Rect headAlignmentSheetBorderRect(std::int64_t page, Text kind, Text cartridgeType) const;
  std::int32_t headAlignmentSheetSliderType(std::int64_t page, Text column, Text kind,
                                            Text cartridgeType) const;
  std::optional<Colour> headAlignmentSheetColor(std::int64_t page, Text column, Text kind,
                                                Text cartridgeType) const;
  Rect headAlignmentSheetSliderRect(std::int64_t page, Text column, Text kind,
                                    Text cartridgeType) const;
  Rect headAlignmentSheetTextFieldRect(std::int64_t page, Text column, Text kind,
                                       Text cartridgeType) const;
  std::int32_t headAlignmentSheetSettingDefault(std::int64_t page, Text column, Text kind,
                                                Text cartridgeType) const;
  std::int32_t headAlignmentSheetSettingMax(std::int64_t page, Text column, Text kind,
                                            Text cartridgeType) const;
  std::int32_t headAlignmentSheetSettingMin(std::int64_t page, Text column, Text kind,
                                            Text cartridgeType) const;
  bool headAlignmentSheetNeedScaleCharacter(std::int64_t page, Text column, Text kind,
                                            Text cartridgeType) const;
  std::int32_t headAlignmentSheetRectCenterLine(std::int64_t page, Text column, Text kind,
                                                Text cartridgeType) const;
  double headAlignmentSheetHeightMagnification(std::int64_t page, Text column, Text kind,
                                               Text cartridgeType) const;
  std::int32_t headAlignmentSheetAlphaPattern(std::int64_t page, Text column, Text kind,
                                              Text cartridgeType) const;
  bool simpleHeadAlignmentPatternHide(std::int64_t page, Text column, Text kind,
                                      Text cartridgeType) const;

  // ---- Supplies and settings: ink, cartridges, ink detection, battery,
  // power and custom settings.
  using ImagePointer = std::shared_ptr<platform::ui::Image>;
  std::optional<std::vector<std::string>> inkLevelSupportInkNames() const;
  const platform::Dictionary* inkLevelSupportInk(Text ink) const;
  std::optional<std::string> inkDisplayNameWithColorName(Text ink) const;
  std::optional<std::string> inkTankImageTypeWithColorName(Text ink) const;
  // The TIFF resource named by the ink's "Image" (extension "tif"), and the
  // same name followed by "Glass"; one point per pixel.
  ImagePointer inkTankImageWithColorName(Text ink) const;
  ImagePointer inkTankGlassImageWithColorName(Text ink) const;
  // The first three components of every colour text.
  std::optional<std::vector<Colour>> inkColorArrayWithColorName(Text ink) const;
  std::int64_t inkSpaceFromPreviousInktankWithColorName(Text ink) const;
  double inkMagnification() const;  // 1.0 when absent
  std::int32_t inkSpace() const;    // 10 when absent
  bool inkGradation() const;
  bool aboutInkBtnHide() const;
  // The named images "Caution" (1), "Question" (2), "Stop" (3) of a
  // status's integer value; none for other values and no status.
  static ImagePointer inkIconWithIconStatus(const platform::Value* status);
  const platform::Dictionary* inkLevelSupportWasteInks() const;
  const platform::Dictionary* wasteInkDicWithName(Text waste) const;
  std::optional<std::string> wasteInkDisplayNameWithName(Text waste) const;
  static ImagePointer wasteInkIconWithIconStatus(const platform::Value* status);
  // Only texts of exactly three components; empty without "Color", none for
  // a waste ink the list does not hold.
  std::optional<std::vector<Colour>> wasteInkColorArrayWithName(Text waste) const;
  static ImagePointer wasteInkStatusImageWithStatus(std::int64_t status);

  const platform::Array* inkCartridgeSupportFunctions() const;
  std::int64_t inkCartridgeDefault(Text function) const;
  // "index0" to "index3"; 0 for another index.
  std::int32_t inkCartridgeType(Text function, std::int64_t index) const;
  // The pop-up position whose "indexN" holds the cartridge type, in the
  // dictionary's own key order; 0 when none does.
  std::int64_t popUpIndexWithInkCartridgeType(std::int64_t cartridgeType) const;

  const platform::Array* remainingInkLevelSupportFunctions() const;
  std::optional<std::string> resetInkCounterSheetType() const;
  bool resetInkCounterIsInterlocking() const;
  bool resetInkCounterIsSupportSimplex() const;
  bool supportSetInkDetection() const;
  std::int64_t setInkDetectionDefault() const;
  bool inkDetectionIsSupportSimplex() const;
  std::optional<std::string> inkDetectionType() const;
  const platform::Array* inkDetectionRadioItems() const;

  const platform::Dictionary* supportBatteryLevel(Text level) const;
  ImagePointer batteryImageWithLevel(Text level) const;
  // "LOW" gives "Caution", "OUT" "Stop" (exact).
  static ImagePointer batteryStatusImageWithStatusString(Text status);

  const platform::Array* powerSettingSupportFunctions() const;
  bool autoPowerSettingIsSupportFunctions(Text function) const;
  const platform::Array* autoPowerSettingPopupItemsWithFunction(Text function) const;
  std::uint64_t autoPowerSettingDefaultIndexPowerPanelWithFunction(Text function) const;
  std::int64_t autoPowerSettingPopupIndexWithMinutes(std::int64_t minutes, Text function) const;
  std::int64_t autoPowerSettingsPopUpMinutesWithIndex(std::int64_t index, Text function) const;

  const platform::Dictionary* customSettingFunctions() const;
  const platform::Array* customSettingSupportFunctions() const;
  std::optional<std::vector<std::string>> customSettingSupportCheckBoxes() const;
  bool customSettingSupportFunc(Text function) const;
  std::int32_t customSettingDefault(Text function) const;
  std::int32_t customSettingMax(Text function) const;
  std::int32_t customSettingMin(Text function) const;
  bool customSettingInvisible(Text function) const;
  bool customSettingPmSave() const;
  bool isSupportPMSettingFunction() const;
  bool supportAutoPowerOff() const;
  // table: "CustomSetting" (the custom setting's automatic power-off) or one
  // of the power panel's "ZEPUtilityAutoPowerOff", "ZEPUtilityAutoPowerOn",
  // "ZEPUtilityAutoPowerOffBattery".
  std::int64_t autoPowerPopUpMinutesWithIndex(std::int64_t index, Text table) const;
  std::int64_t autoPowerPopUpIndexWithMinutes(std::int64_t minutes, Text table) const;
  std::int64_t autoPowerOffBatteryPopUpMinutesWithIndex(std::int64_t index) const;
  std::int64_t autoPowerOffBatteryPopUpIndexWithMinutes(std::int64_t minutes) const;

 protected:
  // A panel's "ZEPUtilitySupportFunction" array.
  const platform::Array* supportFunctionsOf(std::string_view panel) const;
  // The value at panel / function / key, none for a missing function.
  const platform::Value* functionValue(std::string_view panel, Text function,
                                       std::string_view key) const;
  // A test-print function's node (see the sheets above).
  const platform::Dictionary* testPrintFunctionNode(Text function) const;
  // The value at column / key of a page's column; none without the page.
  const platform::Value* columnValue(std::int64_t page, Text column, Text kind,
                                     Text cartridgeType, std::string_view key) const;
  // The "Popup" list of an automatic-power table named as above.
  const platform::Array* autoPowerPopup(Text table) const;

 private:
  void loadModelList(std::int64_t modelNumber);

  std::optional<std::string> modelName_, cueName_, deviceURI_, interface_, controlType_,
      ppdFilePath_;
  bool isRemote_ = false;
  bool isSimplex_ = false;
};

}  // namespace caretaker
