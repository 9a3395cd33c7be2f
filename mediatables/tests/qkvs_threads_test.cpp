// Threads and locks of the portability layer.
#include <gtest/gtest.h>

#include <atomic>

#include "qkvs/qkvs.h"

namespace {

// Runs the thread, mutex and condition calls together through one Shared record that the main
// thread and a worker both use. The first worker sets ready and signals; the second only tries the
// mutex and notes the answer. Workers are joined before their results are read and before the
// mutex and condition are disposed of.
struct Shared {
  QKVSMutex* mutex;
  QKVSCond* cond;
  bool ready = false;
  int tryLockAnswer = -1;
};

void* signalReady(void* argument) {
  auto* shared = static_cast<Shared*>(argument);
  QKVSLockMutex(shared->mutex);
  shared->ready = true;
  QKVSSignalCond(shared->cond);
  QKVSUnlockMutex(shared->mutex);
  return nullptr;
}

void* tryTheLock(void* argument) {
  auto* shared = static_cast<Shared*>(argument);
  shared->tryLockAnswer = QKVSTryLockMutex(shared->mutex);
  return nullptr;
}

TEST(QkvsThreads, ConditionWakesTheWaiterAndTryLockSeesAHeldMutex) {
  Shared shared{QKVSNewMutex(0), QKVSNewCond(0)};
  ASSERT_NE(shared.mutex, nullptr);
  ASSERT_NE(shared.cond, nullptr);

  QKVSLockMutex(shared.mutex);
  // The mutex is already held, so the worker cannot set ready or signal until the wait below gives
  // it up. Waiting in a loop on ready also covers a wake-up without a signal.
  QKVSThread* thread = QKVSNewThread(0, signalReady, &shared);
  ASSERT_NE(thread, nullptr);
  while (!shared.ready) EXPECT_EQ(QKVSWaitCond(shared.cond, shared.mutex), 0);
  QKVSUnlockMutex(shared.mutex);
  EXPECT_EQ(QKVSJoinThread(thread), 0);
  EXPECT_EQ(QKVSDisposeThread(&thread), 0);
  EXPECT_EQ(thread, nullptr);

  QKVSLockMutex(shared.mutex);
  QKVSThread* other = QKVSNewThread(0, tryTheLock, &shared);
  ASSERT_NE(other, nullptr);
  // Joining while the mutex is held works only because the worker tries the lock; a blocking lock
  // there would hang both threads.
  EXPECT_EQ(QKVSJoinThread(other), 0);
  QKVSDisposeThread(&other);
  QKVSUnlockMutex(shared.mutex);
  // 1 means that another thread holds the mutex. The starting value of -1 would show that the
  // worker never ran.
  EXPECT_EQ(shared.tryLockAnswer, 1);

  EXPECT_EQ(QKVSDisposeCond(shared.cond), 0);
  EXPECT_EQ(QKVSDisposeMutex(shared.mutex), 0);
}

TEST(QkvsThreads, CreatorsRefuseAFlagAndNullArgumentsAreRefused) {
  // The first argument of the creators has to be 0; with 1 nothing is created.
  EXPECT_EQ(QKVSNewMutex(1), nullptr);
  EXPECT_EQ(QKVSNewCond(1), nullptr);
  EXPECT_EQ(QKVSNewThread(1, tryTheLock, nullptr), nullptr);
  EXPECT_EQ(QKVSNewThread(0, nullptr, nullptr), nullptr);
  EXPECT_EQ(QKVSLockMutex(nullptr), -128);
  EXPECT_EQ(QKVSSignalCond(nullptr), -128);
  EXPECT_EQ(QKVSWaitCond(nullptr, nullptr), -128);
  EXPECT_EQ(QKVSJoinThread(nullptr), -128);
  EXPECT_EQ(QKVSDisposeThread(nullptr), -128);
}

}  // namespace
