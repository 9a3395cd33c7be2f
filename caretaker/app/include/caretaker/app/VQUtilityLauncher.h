// VQUtilityLauncher: the utility's application delegate. It turns each
// launch event into a launch information (launch_information.h), decides
// which window to show (the printer list, or the main window of one print
// queue at a function), keeps exactly one main window per queue, and at
// quit time waits briefly until the privileged helper tool has stopped.
//
// Events come on the main loop in arrival order (handleAppEvent). Before
// launching has finished the first open event is only stored and acted on
// when launching finishes; events after it wait until then too, so every
// event is acted on once, in order. Reopen events and every event after
// launching are acted on at once.
//
// Menus: the launcher sets the application's main menu (items told apart by
// tag, titled from the application's texts). Its Help menu (tag 300) holds
// one entry per printer model that has a main window open, which opens the
// model's web manual for that window's queue; a language the manual lacks
// shows the help alert instead.
//
// Quitting: when the last main window closes, or when the application is
// asked to quit with windows open, a maintenance object whose helper tool
// runs is told to stop it, and the answer to the quit waits: a timer on the
// main loop fires at once and then every 0.2 s and replies YES as soon as the
// helper has stopped, and in any case from 0.4 s after it was told.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/app/launch_information.h"
#include "caretaker/app/utility_windows.h"
#include "platform/core/clock.h"
#include "platform/core/main_loop.h"
#include "platform/ui/application_run.h"
#include "platform/ui/menu.h"

namespace caretaker {

// The start functions of the requests.
inline constexpr std::string_view kFunctionSilentMode = "SilentMode";
inline constexpr std::string_view kFunctionMediaSetting = "MediaSetting";
inline constexpr std::string_view kFunctionPowerSetting = "PowerSetting";
inline constexpr std::string_view kFunctionTestPrint = "TestPrint";
inline constexpr std::string_view kFunctionPaperAllocation = "PaperAllocation";

// How long the quit waits for the helper tool, and how often it looks.
inline constexpr platform::Clock::Duration kHelperStopWait = std::chrono::milliseconds(400);
inline constexpr platform::Clock::Duration kTerminateReplyInterval = std::chrono::milliseconds(200);

class VQUtilityLauncher : public platform::ui::ApplicationDelegate {
 public:
  // One main window's entry, kept from its creation until it closes.
  struct WindowEntry {
    std::string modelName;  // "ZEPUtilityModelName"
    std::string deviceURI;  // "ZEPUtilityDeviceURI"
    std::string queueName;  // "ZEPUtilityCueName": the window's identity
    std::shared_ptr<UtilityMainWindow> windowController;  // "ZEPUtilityWindowController"
  };

  // The main menu's item that holds the Help submenu.
  static constexpr long kHelpMenuTag = 300;

  // Neither is owned; both outlive the launcher. Sets the main menu.
  VQUtilityLauncher(UtilityWindowFactory& windows, LaunchPrinters& printers);
  ~VQUtilityLauncher() override;

  // An application event: open ('aevt'/'oapp') or reopen ('aevt'/'rapp');
  // other events are not the launcher's and are ignored (false).
  bool handleAppEvent(const platform::AppEvent& event);

  // --- the application delegate ---
  void applicationWillFinishLaunching() override;
  void applicationDidFinishLaunching() override;
  platform::ui::TerminateReply applicationShouldTerminate() override;
  bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }

  // Acts on a launch information at once.
  void dispatch(const LaunchInformation& information);

  // The main window of the model's queue (one per queue, exact name), made
  // when there is none; shown. isNewWindow tells which. Null when it could
  // not be made.
  std::shared_ptr<UtilityMainWindow> showMainWindow(const VQUtilityPrinterModel& model,
                                                    const std::optional<std::string>& startFunction,
                                                    int debugMode, bool* isNewWindow);

  // A main window closes (its window controller calls this).
  void removeMainWindowWithQueueName(const std::string& queueName, const std::string& modelName);
  // The printer list closed with OK and these models chosen (in row order),
  // or was cancelled.
  void printerSelectWindowClose(const std::vector<VQUtilityPrinterModel>& chosen,
                                bool isMasterSetupList, int debugMode);
  void printerSelectCanceled();

  // --- help (launcher_menus.cpp) ---
  // Application localisation name -> language code of the web manual.
  static const std::map<std::string, std::string, std::less<>>& webManualLanguageDictionary();
  // Opens the manual page of the anchor for the information's model and
  // queue in the application's first preferred localisation; the help alert
  // when there is no page (a localisation outside the table among others).
  void showHelpWithHelpAnchor(const std::optional<std::string>& anchor,
                              const VQPrinterInformation& information);
  // The Help submenu of the main menu; null when the menu has none.
  platform::ui::Menu* helpMenu() const;

  // The quit rule: whether the application may end now.
  bool canTerminateWithMaintenance(const std::shared_ptr<UtilityMaintenance>& maintenance,
                                   std::optional<platform::Clock::TimePoint> terminateDate) const;

  // --- state, for the program and tests ---
  bool isLaunched() const { return launched_; }
  const std::vector<WindowEntry>& windowEntries() const { return windowEntries_; }
  const std::shared_ptr<UtilityPrinterList>& printerList() const { return printerList_; }
  // Why the last launch showed nothing (empty when it showed a window).
  const std::string& nothingShownReason() const { return nothingShownReason_; }
  // How many times the reply timer fired, for tests on a manual clock.
  int terminateReplyFirings() const { return replyFirings_; }

 private:
  void handleOpenEvent(const platform::AppEvent& event);
  void handleReopenEvent(const platform::AppEvent& event);
  void showPrinterList();
  void dockRelaunch();
  void masterSetupLaunch(const LaunchInformation& information);
  void applicationLaunch(const LaunchInformation& information);
  void mainWindowLaunch(const LaunchInformation& information,
                        const std::optional<std::string>& startFunction);
  void masterSetupPrinterListLaunch(const VQUtilityPrinterModel& model);
  // The main menu's titles; the Help entries of the models with a window.
  void prepareMainMenuItem();
  void addHelpMenuItem(const VQUtilityPrinterModel& model);
  // Only when no main window of the model is left.
  void removeHelpMenuItem(const std::string& modelName);
  void zepShowHelpAlert();
  // Asks the maintenance object to stop its helper tool, if it runs.
  void stopHelperToolOf(const std::shared_ptr<UtilityMaintenance>& maintenance);
  void requestApplicationTerminate();
  platform::MainLoop& loop() const;

  UtilityWindowFactory& windows_;
  LaunchPrinters& printers_;
  std::shared_ptr<UtilityPrinterList> printerList_;
  std::vector<WindowEntry> windowEntries_;
  std::optional<LaunchInformation> launchInformation_;
  // Events after the first that came before launching finished.
  std::vector<platform::AppEvent> eventsAfterLaunch_;
  bool launched_ = false;
  std::shared_ptr<UtilityMaintenance> maintenanceObject_;
  std::optional<platform::Clock::TimePoint> terminateDate_;
  std::shared_ptr<platform::Timer> replyTimer_;
  int replyFirings_ = 0;
  std::string nothingShownReason_;
};

}  // namespace caretaker
