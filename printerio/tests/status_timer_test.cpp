// The status timer on virtual time.
#include <gtest/gtest.h>
#include <printerio/TQKStatusTimer.h>

namespace {
using namespace std::chrono_literals;

// Drives the timer with a clock that is advanced by hand, so elapsed times are exact and nothing
// sleeps. Time counts only while the timer runs: 600 ms, a stop of 10 s and another 400 ms add up
// to exactly the 1 s limit, and reaching the limit already counts as expired.
TEST(StatusTimer, StopKeepsElapsedTimeAndStartResumesFromIt) {
  auto clock = std::make_shared<platform::ManualClock>();
  printerio::TQKStatusTimer timer(clock);
  timer.SetTimerWithNano(1'000'000'000ULL);
  timer.StartTimer();
  clock->advance(600ms);
  timer.StopTimer();
  clock->advance(10s);  // stopped: does not count
  bool expired = true, running = true;
  std::uint64_t elapsed = 0;
  timer.GetTimerStatusWithNano(&expired, &elapsed, &running);
  EXPECT_EQ(elapsed, 600'000'000ULL);
  EXPECT_FALSE(expired);
  EXPECT_FALSE(running);
  timer.StartTimer();
  clock->advance(400ms);
  timer.GetTimerStatusWithNano(&expired, &elapsed, &running);
  EXPECT_EQ(elapsed, 1'000'000'000ULL);
  EXPECT_TRUE(expired);
  EXPECT_TRUE(running);
  // A reset clears the elapsed time but leaves the timer running.
  timer.ResetTimer();
  timer.GetTimerStatusWithNano(&expired, &elapsed, &running);
  EXPECT_EQ(elapsed, 0u);
  EXPECT_FALSE(expired);
  EXPECT_TRUE(timer.IsTimerWorking());
}

TEST(StatusTimer, StartedWithTimeAlreadyPassedIsExpiredAtOnce) {
  auto clock = std::make_shared<platform::ManualClock>();
  printerio::TQKStatusTimer timer(clock);
  timer.SetTimerWithNano(5'000'000'000ULL);
  // 6 s already spent against a limit of 5 s, so the clock need not move.
  timer.StartTimerWithNano(6'000'000'000ULL);
  bool expired = false;
  timer.GetTimerStatusWithNano(&expired, nullptr, nullptr);
  EXPECT_TRUE(expired);
}

}  // namespace
