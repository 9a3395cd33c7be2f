#include "platform/core/clock.h"

#include <algorithm>
#include <map>

namespace platform {

Clock::Subscription& Clock::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
  }
  return *this;
}

void Clock::Subscription::reset() {
  if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
}

Clock::Subscription Clock::subscribe(std::function<void()>) const {
  // A clock whose time only passes never jumps, so there is nothing to tell.
  return {};
}

Clock::TimePoint Clock::deadlineAfter(Duration timeout) const {
  const TimePoint start = now();
  // Saturate instead of overflowing for "practically forever" time-outs.
  if (timeout >= kNever - start) return kNever;
  return start + timeout;
}

void SteadyClock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            TimePoint deadline) const {
  if (deadline == kNever) {
    cv.wait(lock);
  } else {
    cv.wait_until(lock, deadline);
  }
}

const std::shared_ptr<const SteadyClock>& steadyClock() {
  static const auto clock = std::make_shared<const SteadyClock>();
  return clock;
}

// Subscribers live in their own shared block so that a Subscription that
// outlives its clock unsubscribes harmlessly.
struct ManualClock::Subscribers {
  std::mutex mutex;
  std::map<std::uint64_t, std::function<void()>> wakes;
  std::uint64_t next = 1;
};

ManualClock::ManualClock()
    // Far from zero so that "now minus a time-out" never underflows in code
    // under test.
    : nowTicks_(std::chrono::duration_cast<Duration>(std::chrono::hours(24 * 365)).count()),
      subscribers_(std::make_shared<Subscribers>()) {}

ManualClock::~ManualClock() = default;

Clock::Subscription ManualClock::subscribe(std::function<void()> wake) const {
  std::lock_guard guard(subscribers_->mutex);
  const std::uint64_t id = subscribers_->next++;
  subscribers_->wakes.emplace(id, std::move(wake));
  std::weak_ptr<Subscribers> weak = subscribers_;
  return Subscription([weak, id] {
    if (auto subscribers = weak.lock()) {
      // Taking the mutex also waits for a wake in progress to return, so the
      // subscriber may be destroyed right after.
      std::lock_guard guard(subscribers->mutex);
      subscribers->wakes.erase(id);
    }
  });
}

void ManualClock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            TimePoint deadline) const {
  if (deadline != kNever && now() >= deadline) return;
  if (deadline != kNever && autoAdvance()) {
    // Jump to the deadline without blocking; others are woken by the
    // subscription as with advance(). The waiter's own lock is released so
    // that its own wake callback can take it.
    lock.unlock();
    moveTo(deadline);
    lock.lock();
    return;
  }
  // Virtual time passes only through advance(), which wakes the subscribers;
  // the waiter's other events notify cv themselves.
  cv.wait(lock);
}

void ManualClock::advance(Duration by) {
  if (by <= Duration::zero()) return;
  const TimePoint start = now();
  moveTo(by >= kNever - start ? kNever : start + by);
}

void ManualClock::setNow(TimePoint at) { moveTo(at); }

void ManualClock::moveTo(TimePoint at) const {
  const Duration::rep target = at.time_since_epoch().count();
  Duration::rep current = nowTicks_.load();
  while (current < target && !nowTicks_.compare_exchange_weak(current, target)) {
  }
  if (current >= target) return;  // time never moves back
  std::lock_guard guard(subscribers_->mutex);
  for (auto& [id, wake] : subscribers_->wakes) wake();
}

Sleeper::Sleeper(std::shared_ptr<const Clock> clock)
    : clock_(clock ? std::move(clock) : steadyClock()) {
  subscription_ = clock_->subscribe([this] {
    // Taking the mutex orders this wake after a waiter's check of the time,
    // so the notification cannot slip in between the check and the wait.
    { std::lock_guard guard(mutex_); }
    cv_.notify_all();
  });
}

bool Sleeper::sleepUntil(Clock::TimePoint deadline) {
  std::unique_lock lock(mutex_);
  while (!cancelled_ && clock_->now() < deadline) clock_->waitUntil(cv_, lock, deadline);
  return cancelled_;
}

bool Sleeper::sleepFor(Clock::Duration duration) {
  return sleepUntil(clock_->deadlineAfter(duration));
}

void Sleeper::cancel() {
  {
    std::lock_guard guard(mutex_);
    cancelled_ = true;
  }
  cv_.notify_all();
}

bool Sleeper::cancelled() const {
  std::lock_guard guard(mutex_);
  return cancelled_;
}

}  // namespace platform
