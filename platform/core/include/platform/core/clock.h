// Time for everything in the suite that waits, polls or times out.
//
// Code that waits takes a Clock instead of calling the system clock, so a
// test can hand it a ManualClock and move time by hand: a 30 s time-out or a
// 0.5 s poll then runs in microseconds, and a test never sleeps.
//
//   SteadyClock   the monotonic system clock (steadyClock() is the shared one)
//   ManualClock   time that moves only when told (advance/setNow), or, with
//                 auto-advance, jumps straight to the deadline of whoever waits
//   Sleeper       a wait on a clock that another thread can cancel
//
// Waiting on a clock: a waiter holds its own mutex and condition variable,
// subscribes to the clock once (outside its lock), and calls waitUntil in a
// loop that re-checks its own condition and now() >= deadline. A manual
// clock's advance wakes every subscriber, so nobody waits on real time for
// virtual time to pass.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

class Clock {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr TimePoint kNever = TimePoint::max();

  // Ends a subscription when destroyed.
  class Subscription {
   public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe)
        : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept
        : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { reset(); }
    void reset();

   private:
    std::function<void()> unsubscribe_;
  };

  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;

  // Blocks on cv, whose mutex lock holds, until notified (spuriously too) or
  // until the clock reaches deadline (kNever: no deadline). Callers loop and
  // re-check their condition.
  virtual void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         TimePoint deadline) const = 0;

  // wake is called after this clock's time jumps (a manual clock's advance),
  // from the thread that moved it. wake must not call back into the clock.
  // Subscribe outside of the lock that wake takes.
  [[nodiscard]] virtual Subscription subscribe(std::function<void()> wake) const;

  TimePoint deadlineAfter(Duration timeout) const;
};

// The monotonic system clock.
class SteadyClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
  void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 TimePoint deadline) const override;
};

// The process's shared steady clock.
const std::shared_ptr<const SteadyClock>& steadyClock();

// Virtual time for tests. It starts at an arbitrary fixed point and moves
// only forward.
class ManualClock final : public Clock {
 public:
  ManualClock();
  ~ManualClock() override;

  TimePoint now() const override { return TimePoint(Duration(nowTicks_.load())); }
  void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 TimePoint deadline) const override;
  Subscription subscribe(std::function<void()> wake) const override;

  // Moves time forward and wakes every subscriber. Thread-safe.
  void advance(Duration by);
  // Moves time to at (never backward).
  void setNow(TimePoint at);

  // With auto-advance, a wait with a deadline moves time to that deadline at
  // once instead of blocking: a single-threaded test runs a loop "for 30 s"
  // instantly. Only for tests where no other thread is expected to end the
  // wait first. Off by default.
  void setAutoAdvance(bool on) { autoAdvance_.store(on); }
  bool autoAdvance() const { return autoAdvance_.load(); }

 private:
  struct Subscribers;
  void moveTo(TimePoint at) const;  // forward only; wakes the subscribers

  mutable std::atomic<Duration::rep> nowTicks_;
  std::atomic<bool> autoAdvance_{false};
  std::shared_ptr<Subscribers> subscribers_;
};

// A cancellable wait on a clock, for worker threads that poll or back off:
//
//   Sleeper sleeper(clock);
//   while (!sleeper.sleepFor(500ms)) poll();   // until another thread calls cancel()
class Sleeper {
 public:
  explicit Sleeper(std::shared_ptr<const Clock> clock);
  // Returns true at once (and from then on) when cancelled; false when the
  // deadline passed.
  bool sleepUntil(Clock::TimePoint deadline);
  bool sleepFor(Clock::Duration duration);
  void cancel();
  bool cancelled() const;
  const Clock& clock() const { return *clock_; }

 private:
  std::shared_ptr<const Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool cancelled_ = false;
  Clock::Subscription subscription_;
};

}  // namespace platform
