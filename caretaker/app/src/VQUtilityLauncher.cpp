// The utility's application delegate.
#include "caretaker/app/VQUtilityLauncher.h"

#include <algorithm>

#include "caretaker/utility_end.h"
#include "platform/ui/application.h"

namespace caretaker {

using platform::AppEvent;
using platform::ui::TerminateReply;

VQUtilityLauncher::VQUtilityLauncher(UtilityWindowFactory& windows, LaunchPrinters& printers)
    : windows_(windows), printers_(printers) {
  // A reserved capacity, not a limit: a further window still goes in and the vector grows.
  windowEntries_.reserve(128);
  prepareMainMenuItem();
}

// The timer's callback captures this launcher, so a timer still waiting for the helper must not
// fire once the launcher is gone.
VQUtilityLauncher::~VQUtilityLauncher() {
  if (replyTimer_) replyTimer_->invalidate();
}

platform::MainLoop& VQUtilityLauncher::loop() const {
  return platform::ui::Application::shared().runLoop();
}

// Answers whether the event was taken: only open and reopen events of the core class are. Taken
// does not mean a window came up; nothingShownReason_ tells about that.
bool VQUtilityLauncher::handleAppEvent(const AppEvent& event) {
  if (event.eventClass != kCoreEventClass) return false;
  if (event.eventID == kOpenApplicationEvent) {
    handleOpenEvent(event);
    return true;
  }
  if (event.eventID == kReopenApplicationEvent) {
    handleReopenEvent(event);
    return true;
  }
  return false;
}

void VQUtilityLauncher::handleOpenEvent(const AppEvent& event) {
  // After launching, an open event acts at once and the Dock parser may answer it. Before, the
  // event is only parsed and kept, without the Dock parser, until applicationDidFinishLaunching
  // dispatches it.
  if (launched_) {
    dispatch(launchInformationForEvent(event, printers_, true));
    return;
  }
  // The first open event is the launch; what follows it before launching
  // has finished is acted on after it.
  if (!launchInformation_)
    launchInformation_ = launchInformationForEvent(event, printers_, false);
  else
    eventsAfterLaunch_.push_back(event);
}

// Unlike an open event, a reopen is never held back: it is dispatched at once even while launching
// is unfinished.
void VQUtilityLauncher::handleReopenEvent(const AppEvent& event) {
  dispatch(launchInformationForEvent(event, printers_, true));
}

void VQUtilityLauncher::applicationWillFinishLaunching() { launched_ = false; }

void VQUtilityLauncher::applicationDidFinishLaunching() {
  if (launchInformation_) dispatch(*launchInformation_);
  // Set after the launch's own dispatch and before the replay. Were it still false in the loop
  // below, handleAppEvent would put each kept open event back into eventsAfterLaunch_ instead of
  // acting on it.
  launched_ = true;
  std::vector<AppEvent> later;
  later.swap(eventsAfterLaunch_);
  for (const AppEvent& event : later) handleAppEvent(event);
}

void VQUtilityLauncher::dispatch(const LaunchInformation& information) {
  // Cleared for each dispatch, so that a reason left by an earlier launch is not reported for this
  // one.
  nothingShownReason_.clear();
  const std::string& type = information.launchType;
  if (type.empty()) {
    nothingShownReason_ = "the launch named no kind";
  } else if (type == kLaunchDoubleClick) {
    showPrinterList();
  } else if (type == kLaunchMasterSetup) {
    masterSetupLaunch(information);
  } else if (type == kLaunchRelaunchDock) {
    dockRelaunch();
  } else if (type == kLaunchPaperAllocation) {
    mainWindowLaunch(information, std::string(kFunctionPaperAllocation));
  } else if (type == kLaunchApplication) {
    applicationLaunch(information);
  } else {
    // PrinterSetting comes here, as does a kind not named above; with no start function the window
    // opens at its first one.
    mainWindowLaunch(information, std::nullopt);
  }
}

void VQUtilityLauncher::showPrinterList() {
  // One list is kept and shown again until printerSelectWindowClose or printerSelectCanceled drops
  // it; the next call then makes a new one.
  if (!printerList_) printerList_ = windows_.makePrinterList(std::nullopt);
  if (!printerList_) {
    nothingShownReason_ = "the printer list could not be made";
    return;
  }
  printerList_->showWindow();
  if (!windows_.isQueueCountCorrect()) printerList_->showQueueNoneAlert();
}

void VQUtilityLauncher::dockRelaunch() {
  auto& application = platform::ui::Application::shared();
  // With a key window the utility is already in front, so the reopen changes nothing and gives no
  // reason either.
  if (application.keyWindow() != nullptr) return;
  // The first of the utility's windows, in the order they were made, that
  // is shown or in the Dock.
  std::vector<platform::ui::Window*> candidates;
  if (printerList_) candidates.push_back(&printerList_->window());
  for (const WindowEntry& entry : windowEntries_)
    candidates.push_back(&entry.windowController->window());
  std::sort(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
    return a->windowNumber() < b->windowNumber();
  });
  // Only one window is brought forward. With window 4 closed, 7 in the Dock and 9 visible, 4 is
  // passed over, 7 leaves the Dock and becomes key, and 9 is left as it is.
  for (platform::ui::Window* window : candidates) {
    if (!window->isVisible() && !window->isMiniaturized()) continue;
    if (window->isMiniaturized()) window->deminiaturize();
    window->makeKeyAndOrderFront();
    return;
  }
  nothingShownReason_ = "a reopen with every window closed shows nothing";
}

void VQUtilityLauncher::mainWindowLaunch(const LaunchInformation& information,
                                         const std::optional<std::string>& startFunction) {
  if (!information.printerModel) {
    nothingShownReason_ = "the queue named by the launch is no printer the utility supports";
    return;
  }
  bool isNew = false;
  showMainWindow(*information.printerModel, startFunction, kDebugModeNormal, &isNew);
}

void VQUtilityLauncher::applicationLaunch(const LaunchInformation& information) {
  if (!information.printerModel || !information.applicationRequestTask) {
    nothingShownReason_ = "the queue named by the request is no printer the utility supports";
    return;
  }
  const FourCharCode request = *information.applicationRequestTask;
  // Power setting is the function for the auto power request and for a code not compared below, so
  // an unknown code still opens a window.
  std::string startFunction(kFunctionPowerSetting);
  if (request == kSilentModeRequest) startFunction = kFunctionSilentMode;
  if (request == kMediaUpdateRequest) startFunction = kFunctionMediaSetting;
  bool isNew = false;
  auto controller = showMainWindow(*information.printerModel, startFunction, kDebugModeNormal, &isNew);
  if (!controller) return;
  // showMainWindow uses the start function only when it makes the window, so a window that was
  // already open has to be switched here. With a sheet attached it stays at its function.
  if (!isNew && controller->window().attachedSheet() == nullptr)
    controller->changeFunction(startFunction);
  // The follow-ups run for new and already open windows alike, even when the switch above was left
  // out. The silent mode request has none.
  if (request == kAutoPowerRequest) controller->startAutoPowerSetting();
  if (request == kMediaUpdateRequest) controller->startMediaUpdateWithIsNewLaunch(isNew);
}

void VQUtilityLauncher::masterSetupLaunch(const LaunchInformation& information) {
  if (!information.printerModel || !information.masterSetupRequest) {
    nothingShownReason_ = "the printer named by the master setup is no printer the utility supports";
    return;
  }
  const FourCharCode request = *information.masterSetupRequest;
  if (request == kMasterSetupPrinterListRequest) {
    if (!printerList_)
      printerList_ = windows_.makePrinterList(information.printerModel->zep_modelName.value_or(""));
    if (!printerList_) {
      nothingShownReason_ = "the master-setup printer list could not be made";
      return;
    }
    printerList_->showWindow();
    return;
  }
  bool isNew = false;
  auto controller = showMainWindow(*information.printerModel, std::string(kFunctionTestPrint),
                                   kDebugModeNormal, &isNew);
  // The alignment starts only in a window made by this launch; one that was already open is merely
  // shown. A request code not compared below leaves the new window at the test print function.
  if (!controller || !isNew) return;
  if (request == kMasterSetupAlignmentRequest) controller->startMasterSetUpAlignmentWithFunction(2);
  if (request == kMasterSetupManualRequest) controller->startMasterSetUpAlignmentWithFunction(3);
  if (request == kMasterSetupDefaultRequest) controller->startMasterSetUpAlignmentWithFunction(4);
}

// The way in from a printer chosen in the master-setup list: function 1, where the event's own
// request codes give 2, 3 or 4.
void VQUtilityLauncher::masterSetupPrinterListLaunch(const VQUtilityPrinterModel& model) {
  bool isNew = false;
  auto controller = showMainWindow(model, std::string(kFunctionTestPrint), kDebugModeNormal, &isNew);
  if (controller && isNew) controller->startMasterSetUpAlignmentWithFunction(1);
}

// Keeps one main window per queue name, compared exactly. startFunction and debugMode count only
// when the window is made. On failure it answers null, sets the reason and leaves isNewWindow
// untouched, so callers set that to false first.
std::shared_ptr<UtilityMainWindow> VQUtilityLauncher::showMainWindow(
    const VQUtilityPrinterModel& model, const std::optional<std::string>& startFunction,
    int debugMode, bool* isNewWindow) {
  const std::string queueName = model.zep_queName.value_or("");
  std::shared_ptr<UtilityMainWindow> controller;
  bool isNew = false;
  const auto entry = std::find_if(windowEntries_.begin(), windowEntries_.end(),
                                  [&](const WindowEntry& e) { return e.queueName == queueName; });
  if (entry != windowEntries_.end()) {
    controller = entry->windowController;
  } else {
    maintenanceObject_.reset();  // a new window: the application goes on
    controller = windows_.makeMainWindow(model, startFunction, debugMode);
    if (!controller) {
      nothingShownReason_ = "the window of queue \"" + queueName + "\" could not be made";
      return nullptr;
    }
    addHelpMenuItem(model);
    // The entry is added before showWindow, since a window without a function closes itself
    // through its sheet, and removeMainWindowWithQueueName can only clean up a queue it finds
    // here.
    windowEntries_.push_back(WindowEntry{model.zep_modelName.value_or(""),
                                         model.zep_printerURI.value_or(""), queueName, controller});
    isNew = true;
  }
  controller->showWindow();
  if (isNewWindow != nullptr) *isNewWindow = isNew;
  return controller;
}

void VQUtilityLauncher::removeMainWindowWithQueueName(const std::string& queueName,
                                                      const std::string& modelName) {
  const auto entry = std::find_if(windowEntries_.begin(), windowEntries_.end(),
                                  [&](const WindowEntry& e) { return e.queueName == queueName; });
  if (entry == windowEntries_.end()) return;
  // Both values are taken before the erase, which invalidates entry and drops the launcher's hold
  // on the window. The shared pointer keeps the maintenance object alive for stopHelperToolOf.
  const bool wasOnly = windowEntries_.size() == 1;
  const std::shared_ptr<UtilityMaintenance> maintenance = entry->windowController->maintenanceObject();
  windowEntries_.erase(entry);
  if (wasOnly) stopHelperToolOf(maintenance);
  removeHelpMenuItem(modelName);
}

void VQUtilityLauncher::printerSelectWindowClose(const std::vector<VQUtilityPrinterModel>& chosen,
                                                 bool isMasterSetupList, int debugMode) {
  printerList_.reset();
  // Each model is copied so that its CD-R support can be filled in from the queue before the
  // window is made from it.
  for (VQUtilityPrinterModel model : chosen) {
    model.zep_cdrSupport = printers_.cdrInfo(model);
    if (isMasterSetupList) {
      masterSetupPrinterListLaunch(model);
    } else {
      bool isNew = false;
      showMainWindow(model, std::nullopt, debugMode, &isNew);
    }
  }
}

void VQUtilityLauncher::printerSelectCanceled() { printerList_.reset(); }

// Asks the helper to stop without waiting for it. The object and the time are kept together
// because canTerminateWithMaintenance needs both to hold a quit back; with no running helper
// neither is set.
void VQUtilityLauncher::stopHelperToolOf(const std::shared_ptr<UtilityMaintenance>& maintenance) {
  if (!maintenance || !maintenance->isRunningHelperTool()) return;
  maintenance->terminateHelperTool();
  maintenanceObject_ = maintenance;
  terminateDate_ = loop().clock().now();
}

TerminateReply VQUtilityLauncher::applicationShouldTerminate() {
  // Closing the last window may have begun the stop already; then it is not begun again and its
  // start time stands. Otherwise, with windows still open, the stop begins here.
  if (!maintenanceObject_ && !terminateDate_ && !windowEntries_.empty())
    stopHelperToolOf(windowEntries_.front().windowController->maintenanceObject());
  if (canTerminateWithMaintenance(maintenanceObject_, terminateDate_)) {
    markUtilityEnding();  // the windows that close now cancel their requests
    return TerminateReply::Now;
  }
  requestApplicationTerminate();
  return TerminateReply::Later;
}

bool VQUtilityLauncher::canTerminateWithMaintenance(
    const std::shared_ptr<UtilityMaintenance>& maintenance,
    std::optional<platform::Clock::TimePoint> terminateDate) const {
  // Without a stop under way there is nothing to wait for. Within kHelperStopWait of the start,
  // the quit waits while the helper runs; from exactly that time on the answer is yes even if it
  // still runs, so a hanging helper cannot block the quit for good.
  if (!maintenance || !terminateDate) return true;
  if (loop().clock().now() - *terminateDate < kHelperStopWait)
    return !maintenance->isRunningHelperTool();
  return true;
}

void VQUtilityLauncher::requestApplicationTerminate() {
  // A repeated quit request replaces the timer, so only one of them can send the reply.
  if (replyTimer_) replyTimer_->invalidate();
  replyTimer_ = loop().scheduleTimer(
      loop().clock().now(), kTerminateReplyInterval, [this](platform::Timer& timer) {
        ++replyFirings_;
        // A firing that finds the helper still running just waits for the next one; the timer
        // never replies false, as the time limit brings a yes in the end.
        if (!canTerminateWithMaintenance(maintenanceObject_, terminateDate_)) return;
        // Stopped before the reply, so that no later firing answers the same quit twice. The
        // ending is marked before the reply too, because the reply lets the windows close.
        timer.invalidate();
        markUtilityEnding();
        platform::ui::ApplicationRun::shared().replyToApplicationShouldTerminate(true);
      });
}

}  // namespace caretaker
