// One request at a time: what the receiver runs, whether the plug-in took
// an operation, and the thread that ends a media update.
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

bool VQPrinterRequestReceiverPC2::claim(Activity what) {
  std::lock_guard lock(activityLock_);
  if (activity_ != Activity::Idle) return false;
  activity_ = what;
  return true;
}

void VQPrinterRequestReceiverPC2::release(Activity what) {
  std::lock_guard lock(activityLock_);
  if (activity_ != what) return;
  activity_ = Activity::Idle;
}

bool VQPrinterRequestReceiverPC2::pluginAnnounced(
    const std::function<void(ZEPUtilityPrinterControl&)>& call) {
  if (!printerController_) return false;
  auto posts = [this] {
    std::lock_guard lock(relayLock_);
    return pluginPosts_;
  };
  const std::uint64_t before = posts();
  call(*printerController_);
  return posts() > before;
}

void VQPrinterRequestReceiverPC2::endUpdateOnItsOwnThread() {
  std::lock_guard lock(endingLock_);
  if (endingThread_.joinable()) endingThread_.join();  // the last update's, long done
  endingThread_ = std::thread([this] {
    release(Activity::MediaFlow);
    if (!jobCanceled_.load())
      sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusEnded);
  });
}

}  // namespace servicekit
