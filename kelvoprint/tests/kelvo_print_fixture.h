// The fixture of kelvo-print's tests against a private scheduler: the
// staged install (the dialog extension's bundle), the test's own X server,
// kelvo-print or pde-host run as programs on both, and the print window of
// this process pointed at them.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../print_window.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace kelvoprinttest {

class KelvoPrint : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override;

  // The program with the arguments, on the test's install, state root,
  // scheduler and (withDisplay) X server; overrides last.
  suitetest::ProcessResult run(const std::string& program, std::vector<std::string> arguments,
                               bool withDisplay = true,
                               const std::map<std::string, std::string>& overrides = {});

  // The window of this process on the scheduler and install of the test
  // (the environment stays set while the test runs).
  void pointAtTheTestsScheduler();

  // Model 611's fixture as queue klv_s1000, for a window of this process.
  ::testing::AssertionResult addModel611ForThisProcess();

  // Shows the window and waits until it is shown and active, its panel's
  // widgets brought to the model's state.
  static ::testing::AssertionResult showActive(kelvoprint::PrintWindow& window);

  int jobsOf(const std::string& queue);

  // Clicks the window's button through the X server and answers the alert
  // it brings up with the alert's first button, as a person would; the
  // alert's texts, once it was.
  struct Answered {
    QString text;
    QString informative;
  };
  Answered pressAndAnswerTheAlert(kelvoprint::PrintWindow& window, const char* button);

  // Model 611's queue as the queue setup tool writes it (its preview box
  // shown), its jobs going to the capture filter.
  std::filesystem::path captureQueue611();

  // An empty PDF in the test's root.
  std::filesystem::path document();

  suitetest::TempRoot root_;
  const suitetest::SuiteInstall* install_ = nullptr;
  std::vector<std::unique_ptr<suitetest::ScopedEnvironment>> environment_;
  std::unique_ptr<suitetest::OptionsCapture> capture_;
};

}  // namespace kelvoprinttest
