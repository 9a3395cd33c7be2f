// The management-protocol transport's two request exchanges: the device ID
// (command1/port1) and an XML request (command2/port1). Each uses a
// connection handle of its own and gives it back when it ends.
//
// One exchange is a series of attempts. An attempt sets up a handle and
// reads the answer piece by piece; a passing failure (-7, -8, -11, -12)
// disposes the handle and starts a new attempt 4 s after the start of the
// last one, at most 3 times. Every pause ends at the quit flag (ECANCELED).
#include <printerio/TZEPIOKLMPU.h>

#include <cerrno>
#include <vector>

namespace printerio {

using namespace std::chrono_literals;

namespace {

constexpr int kMaxRetries = 3;
constexpr int kMaxEmptyReads = 9;
constexpr auto kReadPause = 100ms;
constexpr auto kAttemptSpacing = 4s;

bool IsPassingFailure(ZEPIOStatus status) {
  return status == kKLMPURetry7 || status == kKLMPURetry8 || status == kKLMPURetry11 ||
         status == kKLMPURetry12;
}

}  // namespace

struct TZEPIOKLMPU::Attempt {
  void* handle = nullptr;
  int retries = 0;
  int busy = 0;
  platform::Clock::TimePoint start;
  std::string text;
  ZEPIOStatus status = kZEPIONoErr;
};

bool TZEPIOKLMPU::WaitForNextAttempt(const Attempt& attempt) {
  while (clock_->now() - attempt.start < kAttemptSpacing)
    if (!Pause(kReadPause)) return false;
  return true;
}

bool TZEPIOKLMPU::EndAttempt(Attempt& attempt, AfterReads next, bool busy) {
  if (attempt.handle) procs_.dispose(attempt.handle);
  attempt.handle = nullptr;
  if (next == AfterReads::Complete) attempt.status = kZEPIONoErr;
  if (next != AfterReads::NewAttempt) return false;
  // A busy printer is asked again after the write pause; a passing failure
  // 4 s after the last attempt began.
  if (busy ? !Pause(kBusyPause) : !WaitForNextAttempt(attempt)) {
    attempt.status = ECANCELED;
    return false;
  }
  return true;
}

// Reads the answer of one attempt into attempt.text. Complete: the answer is
// whole (status 0); NewAttempt: a passing failure asks for another attempt;
// End: the exchange ends with attempt.status.
TZEPIOKLMPU::AfterReads TZEPIOKLMPU::ReadAnswer(void* handle, Attempt& attempt, bool xmlRequest) {
  using Seconds = std::chrono::seconds;
  const auto startSecond = std::chrono::duration_cast<Seconds>(attempt.start.time_since_epoch());
  std::vector<char> buffer(kReadBufferSize);
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), 0);
    std::uint64_t length = buffer.size();
    std::int32_t more = 0;
    const ZEPIOStatus status = procs_.read(handle, buffer.data(), &length, &more);
    if (status == kZEPIONoErr) {
      length = std::min<std::uint64_t>(length, buffer.size());
      if (attempt.text.size() + length > kMaxExchangeText) {
        attempt.status = EMSGSIZE;  // an answer this long is no answer of ours
        return AfterReads::End;
      }
      attempt.text.append(buffer.data(), static_cast<std::size_t>(length));
      if (!more) return AfterReads::Complete;
      // The next piece is asked for once the clock has left the attempt's
      // starting second.
      while (std::chrono::duration_cast<Seconds>(clock_->now().time_since_epoch()) <= startSecond) {
        if (!Pause(kReadPause)) {
          attempt.status = ECANCELED;
          return AfterReads::End;
        }
      }
      attempt.retries = 0;
      continue;
    }
    if (status == kKLMPUNothingYet) {
      if (attempt.retries >= kMaxEmptyReads) return AfterReads::Complete;
      if (!Pause(kReadPause)) {
        attempt.status = ECANCELED;
        return AfterReads::End;
      }
      ++attempt.retries;
      continue;
    }
    if (IsPassingFailure(status)) {
      if (attempt.retries >= kMaxRetries) {
        attempt.status = status;
        return AfterReads::End;
      }
      ++attempt.retries;
      return AfterReads::NewAttempt;
    }
    if (status == kKLMPUBusy || (xmlRequest && status == kKLMPUDone)) return AfterReads::Complete;
    attempt.status = status;
    return AfterReads::End;
  }
}

ZEPIOStatus TZEPIOKLMPU::CreateDeviceIDCFString(platform::Value* value) {
  if (!value) return kZEPIOParamErr;
  *value = nullptr;
  if (AddressText().empty()) return kZEPIONotSupported;
  if (!TableReady()) return kZEPIOPlugInNotLoaded;
  const std::string address = AddressText();
  Attempt attempt;
  for (;;) {
    attempt.start = clock_->now();
    attempt.text.clear();
    attempt.handle = procs_.create();
    ZEPIOStatus status = attempt.handle ? procs_.option(attempt.handle, 1) : kKLMPURetry7;
    if (status == kZEPIONoErr) status = procs_.setAddress(attempt.handle, address.c_str());
    if (status == kZEPIONoErr) status = procs_.setPath(attempt.handle, kDeviceIDPath);
    if (status == kZEPIONoErr) status = procs_.beginReading(attempt.handle, 1);

    // A failed set-up counts as a failed read.
    AfterReads next;
    if (status == kZEPIONoErr) {
      next = ReadAnswer(attempt.handle, attempt, false);
    } else if (IsPassingFailure(status) && attempt.retries < kMaxRetries) {
      ++attempt.retries;
      next = AfterReads::NewAttempt;
    } else if (status == kKLMPUBusy) {
      next = AfterReads::Complete;
    } else {
      attempt.status = status;
      next = AfterReads::End;
    }
    if (!EndAttempt(attempt, next, false)) break;
  }
  if (!attempt.text.empty() && attempt.status == kZEPIONoErr)
    *value = platform::Value(attempt.text);
  return attempt.status;
}

ZEPIOStatus TZEPIOKLMPU::CreateTolmResponse(const std::string& request, platform::Value* response) {
  if (!response) return kZEPIOParamErr;
  *response = nullptr;
  if (!TableReady()) return kZEPIOPlugInNotLoaded;
  // A request is sent whole or not at all.
  if (request.size() > kMaxExchangeText) return kZEPIOParamErr;
  const std::string address = AddressText();
  Attempt attempt;
  for (;;) {
    attempt.start = clock_->now();
    attempt.text.clear();
    attempt.handle = procs_.create();
    ZEPIOStatus status = kZEPIONoErr;
    if (attempt.handle) status = procs_.setPath(attempt.handle, kRequestPath);
    if (status == kZEPIONoErr) status = procs_.option(attempt.handle, 1);
    if (status == kZEPIONoErr) status = procs_.setAddress(attempt.handle, address.c_str());
    if (status == kZEPIONoErr && !request.empty())
      status = procs_.write(attempt.handle, request.data(), request.size(), 0);

    AfterReads next = AfterReads::End;
    bool busy = false;
    if (status == kZEPIONoErr) {
      next = ReadAnswer(attempt.handle, attempt, true);
    } else if (IsPassingFailure(status) && attempt.retries < kMaxRetries) {
      ++attempt.retries;
      next = AfterReads::NewAttempt;
    } else if (status == kKLMPUBusy && attempt.busy < kMaxBusyRetries) {
      ++attempt.busy;
      busy = true;
      next = AfterReads::NewAttempt;
    } else if (status == kKLMPUDone) {
      next = AfterReads::Complete;
    } else {
      attempt.status = status;
    }
    if (!EndAttempt(attempt, next, busy)) break;
  }
  if (!attempt.text.empty() && attempt.status == kZEPIONoErr)
    *response = platform::Value(attempt.text);
  return attempt.status;
}

}  // namespace printerio
