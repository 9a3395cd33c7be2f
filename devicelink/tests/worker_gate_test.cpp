// One worker at a time: two requests that arrive while idle do not both
// run, a waiting worker starts when the running one leaves, and a cancel
// releases waiting workers without running them.
#include <devicelink/VQWorkerGate.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

namespace devicelink {
namespace {

using namespace std::chrono_literals;
constexpr auto kGateWait = 20s;

TEST(WorkerGate, TwoRequestsArrivingWhileIdleRunOneAfterTheOther) {
  VQWorkerGate gate;
  gate.acceptRequest();
  gate.acceptRequest();
  std::mutex mutex;
  std::condition_variable changed;
  int entered = 0;
  auto worker = [&] {
    if (!gate.enter()) return false;
    std::lock_guard lock(mutex);
    ++entered;
    changed.notify_all();
    return true;
  };
  auto waitForEntered = [&](int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kGateWait, [&] { return entered >= count; });
  };
  auto first = std::async(std::launch::async, worker);
  auto second = std::async(std::launch::async, worker);
  // One of them runs, the other waits at the gate.
  ASSERT_TRUE(waitForEntered(1));
  ASSERT_TRUE(gate.waitForWaiting(1, kGateWait));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(entered, 1);
  }
  EXPECT_TRUE(gate.isWorking());
  gate.leave();
  ASSERT_TRUE(waitForEntered(2));
  EXPECT_TRUE(first.get());
  EXPECT_TRUE(second.get());
  gate.leave();
  EXPECT_FALSE(gate.isWorking());
}

TEST(WorkerGate, ACancelReleasesWaitingWorkersUntilTheNextRequest) {
  VQWorkerGate gate;
  gate.acceptRequest();
  ASSERT_TRUE(gate.enter());
  auto waiting = std::async(std::launch::async, [&] { return gate.enter(); });
  ASSERT_TRUE(gate.waitForWaiting(1, kGateWait));
  gate.cancel();
  ASSERT_EQ(waiting.wait_for(kGateWait), std::future_status::ready);
  EXPECT_FALSE(waiting.get());
  // The running worker is still running; a worker entering now is refused.
  EXPECT_TRUE(gate.isWorking());
  EXPECT_FALSE(gate.enter());
  gate.leave();
  // A new request is accepted again.
  gate.acceptRequest();
  EXPECT_TRUE(gate.enter());
  gate.leave();
}

// A worker whose body returned is no longer working, yet the next worker
// waits until it leaves (its end is announced in between).
TEST(WorkerGate, AFinishedWorkerIsIdleButStillHoldsTheGate) {
  VQWorkerGate gate;
  gate.acceptRequest();
  ASSERT_TRUE(gate.enter());
  gate.finishWork();
  EXPECT_FALSE(gate.isWorking());
  auto next = std::async(std::launch::async, [&] { return gate.enter(); });
  ASSERT_TRUE(gate.waitForWaiting(1, kGateWait));
  gate.leave();
  ASSERT_EQ(next.wait_for(kGateWait), std::future_status::ready);
  EXPECT_TRUE(next.get());
  EXPECT_TRUE(gate.isWorking());
  gate.leave();
}

}  // namespace
}  // namespace devicelink
