// Proofsheet: the print preview application. Its windows show through Qt
// when a display is there (or a picture of one is asked for). See --help.
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZEPPVController.h"
#include "ZEPPVDocument.h"
#include "cups_option_job_settings.h"
#include "document_dump.h"
#include "handover.h"
#include "refusal_log.h"
#include "platform/core/main_loop.h"
#include "platform/core/system.h"
#include "platform/ipc/arguments_on_stdin.h"
#include "platform/ui/answer_list_presenter.h"
#include "platform/ui/application.h"
#include "platform/ui/command_line.h"
#include "platform/ui/dump.h"
#include "platform/ui/program_run.h"
#include "platform/ui/scripting_options.h"
#include "proofsheet/job_settings/job_settings_dump.h"
#include "proofsheet/layout/layout_dump.h"
#include "proofsheet/window/window_controller.h"
#ifdef PROOFSHEET_WITH_QT
#include "pagekit/page_screen.h"
#include "platform/ui_qt/display.h"
#endif

namespace {

// The help text around the options.
constexpr const char kSynopsis[] =
    "usage: Proofsheet [--dump documents|jobsettings|layout|window] [--do print|ACT]...\n"
    "                  [--json] [--jobs N] [--answers LIST] [--screenshot FILE.png]\n"
    "                  [--headless] [--help]\n"
    "                  [PROGRAM-DATA NAME OPTIONS PDF | --arguments-on-stdin]\n"
    "\n"
    "The print preview: takes print jobs that the preview's PDF-workflow item\n"
    "hands over and makes one preview document of each. From system version 11.0\n"
    "on (KELVO_OS_VERSION, 11.0.0 unless set) jobs come by the notification\n"
    "\"tQXPreviewNewJobNotification\"; before it the first job comes by the four\n"
    "arguments after the options (with the program, exactly five), or with\n"
    "--arguments-on-stdin by the same four on standard input, each ended by a NUL\n"
    "byte (as the preview's item starts it: a command line is any local user's to\n"
    "read), and further jobs by the event 'GURL'. Only a PDF in a job folder of your preview spool\n"
    "is taken; it is deleted with its folder once read. One instance runs per\n"
    "user: another start ends at once.\n"
    "\n";
// The statuses 1, 2 and 3 explained here are literal return values in main, so a change to one
// there needs the same change in this text.
constexpr const char kEpilogue[] =
    "\n"
    "Alerts are printed as they come (\"alert: KEY -> CODE\").\n"
    "A person does not start it with a file: print the file with the print\n"
    "dialog's \"Print Preview\" box ticked and its job opens here. A hand-over\n"
    "that is refused (a path outside a job folder of the spool) is named with\n"
    "its reason on standard error and in the system log.\n"
    "\n"
    "Exit status: 0 quit, 1 ended at once (a hand-over by arguments that is\n"
    "not complete or not in the spool, another instance running, no event\n"
    "socket) or an act refused, 2 usage (a file named from system version\n"
    "11.0 on), 3 no display (DISPLAY not set) for --screenshot, or for the\n"
    "windows of a run with nothing scripted and without --headless.\n";

// The options write straight into these members through references and pointers kept by the
// CommandLine, so a Request has to outlive the CommandLine built on it and stay in place until
// parsing is over.
struct Request {
  bool dumpDocuments = false;
  bool dumpJobSettings = false;
  bool dumpLayout = false;
  bool doPrint = false;
  bool dumpWindow = false;
  std::vector<std::string> acts;
  std::string screenshot;
  platform::ui::scripting::ScriptedRun run;
  std::vector<std::string> handOverArguments;
  bool argumentsOnStandardInput = false;
};

// The command line, read into request.
platform::ui::CommandLine commandLine(Request& request) {
  using namespace platform::ui;
  CommandLine line = scripting::applicationCommandLine("Proofsheet", Operands::EndOptions, kSynopsis);
  // Each row ties one word of an option to the flag it raises. A further dump takes a row here, a
  // member in Request, a term in main's scripted condition and a branch in documentTakenIn.
  const std::tuple<const char*, const char*, const char*, bool*> words[] = {
      {"--dump", "documents", "prints each document once its job is taken in",
       &request.dumpDocuments},
      {"--dump", "jobsettings",
       "prints what was read of each document's job: its name,\n"
       "print settings, printer values and geometry",
       &request.dumpJobSettings},
      {"--dump", "layout",
       "prints each document's layout: its papers, the pages'\n"
       "rectangles and transforms, cut lines and content boxes",
       &request.dumpLayout},
      {"--dump", "window",
       "prints the first document's window (views, frames,\n"
       "titles, values) after its acts",
       &request.dumpWindow},
      {"--do", "print",
       "prints each document's job as laid out (its print file\n"
       "written, then sent to its queue)",
       &request.doPrint}};
  for (const auto& [name, word, help, flag] : words) line.addOption(wordOption(name, word, help, *flag));
  // --do is added a second time here: the table's row covers the exact word print, while acts
  // collects the texts that are later performed on the first document's window, in their order.
  line.addOption(scripting::doOption(appendTo(request.acts),
                                     "on the first document's window once its job is taken in:\n"
                                     "click ID, select ID VALUE, type ID TEXT, zoom N,\n"
                                     "scroll start|end (and the other acts of the widget model)"));
  line.addOption(scripting::screenshotOption(
      storeIn(request.screenshot), "of the first document's window once it shows, before the\n"
                                   "acts run"));
  line.addOption(scripting::headlessOption(request.run.headless));
  line.addOption(scripting::jsonOption(request.run.json, "the alerts too, one object a line"));
  line.addOption(scripting::jobsOption(request.run.jobs, "(each job makes one document)"));
  line.addOption(scripting::answerListOption(request.run.answers));
  line.addOption(flagOption(platform::kArgumentsOnStandardInput,
                            "the first job's four values (PROGRAM-DATA NAME OPTIONS PDF)\n"
                            "on standard input, each ended by a NUL byte",
                            [&request] { request.argumentsOnStandardInput = true; }));
  // The operands land behind the program's name, which main has already put at index 0, so a
  // complete hand-over has five entries.
  line.takeOperands(appendTo(request.handOverArguments));
  line.addText(kEpilogue);
  return line;
}

}  // namespace

// Works in stages: the command line is read, then everything that can refuse the run (display,
// system version, stray operands) is settled before a controller exists that could take a job.
// After that the loop runs until done is set, and the shared objects and the controller are
// released in a fixed order, with the loop drained after each step.
int main(int argc, char** argv) {
  Request request;
  // The hand-over's arguments: the program and what follows the options.
  request.handOverArguments.emplace_back(argv[0]);
  platform::ui::CommandLine line = commandLine(request);
  // A value here is the status to end with; without one, request has been filled and the run goes
  // on.
  if (const auto exit = line.parseOrExit(argc, argv)) return *exit;
  if (request.argumentsOnStandardInput) {
    // Index 0 is the program, so a size above 1 means that operands were given. With
    // --arguments-on-stdin and two operands the size is 3 and the run ends with status 2, before
    // standard input is read.
    if (request.handOverArguments.size() > 1) {
      std::fprintf(stderr, "Proofsheet: the job comes either as arguments or on standard input\n");
      return 2;
    }
    auto handed = platform::readArgumentsFromStandardInput(4);
    if (!handed.ok()) {
      // The reason goes to the system log as well, where it can still be found when nobody reads
      // this process's standard error.
      proofsheet::logRefusal("the hand-over on standard input: " + handed.message());
      return 1;
    }
    // One entry plus four gives the same five that operands would have given, so the code below
    // need not know which way the job came.
    request.handOverArguments.insert(request.handOverArguments.end(), handed->begin(),
                                     handed->end());
  }

  // The window's acts, dump and picture are of the first document.
  if ((request.dumpWindow || !request.acts.empty() || !request.screenshot.empty()) &&
      request.run.jobs == 0)
    request.run.jobs = 1;
  // A person's run (no scripted output asked for) shows the windows when a
  // display is there; a picture needs one.
  const bool scripted = request.dumpDocuments || request.dumpJobSettings || request.dumpLayout ||
                        request.dumpWindow || request.doPrint || !request.acts.empty() ||
                        request.run.jobs > 0 || !request.run.answers.empty();
#ifdef PROOFSHEET_WITH_QT
  // Asked before the screen object is built, so that the returns with status 3 below come before
  // any window system set-up.
  const bool display = platform::uiqt::hasDisplay();
#else
  // Built without Qt, --screenshot therefore ends with status 3, and so does a run with nothing
  // scripted unless --headless is given.
  const bool display = false;
#endif
  // --headless counts as having no display here: together with --screenshot it ends with status 3
  // even where DISPLAY is set.
  if (!request.screenshot.empty() && (!display || request.run.headless)) {
    std::fprintf(stderr, "Proofsheet: no display: set DISPLAY to take a picture of the window\n");
    return 3;
  }
  // With a display, a plain start gives true, --dump layout alone gives false because it is
  // scripted, and --dump layout with --screenshot gives true again because the picture needs a
  // shown window.
  const bool onScreen = !request.run.headless && display && (!scripted || !request.screenshot.empty());

  // Has to come before osVersion() is read below, since that version decides whether jobs come by
  // arguments or by notification.
  proofsheet::useApplicationDefaultOSVersion();
  // Started by hand: the preview shows jobs that the print dialog's
  // preview item hands over, never a file named here, and a person at a
  // terminal without a display would wait for a window that cannot come.
  const bool argumentGeneration =
      proofsheet::packOSVersion(platform::osVersion()) < proofsheet::kNotificationHandOverVersion;
  // Values read from standard input are in this vector too, so from the notification version on
  // they are refused just as operands are. The size check also guarantees that index 1, named in
  // the message, exists.
  if (!argumentGeneration && request.handOverArguments.size() > 1) {
    std::fprintf(stderr,
                 "Proofsheet: \"%s\" is not taken: the preview shows print jobs, not files. "
                 "Print the file with the print dialog's \"Print Preview\" box ticked (for "
                 "example kelvo-print FILE) and its job opens here.\n",
                 request.handOverArguments[1].c_str());
    return 2;
  }
  // Without a display no window could show a job, and a job taken in
  // would be gone from the spool: whoever starts it (a person, the
  // preview's item) hears so before any job is taken.
  if (!scripted && !request.run.headless && !display) {
    std::fprintf(stderr,
                 "Proofsheet: no display: the preview shows its jobs in windows; set DISPLAY "
                 "(or pass --headless to take jobs without windows)\n");
    return 3;
  }
  // Only a person at a terminal gets the waiting hint; when standard input is a pipe or a file the
  // start stays silent.
  const bool atTerminal = ::isatty(STDIN_FILENO) == 1;
  if (!scripted && onScreen && atTerminal && !argumentGeneration)
    std::fprintf(stderr,
                 "Proofsheet: waiting for print jobs: print a document with the print dialog's "
                 "\"Print Preview\" box ticked and it opens here\n");
  platform::ui::Application& application = platform::ui::Application::shared();
#ifdef PROOFSHEET_WITH_QT
  // Declared ahead of options and the controller because their callbacks refer to it; destruction
  // in reverse order then removes the callbacks first.
  std::optional<pagekit::PageScreen> screen;
  if (onScreen) screen.emplace(argc, argv);
#else
  (void)onScreen;
#endif
  // A scripted run with a picture is on screen and still gets the answer list below, so no alert
  // waits for a person.
  application.setHeadless(!onScreen);
  // A person answers the alerts on the screen; scripted runs by the list.
  if (!onScreen || scripted)
    application.setPresenter(
        std::make_shared<platform::ui::AnswerListPresenter>(request.run.answers, request.run.json));
  platform::MainLoop& loop = application.runLoop();
  // Becomes 1 when an act is refused or the picture cannot be written; the run still goes on to
  // its normal end and reports it then.
  int actStatus = 0;

  // Ending at once, quitting and reaching the job count all set done; this flag records that it
  // was the first of these, which makes the exit status 1.
  bool endedAtOnce = false;
  bool done = false;
  // Counts documents from 1, so the value 1 marks the first document, the one that the picture,
  // the acts and the window dump belong to.
  long takenIn = 0;
  // The callbacks capture main's locals by reference. Those locals are declared outside the
  // controller's block, so they are still there when the controller is destroyed.
  proofsheet::ControllerOptions options;
  // The cast under dumpJobSettings depends on this factory; making another type here would turn
  // that static_cast into undefined behaviour.
  options.makeJobSettings = proofsheet::CupsOptionJobSettings::make;
  options.arguments = request.handOverArguments;
  // Only flags are set, so the controller is not torn down from within its own callback; the
  // loop's condition sees done and ends the run.
  options.endAtOnce = [&] {
    endedAtOnce = true;
    done = true;
  };
  // A scripted run told to take N jobs goes on after a print closes its
  // last window; quitting on purpose (an unsupported printer confirmed)
  // still ends it.
  options.awaitingMoreJobs = [&] { return request.run.jobs > 0 && takenIn < request.run.jobs; };
#ifdef PROOFSHEET_WITH_QT
  // A document's configuration panel shows on the screen too.
  if (screen)
    options.showWindow = [&screen](const std::shared_ptr<platform::ui::Window>& shown) {
      if (shown != nullptr) screen->show(shown);
    };
#endif
  // The order of the steps matters: the dumps show the job as taken in, the picture comes before
  // the acts change the window, the window dump comes after them, and printing is last because it
  // can close the window.
  options.documentTakenIn = [&](proofsheet::ZEPPVDocument& document) {
    ++takenIn;
    if (request.dumpDocuments) {
      std::printf("%s", proofsheet::dumpDocument(document, takenIn, request.run.json).c_str());
      // Standard output is block buffered when it is not a terminal; without the flush a reader on
      // a pipe would get nothing while the loop waits for the next job.
      std::fflush(stdout);
    }
    if (request.dumpJobSettings) {
      // The program makes only CupsOptionJobSettings (above).
      const auto& settings =
          static_cast<const proofsheet::CupsOptionJobSettings&>(document.cupsOption());
      std::printf("%s", proofsheet::dumpJobSettings(settings.cupsOption(), document.documentName(),
                                                    request.run.json)
                            .c_str());
      std::fflush(stdout);
    }
    if (request.dumpLayout) {
      std::printf("%s", proofsheet::dumpLayout(document.previewData(), document.documentName(),
                                               request.run.json)
                            .c_str());
      std::fflush(stdout);
    }
    proofsheet::ZEPPVWindowController* window = document.windowController();
#ifdef PROOFSHEET_WITH_QT
    if (screen && document.previewWindow_ != nullptr) {
      screen->show(document.previewWindow_);
      // Each document's window is shown, but the picture is tried for the first alone: the
      // conditions are tested left to right, so screenshot() is not called for later documents or
      // without a file name.
      if (takenIn == 1 && !request.screenshot.empty() &&
          !screen->screenshot(document.previewWindow_, request.screenshot)) {
        std::fprintf(stderr, "Proofsheet: no picture of the window written to %s\n",
                     request.screenshot.c_str());
        actStatus = 1;
      }
    }
#endif
    if (takenIn == 1 && window != nullptr) {
      for (const std::string& act : request.acts) {
        if (auto acted = proofsheet::performPreviewAct(*window, act); !acted.ok()) {
          std::fprintf(stderr, "Proofsheet: %s: %s\n", act.c_str(), acted.message().c_str());
          actStatus = 1;
          // Later acts may build on the refused one, so they are left out: if the second of three
          // is refused, the third does not run. The window dump and --do print still follow.
          break;
        }
      }
      // An act may have printed the job, which closes the window.
      window = document.windowController();
      if (request.dumpWindow && window != nullptr && window->window() != nullptr)
        std::printf("%s", platform::ui::dumpWindowText(*window->window()).c_str());
      std::fflush(stdout);
    }
    if (request.doPrint) document.printLaidOutJob();
    // With --jobs 2 the first document leaves 1 >= 2 false and the second ends the run. A count of
    // 0 sets no limit, and the run lasts until it is quit or ended at once.
    if (request.run.jobs > 0 && takenIn >= request.run.jobs) done = true;
  };
  // Quitting merely raises done, so the loop returns and the release steps below still run.
  platform::ui::ApplicationRun::shared().setQuitHandler([&] { done = true; });

  int status = 0;
  {
    // The inner block ends the controller's life before the last drain of the loop, which then
    // runs what its destructor left there. After the move the callbacks belong to the controller,
    // and options must not be used again.
    proofsheet::ZEPPVController controller(std::move(options));
    if (!controller.launch()) {
      std::fprintf(stderr, "Proofsheet: the main menu could not be built\n");
      return 1;
    }
#ifdef PROOFSHEET_WITH_QT
    if (screen) {
      screen->runUntil([&] { return done; });
    } else {
      loop.runUntil([&] { return done; });
    }
#else
    loop.runUntil([&] { return done; });
#endif
    // A scan still running hands its end back to this loop.
    loop.runUntil([] { return proofsheet::ZEPPVDocument::runningScans() == 0; });
    // Read after both waits, because callbacks run during them can still change either flag.
    status = endedAtOnce ? 1 : actStatus;
    // The shared objects are reset while the controller still exists, and the loop is drained once
    // here for what they leave behind, before the controller itself goes.
    platform::ui::DocumentController::shared().reset();
    platform::ui::ApplicationRun::shared().reset();
    platform::ui::runWhatTheLoopHolds(loop);
  }
  // The controller's own releases (its observers, its menu's targets).
  platform::ui::runWhatTheLoopHolds(loop);
  return status;
}
