// Small helpers the quality/media panel's files share.
#pragma once

#include <cstdint>

#include "printmodel/number.h"

namespace dialogpane::qm {

// A setting as the panel compares it: its signed 16-bit value (0 for null).
inline std::int16_t shortOf(const platform::Value& v) { return printmodel::shortValue(v); }

// One top-level position of the grouped media menu: the media category it
// holds and the number of its title ("KLVQMediaGroupingType", title).
// Position 0 is a plain item (media type 200); the others open submenus.
struct MediaGroup {
  int position;
  std::int16_t category;
  std::int16_t title;
};
inline constexpr MediaGroup kMediaGroups[] = {
    {0, 1016, 200}, {1, 1001, 0},   {2, 1002, 6},   {3, 1003, 1},   {4, 1004, 7},
    {5, 1005, 2},   {6, 1006, 8},   {7, 1007, 9},   {8, 1008, 10},  {9, 1009, 3},
    {10, 1010, 4},  {11, 1011, 11}, {12, 1015, 14}, {13, 1017, 15}, {14, 1018, 16},
    {15, 1019, 17}, {16, 1012, 5},  {17, 1013, 12}, {18, 1014, 13},
};

inline const MediaGroup* groupOfCategory(std::int16_t category) {
  for (const auto& group : kMediaGroups)
    if (group.category == category) return &group;
  return nullptr;
}

}  // namespace dialogpane::qm
