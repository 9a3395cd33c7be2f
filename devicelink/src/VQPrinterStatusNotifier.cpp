/*
 * Posts a printer's status to the default notification center under one optional name and
 * remembers the latest error dictionaries. Printer events enter through ZEPNotificationProcUT,
 * which translates them and hands them to notifyStatus; that passes them on only while the
 * notifying flag is set. The flag and the two stored errors are guarded by notificationLock_,
 * which is released before a post, so an observer may call back into the notifier without
 * deadlock.
 */
#include <devicelink/UtilityKeys.h>
#include <devicelink/VQPrinterStatusNotifier.h>
#include <platform/core/notification_center.h>
#include <printerio/TQKStatusNotification.h>

namespace devicelink {

VQPrinterStatusNotifier::VQPrinterStatusNotifier(std::optional<std::string> notificationName)
    : notificationName_(std::move(notificationName)) {}

// Switches on notifyStatus and postStatusReasons. The mutex is held just for the assignment, so
// nothing stays locked on return.
void VQPrinterStatusNotifier::lockNotification() {
  std::lock_guard lock(notificationLock_);
  isNotifying_ = true;
}

void VQPrinterStatusNotifier::unlockNotification() {
  std::lock_guard lock(notificationLock_);
  isNotifying_ = false;
}

bool VQPrinterStatusNotifier::isNotifying() const {
  std::lock_guard lock(notificationLock_);
  return isNotifying_;
}

// Posts whatever isNotifying_ says. Without a dictionary the default error is cleared, a current
// error set earlier stays, and nothing is posted.
void VQPrinterStatusNotifier::startNotification(const std::optional<platform::Dictionary>& start) {
  {
    std::lock_guard lock(notificationLock_);
    defaultError_ = start;
    if (start) currentError_ = start;
  }
  if (start) post(*start);
}

void VQPrinterStatusNotifier::notifyStatus(const platform::Dictionary& status) {
  {
    std::lock_guard lock(notificationLock_);
    if (!isNotifying_) return;
    currentError_ = status;
  }
  post(status);
}

void VQPrinterStatusNotifier::postStatusReasons(const std::vector<std::string>& reasons,
                                                const std::vector<std::string>& markerNames) {
  if (!isNotifying()) return;
  const auto arrayOf = [](const std::vector<std::string>& texts) {
    platform::Array list;
    for (const std::string& text : texts) list.emplace_back(text);
    return platform::Value(std::move(list));
  };
  post(platform::Dictionary{{ZEPUtilityPrinterStateReasons, arrayOf(reasons)},
                            {ZEPUtilityPrinterMarkerNames, arrayOf(markerNames)}});
}

void VQPrinterStatusNotifier::stopNotification() {
  bool notifying;
  {
    std::lock_guard lock(notificationLock_);
    defaultError_.reset();
    currentError_.reset();
    // Read in the same locked section that clears the errors, so the decision to post matches the
    // state that was cleared.
    notifying = isNotifying_;
  }
  if (notifying) post(platform::Dictionary{});
}

// Does not ask isNotifying_. An absent dictionary clears the current error and goes out as an
// empty one.
void VQPrinterStatusNotifier::vqPrinterStatusNotifierNotify(
    const std::optional<platform::Dictionary>& userInfo) {
  {
    std::lock_guard lock(notificationLock_);
    currentError_ = userInfo;
  }
  post(userInfo.value_or(platform::Dictionary{}));
}

void VQPrinterStatusNotifier::post(const platform::Dictionary& userInfo) {
  // Without a name the stored errors still change, but nobody is told.
  if (!notificationName_) return;
  platform::NotificationCenter::defaultCenter().post(*notificationName_, this, userInfo);
}

std::optional<platform::Dictionary> VQPrinterStatusNotifier::defaultError() const {
  std::lock_guard lock(notificationLock_);
  return defaultError_;
}

std::optional<platform::Dictionary> VQPrinterStatusNotifier::currentError() const {
  std::lock_guard lock(notificationLock_);
  return currentError_;
}

int ZEPNotificationProcUT(void* context, const platform::Value& event, platform::Value*) {
  auto* notifier = static_cast<VQPrinterStatusNotifier*>(context);
  if (!notifier || !event.isDictionary()) return 0;
  const std::int64_t code = event[printerio::kZEPEventCodeKey].intValue();
  const std::int64_t statusKey = event[printerio::ZEPErrorStatusKey()].intValue();
  // Clearing reasons gives 3 and an error gives 1; setting reasons gives 1 for status key 4 and 2
  // for another key. Other codes keep 0.
  std::int64_t eventCode = 0;
  if (code == printerio::kZEPEventClearReasons)
    eventCode = 3;
  else if (code == printerio::kZEPEventSetReasons)
    eventCode = statusKey == 4 ? 1 : 2;
  else if (code == printerio::kZEPEventError)
    eventCode = 1;
  platform::Dictionary status{{kZEPUtilityEventCode, eventCode}};
  if (const platform::Value* errorCode = event.asDictionary()->find(printerio::kZEPErrorCodeKey))
    status.set(kZEPUtilityStatusCode, *errorCode);
  // The text is required: an event without it is dropped, while a missing error code merely leaves
  // that key out.
  const platform::Value* text = event.asDictionary()->find(printerio::kZEPErrorTextKey);
  if (!text) return 0;
  status.set(kZEPUtilityStatusMessage, *text);
  notifier->notifyStatus(status);
  return 0;
}

}  // namespace devicelink
