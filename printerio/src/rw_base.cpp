/*
 * Small helpers for sharing state between a caller and a worker thread: locked access to an
 * integer, error recording and timed sleeps. The caller supplies the mutex guarding each variable
 * and must pass the same one every time.
 */
#include <printerio/TZEPIORWBase.h>

#include <chrono>

namespace printerio {

ZEPIOStatus TZEPIORWBase::MutexSInt32Set(std::mutex& mutex, std::int32_t& variable,
                                         std::int32_t value) {
  std::lock_guard lock(mutex);
  variable = value;
  return kZEPIONoErr;
}

ZEPIOStatus TZEPIORWBase::MutexSInt32Get(std::mutex& mutex, std::int32_t& variable,
                                         std::int32_t* out, std::uint8_t clear) {
  std::lock_guard lock(mutex);
  if (out) *out = variable;
  if (clear) variable = 0;
  return kZEPIONoErr;
}

void TZEPIORWBase::RecordThreadError(std::mutex& mutex, std::int32_t& variable,
                                     ZEPIOStatus status) {
  // The error is stored and the mutex released before the hook runs, so the hook can already read
  // it.
  MutexSInt32Set(mutex, variable, status);
  if (errorHook_) errorHook_(status);
}

// Has no condition to check, so a notification or a spurious wake-up ends the sleep early.
void TZEPIORWBase::ThreadSleep(std::mutex& mutex, std::condition_variable& condition,
                               std::int64_t microseconds) {
  if (microseconds <= 0) return;
  std::unique_lock lock(mutex);
  condition.wait_for(lock, std::chrono::microseconds(microseconds));
}

void TZEPIORWBase::MicrosecondsToTimespec(std::int64_t microseconds, struct timespec* time) {
  // 2500000 microseconds become 2 seconds and 500000000 nanoseconds.
  time->tv_sec = static_cast<time_t>(microseconds / 1000000);
  time->tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
}

}  // namespace printerio
