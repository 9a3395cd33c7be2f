// Helpers for the data-format tests: a temporary folder removed afterwards,
// and byte-string shorthands.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/value.h"

namespace datatest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-data-XXXXXX").string();
    // mkdtemp() writes the chosen name over the six X's, so it needs a writable string. If it
    // fails, path_ stays empty.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    // With an error_code, a failed removal is reported there instead of thrown out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline platform::Data bytes(std::string_view text) {
  return platform::Data(text.begin(), text.end());
}

inline std::string text(const platform::Data& data) {
  return std::string(data.begin(), data.end());
}

inline void writeRaw(const std::filesystem::path& path, std::string_view contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

inline std::string readRaw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads through stream buffer iterators, which skip no white space. A file that cannot be opened
  // reads as empty.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace datatest
