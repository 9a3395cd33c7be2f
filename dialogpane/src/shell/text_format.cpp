// The numbered texts' filler.
#include "dialogpane/text_format.h"

namespace dialogpane {

std::string titleLabel(const std::optional<std::string>& title) {
  if (!title || title->empty()) return "";
  return *title + ":";
}

}  // namespace dialogpane
