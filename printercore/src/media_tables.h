// The built-in media table and the per-model media lists (internal).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace printercore::media {

struct Row {
  std::string keyword;
  std::uint32_t mediaID;
};

// The built-in table (107 rows), used when no PPD is at hand.
std::span<const Row> builtIn();
// The media list of a model: its own list when the model has one, else the
// built-in table.
std::span<const Row> forModel(std::int16_t modelID);

}  // namespace printercore::media
