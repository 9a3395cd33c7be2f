// A stand-in for xdg-open, first on PATH while the object lives: it notes
// the address it was given instead of starting a browser, so that a test
// reads what a Help item opened.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "suitetest/fixture_files.h"
#include "suitetest/scoped_environment.h"

namespace suitetest {

class UrlOpenerStandIn {
 public:
  // The stand-in goes into folder/bin; the address into folder/opened-url.
  explicit UrlOpenerStandIn(const std::filesystem::path& folder)
      : programs_(folder / "bin"), opened_(folder / "opened-url"), path_("PATH", searchPath(programs_)) {
    std::filesystem::create_directories(programs_);
    std::ofstream(programs_ / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened_.string() << "'\n";
    std::filesystem::permissions(programs_ / "xdg-open", std::filesystem::perms::owner_all);
  }

  bool opened() const { return std::filesystem::exists(opened_); }
  // The address it was given (empty before).
  std::string address() const { return opened() ? readTextFile(opened_) : std::string(); }

 private:
  static std::string searchPath(const std::filesystem::path& first) {
    const char* path = std::getenv("PATH");
    return first.string() + (path != nullptr ? ":" + std::string(path) : std::string());
  }
  std::filesystem::path programs_, opened_;
  ScopedEnvironment path_;
};

}  // namespace suitetest
