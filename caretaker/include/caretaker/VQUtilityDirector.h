// VQUtilityDirector: what the function views of one main window share (the
// printer model, its printer information, the queue's maintenance object
// and the status notifier), the views themselves (made by the view creator
// and switched on request) and the queue's status notifications, which it
// hands to the notifier and the current view on the main loop. It also
// passes finished requests between the cleaning and the test print views.
//
//   auto director = VQUtilityDirector::make(model, &windowController, debugMode);
//   director->prepareViews(mainView, {"Cleaning", "TestPrint"});
//   director->prepareNotifier();
//   director->changePanel(mainView, "Cleaning");
//   ...
//   director->windowWillClose();   // before the window goes
//
// A maintenance request runs from its start notification until the current
// view has been told of its end (ended or cancelled): isRequestRunning, which
// waitUntilNoRequestRuns (request_wait.h) waits on.
//
// Status notifications arrive on the thread that posted them (a worker of
// the maintenance framework, or the main loop); everything else runs on the
// main loop. Work handed to the main loop holds the director and the
// notifier weakly: a window closed meanwhile just drops it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQPrinterNotifier.h"
#include "caretaker/VQUtilityInformation.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/ViewController.h"
#include "caretaker/WindowLinks.h"
#include "platform/core/main_loop.h"
#include "platform/core/notification_center.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker {

// The main window controller as its director sees it.
class DirectedWindowController {
 public:
  virtual ~DirectedWindowController() = default;
  // The main window (its sheets go there).
  virtual platform::ui::Window* directorWindow() const = 0;
};

class VQUtilityDirector : public DirectorLink,
                          public std::enable_shared_from_this<VQUtilityDirector> {
 public:
  using Text = std::optional<std::string>;
  // Where the director's parts come from; empty members take the program's
  // own (the maintenance framework, the view creator).
  struct Parts {
    // The queue's maintenance object (commandFilter: the model's control
    // type is the command filter's).
    std::function<std::shared_ptr<servicekit::Servicekit2>(
        const Text& queName, std::int16_t modelID, std::int32_t debugFlag, bool commandFilter)>
        maintenance;
    std::function<std::shared_ptr<ViewController>(
        std::string_view panel, std::shared_ptr<VQUtilityInformation> viewInfo,
        std::shared_ptr<VQPrinterInformation> printerInfo,
        std::shared_ptr<servicekit::Servicekit2> maintenance,
        std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView)>
        viewController;
    // The most recent request of the maintenance object.
    std::function<Text()> latestAction;
  };

  static constexpr std::string_view kNotificationPrefix = "ZEPUtilityWindowUpdate";

  static std::shared_ptr<VQUtilityDirector> make(
      const VQUtilityPrinterModel& model, DirectedWindowController* windowController,
      std::int64_t debugMode, Parts parts = {},
      platform::MainLoop& loop = platform::MainLoop::main(),
      platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter());
  ~VQUtilityDirector() override;
  VQUtilityDirector(const VQUtilityDirector&) = delete;
  VQUtilityDirector& operator=(const VQUtilityDirector&) = delete;

  // ---- Main loop.
  // The maintenance object posts under the director's name; one view per
  // panel that has texts and a view class.
  void prepareViews(platform::ui::View* mainView, const std::vector<std::string>& panels);
  void prepareNotifier();
  // Shows the panel's view (none: no function view) and sets it up.
  void changePanel(platform::ui::View* mainView, std::string_view panel);
  // A finished request reported by a view (see the hand-over table in
  // director_handover.cpp).
  void notify(const platform::Notification* event, ViewController& sender) override;
  // The window is closing: a running job's sheet is stopped and cancelled,
  // then the queue's notifications are no longer heard; while the utility
  // ends (utility_end.h) the queue's running request is cancelled too.
  void windowWillClose();

  // ---- Any thread.
  // A status notification of the queue.
  void update(const platform::Notification& notification);
  bool isStatusRequestCancelled() const override;
  // A request's start was heard and the view has not yet been told of its
  // end. A view that starts the next request while it hears the end keeps
  // this true; after windowWillClose nothing runs any more.
  bool isRequestRunning() const;

  // ---- DirectorLink.
  std::int32_t modelID() const override;
  // Linux has no older systems: remote is enough.
  bool printerIsRemote_10_7() const override;
  bool printerIsRemoteInteractive() const override;
  std::int64_t debugMode() const override { return debugMode_; }
  std::int64_t modelNumber() const override { return model_.zep_modelNumber; }
  ViewController* viewControllerOfPanel(std::string_view panel) const override {
    return viewControllerOf(panel);
  }

  static std::shared_ptr<VQPrinterInformation> zepNewPrinterUIInformationWithPrinterModel(
      const VQUtilityPrinterModel& model);

  // ---- Fields.
  const VQUtilityPrinterModel& zep_printerModel() const { return model_; }
  const std::shared_ptr<VQPrinterInformation>& zep_printerInformation() const {
    return printerInfo_;
  }
  const std::shared_ptr<servicekit::Servicekit2>& zep_printerMaintenance() const {
    return maintenance_;
  }
  const std::string& zep_ncName() const { return ncName_; }
  std::int64_t zep_debugMode() const { return debugMode_; }
  std::shared_ptr<VQPrinterNotifier> zep_printerNotifier() const;
  const std::map<std::string, std::shared_ptr<ViewController>, std::less<>>& zep_viewControllerDic()
      const {
    return viewControllers_;
  }
  const std::map<std::string, std::shared_ptr<VQUtilityInformation>, std::less<>>&
  zep_viewInformationDic() const {
    return viewInformation_;
  }
  const std::map<std::string, std::shared_ptr<VQUtilityLocalize>, std::less<>>&
  zep_localizeInformationDic() const {
    return localizeInformation_;
  }
  ViewController* zep_currentViewController() const { return current_; }
  DirectedWindowController* zep_windowController() const { return windowController_; }

 private:
  VQUtilityDirector(const VQUtilityPrinterModel& model, DirectedWindowController* windowController,
                    std::int64_t debugMode, Parts parts, platform::MainLoop& loop,
                    platform::NotificationCenter& center);
  void zepNewMaintenanceSDKWithPrinterModel();
  ViewController* viewControllerOf(std::string_view panel) const;
  // Runs work on the main loop later, if the director is still there.
  void onMainLoop(std::function<void(VQUtilityDirector&)> work);
  // The job's end: the sheet waits, ends, then the view hears of it.
  void endJob(const platform::Notification& notification,
              const std::shared_ptr<VQPrinterNotifier>& notifier, std::uint64_t startsHeard);
  // The view is told of the end of every request started up to
  // startsHeard (the number of starts heard when the end arrived). Main loop.
  void tellViewOfEnd(const platform::Notification& notification, std::uint64_t startsHeard);

  VQUtilityPrinterModel model_;
  std::shared_ptr<VQPrinterInformation> printerInfo_;
  std::shared_ptr<servicekit::Servicekit2> maintenance_;
  std::string ncName_;
  std::int64_t debugMode_;
  Parts parts_;
  platform::MainLoop& loop_;
  platform::NotificationCenter& center_;
  platform::ScopedObserver observer_;

  // Read by the posting thread, set and reset on the main loop.
  mutable std::mutex notifierMutex_;
  std::shared_ptr<VQPrinterNotifier> notifier_;

  // Requests whose start was heard (any thread), and how many of them the
  // view has been told have ended (main loop; read anywhere). An end counts
  // for the starts heard before it, so a request started while an earlier
  // end was on its way to the view still runs.
  std::atomic<std::uint64_t> startsHeard_{0};
  std::atomic<std::uint64_t> endsTold_{0};
  // Whether the utility's end has cancelled the queue's request (once).
  bool requestsCancelled_ = false;

  std::map<std::string, std::shared_ptr<ViewController>, std::less<>> viewControllers_;
  std::map<std::string, std::shared_ptr<VQUtilityInformation>, std::less<>> viewInformation_;
  std::map<std::string, std::shared_ptr<VQUtilityLocalize>, std::less<>> localizeInformation_;
  ViewController* current_ = nullptr;           // one of viewControllers_
  DirectedWindowController* windowController_;  // not owned; outlives the director
};

}  // namespace caretaker
