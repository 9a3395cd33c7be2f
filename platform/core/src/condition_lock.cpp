/*
 * Implements a lock that carries an integer, which a caller can require to have a given value
 * before taking it. Blocking calls share acquire, which sleeps on changed_ until an unlock or a
 * clock jump wakes it; try calls look once. Holding the lock means locked_ is true, not that
 * mutex_ is held.
 */
#include "platform/core/condition_lock.h"

namespace platform {

ConditionLock::ConditionLock(int condition, std::shared_ptr<const Clock> clock)
    : clock_(clock ? std::move(clock) : steadyClock()), condition_(condition) {
  clockSubscription_ = clock_->subscribe([this] {
    // Ordered after a waiter's look at the clock; see Sleeper.
    { std::lock_guard guard(mutex_); }
    changed_.notify_all();
  });
}

int ConditionLock::condition() const {
  std::lock_guard guard(mutex_);
  return condition_;
}

bool ConditionLock::acquire(bool anyCondition, int condition, Clock::TimePoint deadline) {
  std::unique_lock lock(mutex_);
  // The state is tested before the deadline, so a free, matching lock is taken even when the
  // deadline has passed.
  while (locked_ || (!anyCondition && condition_ != condition)) {
    if (clock_->now() >= deadline) return false;
    clock_->waitUntil(changed_, lock, deadline);
  }
  locked_ = true;
  return true;
}

void ConditionLock::lock() { acquire(true, 0, Clock::kNever); }

bool ConditionLock::tryLock() { return tryLockWhenCondition(0, true); }

bool ConditionLock::lockBeforeDate(Clock::TimePoint deadline) { return acquire(true, 0, deadline); }

void ConditionLock::lockWhenCondition(int condition) { acquire(false, condition, Clock::kNever); }

bool ConditionLock::lockWhenCondition(int condition, Clock::TimePoint deadline) {
  return acquire(false, condition, deadline);
}

bool ConditionLock::tryLockWhenCondition(int condition) {
  return tryLockWhenCondition(condition, false);
}

bool ConditionLock::tryLockWhenCondition(int condition, bool anyCondition) {
  std::lock_guard guard(mutex_);
  if (locked_ || (!anyCondition && condition_ != condition)) return false;
  locked_ = true;
  return true;
}

void ConditionLock::unlock() {
  {
    std::lock_guard guard(mutex_);
    locked_ = false;
  }
  // Waiters may want different conditions, so waking just one could pick a thread that cannot
  // proceed.
  changed_.notify_all();
}

void ConditionLock::unlockWithCondition(int condition) {
  {
    std::lock_guard guard(mutex_);
    // Both fields change under one hold of mutex_, so no waiter sees the lock free with the old
    // condition.
    condition_ = condition;
    locked_ = false;
  }
  changed_.notify_all();
}

}  // namespace platform
