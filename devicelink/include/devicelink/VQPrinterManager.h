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
#include <optional>
#include <string>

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

  void cancelJob();
  const std::string& currentJob() const { return jobName_; }
  bool isPrinterWorking() const { return gate_.isWorking(); }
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

  std::int16_t modelID_;
  std::string deviceURI_;
  std::string jobType_;
  bool debugMode_;
  std::string jobName_;
  std::int32_t jobID_ = 0;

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

}  // namespace devicelink
