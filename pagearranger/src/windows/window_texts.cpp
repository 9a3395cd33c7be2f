// The layout window's texts (window_texts.h).
#include "pagearranger/windows/window_texts.h"

#include "platform/core/bundle.h"

namespace pagearranger::windows {

std::string windowText(std::string_view key) {
  auto bundle = platform::Bundle::mainBundle();
  return bundle.ok() ? (*bundle)->localizedString(key) : std::string(key);
}

}  // namespace pagearranger::windows
