// The program Pagearranger as a process: its command line, a start without
// a job it takes, two starts of which the second hands its job to the
// first, whose one document then holds both jobs' pages, and the acts on the
// layout with the dump of the default sheet ("arch-d", 1728 x 2592 points,
// margins 8.5: the printable area's top left is (8.5, 2583.5)). No scheduler
// answers, so no supported printer is installed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "platform/core/paths.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/unix_socket.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kNotRegisteredText =
    "None of the printers set up on this computer is supported by the free layout. You can "
    "arrange pages, but to print them add a supported printer.";

class PagearrangerProgram : public ::testing::Test {
 protected:
  PagearrangerProgram() {
    folder_ = platform::userTemporaryDir().value();
    runtime_ = platform::userRuntimeDir().value();
  }
  // A job of pages A4 pages as the item leaves it.
  fs::path job(const std::string& name, int pages) const {
    suitetest::PdfBuilder pdf;
    for (int i = 0; i < pages; ++i) pdf.page({0, 0, 595, 842});
    pdf.write(folder_ / name);
    return folder_ / name;
  }
  // A job of pages of these sizes.
  fs::path job(const std::string& name, const std::vector<std::pair<double, double>>& sizes) const {
    suitetest::PdfBuilder pdf;
    for (const auto& [width, height] : sizes) pdf.page({0, 0, width, height});
    pdf.write(folder_ / name);
    return folder_ / name;
  }
  fs::path eventSocket() const {
    return runtime_ / (std::string(pagearranger::kPagearrangerBundleID) + ".events");
  }
  // No scheduler, and user defaults of this test's own.
  std::map<std::string, std::optional<std::string>> changes() const {
    return {{"CUPS_SERVER", (root_.path() / "no-scheduler.sock").string()},
            {"XDG_CONFIG_HOME", (root_.path() / "config").string()}};
  }
  std::vector<std::string> environment() const { return suitetest::environmentWith(changes()); }
  // The program started headless with these arguments (its output into
  // output), once it serves its event socket.
  suitetest::Spawned startServing(std::vector<std::string> arguments, const fs::path& output) const {
    suitetest::FolderWatch socketWatch(runtime_);
    arguments.insert(arguments.begin(), {PAGEARRANGER_PROGRAM, "--headless"});
    const suitetest::Spawned running =
        suitetest::spawnProcess(arguments, {.environment = environment(), .outputFile = output});
    if (running.pid > 0) {
      EXPECT_TRUE(suitetest::waitUntil([&] { return fs::exists(eventSocket()); }, socketWatch,
                                       suitetest::deadlineIn(30s)));
    }
    return running;
  }
  suitetest::ProcessResult run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {PAGEARRANGER_PROGRAM, "--headless"});
    return suitetest::runProcess(arguments, {.environment = changes()});
  }

  suitetest::TempRoot root_{"kelvo-pagearranger"};
  fs::path folder_;
  fs::path runtime_;
};

TEST_F(PagearrangerProgram, TheCommandLine) {
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"--help"}, 0},
      {{"--jobs", "0"}, 2},
      {{"--answers", "OK"}, 2},
      {{"--frobnicate"}, 2},
      {{"--dump", "pages"}, 2},
      {{"--do", "select 1"}, 2},
      {{"--do", "pick 0"}, 2},
      {{"--do", "pick two"}, 2},
      {{"--do", "align up"}, 2},
      {{"--do", "rotate"}, 2},
      {{"--do", "move 10"}, 2},
      {{"--do", "move 10 nan"}, 2},
      {{"--do", "undo 2"}, 2},
      {{"--do", "zoom"}, 2},
      {{"--do", "zoom big"}, 2},
      {{"--do", "menu File"}, 2},
      {{"--do", "toolbar"}, 2},
      {{"--screenshot", "layout.png"}, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {PAGEARRANGER_PROGRAM, "--headless"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(suitetest::runProcess(argv).exitStatus, c.status) << c.arguments.front();
  }
}

TEST_F(PagearrangerProgram, WithoutADisplayItNamesDISPLAYAndEndsWith3UnlessHeadless) {
  auto changes = this->changes();
  changes["DISPLAY"] = std::nullopt;
  changes["WAYLAND_DISPLAY"] = std::nullopt;
  changes["QT_QPA_PLATFORM"] = std::nullopt;
  const auto result = suitetest::runProcess({PAGEARRANGER_PROGRAM, "--jobs", "1"}, {.environment = changes});
  EXPECT_EQ(3, result.exitStatus);
  EXPECT_NE(std::string::npos, result.err.find("DISPLAY")) << result.err;
}

TEST_F(PagearrangerProgram, EndsAtOnceWithoutAJobItTakes) {
  const fs::path outside = root_.path() / "job.pdf";
  suitetest::PdfBuilder().page({0, 0, 595, 842}).write(outside);
  for (const std::vector<std::string>& files : {std::vector<std::string>{}, {outside.string()}}) {
    std::vector<std::string> argv = {PAGEARRANGER_PROGRAM, "--headless", "--dump", "jobs"};
    argv.insert(argv.end(), files.begin(), files.end());
    const auto result = suitetest::runProcess(argv);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(PagearrangerProgram, ASecondStartHandsItsJobToTheFirstWhoseDocumentTakesBoth) {
  const fs::path first = job("first.pdf", 2), second = job("second.pdf", 3);
  const fs::path output = root_.path() / "first.out";
  const suitetest::Spawned running = startServing({"--jobs", "2", "--dump", "jobs", first.string()}, output);
  ASSERT_GT(running.pid, 0) << running.error;
  suitetest::ProcessEndWatch end(running.pid);
  ASSERT_TRUE(fs::exists(eventSocket()));

  const auto handed = suitetest::runProcess({PAGEARRANGER_PROGRAM, "--headless", second.string()});
  EXPECT_EQ(handed.exitStatus, 0) << handed.err;
  ASSERT_TRUE(end.waitForEnd(suitetest::deadlineIn(30s)));
  int status = 0;
  ASSERT_EQ(::waitpid(running.pid, &status, 0), running.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Launching ends after the first job with the check for a supported
  // printer, which finds none.
  EXPECT_EQ(suitetest::readTextFile(output),
            "job 1: 2 pages, 2 in the document\n"
            "alert: " + std::string(kNotRegisteredText) + " -> 1000\n"
            "job 2: 3 pages, 5 in the document\n");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// The sheet and grid lines of every dump of the default sheet.
constexpr const char* kSheetLines =
    "sheet arch-d 1728.00 x 2592.00, orientation 0, margins left 8.50 top 8.50 right 8.50 "
    "bottom 8.50\n"
    "layout pages 1\n";
constexpr const char* kGridLine = "grid shown, interval 141.73, count 4\n";

// One job of three pages, A 200 x 100, B 300 x 150 and C 100 x 50, placed
// in a row from (8.5, 2583.5) with interval 0:
//   A (8.5, 2483.5), B (208.5, 2433.5), C (508.5, 2533.5).
TEST_F(PagearrangerProgram, ActsOnTheLayoutOfAJob) {
  const std::string A = "placed 1: layout page 1, 8.50 2483.50 200.00 x 100.00, rotation 0\n";
  const std::string B = "placed 2: layout page 1, 208.50 2433.50 300.00 x 150.00, rotation 0\n";
  const std::string C = "placed 3: layout page 1, 508.50 2533.50 100.00 x 50.00, rotation 0\n";
  const struct {
    std::vector<std::string> acts;
    std::string placed;
    std::string selection;
  } cases[] = {
      {{}, A + B + C, "none"},
      {{"pick 3 1"}, A + B + C, "1 3"},
      {{"pick 4"}, A + B + C, "none"},
      // Bottoms 2483.5 and 2533.5: the lowest.
      {{"pick 1 3", "align bottom"}, A + B + "placed 3: layout page 1, 508.50 2483.50 100.00 x 50.00, rotation 0\n", "1 3"},
      {{"pick 1 3", "align bottom", "undo"}, A + B + C, "1 3"},
      {{"pick 1 3", "align bottom", "undo", "redo"}, A + B + "placed 3: layout page 1, 508.50 2483.50 100.00 x 50.00, rotation 0\n", "1 3"},
      // Lefts 208.5 and 508.5.
      {{"pick 2 3", "align left"}, A + B + "placed 3: layout page 1, 208.50 2533.50 100.00 x 50.00, rotation 0\n", "2 3"},
      // Rights 208.5 and 508.5: A's right edge to 508.5.
      {{"pick 1 2", "align right"}, "placed 1: layout page 1, 308.50 2483.50 200.00 x 100.00, rotation 0\n" + B + C, "1 2"},
      // United 2433.5 to 2583.5, middle 2508.5: A 2508.5 - 50, B 2508.5 - 75.
      {{"pick 1 2", "align middle"}, "placed 1: layout page 1, 8.50 2458.50 200.00 x 100.00, rotation 0\n" + B + C, "1 2"},
      // United 8.5 to 608.5, centre 308.5: A 308.5 - 100, C 308.5 - 50.
      {{"pick 1 3", "align center"},
       "placed 1: layout page 1, 208.50 2483.50 200.00 x 100.00, rotation 0\n" + B +
           "placed 3: layout page 1, 258.50 2533.50 100.00 x 50.00, rotation 0\n", "1 3"},
      // Tops are all 2583.5 in a row: nothing moves.
      {{"pick 1 2 3", "align top"}, A + B + C, "1 2 3"},
      // One page selected: alignment is not offered.
      {{"pick 3", "align left"}, A + B + C, "3"},
      // B turned about its centre (358.5, 2508.5): 150 x 300.
      {{"pick 2", "rotate right"}, A + "placed 2: layout page 1, 283.50 2358.50 150.00 x 300.00, rotation 1\n" + C, "2"},
      {{"pick 2", "rotate left"}, A + "placed 2: layout page 1, 283.50 2358.50 150.00 x 300.00, rotation 2\n" + C, "2"},
      {{"pick 2", "rotate left", "rotate right"}, A + B + C, "2"},
      {{"pick 2", "rotate left", "undo"}, A + B + C, "2"},
      // Two pages selected: rotation is not offered.
      {{"pick 1 2", "rotate left"}, A + B + C, "1 2"},
      {{"pick 3", "move 10 -5"}, A + B + "placed 3: layout page 1, 518.50 2528.50 100.00 x 50.00, rotation 0\n", "3"},
      {{"pick 3", "move 10 -5", "undo"}, A + B + C, "3"},
      {{"pick 2", "delete"}, A + "placed 2: layout page 1, 508.50 2533.50 100.00 x 50.00, rotation 0\n", "none"},
      {{"pick 2", "delete", "undo"}, A + B + C, "2"},
      // The copy goes after the row's rightmost edge, C's 608.5.
      {{"pick 1", "copy", "paste"}, A + B + C + "placed 4: layout page 1, 608.50 2483.50 200.00 x 100.00, rotation 0\n", "1"},
      {{"pick 1", "copy", "paste", "undo"}, A + B + C, "1"},
      // Cut A and C; pasted after B (right edge 508.5): A at 508.5, C at 708.5.
      {{"pick 1 3", "cut", "paste"},
       "placed 1: layout page 1, 208.50 2433.50 300.00 x 150.00, rotation 0\n"
       "placed 2: layout page 1, 508.50 2483.50 200.00 x 100.00, rotation 0\n"
       "placed 3: layout page 1, 708.50 2533.50 100.00 x 50.00, rotation 0\n", "none"},
      // Moved out of its row, C comes back with the arrangement; one undo
      // takes the whole arrangement back and keeps the selection.
      {{"pick 3", "move 100 0", "autolayout"}, A + B + C, "3"},
      {{"pick 3", "move 100 0", "autolayout", "undo"}, A + B + "placed 3: layout page 1, 608.50 2533.50 100.00 x 50.00, rotation 0\n", "3"},
      {{"pick 3", "move 100 0", "autolayout", "undo", "redo"}, A + B + C, "3"},
      // Nothing to undo after the job.
      {{"undo"}, A + B + C, "none"},
  };
  for (const auto& c : cases) {
    const fs::path pdf = job("acts.pdf", {{200, 100}, {300, 150}, {100, 50}});
    std::vector<std::string> arguments = {"--dump", "layout", "--answers", "1000"};
    std::string name;
    for (const std::string& act : c.acts) {
      arguments.insert(arguments.end(), {"--do", act});
      name += act + "; ";
    }
    arguments.push_back(pdf.string());
    const auto result = run(arguments);
    EXPECT_EQ(result.exitStatus, 0) << name << result.err;
    EXPECT_EQ(result.out, "alert: " + std::string(kNotRegisteredText) + " -> 1000\n" + kSheetLines +
                              c.placed + "selection " + c.selection + "\n" + kGridLine)
        << name;
    EXPECT_FALSE(fs::exists(pdf)) << name;
  }
}

TEST_F(PagearrangerProgram, TheLayoutDumpAsJSON) {
  const fs::path pdf = job("json.pdf", {{200, 100}, {300, 150}});
  const auto result = run({"--dump", "layout", "--json", "--do", "pick 2", pdf.string()});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const std::string layout =
      "{\"sheet\":{\"paper\":\"arch-d\",\"width\":1728,\"height\":2592,\"orientation\":0,"
      "\"margins\":{\"left\":8.5,\"top\":8.5,\"right\":8.5,\"bottom\":8.5}},\"layoutPages\":1,"
      "\"placedPages\":[{\"number\":1,\"layoutPage\":1,\"x\":8.5,\"y\":2483.5,\"width\":200,"
      "\"height\":100,\"rotation\":0},{\"number\":2,\"layoutPage\":1,\"x\":208.5,\"y\":2433.5,"
      "\"width\":300,\"height\":150,\"rotation\":0}],\"selection\":[2],"
      "\"grid\":{\"visible\":true,\"interval\":141.73,\"count\":4}}\n";
  ASSERT_GE(result.out.size(), layout.size()) << result.out;
  EXPECT_EQ(result.out.substr(result.out.size() - layout.size()), layout) << result.out;
}

// The window's acts without a display: the zoom box, a toolbar item and a
// menu item, in order; a refused act is named and the others still run.
TEST_F(PagearrangerProgram, ActsOnTheWindowWithoutADisplay) {
  const fs::path pdf = job("window.pdf", 1);
  // 375 typed, zoom in (425 asked, 400 kept), then the menu's Zoom Out.
  const auto result = run({"--dump", "window", "--answers", "1000", "--do", "zoom 375", "--do",
                           "toolbar TBZoomInItem", "--do", "toolbar TBZoomInItem", "--do",
                           "menu 402", pdf.string()});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("zoom: 350%\npreviews: high resolution\nrulers: shown\ntoolbar: shown\n"
                            "  TBZoomInItem\n  TBZoomOutItem\n  TBZoomItem\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.err.find("\"toolbar TBZoomInItem\""), std::string::npos) << result.err;
}

// A person's own file named on the command line, outside the hand-over
// folder (itself or through a link there), is refused with one line naming
// it and why; the program ends at once and leaves the file alone.
TEST_F(PagearrangerProgram, AFileOutsideTheHandOverFolderIsRefusedWithALineNamingIt) {
  const fs::path own = root_.path() / "doc.pdf";
  suitetest::PdfBuilder().page({0, 0, 595, 842}).write(own);
  const fs::path link = folder_ / "linked.pdf";
  fs::remove(link);
  fs::create_symlink(own, link);
  const struct {
    const char* what;
    std::string path;
    const char* reason;
  } cases[] = {
      {"a file of one's own", own.string(), ": a file outside the hand-over folder "},
      {"a link to it in the hand-over folder", link.string(), ": a link to a file outside the hand-over folder "},
      {"a missing file", (root_.path() / "missing.pdf").string(), ": cannot be read: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = run({c.path});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("Pagearranger: not taken: " + c.path + c.reason, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  EXPECT_TRUE(fs::exists(own));
  fs::remove(link);
}

// A file named relative to the current folder, in the hand-over folder, is
// taken as the README's examples name them.
TEST_F(PagearrangerProgram, AFileNamedRelativeToTheHandOverFolderIsTaken) {
  job("relative.pdf", 2);
  const auto result = suitetest::runProcess(
      {"/bin/sh", "-c",
       "cd '" + folder_.string() + "' && exec '" PAGEARRANGER_PROGRAM "' --headless --jobs 1 --answers 1000 --dump jobs relative.pdf"},
      {.environment = changes()});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out.rfind("job 1: 2 pages, 2 in the document\n", 0), 0u) << result.out << result.err;
  EXPECT_FALSE(fs::exists(folder_ / "relative.pdf"));
}

// A file that is no PDF gives no pages and is said; a page without a usable
// media box takes the size of the job's first usable page and is placed; a
// job none of whose pages has a size is said with the count.
TEST_F(PagearrangerProgram, PagesThatCannotBePlacedAreToldByJob) {
  std::ofstream(folder_ / "garbage.pdf") << "not a PDF at all\n";
  suitetest::PdfBuilder()
      .page({0, 0, 200, 100})
      .pageWithMediaBoxText("[0 0 0 0]")
      .write(folder_ / "mixed.pdf");
  suitetest::PdfBuilder()
      .pageWithMediaBoxText("[0 0 0 0]")
      .pageWithMediaBoxText("[0 0 -5 10]")
      .write(folder_ / "sizeless.pdf");
  const auto result = run({"--jobs", "3", "--dump", "jobs", "--answers", "1000,1000,1000,1000",
                           (folder_ / "garbage.pdf").string(), (folder_ / "mixed.pdf").string(),
                           (folder_ / "sizeless.pdf").string()});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("job 1: 0 pages, 0 in the document\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("job 2: 2 pages, 2 in the document\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("job 3: 0 pages, 2 in the document\n"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("Pagearranger: The job \"garbage.pdf\" gave no pages: it is not a valid PDF ("),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Pagearranger: 2 of the 2 pages of the job \"sizeless.pdf\" could not be placed"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("mixed.pdf"), std::string::npos) << result.err;
  // The alerts say the same to the person.
  EXPECT_NE(result.out.find("alert: The job \"garbage.pdf\" gave no pages"), std::string::npos) << result.out;
}

// A connection on the event socket that sends no event is closed, and the
// closing is reported on the program's stderr.
TEST_F(PagearrangerProgram, AClosedHostileConnectionOnTheEventSocketIsReported) {
  const fs::path first = job("first.pdf", 1), second = job("second.pdf", 1);
  const fs::path output = root_.path() / "hostile.out";
  const suitetest::Spawned running = startServing({"--jobs", "2", "--answers", "1000", first.string()}, output);
  ASSERT_GT(running.pid, 0) << running.error;
  suitetest::ProcessEndWatch end(running.pid);
  ASSERT_TRUE(fs::exists(eventSocket()));
  auto peer = platform::connectToUnixSocket(eventSocket());
  ASSERT_TRUE(peer.ok()) << peer.message();
  const std::string hostile(64, '\xff');
  ASSERT_EQ(::write(peer->get(), hostile.data(), hostile.size()), static_cast<ssize_t>(hostile.size()));
  char byte = 0;
  EXPECT_LE(::read(peer->get(), &byte, 1), 0) << "the connection stays open";
  peer = platform::Result<platform::UniqueFd>::failure("closed");
  // The second job ends the run.
  const auto handed = suitetest::runProcess({PAGEARRANGER_PROGRAM, "--headless", second.string()});
  EXPECT_EQ(handed.exitStatus, 0) << handed.err;
  ASSERT_TRUE(end.waitForEnd(suitetest::deadlineIn(30s)));
  int status = 0;
  ASSERT_EQ(::waitpid(running.pid, &status, 0), running.pid);
  EXPECT_NE(suitetest::readTextFile(output).find("Pagearranger: event socket: "), std::string::npos)
      << suitetest::readTextFile(output);
}

}  // namespace
