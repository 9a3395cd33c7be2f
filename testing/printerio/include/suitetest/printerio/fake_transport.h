// A transport for tests that records what is written to it.
#pragma once

#include <printerio/TZEPIOGenericIO.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace printerio::test {

// Stands in for a printer link in memory: Write appends the bytes it takes to written_, and
// WriteDataFlushed answers from linkDrained_. Both also count their calls and signal changed_,
// which lets a test thread wait for the code under test to reach a given point. One mutex guards
// the recorded bytes, the counters and the scripted answers, while the two sizes are fixed at
// construction. The remaining calls give constant answers.
class FakeTransport : public TZEPIOGenericIO {
 public:
  // preferredWriteSize: the chunk size; maxTake: most bytes one Write takes.
  FakeTransport(std::int64_t preferredWriteSize, std::uint64_t maxTake)
      : preferredWriteSize_(preferredWriteSize), maxTake_(maxTake) {}

  ZEPIOStatus Initialize() override { return 0; }
  ZEPIOStatus InitializeWithParams(const std::string*, const std::string*, const std::string*,
                                   std::int16_t) override {
    return 0;
  }
  ZEPIOStatus Terminate() override { return 0; }
  ZEPIOStatus Open() override { return 0; }
  ZEPIOStatus Close(std::uint8_t) override { return 0; }
  ZEPIOStatus Read(char*, std::uint64_t* length, std::uint8_t*) override {
    *length = 0;
    return 0;
  }
  // On entry *length is the number of bytes offered, on return the number taken. With maxTake_ 100
  // and 4096 bytes offered, it takes 100 and still returns 0, so the caller has to send the rest
  // itself.
  ZEPIOStatus Write(const char* buffer, std::uint64_t* length, std::uint8_t) override {
    std::lock_guard lock(mutex_);
    ++writeCalls_;
    ZEPIOStatus status = 0;
    // The failure is used up by one call: that Write takes nothing, and the next one works again.
    if (failNextWrite_ != 0) {
      status = std::exchange(failNextWrite_, 0);
      *length = 0;
    } else {
      *length = std::min(*length, maxTake_);
      written_.insert(written_.end(), buffer, buffer + *length);
    }
    // Failed writes wake the waiters too, since they were counted above.
    changed_.notify_all();
    return status;
  }
  ZEPIOStatus Status(std::optional<std::string>*) override { return 0; }
  ZEPIOStatus GetAttribute(const std::string&, platform::Value*) override {
    return kZEPIONotSupported;
  }
  ZEPIOStatus GetAttribute(const std::string&, const platform::Value&, platform::Value*) override {
    return kZEPIONotSupported;
  }
  ZEPIOStatus SetAttribute(const std::string&, const platform::Value&) override {
    return kZEPIONotSupported;
  }
  ZEPIOStatus GetConnInfo(std::string* type, std::string*) override {
    if (type) *type = kZEPIOConnUSB;
    return 0;
  }
  ZEPIOStatus GetSchemeOfDeviceURI(std::string* scheme) override {
    *scheme = "usb";
    return 0;
  }
  std::int64_t GetPreferredWriteInterval() override { return 0; }
  std::int64_t GetPreferredReadInterval() override { return 0; }
  std::int64_t GetPreferredDeviceIDTicks() override { return 0; }
  std::int64_t GetPreferredWriteSize() override { return preferredWriteSize_; }
  std::int64_t GetPreferredReadSize() override { return 0; }
  std::int64_t GetPreferredGetDeviceIDSize() override { return 0; }
  ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) override {
    std::lock_guard lock(mutex_);
    *flushed = linkDrained_ ? 1 : 0;
    ++flushQueries_;
    changed_.notify_all();
    return 0;
  }
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string*) override {
    if (kind) *kind = kZEPIOCommBidirectional;
    return 0;
  }

  std::vector<std::uint8_t> Written() {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so a test can look at it while another thread goes on writing.
    return written_;
  }
  void FailNextWrite(ZEPIOStatus status) {
    std::lock_guard lock(mutex_);
    // Zero means no failure is pending; a second call before the next Write replaces the first
    // status.
    failNextWrite_ = status;
  }
  void SetLinkDrained(bool drained) {
    std::lock_guard lock(mutex_);
    // Nobody is woken here: a flush sees the new value when it next asks.
    linkDrained_ = drained;
  }
  // Waits (bounded) until a flush asked at least count times whether the
  // link has taken every byte.
  bool WaitForFlushQueries(int count) {
    std::unique_lock lock(mutex_);
    // The count runs from construction, so queries made before this call are included. False means
    // 20 seconds passed first.
    return changed_.wait_for(lock, std::chrono::seconds(20),
                             [&] { return flushQueries_ >= count; });
  }
  // Waits (bounded) until Write was called at least count times.
  bool WaitForWriteCalls(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return writeCalls_ >= count; });
  }

 protected:
  ~FakeTransport() override = default;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t preferredWriteSize_;
  std::uint64_t maxTake_;
  std::vector<std::uint8_t> written_;
  ZEPIOStatus failNextWrite_ = 0;
  bool linkDrained_ = true;
  int writeCalls_ = 0;
  int flushQueries_ = 0;
};

}  // namespace printerio::test
