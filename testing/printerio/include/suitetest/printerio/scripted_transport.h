// A transport for tests of the session and the read buffer: it tells the
// connection type, communication kind and intervals it is given, hands out
// scripted status chunks and device IDs, and records every call that
// matters as an event ("open", "read", "device-id", "set:<key>",
// "close:<mode>", "terminate").
#pragma once

#include <printerio/TZEPIOGenericIO.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fake_transport.h"

namespace printerio::test {

// Extends the recording transport with a scripted reading side. A test queues status chunks,
// failures and attribute answers, the code under test consumes them through the transport calls,
// and the calls that matter are logged in events_, where Count and WaitFor look them up by exact
// text. Writes and flush queries still go to the base class. The script and the log are guarded by
// this class's own mutex; the values in setup_ are set once by the constructor and read without
// it.
class ScriptedTransport : public FakeTransport {
 public:
  struct Setup {
    std::string connectionType = kZEPIOConnUSB;
    std::string scheme = "usb";
    std::int16_t kind = kZEPIOCommBidirectional;
    std::int64_t readInterval = 1000;  // microseconds
    std::int64_t deviceIDTicks = 6;
    std::int64_t readSize = 4096;
    std::int64_t deviceIDSize = 1024;
  };

  explicit ScriptedTransport(Setup setup)
      : FakeTransport(4096, 1 << 20), setup_(std::move(setup)) {}

  // --- scripting ---------------------------------------------------------
  void AddStatusChunk(std::string bytes) {
    // Each chunk answers one Read, in the order added.
    std::lock_guard lock(mutex_);
    chunks_.push_back(std::move(bytes));
  }
  // The failure of the next status read.
  void FailNextRead(ZEPIOStatus status) {
    std::lock_guard lock(mutex_);
    failNextRead_ = status;
  }
  void SetDeviceID(ZEPIOStatus status, std::string text) {
    std::lock_guard lock(mutex_);
    deviceIDStatus_ = status;
    deviceID_ = std::move(text);
  }
  void SetAttributeAnswer(const std::string& key, ZEPIOStatus status, platform::Value value) {
    std::lock_guard lock(mutex_);
    // The status answers both GetAttribute and SetAttribute for this key; the value is used by
    // GetAttribute alone.
    answers_[key] = {status, std::move(value)};
  }
  // Open waits until ReleaseOpen when held.
  void HoldOpen() {
    std::lock_guard lock(mutex_);
    openHeld_ = true;
  }
  void ReleaseOpen() {
    {
      // The inner block drops the lock before the notify, so the woken Open can take it at once.
      std::lock_guard lock(mutex_);
      openHeld_ = false;
    }
    changed_.notify_all();
  }
  void FailOpen(ZEPIOStatus status) {
    std::lock_guard lock(mutex_);
    // Stays in force for every later Open, unlike the failure set by FailNextRead, which is used
    // up by one call.
    openStatus_ = status;
  }

  // --- observing ---------------------------------------------------------
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  int Count(const std::string& event) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& e : events_) n += e == event;
    return n;
  }
  // Waits (bounded) until the event has happened count times.
  bool WaitFor(const std::string& event, int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      int n = 0;
      for (const auto& e : events_) n += e == event;
      return n >= count;
    });
  }
  platform::Value LastValueSet(const std::string& key) {
    std::lock_guard lock(mutex_);
    // A key that was never set yields a default-constructed value.
    return valuesSet_[key];
  }

  // --- the transport -----------------------------------------------------
  ZEPIOStatus Open() override {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex, so other calls can go on while Open is held. It has no time
    // limit: a test that holds Open must release it.
    changed_.wait(lock, [&] { return !openHeld_; });
    // Logged after the wait, so WaitFor("open") cannot succeed while Open is still held.
    Record("open");
    return openStatus_;
  }
  ZEPIOStatus Close(std::uint8_t mode) override {
    std::lock_guard lock(mutex_);
    // The mode is logged as a number: mode 1 gives "close:1".
    Record("close:" + std::to_string(mode));
    return 0;
  }
  ZEPIOStatus Terminate() override {
    std::lock_guard lock(mutex_);
    Record("terminate");
    return 0;
  }
  ZEPIOStatus Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) override {
    std::lock_guard lock(mutex_);
    if (endFlag) *endFlag = 0;
    // Logged before the outcome is known, so failed and empty reads count as well.
    Record("read");
    // A pending failure goes first and leaves the queue alone; the next Read gets the chunk.
    if (failNextRead_ != 0) {
      *length = 0;
      return std::exchange(failNextRead_, 0);
    }
    // An empty queue is no error: the read succeeds with zero bytes.
    if (chunks_.empty()) {
      *length = 0;
      return 0;
    }
    // The chunk leaves the queue whole, even if the caller's buffer is smaller. A 10-byte chunk
    // read with *length 4 delivers 4 bytes, and the next Read starts with the following chunk.
    std::string chunk = std::move(chunks_.front());
    chunks_.pop_front();
    *length = std::min<std::uint64_t>(*length, chunk.size());
    std::copy_n(chunk.data(), *length, buffer);
    return 0;
  }
  ZEPIOStatus GetAttribute(const std::string& key, platform::Value* value) override {
    std::lock_guard lock(mutex_);
    *value = nullptr;
    // Answered from SetDeviceID, ahead of the answers_ lookup, and logged as "device-id" rather
    // than "get:<key>".
    if (key == kUSBIOMGetDeviceID) {
      Record("device-id");
      // An empty text with status 0 gives success with a null value.
      if (deviceIDStatus_ == 0 && !deviceID_.empty()) *value = deviceID_;
      return deviceIDStatus_;
    }
    Record("get:" + key);
    auto answer = answers_.find(key);
    if (answer == answers_.end()) return kZEPIONotSupported;
    *value = answer->second.second;
    return answer->second.first;
  }
  ZEPIOStatus SetAttribute(const std::string& key, const platform::Value& value) override {
    std::lock_guard lock(mutex_);
    Record("set:" + key);
    // Kept even when the scripted status below is a failure. Without a script, setting succeeds,
    // while getting reports not supported.
    valuesSet_[key] = value;
    auto answer = answers_.find(key);
    return answer == answers_.end() ? 0 : answer->second.first;
  }
  ZEPIOStatus GetConnInfo(std::string* type, std::string*) override {
    if (type) *type = setup_.connectionType;
    return 0;
  }
  ZEPIOStatus GetSchemeOfDeviceURI(std::string* scheme) override {
    *scheme = setup_.scheme;
    return 0;
  }
  std::int64_t GetPreferredReadInterval() override { return setup_.readInterval; }
  std::int64_t GetPreferredDeviceIDTicks() override { return setup_.deviceIDTicks; }
  std::int64_t GetPreferredReadSize() override { return setup_.readSize; }
  std::int64_t GetPreferredGetDeviceIDSize() override { return setup_.deviceIDSize; }
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string*) override {
    if (kind) *kind = setup_.kind;
    return 0;
  }

 protected:
  ~ScriptedTransport() override = default;

 private:
  // The caller must hold mutex_, which is not recursive and so is not locked here.
  void Record(std::string event) {
    events_.push_back(std::move(event));
    changed_.notify_all();
  }

  Setup setup_;
  // Separate from the base class's private members of the same names. A wait for writes or flush
  // queries uses the base's pair, a wait for events uses this one.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  std::deque<std::string> chunks_;
  ZEPIOStatus failNextRead_ = 0;
  ZEPIOStatus deviceIDStatus_ = 0;
  std::string deviceID_;
  std::map<std::string, std::pair<ZEPIOStatus, platform::Value>> answers_;
  std::map<std::string, platform::Value> valuesSet_;
  bool openHeld_ = false;
  ZEPIOStatus openStatus_ = 0;
};

// A status packet: big-endian total length, then the fields.
inline std::string Packet(const std::string& fields) {
  // The length counts its own two bytes: 300 bytes of fields give 302, sent as 01 2E. Two bytes
  // hold at most 65535, so fields may have up to 65533 bytes.
  const std::size_t total = fields.size() + 2;
  return std::string{static_cast<char>(total >> 8), static_cast<char>(total & 0xFF)} + fields;
}

}  // namespace printerio::test
