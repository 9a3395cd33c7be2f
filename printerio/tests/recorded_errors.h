// The link errors a buffer's thread records, for tests that wait until the
// thread has recorded one (through the buffer's error hook).
#pragma once

#include <printerio/TZEPIORWBase.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace printerio::test {

class RecordedErrors {
 public:
  // The hook to give the buffer before it opens; it must outlive the thread.
  TZEPIORWBase::ErrorHook Hook() {
    return [this](ZEPIOStatus status) {
      std::lock_guard lock(mutex_);
      errors_.push_back(status);
      changed_.notify_all();
    };
  }
  // Waits (bounded, for a thread that never records one) until count
  // errors were recorded.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20),
                             [&] { return errors_.size() >= count; });
  }
  std::vector<ZEPIOStatus> Errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ZEPIOStatus> errors_;
};

}  // namespace printerio::test
