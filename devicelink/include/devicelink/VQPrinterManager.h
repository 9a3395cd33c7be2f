// VQPrinterManager: the utility's worker object for one printer. It owns the
// printer's whole I/O stack (session, connection, command sender, status
// handler with its status interpreter, job manager, command creator, control
// switches) and runs each request on a worker, one worker at a time.
//
// Job types: "PrinterController" (the plug-in: workers run on threads of
// their own, which the manager joins before it goes, since its code is the
// plug-in library's; progress is posted as notifications) and "CommandFilter" (the
// print queue's command filter: workers run on the caller's thread, status
// goes out as CUPS status lines, settings go back into the queue's PPD).
#pragma once

#include <devicelink/TZEPConnection.h>
#include <devicelink/VQCommandCreator.h>
#include <devicelink/VQJobStatus.h>
#include <devicelink/VQPrinterStatusNotifier.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <devicelink/VQUtilityJobManager.h>
#include <devicelink/VQWorkerGate.h>
#include <devicelink/VQWorkerThreads.h>
#include <platform/core/value.h>
#include <platform/printing/cups_ppd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace printerio {
class TQKStatusHandler;
}
namespace statuskit {
class Statuskit;
}

namespace platform {
class PrinterPPDCopy;
}

namespace devicelink {

class PluginStatusReasons;

class VQPrinterManager {
 public:
  static std::shared_ptr<VQPrinterManager> initWithModelID(std::int16_t modelID,
                                                           const std::string& deviceURI,
                                                           const std::string& jobType,
                                                           const std::string& notifyName,
                                                           bool debugFlag);
  ~VQPrinterManager();
  VQPrinterManager(const VQPrinterManager&) = delete;
  VQPrinterManager& operator=(const VQPrinterManager&) = delete;

  std::uint32_t interfaceVersion() const { return 0; }
  // Whether the printer's objects were all made (else requests answer NO).
  bool isUsable() const { return jobManager_ != nullptr; }

  // Maintenance requests (parameters as the caller gives them; head
  // alignment and the pattern wrapped in ZEPCommandParam).
  bool cleaning(const platform::Dictionary& request);
  bool deepCleaning(const platform::Dictionary& request);
  bool systemCleaning(const platform::Dictionary& request);
  bool rollerCleaning(const platform::Dictionary& request);
  bool platenCleaning(const platform::Dictionary& request);
  bool sheetCleaning(const platform::Dictionary& request);
  bool agitation(const platform::Dictionary& request);
  bool nozzleCheck(const platform::Dictionary& request);
  bool headAlignment(const platform::Dictionary& request);
  bool headAlignmentCheck(const platform::Dictionary& request);
  bool pthPattern(const platform::Dictionary& request);
  bool feedAdjustment(const platform::Dictionary& request);
  bool resetInkCounter(const platform::Dictionary& request);
  bool powerOff();

  // Each roller cleaning feeds paper and uses ink, so a request names how
  // many to run one after another. The utility sends its model's number,
  // never more than this; a larger one is refused without touching the
  // printer (the command filter refuses its file).
  static constexpr std::int64_t kMaxRollerCleaningNumber = 10;
  static bool rollerCleaningNumberFits(const platform::Dictionary& request);

  // Setting requests (all but the head alignment value wrapped).
  bool setHeadAlignment(const platform::Dictionary& request);
  bool setAutoPowerSettings(const platform::Dictionary& request);
  bool setSilentMode(const platform::Dictionary& request);
  bool setCustomSettings(const platform::Dictionary& request);
  bool setPlainPaperFeeder(const platform::Dictionary& request);
  bool setInkDetection(const platform::Dictionary& request);
  // The queue's PPD and saved forms (command filter).
  bool updatePPD();
  bool savePPDKeywords(const platform::Dictionary& request);
  bool saveAccountID(const platform::Dictionary& request);
  bool deleteFile(const platform::Dictionary& request);
  // The keywords (KLVQUTIL... of the queue's PPD) whose values are not of
  // the kind their setting takes on this model; such a save writes nothing.
  std::vector<std::string> keywordsWithUnfitValues(const platform::Dictionary& keywords) const;

  // Status refreshes (no result; the status arrives as notifications or
  // status lines). On the plug-in a completed refresh posts the reasons
  // that carry its values before its end.
  void updatePrinterStatus();
  void updateInkLevel();
  void updatePrintNumber();
  // The worker frame alone (the command filter's saved-form list refresh).
  void updateDriverSetting();

  // Media resources: each request downloads from the printer into the
  // resource store; the getters read it after the request's end.
  void updatePopHeader();
  void updateHostMediaInfo(const platform::Dictionary& request);
  void updateHostMediaName(const platform::Dictionary& request);
  void updateICCProfile(const platform::Dictionary& request);
  std::optional<platform::Data> popHeader() const;
  platform::Dictionary hostMediaInfo() const;
  platform::Dictionary hostMediaName() const;
  platform::Dictionary iccProfile() const;

  // Queries of the latest status (no printer traffic).
  std::optional<std::string> modelName() const;
  bool isDiskSupported() const;
  std::optional<std::string> headRegion() const;
  std::optional<std::string> cartridgeType() const;
  // YES while a status read runs and the status handler says the levels
  // can be checked, and after a status read that ended so: the handler
  // answers only between its update's start and end, and a caller asks
  // once the read has ended.
  bool isInkLevelCheckAvailable() const;
  platform::Value inkLevels() const { return {}; }
  platform::Value inkMessage() const { return {}; }
  platform::Value batteryLevel() const { return {}; }
  platform::Value maintenanceSettings() const { return {}; }
  platform::Value regiRequest() const { return {}; }
  std::uint32_t eidHeadRegion() const;
  std::uint32_t eidInkLowColor() const;
  std::uint32_t eidInkOutColor() const;
  std::uint32_t eidInkUnknownColor() const;
  bool isTotalPrintNumberAvailable() const;
  std::uint64_t totalPrintNumber() const;
  std::optional<platform::Array> supportHeadRegions() const;
  bool isFunctionInfoSupported() const;
  bool isMaintenanceInfoSupported() const;
  bool isRegiRequestSupported() const;
  bool isFeederAvailable(std::int32_t feeder, std::int32_t type) const;
  bool maintenance() const { return true; }

  void cancelJob();
  std::string currentJob() const;
  bool isPrinterWorking() const { return gate_.isWorking(); }
  // The end notification is posted while the worker still runs (it becomes
  // idle right after): a caller that must see it idle waits here.
  bool waitUntilIdle(std::chrono::milliseconds timeout) const {
    return gate_.waitUntilIdle(timeout);
  }
  bool isPrinterDone() const { return jobManager_ && jobManager_->isJobDone(); }
  void setHost(const char* host);
  void setJobID(std::int32_t jobID);
  void setJobName(const std::string& name);
  void setCancelFlag(const std::atomic<std::int32_t>* flag);
  // How many status reads the printer has answered so far: the command
  // filter counts the printer's silence from its last answer. Safe from
  // any thread.
  std::uint64_t statusReadCount() const;

  const std::string& jobType() const { return jobType_; }
  // Outside the command filter: the queue whose PPD turns the printer's
  // media keywords into the numbers of the media reasons, and the numbers of
  // a test print's bin and media into the printer's names (the filter has
  // its queue's PPD named by PPD). Called before any request.
  void useQueuePPD(const std::string& queue);
  VQPrinterStatusNotifier* statusNotifier() { return notifier_.get(); }

  struct Token;
  VQPrinterManager(const Token&, std::int16_t modelID, std::string deviceURI, std::string jobType,
                   bool debugFlag);

 private:
  using Worker = std::function<bool()>;
  bool isController() const;
  bool isCommandFilter() const;

  // --- objects (printer_manager.cpp) ---------------------------------------
  // Session, connection, command sender, status handler with its status
  // interpreter and the notifier; true when the status handler initialised.
  bool zepPrinterCreateObjectsWithModelID(std::int16_t modelID, const std::string& deviceURI,
                                          const std::string& jobType,
                                          const std::string& notifyName);
  bool zepPrinterCreateControlInfo();
  // The objects in the order they use one another: the status handler
  // before the command sender, the connection and the session (the job
  // manager, which uses them all, is gone by then).
  void zepPrinterReleaseObjects();

  // --- the request pattern and the worker frame ----------------------------
  // The job-type code, the start notification, then the worker in the
  // frame (on a worker thread for the plug-in). refreshForms: the frame's
  // saved-form list refresh in the command filter (off for the PPD update,
  // whose worker is that refresh, so that the list is written once).
  bool request(std::int32_t code, Worker worker, bool refreshForms = true);
  bool runInFrame(const Worker& worker, bool refreshForms);
  void zepPrinterStartNotification();
  void zepPrinterSetJobName(const std::string& name);

  // --- maintenance and setting workers (printer_manager_operations.cpp) ----
  bool zepPrinterCleaning(const platform::Dictionary& request);
  bool zepPrinterDeepCleaning(const platform::Dictionary& request);
  bool zepPrinterSystemCleaning(const platform::Dictionary& request);
  bool zepPrinterRollerCleaning(const platform::Dictionary& request);
  bool zepPrinterPlatenCleaning(const platform::Dictionary& request);
  bool zepPrinterSheetCleaning(const platform::Dictionary& request);
  bool zepPrinterAgitation(const platform::Dictionary& request);
  bool zepPrinterNozzleCheck(const platform::Dictionary& request);
  bool zepPrinterHeadAlignment(const platform::Dictionary& request);
  bool zepPrinterHeadAlignmentCheck(const platform::Dictionary& request);
  bool zepPrinterPthPattern(const platform::Dictionary& request);
  bool zepPrinterFeedAdjustment(const platform::Dictionary& request);
  bool zepPrinterResetInkCounter(const platform::Dictionary& request);
  bool zepPrinterPowerOff();
  bool zepPrinterSetHeadAlignment(const platform::Dictionary& request);
  bool zepPrinterSetAutoPowerSettings(const platform::Dictionary& request);
  bool zepPrinterSetSilentMode(const platform::Dictionary& request);
  bool zepPrinterSetCustomSettings(const platform::Dictionary& request);
  bool zepPrinterSetPlainPaperFeeder(const platform::Dictionary& request);
  bool zepPrinterSetInkDetection(const platform::Dictionary& request);
  // What every maintenance and setting body shares: the connection, the
  // command set on the creator, the job, the outcome.
  bool runCommand(const char* service, const char* function, platform::Dictionary parameters,
                  const std::function<void()>& job);
  bool maintenanceBody(const char* function, platform::Dictionary parameters,
                       const std::string& response);
  using KeywordBuilder = std::optional<platform::Dictionary> (*)(const platform::Dictionary&);
  bool settingBody(const char* function, const platform::Dictionary& request, bool wrapped,
                   KeywordBuilder keywords);
  platform::Dictionary convertedThroughPPD(const platform::Dictionary& request);
  // The queue's PPD: the one PPD names, else (outside the filter) the
  // workers' copy of the queue's; null when neither opens.
  platform::ppd::File openQueuePPD();

  // --- the queue's PPD, saved forms and reasons (printer_manager_queue.cpp) --
  bool zepPrinterSavePPDKeywords(const platform::Dictionary& request);
  bool zepPrinterUpdatePPD();
  bool zepPrinterSaveAccountID(const platform::Dictionary& request);
  bool zepPrinterDeleteFile(const platform::Dictionary& request);
  bool zepPrinterUpdatePPDFormList(std::int16_t modelID);
  // zepPrinterSaveParamToPPD (PPDKeywords.h) once every value is one its
  // setting takes; else nothing is written, and in the command filter an
  // "ERROR:" line names the keywords.
  bool saveSettingsToPPD(const platform::Dictionary& keywords);
  // The command filter's "STATE:" lines for the kind; NO in other job types.
  bool zepPrinterSavePPDParamToPSR(std::string_view kind, const platform::Dictionary& param);

  // --- status and media-resource workers (printer_manager_status.cpp) -------
  void zepPrinterUpdatePrinterStatus();
  void zepPrinterUpdateInkLevel();
  void zepPrinterUpdatePrintNumber();
  void zepPrinterUpdateDriverSetting() {}
  void statusBody(const char* target);
  // GetInkLevelCheckCapability's answer: kind 1 and flag 1.
  bool handlerSaysInkLevelsCheckable() const;
  void zepPrinterUpdatePopHeader();
  void zepPrinterUpdateHostMediaInfo(const platform::Dictionary& request);
  void zepPrinterUpdateHostMediaName(const platform::Dictionary& request);
  void zepPrinterUpdateICCProfile(const platform::Dictionary& request);
  // Resource requests name the job at once (currentJob). The store is
  // emptied when the worker's turn comes, not before it waits: a getter
  // read meanwhile still gives the last request's results, which are those
  // its end notification announced.
  void resourceRequest(std::int32_t code, const char* jobName, Worker worker);
  void mediaResourceBody(const char* function, const platform::Dictionary& request,
                         const char* key);
  // The request's parameters and the store, the named override file's
  // bytes (when it can be read) under key.
  platform::Dictionary resourceWithOverride(const char* overrideName, const char* key) const;

  std::int16_t modelID_;
  std::string deviceURI_;
  std::string jobType_;
  bool debugMode_;
  std::int32_t jobID_ = 0;
  // Whether a status read ended done: the status handler answered that the
  // ink levels can be checked while it ran.
  std::atomic<bool> inkLevelCheckAfterRead_{false};

  // Written by the resource workers, read by the getters on other threads.
  mutable std::mutex resourceLock_;
  std::string jobName_;
  platform::Dictionary resource_;
  platform::Dictionary jobParam_;

  std::unique_ptr<VQPrinterStatusNotifier> notifier_;
  printerio::ZEPIORef<printerio::TQKPrinterIO> session_;
  std::unique_ptr<TZEPConnection> connection_;
  std::unique_ptr<TZEPCommandSender> sender_;
  std::shared_ptr<statuskit::Statuskit> statusInterpreter_;
  std::unique_ptr<printerio::TQKStatusHandler> statusHandler_;
  // Outside the command filter: the reasons the status handler's lines set.
  std::shared_ptr<PluginStatusReasons> statusReasons_;
  std::unique_ptr<VQJobStatus> jobStatus_;
  std::unique_ptr<VQUtilityJobManager> jobManager_;
  std::shared_ptr<VQUtilityControlInfo> controlInfo_;
  std::shared_ptr<VQCommandCreator> creator_;
  // Outside the command filter: the queue and the workers' copy of its PPD
  // (the workers run one at a time; the check thread keeps its own copy).
  std::string queue_;
  std::shared_ptr<platform::PrinterPPDCopy> workerPPD_;
  VQWorkerGate gate_;
  VQWorkerThreads workers_;
};

// The queries' table look-ups: a head-region code (characters packed
// big-endian, "EU" = 0x4555) as its name and its number (the number of
// "ASI" depends on whether the supported regions hold "CHN"), and a
// cartridge type as its name.
std::string headRegionName(std::uint32_t code);
std::uint32_t headRegionNumber(std::uint32_t code, const std::vector<std::int64_t>& supported);
std::string cartridgeTypeName(std::int32_t type);

}  // namespace devicelink
