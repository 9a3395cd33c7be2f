// pde-host with the installed Dialogpane.bundle (the build installed into a
// folder of its own) against queues of a private scheduler: the fixture of
// the tests that drive the dialog as a user does and read its dumps.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace dialogpanetest {

// The line of a text dump that starts with `head` (after its indentation).
std::string lineOf(const std::string& text, const std::string& head);

// How often `what` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& what);

class PdeHostTest : public suitetest::PrivateCupsdTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The suite installed for the test program.
  static suitetest::SuiteInstall& installed();

  // Runs pde-host with the installed suite, this test's root and the
  // scheduler's client environment.
  suitetest::ProcessResult pdeHost(std::vector<std::string> arguments,
                                   const std::map<std::string, std::string>& environment = {});

  // Waits until the job pde-host's output names ("job: <id>") is completed.
  testing::AssertionResult submittedJobCompleted(const std::string& out);

  suitetest::TempRoot root_;
};

}  // namespace dialogpanetest
