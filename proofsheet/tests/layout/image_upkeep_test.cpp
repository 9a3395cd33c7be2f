// The bitmap upkeep of a page: what is asked of the proof image, and when.
// Pages are drawn at their own size (one view unit a point) unless a case
// zooms, so the page's own coordinates are the view's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "layout_test_support.h"
#include "platform/graphics/background_drawing.h"
#include "proofsheet/proof_image.h"
#include "suitetest/hostile_pdf.h"

namespace proofsheet {
namespace {

using platform::ui::makeRect;

struct Page {
  explicit Page(double side) : side(side) {
    image = ZEPPVImageData::initWithPDFRep(test::pageWithInk(side, side, std::nullopt), 0);
    image->setRequestImage(&proofTemplate);
  }
  // Draws the page at its size with the view showing `visible` at `scale`.
  void draw(const Rect& visible, double scale = 1) {
    const PageViewState view{visible, scale};
    image->drawPreviewWithView(recorder, makeRect(0, 0, side, side), &view);
  }
  double side;
  ZEPPVProofImage proofTemplate;
  std::unique_ptr<ZEPPVImageData> image;
  platform::ui::DrawListRecorder recorder;
};

TEST(ImageUpkeep, WithoutATemplateNoBitmapIsMade) {
  Page page(600);
  page.image->setRequestImage(nullptr);
  page.draw(makeRect(0, 0, 600, 600));
  EXPECT_FALSE(page.image->pageImage());
  EXPECT_EQ(0, page.image->bitmapsMade());
}

TEST(ImageUpkeep, At72DotsPerInchTheWholePageIsOneBitmap) {
  Page page(600);
  page.draw(makeRect(0, 0, 100, 100));
  ASSERT_TRUE(page.image->pageImage());
  EXPECT_EQ((Size{600, 600}), page.image->pageImage()->pixels);
  EXPECT_EQ(makeRect(0, 0, 600, 600), page.image->pageImage()->clip);
  EXPECT_EQ(72, page.image->pageImage()->resolution);
  page.draw(makeRect(300, 300, 100, 100));
  EXPECT_EQ(1, page.image->bitmapsMade());
}

TEST(ImageUpkeep, AtTheViewsResolutionTheBitmapCoversTheVisiblePartAndAMargin) {
  // A page of 5000 points; the view shows 500 by 500 of it.
  Page page(5000);
  page.image->setVariableResolution(true);
  struct Step {
    Rect visible;
    double scale;
    int bitmaps;     // made so far
    Rect clip;       // of the current bitmap
    std::int64_t resolution;
  };
  const Step steps[] = {
      // 500 visible and 1000 around it, cut to the page.
      {makeRect(0, 0, 500, 500), 1, 1, makeRect(0, 0, 1500, 1500), 72},
      // Scrolled within the margin: the same bitmap.
      {makeRect(400, 400, 500, 500), 1, 1, makeRect(0, 0, 1500, 1500), 72},
      // Scrolled past it: a new one round the new visible part.
      {makeRect(1200, 1200, 500, 500), 1, 2, makeRect(200, 200, 2500, 2500), 72},
      // Zoomed to twice the size: 144 dpi, the margin 500 view units.
      {makeRect(1200, 1200, 250, 250), 2, 3, makeRect(700, 700, 1250, 1250), 144},
  };
  for (const auto& step : steps) {
    page.draw(step.visible, step.scale);
    EXPECT_EQ(step.bitmaps, page.image->bitmapsMade());
    ASSERT_TRUE(page.image->pageImage());
    EXPECT_EQ(step.clip, page.image->pageImage()->clip);
    EXPECT_EQ(step.resolution, page.image->pageImage()->resolution);
  }
  EXPECT_EQ((Size{1250 * 2, 1250 * 2}), page.image->pageImage()->pixels);
}

TEST(ImageUpkeep, ABitmapSideIsAtMost32767Pixels) {
  // 20000 points seen at four times the size: 288 dpi, 80000 pixels a side.
  Page page(20000);
  page.image->setVariableResolution(true);
  page.draw(makeRect(0, 0, 20000, 20000), 4);
  ASSERT_TRUE(page.image->pageImage());
  EXPECT_EQ((Size{32767, 32767}), page.image->pageImage()->pixels);
}

TEST(ImageUpkeep, AChangedTemplateMakesTheBitmapAgain) {
  Page page(600);
  page.draw(makeRect(0, 0, 600, 600));
  page.image->requestImage()->setBool(true);
  page.draw(makeRect(0, 0, 600, 600));
  EXPECT_EQ(2, page.image->bitmapsMade());
  EXPECT_FALSE(page.image->requestImage()->getBool());
}

TEST(ImageUpkeep, ABitmapLeavesWithItsPageOnlyWhenNotKept) {
  for (const bool keep : {true, false}) {
    Page page(600);
    page.image->setIsKeepImage(keep);
    page.draw(makeRect(0, 0, 600, 600));
    // The view now shows a place 5000 points away from the page.
    const PageViewState far{makeRect(5000, 5000, 100, 100), 1};
    page.image->releaseImageWithView(page.recorder, makeRect(0, 0, 600, 600), &far);
    EXPECT_EQ(keep, page.image->pageImage().has_value());
    // Within the margin it stays either way.
    page.draw(makeRect(0, 0, 600, 600));
    const PageViewState near{makeRect(1500, 0, 100, 100), 1};
    page.image->releaseImageWithView(page.recorder, makeRect(0, 0, 600, 600), &near);
    EXPECT_TRUE(page.image->pageImage());
  }
}

// In the window the bitmap is drawn in the background: nothing is shown
// until it arrives on the main loop, the page views are then asked to
// redraw, and it holds what drawing here makes. A newer request (a zoom)
// cancels the one under way, which is then neither drawn nor delivered. The
// work is held by the test and run on a thread of its own when it says.
TEST(ImageUpkeep, InTheBackgroundTheBitmapArrivesLaterAndANewerRequestCancelsTheOld) {
  using platform::BackgroundDrawing;
  Page here(600);
  here.draw(makeRect(0, 0, 600, 600));
  ASSERT_NE(here.image->pageProofImage(), nullptr);

  std::vector<BackgroundDrawing::Work> held;
  BackgroundDrawing::setEnabled(true);
  BackgroundDrawing::setRunner([&](BackgroundDrawing::Work work) { held.push_back(std::move(work)); });
  const auto runHeld = [&] {
    std::thread worker([work = std::move(held)] {
      for (const auto& each : work) each();
    });
    worker.join();
    held.clear();
    return BackgroundDrawing::waitUntilDelivered(std::chrono::minutes(1));
  };
  Page page(600);
  page.image->setVariableResolution(true);
  int redraws = 0;
  page.image->setWhenDrawn([&] { ++redraws; });
  page.draw(makeRect(0, 0, 600, 600), 0.5);
  page.draw(makeRect(0, 0, 600, 600), 1);  // zoomed before the first arrived
  EXPECT_EQ(2, page.image->bitmapsMade());
  EXPECT_EQ(nullptr, page.image->pageProofImage());
  ASSERT_EQ(2u, held.size());
  EXPECT_TRUE(runHeld());
  EXPECT_EQ(1, redraws) << "only the newer bitmap is delivered";
  ASSERT_NE(page.image->pageProofImage(), nullptr);
  EXPECT_TRUE(page.image->pageProofImage()->imageData().bytes().size() ==
                  here.image->pageProofImage()->imageData().bytes().size() &&
              std::equal(page.image->pageProofImage()->imageData().bytes().begin(),
                         page.image->pageProofImage()->imageData().bytes().end(),
                         here.image->pageProofImage()->imageData().bytes().begin()));
  BackgroundDrawing::setEnabled(false);
  BackgroundDrawing::setRunner({});
}

// A page over a limit of the graphics layer was a white page, with nothing
// said on it or in the log: it shows the reason, and the log keeps it once.
TEST(ImageUpkeep, APageThatCannotBeDrawnShowsWhyAndTheLogKeepsIt) {
  auto opened = platform::PdfDocument::open(std::make_shared<const std::vector<std::uint8_t>>(
      suitetest::hostile::onePage("q 612 0 0 792 0 0 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>",
                                  {suitetest::hostile::declaredImage(2'000'000, 2'000'000)})));
  ASSERT_TRUE(opened) << opened.message();
  ZEPPVProofImage proofTemplate;
  auto image = ZEPPVImageData::initWithPDFRep(
      std::make_shared<const platform::PdfDocument>(std::move(opened).value()), 0);
  image->setRequestImage(&proofTemplate);
  platform::ui::DrawListRecorder recorder;
  testing::internal::CaptureStderr();
  for (int time = 0; time < 2; ++time) {
    const PageViewState view{makeRect(0, 0, 612, 792), 1};
    image->drawPreviewWithView(recorder, makeRect(0, 0, 612, 792), &view);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  std::string shown;
  for (const auto& command : recorder.drawList()) {
    if (const auto* text = std::get_if<platform::ui::DrawText>(&command.primitive))
      shown += text->string + " ";
  }
  const std::string reason = "page 1 declares images of more than 1073741824 pixels, the limit "
                             "of image pixels per page";
  EXPECT_NE(shown.find(reason), std::string::npos) << shown;
  EXPECT_NE(log.find(reason), std::string::npos) << log;
  EXPECT_EQ(log.find(reason), log.rfind(reason)) << "logged once: " << log;
}

}  // namespace
}  // namespace proofsheet
