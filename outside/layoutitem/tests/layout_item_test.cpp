// The free layout item: its copy of the job, the open request to a running
// Pagearranger, the start of one when none runs, and what it does when the
// job cannot be read or handed over.
#include "layout_handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "suitetest/notification_spy.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error.
std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With the error code, a missing folder gives an empty list instead of an exception. The list is
// complete before it is returned, so callers may delete the files while walking it.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

class LayoutItem : public ::testing::Test {
 protected:
  LayoutItem() {
    pdf_ = root_.makeDirectory("job") / "job.pdf";
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before a
    // test body runs.
    std::ofstream(pdf_, std::ios::binary) << kPdfBytes;
  }

  fs::path temporaryFolder() const { return platform::userTemporaryDir().value(); }

  // Runs the item as the print dialog does.
  suitetest::ProcessResult runItem(const std::string& pdf) const {
    // The four values go on the command line here, not on standard input. The item uses only the
    // third, the PDF.
    return suitetest::runProcess({LAYOUT_ITEM_PROGRAM, "Report", "copies=1", pdf, "klv_611"});
  }

  // A program at Pagearranger's place that notes its arguments in
  // "started" and ends with status.
  fs::path installStandIn(int status) const {
    const fs::path program = platform::resolvePath(layoutitem::kLayoutProgram);
    fs::create_directories(program.parent_path());
    // The script writes its arguments on one line and overwrites the note of an earlier run. Its
    // stream is closed by the end of the statement, before anything can run the script.
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"" << started().string() << "\"\nexit "
                           << status << "\n";
    // Replaces the mode with 0700; without the execute bit the script could not be started.
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }
  fs::path started() const { return root_.path() / "started"; }

  static constexpr const char* kPdfBytes = "%PDF-1.4\n% a job\n%%EOF\n";
  suitetest::TempRoot root_{"kelvo-layoutitem"};
  fs::path pdf_;
};

TEST_F(LayoutItem, CopiesTheJobIntoANewPrivateFileOfTheUsersTemporaryFolder) {
  // The same PDF is copied twice, so the differing names cannot come from the source's name.
  auto first = layoutitem::copyIntoUserTemporaryFolder(pdf_);
  auto second = layoutitem::copyIntoUserTemporaryFolder(pdf_);
  ASSERT_TRUE(first.ok()) << first.message();
  ASSERT_TRUE(second.ok()) << second.message();
  EXPECT_NE(*first, *second);
  for (const fs::path& copy : {*first, *second}) {
    EXPECT_EQ(copy.parent_path(), temporaryFolder());
    EXPECT_EQ(contentsOf(copy), kPdfBytes);
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    // The mask 07777 also takes in the set-ID and sticky bits, so the mode must be exactly 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << copy;
    EXPECT_EQ(info.st_uid, ::geteuid());
  }
}

TEST_F(LayoutItem, AJobThatCannotBeReadIsNotCopied) {
  // The missing file fails at open, while the folder opens and is then refused as no regular file.
  // Both happen before the copy is created, so the temporary folder must stay empty.
  const struct {
    const char* what;
    fs::path pdf;
  } cases[] = {
      {"a missing file", root_.path() / "job" / "missing.pdf"},
      {"a folder", root_.path() / "job"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto copy = layoutitem::copyIntoUserTemporaryFolder(c.pdf);
    EXPECT_FALSE(copy.ok());
    EXPECT_TRUE(filesIn(temporaryFolder()).empty());
  }
}

TEST_F(LayoutItem, TakesExactlyFourArguments) {
  // Only three values are given, the printer ID being left out, which is a usage error with status
  // 2. Asking for help is a success.
  const auto result = suitetest::runProcess({LAYOUT_ITEM_PROGRAM, "Report", "copies=1", pdf_.string()});
  EXPECT_EQ(result.exitStatus, 2) << result.err;
  EXPECT_EQ(suitetest::runProcess({LAYOUT_ITEM_PROGRAM, "--help"}).exitStatus, 0);
}

// A running Pagearranger (here the test, holding its claim) gets one
// open-documents event per job, naming the job's copy; another user
// listening under every name the suite posts to hears nothing of it.
TEST_F(LayoutItem, SendsEachJobToTheRunningApplicationAsAnOpenDocumentsEvent) {
  platform::MainLoop loop;
  std::vector<platform::AppEvent> heard;
  // The claim stays in scope through both runs, so each item finds an application running and
  // sends its event instead of starting one.
  auto claimed = platform::ApplicationEvents::claim(
      layoutitem::kLayoutBundleID, [&](const platform::AppEvent& event) { heard.push_back(event); },
      {.loop = &loop, .reportProblem = {}});
  ASSERT_TRUE(claimed.ok() && *claimed != nullptr) << claimed.message();
  installStandIn(0);
  std::unique_ptr<suitetest::NotificationSpy> spy;  // needs root to listen as another user
  if (::geteuid() == 0) {
    auto started = suitetest::NotificationSpy::start(
        65534, {"tQXPreviewNewJobNotification", SUITE_VENDOR_PREFIX ".relayd.started"});
    ASSERT_TRUE(started.ok()) << started.message();
    spy = std::move(*started);
  }

  // Each item can end with status 0 before the handler has run, since a queued event is enough for
  // success.
  for (int job = 0; job < 2; ++job) {
    const auto result = runItem(pdf_.string());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
  }
  // Both events are delivered to the handler here, after the items have ended.
  loop.runPending();
  ASSERT_EQ(heard.size(), 2u);
  std::vector<std::string> paths;
  for (const platform::AppEvent& event : heard) {
    EXPECT_EQ(event.eventClass, platform::fourCharCode("aevt"));
    EXPECT_EQ(event.eventID, platform::fourCharCode("odoc"));
    const auto direct = event.params.find(platform::kDirectObjectKeyword);
    ASSERT_NE(direct, event.params.end());
    // The path is rebuilt from the descriptor's bytes by their range, with no need for a closing
    // NUL.
    paths.emplace_back(direct->second.bytes.begin(), direct->second.bytes.end());
    EXPECT_EQ(fs::path(paths.back()).parent_path(), temporaryFolder());
    EXPECT_EQ(contentsOf(paths.back()), kPdfBytes);
  }
  // Both jobs name the same PDF, yet each must get a copy of its own.
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_FALSE(fs::exists(started())) << "nothing is started while the application runs";
  // Without root there is no spy, and this check is left out.
  if (spy) {
    EXPECT_EQ(spy->stop(), std::vector<std::string>{});
  }
}

// No Pagearranger runs: the item starts one with the copy; a start that
// ends in failure is no hand-over, and the copy goes.
TEST_F(LayoutItem, StartsTheApplicationWithTheCopyWhenNoneRuns) {
  const struct {
    int applicationStatus;
    int itemStatus;
    bool copyKept;
  } cases[] = {{0, 0, true}, {3, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.applicationStatus);
    installStandIn(c.applicationStatus);
    // Clears the last round's note and copies, so that each round's counts and arguments are its
    // own. In the first round there is no note, and remove does nothing.
    fs::remove(started());
    for (const fs::path& left : filesIn(temporaryFolder())) fs::remove(left);

    const auto result = runItem(pdf_.string());
    EXPECT_EQ(result.exitStatus, c.itemStatus) << result.err;
    const std::string arguments = contentsOf(started());
    const auto copies = filesIn(temporaryFolder());
    EXPECT_EQ(copies.size(), c.copyKept ? 1u : 0u);
    ASSERT_FALSE(arguments.empty()) << "the application was started";
    // The script's echo ends the line with a newline, which is cut off to leave the path.
    const fs::path handed = arguments.substr(0, arguments.find('\n'));
    EXPECT_EQ(handed.parent_path(), temporaryFolder());
    // After a failure the copy is gone, so only the folder of the noted path can be checked.
    if (c.copyKept) {
      EXPECT_EQ(copies.front(), handed);
    }
  }
}

TEST_F(LayoutItem, AMissingPdfStartsNothing) {
  // With a program ready to start, the missing "started" file shows that the item stopped at the
  // failed copy.
  installStandIn(0);
  const auto result = runItem((root_.path() / "job" / "missing.pdf").string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_FALSE(fs::exists(started()));
  EXPECT_TRUE(filesIn(temporaryFolder()).empty());
}

TEST_F(LayoutItem, FailsWhenNoApplicationCanBeStarted) {
  const auto result = runItem(pdf_.string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("cannot start"), std::string::npos) << result.err;
  EXPECT_TRUE(filesIn(temporaryFolder()).empty());
}

}  // namespace
