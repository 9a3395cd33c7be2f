// The printer manager's objects, its request pattern and the worker frame.
#include <devicelink/PPDKeywords.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <platform/printing/printer_ppd_copy.h>
#include <printercore/forms.h>
#include <printercore/model.h>
#include <printercore/utils.h>
#include <printerio/TQKStatusHandler.h>
#include <statuskit/Statuskit.h>

#include "plugin_status_reasons.h"
#include "status_handler_job_status.h"

namespace devicelink {

struct VQPrinterManager::Token {};

std::shared_ptr<VQPrinterManager> VQPrinterManager::initWithModelID(std::int16_t modelID,
                                                                    const std::string& deviceURI,
                                                                    const std::string& jobType,
                                                                    const std::string& notifyName,
                                                                    bool debugFlag) {
  auto manager =
      std::make_shared<VQPrinterManager>(Token{}, modelID, deviceURI, jobType, debugFlag);
  const bool made =
      manager->zepPrinterCreateObjectsWithModelID(modelID, deviceURI, jobType, notifyName);
  if (made) {
    manager->jobManager_ =
        std::make_unique<VQUtilityJobManager>(modelID, jobType, manager->connection_.get(),
                                              manager->sender_.get(), manager->jobStatus_.get());
  }
  manager->zepPrinterCreateControlInfo();
  if (manager->jobManager_) manager->jobManager_->setControlInfo(manager->controlInfo_);
  manager->creator_ = VQCommandCreator::initWithModelID(
      modelID, deviceURI, jobType,
      manager->controlInfo_->commandIsTOLM() ? kCommandTypeTOLM : kCommandTypeQKL);
  manager->creator_->setControlInfo(manager->controlInfo_);
  manager->creator_->setBidi(manager->connection_ && manager->connection_->InitResult() == 0 &&
                             manager->connection_->CommunicationCapability() == 2);
  return manager;
}

VQPrinterManager::VQPrinterManager(const Token&, std::int16_t modelID, std::string deviceURI,
                                   std::string jobType, bool debugFlag)
    : modelID_(modelID),
      deviceURI_(std::move(deviceURI)),
      jobType_(std::move(jobType)),
      debugMode_(debugFlag) {}

VQPrinterManager::~VQPrinterManager() {
  // The plug-in's workers run this library's code and use the objects
  // below: whatever runs is cancelled (a status refresh would otherwise run
  // on for ever), and every worker has ended before anything goes.
  if (isController()) {
    cancelJob();
    workers_.joinAll();
  }
  jobManager_.reset();
  zepPrinterReleaseObjects();
}

void VQPrinterManager::zepPrinterReleaseObjects() {
  // The status handler uses the session, the command sender and the
  // connection write through it: the handler goes first, the session last.
  jobStatus_.reset();
  statusHandler_.reset();
  sender_.reset();
  connection_.reset();
  session_.Reset();
  statusInterpreter_.reset();
}

bool VQPrinterManager::isController() const { return jobType_ == kJobTypePrinterController; }
bool VQPrinterManager::isCommandFilter() const { return jobType_ == kJobTypeCommandFilter; }

bool VQPrinterManager::zepPrinterCreateObjectsWithModelID(std::int16_t modelID,
                                                          const std::string& deviceURI,
                                                          const std::string& jobType,
                                                          const std::string& notifyName) {
  notifier_ = std::make_unique<VQPrinterStatusNotifier>(notifyName);
  session_ = printerio::ZEPIOMake<printerio::TQKPrinterIO>();
  connection_ = std::make_unique<TZEPConnection>();
  printerio::ZEPNotificationProcPtr callback = ZEPNotificationProcUT;
  if (jobType == kJobTypeCommandFilter) {
    connection_->Initialize(modelID, "CUPS", "PrinterDriver", deviceURI, session_.get(),
                            debugMode_ ? 1 : 0);
    callback = printerio::ZEPNotificationProc;
  } else {
    const auto address = VQUtilsCreatePrinterAddressWithURI(deviceURI.c_str());
    if (!address) return false;
    connection_->Initialize(modelID, "Tessera", "Utility2", *address, session_.get(),
                            debugMode_ ? 1 : 0);
  }
  sender_ = std::make_unique<TZEPCommandSender>();
  sender_->Initialize(modelID, session_.get());
  statusHandler_ = std::make_unique<printerio::TQKStatusHandler>();
  if (jobType != kJobTypeCommandFilter) {
    // The status lines are the filter's language to the scheduler: outside
    // a filter the plug-in keeps the reasons they set, and posts them.
    statusReasons_ = std::make_shared<PluginStatusReasons>();
    statusHandler_->SetStatusLineWriter(
        [reasons = statusReasons_](std::string_view line) { reasons->applyLine(line); });
    statusHandler_->SetQueueReasonReader([reasons = statusReasons_] { return reasons->reasons(); });
  }
  statusInterpreter_ = statuskit::Statuskit::initWithModelID(static_cast<std::uint16_t>(modelID));
  void* context = notifier_.get();
  const int initialised = statusHandler_->Initialize(deviceURI, modelID, session_.get(),
                                                     statusInterpreter_.get(), context, callback);
  statusHandler_->SetPrintingSystem(jobType == kJobTypeCommandFilter ? 1 : 0);
  jobStatus_ = std::make_unique<StatusHandlerJobStatus>(*statusHandler_);
  return initialised == 0;
}

bool VQPrinterManager::zepPrinterCreateControlInfo() {
  controlInfo_ = VQUtilityControlInfo::initWithBundleID(
      isController() ? kControlPluginBundleID : kCommandFilterBundleID, modelID_);
  return controlInfo_ != nullptr;
}

void VQPrinterManager::zepPrinterSetJobName(const std::string& name) {
  std::lock_guard lock(resourceLock_);
  jobName_ = name;
}

void VQPrinterManager::zepPrinterStartNotification() {
  if (!isController()) {
    statusHandler_->NotifyDefaultStatus();
    return;
  }
  platform::Dictionary start{{kZEPUtilityEventCode, 0}, {kZEPUtilityStatusCode, 0}};
  if (statusInterpreter_) {
    const platform::Value info = statusInterpreter_->errorInfo();
    if (const platform::Value* message =
            info.isDictionary() ? info.asDictionary()->find("StatuskitErrorInfoMessage") : nullptr)
      start.set(kZEPUtilityStatusMessage, *message);
  }
  notifier_->startNotification(start);
}

bool VQPrinterManager::runInFrame(const Worker& worker, bool refreshForms) {
  if (!gate_.enter()) return false;
  jobManager_->resetCancelJob();
  if (isController()) notifier_->lockNotification();
  jobManager_->resetJobResult();
  if (refreshForms && isCommandFilter() && controlInfo_->updatesFile())
    zepPrinterUpdatePPDFormList(modelID_);
  const bool result = worker();
  // Whoever hears the end below and asks whether the printer works hears no.
  gate_.finishWork();
  if (isController()) {
    notifier_->stopNotification();
    notifier_->unlockNotification();
  }
  gate_.leave();
  return result;
}

bool VQPrinterManager::request(std::int32_t code, Worker worker, bool refreshForms) {
  // A printer whose objects could not be made takes no request.
  if (!isUsable()) return false;
  statusHandler_->SetJobType(code);
  zepPrinterStartNotification();
  gate_.acceptRequest();
  if (!isController()) return runInFrame(worker, refreshForms);
  // The worker holds no reference to the manager: it is joined before the
  // manager goes, so the manager never ends on one of its own workers.
  workers_.start([this, worker = std::move(worker), refreshForms] {
    runInFrame(worker, refreshForms);
  });
  return true;
}

void VQPrinterManager::cancelJob() {
  gate_.cancel();
  if (isController()) {
    notifier_->unlockNotification();
    notifier_->stopNotification();
  }
  if (jobManager_) jobManager_->cancelJob();
}

void VQPrinterManager::useQueuePPD(const std::string& queue) {
  if (isCommandFilter()) return;
  queue_ = queue;
  workerPPD_ = std::make_shared<platform::PrinterPPDCopy>();
  if (!statusHandler_ || !statusHandler_->Notification()) return;
  // A private copy of the queue's PPD, fetched again only when the queue's
  // changed; only the status handler's check thread opens it.
  auto copy = std::make_shared<platform::PrinterPPDCopy>();
  statusHandler_->Notification()->SetMediaKeywordTableOpener(
      [queue, copy]() -> printerio::ZEPMediaKeywordConverter {
        const auto fetched = copy->refresh(queue);
        if (!fetched) return nullptr;
        return printerio::ZEPOpenMediaKeywordTable(fetched->path.c_str());
      });
}

void VQPrinterManager::setHost(const char* host) {
  if (jobManager_) jobManager_->setHost(host);
}

void VQPrinterManager::setJobID(std::int32_t jobID) {
  jobID_ = jobID;
  if (statusHandler_) statusHandler_->SetJobID(jobID);
  if (jobManager_) jobManager_->setJobID(jobID);
}

void VQPrinterManager::setJobName(const std::string& name) {
  if (jobManager_) jobManager_->setJobName(name);
}

void VQPrinterManager::setCancelFlag(const std::atomic<std::int32_t>* flag) {
  if (jobManager_) jobManager_->setCancelFlag(flag);
}

std::uint64_t VQPrinterManager::statusReadCount() const {
  return statusHandler_ ? statusHandler_->StatusReadCount() : 0;
}

}  // namespace devicelink
