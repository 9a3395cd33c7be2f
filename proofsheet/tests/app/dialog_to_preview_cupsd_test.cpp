// From the print dialog to the preview, as a user's job goes: pde-host
// prints to a 611 queue of a private scheduler with the preview box ticked
// (clicked in the dialog, as a user does),
// the job goes to the preview's PDF-workflow item (not to the queue), the
// item starts Proofsheet of the installed suite, and Proofsheet reads the
// job's settings from its options, its queue and its queue's PPD.
//
// The installed Proofsheet is wrapped so that what it prints lands in the
// test's folder: the wrapper runs the installed program with the test's
// arguments (a dump, or printing the job as laid out) and moves its output
// into place once the program has ended.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "suitetest/event_wait.h"
#include "suitetest/options_capture.h"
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
  }

  // The installed Proofsheet run with `arguments` before the item's; its
  // output lands in dump_ once it has ended.
  void wrapInstalledProofsheet(const std::string& arguments) {
    const fs::path program = install_->folder() / kInstalledProofsheet;
    ASSERT_TRUE(fs::exists(program)) << program;
    const fs::path real = program.parent_path() / "Proofsheet.installed";
    fs::rename(program, real);
    std::ofstream wrapper(program);
    wrapper << "#!/bin/sh\n"
            << "'" << real.string() << "' " << arguments << " \"$@\" > '" << dump_.string()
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
  wrapInstalledProofsheet("--dump jobsettings --jobs 2");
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

// A roll job fitted to the roll's width in the dialog, printed from the
// preview (--do print, its alerts answered with the first button): the
// print file written from the preview's layout goes to the job's queue,
// whose filter (the capture filter) receives it with the output size and
// scaling the layout worked out.
TEST_F(DialogToPreview, ARollFitJobPrintedFromThePreviewReachesThePrinterAsLaidOut) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  std::ifstream in(PREVIEW_PPD);
  const std::string ppd((std::istreambuf_iterator<char>(in)), {});
  const fs::path capturing = root_.path() / "q611print.ppd";
  std::ofstream(capturing) << suitetest::applyPPDVariant(ppd, suitetest::optionsCaptureVariant());
  ASSERT_TRUE(cupsd_->addQueue("q611print", capturing, "file:///dev/null").ok());
  wrapInstalledProofsheet("--dump layout --do print --answers 1000 --jobs 1");

  const fs::path drawing = root_.path() / "drawing.pdf";
  suitetest::PdfBuilder()
      .page({0, 0, 595, 842}).cornerMarkers(20)
      .page({0, 0, 595, 842}).cornerMarkers(20)
      .page({0, 0, 595, 842}).cornerMarkers(20)
      .write(drawing);
  suitetest::FolderWatch watch(root_.path());
  // The preview box on the first panel, the fit in the page processing panel.
  const auto printed = pdeHost(
      {"--queue", "q611print", "--do", "click printPreviewCheckbox", "--do",
       "show org.kelvo.vq.print.pde.PageProcessing", "--do", "select rollFitPopup 2", "--print",
       "--submit", drawing.string(), "--answers", "1000,1000,1000"});
  ASSERT_EQ(printed.exitStatus, 0) << printed.err << printed.out;
  ASSERT_TRUE(
      suitetest::waitUntil([&] { return fs::exists(dump_); }, watch, suitetest::deadlineIn(60s)))
      << printed.out << readAll(dump_.string() + ".part");
  const std::string output = readAll(dump_);
  SCOPED_TRACE(output);
  EXPECT_EQ(output.find("The job could not be printed"), std::string::npos);

  // The preview's job is the queue's only one.
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "q611print", 0, CUPS_WHICHJOBS_ALL);
  const int id = count == 1 ? jobs[0].id : 0;
  cupsFreeJobs(count, jobs);
  ASSERT_EQ(count, 1);
  auto state = cupsd_->waitForJobState(id, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message();

  // The file the printer's filter got is sound and has the job's three
  // pages, each of one media box: the roll's width by the length the
  // fitted page needs.
  const std::string document = capture->document();
  const fs::path received = root_.path() / "received.pdf";
  std::ofstream(received, std::ios::binary) << document;
  const auto checked = suitetest::runProcess({QPDF_PROGRAM, "--check", received.string()});
  EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
  QPDF pdf;
  pdf.processMemoryFile("received", document.data(), document.size());
  auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(pages.size(), 3u);
  const auto box = pages[0].getMediaBox().getArrayAsRectangle();
  for (auto& page : pages) {
    const auto other = page.getMediaBox().getArrayAsRectangle();
    EXPECT_EQ(other.llx, box.llx);
    EXPECT_EQ(other.lly, box.lly);
    EXPECT_EQ(other.urx, box.urx);
    EXPECT_EQ(other.ury, box.ury);
  }
  // The queue's default roll, 1117.6 mm: 1117.6 / 25.4 * 72 = 3168 points.
  EXPECT_NEAR(box.urx - box.llx, 3168, 0.01);
  // A4 fitted across the roll is longer than it is wide.
  EXPECT_GT(box.ury - box.lly, 3168);

  const auto captured = capture->options();
  const auto option = [&](const char* key) -> std::string {
    auto it = captured.find(key);
    return it == captured.end() ? "(none)" : it->second;
  };
  EXPECT_NEAR(std::stod(option("KLVQCorrectOutputWidthSize")), box.urx - box.llx, 1e-6);
  EXPECT_NEAR(std::stod(option("KLVQCorrectOutputHeightSize")), box.ury - box.lly, 1e-6);
  EXPECT_EQ(option("cupsBorderlessScalingFactor"), "1.0000000000");
  EXPECT_EQ(option("KLVQDstSheetOriginalPaperID"), "256");
  EXPECT_EQ(option("KLVQExpansionType"), "2");
  for (const char* key :
       {"KLVQDstSheetMgnTop", "KLVQDstSheetMgnBtm", "KLVQDstSheetMgnLeft", "KLVQDstSheetMgnRight"})
    EXPECT_NE(option(key), "(none)") << key;
  // The length is rounded up to a whole point; the custom paper is the
  // media box (the scheduler names it in whole points).
  EXPECT_EQ(box.ury - box.lly, std::ceil(box.ury - box.lly));
  char pageSize[64];
  std::snprintf(pageSize, sizeof pageSize, "Custom.%.0fx%.0f", box.urx - box.llx,
                box.ury - box.lly);
  EXPECT_EQ(option("PageSize"), pageSize);
  for (const auto& [key, value] : captured) {
    EXPECT_EQ(value.find("inf"), std::string::npos) << key;
    EXPECT_EQ(value.find("nan"), std::string::npos) << key;
  }
  EXPECT_TRUE(!fs::exists(spool()) || fs::is_empty(spool()));
}

}  // namespace
