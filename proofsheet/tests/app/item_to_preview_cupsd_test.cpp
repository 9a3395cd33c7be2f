// From the preview's PDF-workflow item to Proofsheet, as separate
// processes against a private scheduler whose queues q611 (its PPD has
// KLVQPrintPreview) and q352 (without) the jobs name.
#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>

#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/distributed_notifications.h"
#include "running_preview.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kBundleID = SUITE_VENDOR_PREFIX ".Proofsheet";

class ItemToPreview : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("q611", PREVIEW_PPD, "file:///dev/null"));
    // The same printer without the preview.
    std::ifstream in(PREVIEW_PPD);
    std::ofstream out(root_.path() / "no-preview.ppd");
    for (std::string line; std::getline(in, line);)
      if (line.find("KLVQPrintPreview") == std::string::npos) out << line << "\n";
    out.close();
    ASSERT_TRUE(cupsd_->addQueue("q352", root_.path() / "no-preview.ppd", "file:///dev/null"));
    pdf_ = root_.path() / "report.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).page({0, 0, 595, 842}).write(pdf_);
    runtime_ = platform::userRuntimeDir().value();
  }
  // Whatever Proofsheet the item started is asked to quit and waited for.
  void TearDown() override { proofsheettest::quitRunningPreview(runtime_); }

  std::map<std::string, std::optional<std::string>> environment(const char* osVersion) const {
    return {{"KELVO_ROOT", root_.path().string()},
            {"KELVO_INSTALL_DIR", install_.string()},
            {"KELVO_OS_VERSION", osVersion ? std::optional<std::string>(osVersion) : std::nullopt}};
  }
  suitetest::ProcessResult item(const std::string& title, const std::string& printer,
                                const char* osVersion = nullptr,
                                const std::string& options = "PageSize=A4",
                                const fs::path& pdf = {}) {
    return suitetest::runProcess(
        {PREVIEW_ITEM_PROGRAM, title, options, (pdf.empty() ? pdf_ : pdf).string(), printer},
        {.environment = environment(osVersion)});
  }
  fs::path eventSocket() const { return runtime_ / (std::string(kBundleID) + ".events"); }
  // Runs Proofsheet with `arguments` while `handOver` hands it jobs through
  // the item, once it serves its event socket, and answers what it printed
  // once it ended (exit status 0).
  std::string previewWhile(std::vector<std::string> arguments,
                           const std::function<void()>& handOver) {
    const fs::path output = root_.path() / "preview.out";
    fs::create_directories(runtime_);
    suitetest::FolderWatch socketWatch(runtime_);
    arguments.insert(arguments.begin(), PROOFSHEET_PROGRAM);
    const suitetest::Spawned preview = suitetest::spawnProcess(
        arguments,
        {.environment = suitetest::environmentWith(environment(nullptr)), .outputFile = output});
    EXPECT_GT(preview.pid, 0) << preview.error;
    if (preview.pid <= 0) return {};
    EXPECT_TRUE(suitetest::waitUntil([&] { return fs::exists(eventSocket()); }, socketWatch,
                                     suitetest::deadlineIn(30s)));
    handOver();
    int status = 0;
    EXPECT_EQ(::waitpid(preview.pid, &status, 0), preview.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return suitetest::readTextFile(output);
  }
  // The same for one job of queue q611 the item hands over.
  std::string previewOfOneJob(std::vector<std::string> arguments, const std::string& title,
                              const std::string& options = "PageSize=A4") {
    arguments.insert(arguments.end(), {"--jobs", "1"});
    return previewWhile(arguments, [&] {
      const auto job = item(title, "q611", nullptr, options);
      EXPECT_EQ(job.exitStatus, 0) << job.err;
    });
  }
  static fs::path spool() { return platform::resolvePath("~/Library/Caches/Kelvo/PreviewSpool"); }
  static fs::path jobFolderOf(const suitetest::ProcessResult& result) {
    return fs::path(result.out.substr(0, result.out.find('\n')));
  }
  // Waits until the spool holds no job folder.
  bool spoolEmpties() {
    suitetest::FolderWatch watch(spool());
    return suitetest::waitUntil([] { return fs::is_empty(spool()); }, watch,
                                suitetest::deadlineIn(30s));
  }

  // Makes the install the items and previews use one whose Proofsheet runs
  // the build's with --headless; every other file is the build's install's.
  // The previews the item starts here have no display, and without one a
  // preview takes no job unless it is headless.
  void useHeadlessPreview() {
    const fs::path real = PREVIEW_INSTALL_DIR;
    const fs::path install = root_.path() / "install";
    const fs::path program = "QKPrinter/Utilities/Proofsheet.app/Contents/Linux/Proofsheet";
    // Each folder on the program's way is the test's own; what lies beside
    // the way is linked.
    fs::path at;
    for (const fs::path& step : program) {
      fs::create_directories(install / at);
      for (const auto& entry : fs::directory_iterator(real / at))
        if (entry.path().filename() != step)
          fs::create_symlink(entry.path(), install / at / entry.path().filename());
      at /= step;
    }
    std::ofstream(install / program) << "#!/bin/sh\nexec '" << (real / program).string()
                                     << "' --headless \"$@\"\n";
    fs::permissions(install / program, fs::perms::owner_all);
    install_ = install;
  }

  suitetest::TempRoot root_;
  fs::path install_ = PREVIEW_INSTALL_DIR;
  fs::path pdf_;
  fs::path runtime_;
};

TEST_F(ItemToPreview, At11TwoJobsReachOneRunningPreviewAsTwoDocuments) {
  const std::string text = previewWhile({"--dump", "documents", "--jobs", "2"}, [&] {
    const auto first = item("Report\nfinal", "q611");
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    const auto second = item("Poster", "q611");
    EXPECT_EQ(second.exitStatus, 0) << second.err;
  });
  EXPECT_NE(text.find("document 1:\n  name: Report final\n  pages: 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("document 2:\n  name: Poster\n  pages: 2\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("document 3:"), std::string::npos) << text;
  EXPECT_NE(text.find("spoolDeleted: yes"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(spool()));
}

// The layout a job's document makes: one page record per page of the
// spooled PDF in order, each placed (a draw rectangle of the page's A4 size
// at the job's own size), and no number that is not finite.
TEST_F(ItemToPreview, At11TheDocumentLaysTheJobOut) {
  const std::string text = previewOfOneJob({"--dump", "layout"}, "Report");
  EXPECT_EQ(text.rfind("layout: Report\n", 0), 0u) << text;
  EXPECT_NE(text.find("  page 1: source 1; angle 0; mirror 0; drawRect 0 0 595 842;"), std::string::npos)
      << text;
  EXPECT_NE(text.find("  page 2: source 2;"), std::string::npos) << text;
  EXPECT_EQ(text.find("  page 3:"), std::string::npos) << text;
  EXPECT_NE(text.find("  paper 2: rect "), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
}

// --do print: the document's print file is written from its layout and
// submitted to the job's queue (the scheduler's first job), with no
// print-failure alert.
TEST_F(ItemToPreview, At11DoPrintSubmitsTheLaidOutJob) {
  const std::string text =
      previewOfOneJob({"--do", "print", "--json", "--answers", "1000"}, "Report");
  EXPECT_EQ(text.find("The job could not be printed"), std::string::npos) << text;
  auto submitted = cupsd_->jobAttributes(1);
  EXPECT_TRUE(submitted.ok()) << submitted.message() << text;
}

// Both hand-overs of a job printed from the preview: by the notification
// (11.0 on, the item hands the job to the running preview) and by the five
// arguments (before 11.0, as the item starts the preview). Each submits the
// laid-out job under the document's own title and ends with status 0: the
// windows and their controllers go before the program's static objects.
TEST_F(ItemToPreview, BothHandOversPrintUnderTheDocumentsTitleAndEndWith0) {
  const std::string at11 =
      previewOfOneJob({"--do", "print", "--json", "--answers", "1000"}, "Quarterly report");
  EXPECT_EQ(at11.find("The job could not be printed"), std::string::npos) << at11;

  // Before 11.0: the job folder the item would have made, handed over by
  // arguments.
  const fs::path folder = spool() / "job-before-11";
  fs::create_directories(folder);
  fs::copy_file(pdf_, folder / "document.pdf");
  fs::permissions(folder / "document.pdf", fs::perms::owner_read | fs::perms::owner_write);
  auto environment = this->environment("10.15.0");
  const auto before11 = suitetest::runProcess(
      {PROOFSHEET_PROGRAM, "--do", "print", "--json", "--answers", "1000", "--jobs", "1",
       folder.string(), "Annual report", "PageSize=A4 DestinationPrinterID=q611",
       (folder / "document.pdf").string()},
      {.environment = environment});
  EXPECT_EQ(before11.exitStatus, 0) << before11.out << before11.err;
  EXPECT_EQ(before11.out.find("The job could not be printed"), std::string::npos) << before11.out;

  const std::pair<int, const char*> jobs[] = {{1, "Quarterly report"}, {2, "Annual report"}};
  for (const auto& [id, title] : jobs) {
    auto submitted = cupsd_->jobAttributes(id);
    ASSERT_TRUE(submitted.ok()) << submitted.message();
    ASSERT_EQ(submitted->count("job-name"), 1u);
    EXPECT_EQ(submitted->at("job-name").at(0), title);
    // Named as the job, not as the preview's print file.
    ASSERT_EQ(submitted->count("document-name-supplied"), 1u);
    EXPECT_EQ(submitted->at("document-name-supplied").at(0), title);
  }
}

// A job whose PDF cannot be read makes no empty preview: an alert at once
// names the job and the PDF reader's reason, and the next job is the first
// document.
TEST_F(ItemToPreview, AnUnreadableJobIsNamedWithItsReasonAtIntake) {
  const fs::path garbage = root_.path() / "garbage.pdf";
  suitetest::writeTextFile(garbage, "this is no PDF at all\n");
  const std::string text = previewWhile({"--dump", "documents", "--json", "--jobs", "1"}, [&] {
    const auto broken = item("Broken", "q611", nullptr, "PageSize=A4", garbage);
    EXPECT_EQ(broken.exitStatus, 0) << broken.err;
    const auto good = item("Report", "q611");
    EXPECT_EQ(good.exitStatus, 0) << good.err;
  });
  EXPECT_NE(text.find("{\"alert\":\"The job \\\"Broken\\\" cannot be previewed: not a PDF"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"name\":\"Report\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\"name\":\"Broken\""), std::string::npos) << text;
  EXPECT_TRUE(spoolEmpties());
}

// A notification naming a file outside the spool is refused with one line
// (the path and why) in the preview's output, the file untouched; the
// item's job after it is taken as usual.
TEST_F(ItemToPreview, At11ANotificationOutsideTheSpoolIsNamedAndRefused) {
  fs::create_directories(spool());  // as the item keeps it
  const std::string text = previewWhile({"--dump", "documents", "--jobs", "1"}, [&] {
    auto reached = platform::postDistributedNotification(
        "tQXPreviewNewJobNotification",
        {{"object", platform::Value("folder\nPasswords\nDestinationPrinterID=q611\n/etc/passwd")}});
    ASSERT_TRUE(reached.ok()) << reached.message();
    EXPECT_EQ(*reached, 1u);
    const auto job = item("Report", "q611");
    EXPECT_EQ(job.exitStatus, 0) << job.err;
  });
  const std::string refusal =
      "Proofsheet: refused the hand-over (by tQXPreviewNewJobNotification) of \"/etc/passwd\": "
      "not in a job folder of the preview spool (" +
      fs::canonical(spool()).string() + ")\n";
  EXPECT_NE(text.find(refusal), std::string::npos) << text;
  EXPECT_NE(text.find("document 1:\n  name: Report\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Passwords"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists("/etc/passwd"));
}

// A connection the event socket closes (an event of more parameters than
// it takes) is named in the preview's output; the preview goes on serving.
TEST_F(ItemToPreview, AClosedEventConnectionIsNamedInThePreviewsOutput) {
  const std::string text = previewWhile({"--dump", "documents", "--jobs", "1"}, [&] {
    platform::AppEvent oversized{platform::fourCharCode("aevt"), platform::fourCharCode("odoc"), {}};
    for (platform::FourCharCode i = 0; i < 65; ++i)
      oversized.params[platform::fourCharCode("pa00") + i] = platform::EventDescriptor::int32(1);
    EXPECT_FALSE(platform::ApplicationEvents::send(kBundleID, oversized, 10s).ok());
    const auto job = item("Report", "q611");
    EXPECT_EQ(job.exitStatus, 0) << job.err;
  });
  EXPECT_NE(text.find("Proofsheet: event socket: "), std::string::npos) << text;
  EXPECT_NE(text.find("document 1:\n  name: Report\n"), std::string::npos) << text;
}

// Numbers of the job beyond what the queue's PPD allows, or not finite,
// count as not given: one alert names them with their ranges (model 611's
// longest custom size is 51023.63 pt = 1800000 hundredths of a millimetre,
// its shortest 283.46 pt, so no scale goes beyond 51023.63 / 283.46 = 180.003),
// and the layout stays within the roll's longest section.
TEST_F(ItemToPreview, OptionsOutOfTheirRangeCountAsNotGivenAndAreReportedOnce) {
  const std::string text = previewOfOneJob(
      {"--dump", "layout", "--json", "--answers", "1000"}, "Report",
      "PageSize=A4 KLVQAmountOfExtensionTop=-99999999 cupsBorderlessScalingFactor=1e30 "
      "KLVQExpandRatio=nan KLVQDocumentMgnLeft=500");
  const std::string alert =
      "{\"alert\":\"Options of the job \\\"Report\\\" are out of range and were not used "
      "(their defaults hold):\\nKLVQAmountOfExtensionTop=-99999999 (outside 0 to 1800000)"
      "\\nKLVQExpandRatio=nan (not a finite number)"
      "\\ncupsBorderlessScalingFactor=1e30 (outside above 0 to 180)\",\"answer\":1000}";
  const std::size_t at = text.find(alert);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find("\"alert\"", at + alert.size()), std::string::npos) << text;
  // The layout (dumped before the alert) has only numbers of paper sizes.
  const std::string layout = text.substr(0, at);
  EXPECT_NE(layout.find("\"drawRect\""), std::string::npos) << layout;
  for (const char* unbounded : {"e+", "inf", "nan"})
    EXPECT_EQ(layout.find(unbounded), std::string::npos) << unbounded << "\n" << layout;
}

// The preview the item starts has no output to read: what shows is that it
// runs and that it empties the spool, of a job it drops (after
// "AL_MSG_UNSUPPORTED", answered OK) as of one it takes.
TEST_F(ItemToPreview, At11TheItemStartsThePreviewWhenNoneRuns) {
  useHeadlessPreview();
  const auto dropped = item("Unsupported", "q352");
  ASSERT_EQ(dropped.exitStatus, 0) << dropped.err;
  EXPECT_TRUE(platform::ApplicationEvents::isRunning(kBundleID));
  EXPECT_TRUE(spoolEmpties());
  const auto taken = item("Taken", "q611");
  ASSERT_EQ(taken.exitStatus, 0) << taken.err;
  EXPECT_TRUE(spoolEmpties());
}

TEST_F(ItemToPreview, Before11TheFirstJobStartsThePreviewAndTheNextGoesByEvent) {
  useHeadlessPreview();
  const auto first = item("First", "q611", "10.15.0");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_TRUE(spoolEmpties());
  // The started preview serves its event socket from its start on.
  EXPECT_TRUE(platform::ApplicationEvents::isRunning(kBundleID));
  const auto second = item("Second", "q611", "10.15.0");
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_TRUE(spoolEmpties());
}

// Without a display the preview the item starts ends at once with status
// 3, before it takes the job: the item says so and fails (the print dialog
// reports the failure), and the job stays in the spool. The same on both
// hand-overs.
TEST_F(ItemToPreview, WithoutADisplayTheStartedPreviewEndsAndTheJobStays) {
  for (const char* osVersion : {static_cast<const char*>(nullptr), "10.15.0"}) {
    SCOPED_TRACE(osVersion != nullptr ? osVersion : "11.0.0");
    auto environment = this->environment(osVersion);
    environment["DISPLAY"] = std::nullopt;
    environment["WAYLAND_DISPLAY"] = std::nullopt;
    environment["QT_QPA_PLATFORM"] = std::nullopt;
    const auto job = suitetest::runProcess(
        {PREVIEW_ITEM_PROGRAM, "Report", "PageSize=A4", pdf_.string(), "q611"},
        {.environment = environment, .timeLimit = std::chrono::seconds(60)});
    EXPECT_EQ(job.exitStatus, 1) << job.err;
    EXPECT_NE(job.err.find("the job stays in the spool: the print preview ended at once with status 3"),
              std::string::npos)
        << job.err;
    const fs::path folder = jobFolderOf(job);
    EXPECT_TRUE(fs::exists(folder / "document.pdf")) << folder;
    EXPECT_FALSE(platform::ApplicationEvents::isRunning(kBundleID));
  }
}

}  // namespace
