// The maintenance and setting jobs.
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <devicelink/VQUtilityJobManager.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/ppd.h>

#include <cstdlib>
#include <ctime>

namespace devicelink {
namespace {

// The current local time as "yyyyMMddHHmmss".
std::string localDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

bool queuePPDSays1(ppd_file_t* ppd, const char* keyword) {
  long value = 0;
  return ppd && VQUtilsGetLongValueSettingsWithPPD(ppd, keyword, &value) && value == 1;
}

}  // namespace

bool VQUtilityJobManager::startPrinterJob(VQCommandCreator& creator) {
  if (!sendDocument(creator.startJob(printerJobID_.c_str(), description_.c_str(),
                                     user_.empty() ? nullptr : user_.c_str(),
                                     computer_.empty() ? nullptr : computer_.c_str()),
                    /*waitDone=*/false))
    return false;
  // The read under way now may have begun before the printer took the
  // StartJob; the one after it has not.
  if (!responsesAvailable()) {
    ownStatusReadsFrom_ = status_->StatusReadCount() + 2;
    return true;
  }
  const int answer = checkTOLMResponse("StartJob");
  if (answer == 1) {
    ownStatusReadsFrom_ = status_->StatusReadCount() + 2;
    const platform::Value jobID = status_->CopyJobID("StartJob");
    if (jobID.isString() && !jobID.asString()->empty()) printerJobID_ = *jobID.asString();
    status_->RemovePacket("StartJob");
  }
  if (answer == -1) status_->NotifyPrinterModuleStatus(kModuleStatusStartJobRefused);
  if (answer == -1 || answer == 2) status_->RemovePacket("StartJob");
  return answer == 1;
}

bool VQUtilityJobManager::shiftMode(VQCommandCreator& creator) {
  const bool sent = sendDocument(creator.modeShift(printerJobID_.c_str()), true);
  return sent && (!responsesAvailable() || checkTOLMResponse("VendorCmd") != 0);
}

void VQUtilityJobManager::beginCommands() {
  status_->RemovePacket("GetStatus");
  status_->ResetQKStatus();
  status_->SetJobCancelCheckInfo(1);
}

void VQUtilityJobManager::endPrinterJob(VQCommandCreator& creator) {
  isPrinterJobValid_ = false;
  if (sendDocument(creator.endJob(printerJobID_.c_str()), true) && responsesAvailable()) {
    if (checkTOLMResponse("EndJob") != 0) status_->RemovePacket("EndJob");
  }
}

bool VQUtilityJobManager::startMaintenance(VQCommandCreator& creator, const std::string& response,
                                           bool successively) {
  bool failed = true;
  if (prologue()) {
    setJobIdentity();
    const bool usb =
        connection_->ConnectionType() == "usb" || connection_->ConnectionType() == "USB";
    if (isStatusAvailable_ && (!status_->PrinterHasQueue() || !usb)) waitForDeviceID();
    const bool sleeping = isStatusAvailable_ && printerSleeps();
    ssrResponse_ |= checkSSRResponse();
    if (ssrResponse_ & 1) {
      savePrinterInfoToPPD();
      if (!sleeping && (!status_->PrinterHasQueue() || !usb)) waitForIdle();
    }
    if (startPrinterJob(creator)) {
      isPrinterJobValid_ = true;
      bool going = true;
      if (isTOLM()) {
        platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
        const std::string date = localDateTime();
        const bool mismatchOff = queuePPDSays1(ppd.get(), "KLVQUTILForcePMDetection");
        const bool widthOff = queuePPDSays1(ppd.get(), "KLVQUTILPaperWidthDetection");
        const auto configuration = creator.setJobConfiguration(
            printerJobID_.c_str(), date.c_str(), mismatchOff ? ZEPUtilityCommandOff : nullptr,
            widthOff ? ZEPUtilityCommandOff : nullptr);
        if (sendDocument(configuration, false) && responsesAvailable()) {
          const int answer = checkTOLMResponse("SetJobConfiguration");
          if (answer != 0) status_->RemovePacket("SetJobConfiguration");
          going = answer == 1;
        }
      } else {
        going = shiftMode(creator);
      }
      if (going) {
        beginCommands();
        if ((ssrResponse_ & 1) || !stopRequested()) {
          const auto stream = creator.maintenance(printerJobID_.c_str());
          if (!stream || stream->empty()) {
            // Nothing to send for this command: no answer will come.
            failed = true;
          } else if (sendDocument(stream, true)) {
            failed = false;
            if (isTOLM() && responsesAvailable()) {
              const int answer = checkTOLMResponse(response);
              if (answer != 0) status_->RemovePacket(response);
              failed = answer != 1;
            }
            if (!failed && (ssrResponse_ & 1)) waitWhile({kCheckStarted}, true);
          }
        } else {
          failed = false;
        }
      }
      endPrinterJob(creator);
      if (ssrResponse_ & 1) waitWhile({kCheckStarted, kCheckJobRunning}, true);
    }
  }
  if (isStatusAvailable_ && !checkStateIs({kCheckJobDone})) {
    jobAborted_ = true;
    failed = true;
  }
  if (failed && !jobAborted_ && !jobCanceled()) jobAborted_ = true;
  epilogue(failed, successively);
  return jobDone_;
}

bool VQUtilityJobManager::startSetting(VQCommandCreator& creator) {
  bool failed = true;
  if (prologue()) {
    setJobIdentity();
    if (isStatusAvailable_ && !status_->PrinterHasQueue()) waitForDeviceID();
    const bool sleeping = isStatusAvailable_ && printerSleeps();
    ssrResponse_ |= checkSSRResponse();
    if (ssrResponse_ & 1) {
      savePrinterInfoToPPD();
      if (!sleeping && !status_->PrinterHasQueue()) waitForIdle();
    }
    if (startPrinterJob(creator)) {
      isPrinterJobValid_ = true;
      bool going = true;
      if (!isTOLM()) going = shiftMode(creator);
      if (going) {
        beginCommands();
        const auto stream = creator.setting(printerJobID_.c_str());
        if (isTOLM()) {
          failed = false;
          if (stream && !stream->empty() && sendDocument(stream, true) && responsesAvailable()) {
            const int answer = checkTOLMResponse("SetConfiguration");
            if (answer != 0) {
              status_->RemovePacket("SetConfiguration");
              failed = answer != 1;
            }
          }
        } else {
          failed = stream && !stream->empty() && !sendDocument(stream, true);
        }
      }
      endPrinterJob(creator);
    }
  }
  if (failed && !jobCanceled()) jobAborted_ = true;
  if (failed) waitForCancel();
  if (isSNMPAvailable_) connection_->EndWrite();
  epilogue(false, false);
  return jobDone_;
}

}  // namespace devicelink
