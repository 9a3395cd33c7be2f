// The 36 rows of the key conversion table.
#include "conversion_table.h"

#include <array>

namespace optionhub2 {

namespace {

using V = QDMConvValue;

constexpr std::array<V, 4> kStapleSide{{{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 4}}};
constexpr std::array<V, 5> kPrintQuality{
    {{5, 20, 20}, {4, 15, 15}, {3, 10, 10}, {2, 5, 5}, {1, 0, 0}}};
constexpr std::array<V, 5> kPQualitySlider{
    {{5, 20, 1}, {4, 15, 2}, {3, 10, 3}, {2, 5, 4}, {1, 0, 5}}};
constexpr std::array<V, 2> kDitherPattern{{{2, 2560, 2560}, {3, 2595, 2595}}};
constexpr std::array<V, 2> kHalfToneRadio{{{2, 2560, 1}, {3, 2595, 2}}};
constexpr std::array<V, 2> kNoiseReductionLevel{{{5, -1, 4097}, {10, -1, 4098}}};
// Item values 60 and 61 both give ticket value 7, and 28 is listed twice.
constexpr std::array<V, 38> kMediaSupply{{
    {4, 4, 4},    {7, 7, 7},      {8, 8, 8},    {10, 10, 10}, {28, 28, 28}, {29, 29, 29},
    {31, 31, 31}, {62, -1, 3300}, {11, 11, 11}, {15, 15, 15}, {16, 16, 16}, {20, 20, 20},
    {25, 25, 25}, {21, 21, 21},   {26, 26, 26}, {60, 60, 7},  {61, 61, 7},  {27, 27, 27},
    {32, 32, 32}, {28, 28, 28},   {33, 33, 33}, {34, 34, 34}, {35, 35, 35}, {63, -1, 3301},
    {36, 36, 36}, {38, 38, 38},   {39, 39, 39}, {40, 40, 40}, {43, 43, 43}, {44, 44, 44},
    {45, 45, 45}, {46, 46, 46},   {47, 47, 47}, {70, 70, 70}, {71, 71, 71}, {72, 72, 72},
    {73, 73, 73}, {74, 74, 74},
}};
constexpr std::array<V, 2> kVividPosiProcess{{{0, -1, 0}, {1, -1, 2048}}};
constexpr std::array<V, 4> kIllustretchLevel{{{1, -1, -1}, {2, -1, 0}, {3, -1, 1}, {4, -1, 2}}};
constexpr std::array<V, 4> kClearCoatArea{{{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 10}}};
constexpr std::array<V, 1> kPaperSizeSettingForExtDDI{{{51, 55, 55}}};

constexpr std::span<const V> kUnchanged{};

const std::array<QDMConvTbl, 36> kTable{{
    {"KLVQThreeDPrint", 25, kUnchanged},
    {"KLVQStapleSide", 44, kStapleSide},
    {"KLVQStapleMargin", 62, kUnchanged},
    {"KLVQMediaType", 4, kUnchanged},
    {"KLVQContrast", 71, kUnchanged},
    {"KLVQPrintQuality", 5, kPrintQuality},
    {"KLVQPQualitySlider", -1, kPQualitySlider},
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
    {"KLVQDitherPattern", 29, kDitherPattern},
    {"KLVQHalfToneRadio", -1, kHalfToneRadio},
    {"KLVQDensity", 70, kUnchanged},
    {"KLVQDCNoiseReduction", 36, kUnchanged},
    {"KLVQDCNoiseReductionLevel", -1, kNoiseReductionLevel},
    {"KLVQMediaSupply", 50, kMediaSupply},
    {"KLVQMediaSense", 40, kUnchanged},
    {"KLVQPZVividPosiProcess", 26, kVividPosiProcess},
    {"KLVQCartridge", 3, kUnchanged},
    {"KLVQPZAutoToneControl", 6, kUnchanged},
    {"KLVQPZAutoToneControl", 7, kUnchanged},
    {"KLVQPZPhotoOptimizer2", 8, kUnchanged},
    {"KLVQPZIllustretch", 9, kUnchanged},
    {"KLVQPZIllustretchLevel", -1, kIllustretchLevel},
    {"PageSize", 11, kUnchanged},
    {"KLVQClearCoatArea", 103, kClearCoatArea},
    {"kKLVQPaperSizeSettingForExtDDI", 11, kPaperSizeSettingForExtDDI},
    {"KLVQBrightness", 124, kUnchanged},
}};

}  // namespace

std::span<const QDMConvTbl> conversionTable() { return kTable; }

const QDMConvTbl* conversionRowForKey(std::string_view key) {
  for (const auto& row : kTable) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

const QDMConvTbl* conversionRowForItem(std::int64_t itemID) {
  for (const auto& row : kTable) {
    if (row.itemID == itemID) return &row;
  }
  return nullptr;
}

}  // namespace optionhub2
