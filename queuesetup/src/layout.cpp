// The order of the PPD, its sections and groups, and the option tables.
#include <array>
#include <cstring>

#include "failure_report.h"
#include "ppd_line_search.h"
#include "printercore/ppd.h"
#include "queuesetup/text_encoding.h"
#include "writers.h"

namespace queuesetup {

namespace {

// The section table: one slot per row, printed in this order.
constexpr std::array<const char*, 115> kSections = {
    "OpenMedia&Quality", "KLVQMediaType", "KLVQMediaSupply", "KLVQMediaOutput", "KLVQPrintPurpose",
    "KLVQPrintQuality", "KLVQGrayScale", "KLVQFluorescenceSpotColor", "KLVQIntent2",
    "CloseMedia&Quality",
    // 10
    "OpenFluorescentSpotColor", "KLVQFluorescentSpotColorFF00FF", "KLVQFluorescentSpotColorFF55FF",
    "KLVQFluorescentSpotColorFFAAFF", "KLVQFluorescentSpotColorFF00AA",
    "KLVQFluorescentSpotColorFF55AA", "KLVQFluorescentSpotColorFFAAAA",
    "KLVQFluorescentSpotColorFF0055", "KLVQFluorescentSpotColorFF5555",
    "KLVQFluorescentSpotColorFFAA55", "KLVQFluorescentSpotColorFF5500",
    "KLVQFluorescentSpotColorFFAA00", "CloseFluorescentSpotColor",
    // 23
    "OpenColorOption", "KLVQGamma2", "CloseColorOption",
    // 26
    "OpenPaperDetailedSettings", "KLVQDryingTimePage", "KLVQDryingTimeScan",
    "KLVQRollPaperSafetyMgn", "KLVQCutSpeed", "KLVQAutomaticCutting", "KLVQHeadHeight",
    "KLVQPaperAdsorptionSetting", "KLVQUnidirPrint", "KLVQCalibrationSetting", "KLVQClearCoatArea",
    "KLVQCancelMarginRegulation", "ClosePaperDetailedSettings",
    // 39
    "OpenPageProcesing", "KLVQRollPaperWidth", "KLVQCustomRollWidth", "KLVQThreeSidedBorderless",
    "KLVQBannerPrinting", "KLVQFitRollPaperWidth", "KLVQNoSpacesTopBtm", "KLVQRotatePage90Deg",
    "KLVQAmountOfExtension", "KLVQPrintCentered", "KLVQStapleSide", "ClosePageProcesing",
    // 51
    "OpenAddititonalSettings", "KLVQOutputMethod", "KLVQPINPrinting", "KLVQPINPrintingValue",
    "KLVQJobBoxNumber", "KLVQDocumentTitle", "KLVQPrintAfterReception", "CloseAddititonalSettings",
    // 59
    "OpenOther", "ColorModel", "Profile", "Resolution", "KLVQDitherPattern", "KLVQMarginType",
    "KLVQPaperGapCommand", "KLVQPaperGapCommand", "KLVQDiscTrayForm", "KLVQSGColorMode",
    "KLVQISaveMode", "KLVQMediaGroup", "KLVQDuplexSurface", "KLVQDataDirection", "KLVQSpecialMode",
    "KLVQManualSelectSupply", "KLVQIntent2", "KLVQBlackAdjustment", "KLVQOutputType",
    "KLVQEmergencyMode", "KLVQLongLifeMode", "KLVQCartridgeSelect", "KLVQPrintMode2",
    // 82
    "KLVQPZVividPosiProcess", "KLVQGrayScaleCheckBox", "KLVQPQualitySlider", "KLVQHalfToneRadio",
    "KLVQMediaSupplyMenuItem", "KLVQProfileType", "KLVQPDEEnable", "KLVQRGB2GrayConvert",
    "KLVQPreviewSampleType", "KLVQColorPatternCheckBox", "KLVQUnidirPrintCheckBox",
    "KLVQPrintPreviewChkBox", "KLVQPrintPreview", "KLVQBannerPrintingChkBox",
    "KLVQNoSpacesTopBtmChkBox", "KLVQRotatePage90DegChkBox", "KLVQPrintCenteredChkBox",
    "KLVQPrintAfterReceptionChkBox",
    // 100
    "KLVQColorAdjustMode", "KLVQMediaSense", "KLVQExtDDIStapleMarginSupport",
    "KLVQExtDDISupportAppType", "KLVQTableSwitchInfo", "KLVQGrayScaleCheckBox",
    "KLVQMonochromeType", "KLVQCancelMgnRegChkBox", "KLVQDisablePDEMarginAlert",
    "KLVQClearPatternType", "KLVQClearPatternSize", "KLVQCartridge", "KLVQBanner",
    "KLVQDuplexPrinting", "CloseOther"};

// One group of the PPD. open and close are keywords of the section table, not PPD text;
// openingLine is a format whose single %s takes the title, closingLine is written as it stands,
// and title is the number of the text in the kPDETitle table.
struct Group {
  const char* open;
  const char* close;
  const char* openingLine;
  const char* closingLine;
  std::int32_t title;
};
// Two entries are special to writeGroups: the first is written even when it holds no options, and
// "OpenOther" must have its rows in the section table. Each opening line has to start with
// "*OpenGroup: " and carry a slash after the group name, since the translation key is cut out of
// it, and the closing line must repeat the same name.
constexpr std::array<Group, 7> kGroups = {{
    {"OpenMedia&Quality", "CloseMedia&Quality", "*OpenGroup: QualityMedia/%s\n",
     "\n*CloseGroup: QualityMedia\n\n", 501},
    {"OpenFluorescentSpotColor", "CloseFluorescentSpotColor",
     "*OpenGroup: FluorescentSpotColor/%s\n", "\n*CloseGroup: FluorescentSpotColor\n\n", 431},
    {"OpenColorOption", "CloseColorOption", "*OpenGroup: ColorOptions/%s\n",
     "\n*CloseGroup: ColorOptions\n\n", 2},
    {"OpenPaperDetailedSettings", "ClosePaperDetailedSettings", "*OpenGroup: PaperDetail/%s\n",
     "\n*CloseGroup: PaperDetail\n\n", 502},
    {"OpenPageProcesing", "ClosePageProcesing", "*OpenGroup: PapeProcess/%s\n",
     "\n*CloseGroup: PapeProcess\n\n", 503},
    {"OpenAddititonalSettings", "CloseAddititonalSettings", "*OpenGroup: AdditionalSetting/%s\n",
     "\n*CloseGroup: AdditionalSetting\n\n", 504},
    {"OpenOther", "CloseOther", "*OpenGroup: Other/%s\n", "\n*CloseGroup: Other\n\n", 409},
}};

// The option keyword list: the options the writer considers, in order.
constexpr std::array<const char*, 113> kOptionKeywords = {"KLVQCartridge",
                                                          "KLVQMediaType",
                                                          "KLVQMediaSupply",
                                                          "KLVQPrintMode",
                                                          "KLVQPrintQuality",
                                                          "KLVQDitherPattern",
                                                          "KLVQGrayScale",
                                                          "KLVQProfileID",
                                                          "KLVQGamma2",
                                                          "KLVQAmountOfExtension",
                                                          "KLVQGrayScaleCheckBox",
                                                          "KLVQPQualitySlider",
                                                          "KLVQHalfToneRadio",
                                                          "KLVQMediaSupplyMenuItem",
                                                          "KLVQModelID",
                                                          "KLVQNameTblPath",
                                                          "KLVQTableFormatType",
                                                          "KLVQSmoothing",
                                                          "KLVQUserCustomWidthRange",
                                                          "KLVQUserCustomLengthRange",
                                                          "KLVQMarginType",
                                                          "KLVQPaperGapCommand",
                                                          "KLVQDiscTrayForm",
                                                          "KLVQBanner",
                                                          "KLVQDuplexPrinting",
                                                          "KLVQPDEEnable",
                                                          "KLVQSGColorMode",
                                                          "KLVQISaveMode",
                                                          "KLVQMediaGroup",
                                                          "KLVQDuplexSurface",
                                                          "KLVQDataDirection",
                                                          "KLVQSpecialMode",
                                                          "KLVQManualSelectSupply",
                                                          "KLVQESSK1BitFunc",
                                                          "KLVQDuplexPrintArea",
                                                          "KLVQProfileType",
                                                          "KLVQMediaSense",
                                                          "KLVQAutoDuplexCheckBox",
                                                          "KLVQConnectionType",
                                                          "KLVQPBMPath",
                                                          "KLVQPrinterAddress",
                                                          "KLVQStapleSide",
                                                          "KLVQTableSwitchInfo",
                                                          "KLVQCDRSupportInfoByFSI",
                                                          "KLVQExtDDISupportAppType",
                                                          "KLVQExtDDIStapleMarginSupport",
                                                          "KLVQIntent2",
                                                          "KLVQBlackAdjustment",
                                                          "KLVQRGB2GrayConvert",
                                                          "KLVQColorAdjustMode",
                                                          "KLVQDuplex",
                                                          "KLVQEmergencyMode",
                                                          "KLVQLongLifeMode",
                                                          "KLVQCartridgeSelect",
                                                          "KLVQPZVividPosiProcess",
                                                          "KLVQRGB2GrayConvert",
                                                          "KLVQAutoDuplexCheckBox",
                                                          "KLVQPreviewSampleType",
                                                          "KLVQColorPatternCheckBox",
                                                          "KLVQMonochromeType",
                                                          "KLVQClearCoatArea",
                                                          "KLVQClearCustomMode",
                                                          "KLVQClearPatternType",
                                                          "KLVQClearPatternSize",
                                                          "KLVQClearFormInvert",
                                                          "KLVQClearFormApplyMode",
                                                          "KLVQDryingTimePage",
                                                          "KLVQHeadHeight",
                                                          "KLVQUnidirPrint",
                                                          "KLVQUnidirPrintCheckBox",
                                                          "KLVQCalibrationSetting",
                                                          "KLVQPrintPurpose",
                                                          "KLVQPaperAdsorptionSetting",
                                                          "KLVQCancelMarginRegulation",
                                                          "KLVQCancelMgnRegChkBox",
                                                          "KLVQDisablePDEMarginAlert",
                                                          "KLVQPrintPreview",
                                                          "KLVQPrintPreviewChkBox",
                                                          "KLVQRollPaperWidth",
                                                          "KLVQBannerPrinting",
                                                          "KLVQBannerPrintingChkBox",
                                                          "KLVQFitRollPaperWidth",
                                                          "KLVQNoSpacesTopBtm",
                                                          "KLVQNoSpacesTopBtmChkBox",
                                                          "KLVQRotatePage90Deg",
                                                          "KLVQRotatePage90DegChkBox",
                                                          "KLVQPrintCentered",
                                                          "KLVQPrintCenteredChkBox",
                                                          "KLVQOutputMethod",
                                                          "KLVQJobBoxNumber",
                                                          "KLVQPrintAfterReception",
                                                          "KLVQPrintAfterReceptionChkBox",
                                                          "KLVQDryingTimeScan",
                                                          "KLVQRollPaperSafetyMgn",
                                                          "KLVQCutSpeed",
                                                          "KLVQAutomaticCutting",
                                                          "KLVQOutputType",
                                                          "KLVQOverSizeType",
                                                          "KLVQThreeSidedBorderless",
                                                          "KLVQPINPrinting",
                                                          "KLVQMediaOutput",
                                                          "KLVQFluorescenceSpotColor",
                                                          "KLVQFluorescentSpotColorFF00FF",
                                                          "KLVQFluorescentSpotColorFF55FF",
                                                          "KLVQFluorescentSpotColorFFAAFF",
                                                          "KLVQFluorescentSpotColorFF00AA",
                                                          "KLVQFluorescentSpotColorFF55AA",
                                                          "KLVQFluorescentSpotColorFFAAAA",
                                                          "KLVQFluorescentSpotColorFF0055",
                                                          "KLVQFluorescentSpotColorFF5555",
                                                          "KLVQFluorescentSpotColorFFAA55",
                                                          "KLVQFluorescentSpotColorFF5500",
                                                          "KLVQFluorescentSpotColorFFAA00"};

// Ties a PPD option keyword to the accessor item that supplies its values.
struct KeywordItem {
  const char* keyword;
  accessors::Item item;
};
// Step 10 writes a listed keyword through AutoSetupWritePaperOptions only if it has a row here.
// Such a keyword must stand once in kOptionKeywords, or its writer would run twice; the two
// keywords repeated there, KLVQRGB2GrayConvert and KLVQAutoDuplexCheckBox, have no row. The order
// of these rows has no effect on the PPD.
constexpr std::array<KeywordItem, 24> kKeywordItems = {{
    {"KLVQMediaType", accessors::kItemMediaType},
    {"KLVQPrintQuality", accessors::kItemPrintQuality},
    {"KLVQMediaSupply", accessors::kItemMediaSupply},
    {"KLVQDitherPattern", accessors::kItemHalftone},
    {"KLVQBanner", accessors::kItemBanner},
    {"KLVQCartridge", accessors::kItemCartridge},
    {"KLVQGrayScale", accessors::kItemGrayScale},
    {"KLVQGamma2", accessors::kItemGamma},
    {"KLVQMarginType", accessors::kItemMarginType},
    {"KLVQDuplexPrinting", accessors::kItemDuplexPrinting},
    {"KLVQPaperGapCommand", accessors::kItemPaperGapCommand},
    {"KLVQDiscTrayForm", accessors::kItemDiscTray},
    {"KLVQSGColorMode", accessors::kItemSGColorMode},
    {"KLVQISaveMode", accessors::kItemISaveMode},
    {"KLVQMediaGroup", accessors::kItemMediaGroup},
    {"KLVQDuplexSurface", accessors::kItemDuplexSurface},
    {"KLVQDataDirection", accessors::kItemDataDirection},
    {"KLVQSpecialMode", accessors::kItemSpecialMode},
    {"KLVQManualSelectSupply", accessors::kItemManualSelectSupply},
    {"KLVQAmountOfExtension", accessors::kItemAmountOfExtension},
    {"KLVQBlackAdjustment", accessors::kItemBlackAdjustment},
    {"KLVQPrintPurpose", accessors::kItemPrintPurpose},
    {"KLVQOutputType", accessors::kItemOutputType},
    {"KLVQRollPaperWidth", accessors::kItemRollWidth},
}};

// Both ends are included, so range(1, 29) gives 29 values; a first above last gives an empty list.
std::vector<std::int32_t> range(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> values;
  for (std::int32_t v = first; v <= last; ++v) values.push_back(v);
  return values;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. In every row the last number is one of the row's own values, which a new row should
// keep to. The values are not all in ascending order (KLVQDryingTimePage runs 1, 2, 10, 3, 11), so
// sorting them would change what readers of the table see.
const std::vector<AutoSetupOptionDefinition>& AutoSetupOptionTable() {
  static const std::vector<AutoSetupOptionDefinition> table = {
      {"KLVQPrintMode", {1, 2, 3, 5}, 3},
      {"KLVQPZVividPosiProcess", {0, 2048}, 0},
      {"KLVQGrayScaleCheckBox", {0, 1}, 0},
      {"KLVQPQualitySlider", {1, 2, 3, 4, 5}, 2},
      {"KLVQHalfToneRadio", {1, 2}, 2},
      {"KLVQMediaSupplyMenuItem", {1}, 1},
      {"KLVQDebugLog", {0, 1}, 0},
      {"KLVQDuplexPrintArea", {0, 1}, 1},
      {"KLVQProfileType", {0, 1}, 1},
      {"KLVQPDEEnable", {0, 1}, 1},
      {"KLVQRGB2GrayConvert", {0, 1}, 0},
      {"KLVQAutoDuplexCheckBox", {0, 1}, 0},
      {"KLVQPreviewSampleType", {1, 3, 4}, 1},
      {"KLVQColorPatternCheckBox", {0, 1}, 0},
      {"KLVQClearCoatArea", {1, 2, 3, 10}, 1},
      {"KLVQClearCustomMode", {1, 2}, 1},
      {"KLVQClearPatternType", {0, 2, 3, 1, 101, 8, 108, 5, 105}, 0},
      {"KLVQClearPatternSize", {1, 2, 3}, 2},
      {"KLVQClearFormInvert", {0, 1}, 0},
      {"KLVQClearFormApplyMode", {1, 2}, 1},
      {"KLVQMonochromeType", {1, 2, 3, 4}, 2},
      {"KLVQDryingTimePage", {1, 2, 10, 3, 11, 4, 5, 6, 7, 8, 9}, 1},
      {"KLVQHeadHeight", {1, 2}, 1},
      {"KLVQUnidirPrint", {1, 2}, 1},
      {"KLVQUnidirPrintCheckBox", {0, 1}, 0},
      {"KLVQCalibrationSetting", {1, 2, 3}, 1},
      {"KLVQPaperAdsorptionSetting", {1, 2}, 1},
      {"KLVQCancelMarginRegulation", {1, 2}, 1},
      {"KLVQCancelMgnRegChkBox", {0, 1}, 0},
      {"KLVQDisablePDEMarginAlert", {0, 1}, 0},
      {"KLVQPrintPreview", {1, 2}, 1},
      {"KLVQPrintPreviewChkBox", {0, 1}, 0},
      {"KLVQBannerPrinting", {1, 2}, 1},
      {"KLVQBannerPrintingChkBox", {0, 1}, 0},
      {"KLVQFitRollPaperWidth", {1, 2, 3}, 1},
      {"KLVQNoSpacesTopBtm", {1, 2}, 1},
      {"KLVQNoSpacesTopBtmChkBox", {0, 1}, 0},
      {"KLVQRotatePage90Deg", {1, 2}, 1},
      {"KLVQRotatePage90DegChkBox", {0, 1}, 0},
      {"KLVQPrintCentered", {1, 2}, 1},
      {"KLVQPrintCenteredChkBox", {0, 1}, 0},
      {"KLVQOutputMethod", {1, 2}, 1},
      {"KLVQJobBoxNumber", range(1, 29), 1},
      {"KLVQPrintAfterReception", {1, 2}, 1},
      {"KLVQPrintAfterReceptionChkBox", {0, 1}, 0},
      {"KLVQDryingTimeScan", {1, 2, 8, 3, 9, 4, 5, 6, 7}, 1},
      {"KLVQRollPaperSafetyMgn", {1, 2, 4}, 1},
      {"KLVQCutSpeed", {1, 2, 3, 4}, 1},
      {"KLVQAutomaticCutting", {1, 2, 3}, 1},
      {"KLVQThreeSidedBorderless", {1, 2}, 1},
      {"KLVQPINPrinting", {1, 2}, 1},
      {"KLVQMediaOutput", {200, 0, 1}, 200},
      {"KLVQFluorescenceSpotColor", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF00FF", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF55FF", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFFAAFF", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF00AA", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF55AA", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFFAAAA", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF0055", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF5555", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFFAA55", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFF5500", {1, 2}, 1},
      {"KLVQFluorescentSpotColorFFAA00", {1, 2}, 1},
  };
  return table;
}

// Compares whole keywords, with case. Being in the option table is not enough: KLVQDebugLog has a
// row there but is not in the keyword list, so the answer for it is false.
bool AutoSetupIsListedOptionKeyword(std::string_view keyword) {
  for (const char* listed : kOptionKeywords)
    if (keyword == listed) return true;
  return false;
}

// One slot per row of the section table, all unset. Unset means that nobody has asked for the row,
// which is different from a slot holding an empty string. The vector keeps this size in the
// methods here, so a row number is a valid index.
SectionSlots::SectionSlots() : slots_(kSections.size()) {}

// The first matching row wins. KLVQIntent2 stands in the quality group and again under Other, and
// resolves to row 8, inside the quality group. Moving rows of a repeated keyword can therefore
// move its text to another group.
std::optional<std::size_t> SectionSlots::rowOf(std::string_view keyword) const {
  for (std::size_t row = 0; row < kSections.size(); ++row)
    if (keyword == kSections[row]) return row;
  return std::nullopt;
}

// Gives the caller the string to append to. The pointer leads into the slot itself and is good
// until flush resets it. An unknown keyword returns kAutoSetupNoSection and leaves *slot as it
// was, so the status must be checked before the pointer is used.
int SectionSlots::find(std::string_view keyword, std::string** slot) {
  const auto row = rowOf(keyword);
  if (!row) return kAutoSetupNoSection;
  // Asking for a row is what marks it as used: from here on anyBetween counts it, even if the
  // caller never appends anything. A writer should therefore call find only once it knows that it
  // has something to write. Later calls return the same string, so several writers can add to one
  // row.
  if (!slots_[*row]) {
    slots_[*row].emplace();
    slots_[*row]->reserve(256);
  }
  *slot = &*slots_[*row];
  return kAutoSetupNoErr;
}

// Both ends are left out, because they are the rows of the group's own open and close lines, which
// writeGroups has already set by the time it asks. For rows 23 and 25, the colour options, only
// row 24 is tested.
bool SectionSlots::anyBetween(std::size_t first, std::size_t last) const {
  for (std::size_t row = first + 1; row < last; ++row)
    if (slots_[row]) return true;
  return false;
}

// The order of the output is the order of the section table, whatever the order in which the slots
// were filled.
void SectionSlots::flush(PPDOutput& output) {
  for (auto& slot : slots_) {
    if (slot) output.append(*slot);
    // Emptied after writing, so a second flush adds nothing; pointers handed out by find are dead
    // from here.
    slot.reset();
  }
}

namespace {

// Puts the opening and closing lines into the slots around each group's options. It has to run
// after the writers that fill slots, since it decides from the used rows whether a group appears,
// and before flush, which writes the slots out.
int writeGroups(AutoSetupContext* context, SectionSlots& slots) {
  for (std::size_t i = 0; i < kGroups.size(); ++i) {
    const Group& group = kGroups[i];
    std::string* openSlot = nullptr;
    std::string* closeSlot = nullptr;
    // These calls set the open and close slots even for a group that is then skipped. That does no
    // harm: the strings stay empty and flush appends nothing for them.
    const int openStatus = slots.find(group.open, &openSlot);
    const int closeStatus = slots.find(group.close, &closeSlot);
    if (openStatus != kAutoSetupNoErr || closeStatus != kAutoSetupNoErr) {
      // A group without its rows in the section table is passed over, but for Other the failed
      // lookup ends the run.
      if (std::strcmp(group.open, "OpenOther") == 0)
        return openStatus != kAutoSetupNoErr ? openStatus : closeStatus;
      continue;
    }
    // The first group is exempt from the test and is written even without options. Both rowOf
    // results can be dereferenced, because the two finds above succeeded with the same keywords.
    if (i > 0 && !slots.anyBetween(*slots.rowOf(group.open), *slots.rowOf(group.close))) continue;
    std::string title;
    // A title that is absent and one of more than 80 characters are treated alike and fail the
    // whole PPD. Skipped groups never get here, so they need no title.
    if (!AutoSetupCopyLocalizedText(context, kPDETitle, group.title, &title, 256) ||
        characterCount(title) > 80) {
      AutoSetupNoteFailure("no title %d for group %s", group.title, group.open);
      return kAutoSetupFailed;
    }
    openSlot->append(formatText(group.openingLine, title.c_str()));
    // The key is cut from the opening line so that the two cannot differ: "*OpenGroup:
    // QualityMedia/%s" loses its first 12 characters and everything from the slash on, leaving
    // "QualityMedia". It is passed on with the same title number as the line just written.
    std::string keyword(group.openingLine + std::strlen("*OpenGroup: "));
    keyword = keyword.substr(0, keyword.find('/'));
    AutoSetupAddTranslation(context, "Translation", keyword, kPDETitle, group.title, nullptr);
    closeSlot->append(group.closingLine);
  }
  return kAutoSetupNoErr;
}

// Returns -1 for a keyword without a row, so callers test for >= 0 before narrowing the result to
// an item.
int itemOfKeyword(std::string_view keyword) {
  for (const KeywordItem& row : kKeywordItems)
    if (keyword == row.keyword) return row.item;
  return -1;
}

// The media-type translations of one language from the queue PPD given as
// third argument, read as text (libcups keeps no other language's lines):
// its own line for the language; when it has the media only in other
// languages, the old PPD's line for the language or else its main text; a
// media it has in no language gets no line.
void writeQueueMediaNames(AutoSetupContext* context, const char* code,
                          AutoSetupPPDLineSearch& queue, AutoSetupPPDLineSearch& old) {
  // mediaIDs and mediaNumbers run in parallel for mediaCount entries; here the ID alone is needed,
  // since the names are read from PPD text and not asked of the accessor.
  for (int i = 0; i < context->mediaCount; ++i) {
    const std::string id = formatText(
        "%lu", static_cast<unsigned long>(context->mediaIDs[static_cast<std::size_t>(i)]));
    // For language "fr" and ID 12 the key is "fr.KLVQMediaType 12/". The closing slash ends the
    // ID, so a search for 12 cannot hit the line of 123.
    const std::string key = formatText("%s.%s %s/", code, "KLVQMediaType", id.c_str());
    std::optional<std::string> text = queue.find(key);
    // The same key without the language code: the result is used only as a sign that the queue PPD
    // names this media in some language. Without it, the old PPD is not consulted and the media
    // gets no line.
    if (!text && queue.find(formatText(".%s %s/", "KLVQMediaType", id.c_str()))) {
      text = old.find(key);
      // The last resort is the main line of the queue PPD, not of the old one.
      if (!text) {
        // A main line's text is in the encoding its file declares.
        if (auto main = queue.find(formatText("*%s %s/", "KLVQMediaType", id.c_str())))
          text = AutoSetupAttributeText(context->queuePPD.get(), main->c_str());
      }
    }
    // A text that fails the readability test is dropped without an error; the PPD then has no line
    // for that media in this language.
    if (text && AutoSetupIsReadableTranslation(*text))
      AutoSetupAppendTranslationLine(context->output, code, "KLVQMediaType", id, *text);
  }
}

// Step 21: the media names of every language.
int writeMediaTypeTranslations(AutoSetupContext* context) {
  // Needed before the branch below, so a run without a media name accessor fails here in queue
  // mode too, although the names are then read from PPD files.
  MediaNameAccessor* names = context->mediaNameAccessor.get();
  if (names == nullptr) return kAutoSetupFailed;
  const bool generated = context->generatedMode();
  std::vector<AutoSetupLanguage> languages;
  // A generated PPD gets the built-in language list; one made from an older PPD keeps to the
  // languages which that file gives. English is written separately and first in both branches.
  if (generated)
    languages.assign(kAutoSetupLanguages.begin(), kAutoSetupLanguages.end());
  else
    languages = AutoSetupReadPPDLanguages(context->oldPPD, 256);

  // With a queue PPD the names come from files and the function returns inside this block; the
  // code after it asks the accessor.
  if (context->usesQueuePPD()) {
    const auto queuePath = VQUtilsCreatePPDPathWithPrinterID(context->printerID);
    AutoSetupPPDLineSearch queue(queuePath ? queuePath->c_str() : nullptr);
    AutoSetupPPDLineSearch old(context->ppdPath);
    // Only the queue PPD has to open. The old one just fills gaps in it, so its state is not
    // tested.
    if (!queue.isOpen()) {
      AutoSetupNoteFailure("the PPD of queue %s cannot be read",
                           AutoSetupQuoted(context->printerID).c_str());
      return kAutoSetupFailed;
    }
    writeQueueMediaNames(context, "en", queue, old);
    for (const AutoSetupLanguage& language : languages)
      writeQueueMediaNames(context, language.code, queue, old);
    return kAutoSetupNoErr;
  }

  // Takes the name in the locale the accessor has at the moment of the call, which is why the
  // locale is set or unset before each round of names.
  auto nameOf = [&](std::int16_t media) { return mediaDisplayName(context, media); };
  // The English names stand for a language that has none of its own, as the
  // main text does for a queue PPD without the language's line.
  std::vector<std::string> english;
  // The accessor is shared through the context, so a locale set earlier is cleared before the
  // English names are read.
  names->unsetLocaleID();
  for (int i = 0; i < context->mediaCount; ++i)
    english.push_back(nameOf(context->mediaNumbers[static_cast<std::size_t>(i)]));
  // Writes one language's line for each media, under the locale already set by the caller. code
  // only labels the lines and the failure notes; it does not choose the language of the names.
  auto writeLanguage = [&](const char* code) -> int {
    for (int i = 0; i < context->mediaCount; ++i) {
      const std::int16_t media = context->mediaNumbers[static_cast<std::size_t>(i)];
      std::string name = nameOf(media);
      // english was filled in the same order as the media, so the index fits both.
      if (name.empty()) name = english[static_cast<std::size_t>(i)];
      // Neither the language nor English has a name. This stops the whole PPD, unlike queue mode,
      // where a media without a text is left out.
      if (name.empty()) {
        AutoSetupNoteFailure("no %s name for media %d", code, media);
        return kAutoSetupFailed;
      }
      // A name of 85 characters ends a generated run, while for a PPD made from an older one it is
      // cut to its first 80 and the run goes on.
      if (characterCount(name) > 80) {
        if (generated) {
          AutoSetupNoteFailure("the %s name of media %d is longer than 80 characters", code, media);
          return kAutoSetupFailed;
        }
        name = std::string(firstCharacters(name, 80));
      }
      // The name is asked for by media number but written under the media ID at the same index;
      // mixing the two would attach names to the wrong choices.
      const std::string key = formatText(
          "%lu", static_cast<unsigned long>(context->mediaIDs[static_cast<std::size_t>(i)]));
      AutoSetupAppendTranslationLine(context->output, code, "KLVQMediaType", key, name);
    }
    return kAutoSetupNoErr;
  };
  names->unsetLocaleID();
  if (int status = writeLanguage("en"); status != kAutoSetupNoErr) return status;
  for (const AutoSetupLanguage& language : languages) {
    // The accessor takes the language's localization, whereas the PPD line carries its code; they
    // are separate fields and not interchangeable.
    names->setLocaleID(language.localization);
    const int status = writeLanguage(language.code);
    // Unset before the status is looked at, so that a failed language does not leave its locale
    // behind on the shared accessor.
    names->unsetLocaleID();
    if (status != kAutoSetupNoErr) return status;
  }
  return kAutoSetupNoErr;
}

}  // namespace

// Builds the whole PPD in context->output and returns the first status that is not zero. Text
// takes two routes: some steps append to the output at once, while the option writers are given
// slots, whose content waits until writeGroups has framed it and flush appends it in table order.
// A step's place in this function thus fixes where its direct output lands, but not where its slot
// text does. context->deviceInfo must be set, as it is dereferenced straight away.
int AutoSetupWritePPD(AutoSetupContext* context, std::int16_t modelID) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  SectionSlots slots;
  // Read once here; it selects the two writers of step 22.
  const bool generated = context->generatedMode();
  // The English texts are the fallback of every display text, in queue mode
  // too (where the old PPD lacks a text, a localized one stands in).
  AutoSetupLoadLocalization(context, "English");
  // Unloads the English texts on the many early returns. The normal path unloads them itself
  // before the media names and clears active, so that they are not unloaded a second time.
  struct UnloadOnExit {
    AutoSetupContext* context;
    bool active;
    ~UnloadOnExit() {
      if (active) AutoSetupUnloadLocalization(context);
    }
  } unload{context, true};

  // Every step that fails ends the run: the PPD is then never written.
  auto fail = [&](int status, const char* step) {
    // Hands the status back unchanged, so one return statement both records the step and ends the
    // run.
    AutoSetupNoteFailedStep(step, status);
    return status;
  };

  // Step 2.
  if (int s = AutoSetupWritePPDHeader(context); s != 0) return fail(s, "PPD head");
  if (int s = AutoSetupWriteGeneralSection(context, modelID); s != 0)
    return fail(s, "general section");
  AutoSetupWriteMediaDatabaseTime(context);  // result ignored
  if (info.paramModuleType == 2) {
    if (int s = AutoSetupWriteMediaDatabaseKeywords(context); s != 0) return fail(s, "data blocks");
    if (int s = AutoSetupWriteMediaTypeIDLists(context); s != 0) return fail(s, "media-type lists");
  }
  if (int s = AutoSetupWriteDeviceURI(context); s != 0) return fail(s, "device URI");
  // Step 3.
  AutoSetupWriteDeviceKeywords(context);  // result ignored
  // No query result, or one without a serial number, is not an error; the PPD is then written
  // without that entry.
  if (context->queryResult != nullptr && context->queryResult->serialNumber)
    AutoSetupWriteSerialNumber(context, *context->queryResult->serialNumber);
  context->output.append("\n");
  // Steps 4 to 9.
  if (int s = AutoSetupWriteColorModel(context, slots); s != 0) return fail(s, "colour model");
  // Goes straight to the output and so lands ahead of everything still waiting in the slots.
  context->output.print("*%s: %s\n", "APSupportsCustomColorMatching", "True");
  if (isSystemAtLeast(10, 6, 0)) {
    if (int s = AutoSetupWriteColorMatchingName(context); s != 0)
      return fail(s, "colour matching name");
  }
  {
    const int s = context->usesQueuePPD() ? AutoSetupWriteQueueProfiles(context, slots)
                                          : AutoSetupWriteProfiles(context, slots);
    if (s != 0) return fail(s, "profiles");
  }
  if (int s = AutoSetupWriteResolution(context, slots); s != 0) return fail(s, "resolution");
  if (int s = AutoSetupWritePageSizes(context); s != 0) return fail(s, "page sizes");
  // Step 10: the option keyword loop.
  for (const char* keyword : kOptionKeywords) {
    // Stays at no error for a keyword that has neither an item nor a branch of its own, such as
    // KLVQPrintMode; the loop then simply moves on, and any text for it has to come from another
    // step.
    int s = kAutoSetupNoErr;
    // KLVQIntent2 has its own writer and no row in kKeywordItems, so without this branch it would
    // be passed over.
    if (std::strcmp(keyword, "KLVQIntent2") == 0) {
      s = AutoSetupWriteIntent(context, slots);
    } else if (const int item = itemOfKeyword(keyword); item >= 0) {
      s = AutoSetupWritePaperOptions(context, static_cast<std::int16_t>(item), keyword, slots);
    }
    if (s != 0) return fail(s, keyword);
  }
  // Step 11.
  for (const KeywordItem row :
       {KeywordItem{"KLVQEmergencyMode", accessors::kItemEmergencyMode},
        KeywordItem{"KLVQLongLifeMode", accessors::kItemLongLifeMode},
        KeywordItem{"KLVQCartridgeSelect", accessors::kItemCartridgeSelect}}) {
    // These three have no row in kKeywordItems, so the loop above has left them alone; adding them
    // there would write them twice. All three are in the keyword list now, and taking one out of
    // it switches its option off here.
    if (!AutoSetupIsListedOptionKeyword(row.keyword)) continue;
    if (int s = AutoSetupWritePaperOptions(context, row.item, row.keyword, slots); s != 0)
      return fail(s, row.keyword);
  }
  // Steps 12 to 17.
  if (int s = AutoSetupWriteQualityMediaOptions(context, slots); s != 0)
    return fail(s, "settings options");
  if (int s = AutoSetupWriteColorAdjustMode(context, slots); s != 0)
    return fail(s, "colour adjust mode");
  if (int s = AutoSetupWriteDeviceOptions(context, slots); s != 0) return fail(s, "device options");
  if (int s = AutoSetupWritePresets(context); s != 0) return fail(s, "presets");
  if (int s = AutoSetupWriteDuplexConstraints(context); s != 0)
    return fail(s, "duplex constraints");
  bool writeSizeConstraints = true;
  // Models up to 649 get the constraints without a query. Above that they depend on margin type 1
  // being offered: model 650 with margin types 0 and 2 gets none.
  if (modelID > 649) {
    OptionList margins;
    // Queried directly and not through itemOffers, which would turn a failed query into "not
    // offered" and let the run continue without the constraints.
    if (int s = availableValues(context, accessors::kItemMarginType, &margins); s != 0)
      return fail(s, "margin types");
    writeSizeConstraints = contains(margins, 1);
  }
  if (writeSizeConstraints) {
    if (int s = AutoSetupWritePageSizeConstraints(context); s != 0)
      return fail(s, "page-size constraints");
  }
  // Step 18.
  if (int s = writeGroups(context, slots); s != 0) return fail(s, "groups");
  // The last point at which slot text reaches the PPD: a slot filled after this would be lost with
  // the local object. Later steps append behind the closed groups.
  slots.flush(context->output);
  // Step 19.
  if (int s = AutoSetupWriteInstallableOptions(context); s != 0)
    return fail(s, "installable options");
  // Step 20.
  AutoSetupUnloadLocalization(context);
  // Cleared right after the explicit unload, before the next step that can return early.
  unload.active = false;
  // Step 21, for every model: the PPD names its media in every language it
  // carries (cupsLanguages), also when it was made from an older one.
  if (int s = writeMediaTypeTranslations(context); s != 0) return fail(s, "media names");
  // Step 22.
  const int translated =
      generated ? AutoSetupWriteTranslations(context) : AutoSetupWriteTranslationsFromPPD(context);
  // Both variants run after the media names, so the lines of step 21 stand ahead of the other
  // translations.
  if (translated != 0) return fail(translated, "translations");
  // The same choice as for the translations: a generated PPD gets its messages written, any other
  // has them copied.
  const int messages =
      generated ? AutoSetupWriteBackendMessages(context) : AutoSetupCopyBackendMessages(context);
  if (messages != 0) return fail(messages, "reason and marker texts");
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
