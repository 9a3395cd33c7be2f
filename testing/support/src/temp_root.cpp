/*
 * Gives a test a fresh folder and points KELVO_ROOT at it for the object's lifetime. The variable
 * belongs to the whole process, so nested objects must end in reverse order for the earlier values
 * to come back.
 */
#include "suitetest/temp_root.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace suitetest {
namespace {

constexpr const char* kRootVariable = "KELVO_ROOT";

std::filesystem::path temporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp && *tmp) ? std::filesystem::path(tmp) : std::filesystem::path("/tmp");
}

}  // namespace

TempRoot::TempRoot(std::string_view prefix) {
  std::string pattern = (temporaryBase() / (std::string(prefix) + ".XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer with a closing null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    std::perror("TempRoot: mkdtemp");
    std::abort();
  }
  path_ = buffer.data();
  // mkdtemp gives 0700; programs run as another user must be able to enter.
  if (chmod(path_.c_str(), 0755) != 0) {
    std::perror("TempRoot: chmod");
    std::abort();
  }
  // The old value is copied before setenv, which may invalidate the pointer from getenv.
  if (const char* previous = std::getenv(kRootVariable)) previousRoot_ = previous;
  setenv(kRootVariable, path_.c_str(), 1);
}

TempRoot::~TempRoot() {
  if (previousRoot_) {
    setenv(kRootVariable, previousRoot_->c_str(), 1);
  } else {
    unsetenv(kRootVariable);
  }
  const char* keep = std::getenv("SUITETEST_KEEP");
  if (keep && std::string_view(keep) == "1") {
    std::fprintf(stderr, "TempRoot: kept %s\n", path_.c_str());
    return;
  }
  // A destructor should not throw, so a failed removal is passed over.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempRoot::makeDirectory(const std::filesystem::path& relative) const {
  std::filesystem::path target = path_ / relative;
  // Create one level at a time so every new folder gets 0755 whatever the umask.
  std::filesystem::path current = path_;
  for (const auto& part : relative) {
    current /= part;
    // mkdir fails for a folder that already exists, which then keeps its mode. For "a/b" the steps
    // are "a", then "a/b".
    if (mkdir(current.c_str(), 0755) == 0) {
      chmod(current.c_str(), 0755);
    }
  }
  return target;
}

}  // namespace suitetest
