// With background drawing on (as in the window), a placed page's picture is
// drawn off the main thread: the view draws at once without it, the picture
// arrives on the main loop, the views are asked to redraw, and it is the
// picture drawing here would have made. A page that goes away before its
// drawing began drops it. The drawing's work is held by the test and run
// on a thread of its own when the test says: no timing is involved.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "layout_test_support.h"
#include "platform/graphics/background_drawing.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;
using platform::BackgroundDrawing;

struct PreviewHost : RecordingHost {
  std::unique_ptr<ZEPFLProofImage> imageProperty() const override {
    return std::make_unique<ZEPFLProofImage>();
  }
};

// A page with a red square in its lower left quarter.
PageRef markedPage(LayoutHost* host) {
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 300, 400}).rgbRect({0, 0, 150, 200}, {255, 0, 0});
  auto document = platform::PdfDocument::open(
      std::make_shared<const std::vector<std::uint8_t>>(builder.build()));
  EXPECT_TRUE(document.ok()) << document.message();
  auto page = ZEPFLPageData::initWithPDFRep(
      std::make_shared<const platform::PdfDocument>(std::move(document).value()), 0);
  page->initializeFromDocument(host);
  page->setDrawRect({{100, 200}, {300, 400}});
  return page;
}

const platform::ui::DrawImage* pictureIn(const platform::ui::DrawListRecorder& recorder) {
  for (const auto& command : recorder.drawList())
    if (const auto* image = std::get_if<platform::ui::DrawImage>(&command.primitive)) return image;
  return nullptr;
}

std::vector<std::uint8_t> bytesOf(const platform::PixelBuffer& pixels) {
  return {pixels.bytes().begin(), pixels.bytes().end()};
}

class PlacedPageInTheBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    BackgroundDrawing::setEnabled(true);
    BackgroundDrawing::setRunner([this](BackgroundDrawing::Work work) { held_.push_back(std::move(work)); });
  }
  void TearDown() override {
    BackgroundDrawing::setEnabled(false);
    BackgroundDrawing::setRunner({});
  }
  // Runs the held work off the main thread, then the main loop until every
  // drawing is delivered or dropped (a minute at most: the watchdog).
  void runHeldWork() {
    std::thread worker([work = std::move(held_)] {
      for (const auto& each : work) each();
    });
    worker.join();
    held_.clear();
    ASSERT_TRUE(BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1)));
  }
  std::vector<BackgroundDrawing::Work> held_;
};

TEST_F(PlacedPageInTheBackground, ThePictureArrivesOnTheMainLoopAsDrawingHereMakesIt) {
  PreviewHost host;
  // What drawing on the calling thread makes.
  BackgroundDrawing::setEnabled(false);
  platform::ui::DrawListRecorder here;
  markedPage(&host)->drawPageWithView(here, nullptr, {{0, 0}, {1000, 1000}});
  ASSERT_NE(pictureIn(here), nullptr);
  BackgroundDrawing::setEnabled(true);

  PageRef page = markedPage(&host);
  const int updatesBefore = host.updates;  // placing the page asks for some
  platform::ui::DrawListRecorder first;
  page->drawPageWithView(first, nullptr, {{0, 0}, {1000, 1000}});
  EXPECT_EQ(pictureIn(first), nullptr) << "drawn before the picture is ready";
  ASSERT_EQ(held_.size(), 1u);
  EXPECT_EQ(BackgroundDrawing::pending(), 1);
  // Drawn again meanwhile: the drawing under way is not asked for again.
  platform::ui::DrawListRecorder again;
  page->drawPageWithView(again, nullptr, {{0, 0}, {1000, 1000}});
  EXPECT_EQ(held_.size(), 1u);
  EXPECT_EQ(host.updates, updatesBefore);

  runHeldWork();
  EXPECT_EQ(host.updates, updatesBefore + 1) << "the views are asked to redraw";
  platform::ui::DrawListRecorder shown;
  page->drawPageWithView(shown, nullptr, {{0, 0}, {1000, 1000}});
  const auto* picture = pictureIn(shown);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->destination, pictureIn(here)->destination);
  EXPECT_TRUE(bytesOf(picture->pixels) == bytesOf(pictureIn(here)->pixels));
  EXPECT_TRUE(held_.empty()) << "a delivered picture is kept";
}

TEST_F(PlacedPageInTheBackground, APageGoneBeforeItsDrawingBeganDropsIt) {
  PreviewHost host;
  PageRef page = markedPage(&host);
  const int updatesBefore = host.updates;
  platform::ui::DrawListRecorder recorder;
  page->drawPageWithView(recorder, nullptr, {{0, 0}, {1000, 1000}});
  ASSERT_EQ(held_.size(), 1u);
  page.reset();
  runHeldWork();
  EXPECT_EQ(BackgroundDrawing::pending(), 0);
  EXPECT_EQ(host.updates, updatesBefore) << "nothing was delivered";
}

}  // namespace
