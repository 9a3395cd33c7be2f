#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::Clock;
using platform::ManualClock;
using platform::Sleeper;

TEST(ManualClock, MovesOnlyForwardAndSaturates) {
  ManualClock clock;
  const Clock::TimePoint start = clock.now();
  clock.advance(1500ms);
  EXPECT_EQ(clock.now() - start, 1500ms);
  clock.setNow(start);  // back in time: ignored
  clock.advance(-1s);
  EXPECT_EQ(clock.now() - start, 1500ms);
  // A "forever" time-out must not wrap around to the past.
  EXPECT_EQ(clock.deadlineAfter(Clock::Duration::max()), Clock::kNever);
  clock.advance(Clock::Duration::max());
  EXPECT_EQ(clock.now(), Clock::kNever);
}

TEST(Sleeper, WakesWhenAnotherThreadAdvancesTheClock) {
  auto clock = std::make_shared<ManualClock>();
  Sleeper sleeper(clock);
  // The deadline is fixed before the sleeper starts, so an advance that comes
  // before the wait begins must still end it (no lost wake-up).
  const Clock::TimePoint deadline = clock->now() + 10s;
  bool cancelled = true;
  std::thread sleeping([&] { cancelled = sleeper.sleepUntil(deadline); });
  clock->advance(4s);
  clock->advance(6s);
  sleeping.join();
  EXPECT_FALSE(cancelled);
}

TEST(Sleeper, CancelEndsTheWaitAndEveryLaterOne) {
  auto clock = std::make_shared<ManualClock>();
  Sleeper sleeper(clock);
  bool cancelled = false;
  std::thread sleeping([&] { cancelled = sleeper.sleepFor(1h); });
  sleeper.cancel();
  sleeping.join();
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(sleeper.sleepFor(1h));
}

TEST(Sleeper, AutoAdvanceJumpsToTheDeadline) {
  auto clock = std::make_shared<ManualClock>();
  clock->setAutoAdvance(true);
  const Clock::TimePoint start = clock->now();
  Sleeper sleeper(clock);
  EXPECT_FALSE(sleeper.sleepFor(30s));
  EXPECT_EQ(clock->now() - start, 30s);
}

}  // namespace
