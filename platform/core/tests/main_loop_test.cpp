#include "platform/core/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::Clock;
using platform::MainLoop;
using platform::ManualClock;
using platform::Timer;

class MainLoopTest : public ::testing::Test {
 protected:
  // Virtual seconds since the test started.
  long long elapsed() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock->now() - start).count();
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Clock::TimePoint start = clock->now();
  MainLoop loop{clock};
};

TEST_F(MainLoopTest, TimersFireAtTheirVirtualTimes) {
  std::vector<std::pair<long long, std::string>> fired;
  auto record = [&](std::string name) {
    return [&, name](Timer&) { fired.emplace_back(elapsed(), name); };
  };
  loop.scheduleTimer(3s, false, record("once at 3"));
  loop.scheduleTimer(2s, true, record("every 2"));
  loop.scheduleTimer(0s, false, record("now"));
  loop.scheduleTimer(-5s, false, record("in the past"));
  auto cancelled = loop.scheduleTimer(1s, false, record("cancelled"));
  cancelled->invalidate();

  loop.runPending();
  for (int second = 1; second <= 6; ++second) {
    clock->advance(1s);
    loop.runPending();
  }

  const std::vector<std::pair<long long, std::string>> expected{{0, "now"},     {0, "in the past"},
                                                                {2, "every 2"}, {3, "once at 3"},
                                                                {4, "every 2"}, {6, "every 2"}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(loop.timerCount(), 1u);  // only the repeating one is left
}

TEST_F(MainLoopTest, RepeatingTimerDropsMissedFiringsAndStopsWhenInvalidated) {
  int firings = 0;
  auto timer = loop.scheduleTimer(2s, true, [&](Timer& self) {
    if (++firings == 2) self.invalidate();
  });
  clock->advance(7s);  // due at 2, 4 and 6: fires once, next at 8
  EXPECT_EQ(loop.runPending(), 1u);
  EXPECT_EQ(firings, 1);
  EXPECT_EQ(timer->fireDate() - start, 8s);

  clock->advance(1s);
  EXPECT_EQ(loop.runPending(), 1u);
  EXPECT_EQ(firings, 2);
  EXPECT_FALSE(timer->isValid());
  clock->advance(10s);
  EXPECT_EQ(loop.runPending(), 0u);
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(MainLoopTest, PostedTasksRunInOrderBeforeDueTimers) {
  std::string order;
  loop.scheduleTimer(0s, false, [&](Timer&) { order += "T"; });
  loop.post([&] { order += "1"; });
  loop.post([&] {
    order += "2";
    loop.post([&] { order += "3"; });  // next turn
  });
  EXPECT_EQ(loop.runPending(), 3u);
  EXPECT_EQ(order, "12T");
  loop.runPending();
  EXPECT_EQ(order, "12T3");
}

TEST_F(MainLoopTest, RunUntilEndsByConditionTimeOutOrStop) {
  clock->setAutoAdvance(true);  // the loop's idle waits jump straight to their deadlines

  bool done = false;
  loop.scheduleTimer(5s, false, [&](Timer&) { done = true; });
  EXPECT_EQ(loop.runUntil([&] { return done; }, 30s), MainLoop::RunResult::ConditionMet);
  EXPECT_EQ(elapsed(), 5);

  EXPECT_EQ(loop.runUntil([] { return false; }, 30s), MainLoop::RunResult::TimedOut);
  EXPECT_EQ(elapsed(), 35);

  loop.post([&] { loop.stop(); });
  EXPECT_EQ(loop.runUntil({}, 30s), MainLoop::RunResult::Stopped);
  EXPECT_EQ(elapsed(), 35);

  // A stop that comes before the run is not lost, and is used up by it.
  loop.stop();
  EXPECT_EQ(loop.runFor(10s), MainLoop::RunResult::Stopped);
  EXPECT_EQ(loop.runFor(10s), MainLoop::RunResult::TimedOut);
}

TEST_F(MainLoopTest, NestedRunIsStoppedFirst) {
  std::vector<MainLoop::RunResult> results;
  loop.post([&] {
    loop.post([&] { loop.stop(); });
    results.push_back(loop.runUntil({}));  // a modal wait inside a task
    loop.stop();
  });
  results.push_back(loop.runUntil({}));
  EXPECT_EQ(results, (std::vector{MainLoop::RunResult::Stopped, MainLoop::RunResult::Stopped}));
}

TEST_F(MainLoopTest, PostAndWaitRunsOnTheLoopThread) {
  const std::thread::id loopThread = std::this_thread::get_id();
  std::atomic<bool> workerDone = false;
  std::thread::id ranOn;
  int value = 0;
  std::thread worker([&] {
    EXPECT_TRUE(loop.postAndWait([&] {
                      ranOn = std::this_thread::get_id();
                      value = 42;
                    })
                    .ok());
    EXPECT_EQ(value, 42);  // visible as soon as postAndWait returns
    workerDone = true;
    loop.post([] {});  // wakes the loop to see workerDone
  });
  EXPECT_EQ(loop.runUntil([&] { return workerDone.load(); }), MainLoop::RunResult::ConditionMet);
  worker.join();
  EXPECT_EQ(ranOn, loopThread);

  // On the loop's own thread it runs at once instead of waiting for itself.
  bool inline_ran = false;
  EXPECT_TRUE(loop.postAndWait([&] { inline_ran = true; }).ok());
  EXPECT_TRUE(inline_ran);
}

TEST_F(MainLoopTest, PostAndWaitTimesOutAndDropsTheTask) {
  std::thread([&] { loop.runPending(); }).join();  // the loop's thread is now another one
  clock->setAutoAdvance(true);
  bool ran = false;
  const platform::Status status = loop.postAndWait([&] { ran = true; }, 5s);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("timed out"), std::string::npos);
  EXPECT_EQ(elapsed(), 5);
  loop.runPending();
  EXPECT_FALSE(ran);
}

TEST(MainLoop, DestroyingTheLoopReleasesAWaitingPoster) {
  auto loop = std::make_unique<MainLoop>(std::make_shared<ManualClock>());
  platform::Status status;
  std::thread worker([&] { status = loop->postAndWait([] {}); });
  while (loop->pendingTaskCount() == 0) std::this_thread::yield();
  loop.reset();
  worker.join();
  EXPECT_FALSE(status.ok());
}

TEST(MainLoop, TasksPostedFromManyThreadsAllRun) {
  MainLoop loop;
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 500;
  int ran = 0;  // touched only on the loop's thread
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < kTasksEach; ++i) loop.post([&] { ++ran; });
    });
  }
  EXPECT_EQ(loop.runUntil([&] { return ran == kThreads * kTasksEach; }),
            MainLoop::RunResult::ConditionMet);
  for (auto& poster : posters) poster.join();
}


// A timer fires only in its modes: one in the default mode waits while a
// modal session runs and fires (once, its missed firings dropped) after it;
// one added to the modal-panel mode too keeps its 2 s rhythm; a timer made
// without modes fires in every mode.
TEST_F(MainLoopTest, TimersFireOnlyInTheirRunLoopModes) {
  namespace RunLoopMode = platform::RunLoopMode;
  std::vector<std::pair<long long, std::string>> fired;
  auto record = [&](std::string name) {
    return [&, name](Timer&) { fired.emplace_back(elapsed(), name); };
  };
  loop.scheduleTimer(2s, true, RunLoopMode::Default, record("default"));
  auto both = loop.scheduleTimer(2s, true, RunLoopMode::Default, record("both"));
  loop.addTimer(*both, RunLoopMode::ModalPanel);
  loop.scheduleTimer(2s, true, record("every mode"));
  {
    platform::ScopedRunLoopMode modal(loop, RunLoopMode::ModalPanel);
    EXPECT_EQ(loop.currentMode(), RunLoopMode::ModalPanel);
    for (int second = 1; second <= 4; ++second) {
      clock->advance(1s);
      loop.runPending();
    }
  }
  EXPECT_EQ(loop.currentMode(), RunLoopMode::Default);
  loop.runPending();

  const std::vector<std::pair<long long, std::string>> expected{
      {2, "both"}, {2, "every mode"}, {4, "both"}, {4, "every mode"}, {4, "default"}};
  EXPECT_EQ(fired, expected);
}

}  // namespace
