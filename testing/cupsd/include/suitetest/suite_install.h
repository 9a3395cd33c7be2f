// The suite installed for a private scheduler's filters.
//
// A filter that cupsd runs as user lp gets what it loads and reads from an
// installed copy, as on a real system: the build's "suite" install component
// (cmake/SuiteInstall.cmake: the filter bundles, the plug-in bundles, the
// suite's shared libraries, the installed data) copied by `cmake --install`
// into a fresh folder below /tmp, plus a state folder that lp may write.
// The scheduler hands both to its children through SetEnv lines:
//
//   auto install = suitetest::SuiteInstall::stage();
//   ASSERT_TRUE(install.ok()) << install.message();
//   suitetest::PrivateCupsdOptions options;
//   options.environment = (*install)->environment();
//   auto cupsd = suitetest::PrivateCupsd::start(options);
//   (*cupsd)->linkFilter((*install)->commandFilter(), "Orderpress2");
//   (*cupsd)->linkFilter((*install)->rasterFilter(), "Dotpress2S");
//
// Run as root, every copy is root-owned and not writable by group or others,
// which the scheduler requires of the programs it runs; run as another user
// the copies are that user's (enough to run the programs directly, not under
// a scheduler, which needs root anyway). The folders go when the object
// does, unless SUITETEST_KEEP=1.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/result.h"

namespace suitetest {

class SuiteInstall {
 public:
  // Installs the build this test program belongs to.
  static platform::Result<std::unique_ptr<SuiteInstall>> stage();
  // One install for the whole test program, staged on first use and kept
  // until the program ends; null when staging failed (then `failure`, if
  // given, holds why, on every call).
  static SuiteInstall* stagedForProgram(std::string* failure = nullptr);
  ~SuiteInstall();
  SuiteInstall(const SuiteInstall&) = delete;
  SuiteInstall& operator=(const SuiteInstall&) = delete;

  // The install folder (KELVO_INSTALL_DIR), root-owned, readable by all.
  const std::filesystem::path& folder() const { return folder_; }
  // The suite's root for state (KELVO_ROOT): owned by lp when run as root,
  // so that a filter may write its forms and logs there.
  const std::filesystem::path& stateRoot() const { return stateRoot_; }
  // The installed command filter and raster filter, inside their bundles
  // (a build without them installs neither: linkFilter then fails).
  std::filesystem::path commandFilter() const;
  std::filesystem::path rasterFilter() const;
  // The variables that point a filter at this install and state folder.
  std::map<std::string, std::string> environment() const;

 private:
  SuiteInstall() = default;
  std::filesystem::path base_, folder_, stateRoot_;
};

}  // namespace suitetest
