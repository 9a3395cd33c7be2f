// The status thread of a command job: every half second it reads the job's
// state and the queue's state and reasons, parses the vendor reasons, keeps
// the status values, posts progress, ends the job itself once the requested
// data arrived, and posts the end when the job is over.
#include <platform/core/system.h>

#include <algorithm>
#include <optional>

#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/commandjob/media_lists.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

using namespace std::chrono_literals;

// What one thread keeps across its polling cycles.
struct VQPrinterRequestReceiverCF2::PollingState {
  int jobID = 0;
  bool statusJob = false;  // a job of type "ZEPUtilityUpdatePrinterStatus"
  std::int32_t requests = 0;
  int printerState = 0;  // the last IPP printer-state read (P)
  // Systems older than 10.6: the vendor reasons come from the command
  // filter's stored states, not from the queue's reasons.
  bool storedStates = false;
  reasons::ThreadValues values;
  // Why the job failed, as the scheduler last said (the job's message, else
  // the queue's), and whether the failure has been told.
  Text failure;
  bool failureTold = false;
  platform::Clock::TimePoint failureToldAt{};
  // Whether the queue's reasons held the printer's remaining-ink detection
  // setting in any cycle.
  bool detectionReported = false;
};

namespace {

// How long the job of a request the filter gave up on may still run once
// the failure was told before the receiver ends it. A filter that refused a
// request ends its job at once (the backend only hands the printer the
// job's end, within moments); a job still running after this waits in the
// backend for a printer that no longer answers.
constexpr auto kGivenUpJobGrace = 10s;

bool isRunning(int jobState) {
  return jobState == kJobStatePending || jobState == kJobStateHeld ||
         jobState == kJobStateProcessing;
}

platform::Dictionary regiRequestOf(int alignmentType) {
  return platform::Dictionary{{ZEPUtilityRegiRequestSimple, (alignmentType & 1) != 0},
                              {ZEPUtilityRegiRequestPTH, (alignmentType & 2) != 0}};
}

// Whether the printer's ink levels can be read, as one read's reasons tell
// it: the printer's own remaining-ink detection setting where it reports
// one; a printer without that setting can once it reported levels. None
// while the reasons tell neither.
std::optional<bool> inkLevelCheckFrom(const reasons::CycleLists& lists) {
  if (const platform::Value* detection = lists.settings.find(ZEPUtilityInkDetection))
    return detection->intValue() == 1;
  if (!lists.inks.empty()) return true;
  return std::nullopt;
}

platform::Array sortedByPosition(platform::Array inks) {
  std::stable_sort(inks.begin(), inks.end(),
                   [](const platform::Value& a, const platform::Value& b) {
                     return a["pos"].intValue() < b["pos"].intValue();
                   });
  return inks;
}

}  // namespace

void VQPrinterRequestReceiverCF2::zepPrinterUpdateStatus(const platform::Dictionary& input) {
  PollingState state;
  state.jobID = input.get("UtilityJobID").int32Value();
  state.statusJob = input.get("UtilityJobType").stringValue() == ZEPUtilityUpdatePrinterStatus;
  state.requests = input.get("UtilityRequestStatus").int32Value();

  auto session = printingSystem()->connect();
  if (session) {
    setJobState(0);
    printerJobCanceled_.store(false);
  }
  state.storedStates = !platform::osVersionIsAtLeast(10, 6, 0);
  auto pause = std::make_shared<platform::Sleeper>(clock_);
  {
    std::lock_guard lock(threadsLock_);
    pollPause_ = pause;
  }
  if (debugMode_.load() == kDebugDryRun) {
    setJobState(kJobStateCompleted);
  } else if (session) {
    for (bool first = true;; first = false) {
      if (!first && pause->sleepFor(500ms) && shuttingDown_.load()) break;
      pollOnce(*session, state);
      if (shuttingDown_.load() || !isRunning(jobState()) || cancelledByCaller()) break;
    }
  }
  {
    std::lock_guard lock(threadsLock_);
    if (pollPause_ == pause) pollPause_.reset();
  }
  // A given-up job must not outlive the utility that told its failure: once
  // nobody watches, it would run when the printer wakes and end completed.
  if (session && shuttingDown_.load() && state.failureTold && isRunning(jobState()))
    endJobAtScheduler(*session, state.jobID);
  // Only a job that completed leaves the history: a failed or cancelled one
  // stays, so that a person can see what went wrong.
  if (session && input.get("UtilityRemoveWhenCompleted").boolValue() &&
      jobState() == kJobStateCompleted && debugMode_.load() != kDebugDryRun)
    session->purgeJob(*printerID(), state.jobID);
  // Whether this job was cancelled is read before the job condition is
  // released: a request accepted right after resets the cancel state, and
  // this job's end must not be told for a job a caller cancelled.
  const bool cancelled = zepPrinterJobCanceled();
  // A job the printer cancelled (the filter's failure, or a filter that
  // gave the printer up) is told as a failure before its end, once.
  if (!cancelled && !shuttingDown_.load() && printerJobCanceled_.load() && !state.failureTold)
    tellFailure(state);
  jobCondition_.lock();
  jobCondition_.unlockWithCondition(kJobIdle);
  if (!shuttingDown_.load()) zepPrinterEndNotification(cancelled);
}

void VQPrinterRequestReceiverCF2::keepPrinterValues(const reasons::ThreadValues& values) {
  std::lock_guard lock(valuesLock_);
  if (values.headRegion) headRegion_ = values.headRegion;
  if (values.eidReported) {
    eidLowColor_ = values.eidLowColor;
    eidOutColor_ = values.eidOutColor;
    eidUnknownColor_ = values.eidUnknownColor;
  }
  if (values.printNumberAvailable) {
    printNumber_ = values.printNumber;
    isPrintNumberAvailable_ = true;
  }
}

void VQPrinterRequestReceiverCF2::keepInkLevelCheck(std::optional<bool> available) {
  if (!available) return;
  std::lock_guard lock(valuesLock_);
  isInkLevelAvailable_ = *available;
}

void VQPrinterRequestReceiverCF2::zepPrinterTakePostedStatus(
    const std::vector<std::string>& statusReasons, const std::vector<std::string>& markerNames) {
  // One complete read, posted whole: every category it holds is taken,
  // with no job to wait for.
  openPPDOnce();
  reasons::ReasonContext context;
  context.markerNames = markerNames;
  context.localize = [this](const std::string& reason) {
    if (Text text = localizedReason(reason)) return text;
    return statusTextOfReason(reason);
  };
  reasons::CycleLists lists;
  reasons::ThreadValues values;
  for (const std::string& reason : statusReasons)
    reasons::parseStatusReason(reason, context, lists, values);
  keepPrinterValues(values);
  keepInkLevelCheck(inkLevelCheckFrom(lists));
  // Posted by the direct path, whose queue's PPD is another driver's: a
  // command-table model's feeders are named from its installed tables.
  if (!lists.media.empty())
    setZep_mediaParamArray(servicekit::zepLocalizedMediaArrayWithMediaParamArray(
        zep_modelID(), printerID(), lists.media, CommandTablesFrom::InstalledModel));
  std::lock_guard lock(valuesLock_);
  if (!lists.inks.empty()) {
    inkLevels_ = sortedByPosition(lists.inks);
    wasteInkLevels_ = lists.wasteInks;
  }
  if (!lists.settings.empty()) maintenanceSettings_ = lists.settings;
  if (values.alignmentType != -1) regiRequest_ = regiRequestOf(values.alignmentType);
  if (!lists.battery.empty()) batteryLevel_ = lists.battery;
}

void VQPrinterRequestReceiverCF2::pollOnce(SchedulerSession& session, PollingState& state) {
  const std::string& queue = *printerID();
  const auto job = session.jobAttributes(queue, state.jobID);
  if (job && job->jobState) setJobState(*job->jobState);
  const auto printer = session.queueAttributes(queue);

  if (printer) {
    if (printer->printerState)
      state.printerState = *printer->printerState;
    else if (!(job && job->jobState))
      setJobState(kJobStateAborted);

    reasons::ReasonContext context;
    context.markerNames = printer->markerNames;
    context.localize = [this](const std::string& reason) { return localizedReason(reason); };
    context.commandJobID = state.jobID;
    reasons::CycleLists lists;
    reasons::ThreadValues& values = state.values;
    const std::vector<std::string> statusReasons =
        state.storedStates ? storedReasons(storedStatusKeys()) : printer->reasons;
    for (const std::string& reason : statusReasons)
      reasons::parseStatusReason(reason, context, lists, values);
    if (values.jobCanceledByPrinter) printerJobCanceled_.store(true);
    keepPrinterValues(values);
    // A detection setting on the queue may be an earlier read's (the filter
    // reports the settings after the inks): once the printer has reported
    // one, only this read's complete settings tell.
    if (lists.settings.find(ZEPUtilityInkDetection) != nullptr) state.detectionReported = true;
    const bool settingsOfThisRead =
        values.settingsJobID == state.jobID && values.settingsCount > 0 &&
        lists.settings.size() >= static_cast<std::size_t>(values.settingsCount);
    const bool detectionPending = state.detectionReported && !settingsOfThisRead;
    const std::optional<bool> inkLevelCheck =
        detectionPending ? std::nullopt : inkLevelCheckFrom(lists);
    keepInkLevelCheck(inkLevelCheck);

    // Completion: a kind counts as current when the printer is busy with
    // another job while this one waits, or it reports this job's ID while
    // the job is processing.
    const int jobStateNow = jobState();
    const auto current = [&](int kindJobID) {
      return (jobStateNow == kJobStatePending && state.printerState == 4) ||
             (kindJobID == state.jobID && jobStateNow == kJobStateProcessing);
    };
    const std::int32_t asked = state.requests;
    bool inkDone = false, mediaDone = false, settingsDone = false, alignmentDone = false,
         batteryDone = false;
    if ((asked & kStatusRequestInkLevels) || state.statusJob) {
      // A printer whose detection is off has no levels to wait for.
      const bool ready = (values.inkCount > 0 &&
                          lists.inks.size() >= static_cast<std::size_t>(values.inkCount) &&
                          (!(asked & kStatusRequestWasteInk) || !lists.wasteInks.empty()) &&
                          !detectionPending) ||
                         inkLevelCheck == false;
      if (ready) {
        std::lock_guard lock(valuesLock_);
        wasteInkLevels_ = lists.wasteInks;
        inkLevels_ = sortedByPosition(lists.inks);
        inkDone = current(values.inkJobID);
      }
    }
    if ((asked & kStatusRequestMediaParameters) && values.mediaCount > 0 &&
        lists.media.size() >= static_cast<std::size_t>(values.mediaCount)) {
      mediaDone = current(values.mediaJobID);
      if (mediaDone || jobStateNow == kJobStateCompleted)
        setZep_mediaParamArray(zepLocalizedMediaArrayWithMediaParamArray(lists.media));
    }
    if ((asked & kStatusRequestPrinterSettings) && values.settingsCount > 0 &&
        lists.settings.size() >= static_cast<std::size_t>(values.settingsCount)) {
      std::lock_guard lock(valuesLock_);
      maintenanceSettings_ = lists.settings;
      settingsDone = current(values.settingsJobID);
    }
    if ((asked & kStatusRequestAlignment) && values.alignmentType != -1) {
      std::lock_guard lock(valuesLock_);
      regiRequest_ = regiRequestOf(values.alignmentType);
      alignmentDone = current(values.alignmentJobID);
    }
    if ((asked & kStatusRequestBattery) && !lists.battery.empty()) {
      std::lock_guard lock(valuesLock_);
      batteryLevel_ = lists.battery;
      batteryDone = current(values.batteryJobID);
    }
    const bool allDone = (!(asked & kStatusRequestInkLevels) || inkDone) &&
                         (!(asked & kStatusRequestPrinterSettings) || settingsDone) &&
                         (!(asked & kStatusRequestAlignment) || alignmentDone) &&
                         (!(asked & kStatusRequestBattery) || batteryDone) &&
                         (!(asked & kStatusRequestMediaParameters) || mediaDone);
    // The printer's settings come with the queue's stored settings, which
    // the command filter reports last, after the printer's answers: a job
    // ended here would cut them off (a queue of another computer takes its
    // settings from them), so a settings request runs to the job's own end.
    const bool queueSettingsFollow = (asked & kStatusRequestPrinterSettings) != 0;
    if (asked != 0 && allDone && !queueSettingsFollow) {
      // Everything asked for has arrived: the job has done its work.
      endJobAtScheduler(session, state.jobID);
      setJobState(kJobStateCompleted);
    }

    postJobStateNotification(state, &*printer, job ? &*job : nullptr);
    // A failed job still running after the grace waits in the backend for
    // a printer that no longer answers (the filter gave the request up):
    // the request has failed, so the job is ended here and stands as
    // cancelled, not completed, in the history. The backend, stopped, drops
    // its link, and the printer abandons what it held of the request.
    if (state.failureTold && isRunning(jobState()) &&
        clock_->now() - state.failureToldAt >= kGivenUpJobGrace)
      endJobAtScheduler(session, state.jobID);
  }

  // The queue's stored settings are collected once the job is over.
  const int jobStateAfter = jobState();
  if (!isRunning(jobStateAfter) || cancelledByCaller()) {
    platform::Dictionary settings;
    if (printer) {
      for (const std::string& prefix : reasons::queueSettingPrefixes()) {
        reasons::zepParseReasons(state.storedStates ? storedReasons({prefix}) : printer->reasons,
                                 prefix, settings);
      }
    }
    std::lock_guard lock(valuesLock_);
    serverSettings_ = std::move(settings);
  }
}

void VQPrinterRequestReceiverCF2::endJobAtScheduler(SchedulerSession& session, int jobID) {
  cancelCondition_.lock();
  if (cancelCondition_.condition() == kCancelNone) {
    session.cancelJob(*printerID(), jobID);
    cancelCondition_.unlockWithCondition(kCancelEndedByReceiver);
  } else {
    cancelCondition_.unlock();
  }
}

void VQPrinterRequestReceiverCF2::tellFailure(PollingState& state) {
  sendNotifyWithMessageKey(state.failure, kEventError, 0, kZEPPMStatusError);
  if (!state.failureTold) state.failureToldAt = clock_->now();
  state.failureTold = true;
}

void VQPrinterRequestReceiverCF2::postJobStateNotification(PollingState& state,
                                                           const QueueAttributes* printer,
                                                           const CommandJobAttributes* job) {
  if (cancelledByCaller()) return;
  if (job != nullptr && job->printerMessage && !job->printerMessage->empty())
    state.failure = job->printerMessage;
  else if (printer != nullptr && printer->stateMessage && !printer->stateMessage->empty())
    state.failure = printer->stateMessage;
  if (printerJobCanceled_.load() && isRunning(jobState())) {
    // The command filter gave the request up (a printer that stopped
    // answering) while the job still runs to its end: the request has
    // failed (a job that outstays the grace is then ended, pollOnce).
    tellFailure(state);
    return;
  }
  switch (jobState()) {
    case kJobStatePending:
      sendNotifyWithMessageKey(std::nullopt, kEventReasonsSet, 0, kZEPPMStatusJobPending);
      return;
    case kJobStateHeld:
      sendNotifyWithMessageKey(std::nullopt, kEventReasonsSet, 0, kZEPPMStatusJobHeld);
      return;
    case kJobStateStopped:
      sendNotifyWithMessageKey(std::nullopt, kEventError, 0, kZEPPMStatusError);
      return;
    case kJobStateProcessing:
      break;
    default:
      return;
  }
  // While processing: the texts of the printer's reasons, else the job's
  // message, else the printer's. Systems older than 10.6 show a recoverable
  // error's text when its reason comes before any reason with a text.
  std::string texts;
  if (printer != nullptr) {
    for (const std::string& reason : printer->reasons) {
      if (state.storedStates && texts.empty() &&
          reason.find("com.apple.print.recoverable") != std::string::npos) {
        if (printer->recoverableMessages.empty()) break;
        sendNotifyWithMessageKey(printer->recoverableMessages.back(), kEventReasonsSet, 0,
                                 kZEPPMStatusProgress);
        return;
      }
      if (reason.find(reasons::reportReasonPrefix()) == std::string::npos) continue;
      if (const Text text = localizedReason(reason)) {
        if (!texts.empty()) texts += "\n\n";
        texts += *text;
      }
    }
  }
  if (!texts.empty()) {
    sendNotifyWithMessageKey(texts, kEventReasonsSet, 0, kZEPPMStatusProgress);
  } else if (job != nullptr && job->printerMessage && !job->printerMessage->empty()) {
    sendNotifyWithMessageKey(job->printerMessage, kEventInformation, 0, kZEPPMStatusProgress);
  } else if (printer != nullptr && printer->stateMessage && !printer->stateMessage->empty()) {
    sendNotifyWithMessageKey(printer->stateMessage, kEventInformation, 0, kZEPPMStatusProgress);
  }
}

}  // namespace servicekit
