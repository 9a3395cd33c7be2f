// VQPrinterManager: the utility's worker object for one printer. It owns the
// printer's whole I/O stack (session, connection, command sender, status
// handler with its status interpreter, job manager, command creator, control
// switches) and runs each request on a worker, one worker at a time.
//
// Job types: "PrinterController" (the plug-in: workers run on detached
// threads, progress is posted as notifications) and "CommandFilter" (the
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
#include <platform/core/value.h>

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

namespace devicelink {

class VQPrinterManager : public std::enable_shared_from_this<VQPrinterManager> {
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

  // Status refreshes (no result; the status arrives as notifications or
  // status lines). On the plug-in a refresh ends only on a cancel.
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

  const std::string& jobType() const { return jobType_; }
  VQPrinterStatusNotifier* statusNotifier() { return notifier_.get(); }

  struct Token;
  VQPrinterManager(const Token&, std::int16_t modelID, std::string deviceURI, std::string jobType,
                   bool debugFlag);

 private:
  using Worker = std::function<bool()>;
  bool isController() const;
  bool isCommandFilter() const;
  bool createObjects(const std::string& notifyName);
  // The request pattern: job-type code, start notification, then the worker
  // in the frame (on a detached thread for the plug-in).
  bool request(std::int32_t code, Worker body);
  bool runInFrame(const Worker& body);
  void startNotification();
  // A maintenance or setting body: connection, command, job, PPD keywords.
  bool runCommand(const char* service, const char* function, platform::Dictionary parameters,
                  const std::function<void()>& job);
  bool maintenanceBody(const char* function, platform::Dictionary parameters,
                       const std::string& response);
  bool settingBody(const char* function, const platform::Dictionary& request, bool wrapped,
                   std::optional<platform::Dictionary> (*keywords)(const platform::Dictionary&));
  platform::Dictionary convertedThroughPPD(const platform::Dictionary& request);
  bool refreshFormList();
  // Resource requests: the job name is set and the store emptied before
  // the worker waits its turn.
  void resourceRequest(std::int32_t code, const char* jobName, Worker body);
  void statusBody(const char* target);
  // The request's parameters and the store, the named override file's
  // bytes (when it can be read) under key.
  platform::Dictionary resourceWithOverride(const char* overrideName, const char* key) const;
  void mediaResourceBody(const char* function, const platform::Dictionary& request,
                         const char* key);

  std::int16_t modelID_;
  std::string deviceURI_;
  std::string jobType_;
  bool debugMode_;
  std::int32_t jobID_ = 0;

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
  std::unique_ptr<VQJobStatus> jobStatus_;
  std::unique_ptr<VQUtilityJobManager> jobManager_;
  std::shared_ptr<VQUtilityControlInfo> controlInfo_;
  std::shared_ptr<VQCommandCreator> creator_;
  VQWorkerGate gate_;
};

// The queries' table look-ups: a head-region code (characters packed
// big-endian, "EU" = 0x4555) as its name and its number (the number of
// "ASI" depends on whether the supported regions hold "CHN"), and a
// cartridge type as its name.
std::string headRegionName(std::uint32_t code);
std::uint32_t headRegionNumber(std::uint32_t code, const std::vector<std::int64_t>& supported);
std::string cartridgeTypeName(std::int32_t type);

}  // namespace devicelink
