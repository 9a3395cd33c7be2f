// The director: its parts, the views it makes and switches, and the status
// notifications it hands to the notifier and the current view.
#include <utility>

#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/utility_end.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker {

namespace {

constexpr std::string_view kCommandFilter = "PrinterControlTypeCommandFilter";

bool isCommandFilter(const std::optional<std::string>& controlType) {
  return controlType && *controlType == kCommandFilter;
}

}  // namespace

std::shared_ptr<VQUtilityDirector> VQUtilityDirector::make(
    const VQUtilityPrinterModel& model, DirectedWindowController* windowController,
    std::int64_t debugMode, Parts parts, platform::MainLoop& loop,
    platform::NotificationCenter& center) {
  std::shared_ptr<VQUtilityDirector> director(
      new VQUtilityDirector(model, windowController, debugMode, std::move(parts), loop, center));
  if (director->maintenance_) {
    // Only the window's own maintenance object is heard, under the
    // queue's name: two windows never hear each other's statuses.
    // The callback holds no reference: statuses arrive on the maintenance
    // object's status thread, and a reference taken there could be the last
    // one, so that the director, its maintenance object and the status
    // thread's own receiver would be destroyed on that very thread, which
    // then returns into its freed receiver. The destructor removes the
    // observer first, which waits for a delivery in progress to return.
    VQUtilityDirector* self = director.get();
    director->observer_ = platform::ScopedObserver(
        center,
        center.addObserver(
            director->ncName_, director->maintenance_.get(),
            [self](const platform::Notification& n) { self->update(n); }, self));
  }
  return director;
}

VQUtilityDirector::VQUtilityDirector(const VQUtilityPrinterModel& model,
                                     DirectedWindowController* windowController,
                                     std::int64_t debugMode, Parts parts, platform::MainLoop& loop,
                                     platform::NotificationCenter& center)
    : model_(model),
      printerInfo_(std::make_shared<VQPrinterInformation>(model)),
      ncName_(std::string(kNotificationPrefix) + model.zep_queName.value_or("")),
      debugMode_(debugMode),
      parts_(std::move(parts)),
      loop_(loop),
      center_(center),
      windowController_(windowController) {
  if (!parts_.maintenance) {
    parts_.maintenance = [](const Text& queName, std::int16_t modelID, std::int32_t debugFlag,
                            bool commandFilter) {
      return commandFilter
                 ? servicekit::Servicekit2::initWithQueName(queName, modelID, debugFlag)
                 : servicekit::Servicekit2::initForPCBundleWithQueName(queName, modelID, debugFlag);
    };
  }
  if (!parts_.viewController) parts_.viewController = VQUtilityViewCreator::viewControllerWithPanel;
  zepNewMaintenanceSDKWithPrinterModel();
  if (!parts_.latestAction) {
    std::weak_ptr<servicekit::Servicekit2> kit = maintenance_;
    parts_.latestAction = [kit]() -> Text {
      auto maintenance = kit.lock();
      return maintenance ? maintenance->printerHistoryActionAtIndex(0) : std::nullopt;
    };
  }
}

VQUtilityDirector::~VQUtilityDirector() { windowWillClose(); }

void VQUtilityDirector::zepNewMaintenanceSDKWithPrinterModel() {
  maintenance_ = parts_.maintenance(
      model_.zep_queName, static_cast<std::int16_t>(model_.zep_modelNumber),
      static_cast<std::int32_t>(debugMode_), isCommandFilter(model_.zep_controlType));
}

std::shared_ptr<VQPrinterInformation> VQUtilityDirector::zepNewPrinterUIInformationWithPrinterModel(
    const VQUtilityPrinterModel& model) {
  return std::make_shared<VQPrinterInformation>(
      model.zep_modelName, model.zep_queName, model.zep_printerURI, model.zep_interfaceName,
      model.zep_controlType, model.zep_isSimplex, model.zep_isRemote);
}

// ---- Views.

void VQUtilityDirector::prepareViews(platform::ui::View* mainView,
                                     const std::vector<std::string>& panels) {
  if (maintenance_) {
    maintenance_->setNotificationCenter(&center_);
    maintenance_->setNotificationName(ncName_);
  }
  const std::int64_t modelID = model_.zep_modelNumber;
  for (const std::string& panel : panels) {
    auto viewInfo =
        VQUtilityViewCreator::viewInformationWithPanel(panel, model_.zep_modelName.value_or(""));
    auto localize = VQUtilityViewCreator::localizeInformationWithPanel(panel, modelID);
    if (localize) {
      auto view =
          parts_.viewController(panel, viewInfo, printerInfo_, maintenance_, localize, mainView);
      if (view) {
        view->setZep_window(mainView != nullptr ? mainView->window() : nullptr);
        view->setZep_director(this);
        view->setZep_printerMaintenance(maintenance_);
        viewControllers_[panel] = std::move(view);
      }
    }
    if (viewInfo) viewInformation_[panel] = std::move(viewInfo);
    if (localize) localizeInformation_[panel] = std::move(localize);
  }
}

ViewController* VQUtilityDirector::viewControllerOf(std::string_view panel) const {
  auto it = viewControllers_.find(panel);
  return it != viewControllers_.end() ? it->second.get() : nullptr;
}

void VQUtilityDirector::changePanel(platform::ui::View* mainView, std::string_view panel) {
  ViewController* next = viewControllerOf(panel);
  if (next != current_ || current_ == nullptr) {
    if (current_ != nullptr && current_->zep_functionView())
      current_->zep_functionView()->removeFromSuperview();
    current_ = next;
    if (current_ != nullptr && current_->zep_functionView() && mainView != nullptr)
      mainView->addSubview(current_->zep_functionView());
  }
  if (current_ != nullptr) current_->setupView();
}

// ---- The notifier.

void VQUtilityDirector::prepareNotifier() {
  auto notifier = VQPrinterNotifier::make(
      maintenance_, isCommandFilter(printerInfo_->controlType()),
      windowController_ != nullptr ? windowController_->directorWindow() : nullptr, loop_);
  std::lock_guard lock(notifierMutex_);
  notifier_ = std::move(notifier);
}

std::shared_ptr<VQPrinterNotifier> VQUtilityDirector::zep_printerNotifier() const {
  std::lock_guard lock(notifierMutex_);
  return notifier_;
}

bool VQUtilityDirector::isStatusRequestCancelled() const {
  auto notifier = zep_printerNotifier();
  return notifier && notifier->zep_isCancelled();
}

void VQUtilityDirector::windowWillClose() {
  // First the notifier, so that a posting thread waiting in its stop loop
  // returns at once; then the observer, whose removal waits for that
  // thread's delivery to return.
  std::shared_ptr<VQPrinterNotifier> notifier;
  {
    std::lock_guard lock(notifierMutex_);
    notifier = std::move(notifier_);
  }
  if (notifier) notifier->stopAndCancel();
  observer_.reset();
  // No end will be heard any more: nothing counts as running.
  endsTold_.store(startsHeard_.load());
  // The utility ends (a quit, the program's end after an act failed, a
  // termination signal): whatever the queue still runs ends with it,
  // unheard, since the observer is gone.
  if (maintenance_ && isUtilityEnding() && !std::exchange(requestsCancelled_, true))
    maintenance_->cancelJob();
}

// ---- Status notifications.

void VQUtilityDirector::onMainLoop(std::function<void(VQUtilityDirector&)> work) {
  std::weak_ptr<VQUtilityDirector> weak = weak_from_this();
  loop_.post([weak, work = std::move(work)] {
    if (auto self = weak.lock()) work(*self);
  });
}

void VQUtilityDirector::update(const platform::Notification& notification) {
  if (maintenance_ == nullptr || notification.sender != maintenance_.get()) return;
  platform::Dictionary info = notification.userInfo;
  const platform::Value* code = info.find(servicekit::ZEPPMStatusCodeKey);
  if (code == nullptr || info.empty()) return;
  const std::int64_t flags = code->intValue();
  auto notifier = zep_printerNotifier();

  if ((flags & servicekit::kZEPPMStatusStarted) != 0) {
    // Counted on the posting thread: the start of a request comes on the
    // caller's thread before the request returns, so whoever waits for the
    // request's end right after starting it sees it running.
    startsHeard_.fetch_add(1);
    if (notifier) notifier->setZep_isCancelled(false);
  }
  const std::uint64_t startsHeard = startsHeard_.load();
  if ((flags & (servicekit::kZEPPMStatusJobPending | servicekit::kZEPPMStatusJobHeld)) != 0) {
    if (auto waiting =
            VQUtilityLocalize(printerInfo_->modelID()).zepLocalizeStringJobStatusWaiting())
      info.set(servicekit::ZEPUtilityStatusMessage, *waiting);
  }
  if (notifier) {
    std::weak_ptr<VQPrinterNotifier> weakNotifier = notifier;
    loop_.post([weakNotifier, info] {
      if (auto n = weakNotifier.lock()) n->updateSheetWithNotificationInfo(&info);
    });
  }

  if ((flags & servicekit::kZEPPMStatusEnded) != 0) {
    endJob(notification, notifier, startsHeard);
  } else if ((flags & servicekit::kZEPPMStatusCancelled) != 0) {
    onMainLoop([notification, startsHeard](VQUtilityDirector& self) {
      self.tellViewOfEnd(notification, startsHeard);
    });
  } else if ((flags & servicekit::kZEPPMStatusQueueGoneBit) != 0) {
    onMainLoop([](VQUtilityDirector& self) {
      if (self.current_ != nullptr) self.current_->showRemoveQueueSheet();
    });
  }
}

void VQUtilityDirector::endJob(const platform::Notification& notification,
                               const std::shared_ptr<VQPrinterNotifier>& notifier,
                               std::uint64_t startsHeard) {
  auto endSheetThenTellView = [notification, startsHeard](VQUtilityDirector& self) {
    if (auto n = self.zep_printerNotifier()) n->endNotification();
    self.tellViewOfEnd(notification, startsHeard);
  };
  if (loop_.isLoopThread()) {
    // Posted on the main loop itself: waiting here would hold the very loop
    // that must fire the sheet's display timer (and its Cancel button), so
    // the stop test runs from the loop's timers, after the sheet's update
    // posted above.
    if (!notifier) {
      onMainLoop(endSheetThenTellView);
      return;
    }
    std::weak_ptr<VQUtilityDirector> weak = weak_from_this();
    notifier->stopNotificationThen([weak, endSheetThenTellView] {
      if (auto self = weak.lock()) endSheetThenTellView(*self);
    });
    return;
  }
  if (notifier) notifier->stopNotification();
  onMainLoop(endSheetThenTellView);
}

void VQUtilityDirector::tellViewOfEnd(const platform::Notification& notification,
                                      std::uint64_t startsHeard) {
  // Counted before the view hears the end: a request the view starts now
  // is running once it has been told.
  if (endsTold_.load() < startsHeard) endsTold_.store(startsHeard);
  if (current_ != nullptr) current_->update(notification);
}

bool VQUtilityDirector::isRequestRunning() const { return startsHeard_.load() > endsTold_.load(); }

// ---- What the views ask.

std::int32_t VQUtilityDirector::modelID() const { return printerInfo_->modelID(); }

bool VQUtilityDirector::printerIsRemote_10_7() const { return printerInfo_->isRemote(); }

bool VQUtilityDirector::printerIsRemoteInteractive() const {
  return printerIsRemote_10_7() && !printerInfo_->isSimplex();
}

}  // namespace caretaker
