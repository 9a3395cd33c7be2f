// Proofsheet: the print preview application. Its windows show through Qt
// when a display is there (or a picture of one is asked for). See --help.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZEPPVController.h"
#include "ZEPPVDocument.h"
#include "cups_option_job_settings.h"
#include "document_dump.h"
#include "handover.h"
#include "platform/core/main_loop.h"
#include "platform/core/system.h"
#include "platform/ui/answer_list_presenter.h"
#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "proofsheet/job_settings/job_settings_dump.h"
#include "proofsheet/layout/layout_dump.h"
#include "proofsheet/window/window_controller.h"
#ifdef PROOFSHEET_WITH_QT
#include "platform/ui_qt/display.h"
#include "preview_screen.h"
#endif

namespace {

constexpr const char kUsage[] =
    "usage: Proofsheet [--dump documents|jobsettings|layout|window] [--do print|ACT]...\n"
    "                  [--json] [--jobs N] [--answers LIST] [--screenshot FILE.png]\n"
    "                  [--headless] [--help]\n"
    "                  [PROGRAM-DATA NAME OPTIONS PDF]\n"
    "\n"
    "The print preview: takes print jobs that the preview's PDF-workflow item\n"
    "hands over and makes one preview document of each. From system version 11.0\n"
    "on (KELVO_OS_VERSION, 11.0.0 unless set) jobs come by the notification\n"
    "\"tQXPreviewNewJobNotification\"; before it the first job comes by the four\n"
    "arguments after the options (with the program, exactly five) and further\n"
    "jobs by the event 'GURL'. Only a PDF in a job folder of your preview spool\n"
    "is taken; it is deleted with its folder once read. One instance runs per\n"
    "user: another start ends at once.\n"
    "\n"
    "  --dump documents  prints each document once its job is taken in\n"
    "  --dump jobsettings\n"
    "                    prints what was read of each document's job: its name,\n"
    "                    print settings, printer values and geometry\n"
    "  --dump layout     prints each document's layout: its papers, the pages'\n"
    "                    rectangles and transforms, cut lines and content boxes\n"
    "  --dump window     prints the first document's window (views, frames,\n"
    "                    titles, values) after its acts\n"
    "  --do print        prints each document's job as laid out (its print file\n"
    "                    written, then sent to its queue)\n"
    "  --do ACT          one act on the first document's window once its job is\n"
    "                    taken in: click ID, select ID VALUE, type ID TEXT,\n"
    "                    zoom N, scroll start|end (and the other acts of the\n"
    "                    widget model); repeated, in order\n"
    "  --screenshot FILE.png\n"
    "                    writes a picture of the first document's window once it\n"
    "                    shows, before the acts run (needs a display)\n"
    "  --headless        shows no window even with a display\n"
    "  --json            prints dumps and alerts as JSON, one object a line\n"
    "  --jobs N          ends after the N-th document without asking\n"
    "  --answers LIST    answers the alerts in order (comma-separated button\n"
    "                    codes, 1000 the first button); OK once the list is used up\n"
    "  --help            this text\n"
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
    "11.0 on), 3 no display for --screenshot, or started at a terminal with\n"
    "no display and nothing scripted (DISPLAY not set).\n";

struct Request {
  bool dumpDocuments = false;
  bool dumpJobSettings = false;
  bool dumpLayout = false;
  bool doPrint = false;
  bool dumpWindow = false;
  bool headless = false;
  std::vector<std::string> acts;
  std::string screenshot;
  bool json = false;
  long jobs = 0;
  std::vector<long> answers;
  std::vector<std::string> handOverArguments;
};

// Runs the tasks still posted to the loop: a closed window's controller
// and its document are let go by posted tasks (they may be on the stack
// when they close). Run here, before the program's static objects go, so
// that nothing outlives the notification centre its observers are in.
void releaseWhatTheLoopHolds(platform::MainLoop& loop) {
  // A release may post another; a task that posts itself for ever is cut
  // short.
  for (int round = 0; round < 100 && loop.pendingTaskCount() > 0; ++round) loop.runPending();
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--dump" && i + 1 < argc && std::string_view(argv[i + 1]) == "documents") {
      request.dumpDocuments = true;
      ++i;
    } else if (arg == "--dump" && i + 1 < argc && std::string_view(argv[i + 1]) == "jobsettings") {
      request.dumpJobSettings = true;
      ++i;
    } else if (arg == "--dump" && i + 1 < argc && std::string_view(argv[i + 1]) == "layout") {
      request.dumpLayout = true;
      ++i;
    } else if (arg == "--dump" && i + 1 < argc && std::string_view(argv[i + 1]) == "window") {
      request.dumpWindow = true;
      ++i;
    } else if (arg == "--do" && i + 1 < argc && std::string_view(argv[i + 1]) == "print") {
      request.doPrint = true;
      ++i;
    } else if (arg == "--do" && i + 1 < argc) {
      request.acts.emplace_back(argv[++i]);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      request.screenshot = argv[++i];
    } else if (arg == "--headless") {
      request.headless = true;
    } else if (arg == "--json") {
      request.json = true;
    } else if (arg == "--jobs" && i + 1 < argc) {
      char* end = nullptr;
      request.jobs = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || request.jobs < 1) {
        std::fprintf(stderr, "Proofsheet: --jobs takes a count of 1 or more\n%s", kUsage);
        return 2;
      }
    } else if (arg == "--answers" && i + 1 < argc) {
      auto answers = platform::ui::parseAnswerList(argv[++i]);
      if (!answers) {
        std::fprintf(stderr, "Proofsheet: --answers takes button codes such as 1000,1001\n%s",
                     kUsage);
        return 2;
      }
      request.answers = std::move(*answers);
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "Proofsheet: unknown argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    } else {
      break;
    }
  }
  // The hand-over's arguments: the program and what follows the options.
  request.handOverArguments.emplace_back(argv[0]);
  for (; i < argc; ++i) request.handOverArguments.emplace_back(argv[i]);

  // The window's acts, dump and picture are of the first document.
  if ((request.dumpWindow || !request.acts.empty() || !request.screenshot.empty()) &&
      request.jobs == 0)
    request.jobs = 1;
  // A person's run (no scripted output asked for) shows the windows when a
  // display is there; a picture needs one.
  const bool scripted = request.dumpDocuments || request.dumpJobSettings || request.dumpLayout ||
                        request.dumpWindow || request.doPrint || !request.acts.empty() ||
                        request.jobs > 0 || !request.answers.empty();
#ifdef PROOFSHEET_WITH_QT
  const bool display = platform::uiqt::hasDisplay();
#else
  const bool display = false;
#endif
  if (!request.screenshot.empty() && (!display || request.headless)) {
    std::fprintf(stderr, "Proofsheet: no display: set DISPLAY to take a picture of the window\n");
    return 3;
  }
  const bool onScreen = !request.headless && display && (!scripted || !request.screenshot.empty());

  proofsheet::useApplicationDefaultOSVersion();
  // Started by hand: the preview shows jobs that the print dialog's
  // preview item hands over, never a file named here, and a person at a
  // terminal without a display would wait for a window that cannot come.
  const bool argumentGeneration =
      proofsheet::packOSVersion(platform::osVersion()) < proofsheet::kNotificationHandOverVersion;
  if (!argumentGeneration && request.handOverArguments.size() > 1) {
    std::fprintf(stderr,
                 "Proofsheet: \"%s\" is not taken: the preview shows print jobs, not files. "
                 "Print the file with the print dialog's \"Print Preview\" box ticked (for "
                 "example kelvo-print FILE) and its job opens here.\n",
                 request.handOverArguments[1].c_str());
    return 2;
  }
  const bool atTerminal = ::isatty(STDIN_FILENO) == 1;
  if (!scripted && !request.headless && !display && atTerminal) {
    std::fprintf(stderr,
                 "Proofsheet: no display: the preview shows its jobs in windows; set DISPLAY "
                 "(or pass --headless to take jobs without windows)\n");
    return 3;
  }
  if (!scripted && onScreen && atTerminal && !argumentGeneration)
    std::fprintf(stderr,
                 "Proofsheet: waiting for print jobs: print a document with the print dialog's "
                 "\"Print Preview\" box ticked and it opens here\n");
  platform::ui::Application& application = platform::ui::Application::shared();
#ifdef PROOFSHEET_WITH_QT
  std::optional<proofsheet::PreviewScreen> screen;
  if (onScreen) screen.emplace(argc, argv);
#else
  (void)onScreen;
#endif
  application.setHeadless(!onScreen);
  // A person answers the alerts on the screen; scripted runs by the list.
  if (!onScreen || scripted)
    application.setPresenter(
        std::make_shared<platform::ui::AnswerListPresenter>(request.answers, request.json));
  platform::MainLoop& loop = application.runLoop();
  int actStatus = 0;

  bool endedAtOnce = false;
  bool done = false;
  long takenIn = 0;
  proofsheet::ControllerOptions options;
  options.makeJobSettings = proofsheet::CupsOptionJobSettings::make;
  options.arguments = request.handOverArguments;
  options.endAtOnce = [&] {
    endedAtOnce = true;
    done = true;
  };
  options.documentTakenIn = [&](proofsheet::ZEPPVDocument& document) {
    ++takenIn;
    if (request.dumpDocuments) {
      std::printf("%s", proofsheet::dumpDocument(document, takenIn, request.json).c_str());
      std::fflush(stdout);
    }
    if (request.dumpJobSettings) {
      // The program makes only CupsOptionJobSettings (above).
      const auto& settings =
          static_cast<const proofsheet::CupsOptionJobSettings&>(document.cupsOption());
      std::printf("%s", proofsheet::dumpJobSettings(settings.cupsOption(), document.documentName(),
                                                    request.json)
                            .c_str());
      std::fflush(stdout);
    }
    if (request.dumpLayout) {
      std::printf("%s", proofsheet::dumpLayout(document.previewData(), document.documentName(),
                                               request.json)
                            .c_str());
      std::fflush(stdout);
    }
    proofsheet::ZEPPVWindowController* window = document.windowController();
#ifdef PROOFSHEET_WITH_QT
    if (screen && document.previewWindow_ != nullptr) {
      screen->show(document.previewWindow_);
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
    if (request.jobs > 0 && takenIn >= request.jobs) done = true;
  };
  platform::ui::ApplicationRun::shared().setQuitHandler([&] { done = true; });

  int status = 0;
  {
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
    status = endedAtOnce ? 1 : actStatus;
    platform::ui::DocumentController::shared().reset();
    platform::ui::ApplicationRun::shared().reset();
    releaseWhatTheLoopHolds(loop);
  }
  // The controller's own releases (its observers, its menu's targets).
  releaseWhatTheLoopHolds(loop);
  return status;
}
