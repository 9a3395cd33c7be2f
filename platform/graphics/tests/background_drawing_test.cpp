// A program's end with drawings on the background workers: finish() waits
// for the ones being drawn and drops the ones not begun, so no worker is
// left drawing while the process's exit tears down the PDF libraries.
// The drawings here wait on the test; nothing is timed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/graphics/background_drawing.h"

namespace {

using platform::BackgroundDrawing;

TEST(BackgroundDrawingFinish, waitsForTheDrawingsUnderWayAndDropsTheOnesNotBegun) {
  BackgroundDrawing::setEnabled(true);
  std::atomic<int> begun{0};
  std::atomic<int> ended{0};
  std::atomic<bool> queuedOneDrew{false};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Both workers busy with a drawing that waits to be released ...
  for (int i = 0; i < 2; ++i)
    (void)BackgroundDrawing::start<int>(
        [&, released](const platform::DrawingTicket&) {
          ++begun;
          released.wait();
          ++ended;
          return 1;
        },
        [](int) {});
  // ... and a third queued behind them.
  (void)BackgroundDrawing::start<int>(
      [&](const platform::DrawingTicket&) {
        queuedOneDrew = true;
        return 1;
      },
      [](int) {});
  while (begun.load() < 2) std::this_thread::yield();

  // Released only once finish() has begun (it turns background drawing off
  // first), so finish() returns early only if it does not wait.
  std::thread releaser([&] {
    while (BackgroundDrawing::enabled()) std::this_thread::yield();
    release.set_value();
  });
  BackgroundDrawing::finish();
  releaser.join();

  EXPECT_EQ(ended.load(), 2);
  EXPECT_FALSE(queuedOneDrew.load());
  EXPECT_FALSE(BackgroundDrawing::enabled());
  // Their ends still reach the main loop; none is delivered twice or lost.
  EXPECT_TRUE(BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1)));
  EXPECT_EQ(BackgroundDrawing::pending(), 0);
}

}  // namespace
