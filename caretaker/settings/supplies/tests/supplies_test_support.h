// What the supply panels' tests share.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace suppliestest {

// A file of the installed bundle's resources, as text.
inline std::string installedResource(const char* name) {
  std::ifstream in(std::string(CARETAKER_BUNDLE_DIR) + "/Contents/Resources/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace suppliestest
