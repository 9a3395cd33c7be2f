// The 36 rows of the key conversion table.
#include "conversion_table.h"

#include <array>

#include "shared/conversion_values.h"

namespace optionhub2 {

namespace {

using optionhub::conversion_values::V;

namespace values = optionhub::conversion_values;

constexpr std::span<const V> kUnchanged{};

// Row order decides what a lookup returns, since the first match wins: with the item 7 row moved
// above the item 6 row, a key search for KLVQPZAutoToneControl would answer with item 7. The six
// rows numbered -1 share that number, so only the key tells them apart. More than 36 rows fail to
// compile, but fewer leave empty rows at the end, so the count has to change with the list.
const std::array<QDMConvTbl, 36> kTable{{
    {"KLVQThreeDPrint", 25, kUnchanged},
    {"KLVQStapleSide", 44, values::kStapleSide},
    {"KLVQStapleMargin", 62, kUnchanged},
    {"KLVQMediaType", 4, kUnchanged},
    {"KLVQContrast", 71, kUnchanged},
    {"KLVQPrintQuality", 5, values::kPrintQuality},
    {"KLVQPQualitySlider", -1, values::kPQualitySlider},
    {"KLVQRGB2GrayConvert", 69, kUnchanged},
    {"KLVQDuplexPrinting", 41, kUnchanged},
    {"KLVQAutoDuplexCheckBox", -1, kUnchanged},
    {"KLVQDuplexPrintArea", 43, kUnchanged},
    {"KLVQMarginType", 21, kUnchanged},
    {"KLVQAmountOfExtension", -1, kUnchanged},
    {"KLVQGamma2", 31, kUnchanged},
    {"KLVQMonochromeC", 72, kUnchanged},
    {"KLVQMonochromeM", 73, kUnchanged},
    {"KLVQMonochromeY", 74, kUnchanged},
    {"KLVQGrayScale", 54, kUnchanged},
    {"KLVQDitherPattern", 29, values::kDitherPattern},
    {"KLVQHalfToneRadio", -1, values::kHalfToneRadio},
    {"KLVQDensity", 70, kUnchanged},
    {"KLVQDCNoiseReduction", 36, kUnchanged},
    {"KLVQDCNoiseReductionLevel", -1, values::kNoiseReductionLevel},
    {"KLVQMediaSupply", 50, values::kMediaSupply},
    {"KLVQMediaSense", 40, kUnchanged},
    {"KLVQPZVividPosiProcess", 26, values::kVividPosiProcess},
    {"KLVQCartridge", 3, kUnchanged},
    {"KLVQPZAutoToneControl", 6, kUnchanged},
    {"KLVQPZAutoToneControl", 7, kUnchanged},
    {"KLVQPZPhotoOptimizer2", 8, kUnchanged},
    {"KLVQPZIllustretch", 9, kUnchanged},
    {"KLVQPZIllustretchLevel", -1, values::kIllustretchLevel},
    {"PageSize", 11, kUnchanged},
    {"KLVQClearCoatArea", 103, values::kClearCoatArea},
    {"kKLVQPaperSizeSettingForExtDDI", 11, values::kPaperSizeSettingForExtDDI},
    {"KLVQBrightness", 124, kUnchanged},
}};

}  // namespace

// The span looks into the static table without copying it, so it stays usable for the life of the
// program. The ticket's constructor hands it to TicketConversions.
std::span<const QDMConvTbl> conversionTable() { return kTable; }

const QDMConvTbl* conversionRowForKey(std::string_view key) {
  return optionhub::conversionRowForKey(kTable, key);
}

// For 11 the search stops at PageSize, which has no value list, so the list of
// kKLVQPaperSizeSettingForExtDDI is reached by key only.
const QDMConvTbl* conversionRowForItem(std::int64_t itemID) {
  return optionhub::conversionRowForItem(kTable, itemID);
}

}  // namespace optionhub2
