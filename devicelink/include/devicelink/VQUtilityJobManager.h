// VQUtilityJobManager: runs one utility job on one printer, from opening
// the printer job (StartJob) through the commands to its end (EndJob),
// following the printer through the status handler's check state.
//
// Every wait polls (the first pass at once, then every 100 ms on the
// manager's clock) and ends on a cancel: cancelJob from any thread, or the
// outside cancel flag (the command filter's SIGTERM flag). A job that fails
// after the printer was opened waits for that cancel, as the user is told
// of the failure and decides. The outcome is isJobDone.
//
// A maintenance command the printer's XML command set has no document for
// gives an empty stream. No answer would ever come for it, and no cancel is
// worth waiting for, so the job ends as a failure at once: EndJob is still
// sent (the printer's job closes), module status
// kModuleStatusUnsupportedCommand tells the user (an error notification in
// the plug-in, the error's reason on the queue in the command filter), and
// the job ends once the status handler has reported it.
//
// A resource download takes the printer's data in chunks for as long as the
// printer says it has more; a printer that never stops saying so would make
// it loop for ever with a growing buffer, so the download fails once it has
// taken more than a total size or a number of chunks (kMaxResourceBytes,
// kMaxResourcePasses).
//
// A status update of the command filter is complete once the queue's
// reasons show the status (the posted-status test); the plug-in has no
// queue to ask and is the status's reader itself: its update is complete
// once the link gave the status (for ink, the ink levels too), and a
// printer that gives none is said not to respond after
// kPluginStatusReadLimit.
//
// Outside the command filter (which gives a silent printer up on its own)
// every job of the plug-in watches the printer for silence: the printer
// answers through the status its link gives, so a printer that gives no
// status for kPluginStatusReadLimit has gone silent, whatever the job waits
// for then (a write the printer does not take, an answer, the end of a
// cleaning). The job stops, not done, its link is dropped (a printer that
// comes back finds its job gone rather than running what it had been
// sent), and then the user is told it does not respond.
#pragma once

#include <devicelink/TZEPConnection.h>
#include <devicelink/VQCommandCreator.h>
#include <devicelink/VQJobStatus.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <platform/core/clock.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace devicelink {

class VQUtilityJobManager {
 public:
  VQUtilityJobManager(std::int16_t modelID, std::string jobType, TZEPConnection* connection,
                      TZEPCommandSender* sender, VQJobStatus* status,
                      std::shared_ptr<const platform::Clock> clock = platform::steadyClock());

  void setControlInfo(std::shared_ptr<const VQUtilityControlInfo> controlInfo);
  void setHost(const char* host);
  void setJobID(std::int32_t jobID) { jobID_ = jobID; }
  void setJobName(std::string jobName) { jobName_ = std::move(jobName); }
  void setCancelFlag(const std::atomic<std::int32_t>* flag) { cancelSignal_ = flag; }

  // The model the manager was made for.
  std::int16_t modelID() const { return modelID_; }
  bool isJobDone() const { return jobDone_; }
  bool isLocalJob() const { return isLocalJob_; }
  bool isPrinterWorking() const { return false; }
  void resetJobResult() {}
  void cancelJob();
  void resetCancelJob();
  bool isStatusAvailable() const { return isStatusAvailable_; }

  bool startConnection();
  void stopConnection();

  // The jobs; each records its outcome in isJobDone.
  // The maintenance stream of the creator's current request; response is
  // the XML operation whose answer ends the command ("Cleaning", ...).
  bool startMaintenance(VQCommandCreator& creator, const std::string& response,
                        bool successively) {
    return zepJobManagerStartMaintenance(creator, response, successively);
  }
  bool startSetting(VQCommandCreator& creator) { return zepJobManagerStartSetting(creator); }
  // Switches the printer off; a sleeping printer is left alone (done).
  bool powerOff(VQCommandCreator& creator) { return zepJobManagerPowerOff(creator); }
  // Refreshes the printer's status ("GeneralStatus", "InkStatus",
  // "PrintNumberStatus"); with prolog the status-available result carries
  // over to the next job.
  bool updateStatus(VQCommandCreator& creator, const std::string& target, bool prolog) {
    return zepJobManagerUpdateStatus(creator, target, prolog);
  }
  // The printer's capability document for the creator's service (raw XML).
  std::optional<platform::Data> updateCapability(VQCommandCreator& creator) {
    return zepJobManagerUpdateCapability(creator);
  }
  // A resource file of the creator's current request, joined from chunks.
  std::optional<platform::Data> updateResourceData(VQCommandCreator& creator) {
    return zepJobManagerUpdateResourceData(creator);
  }

  static constexpr std::size_t kMaxResourceBytes = 16u << 20;
  // Outside the command filter, how long a status update waits for the
  // status, and how long any job waits for a printer that gives no status,
  // before it says the printer does not respond.
  static constexpr std::chrono::seconds kPluginStatusReadLimit{60};
  static constexpr int kMaxResourcePasses = 16384;
  // Smaller bounds for a download (tests).
  void setResourceLimits(std::size_t maxBytes, int maxPasses) {
    maxResourceBytes_ = maxBytes;
    maxResourcePasses_ = maxPasses;
  }

  // The printer job ID the last StartJob gave ("00000002" until one does).
  const std::string& printerJobID() const { return printerJobID_; }

 private:
  enum class Open { Connected = 1, ConnectionError = 2, Aborted = 3, TimedOut = 4 };

  // --- the jobs (job_manager_flows.cpp, job_manager_device_jobs.cpp) ---------
  bool zepJobManagerStartMaintenance(VQCommandCreator& creator, const std::string& response,
                                     bool successively);
  bool zepJobManagerStartSetting(VQCommandCreator& creator);
  bool zepJobManagerPowerOff(VQCommandCreator& creator);
  bool zepJobManagerUpdateStatus(VQCommandCreator& creator, const std::string& target,
                                 bool prolog);
  std::optional<platform::Data> zepJobManagerUpdateCapability(VQCommandCreator& creator);
  std::optional<platform::Data> zepJobManagerUpdateResourceData(VQCommandCreator& creator);

  // --- building blocks (job_manager.cpp) --------------------------------------
  bool zepJobManagerJobCanceled() const;
  // Whether a wait is to end: a cancel, an abort, or a printer given up
  // as silent (printerGaveUp).
  bool stopRequested() { return zepJobManagerJobCanceled() || jobAborted_ || printerGaveUp(); }
  // One pass's pause: 100 ms, or with dummies on a management-protocol link
  // a dummy packet and the short interval.
  void pause(bool dummies);
  // The status handler's check state as it concerns this job (see ownStatusReadsFrom_).
  std::int32_t checkState();
  bool checkStateIs(std::initializer_list<std::int32_t> states);
  void abortWhenCheckStateOutside1To3();
  // Module status 774 when the send error is checked, else an abort.
  void applySendErrorRule();
  bool zepJobManagerIsSendErrorChecked();
  // retry -1: as many passes as it takes.
  bool zepJobManagerSendCommand(const CommandBytes& bytes, std::int64_t intervalMicros,
                                int retry);
  bool zepJobManagerFlushCommandAndCheckDone(bool waitDone, std::int64_t intervalMicros,
                                             int retry);
  // The creator's document sent and flushed; nothing or no bytes fails.
  bool sendDocument(const std::optional<CommandBytes>& bytes, bool waitDone);
  // The stored answer of the operation: 1 "OK", 2 "NotFoundFile", -1 any
  // other text, 0 none (cancel, abort, a check state outside 1 to 3, or
  // more than timerSeconds when that is 1 or more). The jobs wait without
  // a time limit.
  int zepJobManagerCheckTOLMResponse(const std::string& operation, int timerSeconds = -1);
  // 1 when status can be read from the printer (whatever is asked); aborts
  // the job when the check state is neither 1 nor 2.
  int zepJobManagerCheckSSRResponseWithTarget();
  void zepJobManagerSendDummy();
  // timeoutSeconds > 0: an open still pending after that long gives TimedOut.
  Open zepJobManagerOpenPrinterWithTimer(int timeoutSeconds = -1);
  void notifyOpenFailure(Open open);
  // Only a cancel test: the session stays open until stopConnection.
  bool zepJobManagerClosePrinter() const { return zepJobManagerJobCanceled(); }
  bool zepJobManagerIsUSB() const;
  bool zepJobManagerIsIPP() const;
  bool zepJobManagerIsResponseAvailable() const;
  // Device-ID wait and sleep test, then a PowerOn when the printer sleeps
  // and the model allows it (once per job); true once one succeeded.
  bool wakePrinter(VQCommandCreator& creator, bool dummies, bool waitDone, bool markResource);
  bool zepJobManagerPowerOn(VQCommandCreator& creator, bool checkDone);
  // The command filter's test that the printer's status reached the queue;
  // NO for the plug-in.
  bool zepJobManagerIsStatusNotified(const std::string& target);
  // The plug-in's status update: waits (polling rule, dummies) until the
  // link gave the status (with ink, the ink levels too); false when the
  // check state leaves 1 or the job is stopped (a read past its bound too).
  bool pluginStatusIsIn(bool ink);

  // --- a printer that goes silent (job_manager_silence.cpp) -------------------
  // Starts the plug-in's watch (nothing in the command filter, or without
  // a status update thread): the printer's last answer is now; with
  // givenUpAt the job is also given up then, answers or not.
  void watchForSilence(std::optional<platform::Clock::TimePoint> givenUpAt = std::nullopt);
  void stopWatchingForSilence() { silenceWatch_.reset(); }
  // Once the watched printer has given no status read for
  // kPluginStatusReadLimit, or the job's bound has come, reports it and
  // answers true (from then on the job is aborted).
  bool printerGaveUp();
  // A printer that gave no status in time: the job is aborted, the link to
  // the printer is dropped so that nothing sent reaches it later, and the
  // user is told it does not respond.
  void reportPrinterNotResponding();
  // One ReceiveData exchange: the answer (1, 2, -1, 0), chunk appended.
  int receiveChunk(VQCommandCreator& creator, const char* jobID, platform::Data& buffer,
                   bool* moreData);
  void setJobIdentity();
  // Waits while the device ID is not in, the check state is 1 and the job
  // goes on.
  void waitForDeviceID(bool dummies = true);
  bool printerSleeps();
  void waitForIdle();
  void zepJobManagerSavePrinterInfoToPPD();
  // With endOnPrinterError, the wait also ends when the printer reports an
  // error.
  void waitWhile(std::initializer_list<std::int32_t> states, bool dummies,
                 bool endOnPrinterError = false);
  // Waits (polling rule) until the check thread has published a state for
  // at least that many status reads, or the job is stopped.
  void waitForCheckPassOverRead(std::uint64_t statusReads);
  void waitForCancel();
  bool prologue();
  void epilogue(bool failed, bool keepSSR);
  // StartJob and its answer; the printer's job ID replaces printerJobID.
  bool zepJobManagerStartJob(VQCommandCreator& creator, const std::string& printerJobID,
                             const std::string& description, const std::string& user,
                             const std::string& computer);
  // The pause before a StartJob is sent again to a printer that answered
  // "Busy"; false when the job was stopped meanwhile.
  bool pauseBeforeStartJobAgain();
  void endPrinterJob(VQCommandCreator& creator);
  // Framed text: the VendorCmd mode shift and its answer; false on failure.
  bool zepJobManagerModeShift_1(VQCommandCreator& creator, const std::string& printerJobID);
  // XML: the SetJobConfiguration document (the local time, the queue PPD's
  // forced detections).
  std::optional<CommandBytes> zepJobManagerSetJobConfiguration(VQCommandCreator& creator,
                                                               const std::string& printerJobID);
  // Forgets the status read before the commands and arms the cancel check.
  void beginCommands();
  // The model has no command for the request: the user is told at once
  // (module status), and the job ends when the status handler has reported
  // it, without waiting for a cancel.
  void reportUnsupportedCommand();
  // Waits until the check thread has reported a module status (it then
  // publishes "stopped by an error") or the job is cancelled.
  void waitUntilModuleStatusReported();
  std::int64_t shortInterval() const;
  bool isTOLM() const;

  std::int16_t modelID_;
  std::string jobType_;
  bool isLocalJob_ = true;
  std::int32_t jobID_ = 0;
  std::string jobName_;
  TZEPConnection* connection_;
  TZEPCommandSender* sender_;
  VQJobStatus* status_;
  std::shared_ptr<const VQUtilityControlInfo> controlInfo_;
  std::shared_ptr<const platform::Clock> clock_;
  mutable std::mutex cancelLock_;
  const std::atomic<std::int32_t>* cancelSignal_ = nullptr;
  bool jobCanceled_ = false;
  bool isPrinterJobValid_ = false;
  bool jobDone_ = false;
  bool jobAborted_ = false;
  std::uint32_t ssrResponse_ = 0;
  bool sendCanceled_ = false;
  bool resTimeout_ = false;
  bool isStatusAvailable_ = false;
  bool isSNMPAvailable_ = false;
  bool startedUpdate_ = false;
  bool startedCheck_ = false;
  // A printer goes on reporting its last job as done (or cancelled) for a
  // while after it ended, and the check thread publishes what it last read:
  // such a state is this job's own end only when it was published from a
  // status read that began after the printer accepted this job's StartJob,
  // that is from this count of reads on. Unset until then, and for jobs
  // that open no printer job, so that a done or cancelled state before it
  // counts as "no job known yet".
  std::optional<std::uint64_t> ownStatusReadsFrom_;
  // Set while the plug-in reads the printer's status: that read opens no
  // printer job, so a job the printer reports running is another client's
  // and counts as "no job known yet" as well. Taken as the read's own, it
  // stopped the read's waits at once and left it waiting for a cancel.
  bool readsStatusOnly_ = false;
  std::string printerJobID_ = "00000002";
  std::string description_, user_, computer_;
  bool poweredOn_ = false;
  // The plug-in's watch for a silent printer while a job runs: the status
  // reads counted at the printer's last answer, when that was, and the
  // job's own bound, if any.
  struct SilenceWatch {
    std::uint64_t statusReads = 0;
    platform::Clock::TimePoint lastAnswer;
    std::optional<platform::Clock::TimePoint> givenUpAt;
  };
  std::optional<SilenceWatch> silenceWatch_;
  // The printer was given up as silent: the job waits for the user's Cancel
  // at its end, as a failed one does. Cleared as each job ends.
  bool printerGivenUp_ = false;
  std::size_t maxResourceBytes_ = kMaxResourceBytes;
  int maxResourcePasses_ = kMaxResourcePasses;
};

}  // namespace devicelink
