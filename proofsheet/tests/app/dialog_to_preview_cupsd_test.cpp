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
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <suite/vendor.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/application_launch.h"
#include "running_preview.h"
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

  suitetest::ProcessResult pdeHost(std::vector<std::string> arguments,
                                   const std::map<std::string, std::string>& environment = {}) {
    arguments.insert(arguments.begin(), PDE_HOST_PROGRAM);
    suitetest::ProcessOptions options;
    for (const auto& [name, value] : environment) options.environment[name] = value;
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
      .page({0, 0, 595, 842})
      .cornerMarkers(20)
      .page({0, 0, 595, 842})
      .cornerMarkers(20)
      .page({0, 0, 595, 842})
      .cornerMarkers(20)
      .write(drawing);
  suitetest::FolderWatch watch(root_.path());
  // The preview box on the first panel, the fit in the page processing panel.
  const auto printed =
      pdeHost({"--queue", "q611print", "--do", "click printPreviewCheckbox", "--do",
               "show org.kelvo.vq.print.pde.PageProcessing", "--do", "select rollFitPopup 2",
               "--print", "--submit", drawing.string(), "--answers", "1000,1000,1000"});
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

// What another local user can read of a job handed from the print dialog to
// the preview: nothing. The job goes to the preview's item and on to the
// Proofsheet of the staged install, by the notification (11.0 on) or by
// starting Proofsheet with the job (before 11.0), while a second user reads
// every process's command line over and over, as /proc lets anyone: neither
// the item's nor the preview's holds the job's title, options, PDF or job
// folder.
constexpr uid_t kNobody = 65534;
constexpr char kItemSeen = 'i';
constexpr char kPreviewSeen = 'p';

// A second user that reads /proc/<pid>/cmdline of every process until it is
// let go, reporting the first sight of the preview's item and of Proofsheet
// (programs whose path begins with installFolder), then hands over every
// command line it saw (arguments joined by blanks, one a line).
class CommandLineSpy {
 public:
  explicit CommandLineSpy(const std::string& installFolder) : installFolder_(installFolder) {
    int reports[2];
    int release[2];
    int seen[2];
    // Close-on-exec: a program the test starts (and the preview it starts
    // in turn) must not hold the spy's pipes open.
    if (::pipe2(reports, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0 ||
        ::pipe2(seen, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(reports[0]);
      ::close(release[1]);
      ::close(seen[0]);
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
      ::_exit(watch(reports[1], release[0], seen[1]));
    }
    ::close(reports[1]);
    ::close(release[0]);
    ::close(seen[1]);
    reports_ = reports[0];
    release_ = release[1];
    seen_ = seen[0];
  }
  ~CommandLineSpy() {
    if (pid_ > 0) commandLines();
  }

  // Waits (bounded) until the spy has seen a process of the kind.
  bool waitFor(char kind) {
    for (;;) {
      if (!suitetest::waitForReadable({reports_}, suitetest::deadlineIn(60s))) return false;
      char report = 0;
      if (::read(reports_, &report, 1) != 1) return false;
      if (report == kind) return true;
    }
  }
  // Lets the spy go and answers every command line it saw.
  std::string commandLines() {
    ::close(release_);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(seen_, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(seen_);
    ::close(reports_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return text;
  }

 private:
  // The process's command line, arguments joined by blanks; empty when it
  // has ended meanwhile.
  static std::string commandLineOf(const std::string& pid) {
    const int file = ::open(("/proc/" + pid + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    std::string line;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;) line.append(buffer, got);
    ::close(file);
    for (char& c : line)
      if (c == '\0') c = ' ';
    return line;
  }
  int watch(int reports, int release, int seenOut) const {
    std::set<std::string> seen;
    for (;;) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string line = commandLineOf(name);
        if (line.empty() || !seen.insert(line).second) continue;
        const bool installed = line.starts_with(installFolder_);
        const char kind = !installed                                            ? 0
                          : line.find("lumaTRAVE Preview") != std::string::npos ? kItemSeen
                          : line.find("/Proofsheet") != std::string::npos       ? kPreviewSeen
                                                                                : 0;
        if (kind != 0 && ::write(reports, &kind, 1) != 1) return 1;
      }
      pollfd letGo{release, POLLIN, 0};
      if (::poll(&letGo, 1, 0) > 0) break;
    }
    std::string all;
    for (const std::string& line : seen) all += line + "\n";
    return ::write(seenOut, all.data(), all.size()) == static_cast<ssize_t>(all.size()) ? 0 : 1;
  }

  std::string installFolder_;
  pid_t pid_ = -1;
  int reports_ = -1;
  int release_ = -1;
  int seen_ = -1;
};

class HandOverPrivacy : public DialogToPreview {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
    DialogToPreview::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(document_.parent_path());
    suitetest::PdfBuilder().page({0, 0, 595, 842}).write(document_);
    runtime_ = platform::userRuntimeDir().value();
    // The preview the item starts has no display here, and without one it
    // takes no job unless it runs headless.
    wrapInstalledProofsheet("--headless");
  }
  void TearDown() override {
    if (!runtime_.empty()) proofsheettest::quitRunningPreview(runtime_);
    DialogToPreview::TearDown();
  }

  suitetest::ProcessResult printWithPreview(const char* osVersion) {
    return pdeHost({"--queue", "q611", "--do", "click printPreviewCheckbox", "--print", "--submit",
                    document_.string()},
                   {{"KELVO_OS_VERSION", osVersion}});
  }

  // In the document's folder and name, which are also the job's title.
  const std::string secretTag_ = "Merger" + std::to_string(::getpid());
  const fs::path document_ = root_.path() / ("Board " + secretTag_) / (secretTag_ + " draft.pdf");
  fs::path runtime_;
};

TEST_F(HandOverPrivacy, NoCommandLineShowsTheJobOnEitherPath) {
  for (const char* osVersion : {"11.0.0", "10.15.0"}) {
    SCOPED_TRACE(osVersion);
    CommandLineSpy spy(install_->folder().string());
    std::future<suitetest::ProcessResult> printed;
    {
      // While the test holds the preview's launch lock, the item waits for
      // it, so the spy surely meets the item.
      auto lock = platform::acquireLaunchLock(kBundleID, 10s);
      ASSERT_TRUE(lock.ok()) << lock.message();
      printed = std::async(std::launch::async, [&] { return printWithPreview(osVersion); });
      EXPECT_TRUE(spy.waitFor(kItemSeen));
    }
    const suitetest::ProcessResult result = printed.get();
    ASSERT_EQ(result.exitStatus, 0) << result.err << result.out;
    // The item started the preview, which took the job and emptied the
    // spool; it runs on while the spy looks at it.
    EXPECT_TRUE(spy.waitFor(kPreviewSeen));
    suitetest::FolderWatch spoolWatch(spool());
    EXPECT_TRUE(suitetest::waitUntil([] { return fs::is_empty(spool()); }, spoolWatch,
                                     suitetest::deadlineIn(30s)));
    std::string lines = spy.commandLines();
    proofsheettest::quitRunningPreview(runtime_);
    // The programs of the staged install: the item and the preview. (The
    // harness stands for the application that prints, and names the
    // document on its own command line.)
    std::string installed;
    std::istringstream all(lines);
    for (std::string line; std::getline(all, line);)
      if (line.find(install_->folder().string()) != std::string::npos) installed += line + "\n";
    EXPECT_NE(installed.find("lumaTRAVE Preview"), std::string::npos) << installed;
    EXPECT_NE(installed.find("/Proofsheet"), std::string::npos) << installed;
    for (const std::string& secret :
         {secretTag_, std::string("PreviewSpool"), std::string("DestinationPrinterID"),
          std::string("PageSize=")})
      EXPECT_EQ(installed.find(secret), std::string::npos) << secret << " in\n" << installed;
  }
}

}  // namespace
