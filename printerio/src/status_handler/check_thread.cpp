// The check thread: once a second it turns what the status interpreter knows
// into notifications and publishes the check state for the job manager.
#include <chrono>

#include "printerio/TQKStatusHandler.h"
#include "statuskit/Statuskit.h"

namespace printerio {
namespace {

using namespace std::chrono_literals;

// A missing job or printer state counts as 0.
std::int64_t stateOf(const platform::Value& value) { return value.isNull() ? 0 : value.intValue(); }

}  // namespace

// Calling this while a check thread is held changes nothing and returns 0. Otherwise leftovers of
// the last check are cleared first, then the published state and the thread's inputs are set, and
// the thread starts last, so its first cycle finds them ready. notification_ must exist, so
// Initialize has to come before.
int TQKStatusHandler::StartCheck() {
  if (checkThread_.joinable()) return 0;
  notification_->Reset();
  notification_->ClearRemainedStatus();
  {
    // Set before the thread exists, so that a CheckState call right after StartCheck reads
    // "started" and not the final state of the check before.
    std::lock_guard lock(stateLock_);
    checkState_ = kQKCheckStarted;
    checkStateStatusReads_ = statusReads_;
  }
  {
    std::lock_guard lock(checkLock_);
    // EndCheck leaves checkStop_ true; without this reset a new thread would leave after one
    // cycle. An old module status would likewise stop the new check at once. The job ID is copied
    // because CheckCycle works with the copy: a later change of jobID_ does not reach a running
    // check.
    checkStop_ = false;
    moduleStatus_ = 0;
    checkJobType_ = jobType_;
    checkJobID_ = jobID_;
  }
  try {
    checkThread_ = std::thread(&TQKStatusHandler::CheckQKStatusThread, this);
  } catch (const std::system_error& error) {
    // std::thread throws when the system cannot start a thread. checkThread_ then stays
    // unjoinable, so StartCheck can be tried again.
    return error.code().value();
  }
  return 0;
}

// Stops the thread if there is one, then clears the last status. Without a thread only the
// clearing is done, and without a notification object the result is 0.
int TQKStatusHandler::EndCheck() {
  if (checkThread_.joinable()) {
    {
      // The flag changes under the lock the thread holds while testing it. Otherwise the change
      // and its wake-up could fall between the test and the wait, and the thread would sleep on to
      // its deadline.
      std::lock_guard lock(checkLock_);
      checkStop_ = true;
    }
    checkCondition_.notify_all();
    // Joined with checkLock_ released, since the thread needs that lock to see the flag. The join
    // also lets a running cycle finish, so none of its notifications follow ClearLastStatus below.
    checkThread_.join();
  }
  return notification_ ? notification_->ClearLastStatus() : 0;
}

std::int32_t TQKStatusHandler::CheckState() {
  std::lock_guard lock(stateLock_);
  return checkState_;
}

// State and read count are taken under one lock and so belong to the same cycle. A caller can
// compare the count with an earlier one to tell whether the state rests on newer reads; a null
// pointer skips it.
std::int32_t TQKStatusHandler::CheckState(std::uint64_t* statusReads) {
  std::lock_guard lock(stateLock_);
  if (statusReads) *statusReads = checkStateStatusReads_;
  return checkState_;
}

// The status stays until it is set again or StartCheck clears it, so the cycles after this call
// keep seeing it.
void TQKStatusHandler::SetModuleStatus(std::int32_t status) {
  std::lock_guard lock(checkLock_);
  moduleStatus_ = status;
}

// A status that arrives while no check thread is held is dropped, still with result 0. Kind and
// text are not used.
int TQKStatusHandler::NotifyPrinterModuleStatus(std::int32_t status, std::int32_t /*kind*/,
                                                const std::string& /*text*/) {
  if (checkThread_.joinable()) SetModuleStatus(status);
  return 0;
}

int TQKStatusHandler::NotifyPrinterModuleStatus(std::int32_t status, std::int32_t kind,
                                                const std::string& text, std::int32_t /*result*/) {
  return NotifyPrinterModuleStatus(status, kind, text);
}

// One pass of the check. localState is the thread's memory between passes and is either started or
// stopped by error; the job states go to checkState_ alone. Once stopped by error it stays so:
// later passes skip the module status, errors and reasons, but still send the last status and
// publish the stop.
std::int32_t TQKStatusHandler::CheckCycle(std::int32_t localState) {
  statuskit::Statuskit* const kit = statusInterpreter_;
  const platform::Value jobID(checkJobID_);
  // Counted before the interpreter is asked: the error it reports and its
  // job state are at least as new as that many reads.
  const std::uint64_t statusReads = statusReads_;
  if (localState != kQKCheckStoppedByError) {
    std::int32_t moduleStatus = 0;
    {
      // Copied out so that the lookup and the notification below run without checkLock_, and
      // SetModuleStatus does not wait for them.
      std::lock_guard lock(checkLock_);
      moduleStatus = moduleStatus_;
    }
    if (moduleStatus != 0 && kit) {
      const platform::Value info = kit->driverErrorInfoForCode(moduleStatus);
      if (!info.isNull()) {
        notification_->NotifyStatuskitInfo(info);
        // Event code 1 is the one that stops the check; other codes are notified and the cycle
        // goes on. PrinterReportsError tests for the same value.
        if (info[kStatuskitErrorInfoEventCode].intValue() == 1) localState = kQKCheckStoppedByError;
      }
    }
  }
  // Tested again because the module status may have ended the check a few lines above.
  if (localState != kQKCheckStoppedByError && kit) {
    if (const platform::Value info = kit->errorInfo(); !info.isNull())
      notification_->NotifyStatuskitInfo(info);
    if (updateStarted_) {
      if (kit->isDeviceIDInfoAvailable()) {
        // The device ID has arrived, so the wait is over. The timer is reset as well, ready for a
        // later loss of the ID.
        if (timer_->IsTimerWorking()) {
          timer_->StopTimer();
          timer_->ResetTimer();
        }
      } else if (!timer_->IsTimerWorking()) {
        // 120'000'000'000 ns are 120 seconds. The timer is started only when it is not working;
        // restarting it in each one-second cycle would keep it from ever running out.
        timer_->ResetTimer();
        timer_->SetTimerWithNano(120'000'000'000ULL);
        timer_->StartTimer();
      }
      // All from one and the same read: a read arriving between two of
      // these would otherwise show its media without its inks, and a job
      // that waits for any of the printer's reasons would end there.
      platform::Value inks, wasteInks, settings, number, media, battery;
      {
        std::lock_guard lock(interpreterReadLock_);
        inks = kit->inkInfo();
        wasteInks = kit->wasteInkInfo();
        settings = kit->maintenanceSettingInfo();
        number = kit->regiRequest();
        media = kit->mediaInfo();
        battery = kit->batteryInfo();
      }
      // The notifications work on the copies after interpreterReadLock_ is released, so they do
      // not hold up the thread that reads the status.
      if (!inks.isNull()) notification_->NotifyReasonInk(jobID, inks);
      if (!wasteInks.isNull()) notification_->NotifyReasonWasteInk(jobID, wasteInks);
      // Sent once for both kinds, so either value may be null here, but not both.
      if (!inks.isNull() || !wasteInks.isNull()) notification_->NotifyAttributeInk(inks, wasteInks);
      if (!settings.isNull()) notification_->NotifyReasonMaintenanceSettings(jobID, settings);
      if (!number.isNull()) notification_->NotifyReasonRegiRequest(jobID, number);
      if (!media.isNull()) notification_->NotifyReasonMediaInfo(jobID, media);
      if (!battery.isNull()) notification_->NotifyReasonBattery(jobID, battery);
    }
  }
  if (localState == kQKCheckStoppedByError) notification_->NotifyLastStatus(0);

  std::int32_t published = kQKCheckStarted;
  const platform::Value jobState = kit ? kit->jobState() : platform::Value();
  // The error outranks the job state: a job state of 4 together with a stopping module status is
  // published as stopped by error, not as done.
  if (localState == kQKCheckStoppedByError) {
    published = kQKCheckStoppedByError;
  } else if (!jobState.isNull()) {
    // Until the printer reports a job state the state stays 1 (started):
    // the job manager's open, device-ID and idle waits go on only while it
    // is 1, and a link whose status only flows once the session is open has
    // none before the open completes. Counting that as "running" ended
    // those waits at the first cycle whenever the open was slower.
    switch (jobState.intValue()) {
      case 2:
        published = kQKCheckJobCanceled;
        // Sent again in each cycle for as long as the job state stays 2.
        notification_->NotifyReasonJobCanceled(jobID);
        break;
      case 4:
        published = kQKCheckJobDone;
        break;
      case 0:
      case 1:
      case 3:
        published = kQKCheckJobRunning;
        break;
      // Values outside 0 to 4 count as no job yet. 255 lands here, which PrintJobStarted also
      // takes as not started.
      default:
        published = kQKCheckStarted;
    }
  }
  {
    // Stored together for the CheckState overload that returns both. The count dates from the
    // start of the cycle, so it may be lower than the reads the state reflects, but not higher.
    std::lock_guard lock(stateLock_);
    checkState_ = published;
    checkStateStatusReads_ = statusReads;
  }
  // A finished or canceled job does not change localState, so the thread goes on and can publish a
  // later job state.
  return localState;
}

// The first cycle runs at once and the stop flag is looked at after it, so one cycle runs even if
// EndCheck follows directly. The end of a job does not end the loop; only checkStop_ does.
void TQKStatusHandler::CheckQKStatusThread() {
  // Lets the clock wake the wait below. Taking checkLock_ keeps the wake-up from slipping in
  // between the deadline test and the wait. The subscription is held until the thread ends.
  auto wake = clock_->subscribe([this] {
    std::lock_guard lock(checkLock_);
    checkCondition_.notify_all();
  });
  std::int32_t localState = kQKCheckStarted;
  for (std::uint64_t cycle = 1;; ++cycle) {
    localState = CheckCycle(localState);
    std::unique_lock lock(checkLock_);
    // Counted from the end of the cycle: if a cycle takes 200 ms, the starts lie about 1.2 seconds
    // apart.
    const auto deadline = clock_->now() + platform::Clock::Duration(1s);
    // Called with checkLock_ held, so a hook should not call SetModuleStatus, which takes it too.
    // The deadline is already fixed, so time spent in the hook counts towards the second.
    if (cycleHook_) cycleHook_("check", cycle);
    // A wake-up alone proves nothing, as the clock can cause one too; both conditions are tested
    // again.
    while (!checkStop_ && clock_->now() < deadline)
      clock_->waitUntil(checkCondition_, lock, deadline);
    if (checkStop_) break;
  }
}

// --- job and printer-state questions ------------------------------------------------

std::int32_t TQKStatusHandler::PrintJobStarted(std::uint8_t* flag) {
  if (!flag) return kZEPIOParamErr;
  *flag = 0;
  if (updateStarted_ && statusInterpreter_) {
    const platform::Value state = statusInterpreter_->jobState();
    // Job state 0 gives 1, while 255 and 4 give 0. With no reported state the flag keeps the 0 set
    // above.
    if (!state.isNull()) *flag = state.intValue() != 255 && state.intValue() != 4;
  }
  return 0;
}

// Before updates start, or without a job state, the answer is "not done" with result 0, not an
// error.
std::int32_t TQKStatusHandler::PrintJobDone(std::uint8_t* flag) {
  if (!flag) return kZEPIOParamErr;
  *flag = updateStarted_ && statusInterpreter_ && stateOf(statusInterpreter_->jobState()) == 4;
  return 0;
}

std::int32_t TQKStatusHandler::PrinterJobCanceled(std::int32_t* code) {
  if (!code) return kZEPIOParamErr;
  // The code is written for job state 2 alone. In other cases it keeps the caller's value, so the
  // caller must preset it.
  if (updateStarted_ && statusInterpreter_ && stateOf(statusInterpreter_->jobState()) == 2)
    *code = 5;
  return 0;
}

std::int32_t TQKStatusHandler::JobCancelDone(std::uint8_t* flag) {
  if (!flag) return kZEPIOParamErr;
  *flag = 1;
  return 0;
}

// Busy needs a job state and a printer state that are both non-zero.
std::int32_t TQKStatusHandler::PrinterIsBusy(std::uint8_t* flag) {
  if (!flag) return kZEPIOParamErr;
  if (!updateStarted_) return kQKStatusNotStarted;
  *flag = statusInterpreter_ && stateOf(statusInterpreter_->jobState()) != 0 &&
          stateOf(statusInterpreter_->printerState()) != 0;
  return 0;
}

// Looks at the printer state alone and so is not the reverse of PrinterIsBusy: with job state 0
// and printer state 5 both flags are 0. A missing interpreter or state counts as idle.
std::int32_t TQKStatusHandler::PrinterIsIdle(std::uint8_t* flag) {
  if (!flag) return kZEPIOParamErr;
  if (!updateStarted_) return kQKStatusNotStarted;
  *flag = !statusInterpreter_ || stateOf(statusInterpreter_->printerState()) == 0;
  return 0;
}

std::int32_t TQKStatusHandler::PrinterIsSleeped(std::uint8_t* flag) {
  if (!flag) return kZEPIOParamErr;
  *flag = 0;
  if (!updateStarted_) return kQKStatusNotStarted;
  *flag = statusInterpreter_ && stateOf(statusInterpreter_->printerState()) == 16;
  return 0;
}

// --- printer checks: no problem to report ---------------------------------------------

std::int32_t TQKStatusHandler::CheckTKUTankInfo(std::int32_t, std::uint8_t* first,
                                                std::uint8_t* second, std::int32_t*) {
  // A fixed answer; the printer is not asked. The last parameter is left unwritten.
  if (first) *first = 0;
  if (second) *second = 1;
  return 0;
}

std::int32_t TQKStatusHandler::CheckTKUInkLevel(std::int32_t, std::int32_t*, std::uint8_t* first,
                                                std::uint8_t* second, std::int32_t*) {
  if (first) *first = 0;
  if (second) *second = 1;
  return 0;
}

// Also answers for the three methods below, which pass their arguments straight on. A change here
// changes them all.
std::int32_t TQKStatusHandler::CheckDiskMedia(std::int32_t*, std::uint8_t* flag, std::int32_t*) {
  if (flag) *flag = discFlag_;
  return 0;
}

std::int32_t TQKStatusHandler::CheckDiskMediaWithPRC(std::int32_t* value, std::uint8_t* flag,
                                                     std::int32_t* code) {
  return CheckDiskMedia(value, flag, code);
}

std::int32_t TQKStatusHandler::CheckManualFeedWithPRC(std::int32_t* value, std::uint8_t* flag,
                                                      std::int32_t* code) {
  return CheckDiskMedia(value, flag, code);
}

std::int32_t TQKStatusHandler::CheckFrontFeedPrinting(std::int32_t* value, std::uint8_t* flag,
                                                      std::int32_t* code) {
  return CheckDiskMedia(value, flag, code);
}

std::int32_t TQKStatusHandler::CheckMediaSupplyMismatch(std::int32_t*, std::uint8_t* flag,
                                                        std::int32_t*) {
  if (flag) *flag = 1;
  return 0;
}

std::int32_t TQKStatusHandler::CheckMediaSupplyAndPaperFeedSwitch(std::uint8_t* flag,
                                                                  std::int32_t*) {
  if (flag) *flag = 1;
  return 0;
}

std::int32_t TQKStatusHandler::CheckFineArtPaperFeedSwitch(std::uint8_t* flag, std::int32_t*) {
  if (flag) *flag = 1;
  return 0;
}

}  // namespace printerio
