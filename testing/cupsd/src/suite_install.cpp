// Staging the build's "suite" install component for a private scheduler.
#include "suitetest/suite_install.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "suitetest/process.h"

namespace suitetest {
namespace fs = std::filesystem;
using platform::Result;
using platform::Status;

namespace {

// Installing copies a few megabytes; the limit only catches a hang.
constexpr auto kInstallLimit = std::chrono::seconds(120);

bool keepFolders() {
  const char* keep = std::getenv("SUITETEST_KEEP");
  return keep && std::string_view(keep) == "1";
}

}  // namespace

Result<std::unique_ptr<SuiteInstall>> SuiteInstall::stage() {
  std::unique_ptr<SuiteInstall> install(new SuiteInstall());
  // Always /tmp, whatever TMPDIR is: user lp must be able to reach it, and a
  // home folder may be closed to others.
  char pattern[] = "/tmp/kelvo-install.XXXXXX";
  if (!mkdtemp(pattern)) return Status::failure(std::string("mkdtemp: ") + std::strerror(errno));
  install->base_ = pattern;
  install->folder_ = install->base_ / "install";
  install->stateRoot_ = install->base_ / "root";
  // mkdtemp gives 0700; lp must enter.
  if (chmod(pattern, 0755) != 0)
    return Status::failure(std::string("chmod: ") + std::strerror(errno));

  ProcessOptions options;
  options.timeLimit = kInstallLimit;
  // Installed files get the modes the install rules give, whatever our umask.
  const ProcessResult installed =
      runProcess({SUITETEST_CMAKE_COMMAND, "--install", SUITETEST_BUILD_DIR, "--component", "suite",
                  "--prefix", install->folder_.string()},
                 options);
  if (installed.exitStatus != 0) {
    return Status::failure("cmake --install of the suite component failed:\n" + installed.out +
                           installed.err);
  }
  if (mkdir(install->stateRoot_.c_str(), 0755) != 0)
    return Status::failure("cannot create " + install->stateRoot_.string());
  if (geteuid() == 0) {
    if (const passwd* lp = getpwnam("lp");
        lp && chown(install->stateRoot_.c_str(), lp->pw_uid, lp->pw_gid) != 0) {
      return Status::failure("cannot hand " + install->stateRoot_.string() + " to lp");
    }
  }
  return install;
}

SuiteInstall* SuiteInstall::stagedForProgram(std::string* failure) {
  static Result<std::unique_ptr<SuiteInstall>> staged = stage();
  if (!staged.ok()) {
    if (failure != nullptr) *failure = staged.message();
    return nullptr;
  }
  return staged->get();
}

SuiteInstall::~SuiteInstall() {
  if (base_.empty()) return;
  if (keepFolders()) {
    std::fprintf(stderr, "SuiteInstall: kept %s\n", base_.c_str());
    return;
  }
  std::error_code ignored;
  fs::remove_all(base_, ignored);
}

fs::path SuiteInstall::commandFilter() const {
  return folder_ / "QKPrinter/Filters/Orderpress2.bundle/Contents/Linux/Orderpress2";
}

fs::path SuiteInstall::rasterFilter() const {
  return folder_ / "QKPrinter/Filters/Dotpress/Dotpress2S.bundle/Contents/Linux/Dotpress2S";
}

std::map<std::string, std::string> SuiteInstall::environment() const {
  return {{"KELVO_INSTALL_DIR", folder_.string()}, {"KELVO_ROOT", stateRoot_.string()}};
}

}  // namespace suitetest
