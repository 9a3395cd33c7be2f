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
// gives an empty stream: the job then fails at once (the EndJob is still
// sent, so the printer's job closes) instead of waiting for an answer that
// never comes.
//
// A resource download takes the printer's data in chunks for as long as the
// printer says it has more; a printer that never stops saying so would make
// it loop for ever with a growing buffer, so the download fails once it has
// taken more than a total size or a number of chunks (kMaxResourceBytes,
// kMaxResourcePasses).
#pragma once

#include <devicelink/TZEPConnection.h>
#include <devicelink/VQCommandCreator.h>
#include <devicelink/VQJobStatus.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <platform/core/clock.h>

#include <atomic>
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

  // The maintenance stream of the creator's current request; response is
  // the XML operation whose answer ends the command ("Cleaning", ...).
  bool startMaintenance(VQCommandCreator& creator, const std::string& response, bool successively);
  bool startSetting(VQCommandCreator& creator);
  // Switches the printer off; a sleeping printer is left alone (done).
  bool powerOff(VQCommandCreator& creator);
  // Refreshes the printer's status ("GeneralStatus", "InkStatus",
  // "PrintNumberStatus"); with prolog the status-available result carries
  // over to the next job.
  bool updateStatus(VQCommandCreator& creator, const std::string& target, bool prolog);
  // The printer's capability document for the creator's service (raw XML).
  std::optional<platform::Data> updateCapability(VQCommandCreator& creator);
  // A resource file of the creator's current request, joined from chunks.
  std::optional<platform::Data> updateResourceData(VQCommandCreator& creator);

  static constexpr std::size_t kMaxResourceBytes = 16u << 20;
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

  bool jobCanceled() const;
  bool stopRequested() const { return jobCanceled() || jobAborted_; }
  void pause(bool dummies);
  // The status handler's check state as it concerns this job (see ownStatusReadsFrom_).
  std::int32_t checkState();
  bool checkStateIs(std::initializer_list<std::int32_t> states);
  void abortWhenCheckStateOutside1To3();
  void applySendErrorRule();
  bool isSendErrorChecked();
  bool sendCommand(const CommandBytes& bytes, std::int64_t intervalMicros, int retry);
  bool flushCommand(bool waitDone, std::int64_t intervalMicros, int retry);
  bool sendDocument(const std::optional<CommandBytes>& bytes, bool waitDone);
  int checkTOLMResponse(const std::string& operation);
  int checkSSRResponse();
  void sendDummy();
  // timeoutSeconds > 0: an open still pending after that long gives TimedOut.
  Open openPrinter(int timeoutSeconds = -1);
  void notifyOpenFailure(Open open);
  // Device-ID wait and sleep test, then a PowerOn when the printer sleeps
  // and the model allows it (once per job); true once one succeeded.
  bool wakePrinter(VQCommandCreator& creator, bool dummies, bool waitDone, bool markResource);
  // The command filter's test that the printer's status reached the queue.
  bool isStatusNotified(const std::string& target);
  // One ReceiveData exchange: the answer (1, 2, -1, 0), chunk appended.
  int receiveChunk(VQCommandCreator& creator, const char* jobID, platform::Data& buffer,
                   bool* moreData);
  void setJobIdentity();
  void waitForDeviceID(bool dummies = true);
  bool printerSleeps();
  void waitForIdle();
  void savePrinterInfoToPPD();
  void waitWhile(std::initializer_list<std::int32_t> states, bool dummies);
  void waitForCancel();
  bool prologue();
  void epilogue(bool failed, bool keepSSR);
  bool startPrinterJob(VQCommandCreator& creator);
  void endPrinterJob(VQCommandCreator& creator);
  // Framed text: the VendorCmd mode shift and its answer; false on failure.
  bool shiftMode(VQCommandCreator& creator);
  // Forgets the status read before the commands and arms the cancel check.
  void beginCommands();
  std::int64_t shortInterval() const;
  bool responsesAvailable() const;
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
  std::string printerJobID_ = "00000002";
  std::string description_, user_, computer_;
  bool poweredOn_ = false;
  std::size_t maxResourceBytes_ = kMaxResourceBytes;
  int maxResourcePasses_ = kMaxResourcePasses;
};

}  // namespace devicelink
