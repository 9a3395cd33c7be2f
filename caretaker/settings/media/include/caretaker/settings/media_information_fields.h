// What the media information panel shows for one feeder of the printer's
// media parameter list (one dictionary per feeder: "input", "type",
// "size", "wid", "len"), apart from the controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/value.h"

namespace caretaker {

// The panel's two value texts for what the printer cannot say exactly.
struct MediaValueTexts {
  std::string unknown;  // the value is not known (an "Err" part)
  std::string present;  // media is loaded but its remaining amount is not known
};

struct MediaFields {
  std::int64_t binType = 2;  // 1 roll feeder, 2 sheet feeder
  // The first value field: the sheet's size or the roll's width.
  std::optional<std::string> size;
  std::optional<std::string> type;
  std::optional<std::string> remaining;
  bool sizeLabel = false;
  bool widthLabel = false;
  bool typeLabel = false;
  bool remainingLabel = false;
};

// The fields for row `selected` of the list (nothing selected: -1); an
// absent or empty list hides every label.
MediaFields mediaFields(const platform::Value& list, long selected, const MediaValueTexts& texts);

// The row selected after an update: the first whose media type is known,
// else row 0; -1 for an absent or empty list.
long mediaRowToSelect(const platform::Value& list);

}  // namespace caretaker
