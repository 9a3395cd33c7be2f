// Small helpers for tests that build files on disk.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace suitetest {

// Writes text to path (creating parent folders, mode 0755) with the given
// mode. Aborts the test program on failure: a fixture that cannot be written
// makes every later assertion meaningless.
void writeTextFile(const std::filesystem::path& path, std::string_view text, mode_t mode = 0644);

// The whole file as a string; empty when it cannot be read.
std::string readTextFile(const std::filesystem::path& path);

// The source tree's root (compiled in), for fixtures committed with the code.
std::filesystem::path sourceRoot();

}  // namespace suitetest
