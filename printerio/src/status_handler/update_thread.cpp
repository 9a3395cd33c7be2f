// The update thread: it keeps the status interpreter fed with the device ID,
// the status and, on request, a capability document.
#include <fcntl.h>
#include <suite/vendor.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <vector>

#include "platform/core/text_encoding.h"
#include "printerio/TQKPrinterIO.h"
#include "printerio/TQKStatusHandler.h"
#include "service_folder.h"
#include "statuskit/Statuskit.h"

namespace printerio {
namespace {

using namespace std::chrono_literals;

// An override file larger than this is not read at all.
constexpr std::size_t kMaxOverrideFile = 65536;
// The device ID is read again at most this often.
constexpr auto kDeviceIDRefresh = 4s;
constexpr const char* kNotRespondingText = "The printer is not responding.";

std::string tolmRequest(std::string_view operation, std::string_view serviceType,
                        std::string_view params) {
  std::string request = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"http://";
  request += SUITE_VENDOR_XML_HOST;
  request += "/ns/cmd/2008/07/common/\"><tolm:contents><tolm:operation>";
  request += operation;
  request += "</tolm:operation><tolm:param_set servicetype=\"";
  platform::appendXMLEscaped(request, serviceType);
  request += "\">";
  request += params;
  request += "</tolm:param_set></tolm:contents></cmd>";
  return request;
}

}  // namespace

std::string QKStatusGetStatusRequest() { return tolmRequest("GetStatus", "print", ""); }

std::string QKStatusGetCapabilityRequest(std::string_view serviceType) {
  // The device capabilities come without a format; every other service type
  // is asked for its pop header.
  if (serviceType == kQKCapabilityServiceDevice)
    return tolmRequest("GetCapability", serviceType, "");
  return tolmRequest("GetCapability", serviceType, "<tolm:format>pop_header</tolm:format>");
}

const char* QKStatusCapabilityAttribute(std::string_view serviceType) {
  return serviceType == kQKCapabilityServiceDevice ? kZEPIOAttrTolmGetCapabilityDevice
                                                   : kZEPIOAttrTolmGetCapabilityMedia;
}

std::optional<std::string> TQKStatusHandler::ReadOverride(const char* name) const {
  // Only root may put files into the folder; anything else is ignored, as
  // the overrides feed code that runs as root.
  if (CheckServiceFolder(serviceFolder_) != 0) return std::nullopt;
  const int fd = ::open((serviceFolder_ / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> contents;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uint64_t>(info.st_size) <= kMaxOverrideFile) {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    contents = std::move(bytes);
  }
  ::close(fd);
  return contents;
}

int TQKStatusHandler::StartUpdate() {
  if (updateThread_.joinable()) return 0;
  // The last EndUpdate cancelled the session's pending reads; the new thread
  // reads again (the queue setup tool restarts it on the open session).
  if (session_) session_->ReadResume();
  {
    std::lock_guard lock(controlLock_);
    updateSession_ = session_;
    updateJobType_ = jobType_;
    bufferSize_ = 65536;
    updateStop_ = false;
    capabilityServiceType_.reset();
  }
  {
    std::lock_guard lock(updateLock_);
    lastUpdateError_ = 0;
    lastUpdateTime_ = 0;
  }
  try {
    updateThread_ = std::thread(&TQKStatusHandler::UpdateQKStatusThread, this);
  } catch (const std::system_error& error) {
    return error.code().value();
  }
  updateStarted_ = true;
  return 0;
}

int TQKStatusHandler::EndUpdate() {
  if (updateThread_.joinable()) {
    if (updateSession_) updateSession_->ReadCancel();
    {
      std::lock_guard lock(controlLock_);
      capabilityServiceType_.reset();
      resourceName_.reset();
      updateStop_ = true;
    }
    controlCondition_.notify_all();
    updateThread_.join();
  }
  updateStarted_ = false;
  return 0;
}

void TQKStatusHandler::SetUpdateCapability(const char* serviceType) {
  std::lock_guard lock(controlLock_);
  if (serviceType && *serviceType)
    capabilityServiceType_ = serviceType;
  else
    capabilityServiceType_.reset();
}

void TQKStatusHandler::SetUpdateResource(const char* name) {
  std::lock_guard lock(controlLock_);
  if (name && *name)
    resourceName_ = name;
  else
    resourceName_.reset();
}

// Reads the device ID into `deviceID`, which stays empty unless the read
// went well and gave bytes; the answer -12 counts as a read without bytes.
ZEPIOStatus TQKStatusHandler::ReadDeviceID(TQKPrinterIO* session, std::vector<std::uint8_t>& buffer,
                                           std::vector<std::uint8_t>& deviceID) {
  const std::uint64_t capacity = bufferSize_;
  std::uint64_t count = capacity;
  ZEPIOStatus result = session ? session->GetDeviceID(buffer.data(), &count, 1) : kZEPIONoSession;
  if (result == -12) {
    result = 0;
    count = 0;
  }
  if (result != 0) count = 0;
  if (auto dummy = ReadOverride(kQKDummyDeviceIDFile)) {
    count = std::min<std::uint64_t>(dummy->size(), capacity);
    std::copy_n(dummy->data(), count, buffer.data());
  }
  if (result == 0 && count != 0)
    deviceID.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
  return result;
}

// Reads the status and hands it, with the device ID read before it in this
// cycle, to the interpreter under one lock. Without a request (no session in
// the XML mode) the last request's outcome stands.
ZEPIOStatus TQKStatusHandler::ReadStatus(TQKPrinterIO* session, bool xmlMode, bool readingResource,
                                         ZEPIOStatus lastResult, std::vector<std::uint8_t>& buffer,
                                         const std::vector<std::uint8_t>& deviceID) {
  const std::uint64_t capacity = bufferSize_;
  ZEPIOStatus result = lastResult;
  std::uint64_t count = 0;
  if (!xmlMode || readingResource) {
    count = capacity;
    std::uint8_t endFlag = 0;
    result = session ? session->Read(reinterpret_cast<char*>(buffer.data()), &count, &endFlag)
                     : kZEPIONoSession;
    if (result != 0) count = 0;
  } else if (session) {
    platform::Value response;
    result = session->GetAttribute(kZEPIOAttrTolmGetStatusPrint,
                                   platform::Value(QKStatusGetStatusRequest()), &response);
    const std::string text = response.stringValue();
    count = std::min<std::uint64_t>(text.size(), capacity);
    std::copy_n(text.data(), count, buffer.data());
  }
  buffer[count] = 0;
  if (auto dummy = ReadOverride(kQKDummyStatusFile)) {
    count = std::min<std::uint64_t>(dummy->size(), capacity);
    std::copy_n(dummy->data(), count, buffer.data());
  }
  const bool statusRead = result == 0 && count != 0;
  if (statusInterpreter_ && (statusRead || !deviceID.empty())) {
    std::lock_guard lock(interpreterReadLock_);
    if (!deviceID.empty()) statusInterpreter_->setDeviceID(deviceID.data(), deviceID.size());
    if (statusRead) {
      statusInterpreter_->setStatus(buffer.data(), count);
      ++statusReads_;
    }
  }
  return result;
}

// Fetches the capability document of a service type and hands it to the
// interpreter in pieces of the buffer's size; `completed` when it had text.
ZEPIOStatus TQKStatusHandler::FetchCapability(TQKPrinterIO& session, const std::string& serviceType,
                                              bool* completed) {
  const std::uint64_t capacity = bufferSize_;
  platform::Value response;
  const ZEPIOStatus result =
      session.GetAttribute(QKStatusCapabilityAttribute(serviceType),
                           platform::Value(QKStatusGetCapabilityRequest(serviceType)), &response);
  const std::string text = response.stringValue();
  // Whole pieces of the buffer's size; the text is already UTF-8.
  std::lock_guard lock(interpreterReadLock_);
  for (std::size_t at = 0; at < text.size() && statusInterpreter_; at += capacity) {
    const std::size_t piece = std::min<std::size_t>(capacity, text.size() - at);
    statusInterpreter_->setStatus(reinterpret_cast<const std::uint8_t*>(text.data() + at), piece);
  }
  *completed = !text.empty();
  return result;
}

// Records the cycle's outcome (the module status on a failure) and answers
// how long to wait for the next cycle. A read that failed is settled by the
// session's status: not responding, a failure of its own, or none.
platform::Clock::Duration TQKStatusHandler::SettleOutcome(TQKPrinterIO* session,
                                                          ZEPIOStatus& result) {
  platform::Clock::Duration wait = 1s;
  bool decided = false;
  if (result == kZEPIOCannotRead && session) {
    std::optional<std::string> text;
    const ZEPIOStatus statusResult = session->Status(&text);
    if (statusResult != 0) {
      result = statusResult;
    } else if (text && *text == kNotRespondingText) {
      {
        std::lock_guard lock(updateLock_);
        lastUpdateError_ = kZEPIOCannotRead;
      }
      SetModuleStatus(kQKModuleNotResponding);
      decided = true;
    } else {
      result = 0;
    }
  }
  if (!decided) {
    {
      std::lock_guard lock(updateLock_);
      lastUpdateError_ = result;
    }
    if (result == 0 || result == kZEPIONotSupported) {
      const bool network = GetConnectionType(printerAddress_ ? &*printerAddress_ : nullptr) == 3;
      wait = network || (updateJobType_ != 176 && updateJobType_ != 177)
                 ? platform::Clock::Duration(1s)
                 : platform::Clock::Duration(100ms);
    } else {
      SetModuleStatus(result == kZEPIOCannotRead ? kQKModuleNotResponding
                                                 : kQKModuleCommunicationError);
    }
  }
  return wait;
}

void TQKStatusHandler::UpdateQKStatusThread() {
  std::vector<std::uint8_t> buffer;
  try {
    buffer.resize(bufferSize_ + 1);
  } catch (const std::bad_alloc&) {
    return;
  }
  TQKPrinterIO* const session = updateSession_;
  bool xmlMode = false;
  if (session) {
    platform::Value commType;
    if (session->GetAttribute(kZEPIOAttrTolmGetStatusCommType, &commType) == 0)
      xmlMode = commType.stringValue() == kZEPIOAttrTolmCommTypeValue_GetAttr;
  }
  // A manual clock's advance wakes the wait below.
  auto wake = clock_->subscribe([this] {
    std::lock_guard lock(controlLock_);
    controlCondition_.notify_all();
  });

  ZEPIOStatus result = 0;
  std::optional<platform::Clock::TimePoint> lastDeviceID;
  // A device ID read in this cycle reaches the interpreter together with the
  // status read after it, under one lock: a job that waited for the device
  // ID then tests the printer's state (asleep, idle) on the state read with
  // it, never on none (a missing state counts as awake and idle).
  std::vector<std::uint8_t> deviceID;
  std::optional<std::string> fetchedServiceType;  // the type whose fetch completed
  std::uint64_t cycle = 0;
  for (;;) {
    std::optional<std::string> serviceType, resource;
    {
      std::lock_guard lock(controlLock_);
      serviceType = capabilityServiceType_;
      resource = resourceName_;
    }
    const bool skipCapability = serviceType && fetchedServiceType == serviceType;
    if (!serviceType) fetchedServiceType.reset();

    // 1. Device ID, at most every 4 s, not while a resource is read.
    const auto now = clock_->now();
    if (!resource && (!lastDeviceID || now - *lastDeviceID >= kDeviceIDRefresh)) {
      result = ReadDeviceID(session, buffer, deviceID);
      if (!deviceID.empty()) lastDeviceID = now;
    }

    // 2. Status, when the last request went well.
    if (result == 0 || result == kZEPIONotSupported)
      result = ReadStatus(session, xmlMode, resource.has_value(), result, buffer, deviceID);

    // A device ID is kept only when its read went well, so the status step
    // above ran and handed it over.
    deviceID.clear();

    // 3. Capability document, until one fetch of this service type completed.
    if (serviceType && !skipCapability && session) {
      bool completed = false;
      result = FetchCapability(*session, *serviceType, &completed);
      if (completed) fetchedServiceType = serviceType;
    }

    {
      std::lock_guard lock(updateLock_);
      lastUpdateTime_ = static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(clock_->now().time_since_epoch())
              .count());
    }

    // 4. Outcome.
    const platform::Clock::Duration wait = SettleOutcome(session, result);

    // 5. Wait for the next cycle or the stop.
    std::unique_lock lock(controlLock_);
    // The deadline is fixed before the hook: a test moves the clock as soon
    // as the hook has run.
    const auto deadline = clock_->now() + wait;
    if (cycleHook_) cycleHook_("update", ++cycle);
    while (!updateStop_ && clock_->now() < deadline)
      clock_->waitUntil(controlCondition_, lock, deadline);
    if (updateStop_) break;
  }
}

}  // namespace printerio
