// VQPrinterRequestReceiverCF2: the CUPS command-job receiver, for a queue
// whose PPD is the driver's own.
//
// Each maintenance request becomes a one-line command (command_line.h) in a
// CUPS command job ("application/vnd.cups-command") for the queue; the
// driver's command filter runs it against the printer and reports what it
// learns as the queue's printer-state reasons. After each accepted
// submission a status thread follows the job and the reasons every half
// second (status_thread.cpp), parses the vendor reasons (reason_parsers.h),
// keeps the status values the getters hand out, posts progress, ends the job
// itself once the requested data arrived, and posts the end.
//
// One command job runs at a time: jobCondition is 512 from an accepted
// submission until its status thread ends, and a request made meanwhile is
// refused. cancelJob cancels the job at the scheduler and waits (on the
// condition) until the status thread has ended.
//
// Threads and locks: requests and queries run on the caller's thread; the
// status thread writes the status values under one lock and the getters hand
// out copies; the job state has its own lock; the cancel state and the job
// state are condition locks. The receiver joins its status thread when it
// ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/condition_lock.h"
#include "platform/core/value.h"
#include "servicekit/commandjob/command_line.h"
#include "servicekit/commandjob/reason_parsers.h"
#include "servicekit/framework/VQPrinterRequestReceiver2.h"

namespace statuskit {
class Statuskit;
}

namespace servicekit {

class VQPrinterReceiverHandler;

// jobCondition values.
inline constexpr int kJobIdle = 256;
inline constexpr int kJobRunning = 512;
// cancelCondition values.
inline constexpr int kCancelNone = 256;
inline constexpr int kCancelEndedByReceiver = 512;
inline constexpr int kCancelByCaller = 768;

// Debug modes.
inline constexpr std::int32_t kDebugOff = 0;
inline constexpr std::int32_t kDebugField = 1;
inline constexpr std::int32_t kDebugDryRun = 2;
inline constexpr std::int32_t kDebugRememberLine = 3;

// IPP job states the status thread follows.
inline constexpr int kJobStatePending = 3;
inline constexpr int kJobStateHeld = 4;
inline constexpr int kJobStateProcessing = 5;
inline constexpr int kJobStateStopped = 6;
inline constexpr int kJobStateCanceled = 7;
inline constexpr int kJobStateAborted = 8;
inline constexpr int kJobStateCompleted = 9;

// Systems older than 10.6 hand clients no vendor reasons of a filter: the
// command filter stores them per printer in the shared settings store
// (model ID, the queue's device URI), the status keywords under these eight
// keys in this order and the queue-setting keywords under their prefix, each
// an array of texts stored as UTF-8 bytes with a closing NUL, at most
// kMaxStoredStateBytes with it.
const std::vector<std::string>& storedStatusKeys();
inline constexpr std::size_t kMaxStoredStateBytes = 1024;

class VQPrinterRequestReceiverCF2 final
    : public VQPrinterRequestReceiver2,
      public std::enable_shared_from_this<VQPrinterRequestReceiverCF2> {
 public:
  static std::shared_ptr<VQPrinterRequestReceiverCF2> initWithModelID(
      std::int16_t modelID, const Text& printerID, std::int32_t debugMode,
      VQPrinterReceiverHandler* handler, std::shared_ptr<PrintingSystem> system);
  ~VQPrinterRequestReceiverCF2() override;

  std::int32_t zep_debugMode() const { return debugMode_; }
  void setZep_debugMode(std::int32_t mode) { debugMode_ = mode; }

  // --- requests (command_job_requests.cpp) ------------------------------------------
  bool sendEmptyCommand();
  bool cleaning(const Text& group) override;
  bool deepCleaning(const Text& group) override;
  bool systemCleaning(const Text& group) override;
  bool rollerCleaning(const Text& feeder, std::int32_t count, std::int32_t number) override;
  bool platenCleaning() override;
  bool sheetCleaning() override;
  bool agitation() override;
  bool nozzleCheck(const Text& feeder, const Text& cartridge) override;
  bool nozzleCheckWithInputBin(const platform::Value& inputBin,
                               const platform::Value& mediaID) override;
  bool feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                  const platform::Value& mediaID) override;
  bool headAlignmentCheck(const Text& feeder) override;
  bool pthPattern(const Text& feeder) override { return pthPattern(feeder, false); }
  bool pthPattern(const Text& feeder, bool toPPDFlag);
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option) override {
    return headAlignment(type, page, feeder, cartridge, option, false);
  }
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option, bool toPPDFlag);
  bool setHeadAlignment(const platform::Value& values, std::int32_t page) override;
  bool setHeadAlignment(const platform::Value& values, std::int32_t page,
                        const Text& cartridge) override;
  bool resetInkCounter(const Text& group) override;
  bool powerOff() override;
  bool updatePrinterSettingInformation() override;
  bool setSilentMode(bool on) override { return setSilentMode(on, false); }
  bool setSilentMode(bool on, bool toPPDFlag);
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime) override {
    return setSilentMode(setting, startTime, endTime, false);
  }
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime,
                     bool toPPDFlag);
  bool setCustomSettings(const platform::Value& settings) override {
    return setCustomSettings(settings, false);
  }
  bool setCustomSettings(const platform::Value& settings, bool toPPDFlag);
  bool setAutoPowerSettings(const platform::Value& settings) override {
    return setAutoPowerSettings(settings, false);
  }
  bool setAutoPowerSettings(const platform::Value& settings, bool toPPDFlag);
  bool setPlainPaperFeeder(const Text& feeder) override {
    return setPlainPaperFeeder(feeder, false);
  }
  bool setPlainPaperFeeder(const Text& feeder, bool toPPDFlag);
  bool setInkDetection(bool on) override { return setInkDetection(on, false); }
  bool setInkDetection(bool on, bool toPPDFlag);
  bool setAccountID(const Text& accountID, const Text& user) override;
  bool setAccountIDArray(const platform::Value& accountIDs, const Text& user) override;
  bool ppdWriteAttrAndValue(const platform::Value& keywords) override;
  void updatePrinterStatus() override;
  void updatePrinterStatusWithRequests(std::int32_t requests) override;
  // One deletion job for the forms named by uuids (an array): identifiers
  // that are no form UUID are left out; NO, with nothing sent, when some
  // were given and none is one.
  bool deleteClearCoatFiles(const platform::Value& uuids);
  bool updatePPD();

  // --- jobs (command_job_receiver.cpp) -------------------------------------------------
  // Submits the line (debug field and dry run as the debug mode says);
  // the CUPS job ID, 0 on failure. Posts 0x9000 for an invalid queue and
  // 0x8000 for a submission the scheduler refused.
  int zepPrinterSendCommand(const CommandLine& line, const Text& title, int deleteJobKey = 0);
  void cancelJob() override;
  void zepPrinterCancelJob(int jobID);
  bool zepPrinterJobCanceled() const;
  // The end notification, unless this job was cancelled by a caller (as
  // read before the job condition was released).
  void zepPrinterEndNotification(bool cancelledByCaller);
  int utilityJobID() const { return utilityJobID_.load(); }
  int jobCondition() const { return jobCondition_.condition(); }
  int cancelCondition() const { return cancelCondition_.condition(); }
  int jobState() const;
  void shutDown() override;

  // --- direct queries of the scheduler ----------------------------------------------------
  std::int32_t jobCount();
  std::int32_t printerState();
  bool isMarkerAttributeExists() override;
  Text lastCommand() const;

  // --- status values (status_values.cpp) ------------------------------------------------------
  platform::Value zep_inkLevels() const;
  platform::Value zep_wasteInkLevels() const;
  platform::Value zep_mediaParamArray() const;
  void setZep_inkLevels(platform::Value value);
  void setZep_wasteInkLevels(platform::Value value);
  void setZep_mediaParamArray(platform::Value value);
  platform::Value maintenanceSettings() override;
  platform::Value regiRequest() override;
  platform::Value batteryLevel() override;
  // The values of a status read that another path completed and posted
  // whole as the reasons and ink marker names the filter would have set
  // (the direct path's plug-in): each category the reasons hold replaces
  // the kept one. Its entries are those of a command job's read: the ink
  // marker names, and messages in the words of the queue's PPD, or where
  // it has none (another driver's) of the model's status texts.
  void zepPrinterTakePostedStatus(const std::vector<std::string>& statusReasons,
                                  const std::vector<std::string>& markerNames = {});
  std::uint64_t totalPrintNumber() override;
  bool isTotalPrintNumberAvailable() override;
  std::uint32_t eidInkLowColor() override;
  std::uint32_t eidInkOutColor() override;
  std::uint32_t eidInkUnknownColor() override;
  Text headRegion() override;
  std::uint32_t eidHeadRegion() override;
  bool isPrinterDone() override;
  platform::Value serverPPDSettings() override;
  bool isInkLevelCheckAvailable() override;
  platform::Value inkMessage() override { return {}; }
  Text modelName() override { return printerID(); }
  bool printerJobCanceled() const { return printerJobCanceled_.load(); }

  // --- media lists (media_lists.cpp, media_parameters.cpp) -----------------------------------
  platform::Value supportMediaArrayWithLanguage(const Text& language);
  platform::Value supportHeadAlignmentMediaArrayWithLanguage(const Text& language);
  platform::Value zepLocalizedMediaArrayWithMediaParamArray(const platform::Array& media);

  // --- the status thread (status_thread.cpp) -------------------------------------------------
  // The thread's input: "UtilityJobID", "UtilityJobType", "UtilityRequestStatus".
  void zepPrinterUpdateStatus(const platform::Dictionary& input);

  // --- stored states (stored_states.cpp) ---------------------------------------------------
  // The texts the command filter stored for the queue under the key (see
  // storedStatusKeys); null when the queue or the entry is missing.
  platform::Value zepPrinterStoredState(const std::string& key);

 private:
  VQPrinterRequestReceiverCF2(std::int16_t modelID, const Text& printerID, std::int32_t debugMode,
                              std::shared_ptr<PrintingSystem> system,
                              const VQPrinterReceiverHandler* dispatcher);

  // The common steps of every request: the line is built (refused: NO);
  // with no job running it is submitted; when accepted the start
  // notification, the history entry (recordHistory) and the status thread
  // follow. statusJobType is "ZEPUtilityUpdatePrinterStatus" for status
  // requests.
  struct RequestPlan {
    int jobType = 0;
    bool useTitle = true;    // the job title; false: no title
    int deleteJobKey = 0;    // KLVQClearInkMode, when not 0
    bool statusJob = false;  // a "ZEPUtilityUpdatePrinterStatus" job for the status thread
    std::int32_t requestBits = 0;

    static RequestPlan job(int type) {
      RequestPlan plan;
      plan.jobType = type;
      return plan;
    }
    static RequestPlan statusRequest(std::int32_t bits = 0, int deleteJobKey = 0) {
      RequestPlan plan = job(160);
      plan.statusJob = true;
      plan.requestBits = bits;
      plan.deleteJobKey = deleteJobKey;
      return plan;
    }
  };
  bool runRequest(const CommandLine& line, const RequestPlan& plan,
                  const std::function<void()>& recordHistory);
  // Opens the queue's PPD for reason texts once (kept for the object's life).
  void openPPDOnce();
  // Why a command job cannot work on this queue: its PPD names no filter
  // for the command format, so the scheduler's PostScript command filter
  // would take the job, fail it and leave it stopped in the queue. None when
  // the PPD names one or could not be fetched.
  Text commandFilterLacked();
  // The PPD's display text of a printer-state reason (the localized
  // cupsIPPReason entry); none when the PPD has none.
  Text localizedReason(const std::string& reason);
  // The text of a reason in the model's status texts, in the user's
  // language: what a PPD of the suite carries for it.
  Text statusTextOfReason(const std::string& reason);

  // Status thread helpers.
  struct PollingState;
  void pollOnce(SchedulerSession& session, PollingState& state);
  // Head region, ink colour masks and print count, when the reasons held them.
  void keepPrinterValues(const reasons::ThreadValues& values);
  // Whether the ink levels can be read, when a read's reasons told it.
  void keepInkLevelCheck(std::optional<bool> available);
  void postJobStateNotification(PollingState& state, const QueueAttributes* printer,
                                const CommandJobAttributes* job);
  // The job's failure (0x8000, an error with the scheduler's message).
  void tellFailure(PollingState& state);
  // Cancels the job at the scheduler unless a caller or this receiver
  // already ended it (the cancel condition then tells who ended it).
  void endJobAtScheduler(SchedulerSession& session, int jobID);
  bool cancelledByCaller() const { return cancelCondition_.condition() == kCancelByCaller; }
  // The stored texts of the keys, in key order.
  std::vector<std::string> storedReasons(const std::vector<std::string>& keys);
  void setJobState(int state);

  std::atomic<std::int32_t> debugMode_;
  std::shared_ptr<const platform::Clock> clock_;

  platform::ConditionLock jobCondition_{kJobIdle};
  platform::ConditionLock cancelCondition_{kCancelNone};
  std::atomic<int> utilityJobID_{0};
  mutable std::mutex jobStateLock_;
  int jobState_ = 0;
  std::atomic<bool> printerJobCanceled_{false};

  // Status threads: the running one and ended ones not yet joined (a thread
  // that posts the end of its job may already see the next job started from
  // its own observer).
  struct StatusThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  void startStatusThread(platform::Dictionary input);
  void joinEndedStatusThreads(bool all);
  std::mutex threadsLock_;
  std::vector<StatusThread> statusThreads_;
  std::shared_ptr<platform::Sleeper> pollPause_;  // the running thread's pause, under threadsLock_
  std::atomic<bool> shuttingDown_{false};

  std::mutex ppdLock_;  // libcups' PPD reader keeps its search state in the PPD
  platform::ppd::File ppd_;
  bool ppdFetched_ = false;
  // The model's status texts in the user's language, loaded on first use
  // (under ppdLock_).
  std::shared_ptr<statuskit::Statuskit> statusTexts_;

  mutable std::mutex valuesLock_;  // the status values
  platform::Value inkLevels_, wasteInkLevels_, mediaParamArray_;
  platform::Value maintenanceSettings_, regiRequest_, batteryLevel_;
  Text headRegion_;
  std::uint32_t eidLowColor_ = 0, eidOutColor_ = 0, eidUnknownColor_ = 0;
  std::uint64_t printNumber_ = 0;
  bool isPrintNumberAvailable_ = false;
  // Whether the ink levels can be read: NO until a read's reasons told
  // (keepInkLevelCheck).
  bool isInkLevelAvailable_ = false;
  platform::Dictionary serverSettings_;
  Text lastCommand_;
};

}  // namespace servicekit
