// The media check: the printer's media-database header read through the
// plug-in and compared with the one in the queue's PPD.
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {
namespace {

// The media area code that stands for "no area".
constexpr std::int16_t kNoMediaArea = 10;

// Whether two headers differ: their dates, else their areas (a failed read
// or an area of "none" on either side is no difference).
bool headersDiffer(POPHeaderAccessorBase& printer, POPHeaderAccessorBase& installed) {
  long long printerDate = 0, installedDate = 0;
  if (printer.GetModifiedDate(&printerDate) != 0 || installed.GetModifiedDate(&installedDate) != 0)
    return false;
  if (printerDate != installedDate) return true;
  std::int16_t printerArea = 0, installedArea = 0;
  if (printer.GetMediaArea(&printerArea) != 0 || installed.GetMediaArea(&installedArea) != 0)
    return false;
  if (printerArea == kNoMediaArea || installedArea == kNoMediaArea) return false;
  return printerArea != installedArea;
}

}  // namespace

std::shared_ptr<ZEPMediaUpdateManager> VQPrinterRequestReceiverPC2::ensureManager() {
  std::lock_guard lock(flowLock_);
  if (!mediaUpdateManager_) {
    const Text& queue = printerID();
    mediaUpdateManager_ = ZEPMediaUpdateManager::initWithQueName(
        queue, zep_modelID(), ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(queue));
  }
  return mediaUpdateManager_;
}

bool VQPrinterRequestReceiverPC2::zep_isPopDateDifference() const {
  std::lock_guard lock(flowLock_);
  return isPopDateDifference_;
}

bool VQPrinterRequestReceiverPC2::checkMediaUpdate() {
  if (!claim(Activity::MediaFlow)) return false;
  jobCanceled_.store(false);
  if (!isPrinterIDValid()) {
    release(Activity::MediaFlow);
    postInvalidQueue();
    return false;
  }
  sendStartNotification(kJobTypeMediaCheck);
  printerUpdateHistory(ZEPUtilityCheckUpdateMedia);
  {
    std::lock_guard lock(flowLock_);
    isPopDateDifference_ = false;
  }
  if (printerController_) printerController_->printerUpdatePopHeader();
  return true;
}

void VQPrinterRequestReceiverPC2::zepEndCheckMediaUpdateWithInfo() {
  const std::optional<platform::Data> header = popHeader();
  bool difference = false;
  if (header) {
    const auto manager = ensureManager();
    if (manager && manager->savePopHeader(&*header)) {
      const auto folder = manager->temporaryContainerPath();
      const std::string saveName = ZEPMediaUpdateManager::popHeaderSaveName();
      const auto ppdPath = manager->zepPPDResolveLinkPathWithQueName(printerID());
      platform::ppd::File ppd = platform::ppd::open(ppdPath ? ppdPath->c_str() : nullptr);
      if (folder && ppd) {
        const char* files[] = {folder->c_str(), saveName.c_str()};
        const MediaUpdateAccessorMakers& makers = manager->accessorMakers();
        auto printerHeader = makers.headerForFiles(files, 2, std::nullopt);
        auto installedHeader = makers.headerForPPD(ppd.get());
        if (printerHeader && installedHeader)
          difference = headersDiffer(*printerHeader, *installedHeader);
      }
    }
  }
  if (jobCanceled_.load()) return;
  {
    std::lock_guard lock(flowLock_);
    isPopDateDifference_ = difference;
  }
  release(Activity::MediaFlow);
  // Without a header the check ends without a word.
  if (header) sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusEnded);
}

}  // namespace servicekit
