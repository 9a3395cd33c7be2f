// Item numbers: a print setting or capability list of a model. Both back ends
// use the same numbers; some values have a fixed meaning.
#pragma once

#include <array>
#include <cstdint>

namespace accessors {

enum Item : std::int16_t {
  kItemNone = -1,
  kItemMediaType = 1,
  kItemPrintQuality = 3,
  kItemMediaSupply = 5,
  kItemResolutionY = 7,
  kItemResolutionX = 8,
  kItemPaperSize = 10,
  kItemHalftone = 17,
  kItemBanner = 19,
  kItemCartridge = 20,
  kItemGrayScale = 21,
  kItemQualityPosition1 = 29,
  kItemQualityPosition2 = 30,
  kItemQualityPosition3 = 31,
  // Items whose values decide an option of a queue's PPD (the option's
  // keyword after each).
  kItemGamma = 34,                   // KLVQGamma2
  kItemVividPosiProcess = 36,        // KLVQPZVividPosiProcess, with item 63
  kItemSGColorMode = 41,             // KLVQSGColorMode
  kItemISaveMode = 42,               // KLVQISaveMode
  kItemDuplexSurface = 44,           // KLVQDuplexSurface
  kItemDataDirection = 45,           // KLVQDataDirection
  kItemManualSelectSupply = 47,      // KLVQManualSelectSupply
  kItemAmountOfExtension = 50,       // KLVQAmountOfExtension
  kItemEmergencyMode = 58,           // KLVQEmergencyMode
  kItemLongLifeMode = 59,            // KLVQLongLifeMode
  kItemCartridgeSelect = 62,         // KLVQCartridgeSelect
  kItemBlackAdjustment = 64,         // KLVQBlackAdjustment, KLVQMonochromeType
  kItemDryingTimePage = 93,          // KLVQDryingTimePage
  kItemDryingTimeScan = 94,          // KLVQDryingTimeScan
  kItemHeadHeight = 95,              // KLVQHeadHeight
  kItemUnidirectionalPrint = 96,     // KLVQUnidirPrint
  kItemCalibration = 97,             // KLVQCalibrationSetting
  kItemPaperAdsorption = 102,        // KLVQPaperAdsorptionSetting
  kItemCutSheetSupplies = 110,       // the supplies that feed cut sheets
  kItemRollPaperSafetyMargin = 118,  // KLVQRollPaperSafetyMgn
  kItemCutSpeed = 119,               // KLVQCutSpeed
  kItemFluorescentSpotColor = 125,   // KLVQFluorescenceSpotColor and its colours
  kItemMarginType = 35,
  kItemDuplexPrinting = 38,
  kItemPaperGapCommand = 39,
  kItemDiscTray = 40,
  kItemMediaGroup = 43,
  kItemOverMarginKey44 = 44,
  kItemOverMarginKey45 = 45,
  kItemSpecialMode = 46,
  kItemRotateData = 49,
  kItemOverMarginKey50 = 50,
  kItemOverMarginLeft = 51,
  kItemOverMarginRight = 52,
  kItemOverMarginTop = 53,
  kItemOverMarginBottom = 54,
  kItemColorIntentAvailability = 63,
  // Model-wide lists of media types. Item 67's default is the media type
  // proposed for borderless printing.
  kItemMediaIDs = 67,
  kItemBlackAdjustmentMedia = 68,
  kItemPostcardAddressMedia = 73,
  kItemPostcardContentsMedia = 74,
  kItemClearCoatArea = 77,
  kItemSpecialInkCustomMode = 78,
  kItemPrintPurpose = 92,
  kItemTOLMSupplyCommand = 99,
  kItemRotatablePaperSizes = 101,  // sizes whose data may be rotated (item 49)
  kItemRollWidth = 107,
  kItemOutputType = 108,
  kItemRollSupplies = 111,
  // Two values of a paper size's information in the media tables.
  kItemPaperSizeInfoFirst = 112,
  kItemPaperSizeInfoSecond = 113,
  // Over-size margins, in the order left, right, top, bottom (114 to 117).
  kItemOverSizeMarginLeft = 114,
  kItemTOLMEjectKey = 123,
  kItemTOLMEjectCommand = 124,
  kItemFirstMediaElement = 1001,
  kItemMediaCategory = 1002,
  kItemAppFilterID = 1005,
  kItemLastMediaElement = 1019,
};

// Fixed values.
inline constexpr std::int16_t kSupplyNone = 30;        // also "none" in quality positions
inline constexpr std::int16_t kCustomPaperSize = 256;  // also a custom roll width
inline constexpr std::int16_t kCustomMedia = 200;
inline constexpr std::int16_t kAutomaticDuplex = 2;
inline constexpr std::int16_t kNoDefault = -1;

// The settings vector of the menu-link queries: one pointer per setting, in
// this order; null means "not given".
enum SettingSlot : int {
  kSlotMediaType,
  kSlotPrintQuality,
  kSlotMediaSupply,
  kSlotHalftone,
  kSlotBanner,
  kSlotCartridge,
  kSlotGrayScale,
  kSlotMarginType,
  kSlotSpecialMode,
  kSlotDuplexPrinting,
  kSlotPaperSize,
  kSlotPrintPurpose,
  kSlotOutputType,
  kSettingSlotCount
};
using SettingsVector = std::array<const std::int16_t*, kSettingSlotCount>;

}  // namespace accessors
