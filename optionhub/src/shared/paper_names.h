// Names the PPD gives borderless papers.
#pragma once

#include <string_view>

namespace optionhub {

// "DMSIZE_MINUS…", "….FullBreed" or "….FullBleed".
inline bool isBorderlessPaperName(std::string_view name) {
  return name.starts_with("DMSIZE_MINUS") || name.ends_with(".FullBreed") ||
         name.ends_with(".FullBleed");
}

}  // namespace optionhub
