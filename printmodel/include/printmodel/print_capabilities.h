// ZEPPrintCapabilities2: the capability model of one print queue. It joins
// the printer information, the print settings it reads and corrects, the
// queue's open PPD and the capability accessors, and answers what the
// printer allows: whether a feature is offered, which values a setting may
// take, which is the default.
//
// Conventions: settings and answers are number objects (null = unset); a
// null setting reads as 0; lists answer none (nullopt) rather than empty;
// media IDs are 32-bit in settings and answers and 16-bit towards the
// accessor. No query raises an error: a failed accessor call, a missing PPD
// value or an empty list answers null, NO or 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accessors/common_accessor.h"
#include "accessors/media_database.h"
#include "accessors/pop_header_accessor.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/pm_rect.h"
#include "printercore/media_ids.h"
#include "printmodel/common_device_info.h"
#include "printmodel/number.h"
#include "printmodel/print_info.h"
#include "printmodel/print_settings.h"
#include "printmodel/ticket_copy_memo.h"
#include "printmodel/validation_memo.h"

class ZEPResource2;

class ZEPPrintCapabilities2 {
 public:
  // How the model makes its two accessors for a model ID and an open PPD
  // (possibly null). `database` opens the PPD's media database once for both
  // (unset, or null: each accessor opens its own). The defaults are the
  // accessor library's factories; tests give accessors of their own.
  struct AccessorMakers {
    std::function<accessors::SharedMediaDatabase(ppd_file_t* ppd)> database;
    std::function<std::unique_ptr<CommonAccessor>(std::int16_t modelID, ppd_file_t* ppd,
                                                  const accessors::SharedMediaDatabase& database)>
        common;
    std::function<std::unique_ptr<POPHeaderAccessorBase>(
        ppd_file_t* ppd, const accessors::SharedMediaDatabase& database)>
        header;
    static AccessorMakers factories();
  };

  // Opens the PPD at ppdPath (a failed open hands the factories a null
  // PPD), makes both accessors for the printer information's model ID and
  // takes the accessor's paper record. Null when an accessor cannot be made
  // or the accessor gives no paper record.
  static std::shared_ptr<ZEPPrintCapabilities2> initWithZEPPrintInfo(
      std::shared_ptr<ZEPPrintInfo2> printInfo, const char* ppdPath,
      AccessorMakers makers = AccessorMakers::factories());

  // The same over a PPD that stays its holder's (the device-mode printer
  // information keeps it open): the model only remembers it, and releasing
  // the model leaves it open and usable. The holder keeps it open while the
  // model's accessors exist, and replaces it only together with a call of
  // updateCommonAccessor.
  static std::shared_ptr<ZEPPrintCapabilities2> initWithZEPPrintInfoAndOpenPPD(
      std::shared_ptr<ZEPPrintInfo2> printInfo, ppd_file_t* ppd,
      AccessorMakers makers = AccessorMakers::factories());

  // Replaces the PPD (the model owns it: the previous one is closed) and
  // both accessors; YES when both are made and the paper record exists.
  bool updateCommonAccessor(platform::ppd::File ppd);
  // The same with a PPD held elsewhere (see initWithZEPPrintInfoAndOpenPPD);
  // a PPD the model owned is closed once its accessors are gone.
  bool updateCommonAccessor(ppd_file_t* ppdHeldElsewhere);

  void setPrintSettings(std::shared_ptr<ZEPPrintSettings2> settings) {
    printSettings_ = std::move(settings);
  }
  const std::shared_ptr<ZEPPrintSettings2>& printSettings() const { return printSettings_; }
  void updatePrintCapabilities() {
    zepPrintInfo_->updatePrintInfo();
    validationMemo_.clear();
    ticketCopyMemo_.clear();
  }

  // --- pass-throughs to the printer information -------------------------------
  printmodel::Number modelID() const { return zepPrintInfo_->modelID(); }
  std::optional<std::string> product() const { return zepPrintInfo_->product(); }
  std::optional<std::string> printerUtilityPath() const {
    return zepPrintInfo_->printerUtilityPath();
  }
  std::optional<std::string> deviceURI() const { return zepPrintInfo_->deviceURI(); }
  std::optional<std::string> queueName() const { return zepPrintInfo_->queueName(); }
  printmodel::StringList profilePaths() const { return zepPrintInfo_->profilePaths(); }
  printmodel::Number tableSwitchInfo() const { return zepPrintInfo_->tableSwitchInfo(); }
  printmodel::Number helpBundleType() const { return zepPrintInfo_->helpBundleType(); }
  std::optional<std::string> helpBundleURL() const { return zepPrintInfo_->helpBundleURL(); }
  printmodel::Number utilPrefType() const { return zepPrintInfo_->utilPrefType(); }
  printmodel::Number paperSourceSizeErrSupported() const {
    return zepPrintInfo_->paperSourceSizeErrSupported();
  }
  printmodel::Number ioCapability() const { return zepPrintInfo_->ioCapability(); }
  printmodel::Number popDBTime() const { return zepPrintInfo_->popDBTime(); }
  printmodel::Number productType() const { return zepPrintInfo_->productType(); }
  printmodel::Number imageProcessingType() const { return zepPrintInfo_->imageProcessingType(); }
  printmodel::Number paramModuleType() const { return zepPrintInfo_->paramModuleType(); }
  printmodel::Number snmpType() const { return zepPrintInfo_->snmpType(); }
  printmodel::Number statusType() const { return zepPrintInfo_->statusType(); }
  printmodel::Number xrmpType() const { return zepPrintInfo_->xrmpType(); }
  bool isReportLevelsSupported() const { return zepPrintInfo_->isReportLevelsSupported(); }
  platform::Value utilsValueSettingsWithPPD(ppd_file_t* ppd) const {
    return zepPrintInfo_->utilsValueSettingsWithPPD(ppd);
  }
  std::optional<std::string> optionNameForKey(std::string_view key) const {
    return zepPrintInfo_->optionLocalizedNameForKey(key);
  }
  std::optional<std::string> choiceNameForKey(std::string_view key,
                                              const printmodel::Number& value) const {
    return zepPrintInfo_->choiceLocalizedNameForKey(key, value);
  }
  std::optional<std::string> choicePaperSizeNameForKey(std::string_view key,
                                                       const printmodel::Number& value) const {
    return zepPrintInfo_->choiceLocalizedPaperSizeNameForKey(key, value);
  }
  std::optional<std::string> profilePath(std::string_view name) const {
    return zepPrintInfo_->profilePathWithName(name);
  }
  std::optional<std::string> defValueForSystemDuplex() const { return zepPrintInfo_->defDuplex(); }
  printmodel::StringList defValuesForSystemDuplex() const { return zepPrintInfo_->duplexes(); }

  // --- PPD values of a key ---------------------------------------------------------
  // The PPD default ("PageSize": the paper-size ID of the default paper;
  // "Duplex": none) with the duplex fallbacks.
  printmodel::Number defValueForKey(std::string_view key) const;
  // The PPD choices ("PageSize": paper-size IDs of the non-borderless
  // papers; "KLVQMediaSupply": the accessor's supplies; "Duplex": none) with
  // the duplex fallbacks.
  printmodel::NumberList defValuesForKey(std::string_view key) const;
  // The display names of those choices ("PageSize": every paper's;
  // "KLVQMediaSupply": the accessor's supplies').
  printmodel::StringList defValueNamesForKey(std::string_view key) const;

  // --- accessor items ------------------------------------------------------------------
  // Media items (1, 68, 73, 74 for lists; 1, 67, 73, 74 for defaults) are
  // widened to 32-bit media IDs, others are signed 16-bit.
  printmodel::NumberList getAvailableValues(std::int16_t item) const;
  printmodel::Number getDefaultValue(std::int16_t item) const;
  std::uint32_t convertMediaIDFrom16bitTo32bit(std::int16_t mediaID) const;
  std::int16_t convertMediaIDFrom32bitTo16bit(std::uint32_t mediaID) const;
  printmodel::Number convertMediaIDNumFrom16bitTo32bit(std::int16_t mediaID) const;
  std::int16_t convertMediaIDFromNumberToShort(const printmodel::Number& mediaID) const;
  // The settings' media type narrowed to 16 bits; unset: the PPD default of
  // KLVQMediaType as a 16-bit value.
  std::int16_t current16bitMediaType() const;

  printmodel::NumberList mediaSupplyList() const { return getAvailableValues(5); }
  printmodel::NumberList mediaSupplyRollList() const { return getAvailableValues(111); }
  printmodel::NumberList mediaSupplyCutList() const { return getAvailableValues(110); }
  printmodel::NumberList getCmcmDefValuesForDuplexPrinting() const {
    return getAvailableValues(38);
  }
  printmodel::NumberList mediaTypesAvailableForBlackAdjustment() const {
    return getAvailableValues(68);
  }
  printmodel::NumberList mediaTypesAvailableForPostCardAddress() const {
    return getAvailableValues(73);
  }
  printmodel::NumberList mediaTypesAvailableForPostCardContents() const {
    return getAvailableValues(74);
  }
  printmodel::NumberList paperSizesForLowerPaperSupport() const { return getAvailableValues(75); }
  printmodel::NumberList mediaSuppliesForCassetteAuto() const { return getAvailableValues(82); }
  printmodel::NumberList paperSizesForNoSideways() const { return getAvailableValues(88); }
  printmodel::NumberList mediaSuppliesForPaperInfoSupport() const {
    return getAvailableValues(103);
  }
  printmodel::NumberList paperSizesForMargin25MediaRecommend() const {
    return getAvailableValues(106);
  }
  printmodel::Number procedureInfoForCDRPrint() const { return lastAvailableValue(69); }
  printmodel::Number userCalibIDForPatternPrint() const { return lastAvailableValue(70); }
  printmodel::Number loyalCustomerType() const { return lastAvailableValue(76); }
  printmodel::Number specialInkType() const { return lastAvailableValue(78); }
  printmodel::Number paperInfoDisplay() const { return lastAvailableValue(104); }
  printmodel::Number fluorescencePanelType() const { return lastAvailableValue(125); }
  printmodel::Number getCmcmDefValueForDuplexPrinting() const { return getDefaultValue(38); }
  printmodel::Number getCmcmDefValueForEtoEMediaType() const { return getDefaultValue(67); }
  printmodel::Number defMediaTypeAvailableForBorderless() const { return getDefaultValue(67); }
  printmodel::Number defMediaTypeAvailableForPostCardAddress() const { return getDefaultValue(73); }
  printmodel::Number defMediaTypeAvailableForPostCardContents() const {
    return getDefaultValue(74);
  }

  // The first KLVQMediaSupply choice whose printer-side input bin is inputBin.
  printmodel::Number mediaSupplyFromTolmInputBin(const printmodel::Number& inputBin) const;
  // The first KLVQMediaSupply choice that is a cassette (27, 28, 32, 34).
  printmodel::Number availableCassetteType() const;

  // --- support and type queries -------------------------------------------------------
  bool isAutoToneControlSupported() const { return offered("KLVQPZAutoToneControl"); }
  bool isThreeDSupported() const { return offered("KLVQThreeDPrint"); }
  bool isVividSupported() const { return offered("KLVQPZVividPosiProcess"); }
  bool isNoiseReductionSupported() const { return offered("KLVQDCNoiseReduction"); }
  bool isCancelMarginRegulationSupported() const { return offered("KLVQCancelMarginRegulation"); }
  bool isDisablePDEMarginAlertSupported() const { return offered("KLVQDisablePDEMarginAlert"); }
  bool isHDDSupported() const { return offered("KLVQOutputMethod"); }
  bool isAutomaticCuttingSupported() const { return offered("KLVQAutomaticCutting"); }
  bool isNoSpacesTopBtmSupported() const { return offered("KLVQNoSpacesTopBtm"); }
  bool isPrintCenteredSupported() const { return offered("KLVQPrintCentered"); }
  bool isRotatePage90DegSupported() const { return offered("KLVQRotatePage90Deg"); }
  bool isFitRollPaperWidthSupported() const { return offered("KLVQFitRollPaperWidth"); }
  bool isBannerPrintingSupported() const { return offered("KLVQBannerPrinting"); }
  bool isRollPaperWidthSupported() const { return offered("KLVQRollPaperWidth"); }
  bool isPrintAfterReceptionSupported() const { return offered("KLVQPrintAfterReception"); }
  bool isGrayScaleCheckBoxSupported() const { return offered("KLVQGrayScaleCheckBox"); }
  bool isPINPrintingSupported() const { return offered("KLVQPINPrinting"); }
  bool isPrintPreviewSupported() const { return offered("KLVQPrintPreview"); }

  printmodel::NumberList availableAutomaticCutting() const {
    return defValuesForKey("KLVQAutomaticCutting");
  }
  printmodel::NumberList availableNoSpacesTopBtm() const {
    return defValuesForKey("KLVQNoSpacesTopBtm");
  }
  printmodel::NumberList availablePrintCentered() const {
    return defValuesForKey("KLVQPrintCentered");
  }
  printmodel::NumberList availableRotatePage90Deg() const {
    return defValuesForKey("KLVQRotatePage90Deg");
  }
  printmodel::NumberList availableFitRollPaperWidth() const {
    return defValuesForKey("KLVQFitRollPaperWidth");
  }
  printmodel::NumberList availableBannerPrinting() const {
    return defValuesForKey("KLVQBannerPrinting");
  }
  printmodel::NumberList availableRollPaperWidth() const {
    return defValuesForKey("KLVQRollPaperWidth");
  }
  printmodel::NumberList availablePrintAfterReception() const {
    return defValuesForKey("KLVQPrintAfterReception");
  }
  printmodel::NumberList availableOutputType() const { return defValuesForKey("KLVQOutputType"); }
  printmodel::NumberList availableSpotColorMenu() const {
    return defValuesForKey("KLVQFluorescenceSpotColor");
  }

  bool isBorderlessSupported() const;
  bool isStapleSupported() const;
  bool isCDRPrintSupported() const;
  bool isMediaSupplyAutoSelectSupported() const;
  bool isMediaSupplyCassetteAutoSupported() const;
  bool isProductTypeNimbraSeries() const;
  bool isPrintMode2CustomSupported() const;
  bool isMediaSenseSupported() const;
  bool isHalfToneSupported() const;
  bool isPrintPurposeSupported() const;
  bool isAutoDuplexSupported() const;
  bool isSpecialInkCustomModeSupported() const;
  bool isCustomRollPaperWidthSupported() const;
  bool isOutputTypeRollSupported() const;
  bool isOutputTypeCutSupported() const;
  bool isOverSizeSupported() const { return isOutputTypeRollSupported(); }
  bool isCurrentMediaSupplyRollSupported() const;
  bool isCurrentMediaSupplyRollSupported(const printmodel::Number& supply) const;
  bool isCurrentMediaSupplyCutPaperSupported() const;
  bool isCurrentMediaSupplyCutPaperSupported(const printmodel::Number& supply) const;
  // Whether the cut-sheet supply (7 on the Nimbra series, else 70) offers
  // the paper size.
  bool isCurrentPaperSizeCutPaperSupported(const printmodel::Number& paperSize) const;
  bool isAppPostCardAddressMediaSupported() const;
  bool isAppPostCardContentsMediaSupported() const;

  bool isBlackAdjustmentSupported() const;
  bool isContrastSupported() const;
  bool isBalanceKSupported() const;
  bool isPatternPrintSupported() const;
  bool isLoyalCustomerSupported() const;
  bool isSpecialInkTypeSupported() const;
  bool isPaperInfoDisplaySupported() const;
  bool isfluorescencePanelTypeSupported() const;
  bool isAppFilterIDSupported() const;
  bool isNewBrightnessSupported() const;
  bool isStatusTypeSupported() const;
  bool isXrmpTypeSupported() const;
  bool isPaperDetailsSupported() const;

  bool isPageProcessingSupported() const;
  bool isMatchingMethodAtQMPanelSupported() const;
  bool isNoStapleMarginSupported() const;

  printmodel::Number pdePrintQualityUIType() const;
  printmodel::Number pdeMonochromeUIType() const;
  printmodel::Number pdeDuplexPrintingUIType() const;
  printmodel::Number changeSettingType() const;

  // --- capability lists and defaults (through the accessor's menu links) -------
  // The thirteen signed 16-bit settings handed to the menu-link queries:
  // media type, quality, supply, halftone, banner, cartridge, gray scale,
  // margin type, special mode, duplex printing, paper size, print purpose,
  // output type; unset ones from the PPD defaults or fixed fallbacks.
  std::array<std::int16_t, 13> settingsPack() const;
  // With a key: the key's choices minus the accessor's unavailable values of
  // the required item (PPD order). Without: the accessor's menu-link list.
  // Changed item 35 becomes 1 when the printer has no borderless printing.
  printmodel::NumberList getCapabilitiesListFromCommonAccessor(
      std::int16_t changedItem, std::int16_t requiredItem,
      std::optional<std::string_view> key) const;
  // The accessor's default of the required item after a change of the
  // changed item (1005: the application filter ID); null on failure.
  printmodel::Number getCapabilityValueFromCommonAccessor(std::int16_t changedItem,
                                                          std::int16_t requiredItem) const;
  // The menu-link default media type starting from the accessor's plain
  // default media type.
  printmodel::Number getCapabilityDefValueFromCommonAccessorForMediaType(
      std::int16_t changedItem) const;
  // Every value of the item minus those the menu links allow now.
  printmodel::NumberList getUnavailableValues(std::int16_t item) const;

  // The values a setting may take now (never empty while the PPD has
  // choices), the value the printer proposes, and their display names.
  printmodel::NumberList capabilityValuesForKey(std::string_view key) const;
  printmodel::Number capabilityDefValueForKey(std::string_view key) const;
  printmodel::StringList capabilityValueNamesForKey(std::string_view key) const;
  printmodel::StringList capabilityValueNamesForKey(std::string_view key,
                                                    const printmodel::NumberList& list) const;
  printmodel::StringList capabilityValuePaperSizeNameForKey(
      std::string_view key, const printmodel::NumberList& list) const;

  printmodel::NumberList getCapabilitiesListFromCommonAccessorForMediaSupply() const;
  printmodel::NumberList getCapabilitiesListForClearCoat() const;
  printmodel::NumberList getCapabilitiesListForOutputBin() const;
  // Lists that try each candidate in the settings and put the setting back.
  printmodel::NumberList mediaTypesAvailableForBorderless() const;
  printmodel::NumberList paperSizesForRotateData() const;
  printmodel::NumberList printQualitiesForClearCoatCustom() const;
  printmodel::NumberList mediaTypesAvailableForCDRPrint() const;
  // The paper sizes the device-mode interface offers: the PPD's (PageSize
  // choices, in its order) that the accessor lists for the current
  // settings, and 51 whenever the PPD has it; none when empty.
  printmodel::NumberList paperSizesAvailableForExtDDI() const;
  // The paper sizes of a supply (GetPaperSizeListForMediaSupply), 16-bit.
  // An accessor that keeps its answers (its cache flag set, as every
  // initialised one has) is asked once per supply: the print ticket's paper
  // queries ask for the cut-sheet supply's sizes several times per change.
  printmodel::NumberList paperSizeAvailableForMediaSupply(const printmodel::Number& supply) const;
  printmodel::Number appFilterID() const { return getCapabilityValueFromCommonAccessor(3, 1005); }
  bool isAvailableCustomPaper() const;

  // --- quality, colour and media-element queries -----------------------------------
  // The printer resolution for the settings (item 17's defaults of items 8
  // and 7). Every update of the job asks it, mostly for settings asked with
  // before: an accessor whose answers may be kept is asked once per settings
  // pack.
  struct Resolution {
    printmodel::Number horizontal = {};
    printmodel::Number vertical = {};
  };
  Resolution resolution() const;
  printmodel::Number resolutionV() const { return resolution().vertical; }
  printmodel::Number resolutionH() const { return resolution().horizontal; }
  // Positions 1-3 of the three-position quality control: for each, the first
  // quality of the quality list whose item (29, 30, 31) default is not 30
  // (a failed query counts as 0); 30 when none. Never none: [30, 30, 30] at
  // least. The settings' print quality is put back.
  std::vector<printmodel::Number> threeMapPrintQuality() const;
  // The 1-based position of the settings' print quality in that list; 0 when
  // it is not there.
  int createThreePosiPrintQuality() const;
  // value, except for the custom media (200) and value 5: the first position
  // whose item default is not 30 under the default quality.
  printmodel::Number defThreeMapPrintQualityFromCurrentMediaType(
      const printmodel::Number& value) const;
  // The nine profile query values (media, quality, halftone, cartridge, gray
  // scale, margin type, special mode, duplex, purpose) with their fallbacks.
  std::array<std::int16_t, 9> profileQueryValues() const;
  // The ICC profile name, type and ID of the current settings (the argument
  // is not used).
  std::optional<std::string> profileName(const printmodel::Number& unused = {}) const;
  printmodel::Number profileType(const printmodel::Number& unused = {}) const;
  printmodel::Number profileID(const printmodel::Number& unused = {}) const;
  // The gray-scale values allowed for the media type, with 3 appended when
  // one of them allows monochrome-bitmap printing. Never none.
  std::vector<printmodel::Number> getAvailableColorMode() const;
  bool isCurrentPurposeMonoBitmapSupported(const printmodel::Number& mediaType,
                                           const printmodel::Number& grayScale,
                                           const printmodel::Number& marginType,
                                           const printmodel::Number& printPurpose) const;
  bool isCurrentPurposeMonoBitmapSupported() const;
  bool isVisibleIntent() const;
  bool isVisibleFluorescenceSpot() const;
  printmodel::Number getMediaCategoryID(const printmodel::Number& mediaType) const;
  bool isDefaultMirrorImageMedia(const printmodel::Number& mediaType) const;
  printmodel::Number getMediaMarginType(const printmodel::Number& mediaType) const;
  printmodel::Number popHeaderTime() const;

  // --- paper, supply and roll queries (lengths in 0.01 mm) -------------------------
  // {"PaperSizeList": [16-bit sizes] (possibly empty), "CustomPaperInfo":
  // {"MinCustomWidth", "MaxCustomWidth", "MinCustomLength",
  // "MaxCustomLength"}} of the supply from the accessor's supply query; null
  // when the accessor fails. "AndDriver" asks the driver's supply query.
  platform::Value paperSizeInfoForMediaSupply(const printmodel::Number& supply) const;
  platform::Value paperSizeInfoForMediaSupplyAndDriver(const printmodel::Number& supply) const;
  // The media list of the supply's information (32-bit media IDs); null when
  // the accessor fails or lists none. An accessor that keeps its answers is
  // asked once per supply (each Print press checks the media against the
  // default supply).
  printmodel::NumberList mediaTypesAvailableForMediaSupply(const printmodel::Number& supply) const;
  // The "CustomPaperInfo" dictionary of the driver's custom-size limits.
  platform::Value customPaperInfo() const;
  // The accessor's automatic-duplex paper sizes; without such information,
  // the fixed sizes for models whose device information says so.
  printmodel::NumberList paperSizesAvailableForAutoDuplex() const;
  // The first two values of the disc-tray form; null without a disc tray.
  printmodel::NumberList discTrayInfo() const;
  // The paper sizes that the accessor marks as over-size (possibly empty).
  std::vector<printmodel::Number> getPaperSizeForOverSize() const;
  // Roll widths of the settings' supply (possibly empty), of borderless roll
  // output, and the latter's default.
  std::vector<printmodel::Number> rollWidthInfoForMediaSupply() const;
  printmodel::NumberList rollWidthAvailableForBorderless() const;
  printmodel::Number defRollWidthAvailableForBorderless() const;
  // The width clamped to the custom-width limits of the PPD's default supply.
  printmodel::Number checkOverMaxRollWidthAndUnderMinRollWidth(
      const printmodel::Number& width) const;
  // Whether the roll the accessor matches to the paper's width (length) is
  // rollWidth; for a custom roll (256), whether the paper's width (length)
  // is the settings' custom roll width.
  bool isPaperWidthMatchedWithRollWidth(const printmodel::Number& paperSize,
                                        const printmodel::Number& rollWidth) const;
  bool isPaperLengthMatchedWithRollWidth(const printmodel::Number& paperSize,
                                         const printmodel::Number& rollWidth) const;
  // Whether a page of this length fits across the loaded roll when it is
  // turned by 90 degrees (YES at once unless the page is scaled to a
  // paper or fit-roll is on).
  bool isRotatePage90DegSupportedWithoutAlert(double width, double length) const;
  // The same, with a custom roll and the length compared at the precision
  // the user sees (tenths of a millimetre or hundredths of an inch).
  bool isRotatePage90DegSupportedWithoutAlertAdaptSystemError(double length, bool isMetric) const;
  // Whether the rotate check box applies: a roll supply, banner or
  // borderless printing, and a page longer than wide.
  bool isRotatePage90DegChkBoxSupported(double width, double length) const;
  bool isRotatePage90DegSupported(double width, double length) const;
  // Whether the page side across the roll (the length when rotate90State is
  // 2) is wider than the roll, so three sides can be borderless.
  bool isThreeSidedBorderlessSupportedWithoutAlert(double width, double length,
                                                   int rotate90State) const;

  // --- margins and borderless extension (lengths in 0.01 mm) ----------------------
  // [left, top, printable width, printable length] that the printer
  // guarantees for the settings' paper at this size; null when the accessor
  // fails.
  printmodel::NumberList guaranteedOnPaper(std::int64_t width, std::int64_t length) const;
  // The same for a document's paper, judged by its name ("….Sheet": cut
  // sheet; "…_OVERSIZE": custom size; borderless names: margin type 1).
  printmodel::NumberList guaranteedOnPaperForDocumentSettings(
      std::int64_t width, std::int64_t length, std::string_view paperName,
      const printmodel::Number& paperID) const;
  // [left, printable width] on the settings' roll.
  printmodel::NumberList guaranteedOnRollPaper(std::int64_t width, std::int64_t length) const;
  // How far a borderless image extends beyond each edge of the paper
  // (amountOfExtension 3 is the full extension the printer asks for). The
  // extension is zeroed first; YES when the accessor answered. Without
  // over-margin data in the accessor, the settings' margin type becomes 1
  // (and stays) and the extension comes from the borderless margins.
  bool getOverMarginFromComCom(std::int64_t width, std::int64_t length,
                               std::int16_t amountOfExtension, PMRect* extension) const;
  bool getOverMarginRollFromComCom(std::int16_t amountOfExtension, PMRect* extension) const;
  bool getOverSizeMarginFromComCom(PMRect* extension) const;
  // The roll extension; all zero when the accessor fails.
  PMRect overMarginRollExtension(std::int16_t amountOfExtension) const;
  // The factor by which a borderless page is enlarged (a double number);
  // null when the paper name or the extension is unknown.
  printmodel::Number borderlessFactor(std::string_view paperName,
                                      std::int16_t amountOfExtension) const;
  printmodel::Number borderlessFactorRoll(std::string_view paperName,
                                          std::int16_t amountOfExtension) const;
  printmodel::Number borderlessFactorOverSize(std::string_view paperName,
                                              std::int16_t amountOfExtension) const;
  // [x, y, width, height] of the enlarged image relative to the paper.
  printmodel::NumberList cutOffBorderForBorderless(std::int16_t amountOfExtension) const;
  printmodel::NumberList cutOffBorderForBorderlessCustomSize(std::int16_t amountOfExtension,
                                                             std::int64_t width,
                                                             std::int64_t length,
                                                             bool isRotate90Deg) const;
  // The enlargement factor of a width x length page with this extension;
  // the extension is evened out so the enlarged image keeps the page's
  // proportions. None for a page without area (the extension untouched).
  static std::optional<double> calculateBorderlessFactor(double width, double length,
                                                         PMRect* extension);
  // The factor that fills the roll's width; top and bottom grow to match.
  static std::optional<double> calculateRollFitBorderlessFactor(double width, double length,
                                                                PMRect* extension);

  // --- the dependency cascade and its change steps -------------------------------
  // Repairs the current print settings in place after the setting of
  // updatedSettingID changed (0 all, 1 cartridge, 2 gray scale/duplex/preview,
  // 3 media type, 4 purpose, 5 print mode, 6 banner, 7 roll fit, 8 quality or
  // clear-coat area, 9 supply, 10 halftone, 11 nothing): runs the change
  // steps in their fixed order from the step of that setting on. A
  // changeSettingID of 2 resets quality and halftone to the accessor's
  // defaults where the cascade lets it; 0 and 1 keep them while allowed.
  // YES for IDs 0-11; NO, changing nothing, for 12 and above or without
  // settings.
  bool validatePrintSettingsWithUpdatedID(std::uint64_t updatedSettingID,
                                          std::uint64_t changeSettingID);
  // The change steps: each compares its setting with what the accessor
  // allows now and puts the accessor's default in its place when it is not
  // allowed (a null default leaves it). Only the cascade calls them.
  bool changeCartridge();
  bool changeMediaType();
  void changeGrayscale();
  void changeMarginType();
  void changePrintPurpose(std::uint64_t updatedSettingID);
  void changeMonochromeBitmap(std::uint64_t updatedSettingID);
  void changePrintQuality(std::uint64_t changeSettingID);
  void changeMediaSupply();
  void changeOutputType();
  void changeFitRoll();
  void changeAutoCut();
  void changeRollWidth();
  void changeDuplexPrinting();
  void changeSysDuplexPrinting();
  void changeStapleSide();
  void changeVQPaperSize();
  void changeHalfTone(std::uint64_t changeSettingID);
  void changeSpecialInkUsageType();
  void changeOutputBin();
  void changePaperDetailsSettingToDefault();
  // Told, after each step the cascade runs, the step's name, its argument
  // (none for steps without one) and the settings before and after it; for
  // logs and tests. Steps run without copies while no observer is set.
  using CascadeObserver =
      std::function<void(std::string_view step, std::optional<std::uint64_t> argument,
                         const ZEPPrintSettings2& before, const ZEPPrintSettings2& after)>;
  void setCascadeObserver(CascadeObserver observer) {
    cascadeObserver_ = std::move(observer);
    validationMemo_.clear();
    ticketCopyMemo_.clear();
  }
  bool hasCascadeObserver() const { return static_cast<bool>(cascadeObserver_); }
  // The recent validations of the settings stores over this model (the
  // settings categories consult it); forgotten when the PPD or the printer
  // information changes.
  ZEPValidationMemo& validationMemo() { return validationMemo_; }
  // The recent copies between the settings stores and the job through the
  // tickets over this model; forgotten with the validations.
  ZEPTicketCopyMemo& ticketCopyMemo() { return ticketCopyMemo_; }

  // The accessor's paper record and a copy of its RVAL record.
  tagQKPaperSize* lpqkPAPERSIZE() const { return lpqkPAPERSIZE_; }
  const tagRVAL& rval() const { return rval_; }
  ppd_file_t* ppd() const { return ppd_; }
  CommonAccessor* base() const { return base_.get(); }

  ZEPPrintCapabilities2(const ZEPPrintCapabilities2&) = delete;
  ZEPPrintCapabilities2& operator=(const ZEPPrintCapabilities2&) = delete;

  // The extension bundle's resource reader for this model (its per-model
  // list), made on first use and shared by the panels, settings views and
  // ticket writers over the model: finding the list asks the file system in
  // every localization folder, once per dialog instead of three times per
  // panel. Never null (without the bundle it is empty, see hasBundle).
  const std::shared_ptr<ZEPResource2>& extensionResource() const;

 private:
  // paperSizesForRotateData as the accessor answers it, without keeping.
  printmodel::NumberList askPaperSizesForRotateData() const;
  ZEPPrintCapabilities2() = default;
  bool makeAccessors();
  printmodel::Number lastAvailableValue(std::int16_t item) const;
  // The key's choices exist and number at least two.
  bool offered(std::string_view key) const;
  // A setting as the model reads it: signed 16-bit, null as 0.
  std::int16_t setting(const printmodel::Number& (ZEPPrintSettings2::*field)() const) const;
  // The setting, or the PPD default of key when it is unset.
  std::int16_t settingOr(const printmodel::Number& (ZEPPrintSettings2::*field)() const,
                         std::string_view key) const;
  // The halftone, else the PPD default of KLVQDitherPattern, else 2600.
  std::int16_t halftoneForQueries() const;
  // The loaded roll's width for the rotate and three-sided checks: from the
  // roll table, or for a roll the table does not know the settings' custom
  // width within the limits; none when the table lookup fails otherwise.
  struct RollForChecks {
    double width;
    bool custom;
  };
  std::optional<RollForChecks> rollForChecks() const;
  // Fit-roll is off and the page is not scaled to a suggested paper, so
  // the checks answer at once.
  bool answersWithoutRoll() const;
  // The accessor's margin record for a paper (media type, duplex printing,
  // duplex surface and data direction from the settings) as [left, top,
  // printable width, printable length]; lpqkPAPERSIZE then points at it.
  struct MarginQuery {
    std::int16_t outputType;
    std::int16_t paperSize;
    std::int16_t mediaSupply;
    std::int16_t marginType;
  };
  printmodel::NumberList enumMargin(std::int64_t width, std::int64_t length,
                                    const MarginQuery& query) const;
  // ZEPUtilsConvertMediaID2 with the model's PPD, through its index.
  int convertMediaID2(ZEPMediaID2Record* record, int direction) const;

  std::shared_ptr<ZEPPrintInfo2> zepPrintInfo_;
  std::shared_ptr<ZEPPrintSettings2> printSettings_;
  // The accessor's result record; margin queries point it at the record the
  // accessor answers in.
  mutable tagQKPaperSize* lpqkPAPERSIZE_ = nullptr;
  tagRVAL rval_{};
  AccessorMakers makers_;
  // The PPD the model works on: its own (ownedPPD_) or one held elsewhere.
  // It outlives the accessors made for it: members end in reverse order.
  platform::ppd::File ownedPPD_;
  ppd_file_t* ppd_ = nullptr;
  std::unique_ptr<CommonAccessor> base_;
  std::unique_ptr<POPHeaderAccessorBase> popheaderbase_;
  // The PPD's media ID pairs, read with the first conversion; forgotten
  // with the PPD.
  mutable std::optional<ZEPMediaID2Index> mediaID2Index_;
  // The custom-width limits (minimum, maximum) of the PPD's default supply
  // as the accessors answer them (nullopt inside: they answer none), kept
  // while the accessors live: every restore of a ticket clamps a width to
  // them, and the database query behind them is costly.
  struct CustomWidthLimits {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
  };
  mutable std::optional<std::optional<CustomWidthLimits>> defaultSupplyWidthLimits_;
  // base_'s answers of paperSizeAvailableForMediaSupply and of
  // mediaTypesAvailableForMediaSupply, by supply.
  mutable std::map<std::int16_t, printmodel::NumberList> paperSizesBySupply_;
  mutable std::map<std::int16_t, printmodel::NumberList> mediaTypesBySupply_;
  // base_'s roll over-margins (nullopt: it failed), by the duplex setting,
  // roll width and amount of extension asked with. A Print press asks for
  // them once per borderless scaling factor, four times and more.
  mutable std::map<std::array<std::int16_t, 3>, std::optional<PMRect>> overMarginRollByQuery_;
  // Whether base_'s supplies make the model one of the series with both the
  // cut-sheet supply 7 and 74 (nullopt: not asked yet). Every paper-name
  // question of a ticket asks it.
  mutable std::optional<bool> productTypeNimbraSeries_;
  // base_'s answers of paperSizesForRotateData, by the settings pack asked
  // with (a few settings per dialog; beyond the most, kept ones are dropped).
  static constexpr std::size_t kMostKeptRotatableSizes = 32;
  mutable std::map<std::array<std::int16_t, 13>, printmodel::NumberList> rotatableSizesBySettings_;
  // base_'s resolutions by the settings pack asked with (a few settings per
  // dialog; beyond the most, kept ones are dropped).
  static constexpr std::size_t kMostKeptResolutions = 32;
  mutable std::map<std::array<std::int16_t, 13>, Resolution> resolutionsBySettings_;
  CascadeObserver cascadeObserver_;
  ZEPValidationMemo validationMemo_;
  ZEPTicketCopyMemo ticketCopyMemo_;
  mutable std::shared_ptr<ZEPResource2> extensionResource_;
};

namespace printmodel {
// Whether list holds a value whose signed 16-bit value is v (NO for none).
bool listContains(const NumberList& list, std::int16_t v);
// A borderless page name: "DMSIZE_MINUS…", "….FullBreed" or "….FullBleed".
bool isBorderlessPaperName(std::string_view name);
}  // namespace printmodel
