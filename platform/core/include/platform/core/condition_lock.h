// A lock with an integer condition, as the platform's condition lock: a
// thread takes the lock only when the condition has a given value, and sets
// the value as it lets go.
//
//   ConditionLock ready(kNoData);
//   // producer                         // consumer
//   ready.lock();                       if (ready.lockWhenCondition(kHasData, deadline)) {
//   ...                                   ...
//   ready.unlockWithCondition(kHasData);  ready.unlockWithCondition(kNoData);
//                                       }
//
// Unlike a std::mutex, any thread may unlock it (the platform allows handing
// the lock to another thread). Deadlines are on the lock's clock, so tests
// can time out with a ManualClock. It meets Lockable, so std::lock_guard and
// std::unique_lock work with it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/core/clock.h"

namespace platform {

class ConditionLock {
 public:
  explicit ConditionLock(int condition = 0, std::shared_ptr<const Clock> clock = nullptr);
  ConditionLock(const ConditionLock&) = delete;
  ConditionLock& operator=(const ConditionLock&) = delete;

  // The current condition (a snapshot when another thread holds the lock).
  int condition() const;

  // Takes the lock whatever the condition.
  void lock();
  // Takes the lock if it is free; never waits.
  bool tryLock();
  // Takes the lock by deadline; false when the deadline passed first.
  bool lockBeforeDate(Clock::TimePoint deadline);

  // Takes the lock once it is free and the condition equals condition.
  void lockWhenCondition(int condition);
  // The same, giving up at deadline on the lock's clock; false then.
  bool lockWhenCondition(int condition, Clock::TimePoint deadline);
  // Takes the lock only if it is free and the condition equals condition now.
  bool tryLockWhenCondition(int condition);

  // Lets go of the lock, keeping the condition.
  void unlock();
  // Sets the condition and lets go of the lock, waking the waiters.
  void unlockWithCondition(int condition);

  const Clock& clock() const { return *clock_; }

 private:
  bool acquire(bool anyCondition, int condition, Clock::TimePoint deadline);
  bool tryLockWhenCondition(int condition, bool anyCondition);

  std::shared_ptr<const Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool locked_ = false;
  int condition_ = 0;
  Clock::Subscription clockSubscription_;
};

}  // namespace platform
