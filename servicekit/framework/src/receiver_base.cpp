// The receiver base: identity, status notifications, the history through
// the dispatcher and the validity test.
#include <strings.h>

#include <array>

#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/framework/VQPrinterRequestReceiver2.h"
#include "servicekit/servicekit_keys.h"
#include "statuskit/Statuskit.h"

namespace servicekit {

// Gives receivers their queue identity, their way back to the dispatcher and their validity test.
// Status dictionaries are built here and passed to the dispatcher in handler_, which supplies the
// name, center and sender; history calls take the same way. Without a dispatcher, notifications
// answer false, history entries are dropped and history reads come back empty. The device URI is
// fixed at construction, and isPrinterIDValid compares the live one with it. lock_ guards the job
// title, the maintenance object, the validity flag and the reading of a job type's message.
VQPrinterRequestReceiver2::VQPrinterRequestReceiver2(std::int16_t modelID, const Text& printerID,
                                                     std::shared_ptr<PrintingSystem> system,
                                                     const VQPrinterReceiverHandler* dispatcher)
    : currentPrinterID_(printerID), modelID_(modelID), system_(std::move(system)) {
  // Without a queue name status_ and the URI stay unset, so defaultMessageWithJobType gives null
  // and isPrinterIDValid gives false.
  if (!printerID) return;
  status_ = statuskit::Statuskit::initWithModelID(static_cast<std::uint16_t>(modelID));
  // The dispatcher's URI goes before a fresh one. A receiver made after the queue was moved would
  // otherwise record the new URI and take the moved queue for valid.
  currentPrinterURI_ =
      dispatcher != nullptr ? dispatcher->zep_deviceURI() : system_->deviceURI(*printerID);
}

VQPrinterRequestReceiver2::~VQPrinterRequestReceiver2() = default;

void VQPrinterRequestReceiver2::setJobTitle(const Text& title) {
  std::lock_guard lock(lock_);
  // Null is stored like any other title, so it clears the earlier one, unlike
  // setMaintenanceObject, which ignores null.
  jobTitle_ = title;
}

Text VQPrinterRequestReceiver2::jobTitle() const {
  std::lock_guard lock(lock_);
  return jobTitle_;
}

void VQPrinterRequestReceiver2::setMaintenanceObject(const void* object) {
  if (object == nullptr) return;
  std::lock_guard lock(lock_);
  maintenanceObject_ = object;
}

const void* VQPrinterRequestReceiver2::maintenanceObject() const {
  std::lock_guard lock(lock_);
  return maintenanceObject_;
}

Text VQPrinterRequestReceiver2::defaultMessageWithJobType(int jobType) {
  // The cast keeps the low 16 bits as a signed number, so besides 0 and small negatives a job type
  // such as 32768, read as -32768, gives no message.
  if (static_cast<std::int16_t>(jobType) <= 0 || !status_) return std::nullopt;
  // The job type and the message read after it are one step: another thread
  // must not set its own job type in between.
  std::lock_guard lock(lock_);
  status_->setJobType(static_cast<std::uint16_t>(jobType));
  const platform::Value info = status_->errorInfo();
  const platform::Value& message = info["StatuskitErrorInfoMessage"];
  if (!message.isString()) return std::nullopt;
  return message.stringValue();
}

bool VQPrinterRequestReceiver2::sendNotify(const platform::Dictionary& status) {
  // The pointer is loaded once, so the null test and the call see the same value even if handler_
  // is changed in between.
  VQPrinterReceiverHandler* handler = handler_.load();
  return handler != nullptr && handler->sendNotify(status);
}

bool VQPrinterRequestReceiver2::sendNotifyWithMessageKey(const Text& message, int eventCode,
                                                         int statusCode, std::uint16_t pmStatusCode,
                                                         const platform::Dictionary* customInfo) {
  platform::Dictionary status;
  // An empty message is left out just like a null one, so an observer finds either a text or no
  // key at all.
  if (message && !message->empty()) status.set(ZEPUtilityStatusMessage, *message);
  status.set(ZEPPMStatusCodeKey, static_cast<int>(pmStatusCode));
  status.set(ZEPUtilityEventCode, eventCode);
  status.set(ZEPUtilityStatusCode, statusCode);
  // The custom information is nested under its own key and not merged, so its keys can't overwrite
  // the codes set above.
  if (customInfo != nullptr) status.set(ZEPPMStatusCustomInfo, *customInfo);
  return sendNotify(status);
}

bool VQPrinterRequestReceiver2::sendStartNotification(int jobType,
                                                      const platform::Dictionary* customInfo) {
  const Text message = defaultMessageWithJobType(jobType);
  // False therefore has two causes: the job type has no message, or, from sendNotify, there is no
  // dispatcher or no complete target.
  if (!message) return false;
  platform::Dictionary status{{ZEPUtilityStatusMessage, *message},
                              {ZEPUtilityEventCode, kEventInformation},
                              {ZEPUtilityStatusCode, 0},
                              {ZEPPMStatusCodeKey, static_cast<int>(kZEPPMStatusStarted)}};
  if (customInfo != nullptr) status.set(ZEPPMStatusCustomInfo, *customInfo);
  return sendNotify(status);
}

void VQPrinterRequestReceiver2::printerUpdateHistory(const std::string& keyword,
                                                     const platform::Value& param) {
  if (VQPrinterReceiverHandler* handler = handler_.load())
    handler->printerUpdateHistory(keyword, param);
}

Text VQPrinterRequestReceiver2::printerHistoryActionAtIndex(std::size_t index) const {
  VQPrinterReceiverHandler* handler = handler_.load();
  return handler != nullptr ? handler->printerHistoryActionAtIndex(index) : std::nullopt;
}

platform::Value VQPrinterRequestReceiver2::printerHistoryParamAtIndex(std::size_t index) const {
  VQPrinterReceiverHandler* handler = handler_.load();
  return handler != nullptr ? handler->printerHistoryParamAtIndex(index) : platform::Value();
}

bool VQPrinterRequestReceiver2::isPrinterIDValid() {
  // The test runs without lock_, as it has to ask the printing system; the lock is taken only to
  // store the outcome.
  bool valid = false;
  if (currentPrinterID_ && currentPrinterURI_ &&
      isSupportConnectionWithDeviceURI(currentPrinterURI_)) {
    const Text now = system_->deviceURI(*currentPrinterID_);
    valid = now && *now == *currentPrinterURI_;
  }
  std::lock_guard lock(lock_);
  printerIDIsValid_ = valid;
  return valid;
}

bool VQPrinterRequestReceiver2::isSupportConnectionWithDeviceURI(const Text& deviceURI) {
  // Null is refused, whereas a text that is no URL is accepted below.
  if (!deviceURI) return false;
  // A scheme is letters, digits, "+", "-" and "." before the first ":",
  // starting with a letter; anything else is no URL and counts as supported.
  const std::string& uri = *deviceURI;
  const std::size_t colon = uri.find(':');
  // "no-scheme-here" has no colon and ":x" has nothing before it, so both count as supported. The
  // second test also ensures that scheme[0] exists further down.
  if (colon == std::string::npos || colon == 0) return true;
  const std::string scheme = uri.substr(0, colon);
  // The ranges are spelled out so that the result doesn't depend on the locale.
  const auto isSchemeCharacter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
  };
  const bool startsWithLetter =
      (scheme[0] >= 'A' && scheme[0] <= 'Z') || (scheme[0] >= 'a' && scheme[0] <= 'z');
  if (!startsWithLetter || !std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter))
    return true;
  static constexpr std::array kSchemes = {
      "usb", "kelvovqnetwork", "qknp",  "bluetooth",   "kelvovqfirewire", "lpd", "ipp", "ipps",
      "smb", "mdns",           "dnssd", "riousbprint", "socket"};
  // The whole scheme must match, ignoring case: "USB" is found as "usb", while "file" and "http"
  // are well formed but not listed and give false.
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [&](const char* known) { return ::strcasecmp(known, scheme.c_str()) == 0; });
}

}  // namespace servicekit
