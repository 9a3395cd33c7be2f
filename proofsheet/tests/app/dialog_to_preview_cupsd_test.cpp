// From the print dialog to the preview, as a user's job goes: pde-host
// prints to a 611 queue of a private scheduler with the preview box ticked
// (clicked in the dialog, as a user does),
// the job goes to the preview's PDF-workflow item (not to the queue), the
// item starts Proofsheet of the installed suite, and Proofsheet reads the
// job's settings from its options, its queue and its queue's PPD.
//
// The installed Proofsheet is wrapped so that its job-settings dump lands
// in the test's folder: the wrapper runs the installed program with
// "--dump jobsettings --jobs 2" and moves the finished dump into place once
// the program has ended.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "suitetest/event_wait.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kBundleID = SUITE_VENDOR_PREFIX ".Proofsheet";
const fs::path kInstalledProofsheet =
    "QKPrinter/Utilities/Proofsheet.app/Contents/Linux/Proofsheet";

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number of "    key: N" inside the dump's group "  group:"; NaN when
// there is none.
double geometryValue(const std::string& dump, const std::string& group, const std::string& key) {
  const std::size_t at = dump.find("\n  " + group + ":\n");
  if (at == std::string::npos) return std::nan("");
  const std::size_t line = dump.find("\n    " + key + ": ", at + 1);
  if (line == std::string::npos) return std::nan("");
  return std::strtod(dump.c_str() + line + 7 + key.size(), nullptr);
}

class DialogToPreview : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    auto install = suitetest::SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    install_ = std::move(install).value();
    ASSERT_TRUE(cupsd_->addQueue("q611", PREVIEW_PPD, "file:///dev/null").ok());
    for (const fs::path& document : {sitePlan_, poster_})
      suitetest::PdfBuilder().page({0, 0, 595, 842}).page({0, 0, 595, 842}).write(document);
    wrapInstalledProofsheet();
  }

  void wrapInstalledProofsheet() {
    const fs::path program = install_->folder() / kInstalledProofsheet;
    ASSERT_TRUE(fs::exists(program)) << program;
    const fs::path real = program.parent_path() / "Proofsheet.installed";
    fs::rename(program, real);
    std::ofstream wrapper(program);
    wrapper << "#!/bin/sh\n"
            << "'" << real.string() << "' --dump jobsettings --jobs 2 \"$@\" > '" << dump_.string()
            << ".part' 2>&1\n"
            << "mv '" << dump_.string() << ".part' '" << dump_.string() << "'\n";
    wrapper.close();
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  }

  suitetest::ProcessResult pdeHost(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), PDE_HOST_PROGRAM);
    suitetest::ProcessOptions options;
    options.environment["KELVO_INSTALL_DIR"] = install_->folder().string();
    options.environment["KELVO_ROOT"] = root_.path().string();
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    return suitetest::runProcess(arguments, options);
  }

  static int jobsOf(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }

  static fs::path spool() { return platform::resolvePath("~/Library/Caches/Kelvo/PreviewSpool"); }

  suitetest::TempRoot root_;
  std::unique_ptr<suitetest::SuiteInstall> install_;
  const fs::path sitePlan_ = root_.path() / "site plan.pdf";
  const fs::path poster_ = root_.path() / "poster.pdf";
  const fs::path dump_ = root_.path() / "jobsettings.txt";
};

// The first job starts the preview, the second reaches the same process:
// one program, two documents.
TEST_F(DialogToPreview, PreviewJobsOfThe611QueueAreReadByTheOnePreviewTheItemStarts) {
  suitetest::FolderWatch watch(root_.path());
  std::string reports;
  for (const fs::path& document : {sitePlan_, poster_}) {
    const auto printed = pdeHost({"--queue", "q611", "--do", "click printPreviewCheckbox",
                                  "--print", "--submit", document.string()});
    ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
    ASSERT_NE(printed.out.find("\ndestination: 5 file:///Library/PDF%20Services/"),
              std::string::npos)
        << printed.out;
    reports += printed.out;
  }
  // The dump is moved into place once the started Proofsheet has ended
  // (--jobs 2: after the second document).
  ASSERT_TRUE(
      suitetest::waitUntil([&] { return fs::exists(dump_); }, watch, suitetest::deadlineIn(60s)))
      << reports << readAll(dump_.string() + ".part");
  const std::string text = readAll(dump_);
  SCOPED_TRACE(text);

  const std::size_t second = text.find("name: poster.pdf\n");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("name: site plan.pdf\n"), 0u);
  for (const std::string& dump : {text.substr(0, second), text.substr(second)}) {
    SCOPED_TRACE(dump.substr(0, dump.find('\n')));
    // The options: the printer the item named, the preview's start-up mark.
    EXPECT_NE(dump.find("\n  DestinationPrinterID: q611\n"), std::string::npos);
    EXPECT_NE(dump.find("\n  KLVQStartupPV: 2\n"), std::string::npos);
    EXPECT_NE(dump.find("\n  PageSize: A4\n"), std::string::npos);
    EXPECT_NE(dump.find("\n  printer: q611\n  printerDescription: 1\n  accessor: 1\n"),
              std::string::npos);
    // The geometry of an A4 page (595 x 842 points) on the 611's A4,
    // bordered: its "*HWMargins: 8.50 14.17 8.50 8.50" are left, bottom,
    // right and top. The paper is laid out from (-left, -top); the page is
    // the paper less the margins: 595 - 8.5 - 8.5 = 578 wide,
    // 842 - 8.5 - 14.17 = 819.33 high.
    struct Expected {
      const char* group;
      const char* key;
      double value;
    };
    for (const Expected& e :
         {Expected{"printingRect", "width", 595}, Expected{"printingRect", "height", 842},
          Expected{"documentPaperRect", "x", -8.5}, Expected{"documentPaperRect", "y", -8.5},
          Expected{"documentPaperRect", "width", 595}, Expected{"documentPaperRect", "height", 842},
          Expected{"documentPageRect", "x", 0}, Expected{"documentPageRect", "y", 0},
          Expected{"documentPageRect", "width", 578},
          Expected{"documentPageRect", "height", 819.33}, Expected{"hardwareMargins", "top", 8.5},
          Expected{"hardwareMargins", "left", 8.5}, Expected{"hardwareMargins", "bottom", 14.17},
          Expected{"hardwareMargins", "right", 8.5}})
      // The PPD's margins are kept as floats.
      EXPECT_NEAR(geometryValue(dump, e.group, e.key), e.value, 1e-4) << e.group << " " << e.key;
  }

  // Nothing went to the queue, and both jobs' folders are gone from the
  // spool (the preview deleted each with the PDF it read).
  EXPECT_EQ(jobsOf("q611"), 0);
  EXPECT_TRUE(!fs::exists(spool()) || fs::is_empty(spool()));
  EXPECT_FALSE(platform::ApplicationEvents::isRunning(kBundleID));
}

}  // namespace
