// The relay of the plug-in's notifications: the observer hands each one of
// this receiver's plug-in object to the relay thread, which passes them on
// in the order they arrived.
#include <devicelink/UtilityKeys.h>
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {
namespace {

bool isMediaResourceJob(const Text& job) {
  return job == ZEPUtilityUpdatePopHeader || job == ZEPUtilityUpdateMDX ||
         job == ZEPUtilityUpdateMDN || job == ZEPUtilityUpdateICCProfile;
}

}  // namespace

void VQPrinterRequestReceiverPC2::zepPrinterMediaUpdate(
    const platform::Notification& notification) {
  // Another plug-in object may post under the same name.
  const void* controller = controllerIdentity_.load();
  if (controller == nullptr || notification.sender != controller) return;
  {
    std::lock_guard lock(relayLock_);
    if (relayStopping_) return;
    ++pluginPosts_;
    relayQueue_.push_back(notification.userInfo);
  }
  relayWake_.notify_all();
}

void VQPrinterRequestReceiverPC2::relayLoop() {
  for (;;) {
    platform::Dictionary userInfo;
    {
      std::unique_lock lock(relayLock_);
      relaying_ = false;
      relayWake_.notify_all();
      relayWake_.wait(lock,
                      [&] { return relayStopping_ || (!relayQueue_.empty() && relayHolds_ == 0); });
      if (relayStopping_) return;
      userInfo = std::move(relayQueue_.front());
      relayQueue_.pop_front();
      relaying_ = true;
    }
    zepPrinterMediaNotification(userInfo);
  }
}

void VQPrinterRequestReceiverPC2::holdRelay() {
  std::lock_guard lock(relayLock_);
  ++relayHolds_;
}

void VQPrinterRequestReceiverPC2::releaseRelay() {
  {
    std::lock_guard lock(relayLock_);
    --relayHolds_;
  }
  relayWake_.notify_all();
}

void VQPrinterRequestReceiverPC2::waitForRelay() {
  std::unique_lock lock(relayLock_);
  relayWake_.wait(lock, [&] { return relayStopping_ || (relayQueue_.empty() && !relaying_); });
}

namespace {
std::vector<std::string> textsIn(const platform::Value& value) {
  std::vector<std::string> texts;
  if (const platform::Array* list = value.asArray())
    for (const platform::Value& item : *list)
      if (item.isString()) texts.push_back(item.stringValue());
  return texts;
}
}  // namespace

void VQPrinterRequestReceiverPC2::takePostedStatus(const platform::Value& reasons,
                                                   const platform::Value& markerNames) {
  VQPrinterReceiverHandler* handler = zep_handlerObject();
  if (handler == nullptr || !reasons.asArray() || jobCanceled_.load()) return;
  // The command-job receiver keeps the values the maintenance object
  // hands out on either path.
  handler->zep_receiverCF2().zepPrinterTakePostedStatus(textsIn(reasons), textsIn(markerNames));
}

void VQPrinterRequestReceiverPC2::zepPrinterMediaNotification(
    const platform::Dictionary& userInfo) {
  if (const platform::Value* reasons = userInfo.find(ZEPUtilityPrinterStateReasons)) {
    // The values of a completed status read, before its end.
    takePostedStatus(*reasons, userInfo.get(ZEPUtilityPrinterMarkerNames));
    return;
  }
  if (!userInfo.empty()) {
    // A status of the running operation.
    const platform::Value* status = userInfo.find(ZEPUtilityStatusCode);
    if (status == nullptr || jobCanceled_.load()) return;
    const int statusCode = status->int32Value();
    const platform::Value& messageValue = userInfo.get(ZEPUtilityStatusMessage);
    const Text message = messageValue.isString() ? Text(messageValue.stringValue()) : std::nullopt;
    const int eventCode = userInfo.get(ZEPUtilityEventCode).int32Value();
    if (statusCode != 0) {
      sendNotifyWithMessageKey(message, eventCode, statusCode, kZEPPMStatusError);
    } else if (printerHistoryActionAtIndex(0) == ZEPUtilityUpdateMedia &&
               isMediaResourceJob(printerCurrentJob())) {
      // A step of a media update: its own text and progress.
      const platform::Dictionary progress{{ZEPPMStatusCustomInfo_Progress, platform::Value(0.0f)}};
      sendNotifyWithMessageKey(defaultMessageWithJobType(kJobTypeMediaUpdate), eventCode, 0,
                               kZEPPMStatusProgress, &progress);
    } else {
      sendNotifyWithMessageKey(message, eventCode, 0, kZEPPMStatusProgress);
    }
    return;
  }

  // An operation of the plug-in ended.
  const Text keyword = printerHistoryActionAtIndex(0);
  if (!keyword) return;
  if (*keyword == ZEPUtilityCheckUpdateMedia) {
    zepEndCheckMediaUpdateWithInfo();
    return;
  }
  if (*keyword == ZEPUtilityUpdateMedia) {
    const Text job = printerCurrentJob();
    if (job == ZEPUtilityUpdatePopHeader)
      zepEndUpdateMediaPopHeader();
    else if (job == ZEPUtilityUpdateMDX)
      zepEndUpdateMediaMDX();
    else if (job == ZEPUtilityUpdateMDN)
      zepEndUpdateMediaMDN();
    else if (job == ZEPUtilityUpdateICCProfile)
      zepEndUpdateMediaICC();
    return;
  }
  // The end of an ordinary request is announced as the command-job path
  // announces it; a correction ends through its command job, and a
  // cancelled request has had its cancel notification.
  if (*keyword == ZEPUtilityCorrectMedia) return;
  release(Activity::Request);
  if (!jobCanceled_.load())
    sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusEnded);
}

}  // namespace servicekit
