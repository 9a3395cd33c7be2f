// Pagearranger: the free layout application; its layout window shows
// through Qt unless --headless. See --help.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/app/ZEPFLAPPController.h"
#include "pagearranger/app/ZEPFLAlert.h"
#include "pagearranger/app/intake_path.h"
#include "pagearranger/app/layout_acts.h"
#include "pagearranger/app/print_command.h"
#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/print/page_setup_sheet.h"
#include "pagearranger/windows/layout_window.h"
#include "pagearranger/windows/window_acts.h"
#include "pagekit/page_screen.h"
#include "platform/core/main_loop.h"
#include "platform/printing/printers.h"
#include "platform/ui/answer_list_presenter.h"
#include "platform/ui/application.h"
#include "platform/ui/command_line.h"
#include "platform/ui/document.h"
#include "platform/ui/dump.h"
#include "platform/ui/program_run.h"
#include "platform/ui/scripting_options.h"

namespace {

// The help text around the options.
constexpr const char kSynopsis[] =
    "usage: Pagearranger [--dump jobs|layout|window] [--json] [--jobs N] [--do ACT]...\n"
    "                    [--answers LIST] [--save-as FILE] [--headless]\n"
    "                    [--screenshot FILE.png]\n"
    "                    [--help] [FILE...]\n"
    "\n"
    "The free layout application: takes the print jobs that the layout's PDF-workflow\n"
    "item hands over (the files of its start, then open-documents events 'odoc') and\n"
    "puts every job's pages into one layout document, arranged from the printable\n"
    "area's top left (in rows unless the preferences say columns). Only a PDF that\n"
    "is a file of yours inside the hand-over folder ($TMPDIR/kelvo-<uid>, /tmp when\n"
    "TMPDIR is unset) is taken; it is deleted once read, so to lay out a file of\n"
    "your own, copy it there first. Any other file is refused with a line naming\n"
    "it and why (also in the system log). Started without a file it takes it ends\n"
    "at once. One instance runs per user: another start hands its files to it and\n"
    "ends.\n"
    "\n";
constexpr const char kEpilogue[] =
    "\n"
    "Alerts are printed as they come (\"alert: KEY-TEXT -> CODE\"); with no supported\n"
    "printer installed the first job brings \"AL_MSG_NOTREGISTERED\".\n"
    "Exit status: 0 quit (or the files handed to the running instance), 1 ended at\n"
    "once (no job taken, the files not handed on, no event socket), 2 usage,\n"
    "3 no display (set DISPLAY, or run with --headless).\n";

// The acts --do takes.
constexpr const char kActs[] =
    "after the N-th job, on the layout (one undo step each):\n"
    "  pick N...     selects the placed pages of these numbers\n"
    "                (none: nothing selected)\n"
    "  autolayout    arranges every placed page anew\n"
    "  undo, redo, cut, copy, paste, delete\n"
    "  align top|middle|bottom|left|center|right\n"
    "  rotate left|right   (one selected page)\n"
    "  move DX DY    moves the selection by DX, DY points\n"
    "                (y upwards)\n"
    "  format PERCENT [left|right]   Formatting: the scale of\n"
    "                the selection, the rotation of one page\n"
    "  preferences KEY=VALUE...   the preferences window: unit=mm|inch,\n"
    "                grid=, interval= (lengths in that unit),\n"
    "                divisions=N, color=0..6, style=0..2,\n"
    "                frames=on|off, order=upperright|upperleft\n"
    "  zoom N        N typed into the toolbar's zoom box\n"
    "  toolbar ID    a click on the toolbar item ID\n"
    "                (TBZoomInItem, TBUndoItem, ...)\n"
    "  menu TAG      the main menu's item of that tag (202 Page\n"
    "                Setup: its sheet's acts follow, select\n"
    "                pageSetupPrinterPopup QUEUE, select\n"
    "                pageSetupPaperPopup PAPER (A3, Roll.6, ...),\n"
    "                select pageSetupOrientationPopup 1|2, click\n"
    "                pageSetupOKButton | pageSetupCancelButton)\n"
    "  drag layoutView X,Y X,Y... [MODS]   a press at the first\n"
    "                point of the editing view (its coordinates,\n"
    "                y downwards), drags through the others, the\n"
    "                release at the last (a point repeating the one\n"
    "                before is no drag); MODS are keys joined by\n"
    "                \"+\": shift, control, option, command\n"
    "  key layoutView NAME [MODS]   a key in the editing view:\n"
    "                Up, Down, Left, Right, Delete, ...\n"
    "  rightclick layoutView [X,Y] [MODS]   the context menu of\n"
    "                the sheet under X,Y (its coordinates)\n"
    "  print         the print command: the print panel opens as\n"
    "                a sheet on the layout window; then its acts:\n"
    "  select printerPopup QUEUE   the printer of that queue\n"
    "  select panePopup N   the N-th pane (1: the layout's own)\n"
    "  select pdfPopup ITEM   \"Save as PDF\" or a PDF-workflow\n"
    "                item, which prints at once\n"
    "  click printButton | cancelButton\n"
    "                the end of a print is printed: \"print: job N\",\n"
    "                \"print: saved FILE\", \"print: refused KEY\", ...\n";

// What the command line asks for, filled while the line is parsed. The options are tied to these
// fields, so the Request has to outlive the CommandLine built over it; main declares it first for
// that reason.
struct Request {
  bool dumpJobs = false;
  bool dumpLayout = false;
  bool dumpWindow = false;
  std::optional<std::string> screenshot;
  std::optional<std::string> saveAs;
  // Kept in the order given, layout acts and window acts mixed; isWindowAct tells them apart when
  // they run.
  std::vector<pagearranger::LayoutAct> acts;
  // Its jobs field is the N after which the acts and dumps run and the program ends; 0 means that
  // no job ends the run.
  platform::ui::scripting::ScriptedRun run;
  std::vector<std::string> files;
};

// The command line, read into request.
platform::ui::CommandLine commandLine(Request& request) {
  using namespace platform::ui;
  CommandLine line =
      scripting::applicationCommandLine("Pagearranger", Operands::Anywhere, kSynopsis);
  // Each word sets a flag of its own instead of choosing one value, so main can test the three
  // dumps separately. The pointers lead into request and are written only later, at parsing.
  const std::tuple<const char*, const char*, bool*> dumps[] = {
      {"jobs",
       "prints each job once taken: its number, the pages it added\n"
       "and the pages of the document",
       &request.dumpJobs},
      {"layout",
       "prints the layout after the N-th job and its acts: the sheet,\n"
       "the layout pages, each placed page (numbered in layout order)\n"
       "with its draw rectangle (x y width x height, points, origin\n"
       "at the layout page's lower left) and rotation code (0 upright,\n"
       "1 a quarter turn clockwise, 2 anticlockwise, 3 a half turn),\n"
       "the selection and the grid",
       &request.dumpLayout},
      {"window",
       "prints the layout window after the N-th job and its acts:\n"
       "the zoom box, the previews' resolution, rulers, toolbar\n"
       "and each toolbar item (disabled ones marked)",
       &request.dumpWindow}};
  for (const auto& [word, help, flag] : dumps) line.addOption(wordOption("--dump", word, help, *flag));
  line.addOption(scripting::jsonOption(request.run.json, "the alerts too, one object a line"));
  line.addOption(scripting::jobsOption(
      request.run.jobs, "--do and --dump layout without it: after the first job"));
  line.addOption(scripting::doOption(
      [&request](const std::string& text) {
        // Doubles as a signal between the two parsers: still empty after the window parser found
        // nothing, it means that the act is not a window act; filled, it holds the reason a window
        // act was refused.
        std::string why;
        if (auto windowAct = pagearranger::windows::parseWindowAct(text, &why)) {
          request.acts.push_back(std::move(*windowAct));
          return platform::Status::success();
        }
        // The layout parser gets its turn only when the window parser gave no reason. Otherwise
        // its own complaint would replace the more fitting one, and the failure below would name
        // the wrong cause.
        auto act = why.empty() ? pagearranger::parseLayoutAct(text, &why) : std::nullopt;
        if (!act) return platform::Status::failure("--do: " + why);
        request.acts.push_back(std::move(*act));
        return platform::Status::success();
      },
      kActs));
  line.addOption(scripting::answerListOption(request.run.answers));
  line.addOption(valueOption("--save-as", "FILE",
                             "answers the save panel of \"Save as PDF\" with FILE",
                             storeIn(request.saveAs)));
  line.addOption(scripting::headlessOption(request.run.headless));
  line.addOption(scripting::screenshotOption(storeIn(request.screenshot),
                                             "after the acts, of the layout window"));
  // Whatever is no option is a file to lay out. The paths stay as typed here; both users of the
  // list make them absolute themselves.
  line.takeOperands(appendTo(request.files));
  line.addText(kEpilogue);
  return line;
}

// The check of start-up: whether any installed printer's type is one the
// layout supports. No printer list (no scheduler) counts as none.
bool supportedPrinterInstalled() {
  std::vector<std::string> types;
  if (auto printers = platform::copyPrinterList(); printers.ok())
    for (const auto& printer : printers.value()) types.push_back(printer.makeAndModel);
  return pagearranger::ZEPFLPrinterList::checkPrinterTypes(types);
}

// Counts placed pages over the whole document, not for one job; the jobs dump takes the difference
// between two counts to find what a job added.
int placedPageCount(pagearranger::ZEPFLLayoutDocument& document) {
  return static_cast<int>(pagearranger::placedPagesInLayoutOrder(document.pageData()).size());
}

// Callers pass both forms and json picks one, so the two have to tell the same thing.
void printLine(bool json, const platform::Dictionary& fields, const std::string& text) {
  if (json)
    std::printf("%s\n", platform::ui::toJSON(platform::Value(fields)).c_str());
  else
    std::printf("%s\n", text.c_str());
  // When stdout is a pipe or a file it is buffered in blocks; without the flush a program reading
  // along would see the line only much later.
  std::fflush(stdout);
}


// Hands the files to the running instance; 0 when every one went. A file
// the instance would not take is refused here, with its line, and not sent.
int handToRunningInstance(const std::vector<std::string>& files) {
  // The running instance may have another current folder, so a relative name would mean a
  // different file there. Only absolute, normalized paths are checked and sent.
  std::vector<std::string> absolute;
  for (const std::string& file : files) {
    const std::string path = std::filesystem::absolute(file).lexically_normal().string();
    if (const auto accepted = pagearranger::acceptedJobPath(path); !accepted.ok())
      pagearranger::reportToLog("not taken: " + path + ": " + accepted.message());
    else
      absolute.push_back(path);
  }
  // Nothing left to send counts as failure. A refused file beside an accepted one does not: of two
  // files with one refused, the other is sent and the result is 0.
  if (absolute.empty()) return 1;
  // The paths may be spread over several events, each sent with a wait of up to ten seconds. The
  // first failure ends the loop with 1, though the events before it have already gone out.
  for (const platform::AppEvent& event : pagearranger::openDocumentsEvents(absolute)) {
    if (auto sent = platform::ApplicationEvents::send(pagearranger::kPagearrangerBundleID, event,
                                                      std::chrono::seconds(10));
        !sent.ok()) {
      std::fprintf(stderr, "Pagearranger: the files were not handed to the running instance: %s\n",
                   sent.message().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Reads the command line, prepares the screen or headless mode, then gives the controller a set of
// callbacks and launches it. From there the callbacks drive everything: a job arrives, the factory
// makes the document and its window, jobTaken counts it, and after the N-th job the acts, dumps
// and end are posted to the main loop. The callbacks share the local variables below by reference,
// so these must be declared before the controller and outlive it.
int main(int argc, char** argv) {
  Request request;
  platform::ui::CommandLine line = commandLine(request);
  // A value here is the exit status of a run that ends with its command line; without one the
  // program goes on.
  if (const auto exit = line.parseOrExit(argc, argv)) return *exit;

  // Acts, the layout and window dumps and a screenshot need a job to come after, so "--do undo"
  // alone behaves as with "--jobs 1". A plain "--dump jobs" is left out: it keeps 0 and reports
  // jobs until the user quits. This has to precede the choice of presenter, which reads the number
  // too.
  if ((request.dumpLayout || request.dumpWindow || request.screenshot || !request.acts.empty()) &&
      request.run.jobs == 0)
    request.run.jobs = 1;
  // Beyond the message, this upholds a rule used further down: when a screenshot is requested,
  // screen holds a value, and the code taking the picture uses it without asking again.
  if (request.run.headless && request.screenshot) {
    return line.reportUsageError("--screenshot needs the window on a display, not --headless");
  }

  // The window shows through Qt, made before any window so that its text
  // measures lay the window out.
  std::optional<pagekit::PageScreen> screen;
  // In a headless run screen stays empty, and each later use tests it or relies on the check
  // above.
  if (!request.run.headless) {
    if (!pagekit::PageScreen::hasDisplay()) {
      std::fprintf(stderr,
                   "Pagearranger: no display: set DISPLAY to the X display to show the layout "
                   "window on, or run with --headless\n");
      return 3;
    }
    screen.emplace(argc, argv);
  }
  platform::MainLoop& loop = platform::MainLoop::main();
  // Remembers a stop that comes while launch() is still working, before any loop runs; the loop is
  // then not entered at all.
  bool stopped = false;
  // The loop to end is the one that was started: the screen's own when there is a display, the
  // plain main loop otherwise. May be called before either runs.
  const auto stopRunning = [&] {
    stopped = true;
    if (screen)
      screen->quit();
    else
      loop.stop();
  };
  platform::ui::Application::shared().setHeadless(request.run.headless);
  // Scripted runs answer their alerts from the list; shown ones ask the user.
  if (request.run.headless || request.run.jobs > 0)
    platform::ui::Application::shared().setPresenter(std::make_shared<pagearranger::SavePanelAnswer>(
        std::make_shared<platform::ui::AnswerListPresenter>(request.run.answers, request.run.json),
        request.saveAs));
  // Turns into exit status 1 at the end; an ordinary quit leaves it false and gives 0.
  bool endedAtOnce = false;
  long jobsTaken = 0;
  int pagesBefore = 0;
  // Together with lastJobTaken this decides who starts the acts. Launch files are taken inside
  // launch(), so the N-th job can arrive before launching has finished; jobTaken then only notes
  // it and main starts the acts afterwards. A later job finds launched set, and jobTaken starts
  // them itself.
  bool launched = false;
  bool lastJobTaken = false;
  // Weak, so that main does not keep a closed document alive; whoever needs it locks it and copes
  // with null.
  std::weak_ptr<pagearranger::ZEPFLLayoutDocument> document;
  std::shared_ptr<pagearranger::windows::ZEPFLLayoutWindowController> window;

  pagearranger::ControllerOptions options;
  // A file named relative to the current folder is taken by its absolute
  // path (the intake compares absolute paths).
  for (const std::string& file : request.files)
    options.launchFiles.push_back(std::filesystem::absolute(file).lexically_normal().string());
  // The application's menus and cursors go to the editing view; the
  // controller exists before it makes the first document.
  pagearranger::ZEPFLAPPController* application = nullptr;
  // Called by the controller when a job needs a document. By then application is normally set, as
  // main assigns it before launch(); were it still null, the window would get empty parts. The
  // variables are captured by reference because application and window receive their values only
  // later.
  options.makeLayoutDocument = [&document, &window, &application, &request] {
    auto made = std::make_shared<pagearranger::ZEPFLLayoutDocument>();
    pagearranger::ZEPFLApplicationParts parts;
    if (application != nullptr)
      parts = {application->objectMenu(), application->pageMenu(),
               application->myOpenHandCursor(), application->resizeCursorA(),
               application->resizeCursorB()};
    // Stored outside the factory because showing, acts, dumps and the screenshot all need it. The
    // print and page setup commands look it up at the moment they run, so they find the window
    // current then.
    window = pagearranger::windows::makeLayoutWindow(*made, std::move(parts));
    // The File menu's Print: the print panel as a sheet on the layout window.
    auto printing = pagearranger::installLayoutPrintCommand(
        *made, [&window] { return window != nullptr ? window->layoutWindow_.get() : nullptr; },
        [](const std::string& key) { pagearranger::ZEPFLAlert::showAlert(key, false); });
    // The File menu's Page Setup...: its sheet on the layout window.
    pagearranger::installLayoutPageSetupCommand(
        *made, [&window] { return window != nullptr ? window->layoutWindow_.get() : nullptr; },
        [](const std::string& problem) { std::fprintf(stderr, "Pagearranger: %s\n", problem.c_str()); });
    // Copied for the observer below, which outlasts this call of the factory.
    const bool json = request.run.json;
    printing->setPrintEndObserver([json](const pagearranger::LayoutPrinting::PrintEnd& end) {
      // Every text from printEndText starts with the seven characters "print: ", which the JSON
      // form drops because its key says the same: "print: job 12" becomes "job 12" under "print".
      // A change to that prefix has to change the 7 as well.
      const std::string text = pagearranger::printEndText(end);
      printLine(json, {{"print", platform::Value(text.substr(7))}}, text);
    });
    document = made;
    return made;
  };
  options.supportedPrinterInstalled = supportedPrinterInstalled;
  // The preferences window and the About panel show on the screen too.
  if (screen)
    options.showWindow = [&screen](const std::shared_ptr<platform::ui::Window>& shown) {
      if (shown != nullptr) screen->show(shown);
    };
  // After the N-th job, once launching has finished: the acts come as the
  // user's would, after the job's own undo group closed with its turn of the
  // main loop; then the dump and the end.
  const auto runActsAndEnd = [&] {
    // Posted, not run on the spot: jobTaken calls this from within the handling of a job. The
    // references captured stay valid, since they name variables of main, which runs the loop.
    platform::ui::Application::shared().runLoop().post([&] {
      // With the document already closed the acts, dumps and picture are skipped, but the run
      // still ends through the stopRunning below.
      if (const auto taken = document.lock()) {
        for (const pagearranger::LayoutAct& act : request.acts) {
          if (!pagearranger::windows::isWindowAct(act)) {
            pagearranger::runLayoutAct(*taken, act);
          } else if (auto done = pagearranger::windows::runWindowAct(*window, act); !done) {
            // A window act that fails is reported on stderr and does not hold up the acts after
            // it.
            std::fprintf(stderr, "Pagearranger: %s\n", done.message().c_str());
          }
        }
        // The dumps and the screenshot come after the whole list of acts and so show its final
        // result, not the steps between.
        if (request.dumpLayout) {
          if (request.run.json)
            std::printf("%s\n", platform::ui::toJSON(pagearranger::layoutDumpValue(*taken)).c_str());
          else
            std::fputs(pagearranger::layoutDumpText(*taken).c_str(), stdout);
          std::fflush(stdout);
        }
        if (request.dumpWindow) {
          std::fputs(pagearranger::windows::windowDumpText(*window).c_str(), stdout);
          std::fflush(stdout);
        }
        if (request.screenshot && !screen->screenshot(window->layoutWindow_, *request.screenshot))
          std::fprintf(stderr, "Pagearranger: no picture of the window written to %s\n",
                       request.screenshot->c_str());
      }
      // Stands outside the test for the document; inside it, a scripted run whose document was
      // closed would wait for ever.
      stopRunning();
    });
  };
  options.endAtOnce = [&] {
    // Set before the stop so that the status worked out after the loop is 1.
    endedAtOnce = true;
    stopRunning();
  };
  // Runs once for each job that reached the layout document, during launch as well as later.
  options.jobTaken = [&](const std::string&) {
    ++jobsTaken;
    if (screen && window) screen->show(window->layoutWindow_);
    if (request.dumpJobs) {
      const auto taken = document.lock();
      const int total = taken != nullptr ? placedPageCount(*taken) : 0;
      // The count is for the whole document, so a job's share is the growth since the last report:
      // jobs of 3 and 2 pages give totals of 3 and 5, and the second reports 5 - 3 = 2.
      const int pages = total - pagesBefore;
      pagesBefore = total;
      printLine(request.run.json,
                {{"job", platform::Value(jobsTaken)},
                 {"pages", platform::Value(pages)},
                 {"documentPages", platform::Value(total)},
                 {"documents", platform::Value(static_cast<long>(
                                   platform::ui::DocumentController::shared().documents().size()))}},
                "job " + std::to_string(jobsTaken) + ": " + std::to_string(pages) + " pages, " +
                    std::to_string(total) + " in the document");
    }
    // The flag stays set from the N-th job on. With N at 0 it is never set, and the program runs
    // until it is told to quit.
    if (request.run.jobs > 0 && jobsTaken == request.run.jobs) lastJobTaken = true;
    if (lastJobTaken && launched) runActsAndEnd();
  };
  // Quitting goes through the same stop as a scripted end, so the documents are released in the
  // same order either way.
  platform::ui::ApplicationRun::shared().setQuitHandler(stopRunning);

  // Declared outside the block so that it survives the controller, which is destroyed at the
  // closing brace, before the last tasks of the loop run.
  int status = 0;
  {
    // Takes the options over; they must be complete by now, as setting a callback afterwards would
    // not reach the controller.
    pagearranger::ZEPFLAPPController controller(std::move(options));
    // Must come before launch(), which opens the launch files and may already call the document
    // factory; the first window would otherwise lack its menus and cursors.
    application = &controller;
    // The other process holds the event socket and launch() did nothing else, so there are no
    // documents to release, and the result of the hand-over becomes the exit status.
    if (controller.launch() == pagearranger::ZEPFLAPPController::Launch::AnotherInstance)
      return handToRunningInstance(request.files);
    launched = true;
    // Catches the case where the N-th job was among the launch files: jobTaken saw launched still
    // false and left the start of the acts to this line.
    if (lastJobTaken && !endedAtOnce) runActsAndEnd();
    if (!stopped) {
      if (screen)
        screen->run();
      else
        loop.run();
    }
    status = endedAtOnce ? 1 : 0;
    // The documents go before the application object.
    platform::ui::DocumentController::shared().reset();
    // Tasks left by the closing documents run while the controller still exists.
    platform::ui::runWhatTheLoopHolds(loop);
  }
  // The controller's own releases, and tasks that hold windows (a print
  // panel's end): run here, before the program's static objects go, so that
  // no window outlives the list of windows it is registered in.
  platform::ui::runWhatTheLoopHolds(loop);
  return status;
}
