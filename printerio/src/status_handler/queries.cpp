// The status handler's small status questions.
#include <cups/cups.h>
#include <printercore/model.h>

#include <cstdlib>
#include <cstring>

#include "printerio/TQKStatusHandler.h"
#include "statuskit/Statuskit.h"

namespace printerio {

// The gate in front of many queries below. "Not started" comes first, so an error left from an
// earlier update is not reported while updates are off.
std::int32_t TQKStatusHandler::StartedAndLastError() {
  if (!updateStarted_) return kQKStatusNotStarted;
  return CheckUpdateStatus();
}

// The destination is written on success alone. A gate error is returned before the value is looked
// at; kQKStatusNoValue means that updates work but the interpreter has no such value.
std::int32_t TQKStatusHandler::GetPrinterDestination(std::int32_t* destination) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  const platform::Value pdr = statusInterpreter_ ? statusInterpreter_->pdr() : platform::Value();
  if (pdr.isNull()) return kQKStatusNoValue;
  if (destination) *destination = pdr.int32Value();
  return 0;
}

std::int32_t TQKStatusHandler::GetPrintHeadRegionInfomation(std::uint32_t* region) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  const platform::Value hri = statusInterpreter_ ? statusInterpreter_->hri() : platform::Value();
  if (hri.isNull()) return kQKStatusNoValue;
  // The value is cut to its low 32 bits.
  if (region) *region = static_cast<std::uint32_t>(hri.intValue());
  return 0;
}

// There is no error code here: updates not started, a failed update and a missing interpreter all
// give a null value.
platform::Value TQKStatusHandler::CreateSerialNumber() {
  if (StartedAndLastError() != 0 || !statusInterpreter_) return platform::Value();
  return statusInterpreter_->printerSerialNumber();
}

// Unlike the serial number this skips the gate, so media info the interpreter already holds is
// returned even when the last update failed.
platform::Value TQKStatusHandler::CreateMediaInfo() {
  return statusInterpreter_ ? statusInterpreter_->mediaInfo() : platform::Value();
}

std::int32_t TQKStatusHandler::GetInkLevelCheckCapability(std::int32_t* kind, std::int32_t* flag) {
  if (!updateStarted_) return kQKStatusNotStarted;
  if (kind) *kind = 1;
  if (flag) *flag = 1;
  return 0;
}

namespace {
// Shared by the three ink masks below. It checks that updates have started but not the last update
// error, so a failed update still gives mask 0 and result 0. Before the start the mask stays
// unwritten.
std::int32_t ZeroMask(bool started, std::uint32_t* mask) {
  if (!started) return kQKStatusNotStarted;
  if (mask) *mask = 0;
  return 0;
}
}  // namespace

std::int32_t TQKStatusHandler::GetEIDInkLowInfo(std::uint32_t* mask) {
  return ZeroMask(updateStarted_, mask);
}
std::int32_t TQKStatusHandler::GetEIDInkOutInfo(std::uint32_t* mask) {
  return ZeroMask(updateStarted_, mask);
}
std::int32_t TQKStatusHandler::GetEIDInkUnknownInfo(std::uint32_t* mask) {
  return ZeroMask(updateStarted_, mask);
}

// The result tells whether updates have started; the type itself is not written.
std::int32_t TQKStatusHandler::GetQKDMCartridgeType(std::int32_t*) {
  return updateStarted_ ? 0 : kQKStatusNotStarted;
}

// Length 0 tells the caller that there is no data; the buffer is not touched. Rank calibration and
// registration use the same answer.
std::int32_t TQKStatusHandler::GetHeadCalibration(std::uint8_t*, std::uint64_t* length) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  if (length) *length = 0;
  return 0;
}
std::int32_t TQKStatusHandler::GetRankCalibration(std::uint8_t* data, std::uint64_t* length) {
  return GetHeadCalibration(data, length);
}
std::int32_t TQKStatusHandler::GetRegistration(std::uint8_t* data, std::uint64_t* length) {
  return GetHeadCalibration(data, length);
}

// Past the gate the value is a constant and not read from the printer. GetPaperFeedSwitchInfo
// returns the same one.
std::int32_t TQKStatusHandler::GetASFPhotoDeckLeverInfo(std::int32_t* value) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  if (value) *value = 4281158;
  return 0;
}
std::int32_t TQKStatusHandler::GetPaperFeedSwitchInfo(std::int32_t* value) {
  return GetASFPhotoDeckLeverInfo(value);
}

// The state is written before the gate, so it is 1 even when the result is an error.
std::int32_t TQKStatusHandler::GetMediaSenseInfo(std::uint8_t*, std::int32_t* state) {
  if (state) *state = 1;
  return StartedAndLastError();
}

std::int32_t TQKStatusHandler::GetCDRPrintingSupportInfo(std::uint8_t* flag) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  if (flag) *flag = 0;
  return 0;
}
std::int32_t TQKStatusHandler::GetInkSaveModeInfo(std::uint8_t* flag) {
  return GetCDRPrintingSupportInfo(flag);
}

std::int32_t TQKStatusHandler::GetPlainPaperFeeder(std::int32_t* value) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  if (value) *value = 1;
  return 0;
}

// Gives the gate's result and leaves the gap unwritten, so 0 does not mean that a value was
// stored.
std::int32_t TQKStatusHandler::GetPaperGap(std::int32_t*) { return StartedAndLastError(); }

std::int32_t TQKStatusHandler::GetPrintNumber(std::int32_t, std::int32_t* number) {
  if (const std::int32_t status = StartedAndLastError(); status != 0) return status;
  if (number) *number = 0;
  return 0;
}

// Needs no started update: the count is 0 in any case, and the second parameter stays unwritten.
std::int32_t TQKStatusHandler::GetSupportHeadRegions(std::int32_t* count, std::int32_t*) {
  if (count) *count = 0;
  return 0;
}

bool TQKStatusHandler::DeviceIDInfoIsAvailable() {
  if (!updateStarted_ || !statusInterpreter_) return false;
  // Under the update thread's lock: the device ID counts once the status
  // read with it has been interpreted too.
  std::lock_guard lock(interpreterReadLock_);
  return statusInterpreter_->isDeviceIDInfoAvailable();
}

// Either kind of info is enough. InkLevelIsAvailable is stricter and wants the ink info itself.
bool TQKStatusHandler::StatusInfoIsAvailable() {
  return updateStarted_ && statusInterpreter_ &&
         (!statusInterpreter_->inkInfo().isNull() ||
          !statusInterpreter_->maintenanceSettingInfo().isNull());
}

bool TQKStatusHandler::InkLevelIsAvailable() {
  return updateStarted_ && statusInterpreter_ && !statusInterpreter_->inkInfo().isNull();
}

// Error info alone does not count as an error: its event code must be 1, the value that stops the
// check thread when a module status carries it.
bool TQKStatusHandler::PrinterReportsError() {
  if (!updateStarted_ || !statusInterpreter_) return false;
  const platform::Value info = statusInterpreter_->errorInfo();
  return info.isDictionary() && info[kStatuskitErrorInfoEventCode].intValue() == 1;
}

bool TQKStatusHandler::PrinterHasQueue() {
  return updateStarted_ && statusInterpreter_ && statusInterpreter_->printerHasJobQueue();
}

bool TQKStatusHandler::NMMPIsSupported() {
  if (!updateStarted_ || !statusInterpreter_) return false;
  const platform::Value names = statusInterpreter_->soj();
  // A missing list or a value that is not an array gives false. The name has to match exactly,
  // including case.
  if (const auto* array = names.asArray()) {
    for (const auto& name : *array)
      if (name.stringValue() == "NMMP") return true;
  }
  return false;
}

std::int32_t TQKStatusHandler::GetHDDInfo(bool* hasDisk) {
  // Asks for the notification object and not for updateStarted_, so after Initialize this can
  // answer even before updates start.
  if (!notification_) return kQKStatusNotStarted;
  if (const std::int32_t status = CheckUpdateStatus(); status != 0) return status;
  const bool known = statusInterpreter_ && statusInterpreter_->isHddInfoAvailable();
  // False stands both for "no disk" and for "not known"; the result tells them apart. A printer
  // known to have no disk gives false with 0, an unknown one false with
  // kQKStatusHDDInfoUnavailable.
  if (hasDisk) *hasDisk = known && statusInterpreter_->isHddAvailable();
  return known ? 0 : kQKStatusHDDInfoUnavailable;
}

// Asks whether the printer supports error 0, not whether that error is present now.
bool TQKStatusHandler::PaperSourceSizeErrIsDetected() {
  return statusInterpreter_ && statusInterpreter_->printerSupportsSpecificError(0);
}

std::int32_t TQKStatusHandler::IsDefaultStatus(std::uint8_t* flag) {
  if (!updateStarted_) return kQKStatusNotStarted;
  if (flag) *flag = 1;
  return 0;
}

std::int32_t TQKStatusHandler::PrinterIsTOLM(std::uint8_t* flag) { return IsDefaultStatus(flag); }

// Reports a missing start through the flag; the result is 0 either way.
std::int32_t TQKStatusHandler::CheckSSRResponse(std::uint8_t* flag) {
  if (flag) *flag = updateStarted_;
  return 0;
}

// Length 0 means that there is no command to send; the buffer stays as it was. GetSSRResetCommand
// answers the same.
std::int32_t TQKStatusHandler::GetSSRCommand(std::uint8_t*, std::uint64_t* length) {
  if (length) *length = 0;
  return 0;
}

std::int32_t TQKStatusHandler::GetSSRResetCommand(std::uint8_t* data, std::uint64_t* length) {
  return GetSSRCommand(data, length);
}

std::int32_t TQKStatusHandler::PrintProgress(std::int32_t* current, std::int32_t* completed) {
  // Zeroed first, so that a missing interpreter or missing page info reads as no progress. The
  // result is 0 in those cases too.
  if (current) *current = 0;
  if (completed) *completed = 0;
  if (!statusInterpreter_) return 0;
  const platform::Value info = statusInterpreter_->pageInfo();
  if (info.isNull()) return 0;
  if (current) *current = info[statuskit::kStatuskitPageInfoCurrent].int32Value();
  if (completed) *completed = info[statuskit::kStatuskitPageInfoCompleted].int32Value();
  return 0;
}

// Returns 1 for ready, 0 for not ready and 255 when the interpreter or its page info is missing,
// so the result must not be used as a plain boolean.
std::int32_t TQKStatusHandler::IsPrinterReady(std::int32_t pages) {
  if (!statusInterpreter_) return 255;
  const platform::Value info = statusInterpreter_->pageInfo();
  if (info.isNull()) return 255;
  const std::int64_t completed = info[statuskit::kStatuskitPageInfoCompleted].intValue();
  // The printer may be one page behind: with 3 pages completed, pages = 4 passes (4 >= 4) and
  // pages = 5 gives 0 (4 < 5). The mode question is asked only when the page test passes.
  return completed + 1 >= pages && statusInterpreter_->isPrinterReadyForMode(255) == 1 ? 1 : 0;
}

// Derives the type from the scheme of the address's URI: "usb:..." gives 1. A null address, a
// failed conversion and an unknown scheme give -1. The comparison is case-sensitive.
std::int32_t TQKStatusHandler::GetConnectionType(const platform::Data* printerAddress) {
  if (!printerAddress) return -1;
  const auto uri = QKUtilsCreatePrinterURI(
      std::span<const std::uint8_t>(printerAddress->data(), printerAddress->size()));
  if (!uri) return -1;
  const std::size_t colon = uri->find(':');
  // A colon in first place would leave an empty scheme, so it counts as none.
  if (colon == std::string::npos || colon == 0) return -1;
  const std::string scheme = uri->substr(0, colon);
  if (scheme == "usb") return 1;
  if (scheme == "ieee1394" || scheme == "kelvovqfirewire") return 2;
  if (scheme == "qknp" || scheme == "kelvovqnetwork") return 3;
  if (scheme == "bluetooth") return 4;
  return -1;
}

// Asks the CUPS server for the state of one job in the queue named by PRINTER. IPP job states
// begin at 3, so 0 is free to mean "not known": no queue name, no connection, or no job-state in
// the answer. The call blocks until the server replies.
std::int32_t TQKStatusHandler::IPPJobState(std::int32_t jobID) {
  const char* queue = std::getenv("PRINTER");
  if (!queue || !*queue) return 0;
  // The 1 asks for a blocking connection, and 30000 is the connect timeout in milliseconds.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              30000, nullptr);
  if (!http) return 0;
  char uri[1024];
  // Assembled by CUPS rather than by hand so that special characters in the queue name, such as a
  // space, are percent-encoded.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobID);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  // cupsDoRequest frees the request, so it must not be deleted here. On failure the response can
  // be null, which ippFindAttribute and ippDelete accept; the state then stays 0.
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::int32_t state = 0;
  if (ipp_attribute_t* attr = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
    state = ippGetInteger(attr, 0);
  // The attribute belongs to the response, so its value has to be read before this.
  ippDelete(response);
  httpClose(http);
  return state;
}

}  // namespace printerio
