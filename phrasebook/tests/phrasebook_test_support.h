// Test support: the installed data of the source tree (or a copy of part of
// it) as the install folder, the emulated system version, and LANG.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/system.h"
#include "suitetest/temp_root.h"

namespace phrasebooktest {

inline const std::filesystem::path kInstalledData = PHRASEBOOK_INSTALL_DIR;
inline const std::filesystem::path kFixtures = PHRASEBOOK_FIXTURE_DIR;
inline const std::filesystem::path kFrameworkPart = "QKPrinter/Frameworks/Phrasebook2.framework";

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

// A temporary root whose install folder is the source tree's data/install.
class InstalledRoot {
 public:
  InstalledRoot() : install_("KELVO_INSTALL_DIR", kInstalledData.string()) {}
  ~InstalledRoot() { platform::resetOSVersion(); }
  const suitetest::TempRoot& root() const { return root_; }

 private:
  suitetest::TempRoot root_;
  ScopedEnv install_;
};

// An install folder holding a copy of the framework without some resources.
inline std::filesystem::path copyFrameworkWithout(const suitetest::TempRoot& root,
                                                  std::initializer_list<const char*> leftOut) {
  const std::filesystem::path install = root.path() / "partial-install";
  std::filesystem::create_directories(install / kFrameworkPart);
  std::filesystem::copy(kInstalledData / kFrameworkPart, install / kFrameworkPart,
                        std::filesystem::copy_options::recursive);
  for (const char* name : leftOut)
    std::filesystem::remove(install / kFrameworkPart / "Contents/Resources" / name);
  return install;
}

}  // namespace phrasebooktest
