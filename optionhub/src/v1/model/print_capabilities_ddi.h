// ZEPPrintCapabilities_ddi: the capability model of the older device-mode
// interface. For the printer of the caller's print session it answers which
// values each print option may take and which is its default, and it brings
// a settings object back into a consistent state after one option changed.
//
// Choices and defaults printed in the PPD come from the printer information;
// the constraints between options come from the command-table component,
// with which the model keeps one command context (command_context.h): it
// sends the current settings as a mode set naming the option that changed
// and reads back, option by option, which values remain available. Every
// table answer reads the rows of the last command, so each operation sends
// its own command first.
//
// Conventions: values are number objects (null = none), lists answer none
// (nullopt) rather than empty; lengths are hundredths of a millimetre. No
// operation reports an error: a failed command falls back to the PPD or
// answers none, NO or 1 (the resolutions), as each operation says.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/pm_rect.h"
#include "printmodel/number.h"
#include "v1/model/command_context.h"
#include "v1/model/command_tables.h"
#include "v1/model/print_info_ddi.h"
#include "v1/model/print_settings_ddi.h"

class ZEPPrintCapabilities_ddi {
 public:
  using Number = printmodel::Number;
  using NumberList = printmodel::NumberList;
  using StringList = printmodel::StringList;

  // Keeps the printer information, starts without settings and sets the
  // command context up (comcomInit); null when that fails (no name-table
  // path or model, the name data or format type refused, an enumeration
  // failed). The entry points default to the library's.
  static std::shared_ptr<ZEPPrintCapabilities_ddi> initWithZEPPrintInfo(
      std::shared_ptr<ZEPPrintInfo_ddi> printInfo,
      optionhub::v1::CommandTableEntryPoints entryPoints =
          optionhub::v1::CommandTableEntryPoints::library());
  ~ZEPPrintCapabilities_ddi();
  ZEPPrintCapabilities_ddi(const ZEPPrintCapabilities_ddi&) = delete;
  ZEPPrintCapabilities_ddi& operator=(const ZEPPrintCapabilities_ddi&) = delete;

  // The printer information's updatePrintInfo, then updateComcomInfo (so
  // changed command tables are seen at once).
  void updatePrintCapabilities();

  // --- command context --------------------------------------------------------------
  bool comcomInit();
  void cleanComcomInfo();
  // Prepares the existing context again for the printer information's
  // current tables; a failure before the format type leaves it as it was.
  // When the name-table path, the model, the table switch and the tables'
  // contents are those of the last complete preparation, the component's
  // answers would be the same and are kept as they are.
  void updateComcomInfo();
  const optionhub::v1::ComComInfo* comcomInfo() const { return comcomInfo_; }
  std::int16_t tableFormatType() const { return comcomInfo_->tableFormatType; }

  // --- commands (YES when the component answers a non-negative status with a
  // row count within 0-2914) ---------------------------------------------------------
  bool comcomMODESET(std::int16_t changedObject);                  // code 1
  bool comcomENUMALL();                                            // code 2
  bool comcomENUMDEFAULT();                                        // code 3
  bool comcomENUMMARGIN(std::int64_t width, std::int64_t length);  // code 4
  bool comcomDISCTRAYINFO();                                       // code 8
  bool comcomGETOVERMARGIN(std::int64_t extension);                // code 10
  bool comcomGETMEDIASUPPLYINFO(const Number& supply);             // code 11
  bool comcomGETDUPLEXAUTOINFO();                                  // code 13
  bool comcomGETTOLMSUPPLYCMDINFO(const Number& supply);           // code 16

  // --- the PPD's answers ------------------------------------------------------------
  // "PageSize": the paper-size ID of the default paper; other keys but
  // "Duplex": the PPD default; then the duplex fallbacks.
  Number defValueForKey(std::string_view key) const;
  // "PageSize": the IDs of the PPD's non-borderless papers; other keys but
  // "Duplex": the PPD choices; then the duplex fallbacks.
  NumberList defValuesForKey(std::string_view key) const;
  StringList defValueNamesForKey(std::string_view key) const;
  // Whether the value is one of the key's PPD choices.
  bool checkAvailableValue(std::string_view key, const Number& value) const;

  // --- the table's answers ----------------------------------------------------------
  Number capabilityDefValueForKey(std::string_view key);
  NumberList capabilityValuesForKey(std::string_view key);
  StringList capabilityValueNamesForKey(std::string_view key);
  StringList capabilityValueNamesForKey(std::string_view key, const NumberList& values);
  // From the rows of the last command. With a key: its PPD choices minus the
  // object's unavailable values; without: the object's available values.
  NumberList getCapabilitiesListFromCMCM(std::optional<std::string_view> key,
                                         std::int16_t objectID) const;
  // The object's first available (1 or 4) value, with a key only when it is
  // one of the key's choices; else the key's PPD default.
  Number getCapabilityValueFromCMCM(std::optional<std::string_view> key,
                                    std::int16_t objectID) const;
  NumberList getCapabilitiesListForMediaSupply() const;
  NumberList getCapabilitiesListForClearCoat() const;
  Number getCapabilityDefValueForMediaType(std::int16_t changedObject);
  Number getCmcmDefValueForDuplexPrinting() const;
  NumberList getCmcmDefValuesForDuplexPrinting() const;

  // --- the validation cascade ---------------------------------------------------------
  // Brings the model's settings back into a consistent state after the
  // option of updatedID changed (0 all, 1 cartridge, 2 gray scale, 3 media
  // type, 4 margin type, 5 quality, 6-8 nothing). changeSettingID 2 resets
  // quality and halftone to the table's defaults when the cartridge or media
  // type changed on the way (else they are kept while allowed, as with 1); 0
  // keeps an allowed quality but caps it at the table's preferred one. YES
  // for IDs below 9; NO, changing nothing, for 9 and above or without
  // settings.
  bool validatePrintSettingsWithUpdatedID(std::uint64_t updatedID, std::uint64_t changeSettingID);
  bool changeCartridge();
  void changeGrayscale();
  bool changeMediaType();
  void changeMarginType();
  void changeMediaSupply();
  void changePrintQuality(std::uint64_t changeSettingID);
  void changeVQPaperSize();
  void changeDuplexPrinting();
  void changeSysDuplexPrinting();
  void changeHalfTone(std::uint64_t changeSettingID);
  void changeSpecialInkUsageType();
  void changeStapleSide();
  // Told, after each step the cascade runs, the step's name, its argument
  // (none for steps without one) and the settings before and after it.
  using CascadeObserver =
      std::function<void(std::string_view step, std::optional<std::uint64_t> argument,
                         const ZEPPrintSettings_ddi& before, const ZEPPrintSettings_ddi& after)>;
  void setCascadeObserver(CascadeObserver observer) { cascadeObserver_ = std::move(observer); }

  // --- settings and the printer information's answers ---------------------------------
  // Stores a copy; printSettings answers it (null before the first set).
  void setPrintSettings(const std::shared_ptr<ZEPPrintSettings_ddi>& settings);
  const std::shared_ptr<ZEPPrintSettings_ddi>& printSettings() const { return printSettings_; }
  const std::shared_ptr<ZEPPrintInfo_ddi>& zepPrintInfo() const { return zepPrintInfo_; }

  std::optional<std::string> optionNameForKey(std::string_view key) const {
    return zepPrintInfo_->optionLocalizedNameForKey(key);
  }
  std::optional<std::string> choiceNameForKey(std::string_view key, const Number& value) const {
    return zepPrintInfo_->choiceLocalizedNameForKey(key, value);
  }
  Number modelID() const { return zepPrintInfo_->modelID(); }
  std::optional<std::string> product() const { return zepPrintInfo_->product(); }
  std::optional<std::string> printerUtilityPath() const {
    return zepPrintInfo_->printerUtilityPath();
  }
  std::optional<std::string> deviceURI() const { return zepPrintInfo_->deviceURI(); }
  std::optional<std::string> queueName() const { return zepPrintInfo_->queueName(); }
  Number tableSwitchInfo() const { return zepPrintInfo_->tableSwitchInfo(); }
  Number helpBundleType() const { return zepPrintInfo_->helpBundleType(); }
  std::optional<std::string> helpBundleURL() const { return zepPrintInfo_->helpBundleURL(); }
  Number utilPrefType() const { return zepPrintInfo_->utilPrefType(); }
  Number ioCapability() const { return zepPrintInfo_->ioCapability(); }
  bool isReportLevelsSupported() const { return zepPrintInfo_->isReportLevelsSupported(); }
  platform::Value utilsValueSettingsWithPPD(ppd_file_t* ppd) const {
    return zepPrintInfo_->utilsValueSettingsWithPPD(ppd);
  }
  std::optional<std::string> defValueForSystemDuplex() const { return zepPrintInfo_->defDuplex(); }
  StringList defValuesForSystemDuplex() const { return zepPrintInfo_->duplexes(); }
  // The ID of the profile profileName answers for the flag.
  Number profileID(bool firstProfile);
  std::optional<std::string> profilePath(std::string_view name) const {
    return zepPrintInfo_->profilePathWithName(name);
  }
  Number pdePrintQualityUIType() const;
  Number pdeMonochromeUIType() const;
  Number pdeDuplexPrintingUIType() const;
  Number changeSettingType() const;
  Number defMediaTypeAvailableForBorderless() const { return getCmcmDefValueForEtoEMediaType(); }

  // --- resolutions, quality map and profiles ------------------------------------------
  // After a mode set for the halftone: the first object-7 (8) row's value
  // when available; 1 otherwise.
  Number resolutionV();
  Number resolutionH();
  // After a mode set for the margin type: the values of the object 29, 30
  // and 31 rows in row order (30 marks a position without a quality).
  NumberList threeMapPrintQuality();
  void setParamToGetComComProfileInfo();
  // The first profile's name when firstProfile or the second's is empty,
  // else the second's; none when the look-up fails.
  std::optional<std::string> profileName(bool firstProfile);
  // 1 when not firstProfile and the second profile has a name, else 0.
  Number profileType(bool firstProfile);

  // --- media, paper and supply lists ----------------------------------------------------
  NumberList mediaTypesAvailableForBorderless();
  NumberList mediaTypesAvailableForCDRPrint();
  NumberList printQualitiesForClearCoatCustom();
  NumberList paperSizesForRotateData();
  NumberList mediaTypesAvailableForMediaSupply(const Number& supply);
  // {"PaperSizeList": [...] (when there are any), "CustomPaperInfo": {...}}.
  platform::Value paperSizeInfoForMediaSupply(const Number& supply);
  platform::Value customPaperInfo() const;
  NumberList paperSizesAvailableForExtDDI();
  NumberList paperSizesAvailableForAutoDuplex();
  Number mediaSupplyFromTolmInputBin(const Number& inputBin);
  Number availableCassetteType() const;
  NumberList mediaTypesAvailableForBlackAdjustment() const { return fullListValues(68); }
  NumberList mediaTypesAvailableForPostCardAddress() const { return fullListValues(73); }
  NumberList mediaTypesAvailableForPostCardContents() const { return fullListValues(74); }
  NumberList paperSizesForLowerPaperSupport() const { return fullListValues(75); }
  NumberList mediaSuppliesForCassetteAuto() const { return fullListValues(82); }
  NumberList paperSizesForNoSideways() const;
  NumberList mediaSuppliesForPaperInfoSupport() const { return fullListValues(103); }
  Number procedureInfoForCDRPrint() const { return lastFullListValue(69); }
  Number userCalibIDForPatternPrint() const { return lastFullListValue(70); }
  Number loyalCustomerType() const { return lastFullListValue(76); }
  Number specialInkType() const { return lastFullListValue(78); }
  Number paperInfoDisplay() const { return lastFullListValue(104); }
  Number getCmcmDefValueForEtoEMediaType() const { return defaultListValue(67); }
  Number defMediaTypeAvailableForPostCardAddress() const { return defaultListValue(73); }
  Number defMediaTypeAvailableForPostCardContents() const { return defaultListValue(74); }

  // --- margins and borderless printing ------------------------------------------------
  // [left, top, width, length] of the guaranteed print area; none on failure.
  NumberList guaranteedOnPaper(std::int64_t width, std::int64_t length);
  // The first two values of the disc-tray form; none without a disc tray.
  NumberList discTrayInfo();
  // How far a borderless image reaches beyond each edge (zeroed first).
  bool getOverMarginFromComCom(std::int64_t width, std::int64_t length,
                               std::int64_t amountOfExtension, PMRect* extension);
  // The enlargement factor of a width x length page, evening the extension
  // out in place; none for a page without width or length.
  static std::optional<double> calculateBorderlessFactor(double width, double length,
                                                         PMRect* extension);
  // [x, y, width, length] of the enlarged image of the settings' paper.
  NumberList cutOffBorderForBorderless(std::int64_t amountOfExtension);
  // The factor of the named paper (borderless names); none when unknown.
  Number borderlessFactor(std::string_view paperName, std::int64_t amountOfExtension);

  // --- support predicates -----------------------------------------------------------------
  bool isBorderlessSupported() const;
  bool isAutoDuplexSupported() const;
  bool isStapleSupported() const;
  bool isCDRPrintSupported() const;
  bool isMediaSupplyAutoSelectSupported() const;
  bool isMediaSupplyCassetteAutoSupported() const;
  bool isPrintMode2CustomSupported() const;
  bool isAutoToneControlSupported() const;
  bool isThreeDSupported() const;
  bool isVividSupported() const;
  bool isNoiseReductionSupported() const;
  bool isMediaSenseSupported() const;
  bool isBlackAdjustmentSupported() const;
  bool isContrastSupported() const;
  bool isBalanceKSupported() const;
  bool isPatternPrintSupported() const;
  bool isLoyalCustomerSupported() const;
  bool isSpecialInkTypeSupported() const;
  bool isPaperInfoDisplaySupported() const;
  bool isAppPostCardAddressMediaSupported() const;
  bool isAppPostCardContentsMediaSupported() const;
  bool isAvailableCustomPaper();

 private:
  ZEPPrintCapabilities_ddi(std::shared_ptr<ZEPPrintInfo_ddi> printInfo,
                           optionhub::v1::CommandTableEntryPoints entryPoints);

  // Steps 2-6 of the set-up on an allocated context; NO at the first failure
  // (checkEnumerations: whether the two enumerations must succeed).
  bool prepareContext(bool checkEnumerations);
  // Writes the code and sends the command; checks the answer's count.
  bool sendCommand(std::int16_t code);
  // A row appended to the request.
  void addRow(std::int16_t objectID, std::int16_t value, std::int16_t flag);
  // The mode-set request for the changed object with this media type.
  void fillModeSetRows(std::int16_t changedObject, std::int16_t mediaType);
  // The setting's 16-bit value, or the key's PPD default when unset (0 for
  // neither).
  std::int16_t settingOr(const Number& setting, std::string_view key) const;
  // The answer rows of an object: the first row with this value, the first
  // row with an available flag.
  const tagQkQuery* findRow(std::int16_t objectID, std::int16_t value) const;
  NumberList fullListValues(std::int16_t objectID) const;
  Number lastFullListValue(std::int16_t objectID) const;
  Number defaultListValue(std::int16_t objectID) const;
  // The key's choices, at least two.
  bool offered(std::string_view key) const;
  bool choicesContain(std::string_view key, std::int16_t value) const;
  // The usual test of a change step: a value that is not a choice, or whose
  // row is unavailable, becomes the table's value (when it has one).
  using Field = const Number& (ZEPPrintSettings_ddi::*)() const;
  using Setter = void (ZEPPrintSettings_ddi::*)(const Number&);
  bool replaceUnlessAvailable(std::string_view key, std::int16_t objectID, Field field,
                              Setter setter, std::optional<std::int16_t> compareAs = {});
  bool replaceWithTableValue(std::string_view key, std::int16_t objectID, Setter setter);
  // The names of the two profile records for the current settings.
  struct ProfileNames {
    std::string first;
    std::string second;
  };
  std::optional<ProfileNames> askProfileNames();
  // Runs a cascade step and tells the observer.
  template <class Step>
  void observed(std::string_view name, std::optional<std::uint64_t> argument, Step step);

  std::shared_ptr<ZEPPrintInfo_ddi> zepPrintInfo_;
  std::shared_ptr<ZEPPrintSettings_ddi> printSettings_;
  optionhub::v1::ComComInfo* comcomInfo_ = nullptr;
  optionhub::v1::CommandTableEntryPoints entryPoints_;
  // What the context was last completely prepared from (path, model, table
  // switch and the tables' stamp); none when unknown or not completed.
  std::optional<std::string> preparedFrom_;
  CascadeObserver cascadeObserver_;
};
