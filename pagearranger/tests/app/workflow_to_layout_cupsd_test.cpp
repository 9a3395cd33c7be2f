// From the print dialog to the free layout, as separate processes against a
// private scheduler: pde-host sends two jobs of queue q611 to the layout's
// PDF-workflow item; the first starts Pagearranger, the second reaches the
// same instance, and the instance's one document takes both jobs' copies
// out of the user's temporary folder. Then the same with an install folder
// whose Pagearranger is a wrapper that runs the real one with acts and a
// layout dump, to see where the two jobs' pages lie.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path installWithWrappedLayout(const fs::path& folder, const std::string& arguments,
                                  const fs::path& output);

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
  suitetest::ProcessResult printToLayout(const fs::path& installDir = LAYOUT_INSTALL_DIR) {
    std::map<std::string, std::optional<std::string>> environment = {
        {"KELVO_ROOT", root_.path().string()}, {"KELVO_INSTALL_DIR", installDir.string()}};
    for (const auto& [name, value] : cupsd_->clientEnvironment()) environment[name] = value;
    return suitetest::runProcess({PDE_HOST_PROGRAM, "--queue", "q611", "--extension", "", "--workflow",
                                  "Kelvo lumaTRAVE Free Layout", "--print", "--submit", pdf_.string()},
                                 {.environment = environment});
  }
  bool folderEmpty() const { return fs::is_empty(folder_); }

  // Two jobs printed to the layout reach one running instance, which takes
  // their copies out of the user's temporary folder.
  void expectTwoJobsReachOneRunningLayout() {
    // The test has no display: the layout runs without its window.
    const fs::path install = installWithWrappedLayout(root_.path() / "install", "--headless",
                                                      root_.path() / "layout.out");
    const auto first = printToLayout(install);
    ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("destination: 5 "), std::string::npos) << first.out;
    // The item returns once the started instance serves its events.
    ASSERT_TRUE(platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID));
    const auto second = printToLayout(install);
    ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;

    // Each job's copy is read and deleted by the layout document.
    suitetest::FolderWatch watch(folder_);
    EXPECT_TRUE(
        suitetest::waitUntil([&] { return folderEmpty(); }, watch, suitetest::deadlineIn(30s)));
    EXPECT_TRUE(platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID));
    EXPECT_TRUE(fs::exists(pdf_)) << "the dialog's own document stays";
  }

  suitetest::TempRoot root_{"kelvo-workflow-layout"};
  fs::path pdf_;
  fs::path folder_;
  fs::path runtime_;
};

TEST_F(WorkflowToLayout, TwoJobsReachOneRunningLayoutWhichTakesTheirCopies) {
  expectTwoJobsReachOneRunningLayout();
}

// Another user made the user's temporary and runtime folders' paths first
// (in the folders that hold them, shared like the system's temporary
// folder): the item, Pagearranger and this test, each a process of its own,
// all find the same replacements, and the jobs go through.
TEST_F(WorkflowToLayout, TwoJobsReachTheLayoutThroughFoldersReplacingAnotherUsersOnes) {
  for (const fs::path& taken : {folder_, runtime_}) {
    fs::remove(taken);  // still empty
    ::chmod(taken.parent_path().c_str(), 01777);
    ASSERT_TRUE(suitetest::makeFolderAsUser(65534, taken)) << "the tests run as root";
  }
  const fs::path takenTemporary = folder_;
  folder_ = platform::userTemporaryDir().value();
  runtime_ = platform::userRuntimeDir().value();
  ASSERT_NE(folder_, takenTemporary);
  expectTwoJobsReachOneRunningLayout();
  EXPECT_TRUE(fs::is_empty(takenTemporary));
}

// The build's install folder, but the program the item starts is a wrapper:
// it runs the real Pagearranger with these arguments before the item's,
// its output into `output`.
fs::path installWithWrappedLayout(const fs::path& folder, const std::string& arguments,
                                  const fs::path& output) {
  const fs::path real = fs::path(LAYOUT_INSTALL_DIR) / "QKPrinter/Utilities/Pagearranger.app/Contents/Linux/Pagearranger";
  fs::create_directories(folder / "QKPrinter/Utilities/Pagearranger.app/Contents/Linux");
  fs::create_directory_symlink(fs::path(LAYOUT_INSTALL_DIR) / "PDF Services", folder / "PDF Services");
  for (const char* sibling : {"PDEs", "Plugins"})
    fs::create_directory_symlink(fs::path(LAYOUT_INSTALL_DIR) / "QKPrinter" / sibling,
                                 folder / "QKPrinter" / sibling);
  const fs::path wrapper = folder / "QKPrinter/Utilities/Pagearranger.app/Contents/Linux/Pagearranger";
  std::ofstream(wrapper) << "#!/bin/sh\nexec '" << real.string() << "' " << arguments << " \"$@\" >'"
                         << output.string() << "' 2>&1\n";
  ::chmod(wrapper.c_str(), 0755);
  return folder;
}

// The report's two A4 pages, twice, in rows from the printable area's top
// left (8.5, 2583.5) with interval 0: (8.5, 1741.5), (603.5, 1741.5); the
// third does not fit beside them (1198.5 + 595 > 1719.5), so the second
// job starts a row at 1741.5: (8.5, 899.5), (603.5, 899.5). Pages 2 and 3
// moved 10 down and arranged anew come back there; one undo takes the
// arrangement back whole, positions and selection.
TEST_F(WorkflowToLayout, BothJobsLieOnTheDefaultSheetAndUndoTakesBackTheArrangement) {
  const fs::path output = root_.path() / "layout.out";
  const fs::path install = installWithWrappedLayout(
      root_.path() / "install",
      "--headless --jobs 2 --dump layout --do 'pick 2 3' --do 'move 0 -10' --do autolayout --do undo", output);
  const auto first = printToLayout(install);
  ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
  ASSERT_TRUE(platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID));
  suitetest::FolderWatch watch(runtime_);
  const auto second = printToLayout(install);
  ASSERT_EQ(second.exitStatus, 0) << second.out << second.err;
  // After the second job the instance acts, dumps and ends.
  ASSERT_TRUE(suitetest::waitUntil([&] { return !fs::exists(eventSocket()); }, watch,
                                   suitetest::deadlineIn(30s)));
  // A supported printer (the 611 queue) is installed: no alert.
  EXPECT_EQ(suitetest::readTextFile(output),
            "sheet arch-d 1728.00 x 2592.00, orientation 0, margins left 8.50 top 8.50 right 8.50 "
            "bottom 8.50\n"
            "layout pages 1\n"
            "placed 1: layout page 1, 8.50 1741.50 595.00 x 842.00, rotation 0\n"
            "placed 2: layout page 1, 603.50 1731.50 595.00 x 842.00, rotation 0\n"
            "placed 3: layout page 1, 8.50 889.50 595.00 x 842.00, rotation 0\n"
            "placed 4: layout page 1, 603.50 899.50 595.00 x 842.00, rotation 0\n"
            "selection 2 3\n"
            "grid shown, interval 141.73, count 4\n");
  EXPECT_TRUE(folderEmpty());
}

}  // namespace
