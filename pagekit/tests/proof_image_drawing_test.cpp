// A proof image drawn in the background is delivered on the main loop only
// while its drawing object lives: the image data that owns it hands a
// delivery that writes into itself, so a picture finished after its page
// went away must never reach it. The drawings' work is held by the test
// and run on a thread of its own when the test says: no timing is involved.
#include "pagekit/proof_image_drawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/graphics/background_drawing.h"

namespace {

using platform::BackgroundDrawing;

struct Picture {
  bool drawn = false;
};

// What an owner sees of one drawing.
struct Seen {
  int delivered = 0;
  int redraws = 0;
};

using Drawing = pagekit::ProofImageDrawing<Picture>;

std::unique_ptr<Drawing> startedDrawing(Seen& seen) {
  auto drawing = std::make_unique<Drawing>();
  drawing->setWhenDrawn([&seen] { ++seen.redraws; });
  drawing->start(
      std::make_shared<Picture>(), nullptr,
      [](Picture& picture, const Drawing::Document&) { picture.drawn = true; },
      [&seen](std::shared_ptr<Picture> picture) {
        EXPECT_TRUE(picture->drawn);
        ++seen.delivered;
      });
  return drawing;
}

TEST(ProofImageDrawing, APictureFinishedAfterItsOwnerIsGoneIsDropped) {
  std::vector<BackgroundDrawing::Work> held;
  BackgroundDrawing::setEnabled(true);
  BackgroundDrawing::setRunner(
      [&](BackgroundDrawing::Work work) { held.push_back(std::move(work)); });

  Seen keptSeen, goneSeen;
  auto kept = startedDrawing(keptSeen);
  auto gone = startedDrawing(goneSeen);
  ASSERT_EQ(held.size(), 2u);
  // Both pictures are drawn; their deliveries wait on the main loop.
  std::thread worker([&held] {
    for (const auto& work : held) work();
  });
  worker.join();
  gone.reset();
  EXPECT_TRUE(BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1)));

  EXPECT_EQ(keptSeen.delivered, 1);
  EXPECT_EQ(keptSeen.redraws, 1) << "a picture drawn in the background asks for a redraw";
  EXPECT_EQ(goneSeen.delivered, 0);
  EXPECT_EQ(goneSeen.redraws, 0);
  EXPECT_EQ(BackgroundDrawing::pending(), 0);
  BackgroundDrawing::setEnabled(false);
  BackgroundDrawing::setRunner({});
}

}  // namespace
