// From the print dialog to the free layout, as separate processes against a
// private scheduler: pde-host sends two jobs of queue q611 to the layout's
// PDF-workflow item; the first starts Pagearranger, the second reaches the
// same instance, and the instance's one document takes both jobs' copies
// out of the user's temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "suitetest/event_wait.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WorkflowToLayout : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("q611", LAYOUT_TEST_PPD, "file:///dev/null"));
    pdf_ = root_.path() / "report.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).page({0, 0, 595, 842}).write(pdf_);
    folder_ = platform::userTemporaryDir().value();
    runtime_ = platform::userRuntimeDir().value();
  }
  void TearDown() override {
    // The Pagearranger the item started is asked to quit (its alert is
    // answered with OK) and waited for: its event socket goes as it ends.
    if (platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID)) {
      suitetest::FolderWatch watch(runtime_);
      platform::ApplicationEvents::send(pagearranger::kPagearrangerBundleID,
                                        {platform::fourCharCode("aevt"), platform::fourCharCode("quit"), {}},
                                        10s);
      EXPECT_TRUE(suitetest::waitUntil([&] { return !fs::exists(eventSocket()); }, watch,
                                       suitetest::deadlineIn(30s)));
    }
  }
  fs::path eventSocket() const {
    return runtime_ / (std::string(pagearranger::kPagearrangerBundleID) + ".events");
  }
  suitetest::ProcessResult printToLayout() {
    std::map<std::string, std::optional<std::string>> environment = {
        {"KELVO_ROOT", root_.path().string()}, {"KELVO_INSTALL_DIR", LAYOUT_INSTALL_DIR}};
    for (const auto& [name, value] : cupsd_->clientEnvironment()) environment[name] = value;
    return suitetest::runProcess({PDE_HOST_PROGRAM, "--queue", "q611", "--extension", "", "--workflow",
                                  "Kelvo lumaTRAVE Free Layout", "--print", "--submit", pdf_.string()},
                                 {.environment = environment});
  }
  bool folderEmpty() const { return fs::is_empty(folder_); }

  suitetest::TempRoot root_{"kelvo-workflow-layout"};
  fs::path pdf_;
  fs::path folder_;
  fs::path runtime_;
};

TEST_F(WorkflowToLayout, TwoJobsReachOneRunningLayoutWhichTakesTheirCopies) {
  const auto first = printToLayout();
  ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("destination: 5 "), std::string::npos) << first.out;
  // The item returns once the started instance serves its events.
  ASSERT_TRUE(platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID));
  const auto second = printToLayout();
  ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;

  // Each job's copy is read and deleted by the layout document.
  suitetest::FolderWatch watch(folder_);
  EXPECT_TRUE(suitetest::waitUntil([&] { return folderEmpty(); }, watch, suitetest::deadlineIn(30s)));
  EXPECT_TRUE(platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID));
  EXPECT_TRUE(fs::exists(pdf_)) << "the dialog's own document stays";
}

}  // namespace
