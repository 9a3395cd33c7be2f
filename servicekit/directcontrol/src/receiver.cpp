// The direct-control receiver: loading the plug-in, forwarding a request,
// cancelling, and ending.
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "platform/core/paths.h"
#include "platform/core/plugin.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

std::shared_ptr<VQPrinterRequestReceiverPC2> VQPrinterRequestReceiverPC2::initWithModelID(
    std::int16_t modelID, const Text& printerID, std::int32_t debugMode,
    VQPrinterReceiverHandler* handler, std::shared_ptr<PrintingSystem> system) {
  std::shared_ptr<VQPrinterRequestReceiverPC2> receiver(
      new VQPrinterRequestReceiverPC2(modelID, printerID, debugMode, std::move(system), handler));
  receiver->setUp(handler);
  return receiver;
}

VQPrinterRequestReceiverPC2::VQPrinterRequestReceiverPC2(std::int16_t modelID,
                                                         const Text& printerID,
                                                         std::int32_t debugMode,
                                                         std::shared_ptr<PrintingSystem> system,
                                                         const VQPrinterReceiverHandler* dispatcher)
    : VQPrinterRequestReceiver2(modelID, printerID, std::move(system), dispatcher),
      debugMode_(debugMode) {}

std::string VQPrinterRequestReceiverPC2::pluginNotificationName() const {
  return printerID().value_or("") + "updateZEPUtilityPrinter";
}

void VQPrinterRequestReceiverPC2::setUp(VQPrinterReceiverHandler* handler) {
  setZep_handlerObject(handler);
  const Text& queue = printerID();
  mediaUpdateManager_ = ZEPMediaUpdateManager::initWithQueName(
      queue, zep_modelID(), ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(queue));
  xpcHandler_ = ZEPXPCServiceHandler::initWithQueueName(queue);
  xpcHandler_->setZep_delegate(weak_from_this());
  relayThread_ = std::thread([this] { relayLoop(); });

  auto& center = platform::NotificationCenter::defaultCenter();
  pluginObserver_ = platform::ScopedObserver(
      center, center.addObserver(pluginNotificationName(), nullptr,
                                 [this](const platform::Notification& notification) {
                                   zepPrinterMediaUpdate(notification);
                                 }));

  // A missing bundle, principal class or interface leaves the receiver
  // without plug-in object: its requests then answer NO.
  auto plugin = platform::createPrincipalObject<ZEPUtilityPrinterControl>(
      platform::resolvePath(kUtilityControlPluginPath));
  if (!plugin) return;
  std::shared_ptr<ZEPUtilityPrinterControl> controller = std::move(plugin).value();
  // What the plug-in posts while it is made (a deleted queue) comes before
  // it is this receiver's plug-in, and is not relayed.
  controller->initWithModelID(zep_modelID(), queue.value_or(""), pluginNotificationName(),
                              debugMode_ == 1);
  printerController_ = std::move(controller);
  controllerIdentity_.store(printerController_.get());
}

VQPrinterRequestReceiverPC2::~VQPrinterRequestReceiverPC2() { shutDown(); }

void VQPrinterRequestReceiverPC2::shutDown() {
  {
    // The update's end is posted before the receiver lets its dispatcher go.
    std::lock_guard lock(endingLock_);
    if (endingThread_.joinable()) {
      // An observer of that end may end this receiver from its thread.
      if (endingThread_.get_id() == std::this_thread::get_id())
        endingThread_.detach();
      else
        endingThread_.join();
    }
  }
  VQPrinterRequestReceiver2::shutDown();
  jobCanceled_.store(true);
  pluginObserver_.reset();  // waits for deliveries in progress
  {
    std::lock_guard lock(relayLock_);
    relayStopping_ = true;
    relayQueue_.clear();
  }
  relayWake_.notify_all();
  if (relayThread_.joinable()) {
    // The relay may end this receiver from an observer of its own post.
    if (relayThread_.get_id() == std::this_thread::get_id())
      relayThread_.detach();
    else
      relayThread_.join();
  }
  if (xpcHandler_) xpcHandler_->stopAuthorizationTimer();
}

void VQPrinterRequestReceiverPC2::postInvalidQueue() {
  // The dispatcher never sets a job title here: the notification has no text.
  sendNotifyWithMessageKey(jobTitle(), kEventError, 0, kZEPPMStatusQueueInvalid);
}

bool VQPrinterRequestReceiverPC2::forward(
    int jobType, const std::function<bool(ZEPUtilityPrinterControl&)>& call,
    const std::function<void()>& recordHistory) {
  if (!claim(Activity::Request)) return false;
  jobCanceled_.store(false);
  bool started = false;
  if (isPrinterIDValid()) {
    // The plug-in posts its own start at once; it is relayed after this
    // request's start notification.
    holdRelay();
    bool running = false;
    if (jobType == kJobTypeStatus) {
      // A status read answers nothing: it runs when the plug-in announced it.
      started = printerController_ != nullptr;
      running = pluginAnnounced([&](ZEPUtilityPrinterControl& c) { call(c); });
    } else {
      started = running = printerController_ && call(*printerController_);
    }
    if (started) sendStartNotification(jobType);
    // Nothing runs until the plug-in's end signal: the receiver is free again.
    if (!running) release(Activity::Request);
    releaseRelay();
  } else {
    postInvalidQueue();
    release(Activity::Request);
  }
  recordHistory();
  return started;
}

void VQPrinterRequestReceiverPC2::cancelJob() {
  jobCanceled_.store(true);
  {
    // Whatever runs ends here: the plug-in posts no end for an operation it
    // cancelled, and runs the next one only after it.
    std::lock_guard lock(activityLock_);
    activity_ = Activity::Idle;
  }
  if (xpcHandler_) xpcHandler_->stopAuthorizationTimer();
  if (printerController_) printerController_->printerCancelJob();
  sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusCancelled);
}

void VQPrinterRequestReceiverPC2::cancelProcess() {
  jobCanceled_.store(true);
  release(Activity::MediaFlow);
  if (xpcHandler_) xpcHandler_->stopAuthorizationTimer();
  sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusEnded);
}

void VQPrinterRequestReceiverPC2::terminateHelperTool() {
  if (xpcHandler_) xpcHandler_->terminateHelperTool();
}

}  // namespace servicekit
