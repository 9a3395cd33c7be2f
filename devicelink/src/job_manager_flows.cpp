// The maintenance and setting jobs.
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityJobManager.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/ppd.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "printer_busy_reason.h"

namespace devicelink {
namespace {

// The current local time as "yyyyMMddHHmmss".
std::string localDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Fourteen digits and the terminating null need 15 bytes: 5 March 2024, 07:08:09 gives
  // "20240305070809".
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

// A null PPD, an absent keyword and any value other than 1 all give false, so a caller need not
// check that the PPD opened.
bool queuePPDSays1(ppd_file_t* ppd, const char* keyword) {
  long value = 0;
  return ppd && VQUtilsGetLongValueSettingsWithPPD(ppd, keyword, &value) && value == 1;
}

}  // namespace

// Returns true when the printer answers 1, or when no answer can be read and the document was
// sent. Of the other answers, -1 is also reported to the user, while 2 just returns false with its
// packet dropped and 0 returns false with the packet left in place.
bool VQUtilityJobManager::zepJobManagerStartJob(VQCommandCreator& creator,
                                                const std::string& printerJobID,
                                                const std::string& description,
                                                const std::string& user,
                                                const std::string& computer) {
  // In the command filter a printer that another client holds answers
  // "Busy": the filter asks again while the queue shows the printer busy,
  // until the printer takes the job or the filter gives the request up (a
  // cancel). Waiting for a cancel instead would keep the job processing for
  // ever, since nobody watches it there.
  PrinterBusyReason busy(jobType_ == kJobTypeCommandFilter);
  for (bool first = true;; first = false) {
    if (!first && !pauseBeforeStartJobAgain()) return false;
    if (!sendDocument(creator.startJob(printerJobID.c_str(), description.c_str(),
                                       user.empty() ? nullptr : user.c_str(),
                                       computer.empty() ? nullptr : computer.c_str()),
                      /*waitDone=*/false))
      return false;
    // The read under way now may have begun before the printer took the
    // StartJob; the one after it has not.
    if (!zepJobManagerIsResponseAvailable()) {
      // With 7 reads counted, read 8 may already be under way, so read 9 is the first sure to have
      // begun after StartJob.
      ownStatusReadsFrom_ = status_->StatusReadCount() + 2;
      return true;
    }
    const int answer = zepJobManagerCheckTOLMResponse("StartJob");
    // The answer's text is looked up under "StartJob", so this test has to come before the packet
    // is removed. A refusal with any other text falls through and is reported below.
    if (answer == -1 && busy.asksAgain() && !stopRequested() &&
        status_->CopyResponseString("StartJob").stringValue() == kStartJobBusyAnswer) {
      status_->RemovePacket("StartJob");
      busy.stand();
      continue;
    }
    if (answer == 1) {
      ownStatusReadsFrom_ = status_->StatusReadCount() + 2;
      const platform::Value jobID = status_->CopyJobID("StartJob");
      // The printer's own ID replaces ours only when it is a non-empty string; the later documents
      // and EndJob then carry it. Callers pass printerJobID_ itself by reference, so this also
      // changes the printerJobID parameter, which nothing below reads again.
      if (jobID.isString() && !jobID.asString()->empty()) printerJobID_ = *jobID.asString();
      status_->RemovePacket("StartJob");
    }
    if (answer == -1) status_->NotifyPrinterModuleStatus(kModuleStatusStartJobRefused);
    if (answer == -1 || answer == 2) status_->RemovePacket("StartJob");
    return answer == 1;
  }
}

// Waits out the retry interval in short pauses, so a stop ends the wait after at most one more
// pause. The last check catches a stop that came during the final pause.
bool VQUtilityJobManager::pauseBeforeStartJobAgain() {
  const auto until = clock_->now() + kStartJobRetryInterval;
  while (clock_->now() < until) {
    if (stopRequested()) return false;
    pause(false);
  }
  return !stopRequested();
}

// Any nonzero answer lets the job go on, even -1; only 0 or a failed send stops it.
// SetJobConfiguration is stricter and needs exactly 1.
bool VQUtilityJobManager::zepJobManagerModeShift_1(VQCommandCreator& creator,
                                                   const std::string& printerJobID) {
  const bool sent = sendDocument(creator.modeShift(printerJobID.c_str()), true);
  return sent && (!zepJobManagerIsResponseAvailable() ||
                  zepJobManagerCheckTOLMResponse("VendorCmd") != 0);
}

// A PPD value of 1 sends an explicit Off for that detection; otherwise null is passed. Without a
// PPD the document is still built, with the date and two nulls.
std::optional<CommandBytes> VQUtilityJobManager::zepJobManagerSetJobConfiguration(
    VQCommandCreator& creator, const std::string& printerJobID) {
  platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
  const std::string date = localDateTime();
  const bool mismatchOff = queuePPDSays1(ppd.get(), "KLVQUTILForcePMDetection");
  const bool widthOff = queuePPDSays1(ppd.get(), "KLVQUTILPaperWidthDetection");
  return creator.setJobConfiguration(printerJobID.c_str(), date.c_str(),
                                     mismatchOff ? ZEPUtilityCommandOff : nullptr,
                                     widthOff ? ZEPUtilityCommandOff : nullptr);
}

// Runs once the printer's job is open and just before its main document, so status held from
// earlier is dropped before the commands go out.
void VQUtilityJobManager::beginCommands() {
  status_->RemovePacket("GetStatus");
  status_->ResetQKStatus();
  status_->SetJobCancelCheckInfo(1);
}

// Called whenever StartJob succeeded, even if a later step failed. The answer is only cleared
// away: it has no effect on the caller's result.
void VQUtilityJobManager::endPrinterJob(VQCommandCreator& creator) {
  isPrinterJobValid_ = false;
  if (sendDocument(creator.endJob(printerJobID_.c_str()), true) &&
      zepJobManagerIsResponseAvailable()) {
    if (zepJobManagerCheckTOLMResponse("EndJob") != 0) status_->RemovePacket("EndJob");
  }
}

bool VQUtilityJobManager::zepJobManagerStartMaintenance(VQCommandCreator& creator,
                                                        const std::string& response,
                                                        bool successively) {
  // Starts as true so that every path that never gets the maintenance document through counts as a
  // failure.
  bool failed = true;
  bool unsupported = false;
  bool printerError = false;
  if (prologue()) {
    setJobIdentity();
    const bool usb = zepJobManagerIsUSB();
    // The device ID is skipped only for a printer that has a queue and is on USB. The idle wait
    // below follows the same rule and is also skipped for a sleeping printer.
    if (isStatusAvailable_ && (!status_->PrinterHasQueue() || !usb)) waitForDeviceID();
    const bool sleeping = isStatusAvailable_ && printerSleeps();
    ssrResponse_ |= zepJobManagerCheckSSRResponseWithTarget();
    if (ssrResponse_ & 1) {
      zepJobManagerSavePrinterInfoToPPD();
      if (!sleeping && (!status_->PrinterHasQueue() || !usb)) waitForIdle();
    }
    if (zepJobManagerStartJob(creator, printerJobID_, description_, user_, computer_)) {
      isPrinterJobValid_ = true;
      bool going = true;
      if (isTOLM()) {
        const auto configuration = zepJobManagerSetJobConfiguration(creator, printerJobID_);
        // Only an answer other than 1 stops the job here; if the send fails or no answer can be
        // read, going stays true and the maintenance document still follows.
        if (sendDocument(configuration, false) && zepJobManagerIsResponseAvailable()) {
          const int answer = zepJobManagerCheckTOLMResponse("SetJobConfiguration");
          if (answer != 0) status_->RemovePacket("SetJobConfiguration");
          going = answer == 1;
        }
      } else {
        going = zepJobManagerModeShift_1(creator, printerJobID_);
      }
      if (going) {
        beginCommands();
        // The document is held back only when a stop was asked for and bit 1 of ssrResponse_ is
        // clear. That case is not counted as a failure here.
        if ((ssrResponse_ & 1) || !stopRequested()) {
          const auto stream = creator.maintenance(printerJobID_.c_str());
          if (!stream || stream->empty()) {
            // The model's command set has no document for this request: no
            // answer will ever come, so the job ends here, as a failure the
            // user is told of at once (the printer's job is still closed).
            unsupported = true;
          } else if (sendDocument(stream, true)) {
            failed = false;
            if (isTOLM() && zepJobManagerIsResponseAvailable()) {
              const int answer = zepJobManagerCheckTOLMResponse(response);
              if (answer != 0) status_->RemovePacket(response);
              failed = answer != 1;
            }
            if (!failed && (ssrResponse_ & 1)) waitWhile({kCheckStarted}, true, true);
          }
        } else {
          failed = false;
        }
      }
      endPrinterJob(creator);
      if (unsupported) {
        reportUnsupportedCommand();
      } else if (ssrResponse_ & 1) {
        waitWhile({kCheckStarted, kCheckJobRunning}, true, true);
      }
      // A printer that answers with an error (framed commands have no
      // answer of their own: its status says so) ends the job as failed at
      // once; waiting for a cancel would hold the request until the user
      // gave up.
      printerError = isStatusAvailable_ && status_->PrinterReportsError();
    }
  }
  // jobAborted_ carries the failure on this path, while epilogue is told false.
  if (unsupported || printerError) {
    jobAborted_ = true;
    epilogue(/*failed=*/false, successively);
    return jobDone_;
  }
  // Where status is available, an accepted command is not enough: if the check state is still
  // kCheckJobRunning after an answer of 1, the job ends as failed.
  if (isStatusAvailable_ && !checkStateIs({kCheckJobDone})) {
    jobAborted_ = true;
    failed = true;
  }
  if (failed && !jobAborted_ && !zepJobManagerJobCanceled()) jobAborted_ = true;
  epilogue(failed, successively);
  return jobDone_;
}

// Follows the same order as a maintenance job, but sends no job configuration and does not wait on
// the check state after EndJob.
bool VQUtilityJobManager::zepJobManagerStartSetting(VQCommandCreator& creator) {
  bool failed = true;
  if (prologue()) {
    setJobIdentity();
    if (isStatusAvailable_ && !status_->PrinterHasQueue()) waitForDeviceID();
    const bool sleeping = isStatusAvailable_ && printerSleeps();
    ssrResponse_ |= zepJobManagerCheckSSRResponseWithTarget();
    if (ssrResponse_ & 1) {
      zepJobManagerSavePrinterInfoToPPD();
      if (!sleeping && !status_->PrinterHasQueue()) waitForIdle();
    }
    if (zepJobManagerStartJob(creator, printerJobID_, description_, user_, computer_)) {
      isPrinterJobValid_ = true;
      bool going = true;
      if (!isTOLM()) going = zepJobManagerModeShift_1(creator, printerJobID_);
      if (going) {
        beginCommands();
        const auto stream = creator.setting(printerJobID_.c_str());
        if (isTOLM()) {
          // Only a nonzero answer other than 1, such as -1 or 2, makes this a failure. An empty
          // document, a failed send or an answer of 0 leaves failed false.
          failed = false;
          if (stream && !stream->empty() && sendDocument(stream, true) &&
              zepJobManagerIsResponseAvailable()) {
            const int answer = zepJobManagerCheckTOLMResponse("SetConfiguration");
            if (answer != 0) {
              status_->RemovePacket("SetConfiguration");
              failed = answer != 1;
            }
          }
        } else {
          // An empty document means there is nothing to set, which is no failure; only a send that
          // fails is.
          failed = stream && !stream->empty() && !sendDocument(stream, true);
        }
      }
      endPrinterJob(creator);
    }
  }
  // Decided before the wait below, so a cancel that arrives during that wait does not turn a
  // failed job into a canceled one.
  if (failed && !zepJobManagerJobCanceled()) jobAborted_ = true;
  if (failed) waitForCancel();
  if (isSNMPAvailable_) connection_->EndWrite();
  epilogue(false, false);
  return jobDone_;
}

}  // namespace devicelink
