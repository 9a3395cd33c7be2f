/*
 * Measures elapsed time as a difference of clock readings. While the timer runs only a start
 * reference is kept; a stop turns it into a stored count, which the next start subtracts so that
 * the measurement goes on.
 */
#include <chrono>

#include "printerio/TQKStatusTimer.h"

namespace printerio {

TQKStatusTimer::TQKStatusTimer(std::shared_ptr<const platform::Clock> clock)
    : clock_(clock ? std::move(clock) : platform::steadyClock()) {}

std::uint64_t TQKStatusTimer::GetNanoseconds() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(clock_->now().time_since_epoch())
          .count());
}

void TQKStatusTimer::SetTimerWithNano(std::uint64_t period) { period_ = period; }

void TQKStatusTimer::StartTimer() {
  running_ = true;
  startReference_ = GetNanoseconds() - stoppedElapsed_;
  stoppedElapsed_ = 0;
}

void TQKStatusTimer::StartTimerWithNano(std::uint64_t nanoseconds) {
  running_ = true;
  // Moves the reference back by the given time as well: with 5 stored and 20 given, a start at 100
  // sets it to 75, so at 110 the timer reads 35.
  startReference_ = GetNanoseconds() - stoppedElapsed_ - nanoseconds;
  stoppedElapsed_ = 0;
}

void TQKStatusTimer::ResetTimer() {
  startReference_ = GetNanoseconds();
  stoppedElapsed_ = 0;
}

void TQKStatusTimer::StopTimer() {
  if (!running_) return;
  stoppedElapsed_ = GetNanoseconds() - startReference_;
  running_ = false;
}

void TQKStatusTimer::GetTimerStatusWithNano(bool* expired, std::uint64_t* elapsed,
                                            bool* running) const {
  const std::uint64_t passed = running_ ? GetNanoseconds() - startReference_ : stoppedElapsed_;
  if (elapsed) *elapsed = passed;
  if (expired) *expired = passed >= period_;
  if (running) *running = running_;
}

}  // namespace printerio
