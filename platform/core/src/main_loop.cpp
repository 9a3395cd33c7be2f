/*
 * Runs posted tasks and timers on the thread that calls runUntil or runPending, and lets other
 * threads post work or wait for it. Tasks and timers sit in lists guarded by mutex_, which is
 * released while a task or action runs so that it can post or schedule more. The condition
 * variable wake_ tells the loop there may be work; finished_ tells postAndWait callers and the
 * destructor that a state changed. runUntil sleeps until its deadline or the next timer of the
 * current mode, whichever is nearer.
 */
#include "platform/core/main_loop.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

// A repeating timer's shortest interval: a zero interval would fire on every
// turn and starve posted tasks.
constexpr Clock::Duration kMinimumInterval = std::chrono::milliseconds(1);

Clock::TimePoint fromTicks(Clock::TimePoint::rep ticks) {
  return Clock::TimePoint(Clock::Duration(ticks));
}

}  // namespace

Timer::Timer(Clock::TimePoint fireDate, std::optional<Clock::Duration> interval,
             std::function<void(Timer&)> action)
    : fireTicks_(fireDate.time_since_epoch().count()),
      interval_(interval),
      action_(std::move(action)) {}

Clock::TimePoint Timer::fireDate() const { return fromTicks(fireTicks_.load()); }

// Shared by the queue and a postAndWait caller, so either may let go first. The state goes from
// Queued to Running to Finished, or from Queued to Dropped on a timeout or destruction; it changes
// under the loop's mutex_.
struct MainLoop::PostedTask {
  enum class State { Queued, Running, Finished, Dropped };
  Task task;
  State state = State::Queued;
};

MainLoop::MainLoop(std::shared_ptr<const Clock> clock)
    : clock_(clock ? std::move(clock) : steadyClock()), loopThread_(std::this_thread::get_id()) {
  clockSubscription_ = clock_->subscribe([this] {
    // Taking the mutex orders this wake after a waiter's look at the clock,
    // so it cannot fall between that look and the wait.
    { std::lock_guard guard(mutex_); }
    wake_.notify_all();
    finished_.notify_all();
  });
}

MainLoop::~MainLoop() {
  // The clock's callback locks mutex_ itself, so the subscription is dropped before this thread
  // takes that mutex.
  clockSubscription_.reset();
  std::unique_lock lock(mutex_);
  destroying_ = true;
  for (auto& task : tasks_) task->state = PostedTask::State::Dropped;
  tasks_.clear();
  timers_.clear();
  finished_.notify_all();
  // A postAndWait caller still uses this loop's mutex; let it leave first.
  finished_.wait(lock, [this] { return waiters_ == 0; });
}

MainLoop& MainLoop::main() {
  static MainLoop loop;
  return loop;
}

bool MainLoop::isLoopThread() const {
  std::lock_guard guard(mutex_);
  return loopThread_ == std::this_thread::get_id();
}

void MainLoop::post(Task task) {
  if (!task) return;
  auto posted = std::make_shared<PostedTask>();
  posted->task = std::move(task);
  {
    std::lock_guard guard(mutex_);
    if (destroying_) return;
    tasks_.push_back(std::move(posted));
  }
  wake_.notify_all();
}

Status MainLoop::postAndWait(Task task, std::optional<Clock::Duration> timeout) {
  if (!task) return Status::success();
  // Waiting here on the loop's own thread would block the only thread that can run the task, so it
  // runs at once, ahead of the tasks already queued.
  if (isLoopThread()) {
    task();
    return Status::success();
  }
  const Clock::TimePoint deadline = timeout ? clock_->deadlineAfter(*timeout) : Clock::kNever;
  auto posted = std::make_shared<PostedTask>();
  posted->task = std::move(task);

  std::unique_lock lock(mutex_);
  if (destroying_)
    return Status::failure("main loop: the loop is being destroyed; the task did not run");
  tasks_.push_back(posted);
  ++waiters_;
  wake_.notify_all();

  Status result;
  while (true) {
    if (posted->state == PostedTask::State::Finished) break;
    if (posted->state == PostedTask::State::Dropped || destroying_) {
      result = Status::failure("main loop: the loop was destroyed before the task ran");
      break;
    }
    // Once the task runs it is waited for to the end: it may use the
    // caller's stack.
    const bool started = posted->state == PostedTask::State::Running;
    if (!started && clock_->now() >= deadline) {
      // The entry stays in tasks_; runTask discards it when it reaches the front. The mutex was
      // held from queueing to the first check, so a deadline already reached drops the task unrun.
      posted->state = PostedTask::State::Dropped;
      result = Status::failure("main loop: timed out before the loop ran the task");
      break;
    }
    clock_->waitUntil(finished_, lock, started ? Clock::kNever : deadline);
  }
  --waiters_;
  // The destructor may be waiting for waiters_ to reach 0 before the mutex goes away.
  if (destroying_) finished_.notify_all();
  return result;
}

std::shared_ptr<Timer> MainLoop::scheduleTimer(Clock::Duration delay, bool repeats,
                                               std::function<void(Timer&)> action) {
  return scheduleTimer(clock_->deadlineAfter(std::max(delay, Clock::Duration::zero())),
                       repeats ? delay : Clock::Duration::zero(), std::move(action));
}

std::shared_ptr<Timer> MainLoop::scheduleTimer(Clock::TimePoint firstFire, Clock::Duration interval,
                                               std::function<void(Timer&)> action) {
  return schedule(firstFire, interval, RunLoopMode::All, std::move(action));
}

std::shared_ptr<Timer> MainLoop::schedule(Clock::TimePoint firstFire, Clock::Duration interval,
                                          RunLoopModes modes, std::function<void(Timer&)> action) {
  std::optional<Clock::Duration> repeat;
  // Zero or less means a single firing; a shorter interval than the minimum is raised, so 200
  // microseconds becomes 1 millisecond.
  if (interval > Clock::Duration::zero()) repeat = std::max(interval, kMinimumInterval);
  auto timer = std::make_shared<Timer>(firstFire, repeat, std::move(action));
  // Set before the timer is scheduled: it never fires in a mode it was not
  // made for.
  timer->modes_.store(modes);
  // A timer without an action is returned already invalid and never joins the list, so the caller
  // still gets an object.
  if (!timer->action_) {
    timer->invalidate();
    return timer;
  }
  {
    std::lock_guard guard(mutex_);
    if (destroying_) {
      timer->invalidate();
      return timer;
    }
    timers_.push_back(timer);
  }
  wake_.notify_all();
  return timer;
}

std::shared_ptr<Timer> MainLoop::scheduleTimer(Clock::Duration delay, bool repeats,
                                               RunLoopModes modes,
                                               std::function<void(Timer&)> action) {
  return schedule(clock_->deadlineAfter(std::max(delay, Clock::Duration::zero())),
                  repeats ? delay : Clock::Duration::zero(), modes, std::move(action));
}

// Widens the modes of a timer; it does not put the timer into timers_, which only schedule does.
void MainLoop::addTimer(Timer& timer, RunLoopModes modes) {
  timer.modes_.fetch_or(modes);
  wake_.notify_all();
}

ScopedRunLoopMode::ScopedRunLoopMode(MainLoop& loop, RunLoopModes mode)
    : loop_(loop), previous_(loop.mode_.exchange(mode)) {
  loop_.wake_.notify_all();
}

ScopedRunLoopMode::~ScopedRunLoopMode() {
  loop_.mode_.store(previous_);
  loop_.wake_.notify_all();
}

// Takes no lock: the caller must hold mutex_. Timers of other modes are left out, since runTimer
// would refuse them and the loop would keep waking for nothing.
std::optional<Clock::TimePoint> MainLoop::nextTimerDate() const {
  std::optional<Clock::TimePoint> next;
  const RunLoopModes mode = mode_.load();
  for (const auto& timer : timers_) {
    if (!timer->isValid() || (timer->modes() & mode) == 0) continue;
    const Clock::TimePoint date = timer->fireDate();
    if (!next || date < *next) next = date;
  }
  return next;
}

// Runs at most one item, and a timer only when no task could run, so queued tasks go ahead of due
// timers.
bool MainLoop::runOne(Clock::TimePoint now) { return runTask() || runTimer(now); }

bool MainLoop::runTask() {
  std::unique_lock lock(mutex_);
  while (!tasks_.empty()) {
    std::shared_ptr<PostedTask> posted = std::move(tasks_.front());
    tasks_.pop_front();
    if (posted->state != PostedTask::State::Queued) continue;  // dropped by a timed-out waiter
    posted->state = PostedTask::State::Running;
    lock.unlock();
    // Marks the task finished from a destructor, so a postAndWait caller is released even when the
    // task throws.
    struct MarkFinished {
      MainLoop& loop;
      PostedTask& task;
      ~MarkFinished() {
        {
          std::lock_guard guard(loop.mutex_);
          task.state = PostedTask::State::Finished;
          task.task = nullptr;  // release what it captured on the loop's thread
        }
        loop.finished_.notify_all();
      }
    } markFinished{*this, *posted};
    posted->task();
    return true;
  }
  return false;
}

bool MainLoop::runTimer(Clock::TimePoint now) {
  std::unique_lock lock(mutex_);
  // Invalidated timers leave the list here; among due timers the earliest
  // fires first, and among equal dates the one scheduled first.
  std::erase_if(timers_, [](const std::shared_ptr<Timer>& timer) { return !timer->isValid(); });
  auto due = timers_.end();
  const RunLoopModes mode = mode_.load();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (((*it)->modes() & mode) == 0) continue;  // waits for its mode
    const Clock::TimePoint date = (*it)->fireDate();
    if (date <= now && (due == timers_.end() || date < (*due)->fireDate())) due = it;
  }
  if (due == timers_.end()) return false;

  std::shared_ptr<Timer> timer = *due;
  if (timer->interval_) {
    // Next firing: the first multiple of the interval after now; firings
    // missed while the loop was behind are dropped.
    const Clock::Duration interval = *timer->interval_;
    const Clock::TimePoint fired = timer->fireDate();
    // Whole intervals gone by since the due date. Due at 100 ms, every 30 ms, now 170 ms: 70 / 30
    // gives 2, the step is 90 and the next firing is at 190 ms. At exactly 160 ms the result is
    // also 190, so the next date is past now.
    const auto missed = (now - fired) / interval;
    const Clock::Duration step = interval * (missed + 1);
    // Compared by subtraction because fired + step could overflow for a huge interval; such a
    // timer is parked at kNever.
    const Clock::TimePoint next = step >= Clock::kNever - fired ? Clock::kNever : fired + step;
    // Stored before the action runs, so a loop run nested inside the action does not fire this
    // same date again.
    timer->fireTicks_.store(next.time_since_epoch().count());
  } else {
    // Only the local pointer is sure to keep the timer alive from here until its action returns.
    timers_.erase(due);
  }
  lock.unlock();
  timer->action_(*timer);
  if (!timer->interval_) timer->invalidate();
  return true;
}

// Each turn looks at a stop request, then the condition, then runs one item. The deadline is
// checked only when nothing was ready to run, so a steady supply of work postpones TimedOut.
MainLoop::RunResult MainLoop::runUntil(const std::function<bool()>& done,
                                       std::optional<Clock::Duration> timeout) {
  const Clock::TimePoint deadline = timeout ? clock_->deadlineAfter(*timeout) : Clock::kNever;
  {
    std::lock_guard guard(mutex_);
    loopThread_ = std::this_thread::get_id();
  }

  while (true) {
    {
      std::lock_guard guard(mutex_);
      if (stopRequested_) {
        // The request is used up by one run; a stop made while no run is active ends the next one
        // at its start.
        stopRequested_ = false;
        return RunResult::Stopped;
      }
    }
    if (done && done()) return RunResult::ConditionMet;
    const Clock::TimePoint now = clock_->now();
    if (runOne(now)) continue;
    if (now >= deadline) return RunResult::TimedOut;

    std::unique_lock lock(mutex_);
    // Looked at again under the mutex: a post or stop since the last look has already sent its
    // notification, and sleeping now would miss it.
    if (stopRequested_ || !tasks_.empty()) continue;
    Clock::TimePoint wakeAt = deadline;
    if (auto next = nextTimerDate(); next && *next < wakeAt) wakeAt = *next;
    if (clock_->now() >= wakeAt) continue;
    clock_->waitUntil(wake_, lock, wakeAt);
  }
}

std::size_t MainLoop::runPending() {
  std::size_t tasks;
  std::size_t timers;
  {
    std::lock_guard guard(mutex_);
    loopThread_ = std::this_thread::get_id();
    // Only what is there now: a task posted by a task, or a timer due again,
    // waits for the next turn.
    tasks = tasks_.size();
    timers = timers_.size();
  }
  // Read once, before the tasks: a timer that comes due while they run waits for the next call,
  // and a repeating timer, moved past this time, cannot fire twice.
  const Clock::TimePoint now = clock_->now();
  std::size_t ran = 0;
  for (std::size_t i = 0; i < tasks && runTask(); ++i) ++ran;
  for (std::size_t i = 0; i < timers && runTimer(now); ++i) ++ran;
  return ran;
}

void MainLoop::stop() {
  {
    std::lock_guard guard(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
}

std::size_t MainLoop::pendingTaskCount() const {
  std::lock_guard guard(mutex_);
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
    return task->state == PostedTask::State::Queued;
  }));
}

// Invalidated timers stay in the list until runTimer sweeps them, so the list's size would count
// too many.
std::size_t MainLoop::timerCount() const {
  std::lock_guard guard(mutex_);
  return static_cast<std::size_t>(std::count_if(
      timers_.begin(), timers_.end(), [](const auto& timer) { return timer->isValid(); }));
}

}  // namespace platform
