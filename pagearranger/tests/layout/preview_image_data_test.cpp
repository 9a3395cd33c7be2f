// The page preview's cached rendering and ink box: a placed page of a real
// PDF shown by a document view inside a scroll view, zoomed and scrolled as
// the layout window does, with what is rendered, kept and dropped checked
// against sizes worked out by hand.
#include "pagearranger/layout/ZEPFLPreviewImageData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "suitetest/hostile_pdf.h"
#include "suitetest/pdf_builder.h"

namespace pagearranger {
namespace {

using platform::ui::AffineTransform;
using platform::ui::DrawListRecorder;
using platform::ui::makeRect;
using platform::ui::ScrollView;
using platform::ui::View;

constexpr double kPointsPerMm = 72 / 25.4;

PdfRepresentation openPdf(const suitetest::PdfBuilder& builder) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(builder.build());
  auto opened = platform::PdfDocument::open(bytes);
  EXPECT_TRUE(opened.ok()) << opened.message();
  if (!opened.ok()) return nullptr;
  return std::make_shared<const platform::PdfDocument>(std::move(opened).value());
}

// The settings the layout document always asks for: colour mode 1,
// matching mode 3, no profile, no adjustments (a plain RGB rendering).
std::unique_ptr<ZEPFLProofImage> documentSettings() {
  auto settings = std::make_unique<ZEPFLProofImage>();
  settings->colorMode = 1;
  settings->matchingMode = 3;
  return settings;
}

// The RGB of a rendering's pixel, x from the left, y from the bottom.
std::vector<int> rgbAt(const ZEPFLProofImage& image, int x, int y) {
  const auto& pixels = image.imageData().pixels();
  const auto row = pixels.row(pixels.height() - 1 - y);
  const auto at = static_cast<std::size_t>(x) * 4;
  return {row[at], row[at + 1], row[at + 2]};
}

bool allWhite(const platform::PixelBuffer& pixels) {
  for (int y = 0; y < pixels.height(); ++y) {
    const auto row = pixels.row(y);
    if (std::any_of(row.begin(), row.end(), [](std::uint8_t v) { return v != 255; })) return false;
  }
  return true;
}

void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-3) {
  EXPECT_NEAR(actual.minX(), expected.minX(), tolerance);
  EXPECT_NEAR(actual.minY(), expected.minY(), tolerance);
  EXPECT_NEAR(actual.width(), expected.width(), tolerance);
  EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// A 600 x 800 point page with a red square over its lower-left 100 x 100
// points, placed at (20, 30) of a 2000 x 2000 document view that a scroll
// view shows.
class PreviewImageDataTest : public ::testing::Test {
 public:
  void SetUp() override {
    suitetest::PdfBuilder builder;
    builder.page({0, 0, 600, 800}).rgbRect({0, 0, 100, 100}, {255, 0, 0});
    data = ZEPFLPreviewImageData::initWithPDFRep(openPdf(builder), 0);
    data->setRequestImage(documentSettings().get());
    data->setTransformToZEPFLView(AffineTransform::translation(20, 30));
    scroll = std::make_shared<ScrollView>(makeRect(0, 0, 400, 300));
    document = View::make(makeRect(0, 0, 2000, 2000));
    scroll->setDocumentView(document);
  }

  // The document view shown at percent, as the layout's zoom sets it.
  void zoom(double percent) {
    ASSERT_TRUE(document->setBoundsSize(document->frame().size));
    ASSERT_TRUE(document->scaleUnitSquareToSize(Size{percent / 100, percent / 100}));
  }
  void scrollTo(Point origin) { scroll->contentView()->scrollToPoint(origin); }

  void draw() { data->drawPreviewWithView(recorder, document.get(), kWholePage); }

  static constexpr Rect kWholePage{Point{0, 0}, Size{600, 800}};
  std::unique_ptr<ZEPFLPreviewImageData> data;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<View> document;
  DrawListRecorder recorder;
};

TEST_F(PreviewImageDataTest, FixedResolutionIsKeptThroughZoomAndScroll) {
  draw();
  ASSERT_NE(data->pageImage(), nullptr);
  EXPECT_EQ(data->imageResolution(), 72);
  expectRect(data->imageClipRect(), kWholePage);
  EXPECT_EQ(data->pageImage()->imageData().width(), 600);
  EXPECT_EQ(data->pageImage()->imageData().height(), 800);
  EXPECT_EQ(rgbAt(*data->pageImage(), 5, 5), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgbAt(*data->pageImage(), 105, 5), (std::vector<int>{255, 255, 255}));

  const struct {
    const char* what;
    std::function<void(PreviewImageDataTest&)> change;
  } cases[] = {
      {"zoomed to 200 %", [](PreviewImageDataTest& t) { t.zoom(200); }},
      {"scrolled", [](PreviewImageDataTest& t) { t.scrollTo(Point{300, 500}); }},
      {"off screen, kept", [](PreviewImageDataTest& t) {
         t.scrollTo(Point{1500, 1500});
         t.data->releaseImageWithView(t.document.get(), kWholePage);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(*this);
    draw();
    EXPECT_EQ(data->renderingsMade(), 1);
    EXPECT_EQ(data->imageResolution(), 72);
    ASSERT_NE(data->pageImage(), nullptr);
  }
}

TEST_F(PreviewImageDataTest, VariableResolutionFollowsTheZoomOverTheVisiblePart) {
  data->setVariableResolution(true);
  data->setIsKeepImage(false);
  // At 150 % the 400 x 300 clip view shows 266.67 x 200 document units;
  // less the page's place (20, 30): 246.67 x 170 points of the page at
  // 108 pixels per inch, 370 x 255 pixels.
  zoom(150);
  draw();
  ASSERT_NE(data->pageImage(), nullptr);
  EXPECT_EQ(data->imageResolution(), 108);
  expectRect(data->imageClipRect(), makeRect(0, 0, 800.0 / 3 - 20, 170));
  EXPECT_EQ(data->pageImage()->imageData().width(), 370);
  EXPECT_EQ(data->pageImage()->imageData().height(), 255);

  // At 300 %: 133.33 x 100 units, 113.33 x 70 points at 216 pixels per
  // inch, 340 x 210 pixels; the red square ends 100 points (300 pixels)
  // from the page's left.
  zoom(300);
  draw();
  EXPECT_EQ(data->renderingsMade(), 2);
  EXPECT_EQ(data->imageResolution(), 216);
  expectRect(data->imageClipRect(), makeRect(0, 0, 400.0 / 3 - 20, 70));
  ASSERT_NE(data->pageImage(), nullptr);
  EXPECT_EQ(data->pageImage()->imageData().width(), 340);
  EXPECT_EQ(data->pageImage()->imageData().height(), 210);
  EXPECT_EQ(rgbAt(*data->pageImage(), 290, 200), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgbAt(*data->pageImage(), 310, 200), (std::vector<int>{255, 255, 255}));
}

TEST_F(PreviewImageDataTest, RenderingIsReusedInsideItsClipAndRemadeWhenItNoLongerFits) {
  data->setVariableResolution(true);
  // A clip view large enough for the whole page at 150 %.
  scroll->setFrame(makeRect(0, 0, 1000, 1300));
  zoom(150);
  draw();
  expectRect(data->imageClipRect(), kWholePage);
  ASSERT_EQ(data->renderingsMade(), 1);

  const struct {
    const char* what;
    std::function<void(PreviewImageDataTest&)> change;
    int renderingsAfter;
  } cases[] = {
      {"drawn again", [](PreviewImageDataTest&) {}, 1},
      {"a smaller visible part inside the clip",
       [](PreviewImageDataTest& t) { t.scroll->setFrame(makeRect(0, 0, 400, 300)); }, 1},
      {"scrolled inside the clip", [](PreviewImageDataTest& t) { t.scrollTo(Point{200, 300}); }, 1},
      {"other settings requested",
       [](PreviewImageDataTest& t) {
         const auto grey = documentSettings();
         grey->colorMode = 3;
         t.data->setRequestImage(grey.get());
       },
       2},
      {"the same settings again", [](PreviewImageDataTest&) {}, 2},
      {"page image mode 1",
       [](PreviewImageDataTest& t) {
         t.data->setPageRect(makeRect(50, 50, 500, 700));
         t.data->setPageImageMode(1);
       },
       3},
      {"zoomed", [](PreviewImageDataTest& t) { t.zoom(200); }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(*this);
    draw();
    EXPECT_EQ(data->renderingsMade(), c.renderingsAfter);
    EXPECT_NE(data->pageImage(), nullptr);
  }
}

TEST_F(PreviewImageDataTest, RenderingLeavingTheVisibleAreaIsDroppedUnlessKept) {
  const struct {
    bool keep;
    Point scrolledTo;
    bool dropped;
  } cases[] = {
      {false, Point{1500, 1500}, true},
      {false, Point{500, 700}, false},  // the page's top-right corner still shows
      {true, Point{1500, 1500}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keep " << c.keep << " at " << c.scrolledTo.x);
    SetUp();
    data->setIsKeepImage(c.keep);
    draw();
    scrollTo(c.scrolledTo);
    data->releaseImageWithView(document.get(), kWholePage);
    EXPECT_EQ(data->pageImage() == nullptr, c.dropped);
    // Back in view it is drawn again: made anew only when it was dropped.
    scrollTo(Point{0, 0});
    draw();
    ASSERT_NE(data->pageImage(), nullptr);
    EXPECT_EQ(data->renderingsMade(), c.dropped ? 2 : 1);
  }
}

TEST_F(PreviewImageDataTest, RenderingIsDrawnWhereItsClipLiesInTheRectangle) {
  // A page drawn at half size, the rendering covering its whole paper; in
  // page image mode 0 clipped to the page rectangle at that scale.
  data->setPageRect(makeRect(100, 200, 300, 400));
  data->drawPageClipPreviewWithView(recorder, nullptr, makeRect(0, 0, 300, 400));
  const auto& list = recorder.drawList();
  ASSERT_EQ(list.size(), 1u);
  const auto* image = std::get_if<platform::ui::DrawImage>(&list[0].primitive);
  ASSERT_NE(image, nullptr);
  expectRect(image->destination, makeRect(0, 0, 300, 400));
  ASSERT_TRUE(list[0].clip);
  ASSERT_EQ(list[0].clip->size(), 1u);
  expectRect((*list[0].clip)[0].rect, makeRect(50, 100, 150, 200));

  // Page image mode 1: the page rectangle is the base, the clip its own.
  data->setPageImageMode(1);
  DrawListRecorder second;
  data->drawPageClipPreviewWithView(second, nullptr, makeRect(0, 0, 150, 200));
  ASSERT_EQ(second.drawList().size(), 1u);
  EXPECT_FALSE(second.drawList()[0].clip);
  expectRect(data->imageClipRect(), makeRect(100, 200, 300, 400));
  image = std::get_if<platform::ui::DrawImage>(&second.drawList()[0].primitive);
  ASSERT_NE(image, nullptr);
  expectRect(image->destination, makeRect(0, 0, 150, 200));
}

TEST_F(PreviewImageDataTest, VisibleRectangleIsMappedBackIntoThePage) {
  // The 400 x 300 clip view at 100 % shows document units (0, 0)-(400, 300).
  // A page turned a quarter anticlockwise onto its layout page, (x, y) to
  // (800 - y, x), and that page at (20, 30) of the view: view (X, Y) is
  // page (Y - 30, 820 - X).
  const struct {
    const char* what;
    AffineTransform pageView;
    Rect expected;
  } cases[] = {
      {"upright", AffineTransform{}, makeRect(-20, -30, 400, 300)},
      {"turned a quarter", AffineTransform{0, 1, -1, 0, 800, 0}, makeRect(-30, 420, 300, 400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data->setTransformToZEPFLPageView(c.pageView);
    expectRect(data->getVisibleRectWithView(document.get()), c.expected);
  }
  // A view outside any scroll view: its own visible part.
  const auto alone = View::make(makeRect(0, 0, 500, 400));
  data->setTransformToZEPFLPageView(AffineTransform{});
  expectRect(data->getVisibleRectWithView(alone.get()), makeRect(-20, -30, 500, 400));
}

TEST_F(PreviewImageDataTest, RenderingSidesAreLimited) {
  const struct {
    Size asked;
    int width, height;
  } cases[] = {
      {Size{40000, 100}, 32767, 100},
      {Size{100, 40000}, 100, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked.width << " x " << c.asked.height);
    data->updatePageImageWithSize(c.asked, makeRect(0, 0, 600, 800));
    ASSERT_NE(data->pageImage(), nullptr);
    EXPECT_EQ(data->pageImage()->imageData().width(), c.width);
    EXPECT_EQ(data->pageImage()->imageData().height(), c.height);
  }
}

TEST_F(PreviewImageDataTest, NoRequestMakesNoRendering) {
  data->setRequestImage(nullptr);
  draw();
  EXPECT_EQ(data->pageImage(), nullptr);
  EXPECT_TRUE(recorder.drawList().empty());
}

// Pages that cannot be rendered show white (or nothing), never a crash.
TEST(PreviewImageDataUnrenderable, PagesThatCannotBeDrawnAreWhite) {
  suitetest::PdfBuilder undecodable;
  undecodable.page({0, 0, 200, 100}).undecodableContent();
  suitetest::PdfBuilder damaged;
  damaged.page({0, 0, 200, 100}).rawContent("/Missing gs /Nothing Do BT /F9 12 Tf 10 10 Td (x) Tj ET");
  suitetest::PdfBuilder onePage;
  onePage.page({0, 0, 200, 100});
  suitetest::PdfBuilder unusableBox;
  unusableBox.pageWithMediaBoxText("[0 0 /A 100]");
  const struct {
    const char* what;
    const suitetest::PdfBuilder& pdf;
    std::int64_t page;
    bool rendered;  // a (white) rendering, or none at all
  } cases[] = {
      {"undecodable content", undecodable, 0, true},
      {"damaged content", damaged, 0, true},
      {"a page the job lacks", onePage, 3, false},
      {"an unusable media box", unusableBox, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = ZEPFLPreviewImageData::initWithPDFRep(openPdf(c.pdf), c.page);
    data->setRequestImage(documentSettings().get());
    DrawListRecorder recorder;
    data->drawPageClipPreviewWithView(recorder, nullptr, makeRect(0, 0, 200, 100));
    EXPECT_EQ(data->pageImage() != nullptr, c.rendered);
    if (c.rendered) {
      EXPECT_TRUE(allWhite(data->pageImage()->imageData().pixels()));
    }
    EXPECT_EQ(data->calculationContentRectWithSize(Size{200, 100}, {}), Rect{});
  }
}

TEST(PreviewImageDataInk, InkBoxIsFoundAtOnePixelPerMillimetre) {
  // Pages of 100 x 50 mm; ink rectangles given in millimetres, away from
  // pixel edges so that only the pixels they cover turn grey.
  const auto mm = [](double value) { return value * kPointsPerMm; };
  const Size paper{mm(100), mm(50)};
  const auto page = [&](std::vector<suitetest::PdfBox> inks) {
    suitetest::PdfBuilder builder;
    builder.page({0, 0, paper.width, paper.height});
    for (const auto& ink : inks) builder.greyRect(ink, 0);
    return builder;
  };
  const suitetest::PdfBox box{mm(20.3), mm(10.3), mm(30.6), mm(20.6)};
  const struct {
    const char* what;
    suitetest::PdfBuilder pdf;
    Size size;
    AffineTransform transform;
    std::optional<Rect> pageRect;
    Rect expected;
  } cases[] = {
      {"blank page", page({}), paper, {}, {}, Rect{}},
      {"one column of ink", page({{mm(10.2), mm(5), mm(10.8), mm(40)}}), paper, {}, {}, Rect{}},
      // Columns 20 to 30 and rows 10 to 20 from the bottom: 11 x 11 mm.
      {"a box", page({box}), paper, {}, {}, makeRect(mm(20), mm(10), mm(11), mm(11))},
      {"a box moved on a larger paper", page({box}), Size{mm(200), mm(100)},
       AffineTransform::translation(mm(50), mm(25)), {},
       makeRect(mm(70), mm(35), mm(11), mm(11))},
      {"ink outside the page rectangle", page({box}), paper, {},
       makeRect(mm(40), 0, mm(60), mm(50)), Rect{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = ZEPFLPreviewImageData::initWithPDFRep(openPdf(c.pdf), 0);
    if (c.pageRect) data->setPageRect(*c.pageRect);
    const Rect found = data->calculationContentRectWithSize(c.size, c.transform);
    expectRect(found, c.expected);
    expectRect(data->contentRect(), c.expected);
  }
}

// The page itself is placed only by a PDF page's context: the print view's
// tests check its matrix in the written PDF. Any other context gets the
// white rectangle, with its state given back.
TEST(PreviewImageDataContext, OtherContextsGetTheWhiteRectangleOnly) {
  suitetest::PdfBuilder builder;
  builder.page({0, 0, 600, 800}).page({0, 0, 0, 0});
  const auto pdf = openPdf(builder);
  const Rect target = makeRect(40, 50, 300, 200);
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    auto data = ZEPFLPreviewImageData::initWithPDFRep(pdf, page);
    DrawListRecorder recorder;
    data->drawPDFToContext(&recorder, target);
    ASSERT_EQ(recorder.drawList().size(), 1u);
    const auto* fill = std::get_if<platform::ui::FillRect>(&recorder.drawList()[0].primitive);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->rect, target);
    EXPECT_EQ(fill->colour, (platform::ui::RGBAColour{1, 1, 1, 1}));
    EXPECT_EQ(recorder.ctm(), AffineTransform{});
    data->drawPDFToContext(nullptr, target);  // without a context: nothing, no crash
  }
}

// A placed page past its drawing budget was a white page, with nothing said
// on it or in the log: it shows the reason, and the log keeps it once.
TEST(PreviewImageDataDrawingFailure, APageThatCannotBeDrawnShowsWhyAndTheLogKeepsIt) {
  auto opened = platform::PdfDocument::open(
      std::make_shared<const std::vector<std::uint8_t>>(suitetest::hostile::finelyTiledPage(0.01)),
      platform::GraphicsLimits{.drawingBudget = std::chrono::seconds(1)});
  ASSERT_TRUE(opened.ok()) << opened.message();
  auto data = ZEPFLPreviewImageData::initWithPDFRep(
      std::make_shared<const platform::PdfDocument>(std::move(opened).value()), 0);
  data->setRequestImage(documentSettings().get());
  auto document = View::make(makeRect(0, 0, 2000, 2000));
  DrawListRecorder recorder;
  testing::internal::CaptureStderr();
  for (int time = 0; time < 2; ++time)
    data->drawPreviewWithView(recorder, document.get(), makeRect(0, 0, 612, 792));
  const std::string log = testing::internal::GetCapturedStderr();
  std::string shown;
  for (const auto& command : recorder.drawList())
    if (const auto* text = std::get_if<platform::ui::DrawText>(&command.primitive))
      shown += text->string + " ";
  const std::string reason = "page 1 took longer than 1 s, the budget for drawing one page";
  EXPECT_NE(shown.find(reason), std::string::npos) << shown;
  EXPECT_NE(log.find(reason), std::string::npos) << log;
  EXPECT_EQ(log.find(reason), log.rfind(reason)) << "logged once: " << log;
}

}  // namespace
}  // namespace pagearranger
