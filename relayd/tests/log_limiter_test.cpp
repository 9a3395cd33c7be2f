#include "daemon/log_limiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace relayd {
namespace {

using namespace std::chrono_literals;

// A bucket of 3 lines refilled at 1 line a second, counts reported at most
// every 10 s, on a clock the test moves. Each step: when it happens, and
// what admit() answers (nothing: held back; a count: written, after
// reporting that many held back).
TEST(LogLimiter, WritesABurstThenARateAndCountsWhatItHoldsBack) {
  std::chrono::steady_clock::time_point now{};
  NFLogLimiter limiter("kind", 1.0, 3.0, 10s, [&] { return now; });
  const struct {
    std::chrono::milliseconds at;
    std::optional<std::uint64_t> admitted;
  } steps[] = {
      {0ms, 0},                // the burst of 3 ...
      {0ms, 0},                //
      {0ms, 0},                // ...
      {0ms, std::nullopt},     // bucket empty: held back (1)
      {500ms, std::nullopt},   // half a line refilled: held back (2)
      {1000ms, 2},             // one line refilled: written, after the 2 held back
      {1000ms, std::nullopt},  // empty again: held back (1)
      {2000ms, 0},             // written; the count waits (last report 1 s ago)
      {2000ms, std::nullopt},  // held back (2)
      {100s, 2},               // refilled, but to no more than the burst of 3 ...
      {100s, 0},               //
      {100s, 0},               // ...
      {100s, std::nullopt},    // ... so the fourth is held back
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    now = std::chrono::steady_clock::time_point{} + steps[i].at;
    EXPECT_EQ(limiter.admit(), steps[i].admitted);
  }
  EXPECT_EQ(limiter.takeHeldBack(), 1u) << "the last line, held back and not yet reported";
  EXPECT_EQ(limiter.takeHeldBack(), 0u);
}

}  // namespace
}  // namespace relayd
