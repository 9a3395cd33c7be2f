// The operation queue: everything added runs once, the caller's wait ends
// only when all has finished, the concurrency limit holds both ways.
#include "platform/core/operation_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using platform::OperationQueue;

TEST(OperationQueue, ConcurrencyIsTheHardwareThreadsUnlessSet) {
  const unsigned hardware = std::thread::hardware_concurrency();
  EXPECT_EQ(OperationQueue().maxConcurrentOperationCount(),
            hardware == 0 ? 1 : static_cast<int>(hardware));
  EXPECT_EQ(OperationQueue(3).maxConcurrentOperationCount(), 3);
  EXPECT_EQ(OperationQueue(1).maxConcurrentOperationCount(), 1);
}

TEST(OperationQueue, WaitReturnsWhenEveryOperationAndThoseItAddedHaveRun) {
  OperationQueue queue(4);
  std::atomic<int> runs{0};
  for (int i = 0; i < 50; ++i)
    queue.add([&] {
      ++runs;
      // Added from a worker while the caller may already be waiting.
      queue.add([&] { ++runs; });
    });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(runs.load(), 100);
  // The queue takes more work after a wait.
  queue.add([&] { ++runs; });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(runs.load(), 101);
}

TEST(OperationQueue, WithConcurrencyOneOperationsRunAloneInTheOrderAdded) {
  OperationQueue queue(1);
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  // The first operation holds the only worker until every other one is
  // queued, so the order cannot come from adding and running in step.
  std::latch allAdded(1);
  queue.add([&] { allAdded.wait(); });
  for (int i = 0; i < 20; ++i)
    queue.add([&, i] {
      const int now = ++running;
      int seen = mostAtOnce.load();
      while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
      }
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      --running;
    });
  allAdded.count_down();
  queue.waitUntilAllOperationsAreFinished();
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(OperationQueue, OperationsRunSideBySideUpToTheLimit) {
  // Each of the three operations waits for all three to have started: they
  // can only finish when three workers run at once.
  OperationQueue queue(3);
  std::latch allStarted(3);
  std::atomic<int> finished{0};
  for (int i = 0; i < 3; ++i)
    queue.add([&] {
      allStarted.arrive_and_wait();
      ++finished;
    });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(finished.load(), 3);
}

TEST(OperationQueue, AFailedOperationIsReportedToTheWaiterOnceAndTheOthersStillRun) {
  OperationQueue queue(2);
  std::atomic<int> runs{0};
  queue.add([] { throw std::runtime_error("band failed"); });
  for (int i = 0; i < 10; ++i) queue.add([&] { ++runs; });
  EXPECT_THROW(queue.waitUntilAllOperationsAreFinished(), std::runtime_error);
  EXPECT_EQ(runs.load(), 10);
  EXPECT_NO_THROW(queue.waitUntilAllOperationsAreFinished());
}

TEST(OperationQueue, DestroyingTheQueueFinishesWhatWasQueued) {
  std::atomic<int> runs{0};
  {
    OperationQueue queue(2);
    for (int i = 0; i < 10; ++i) queue.add([&] { ++runs; });
  }
  EXPECT_EQ(runs.load(), 10);
}

}  // namespace
