/*
 * Writes and reads whole test files and names the source root. A failed write ends the test
 * program with a message.
 */
#include "suitetest/fixture_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace suitetest {

void writeTextFile(const std::filesystem::path& path, std::string_view text, mode_t mode) {
  std::error_code error;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // close() flushes the last bytes, so the stream is checked after it. chmod then sets the exact
  // mode, which the umask would otherwise narrow.
  if (!out || chmod(path.c_str(), mode) != 0) {
    std::fprintf(stderr, "writeTextFile: cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::string readTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path sourceRoot() { return SUITETEST_SOURCE_ROOT; }

}  // namespace suitetest
