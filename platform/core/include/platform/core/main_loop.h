// The main loop: the thread that owns the user-facing state of a program
// runs it; other threads hand it work.
//
//   MainLoop& loop = MainLoop::main();
//   loop.post([] { ... });                          // any thread, runs later, in order
//   loop.postAndWait([] { ... });                   // any thread, returns after it ran
//   auto t = loop.scheduleTimer(500ms, true, [](Timer& t) { ... t.invalidate(); });
//   loop.runUntil([&] { return done; }, 30s);       // on the loop's thread
//
// Time comes from the loop's Clock, so with a ManualClock a test moves time
// (clock->advance(5s)) and the next run fires the timers that became due;
// nothing ever sleeps on real time for virtual time.
//
// Order within one turn of the loop: posted tasks first (in posting order),
// then timers that are due (earliest first). A run checks its condition
// before waiting and after every task or timer.
//
// Repeating timers fire at start + k * interval. When the loop falls behind
// (a long task, or a manual clock moved by several intervals at once) the
// missed firings are dropped, not made up, and the timer fires once and
// resumes at the next multiple after now, as the platform's timers do.
//
// Runs nest: a task may run the loop again (a modal wait); stop() ends the
// innermost run.
//
// Modes: the loop runs in one mode at a time (default, or modal-panel while
// a modal window or alert is up) and fires only the timers added in that
// mode. scheduleTimer without modes adds a timer in every mode; a timer made
// in the default mode only waits while a modal session runs:
//
//   auto t = loop.scheduleTimer(2s, true, RunLoopMode::Default, fire);
//   loop.addTimer(*t, RunLoopMode::ModalPanel);     // fires during modal runs too
//   { ScopedRunLoopMode modal(loop, RunLoopMode::ModalPanel); ... }
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/result.h"

namespace platform {

class MainLoop;

// Run-loop modes, as bits so that a timer can be in several.
using RunLoopModes = std::uint32_t;
namespace RunLoopMode {
inline constexpr RunLoopModes Default = 1u << 0;
inline constexpr RunLoopModes ModalPanel = 1u << 1;
inline constexpr RunLoopModes EventTracking = 1u << 2;
inline constexpr RunLoopModes All = ~RunLoopModes{0};
}  // namespace RunLoopMode

// A timer's handle. The loop keeps the timer until it is invalidated (or, if
// one-shot, has fired); dropping the handle does not cancel it.
class Timer {
 public:
  // Stops the timer: it does not fire again. Thread-safe; may be called from
  // its own action.
  void invalidate() { valid_.store(false); }
  bool isValid() const { return valid_.load(); }
  bool repeats() const { return interval_.has_value(); }
  // The next time it fires.
  Clock::TimePoint fireDate() const;
  // The modes it fires in.
  RunLoopModes modes() const { return modes_.load(); }

  Timer(Clock::TimePoint fireDate, std::optional<Clock::Duration> interval,
        std::function<void(Timer&)> action);

 private:
  friend class MainLoop;
  std::atomic<bool> valid_{true};
  std::atomic<RunLoopModes> modes_{RunLoopMode::All};
  std::atomic<Clock::TimePoint::rep> fireTicks_;
  const std::optional<Clock::Duration> interval_;
  std::function<void(Timer&)> action_;
};

class MainLoop {
 public:
  using Task = std::function<void()>;

  enum class RunResult {
    ConditionMet,  // the condition answered true
    Stopped,       // stop() was called
    TimedOut,      // the time-out passed on the loop's clock
  };

  // A loop on the given clock (the steady clock when null). The constructing
  // thread is its thread until some other thread runs it.
  explicit MainLoop(std::shared_ptr<const Clock> clock = nullptr);
  // Discards pending tasks and timers; a postAndWait still waiting fails.
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The process's main loop, made on first use on the steady clock.
  static MainLoop& main();

  const Clock& clock() const { return *clock_; }

  // True on the thread that runs (or last ran, or made) the loop.
  bool isLoopThread() const;

  // Queues task to run on the loop's thread. Thread-safe.
  void post(Task task);

  // Runs task on the loop's thread and returns after it ran. On the loop's
  // thread it runs at once. Fails when the time-out passes on the loop's
  // clock before the loop starts the task (the task is then dropped; once
  // started it is waited for), or when the loop is destroyed first.
  Status postAndWait(Task task, std::optional<Clock::Duration> timeout = std::nullopt);

  // A timer that first fires after delay and then, if repeats, every delay.
  // A zero or negative delay fires on the next turn; a repeating timer's
  // interval is at least 1 ms so that it cannot starve the loop. Thread-safe.
  std::shared_ptr<Timer> scheduleTimer(Clock::Duration delay, bool repeats,
                                       std::function<void(Timer&)> action);
  // The same with first firing and interval apart (interval 0: one-shot).
  std::shared_ptr<Timer> scheduleTimer(Clock::TimePoint firstFire, Clock::Duration interval,
                                       std::function<void(Timer&)> action);
  // A timer that fires only while the loop runs in one of modes.
  std::shared_ptr<Timer> scheduleTimer(Clock::Duration delay, bool repeats, RunLoopModes modes,
                                       std::function<void(Timer&)> action);
  // Adds modes to the timer's modes. Thread-safe.
  void addTimer(Timer& timer, RunLoopModes modes);

  // The mode the loop runs in (Default unless a ScopedRunLoopMode is active).
  RunLoopModes currentMode() const { return mode_.load(); }

  // Runs the loop on the calling thread until done() answers true, stop() is
  // called, or timeout passes on the clock (none: no time-out). done may be
  // empty (never done).
  RunResult runUntil(const std::function<bool()>& done,
                     std::optional<Clock::Duration> timeout = std::nullopt);
  // Runs until stop().
  void run() { runUntil({}); }
  // Runs for a span of the clock's time; as runUntil with no condition.
  RunResult runFor(Clock::Duration duration) { return runUntil({}, duration); }
  // One turn without waiting: runs the tasks queued so far and the timers
  // due now. Returns how many it ran.
  std::size_t runPending();

  // Ends the innermost run (thread-safe). A stop requested while no run is
  // active ends the next run as soon as it starts, so a stop sent from
  // another thread just before the loop starts is not lost.
  void stop();

  // Pending tasks and valid timers, for tests and diagnostics.
  std::size_t pendingTaskCount() const;
  std::size_t timerCount() const;

 private:
  struct PostedTask;

  std::shared_ptr<Timer> schedule(Clock::TimePoint firstFire, Clock::Duration interval,
                                  RunLoopModes modes, std::function<void(Timer&)> action);
  // Runs one due task or timer; false when nothing was due.
  bool runOne(Clock::TimePoint now);
  bool runTask();
  bool runTimer(Clock::TimePoint now);
  std::optional<Clock::TimePoint> nextTimerDate() const;  // caller holds mutex_

  std::shared_ptr<const Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the loop's thread waits for work here
  std::condition_variable finished_;  // postAndWait callers and the destructor wait here
  std::deque<std::shared_ptr<PostedTask>> tasks_;
  std::vector<std::shared_ptr<Timer>> timers_;  // in scheduling order; a loop has few timers
  std::thread::id loopThread_;
  int waiters_ = 0;  // postAndWait callers inside this loop
  bool stopRequested_ = false;
  bool destroying_ = false;
  std::atomic<RunLoopModes> mode_{RunLoopMode::Default};
  friend class ScopedRunLoopMode;
  Clock::Subscription clockSubscription_;
};

// Runs the loop in another mode for a scope (a modal session); the previous
// mode comes back at its end. Loop thread only.
class ScopedRunLoopMode {
 public:
  ScopedRunLoopMode(MainLoop& loop, RunLoopModes mode);
  ~ScopedRunLoopMode();
  ScopedRunLoopMode(const ScopedRunLoopMode&) = delete;
  ScopedRunLoopMode& operator=(const ScopedRunLoopMode&) = delete;

 private:
  MainLoop& loop_;
  RunLoopModes previous_;
};

}  // namespace platform
