// Caretaker: the printer utility a person starts. See --help.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/app/idle_act.h"
#include "caretaker/app/launch_events.h"
#include "caretaker/app/single_instance.h"
#include "caretaker/app/termination_signals.h"
#include "caretaker/utility_end.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "caretaker/settings/MediaSettingViewController.h"
#include "caretaker/settings/media_views.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"
#include "caretaker/supplies/supply_views.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/register.h"
#include "caretaker/windows/utility_window_factory.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/printing/printers.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/screen_windows.h"
#include "printer_settings/register_views.h"

namespace {

constexpr const char* kApplicationBundle =
    "/Library/Printers/Kelvo/QKPrinter/Utilities/Caretaker.app";

constexpr int kExitNothingShown = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;

// The application bundle with the utility's texts and lists: the one the
// program lies in, or the installed one. False when there is none.
bool useApplicationBundle() {
  if (platform::Bundle::mainBundle()) return true;
  auto bundle = platform::Bundle::open(platform::resolvePath(kApplicationBundle));
  if (!bundle) return false;
  platform::Bundle::setMainBundle(*bundle);
  return true;
}

void announce(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The window acts and pictures are about: the key window (the window a key
// sheet is attached to), else the front one.
std::shared_ptr<platform::ui::Window> frontWindow() {
  auto& application = platform::ui::Application::shared();
  platform::ui::Window* front = application.keyWindow();
  if (front == nullptr && !application.orderedWindows().empty())
    front = application.orderedWindows().front();
  if (front == nullptr) return nullptr;
  for (const auto& window : platform::ui::ApplicationRun::shared().windows())
    if (window.get() == front || window->attachedSheet() == front) return window;
  return nullptr;
}

bool anyWindowShown() { return !platform::ui::Application::shared().orderedWindows().empty(); }

// A termination signal ends the utility as a quit does: every window closes
// (a closing main window cancels its queue's running request), then the
// process ends with the status a shell gives for the signal.
void endOnSignal(int signal) {
  caretaker::markUtilityEnding();
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  const auto windows = run.windows();
  for (const auto& window : windows) run.closeWindow(*window);
  std::fflush(stdout);
  std::_Exit(128 + signal);
}

struct Program {
  std::unique_ptr<caretaker::LaunchPrinters> printers = caretaker::makeSchedulerLaunchPrinters();
  std::optional<platform::uiqt::ScreenWindows> screen;
  caretaker::UtilityWindows windows{caretaker::UtilityWindows::Options{
      caretaker::PrinterSelectEnvironment::system(), caretaker::windowDirectorMaker(), announce,
      [this](const std::shared_ptr<platform::ui::Window>& window) {
        if (screen) screen->show(window);
      }}};
  caretaker::VQUtilityLauncher launcher{windows, *printers};

  Program() {
    caretaker::registerCleaningViews();
    caretaker::registerMediaViews();
    caretaker::testprint::registerTestPrintViews();
    caretaker::registerSupplyViews();
    // The function views' help buttons open the manual as the Help menu does.
    const caretaker::HelpOpener openHelp = [this](const std::optional<std::string>& anchor,
                                                  const caretaker::VQPrinterInformation& printer) {
      launcher.showHelpWithHelpAnchor(anchor, printer);
    };
    caretaker::CleaningViewController::setHelpOpener(openHelp);
    caretaker::MediaSettingViewController::setHelpOpener(openHelp);
    caretaker::testprint::TestPrintViewController::setHelpOpener(openHelp);
    caretaker::supplies::RemainingInkLevelSettingViewController::setHelpOpener(openHelp);
    caretaker::registerPrinterSettingViews();
    windows.setLauncher(&launcher);
    platform::ui::ApplicationRun::shared().setDelegate(&launcher);
  }
  // The run lets go of the delegate and the windows while the
  // application's window list, which each window leaves, still exists. The
  // utility ends: each main window's director, as it goes, cancels its
  // queue's running request.
  ~Program() {
    caretaker::markUtilityEnding();
    platform::ui::ApplicationRun::shared().reset();
  }

  void launch(const platform::AppEvent& event) {
    for (const platform::AppEvent& own : caretaker::ownLaunchEvents(event))
      launcher.handleAppEvent(own);
    platform::ui::ApplicationRun::shared().finishLaunching();
  }
};

// --do, --dump, --screenshot: the process alone.
int runAlone(const caretaker::CaretakerCommandLine& line, int argc, char** argv) {
  std::optional<QApplication> qtApplication;
  std::optional<platform::uiqt::QtPlatform> qtPlatform;
  if (line.screenshot) {
    if (!platform::uiqt::hasDisplay()) {
      std::fprintf(stderr, "Caretaker: no display: set DISPLAY to take a picture of the window\n");
      return kExitNoDisplay;
    }
    qtApplication.emplace(argc, argv);
    qtPlatform.emplace();
  }
  Program program;
  program.launch(line.event);
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  for (const std::string& act : line.acts) {
    auto window = frontWindow();
    if (run.hasTerminated() || window == nullptr) {
      std::fprintf(stderr, "Caretaker: no window is open for \"%s\"\n", act.c_str());
      return 1;
    }
    if (act == "close") {
      run.closeWindow(*window);
      // Quitting may be answered later (while the privileged helper stops):
      // the answer comes on the main loop.
      if (run.isAwaitingTerminateReply())
        platform::ui::Application::shared().runLoop().runUntil(
            [&run] { return !run.isAwaitingTerminateReply(); }, std::chrono::seconds(10));
    } else if (caretaker::isIdleAct(act)) {
      if (auto done = caretaker::performIdleAct(*window, act); !done) {
        std::fprintf(stderr, "Caretaker: %s\n", done.message().c_str());
        return 1;
      }
    } else if (auto done = platform::ui::performAct(*window, act); !done) {
      std::fprintf(stderr, "Caretaker: %s\n", done.message().c_str());
      return 1;
    }
  }
  if (line.dump) {
    for (const auto& entry : program.launcher.windowEntries())
      std::printf("main window: %s (model %s, %s)\n", entry.queueName.c_str(),
                  entry.modelName.c_str(), entry.deviceURI.c_str());
    for (platform::ui::Window* window : platform::ui::Application::shared().orderedWindows())
      std::printf("%s", platform::ui::dumpWindowText(*window).c_str());
    if (!program.launcher.nothingShownReason().empty())
      std::printf("nothing shown: %s\n", program.launcher.nothingShownReason().c_str());
  }
  if (line.screenshot) {
    program.screen.emplace();
    auto window = frontWindow();
    if (window == nullptr || !program.screen->screenshotOfSheetOrWindow(window, *line.screenshot)) {
      std::fprintf(stderr, "Caretaker: no picture of a window written to %s\n",
                   line.screenshot->c_str());
      return 1;
    }
  }
  return 0;
}

// The first process of the user runs the utility; a later one hands its
// launch over.
int runShared(const caretaker::CaretakerCommandLine& line, int argc, char** argv) {
  // Made once this process is the owner; ended after the windows.
  std::optional<QApplication> qtApplication;
  std::optional<platform::uiqt::QtPlatform> qtPlatform;
  Program program;
  auto claim = caretaker::claimOrForward(
      caretaker::caretakerBundleIdentifier(),
      [&program](const platform::AppEvent& event) { program.launcher.handleAppEvent(event); },
      line.event);
  if (!claim) {
    std::fprintf(stderr, "Caretaker: %s\n", claim.message().c_str());
    return 1;
  }
  if (claim->forwarded()) return 0;
  if (!platform::uiqt::hasDisplay()) {
    std::fprintf(stderr,
                 "Caretaker: no display: set DISPLAY to the X display to show the windows on\n");
    return kExitNoDisplay;
  }
  qtApplication.emplace(argc, argv);
  qtPlatform.emplace();
  program.screen.emplace();
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  run.setQuitHandler([] { QApplication::quit(); });
  program.launch(line.event);
  if (!anyWindowShown()) {
    // Without a window there is nothing to quit from: say why and end.
    std::fprintf(stderr, "Caretaker: nothing to show: %s\n",
                 program.launcher.nothingShownReason().empty()
                     ? "the launch opened no window"
                     : program.launcher.nothingShownReason().c_str());
    return kExitNothingShown;
  }
  if (!run.hasTerminated()) QApplication::exec();
  run.setQuitHandler(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  auto line = caretaker::parseCaretakerCommandLine(arguments);
  if (!line) {
    std::fprintf(stderr, "Caretaker: %s\n%s", line.message().c_str(),
                 caretaker::caretakerUsage().c_str());
    return kExitUsage;
  }
  if (line->help) {
    std::fputs(caretaker::caretakerUsage().c_str(), stdout);
    return 0;
  }
  caretaker::endOnTerminationSignals(platform::ui::Application::shared().runLoop(), endOnSignal);
  // Without its bundle every window would show empty texts and untitled
  // buttons: say where it was looked for and how to point the program at it.
  if (!useApplicationBundle()) {
    std::fprintf(stderr,
                 "Caretaker: the utility's bundle is not installed: looked for %s; the folder of "
                 "the suite's data is %s (%s selects it)\n",
                 platform::resolvePath(kApplicationBundle).c_str(),
                 platform::installDir().c_str(), platform::kInstallDirEnvironmentVariable);
    return kExitNothingShown;
  }
  return line->runsAlone() ? runAlone(*line, argc, argv) : runShared(*line, argc, argv);
}
