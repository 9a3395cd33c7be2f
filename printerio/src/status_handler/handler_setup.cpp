// Set-up of the status handler, its simple setters and the XML answers.
#include <platform/printing/cups_ppd.h>
#include <printercore/media_ids.h>
#include <printercore/model.h>
#include <printercore/settings.h>

#include <cstdlib>
#include <thread>

#include "printerio/TQKStatusHandler.h"
#include "service_folder.h"
#include "statuskit/Statuskit.h"

namespace printerio {

// CUPS sets PPD in the environment of the filters it runs. Without the variable the result is an
// empty converter.
ZEPMediaKeywordConverter ZEPOpenQueueMediaKeywordTable() {
  return ZEPOpenMediaKeywordTable(std::getenv("PPD"));
}

// The result is empty for a null or empty path and for a file that does not open, so it has to be
// tested before it is called.
ZEPMediaKeywordConverter ZEPOpenMediaKeywordTable(const char* path) {
  if (!path || !*path) return nullptr;
  // Shared ownership lets the lambda below be copied; the PPD stays open until its last copy is
  // gone.
  std::shared_ptr<ppd_file_t> ppd(platform::ppd::open(path).release(), platform::ppd::Closer());
  if (!ppd) return nullptr;
  return [ppd](std::string_view keyword, int kind, int format) -> std::optional<std::int16_t> {
    // A string_view need not end in a zero byte, and the record takes a pointer to text it may
    // write to, so a local copy is made.
    std::string text(keyword);
    ZEPConvertIDRecord record{};
    // An empty keyword is passed as none.
    record.keyword = text.empty() ? nullptr : text.data();
    // The size includes the closing zero: "A4" gives 3.
    record.keywordSize = text.empty() ? 0 : text.size() + 1;
    record.type = static_cast<std::int16_t>(kind);
    record.option = static_cast<std::int16_t>(format);
    // Failure becomes nullopt, so that a caller cannot mistake the zero-filled ID for a converted
    // one.
    if (ZEPUtilsConvertID(ppd.get(), &record, kZEPConvertKeywordToID) != 0) return std::nullopt;
    return record.ID;
  };
}

TQKStatusHandler::TQKStatusHandler() : serviceFolder_(serviceFolder()) {}

// Takes the same steps as EndCheck but does not clear the last status. The join must stay:
// destroying a std::thread that is still joinable ends the process.
TQKStatusHandler::~TQKStatusHandler() {
  // Both threads use this object: they end before it goes.
  if (checkThread_.joinable()) {
    {
      std::lock_guard lock(checkLock_);
      checkStop_ = true;
    }
    checkCondition_.notify_all();
    checkThread_.join();
  }
  EndUpdate();
}

// A null clock selects the steady clock. CommonInitialize hands the clock to the notification
// object and the timer, so one set later does not reach those two.
void TQKStatusHandler::SetClock(std::shared_ptr<const platform::Clock> clock) {
  clock_ = clock ? std::move(clock) : platform::steadyClock();
}

// Stored here and handed on by CommonInitialize, so it has to be set before Initialize. The same
// goes for the status line writer.
void TQKStatusHandler::SetQueueReasonReader(ZEPQueueReasonReader reader) {
  queueReasonReader_ = std::move(reader);
}

void TQKStatusHandler::SetStatusLineWriter(ZEPStatusLineWriter writer) {
  statusLineWriter_ = std::move(writer);
}

// The shared part of the Initialize overloads. deviceURI_ and statusInterpreter_ must be set
// before the call, since the printer address and the choice of notification set-up below depend on
// them.
void TQKStatusHandler::CommonInitialize(std::int16_t modelID, TQKPrinterIO* session, void* context,
                                        ZEPNotificationProcPtr callback) {
  // The platform's threading is made ready for threads of this library.
  std::thread([] {}).detach();
  modelID_ = modelID;
  session_ = session;
  context_ = context;
  printerAddress_ = VQUtilsCreatePrinterAddressWithURI(deviceURI_.c_str());
  // Replaces an existing notification object, so no check thread may be running here: its cycles
  // use the old one. The new object gets its clock, reader and writer before its own Initialize.
  notification_ = std::make_unique<TQKStatusNotification>();
  notification_->SetClock(clock_);
  // Without a reader of the caller's, the reasons come from ZEPReadQueueStateReasons.
  notification_->SetQueueReasonReader(queueReasonReader_ ? queueReasonReader_
                                                         : ZEPReadQueueStateReasons);
  // The function is passed, not its result, so the PPD is not opened here.
  notification_->SetMediaKeywordTableOpener(ZEPOpenQueueMediaKeywordTable);
  if (statusLineWriter_) notification_->SetStatusLineWriter(statusLineWriter_);
  // The overload that takes a bundle does not set statusInterpreter_, so it ends in the second
  // branch unless an interpreter was set before.
  if (statusInterpreter_)
    notification_->Initialize(modelID, deviceURI_, statusInterpreter_, context, callback);
  else
    notification_->Initialize(modelID, deviceURI_, context, callback);
  timer_ = std::make_unique<TQKStatusTimer>(clock_);
}

// The interpreter is kept as a plain pointer that the check thread uses in its cycles, so it has
// to outlive the checking.
int TQKStatusHandler::Initialize(std::string_view deviceURI, std::int16_t modelID,
                                 TQKPrinterIO* session, statuskit::Statuskit* statusInterpreter,
                                 void* context, ZEPNotificationProcPtr callback) {
  deviceURI_ = deviceURI;
  statusInterpreter_ = statusInterpreter;
  CommonInitialize(modelID, session, context, callback);
  return 0;
}

// The data argument is ignored, and the interpreter pointer stays as it was.
int TQKStatusHandler::Initialize(std::string_view deviceURI, std::int16_t modelID, void* bundle,
                                 TQKPrinterIO* session, const platform::Value& /*data*/,
                                 void* context, ZEPNotificationProcPtr callback) {
  deviceURI_ = deviceURI;
  bundle_ = bundle;
  CommonInitialize(modelID, session, context, callback);
  return 0;
}

// Turns the address into a URI and goes on as above. If that fails, the set-up runs with an empty
// URI and still returns 0.
int TQKStatusHandler::InitializeWithAddress(const platform::Data& printerAddress,
                                            std::int16_t modelID, void* bundle,
                                            TQKPrinterIO* session, const platform::Value& data,
                                            void* context, ZEPNotificationProcPtr callback) {
  const auto uri = QKUtilsCreatePrinterURI(
      std::span<const std::uint8_t>(printerAddress.data(), printerAddress.size()));
  return Initialize(uri.value_or(""), modelID, bundle, session, data, context, callback);
}

void TQKStatusHandler::SetPrintingSystem(std::int32_t value) {
  printingSystem_ = value;
  if (notification_) notification_->SetPrintingSystem(value);
}

// The interpreter gets the low 16 bits, while jobType_ and the notification object get the whole
// value. StartCheck copies jobType_, so a running check keeps the type it began with.
void TQKStatusHandler::SetJobType(std::int32_t type) {
  if (statusInterpreter_) statusInterpreter_->setJobType(static_cast<std::uint16_t>(type));
  jobType_ = type;
  if (notification_) notification_->SetJobType(type);
}

// Nothing is stored here, so without an interpreter the text is lost. The user and computer names
// below work alike.
void TQKStatusHandler::SetJobDescription(const std::string& text) {
  if (statusInterpreter_) statusInterpreter_->setJobDescription(text);
}

void TQKStatusHandler::SetUserName(const std::string& text) {
  if (statusInterpreter_) statusInterpreter_->setUserName(text);
}

void TQKStatusHandler::SetComputerName(const std::string& text) {
  if (statusInterpreter_) statusInterpreter_->setComputerName(text);
}

// Forgets the stored GetStatus answer and sets the update time back, so UpdatedTime returns 0
// until a new time is set. The last update error is left alone.
void TQKStatusHandler::ResetQKStatus() {
  if (statusInterpreter_) statusInterpreter_->removeTolmResponseForCommand("GetStatus");
  std::lock_guard lock(updateLock_);
  lastUpdateTime_ = 0;
}

void TQKStatusHandler::ResetNotification() {
  if (notification_) notification_->Reset();
}

// The timer comes from CommonInitialize; before that the call does nothing.
void TQKStatusHandler::ResetSSRResponseWaitTimer() {
  if (timer_) timer_->ResetTimer();
}

// The queries build on this through StartedAndLastError: 0 lets them go on, and other values are
// handed to their caller.
std::int32_t TQKStatusHandler::CheckUpdateStatus() {
  std::lock_guard lock(updateLock_);
  return lastUpdateError_;
}

std::uint64_t TQKStatusHandler::UpdatedTime() {
  std::lock_guard lock(updateLock_);
  return lastUpdateTime_;
}

void TQKStatusHandler::NotifyDefaultStatus() {
  if (notification_ && statusInterpreter_)
    notification_->NotifyStatuskitInfo(statusInterpreter_->errorInfo());
}

void TQKStatusHandler::ClearRemainedStatus() {
  if (notification_) notification_->ClearRemainedStatus();
}

int TQKStatusHandler::ClearLastStatus() {
  return notification_ ? notification_->ClearLastStatus() : 0;
}

int TQKStatusHandler::DeleteStoredStatus() {
  // Without a known address the model ID goes with an empty span.
  if (!printerAddress_) return QKUtilsDeleteStatusByte(modelID_, {});
  return QKUtilsDeleteStatusByte(
      modelID_, std::span<const std::uint8_t>(printerAddress_->data(), printerAddress_->size()));
}

// --- XML answers ------------------------------------------------------------------

platform::Value TQKStatusHandler::CopyJobID() { return CopyJobID("StartJob"); }

platform::Value TQKStatusHandler::CopyJobID(std::string_view command) {
  // responseLock_ is taken by all these answer methods, so a copy cannot overlap with RemovePacket
  // or ClearBuffer. A null value is the answer when there is no interpreter.
  std::lock_guard lock(responseLock_);
  return statusInterpreter_ ? statusInterpreter_->jobIDForCommand(command) : platform::Value();
}

platform::Value TQKStatusHandler::CopyResponseString(std::string_view command) {
  std::lock_guard lock(responseLock_);
  return statusInterpreter_ ? statusInterpreter_->responseForCommand(command) : platform::Value();
}

platform::Value TQKStatusHandler::CopyResponseRawData(std::string_view command) {
  std::lock_guard lock(responseLock_);
  return statusInterpreter_ ? statusInterpreter_->xmlDataOfTolmResponse(command)
                            : platform::Value();
}

// Data and flag are read under one lock, so the flag belongs to the data returned. It is preset to
// false and the interpreter is asked for it only when there is data, so a null result always comes
// with false.
platform::Value TQKStatusHandler::CopyReceiveData(std::string_view command, bool* moreData) {
  std::lock_guard lock(responseLock_);
  if (moreData) *moreData = false;
  if (!statusInterpreter_) return platform::Value();
  platform::Value data = statusInterpreter_->contentsOfTolmReceiveDataResponse(command);
  if (moreData && !data.isNull())
    *moreData = statusInterpreter_->isMoreDataOfTolmReceiveDataResponse(command);
  return data;
}

// Drops the answer to one command, where ClearBuffer drops them all.
void TQKStatusHandler::RemovePacket(std::string_view command) {
  std::lock_guard lock(responseLock_);
  if (statusInterpreter_) statusInterpreter_->removeTolmResponseForCommand(command);
}

void TQKStatusHandler::ClearBuffer() {
  std::lock_guard lock(responseLock_);
  if (statusInterpreter_) statusInterpreter_->clearTolmResponse();
}

}  // namespace printerio
