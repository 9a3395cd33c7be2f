// The layout window's texts: the application's strings table by key (the
// key itself when it has no text).
#pragma once

#include <string>
#include <string_view>

namespace pagearranger::windows {

std::string windowText(std::string_view key);

}  // namespace pagearranger::windows
