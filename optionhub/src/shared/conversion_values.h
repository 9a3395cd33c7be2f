// The value rows both device-mode libraries' conversion tables use
// (item / command / ticket value; -1 where a key has no command value).
// The older interface's table takes the first 33 supply rows and the first
// three clear-coat rows only.
#pragma once

#include <array>

#include "shared/ticket_conversions.h"

namespace optionhub::conversion_values {

using V = QDMConvValue;

inline constexpr std::array<V, 4> kStapleSide{{{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 4}}};
inline constexpr std::array<V, 5> kPrintQuality{
    {{5, 20, 20}, {4, 15, 15}, {3, 10, 10}, {2, 5, 5}, {1, 0, 0}}};
inline constexpr std::array<V, 5> kPQualitySlider{
    {{5, 20, 1}, {4, 15, 2}, {3, 10, 3}, {2, 5, 4}, {1, 0, 5}}};
inline constexpr std::array<V, 2> kDitherPattern{{{2, 2560, 2560}, {3, 2595, 2595}}};
inline constexpr std::array<V, 2> kHalfToneRadio{{{2, 2560, 1}, {3, 2595, 2}}};
inline constexpr std::array<V, 2> kNoiseReductionLevel{{{5, -1, 4097}, {10, -1, 4098}}};
// Item values 60 and 61 both give ticket value 7, and 28 is listed twice.
inline constexpr std::array<V, 38> kMediaSupply{{
    {4, 4, 4},    {7, 7, 7},      {8, 8, 8},    {10, 10, 10}, {28, 28, 28}, {29, 29, 29},
    {31, 31, 31}, {62, -1, 3300}, {11, 11, 11}, {15, 15, 15}, {16, 16, 16}, {20, 20, 20},
    {25, 25, 25}, {21, 21, 21},   {26, 26, 26}, {60, 60, 7},  {61, 61, 7},  {27, 27, 27},
    {32, 32, 32}, {28, 28, 28},   {33, 33, 33}, {34, 34, 34}, {35, 35, 35}, {63, -1, 3301},
    {36, 36, 36}, {38, 38, 38},   {39, 39, 39}, {40, 40, 40}, {43, 43, 43}, {44, 44, 44},
    {45, 45, 45}, {46, 46, 46},   {47, 47, 47}, {70, 70, 70}, {71, 71, 71}, {72, 72, 72},
    {73, 73, 73}, {74, 74, 74},
}};
inline constexpr std::array<V, 2> kVividPosiProcess{{{0, -1, 0}, {1, -1, 2048}}};
inline constexpr std::array<V, 4> kIllustretchLevel{
    {{1, -1, -1}, {2, -1, 0}, {3, -1, 1}, {4, -1, 2}}};
inline constexpr std::array<V, 4> kClearCoatArea{{{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 10}}};
inline constexpr std::array<V, 1> kPaperSizeSettingForExtDDI{{{51, 55, 55}}};

}  // namespace optionhub::conversion_values
