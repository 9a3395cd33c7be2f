// The dispatcher: receivers made on first need, the notification target, the
// action history and the validity test.
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

// Answers for one print queue and hands its requests to one of two receivers, picked afresh for
// each rule-based request by whether the queue is a driver queue at that moment. The constructor
// records the queue's device URI once, and the validity test compares the live URI with that
// record. Receivers are made lazily under receiversLock_, while lock_ guards the notification
// target and the action history. Receivers reach back through printerUpdateHistory and sendNotify,
// so both history entries and status posts pass through this object whichever receiver served the
// request.
std::unique_ptr<VQPrinterReceiverHandler> VQPrinterReceiverHandler::initWithModelID(
    std::int16_t modelID, const Text& printerID, const void* maintenanceObject,
    std::int32_t debugMode) {
  return std::unique_ptr<VQPrinterReceiverHandler>(
      new VQPrinterReceiverHandler(modelID, printerID, maintenanceObject, debugMode));
}

VQPrinterReceiverHandler::VQPrinterReceiverHandler(std::int16_t modelID, const Text& printerID,
                                                   const void* maintenanceObject,
                                                   std::int32_t debugMode)
    : modelID_(modelID),
      debugMode_(debugMode),
      queueName_(printerID),
      maintenanceObject_(maintenanceObject),
      system_(printingSystem()) {
  // Read once and kept, so that isPrinterIDValid can later notice a queue that was moved to
  // another device. Without a queue name it stays null, and the object never counts as valid.
  deviceURI_ = queueName_ ? system_->deviceURI(*queueName_) : std::nullopt;
}

VQPrinterReceiverHandler::~VQPrinterReceiverHandler() {
  // The receivers' threads post through this object: they end while it is
  // still whole.
  std::shared_ptr<VQPrinterRequestReceiverCF2> cf2;
  std::shared_ptr<VQPrinterRequestReceiverPC2> pc2;
  {
    // Only the moves are made under the lock. shutDown runs after its release, because a receiver
    // thread that needs receiversLock_ on its way out would otherwise wait for the destructor.
    std::lock_guard lock(receiversLock_);
    cf2 = std::move(receiverCF2_);
    pc2 = std::move(receiverPC2_);
  }
  if (pc2) pc2->shutDown();
  if (cf2) cf2->shutDown();
}

Text VQPrinterReceiverHandler::zepDeviceURIWithQueueName(const Text& queueName) {
  if (!queueName) return std::nullopt;
  // Asks for the URI as it is now and not for the recorded one, so the two can differ once a queue
  // has moved.
  return printingSystem()->deviceURI(*queueName);
}

// --- notification target ----------------------------------------------------------

void VQPrinterReceiverHandler::setNotificationName(const Text& name) {
  // Null leaves the earlier name in place, so a name once set can't be taken back through here.
  if (!name) return;
  std::lock_guard lock(lock_);
  notificationName_ = name;
}

void VQPrinterReceiverHandler::setNotificationCenter(platform::NotificationCenter* center) {
  if (center == nullptr) return;
  std::lock_guard lock(lock_);
  notificationCenter_ = center;
}

Text VQPrinterReceiverHandler::notificationName() const {
  std::lock_guard lock(lock_);
  return notificationName_;
}

platform::NotificationCenter* VQPrinterReceiverHandler::notificationCenter() const {
  std::lock_guard lock(lock_);
  return notificationCenter_;
}

bool VQPrinterReceiverHandler::sendNotify(const platform::Dictionary& status) {
  // Both values are copied under the lock and the post is made without it. An observer that runs
  // during the post can then read the history or change the target without meeting a lock its own
  // thread holds.
  Text name;
  platform::NotificationCenter* center = nullptr;
  {
    std::lock_guard lock(lock_);
    name = notificationName_;
    center = notificationCenter_;
  }
  if (!name || center == nullptr) return false;
  center->post(*name, maintenanceObject_, status);
  return true;
}

// --- action history ------------------------------------------------------------------

void VQPrinterReceiverHandler::printerUpdateHistory(const std::string& keyword,
                                                    const platform::Value& param) {
  platform::Dictionary entry{{ZEPPrinterHistoryAction, keyword}};
  // A null parameter leaves the key out, but an empty dictionary is stored, so the two read back
  // differently.
  if (!param.isNull()) entry.set(ZEPPrinterHistoryParam, param);
  std::lock_guard lock(lock_);
  // A full history gives up its oldest entry, so it always holds the six
  // newest requests.
  while (actionHistory_.size() >= kActionHistoryCapacity) actionHistory_.pop_back();
  // Index 0 is the newest entry. When a seventh request arrives, the loop first drops request1,
  // which leaves request7 to request2 at indexes 0 to 5.
  actionHistory_.push_front(std::move(entry));
}

Text VQPrinterReceiverHandler::printerHistoryActionAtIndex(std::size_t index) const {
  std::lock_guard lock(lock_);
  if (index >= actionHistory_.size()) return std::nullopt;
  const platform::Value& action = actionHistory_[index].get(ZEPPrinterHistoryAction);
  return action.isString() ? Text(action.stringValue()) : std::nullopt;
}

// A null result means either an index past the end or a request recorded without a parameter.
// printerHistoryActionAtIndex tells them apart, as it gives null only for the first.
platform::Value VQPrinterReceiverHandler::printerHistoryParamAtIndex(std::size_t index) const {
  std::lock_guard lock(lock_);
  if (index >= actionHistory_.size()) return {};
  return actionHistory_[index].get(ZEPPrinterHistoryParam);
}

// --- validity -------------------------------------------------------------------------------

bool VQPrinterReceiverHandler::isPrinterIDValid() {
  if (!queueName_ || !deviceURI_) return false;
  // A removed queue gives no URI and a moved one gives a different URI, so both fail the test
  // below.
  const Text now = system_->deviceURI(*queueName_);
  return now && isSupportConnectionWithDeviceURI(now) && *now == *deviceURI_;
}

// --- receivers --------------------------------------------------------------------------------

bool VQPrinterReceiverHandler::usesCommandJobs() {
  // Not cached: the answer can change during the object's life, for instance to false when the
  // queue is deleted.
  return queueName_ && system_->isDriverQueue(*queueName_);
}

VQPrinterRequestReceiver2& VQPrinterReceiverHandler::receiverByRule() {
  if (usesCommandJobs()) return zep_receiverCF2();
  return zep_receiverPC2();
}

VQPrinterRequestReceiverCF2& VQPrinterReceiverHandler::zep_receiverCF2() {
  std::lock_guard lock(receiversLock_);
  // Test and creation share one lock, so two threads asking at the same time get the same
  // receiver.
  if (!receiverCF2_)
    receiverCF2_ = VQPrinterRequestReceiverCF2::initWithModelID(modelID_, queueName_, debugMode_,
                                                                this, system_);
  return *receiverCF2_;
}

VQPrinterRequestReceiverPC2& VQPrinterReceiverHandler::zep_receiverPC2() {
  std::lock_guard lock(receiversLock_);
  if (!receiverPC2_)
    receiverPC2_ = VQPrinterRequestReceiverPC2::initWithModelID(modelID_, queueName_, debugMode_,
                                                                this, system_);
  return *receiverPC2_;
}

std::shared_ptr<VQPrinterRequestReceiverPC2> VQPrinterReceiverHandler::existingReceiverPC2() const {
  // Looks without creating: null says that nothing has needed this receiver yet. The shared
  // pointer keeps the receiver alive while the caller uses it.
  std::lock_guard lock(receiversLock_);
  return receiverPC2_;
}

}  // namespace servicekit
