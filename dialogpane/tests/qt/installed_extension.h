// The fixture of tests that open the print dialog host on a PPD with the
// staged install's dialog extension, on Qt under the process's Xvfb: the
// install folder and a state root of the test's own in the environment, a
// fresh application model with Qt as its platform.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui_qt/qt_platform.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace uiqttest {

class InstalledExtensionOnQt : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    const suitetest::SuiteInstall* install = suitetest::SuiteInstall::stagedForProgram(&failure);
    ASSERT_NE(install, nullptr) << failure;
    suitetest::applicationOnXvfb();
    platform::ui::Application::shared().reset();
    installFolder_.emplace("KELVO_INSTALL_DIR", install->folder().string());
    stateRoot_.emplace("KELVO_ROOT", root_.path().string());
    qt_.emplace();
  }
  void TearDown() override {
    qt_.reset();
    platform::ui::Application::shared().reset();
  }

  // The rest of the test runs headless: the fixed measurer, the scripted
  // presenter, no Qt platform.
  void runHeadless() { qt_.reset(); }

  suitetest::TempRoot root_;

 private:
  std::optional<suitetest::ScopedEnvironment> installFolder_;
  std::optional<suitetest::ScopedEnvironment> stateRoot_;
  std::optional<platform::uiqt::QtPlatform> qt_;
};

}  // namespace uiqttest
