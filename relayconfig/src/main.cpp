// Relayconfig: the popup client's notification settings for one user or all
// users. See --help.
#include <suite/vendor.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/launch.h"
#include "app/popup_settings_store.h"
#include "platform/ui/acts.h"
#include "platform/ui/command_line.h"
#include "platform/ui/scripting_options.h"

#ifdef RELAYCONFIG_WITH_QT
#include <QApplication>
#include <optional>

#include "platform/ui_qt/qt_platform.h"
#include "relayconfig_qt_window.h"
#endif

namespace {

// The help text around the options.
constexpr const char kSynopsis[] =
    "usage: Relayconfig [--do ACT]... [--screenshot FILE.png] [--help]\n"
    "\n"
    "Sets the popup client's preferences: how long it keeps the answers you gave\n"
    "to questions (\"LastAnswersPurgeTime\", 0 for ever) and whether it shows\n"
    "cost-centre notifications (\"ShowCostCenterNotifications\"), for you or for\n"
    "all users, and clears its saved answers.\n"
    "\n"
    "Files: your settings ~/.config/kelvo/" SUITE_VENDOR_PREFIX
    ".popup.plist; all users'\n"
    "settings /var/lib/kelvo/preferences/" SUITE_VENDOR_PREFIX
    ".popup.plist (written through\n"
    "pkexec by relayconfig-allusers); saved answers\n"
    "~/.cache/kelvo/" SUITE_VENDOR_PREFIX
    ".popup.lastanswers.\n"
    "\n";
constexpr const char kEpilogue[] =
    "\n"
    "Without --do the window is shown on the display ($DISPLAY) until the\n"
    "application quits. With --do and no --screenshot nothing is shown: the acts\n"
    "run on the window's model, and the settings and the window's state are\n"
    "printed at the end.\n"
    "Exit status: 0 done, 1 an act was refused or the picture not written,\n"
    "2 usage, 3 no display.\n";

// The command line, read into acts and screenshot.
platform::ui::CommandLine commandLine(std::vector<std::string>& acts,
                                      std::optional<std::filesystem::path>& screenshot) {
  using namespace platform::ui;
  // The options write into acts and screenshot while the line is parsed, so both must outlive the
  // returned object.
  CommandLine line("Relayconfig",
                   {.helpColumn = 13, .missingValueMessage = unknownArgumentMessage});
  line.addText(kSynopsis);
  line.addOption(scripting::doOption(
      appendTo(acts),
      "on the window: \"click ID\", \"type ID TEXT\", \"enter ID TEXT\",\n"
      "\"return ID\", \"up ID\", \"down ID\" (the stepper's arrows), \"close\"\n"
      "(the window's close button), \"quit\"\n"
      "IDs: purgeLastAnswers, changePurgeTime, stepper, showNotifications,\n"
      "applyAllUsers, clearSavedAnswers, discardChanges, saveChanges and\n"
      "a sheet's buttons alertButton1000 (first), 1001, 1002"));
  line.addOption(scripting::screenshotOption(storeIn(screenshot),
                                             "of the window (after the acts), then quits"));
  line.addText(kEpilogue);
  return line;
}

void printState(const relayconfig::PCAppDelegate& app) {
  const auto yesNo = [](bool b) { return b ? "yes" : "no"; };
  std::printf("purgeLastAnswers: %s\n", yesNo(app.purgeLastAnswers.get()));
  std::printf("purgeLastAnswersTime: %d\n", app.purgeLastAnswersTime.get());
  std::printf("showNotifications: %s\n", yesNo(app.showNotifications.get()));
  std::printf("applyAllUsers: %s\n", yesNo(app.applyAllUsers.get()));
  std::printf("hasUnsavedChanges: %s\n", yesNo(app.hasUnsavedChanges.get()));
  // The status and sheet lines appear only when there is a text or an attached sheet; a script
  // reading the output must allow for their absence.
  if (app.statusText != nullptr && !app.statusText->stringValue().empty())
    std::printf("status: %s\n", app.statusText->stringValue().c_str());
  if (platform::ui::Window* sheet = app.window->attachedSheet())
    std::printf("sheet: %s\n", sheet->title().c_str());
  // Can be "no" even after a "quit" act: with unsaved changes a sheet may hold the request up
  // until it is answered.
  std::printf("quit: %s\n", yesNo(platform::ui::ApplicationRun::shared().hasTerminated()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> acts;
  std::optional<std::filesystem::path> screenshot;
  // A value means the run ends here with that status, as after --help; otherwise acts and
  // screenshot now hold what was asked for.
  if (const auto exit = commandLine(acts, screenshot).parseOrExit(argc, argv)) return *exit;
  // No options at all gives true; acts alone give false, so they run on the model without a
  // display; acts with a screenshot give true.
  const bool showWindow = screenshot.has_value() || acts.empty();
#ifdef RELAYCONFIG_WITH_QT
  // Checked before QApplication is constructed, because Qt aborts the process when it cannot reach
  // a display; this way the caller gets a message and status 3.
  if (showWindow && !relayconfig::hasDisplay()) {
    std::fprintf(stderr,
                 "Relayconfig: no display: set DISPLAY to the X display to show the window on\n");
    return relayconfig::kNoDisplay;
  }
  // Qt first: its measurer lays out what the window's builder makes.
  std::optional<QApplication> qtApplication;
  // Both optionals stand outside the block below so that they live until main returns. Destruction
  // runs in reverse order: the delegate goes first, then the platform, then the application it
  // relies on.
  std::optional<platform::uiqt::QtPlatform> qtPlatform;
  if (showWindow) {
    qtApplication.emplace(argc, argv);
    qtPlatform.emplace();
  }
#else
  // Only a picture is refused here. A plain start goes on, although showWindow is true, and ends
  // by printing the state.
  if (screenshot) {
    std::fprintf(stderr, "Relayconfig: this build has no window system renderer\n");
    return 2;
  }
#endif
  auto app = relayconfig::launchRelayconfig();
  if (app == nullptr) {
    std::fprintf(stderr, "Relayconfig: the window could not be built\n");
    return 1;
  }
  platform::ui::ApplicationRun& run = platform::ui::ApplicationRun::shared();
  // Acts run in the order given, and the first one refused ends the program with status 1, before
  // any state is printed or window shown.
  for (const std::string& act : acts) {
    // Tested before each act, so "quit" as the last act is fine, while "quit" followed by "click
    // stepper" fails on the second, provided the quit went through.
    if (run.hasTerminated()) {
      std::fprintf(stderr, "Relayconfig: the application has quit before \"%s\"\n", act.c_str());
      return 1;
    }
    // "quit" and "close" go to the application's run, as they concern no control; everything else
    // is left to performAct, which finds its target in the window.
    if (act == "quit") {
      run.terminate();
    } else if (act == "close") {
      run.closeWindow(*app->window);
    } else if (auto done = platform::ui::performAct(*app->window, act); !done) {
      std::fprintf(stderr, "Relayconfig: %s\n", done.message().c_str());
      return 1;
    }
  }
  // Printed before the window is shown, so the output reflects the acts and not what the user does
  // afterwards.
  if (!acts.empty()) printState(*app);
#ifdef RELAYCONFIG_WITH_QT
  if (showWindow) return relayconfig::runWindow(*app, screenshot);
#endif
  // Reached with no acts only in a build without Qt, since with Qt an empty list makes showWindow
  // true and the function has returned above.
  if (acts.empty()) printState(*app);
  return 0;
}
