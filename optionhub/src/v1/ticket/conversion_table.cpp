// The 35 rows of the older interface's conversion table.
#include "conversion_table.h"

#include <array>

#include "shared/conversion_values.h"

namespace optionhub1 {

namespace {

using optionhub::QDMConvTbl;
using optionhub::conversion_values::V;

namespace values = optionhub::conversion_values;

// The older table's shorter lists: no supply values 70 to 74, no clear-coat
// ticket value 10.
constexpr auto kMediaSupplyV1 = std::span(values::kMediaSupply).first<33>();
// first<3>() takes the leading entries, so the shared list must keep the entry this table omits
// behind them; a new entry placed among the first three would change this table too.
constexpr auto kClearCoatAreaV1 = std::span(values::kClearCoatArea).first<3>();

// An empty list, for rows that carry no value pairs of their own.
constexpr std::span<const V> kUnchanged{};

// The order of rows matters where a key or identifier occurs twice: "PageSize" has to stay ahead
// of the last row, which shares identifier 11, and the row for item 6 ahead of the one for item 7.
// Several rows share the identifier -1, so only the key tells them apart.
const std::array<QDMConvTbl, 35> kTable{{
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
    {"KLVQMediaSupply", 50, kMediaSupplyV1},
    {"KLVQMediaSense", 40, kUnchanged},
    {"KLVQPZVividPosiProcess", 26, values::kVividPosiProcess},
    {"KLVQCartridge", 3, kUnchanged},
    {"KLVQPZAutoToneControl", 6, kUnchanged},
    {"KLVQPZAutoToneControl", 7, kUnchanged},
    {"KLVQPZPhotoOptimizer2", 8, kUnchanged},
    {"KLVQPZIllustretch", 9, kUnchanged},
    {"KLVQPZIllustretchLevel", -1, values::kIllustretchLevel},
    {"PageSize", 11, kUnchanged},
    {"KLVQClearCoatArea", 103, kClearCoatAreaV1},
    {"kKLVQPaperSizeSettingForExtDDI", 11, values::kPaperSizeSettingForExtDDI},
}};

}  // namespace

// The span only views kTable, which lives until the program ends, so a ticket can hold it without
// a copy.
std::span<const QDMConvTbl> conversionTable() { return kTable; }

}  // namespace optionhub1
