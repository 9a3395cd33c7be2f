// TQKStatusTimer: a stopwatch with a period, on the monotonic clock (or a
// test's manual clock). A stopped timer keeps its elapsed time and resumes
// from it.
#pragma once

#include <platform/core/clock.h>

#include <cstdint>
#include <memory>

namespace printerio {

class TQKStatusTimer {
 public:
  // Without a clock the process's monotonic clock is used.
  explicit TQKStatusTimer(std::shared_ptr<const platform::Clock> clock = nullptr);
  virtual ~TQKStatusTimer() = default;

  void SetTimerWithNano(std::uint64_t period);
  // Runs again; the time elapsed before a stop counts on.
  void StartTimer();
  // Runs as if `nanoseconds` had already passed.
  void StartTimerWithNano(std::uint64_t nanoseconds);
  // Starts counting from now; running or stopped stays as it was.
  void ResetTimer();
  void StopTimer();
  void GetTimerStatusWithNano(bool* expired, std::uint64_t* elapsed, bool* running) const;
  bool IsTimerWorking() const { return running_; }
  std::uint64_t GetNanoseconds() const;

 private:
  std::shared_ptr<const platform::Clock> clock_;
  bool running_ = false;
  std::uint64_t period_ = 120'000'000'000ULL;
  std::uint64_t startReference_ = 0;
  std::uint64_t stoppedElapsed_ = 0;
};

}  // namespace printerio
