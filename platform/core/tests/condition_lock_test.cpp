/*
 * Checks ConditionLock, a lock that carries an integer condition, first alone and then between
 * threads. Tries return at once and need both a free lock and the wanted condition, while waits
 * pass turns between threads by the value set on unlocking. Timed waits follow a ManualClock, so
 * no test sits out its deadline in real time.
 */
#include "platform/core/condition_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::ConditionLock;
using platform::ManualClock;

TEST(ConditionLock, TryLockFollowsTheLockAndTheCondition) {
  struct Case {
    bool held;
    int condition;
    int wanted;
    bool tryLock;
    bool tryLockWhenCondition;
  };
  const Case cases[] = {
      {false, 1, 1, true, true},
      {false, 1, 2, true, false},
      {true, 1, 1, false, false},
      {true, 1, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("held=" + std::to_string(c.held) + " condition=" + std::to_string(c.condition) +
                 " wanted=" + std::to_string(c.wanted));
    {
      ConditionLock lock(c.condition);
      if (c.held) lock.lock();
      EXPECT_EQ(lock.tryLock(), c.tryLock);
    }
    {
      // A fresh lock, because a tryLock() that succeeded above has left the first one held.
      ConditionLock lock(c.condition);
      if (c.held) lock.lock();
      EXPECT_EQ(lock.tryLockWhenCondition(c.wanted), c.tryLockWhenCondition);
      EXPECT_EQ(lock.condition(), c.condition);
    }
  }
}

TEST(ConditionLock, HandsTheLockBackAndForthByCondition) {
  enum { kEmpty = 0, kFull = 1 };
  ConditionLock slot(kEmpty);
  std::string log;  // guarded by slot
  constexpr int kRounds = 200;
  std::thread consumer([&] {
    for (int i = 0; i < kRounds; ++i) {
      slot.lockWhenCondition(kFull);
      log += 'c';
      slot.unlockWithCondition(kEmpty);
    }
  });
  // The slot starts empty, so the producer goes first, and each side waits for the value only the
  // other sets; 200 rounds must log "pc" 200 times.
  for (int i = 0; i < kRounds; ++i) {
    slot.lockWhenCondition(kEmpty);
    log += 'p';
    slot.unlockWithCondition(kFull);
  }
  consumer.join();
  std::string expected;
  for (int i = 0; i < kRounds; ++i) expected += "pc";
  EXPECT_EQ(log, expected);
  EXPECT_EQ(slot.condition(), kEmpty);
}

TEST(ConditionLock, DeadlinesPassOnTheLocksClock) {
  auto clock = std::make_shared<ManualClock>();
  ConditionLock lock(0, clock);

  // Condition never reached: the wait gives up when the clock passes the deadline.
  bool locked = true;
  // Fixed before the thread starts: computed inside it, the deadline could come after the advance
  // and never be reached.
  const auto deadline = clock->now() + 5s;
  std::thread waiter([&] { locked = lock.lockWhenCondition(7, deadline); });
  clock->advance(5s);
  waiter.join();
  EXPECT_FALSE(locked);

  // Held by someone else: lockBeforeDate gives up as well; nothing was taken.
  lock.lock();
  // From here a timed wait moves the clock to its own deadline, so no second thread is needed to
  // end it.
  clock->setAutoAdvance(true);
  EXPECT_FALSE(lock.lockBeforeDate(clock->now() + 1s));
  lock.unlockWithCondition(7);
  EXPECT_TRUE(lock.lockWhenCondition(7, clock->now() + 1s));
}

TEST(ConditionLock, AnotherThreadMayUnlock) {
  ConditionLock lock(0);
  lock.lock();
  std::thread([&] { lock.unlockWithCondition(3); }).join();
  EXPECT_TRUE(lock.tryLockWhenCondition(3));
  lock.unlock();
  { std::lock_guard guard(lock); }  // it meets Lockable
  EXPECT_TRUE(lock.tryLock());
}

}  // namespace
