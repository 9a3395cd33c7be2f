// The printer manager's objects, its request pattern and the worker frame.
#include <devicelink/PPDKeywords.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <printercore/forms.h>
#include <printercore/model.h>
#include <printercore/utils.h>
#include <printerio/TQKStatusHandler.h>
#include <statuskit/Statuskit.h>

#include <thread>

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
  const bool made = manager->createObjects(notifyName);
  if (made) {
    manager->jobManager_ =
        std::make_unique<VQUtilityJobManager>(modelID, jobType, manager->connection_.get(),
                                              manager->sender_.get(), manager->jobStatus_.get());
  }
  manager->controlInfo_ = VQUtilityControlInfo::initWithBundleID(
      manager->isController() ? kControlPluginBundleID : kCommandFilterBundleID, modelID);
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
  // The job manager and the status handler use the connection and the
  // session: they go first.
  jobManager_.reset();
  jobStatus_.reset();
  statusHandler_.reset();
  sender_.reset();
  connection_.reset();
  session_.Reset();
}

bool VQPrinterManager::isController() const { return jobType_ == kJobTypePrinterController; }
bool VQPrinterManager::isCommandFilter() const { return jobType_ == kJobTypeCommandFilter; }

bool VQPrinterManager::createObjects(const std::string& notifyName) {
  notifier_ = std::make_unique<VQPrinterStatusNotifier>(notifyName);
  session_ = printerio::ZEPIOMake<printerio::TQKPrinterIO>();
  connection_ = std::make_unique<TZEPConnection>();
  printerio::ZEPNotificationProcPtr callback = ZEPNotificationProcUT;
  if (isCommandFilter()) {
    connection_->Initialize(modelID_, "CUPS", "PrinterDriver", deviceURI_, session_.get(),
                            debugMode_ ? 1 : 0);
    callback = printerio::ZEPNotificationProc;
  } else {
    const auto address = VQUtilsCreatePrinterAddressWithURI(deviceURI_.c_str());
    if (!address) return false;
    connection_->Initialize(modelID_, "Tessera", "Utility2", *address, session_.get(),
                            debugMode_ ? 1 : 0);
  }
  sender_ = std::make_unique<TZEPCommandSender>();
  sender_->Initialize(modelID_, session_.get());
  statusHandler_ = std::make_unique<printerio::TQKStatusHandler>();
  statusInterpreter_ = statuskit::Statuskit::initWithModelID(static_cast<std::uint16_t>(modelID_));
  void* context = notifier_.get();
  const int initialised = statusHandler_->Initialize(deviceURI_, modelID_, session_.get(),
                                                     statusInterpreter_.get(), context, callback);
  statusHandler_->SetPrintingSystem(isCommandFilter() ? 1 : 0);
  jobStatus_ = std::make_unique<StatusHandlerJobStatus>(*statusHandler_);
  return initialised == 0;
}

void VQPrinterManager::startNotification() {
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

bool VQPrinterManager::refreshFormList() {
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 6, 0);
  return (compared == 0 || compared == 1) && ZEPUpdatePPDFormListWithPlist(modelID_) == 0;
}

bool VQPrinterManager::runInFrame(const Worker& body) {
  if (!gate_.enter()) return false;
  jobManager_->resetCancelJob();
  if (isController()) notifier_->lockNotification();
  jobManager_->resetJobResult();
  if (isCommandFilter() && controlInfo_->updatesFile()) refreshFormList();
  const bool result = body();
  if (isController()) {
    notifier_->stopNotification();
    notifier_->unlockNotification();
  }
  gate_.leave();
  return result;
}

bool VQPrinterManager::request(std::int32_t code, Worker body) {
  // A printer whose objects could not be made takes no request.
  if (!isUsable()) return false;
  statusHandler_->SetJobType(code);
  startNotification();
  gate_.acceptRequest();
  if (!isController()) return runInFrame(body);
  std::thread([self = shared_from_this(), body = std::move(body)] {
    self->runInFrame(body);
  }).detach();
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

}  // namespace devicelink
