// The job manager's set-up, connection and building blocks: cancel test,
// sends and flushes with their error rule, answers, the printer's state
// waits, and the prologue and epilogue every job shares.
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityJobManager.h>
#include <platform/core/system.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/ppd.h>
#include <printercore/utils.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "job_uuid.h"

namespace devicelink {
namespace {

using namespace std::chrono_literals;

// A long integer keyword of the queue's PPD (named by PPD).
std::optional<long> queuePPDNumber(const char* keyword) {
  platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
  if (!ppd) return std::nullopt;
  long value = 0;
  // A PPD that does not open and a keyword that is not found look the same to the caller. The
  // constructor then leaves SNMP off, while zepJobManagerIsSendErrorChecked takes the absence as a
  // yes.
  if (!VQUtilsGetLongValueSettingsWithPPD(ppd.get(), keyword, &value)) return std::nullopt;
  return value;
}

}  // namespace

// Makes 32 random hex digits with dashes in the usual 8-4-4-4-12 grouping, 36 characters in all.
std::string newJobUUID() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 32; ++i) {
    int value = digit(random);
    if (i == 12) value = 4;                // version 4
    // Keeps the two low random bits under a fixed 10 pattern: 13 becomes 8 + 1 = 9, so the digit
    // is one of 8, 9, A and B.
    if (i == 16) value = 8 + (value & 3);  // variant 10xx
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    text += kHex[value];
  }
  return text;
}

VQUtilityJobManager::VQUtilityJobManager(std::int16_t modelID, std::string jobType,
                                         TZEPConnection* connection, TZEPCommandSender* sender,
                                         VQJobStatus* status,
                                         std::shared_ptr<const platform::Clock> clock)
    : modelID_(modelID),
      jobType_(std::move(jobType)),
      connection_(connection),
      sender_(sender),
      status_(status),
      clock_(std::move(clock)) {
  // Capability 2 means status is available. Capability 3 leaves it to the queue's PPD, where an
  // SNMP type of 1 switches on both flags. Other values, and a missing connection, leave both off.
  const std::int16_t capability = connection_ ? connection_->CommunicationCapability() : 0;
  isStatusAvailable_ = capability == 2;
  if (capability == 3) {
    if (const auto snmpType = queuePPDNumber("KLVQSNMPType")) {
      isSNMPAvailable_ = *snmpType == 1;
      isStatusAvailable_ = *snmpType == 1;
    }
  }
}

void VQUtilityJobManager::setControlInfo(std::shared_ptr<const VQUtilityControlInfo> controlInfo) {
  controlInfo_ = std::move(controlInfo);
}

void VQUtilityJobManager::setHost(const char* host) {
  // Only the exact name "localhost" counts as local; a null host does not.
  isLocalJob_ = host && std::string_view(host) == "localhost";
}

// Just sets a flag. The wait and send loops test it between steps, so a job stops at its next test
// and not in the middle of a call.
void VQUtilityJobManager::cancelJob() {
  std::lock_guard lock(cancelLock_);
  jobCanceled_ = true;
}

void VQUtilityJobManager::resetCancelJob() {
  std::lock_guard lock(cancelLock_);
  jobCanceled_ = false;
}

bool VQUtilityJobManager::zepJobManagerJobCanceled() const {
  // The signal flag is read without the lock. Relaxed order is enough, since no other data is read
  // on the strength of it.
  if (cancelSignal_ && cancelSignal_->load(std::memory_order_relaxed) != 0) return true;
  std::lock_guard lock(cancelLock_);
  return jobCanceled_;
}

// In microseconds: 350 where the version comparison gives 0 or 1, otherwise 10000, which is 10 ms.
std::int64_t VQUtilityJobManager::shortInterval() const {
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 11, 0);
  return compared == 0 || compared == 1 ? 350 : 10000;
}

// Asks the connection afresh. This is narrower than isStatusAvailable_, which capability 3 can
// also set.
bool VQUtilityJobManager::zepJobManagerIsResponseAvailable() const {
  return connection_ && connection_->CommunicationCapability() == 2;
}

bool VQUtilityJobManager::isTOLM() const { return controlInfo_ && controlInfo_->commandIsTOLM(); }

namespace {
// Sleeps by the job's clock instead of the system's. Nobody notifies the condition variable, and
// the loop goes back to waiting after an early wake-up.
void sleepOn(const platform::Clock& clock, std::chrono::microseconds duration) {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  const auto deadline = clock.deadlineAfter(duration);
  while (clock.now() < deadline) clock.waitUntil(never, lock, deadline);
}
}  // namespace

// The step between two polls. With SNMP and dummies allowed it sends filler bytes and waits the
// short interval, otherwise 100 ms. A cancel does not cut it short, so callers test again
// afterwards.
void VQUtilityJobManager::pause(bool dummies) {
  if (dummies && isSNMPAvailable_) {
    zepJobManagerSendDummy();
    sleepOn(*clock_, std::chrono::microseconds(shortInterval()));
  } else {
    sleepOn(*clock_, 100ms);
  }
}

std::int32_t VQUtilityJobManager::checkState() {
  std::uint64_t statusReads = 0;
  const std::int32_t state = status_->CheckState(&statusReads);
  const bool ended = state == kCheckJobDone || state == kCheckJobCanceled;
  // An end state counts only from the status read noted for this job. With ownStatusReadsFrom_ at
  // 5, a done state after 4 reads is still reported as started, and after 5 as done. With no
  // number noted, an end is never reported.
  if (ended && !(ownStatusReadsFrom_ && statusReads >= *ownStatusReadsFrom_)) return kCheckStarted;
  if (state == kCheckJobRunning && readsStatusOnly_) return kCheckStarted;
  return state;
}

bool VQUtilityJobManager::checkStateIs(std::initializer_list<std::int32_t> states) {
  const std::int32_t state = checkState();
  for (std::int32_t allowed : states)
    if (state == allowed) return true;
  return false;
}

// Sets the flag but never clears it; it stays until the next prologue.
void VQUtilityJobManager::abortWhenCheckStateOutside1To3() {
  if (!checkStateIs({1, 2, 3})) jobAborted_ = true;
}

bool VQUtilityJobManager::zepJobManagerIsUSB() const {
  const std::string type = connection_->ConnectionType();
  return type == "usb" || type == "USB";
}

bool VQUtilityJobManager::zepJobManagerIsIPP() const {
  return connection_->ConnectionType() == "ipp";
}

// Links other than IPP are always checked. On IPP the PPD decides: a missing SNMP type or type 1
// means checked.
bool VQUtilityJobManager::zepJobManagerIsSendErrorChecked() {
  if (!zepJobManagerIsIPP()) return true;
  const auto snmpType = queuePPDNumber("KLVQSNMPType");
  return !snmpType || *snmpType == 1;
}

// A failed send is either reported as a communication status or, where errors are not checked,
// quietly aborts the job.
void VQUtilityJobManager::applySendErrorRule() {
  if (zepJobManagerIsSendErrorChecked())
    status_->NotifyPrinterModuleStatus(kModuleStatusCommunication);
  else
    jobAborted_ = true;
}

// Sends the bytes in as many passes as the sender needs, sleeping between them. A negative retry
// sets no limit on the passes. Empty input succeeds at once, without a look at the state.
bool VQUtilityJobManager::zepJobManagerSendCommand(const CommandBytes& bytes, std::int64_t intervalMicros,
                                      int retry) {
  if (bytes.empty()) return true;
  std::size_t sent = 0;
  bool ok = false;
  for (int pass = 0;; ++pass) {
    if (!checkStateIs({1, 2}) || stopRequested()) break;
    if (pass > 0) sleepOn(*clock_, std::chrono::microseconds(intervalMicros));
    // The length goes in as what is left and comes back as what was taken. If 600 of 1000 bytes
    // are taken, the next pass offers 400 from offset 600.
    std::uint64_t length = bytes.size() - sent;
    if (sender_->SendCommand(bytes.data() + sent, &length) != 0) {
      applySendErrorRule();
      break;
    }
    sent += length;
    if (retry >= 0 && pass + 1 >= retry) {
      sendCanceled_ = true;
      ok = sent == bytes.size();
      break;
    }
    if (sent == bytes.size()) {
      ok = true;
      break;
    }
  }
  abortWhenCheckStateOutside1To3();
  return ok;
}

bool VQUtilityJobManager::zepJobManagerFlushCommandAndCheckDone(bool waitDone, std::int64_t intervalMicros, int retry) {
  ZEPIOStatus requested = 0;
  if (!stopRequested()) requested = sender_->FlushCommand();
  bool result = false;
  if (!waitDone) {
    result = requested == 0;
    if (!result) applySendErrorRule();
  } else {
    // Cleared because the loop below tests it: a limit reached by an earlier send would otherwise
    // end the wait before its first poll.
    sendCanceled_ = false;
    if (requested != 0) {
      applySendErrorRule();
    } else {
      int polls = 0;
      for (bool first = true; checkStateIs({1, 2}) && !stopRequested() && !sendCanceled_;
           first = false) {
        if (!first) sleepOn(*clock_, std::chrono::microseconds(intervalMicros));
        std::uint8_t done = 0;
        if (sender_->FlushCommandDone(&done) != 0) {
          applySendErrorRule();
          break;
        }
        if (done) {
          result = true;
          break;
        }
        // With a retry of 3, the third poll that is not done sets the flag, the loop ends and the
        // result is false.
        if (retry >= 0 && ++polls >= retry) sendCanceled_ = true;
      }
    }
  }
  abortWhenCheckStateOutside1To3();
  return result;
}

bool VQUtilityJobManager::sendDocument(const std::optional<CommandBytes>& bytes, bool waitDone) {
  // Nothing to send is a failure here, whereas zepJobManagerSendCommand accepts empty input.
  if (!bytes || bytes->empty()) return false;
  return zepJobManagerSendCommand(*bytes, 100000, -1) && zepJobManagerFlushCommandAndCheckDone(waitDone, 100000, -1);
}

// Returns 1 for "OK", 2 for "NotFoundFile", -1 for another text and 0 when no text came before the
// timer, a stop or a change of state.
int VQUtilityJobManager::zepJobManagerCheckTOLMResponse(const std::string& operation,
                                                        int timerSeconds) {
  const auto start = clock_->now();
  platform::Value text;
  for (bool first = true;; first = false) {
    if (!first) pause(false);
    // Without a response channel the answer is taken to be "OK", so the caller goes on at once.
    text = zepJobManagerIsResponseAvailable() ? status_->CopyResponseString(operation)
                                              : platform::Value("OK");
    if (text.isString()) break;
    // A timer below 1 means no time limit.
    if (timerSeconds >= 1 && clock_->now() - start > std::chrono::seconds(timerSeconds)) {
      resTimeout_ = true;
      break;
    }
    if (!checkStateIs({1, 2, 3}) || stopRequested()) break;
  }
  abortWhenCheckStateOutside1To3();
  if (!text.isString()) return 0;
  if (*text.asString() == "OK") return 1;
  if (*text.asString() == "NotFoundFile") return 2;
  return -1;
}

int VQUtilityJobManager::zepJobManagerCheckSSRResponseWithTarget() {
  if (!checkStateIs({1, 2})) jobAborted_ = true;
  return isStatusAvailable_ ? 1 : 0;
}

void VQUtilityJobManager::zepJobManagerSendDummy() {
  const CommandBytes zeros(32, 0);
  zepJobManagerSendCommand(zeros, shortInterval(), -1);
  zepJobManagerFlushCommandAndCheckDone(false, shortInterval(), -1);
}

bool VQUtilityJobManager::startConnection() {
  jobDone_ = false;
  if (connection_->StartConnection() == 0) return true;
  status_->NotifyPrinterModuleStatus(kModuleStatusCommunication);
  // After a failed start the job stays here until it is cancelled, and only then returns false.
  for (bool first = true; !zepJobManagerJobCanceled(); first = false)
    if (!first) pause(false);
  return false;
}

void VQUtilityJobManager::stopConnection() {
  // Passes 1 when the job was cancelled, aborted or gave up on a send or an answer, and 0 after a
  // regular end.
  connection_->StopConnection(zepJobManagerJobCanceled() || jobAborted_ || sendCanceled_ || resTimeout_ ? 1 : 0);
}

// Polls until the link is up. A connection error is tested before success and success before the
// timeout, so a link that comes up at the last moment still counts. A timeout of 0 or less waits
// without limit.
VQUtilityJobManager::Open VQUtilityJobManager::zepJobManagerOpenPrinterWithTimer(int timeoutSeconds) {
  const auto start = clock_->now();
  for (bool first = true;; first = false) {
    if (!first) pause(false);
    if (connection_->ConnectionStatus() != 0) return Open::ConnectionError;
    if (connection_->IsConnected()) return Open::Connected;
    if (timeoutSeconds > 0 && clock_->now() - start > std::chrono::seconds(timeoutSeconds))
      return Open::TimedOut;
    if (!checkStateIs({1}) || zepJobManagerJobCanceled()) break;
  }
  jobAborted_ = true;
  return Open::Aborted;
}

void VQUtilityJobManager::setJobIdentity() {
  description_ = newJobUUID();
  const auto console = platform::consoleUser();
  user_ = console ? console->name : std::string();
  computer_ = platform::computerName();
  status_->SetJobDescription(description_);
  if (!user_.empty()) status_->SetUserName(user_);
  if (!computer_.empty()) status_->SetComputerName(computer_);
}

// Ends on the device ID, on a state other than 1 or on a stop, and does not tell the caller which.
void VQUtilityJobManager::waitForDeviceID(bool dummies) {
  for (bool first = true;
       !status_->DeviceIDInfoIsAvailable() && checkStateIs({1}) && !stopRequested();
       first = false) {
    if (!first) pause(dummies);
  }
}

bool VQUtilityJobManager::printerSleeps() {
  std::uint8_t sleeping = 0;
  // A failed query counts as awake.
  return status_->PrinterIsSleeped(&sleeping) == 0 && sleeping != 0;
}

void VQUtilityJobManager::waitForIdle() {
  // (Bluetooth links, which report status only when asked, are not among
  // this system's transports, so no status request is sent here.)
  for (int pass = 0;; ++pass) {
    if (pass > 0) pause(true);
    std::uint8_t idle = 0;
    if (status_->PrinterIsIdle(&idle) == 0 && idle) return;
    // A sleeping printer stays in its sleep state until a job wakes it, so
    // it would never turn idle. The sleep test before this wait can come
    // before the first status read (the device ID is read first), and a
    // printer that falls asleep while waited on is just as ready: both go on.
    if (printerSleeps()) return;
    if (!checkStateIs({1}) || stopRequested()) return;
  }
}

void VQUtilityJobManager::zepJobManagerSavePrinterInfoToPPD() {
  // "PPD:" lines are the filter's language to the scheduler; outside a
  // filter they would only reach a person's terminal.
  if (jobType_ != kJobTypeCommandFilter) return;
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 7, 0);
  if (compared != 0 && compared != 1) return;
  std::int32_t destination = 0;
  // Each value is stored only when its query succeeded, so a failed one does not overwrite the PPD
  // with the initial zero.
  if (status_->GetPrinterDestination(&destination) == 0)
    VQUtilsStoreCharValueSettingsInPPD("KLVQDEVPDRInfo", std::to_string(destination).c_str());
  std::uint32_t region = 0;
  if (status_->GetPrintHeadRegionInfomation(&region) == 0)
    VQUtilsStoreCharValueSettingsInPPD("KLVQDEVHRIInfo", std::to_string(region).c_str());
  std::uint8_t disc = 0;
  if (status_->GetCDRPrintingSupportInfo(&disc) == 0)
    VQUtilsStoreCharValueSettingsInPPD("KLVQDEVCDRInfo", disc ? "1" : "0");
}

void VQUtilityJobManager::waitWhile(std::initializer_list<std::int32_t> states, bool dummies,
                                    bool endOnPrinterError) {
  for (bool first = true; checkStateIs(states) && !stopRequested(); first = false) {
    if (endOnPrinterError && status_->PrinterReportsError()) return;
    if (!first) pause(dummies);
  }
}

// Waits until the check has covered the given number of status reads. It asks status_ directly,
// because the count matters here and not the state that checkState would adjust.
void VQUtilityJobManager::waitForCheckPassOverRead(std::uint64_t statusReads) {
  for (;;) {
    std::uint64_t checked = 0;
    status_->CheckState(&checked);
    if (checked >= statusReads || stopRequested()) return;
    pause(false);
  }
}

void VQUtilityJobManager::waitForCancel() {
  for (bool first = true; !zepJobManagerJobCanceled() && !checkStateIs({kCheckJobCanceled}); first = false)
    if (!first) pause(false);
}

// Resets what the last job left behind, starts the status and check threads and opens the printer.
// It returns true only when connected; epilogue has to follow either way, since the threads may be
// running.
bool VQUtilityJobManager::prologue() {
  isPrinterJobValid_ = jobDone_ = jobAborted_ = sendCanceled_ = resTimeout_ = false;
  // Until a new number is set, checkState masks the end states, so the previous job's end is not
  // taken for this one's.
  ownStatusReadsFrom_.reset();
  printerJobID_ = "00000002";
  status_->SetJobCancelCheckInfo(0);
  status_->ResetQKStatus();
  // What really started is recorded, so that epilogue ends just that.
  startedUpdate_ = isStatusAvailable_ && status_->StartUpdate() == 0;
  startedCheck_ = status_->StartCheck() == 0;
  const Open open = zepJobManagerOpenPrinterWithTimer();
  notifyOpenFailure(open);
  if (open == Open::Connected) watchForSilence();
  return open == Open::Connected;
}

// An aborted open is not reported; only a timeout and a connection error have a status to give.
void VQUtilityJobManager::notifyOpenFailure(Open open) {
  if (open == Open::TimedOut) status_->NotifyPrinterModuleStatus(kModuleStatusOpenTimedOut);
  if (open == Open::ConnectionError) {
    status_->NotifyPrinterModuleStatus(connection_->IsExclusiveAccess()
                                           ? kModuleStatusExclusiveAccess
                                           : kModuleStatusCommunication);
  }
}

void VQUtilityJobManager::epilogue(bool failed, bool keepSSR) {
  stopWatchingForSilence();
  // Taken whether or not the job failed: left set, it would make the next
  // job, though done, wait for a cancel and end as failed.
  const bool givenUp = std::exchange(printerGivenUp_, false);
  // The check and update threads are still running during this wait, so a failure can go on being
  // reported until the user cancels.
  if (failed || givenUp) waitForCancel();
  if (startedCheck_) status_->EndCheck();
  if (startedUpdate_) status_->EndUpdate();
  startedCheck_ = startedUpdate_ = false;
  zepJobManagerClosePrinter();
  // Worked out after the wait above, so a failed job that was cancelled there does not count as
  // done.
  jobDone_ = !zepJobManagerJobCanceled() && !jobAborted_;
  if (!keepSSR) ssrResponse_ = 0;
}

void VQUtilityJobManager::reportUnsupportedCommand() {
  status_->NotifyPrinterModuleStatus(kModuleStatusUnsupportedCommand);
  waitUntilModuleStatusReported();
}

void VQUtilityJobManager::waitUntilModuleStatusReported() {
  // The check thread reports a module status at its next pass and then
  // publishes "stopped by an error"; ending the job before that would stop
  // the thread with nothing said. Without a check thread nothing reports.
  // A check thread that has stopped already reports nothing more: the wait
  // is bounded, so that the job ends all the same.
  if (!startedCheck_) return;
  const platform::Clock::TimePoint givenUpAt = clock_->now() + std::chrono::seconds(10);
  // checkState passes the stopped-by-error state through unchanged, so this loop sees it as soon
  // as it is published.
  for (bool first = true; !checkStateIs({kCheckStoppedByError}) && !zepJobManagerJobCanceled();
       first = false) {
    if (clock_->now() >= givenUpAt) return;
    if (!first) pause(false);
  }
}

}  // namespace devicelink
