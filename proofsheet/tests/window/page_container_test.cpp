// The page container of the preview window, headless: zoom limits and fit
// modes, where the page views go, the container's size and bounds origin,
// the roll picture and cut-line markers, the page views' drawing, the
// rulers of the page scroll view and the toolbar items' validation. Every
// expected number is worked out by hand in the comments.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pagekit/layout_scroll_view.h"
#include "pagekit/view_toolbar_item.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/document.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"
#include "proofsheet/window/page_container.h"

namespace proofsheet {
namespace {

using platform::ui::ClipView;
using platform::ui::DrawCommand;
using platform::ui::DrawImage;
using platform::ui::DrawList;
using platform::ui::FillRect;
using platform::ui::GraphicsContext;
using platform::ui::makeRect;
using platform::ui::RGBAColour;
using platform::ui::View;

constexpr double kA4Height = 841.8897637795276;
constexpr double kA4Width = 595.2755905511812;
constexpr RGBAColour kInk{1, 0, 0, 1};

// A page source whose answers the test sets; unset answers stay unanswered.
struct TableSource : BaseViewPageSource {
  std::optional<std::int64_t> pages, direction, type, margin, cutType;
  std::optional<Size> paper, zoomBase;
  std::optional<Point> trans;
  std::optional<std::vector<float>> cuts;
  bool draws = false;
  bool drawsBase = false;
  std::vector<std::string> calls;

  std::optional<std::int64_t> numberOfPagesInBaseView(View&) override { return pages; }
  std::optional<std::int64_t> paperDirectionInBaseView(View&) override { return direction; }
  std::optional<Size> paperSizeInBaseView(View&) override { return paper; }
  std::optional<Size> zoomBaseSizeInBaseView(View&) override { return zoomBase; }
  std::optional<std::int64_t> paperType() override {
    calls.push_back("paperType");
    return type;
  }
  bool drawsPages() const override { return draws; }
  void drawPage(View&, std::int64_t page, Rect dirty, GraphicsContext& context) override {
    calls.push_back("page " + std::to_string(page));
    context.fillRect(FillRect{dirty, kInk});
  }
  bool drawsOnBaseView() const override { return drawsBase; }
  void drawBaseView(View&, Rect, GraphicsContext&) override { calls.push_back("base"); }
  std::optional<std::int64_t> marginType() override { return margin; }
  std::optional<Point> transPoint() override { return trans; }
  std::optional<std::vector<float>> cutlinePositions() override { return cuts; }
  std::optional<std::int64_t> cutlineType() override { return cutType; }
  bool updateCurrentPageWithView(View&) override {
    calls.push_back("scrolled");
    return true;
  }
};

std::shared_ptr<TableSource> cutSheets(std::int64_t pages, Size paper) {
  auto source = std::make_shared<TableSource>();
  source->pages = pages;
  source->paper = paper;
  source->type = kCutSheets;
  source->draws = true;
  return source;
}

std::shared_ptr<TableSource> roll(Size paper) {
  auto source = cutSheets(1, paper);
  source->type = kRollPaper;
  return source;
}

// A page scroll view of 1000 x 800 points without scrollers (its clip
// view is as large) holding the container; with rulers when asked (each
// 16 points thick, taken from the clip view).
struct PageWindow {
  explicit PageWindow(std::shared_ptr<BaseViewPageSource> source, bool rulers = false) {
    if (rulers) scrollView->awakeFromNib();
    scrollView->setDocumentView(container);
    container->awakeFromNib();
    container->setDocData(std::move(source));
    container->reloadData();
  }
  ClipView& clip() const { return *scrollView->contentView(); }
  std::shared_ptr<ZEPCOMScrollView> scrollView =
      std::make_shared<ZEPCOMScrollView>(makeRect(0, 0, 1000, 800));
  std::shared_ptr<ZEPPVBaseView> container = std::make_shared<ZEPPVBaseView>();
};

void expectRect(const Rect& expected, const Rect& actual, double tolerance = 1e-6) {
  EXPECT_NEAR(expected.minX(), actual.minX(), tolerance);
  EXPECT_NEAR(expected.minY(), actual.minY(), tolerance);
  EXPECT_NEAR(expected.width(), actual.width(), tolerance);
  EXPECT_NEAR(expected.height(), actual.height(), tolerance);
}

template <class T>
std::vector<const T*> commandsOf(const DrawList& list) {
  std::vector<const T*> found;
  for (const DrawCommand& command : list)
    if (const auto* primitive = std::get_if<T>(&command.primitive)) found.push_back(primitive);
  return found;
}

// --- zoom ------------------------------------------------------------------------------------

TEST(PageContainerZoom, aRatioIsClampedToTheLimits) {
  const struct {
    double asked, expected;
  } cases[] = {{5, 10}, {2000, 1600}, {10, 10}, {1600, 1600}, {150, 150}};
  for (const auto& c : cases) {
    PageWindow window(cutSheets(1, Size{100, 200}));
    window.container->setZoomRatio(c.asked);
    EXPECT_NEAR(window.container->zoomRatio(), c.expected, 1e-9) << c.asked;
    // The ratio is the frame's scale of the bounds.
    EXPECT_NEAR(window.container->bounds().width() * c.expected / 100,
                window.container->frame().width(), 1e-6);
  }
}

TEST(PageContainerZoom, theZoomCommandsStepBy50AndTheViewClamps) {
  // The preview window's limits: 1 to 400 percent. Zoom out stops at 10
  // itself (40 - 50 would be -10, which the view would raise to 1 only).
  const struct {
    const char* command;
    double from, expected;
  } cases[] = {{"out", 40, 10}, {"out", 60, 10}, {"out", 11, 10}, {"out", 100, 50},
               {"in", 100, 150}, {"in", 380, 400}, {"in", 400, 400}};
  for (const auto& c : cases) {
    PageWindow window(cutSheets(1, Size{100, 200}));
    window.container->setMinZoomRatio(1);
    window.container->setMaxZoomRatio(400);
    window.container->setZoomRatio(c.from);
    const double current = window.container->zoomRatio();
    window.container->setZoomRatio(std::string(c.command) == "in" ? zoomInRatio(current)
                                                                   : zoomOutRatio(current));
    window.container->zoomUpdate();
    EXPECT_NEAR(window.container->zoomRatio(), c.expected, 1e-9) << c.command << " " << c.from;
  }
  // A ratio asked for is at least 10 and changes nothing when it rounds as
  // the current one does.
  const struct {
    double current, asked;
    std::optional<double> expected;
  } asked[] = {{100, 7, 10},          {100, 100.4, std::nullopt}, {100, 100.6, 100.6},
               {79.58, 80.4, std::nullopt}, {10, 7, std::nullopt},  {50, 400, 400}};
  for (const auto& a : asked)
    EXPECT_EQ(askedZoomRatio(a.current, a.asked), a.expected) << a.current << " " << a.asked;
}

TEST(PageContainerZoom, theFitModesFitTheZoomBaseIntoTheClipView) {
  // Clip view 1000 x 800, pages centred (alignment 2) at the top
  // (alignment 0), margins left and right 30, top 30, bottom 100 (roll):
  // room 1000 - 60 = 940 wide, 800 - 30 - 100 = 670 high.
  const struct {
    const char* name;
    std::optional<Size> zoomBase;
    std::int64_t mode;
    double expected;
  } cases[] = {
      // A4 by default: the height limits, 670 / 841.89 = 79.58 %.
      {"whole A4", std::nullopt, 2, 670 / kA4Height * 100},
      // The width alone: 940 / 595.28 = 157.91 %.
      {"A4 width", std::nullopt, 1, 940 / kA4Width * 100},
      // A base of 1000 x 400: the width limits, 94 %.
      {"wide base", Size{1000, 400}, 2, 94},
  };
  for (const auto& c : cases) {
    auto source = std::make_shared<TableSource>();
    source->pages = 1;
    source->type = kRollPaper;
    source->draws = true;
    source->zoomBase = c.zoomBase;
    PageWindow window(source);
    // The one-off fit of the window's initial zoom: the mode, then free.
    window.container->setZoomModeFlag(c.mode);
    window.container->zoomUpdate();
    window.container->setZoomModeFlag(0);
    window.container->zoomUpdate();
    EXPECT_NEAR(window.container->zoomRatio(), c.expected, 1e-6) << c.name;
  }
  PageWindow window(roll(Size{kA4Width, kA4Height}));
  window.container->setZoomModeFlag(2);
  window.container->zoomUpdate();
  EXPECT_NEAR(window.container->zoomRatio(), 79.6, 0.05);
}

TEST(PageContainerZoom, theFrameAndBoundsOriginKeepTheMarginsRoundThePages) {
  // Three cut sheets 100 x 200, gap 16: their union is 100 x 632.
  const struct {
    const char* name;
    double zoom;
    std::optional<std::int64_t> margin;
    std::optional<Point> trans;
    Size frame;
    Point origin;
  } cases[] = {
      // 100 %: at least 100 + 60 by 632 + 30 + 30, so the clip view's
      // 1000 x 800; centred: x = 50 - 1000/2, y = -30 (the top margin).
      {"100 %", 100, std::nullopt, std::nullopt, {1000, 800}, {-450, -30}},
      // 200 %: 1264 + 60 high; bounds 500 wide: x = 50 - 250; the top
      // margin is 15 page points.
      {"200 %", 200, std::nullopt, std::nullopt, {1000, 1324}, {-200, -15}},
      // Borderless (margin type 1) with the offset (10, 20) at 100 %: the
      // frame grows by 4 x 10 and 20, the origin moves back by the offset;
      // the bounds are 1040 wide: x = 50 - 520 - 10.
      {"borderless", 100, 1, Point{10, 20}, {1040, 820}, {-480, -50}},
  };
  for (const auto& c : cases) {
    auto source = cutSheets(3, Size{100, 200});
    source->margin = c.margin;
    source->trans = c.trans;
    PageWindow window(source);
    window.container->setZoomRatio(c.zoom);
    window.container->zoomUpdate();
    EXPECT_EQ(window.container->frame().size, c.frame) << c.name;
    EXPECT_EQ(window.container->bounds().origin, c.origin) << c.name;
  }
}

// --- page views ------------------------------------------------------------------------------

TEST(PageContainerPages, pageViewsFollowOneAnotherWithTheirGap) {
  const struct {
    const char* name;
    bool draws;
    std::int64_t type;
    std::int64_t direction;
    std::vector<Point> origins;
    Size size;
    double bottomMargin;
  } cases[] = {
      {"cut sheets", true, kCutSheets, 0, {{0, 0}, {0, 216}, {0, 432}}, {100, 200}, 30},
      {"roll paper", true, kRollPaper, 0, {{0, 0}, {0, 230}, {0, 460}}, {100, 200}, 100},
      // A source that draws no pages is not asked for its paper type.
      {"not drawing", false, kRollPaper, 0, {{0, 0}, {0, 216}, {0, 432}}, {100, 200}, 30},
      // Side by side: the page size turned, the gap to the right.
      {"side by side", true, kCutSheets, 1, {{0, 0}, {216, 0}, {432, 0}}, {200, 100}, 30},
  };
  for (const auto& c : cases) {
    auto source = cutSheets(3, Size{100, 200});
    source->draws = c.draws;
    source->type = c.type;
    source->direction = c.direction;
    PageWindow window(source);
    const auto pages = window.container->pageViews();
    ASSERT_EQ(pages.size(), c.origins.size()) << c.name;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i]->frame(), (Rect{c.origins[i], c.size})) << c.name << " page " << i;
      EXPECT_EQ(pages[i]->page(), static_cast<std::int64_t>(i) + 1) << c.name;
      EXPECT_EQ(pages[i]->pageData(), source.get()) << c.name;
    }
    EXPECT_EQ(window.container->margins().bottom, c.bottomMargin) << c.name;
    if (!c.draws) {
      EXPECT_EQ(std::count(source->calls.begin(), source->calls.end(), "paperType"), 0);
    }
  }
}

TEST(PageContainerPages, anEmptySourceHasNoPagesNoPaperAndNoRulerClient) {
  PageWindow window(std::make_shared<TableSource>(), /*rulers=*/true);
  EXPECT_TRUE(window.container->pageViews().empty());
  EXPECT_EQ(window.container->containRect(), Rect{});
  EXPECT_EQ(window.container->roolContentRect(), Rect{});
  EXPECT_EQ(window.container->roolImageRect(), Rect{});
  EXPECT_EQ(window.container->rulerClient(), nullptr);
}

TEST(PageContainerPages, fewerPagesRemoveTheLastViewsAndMoveTheRulerClient) {
  const struct {
    std::size_t client;  // index of the page view the rulers measure
    std::size_t expected;
  } cases[] = {{4, 0}, {2, 0}, {1, 1}};
  for (const auto& c : cases) {
    auto source = cutSheets(5, Size{100, 200});
    PageWindow window(source, /*rulers=*/true);
    auto pages = window.container->pageViews();
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(window.container->rulerClient(), pages[0]);
    window.container->setRulerClient(pages[c.client]);
    const View* expected = pages[c.expected];
    source->pages = 2;
    window.container->reloadData();
    pages = window.container->pageViews();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->page(), 1);
    EXPECT_EQ(pages[1]->page(), 2);
    EXPECT_EQ(window.container->rulerClient(), expected) << "client " << c.client;
    EXPECT_EQ(window.scrollView->horizontalRulerView()->clientView(), expected);
  }
  auto source = cutSheets(2, Size{100, 200});
  PageWindow window(source, /*rulers=*/true);
  source->pages = 0;
  window.container->reloadData();
  EXPECT_EQ(window.container->rulerClient(), nullptr);
}

TEST(PageContainerPages, aPageViewDrawsAsItsPaperTypeSays) {
  const Rect dirty = makeRect(10, 20, 30, 40);
  // Cut sheets: white under the page; roll paper: the page clipped above
  // the picture's room (clip view 800 high, so 740 of it); other types and
  // sources that draw no pages: nothing.
  const struct {
    const char* name;
    bool draws;
    std::int64_t type;
    std::vector<std::string> calls;
    std::size_t fills;  // white, then the page's ink
  } cases[] = {
      {"cut sheet", true, kCutSheets, {"page 1"}, 2},
      {"roll", true, kRollPaper, {"page 1"}, 1},
      {"other type", true, 3, {}, 0},
      {"not drawing", false, kCutSheets, {}, 0},
  };
  for (const auto& c : cases) {
    auto source = cutSheets(1, Size{600, 2000});
    source->draws = c.draws;
    source->type = c.type;
    PageWindow window(source);
    ZEPPVPageView* page = window.container->pageViews().at(0);
    source->calls.clear();
    const DrawList list = page->displayRectIgnoringSubviews(dirty);
    std::vector<std::string> drawn;
    for (const auto& call : source->calls)
      if (call != "paperType") drawn.push_back(call);
    EXPECT_EQ(drawn, c.calls) << c.name;
    const auto fills = commandsOf<FillRect>(list);
    ASSERT_EQ(fills.size(), c.fills) << c.name;
    if (c.fills == 2) {
      EXPECT_EQ(fills[0]->rect, dirty);
      EXPECT_EQ(fills[0]->colour, kPaperWhite);
    }
    if (c.type == kRollPaper && c.draws) {
      // The clip view shows page points -450 .. 550 across and -30 .. 770
      // down (100 %, centred, top margin 30); less 60 at the bottom, in
      // the page view (at 0, 0): down to 710.
      ASSERT_NE(list.at(0).clip, nullptr);
      bool found = false;
      for (const auto& path : *list.at(0).clip)
        found = found || (path.isRect && path.rect == makeRect(-200, -30, 1000, 740));
      EXPECT_TRUE(found) << "the roll's clip";
    }
  }
}

// --- roll paper ------------------------------------------------------------------------------

TEST(PageContainerRoll, thePictureStaysTwelvePointsAboveTheVisibleBottom) {
  // A roll 600 wide: at 100 % the clip view shows x -200 .. 800 (centred).
  const struct {
    double zoom;
    Point scrolledTo;  // the clip view's bounds origin
  } cases[] = {{100, {0, 0}}, {100, {0, 500}}, {200, {0, 1000}}};
  for (const auto& c : cases) {
    PageWindow window(roll(Size{600, 2000}));
    window.container->setZoomRatio(c.zoom);
    window.container->zoomUpdate();
    window.clip().scrollToPoint(c.scrolledTo);
    const Rect shown = window.clip().bounds();
    const Rect paper = window.container->convertRectToView(window.container->roolContentRect(),
                                                           &window.clip());
    const Rect picture =
        window.container->convertRectToView(window.container->roolImageRect(), &window.clip());
    // In the clip view (screen points): the paper's x, 60 above the
    // visible bottom, 24 wider than the paper, 48 high.
    expectRect(makeRect(paper.minX(), shown.maxY() - 60, paper.width() + 24, 48), picture);
    EXPECT_NEAR(paper.width(), 600 * c.zoom / 100, 1e-9);
  }
}

TEST(PageContainerRoll, theContainerDrawsGreyShadowPaperAndThePicture) {
  // A roll 600 x 2000 at 100 %: the container's bounds start at (-200,
  // -30) and the clip view is 800 high, so the picture's top is at
  // 770 - 60 = 710 and the paper is cut there: (0, 0, 600, 710).
  auto source = roll(Size{600, 2000});
  source->drawsBase = true;
  PageWindow window(source);
  ZEPPVBaseView& container = *window.container;
  auto pixel = [](std::uint8_t grey) {
    return platform::ui::Image::fromPixels(
        platform::PixelBuffer(1, 1, platform::PixelFormat::RGBA8, grey));
  };
  container.setRollImages({pixel(1), pixel(2), pixel(3)});
  const Rect dirty = container.visibleRect();
  expectRect(makeRect(-200, -30, 1000, 800), dirty);
  const DrawList list = container.displayRectIgnoringSubviews(dirty);

  const auto fills = commandsOf<FillRect>(list);
  ASSERT_EQ(fills.size(), 3u);
  const auto expectFill = [](const FillRect& fill, Rect rect, RGBAColour colour) {
    expectRect(rect, fill.rect);
    EXPECT_EQ(fill.colour, colour);
  };
  expectFill(*fills[0], dirty, kContainerGrey);
  // The shadow: one screen point right and down.
  expectFill(*fills[1], makeRect(1, 1, 600, 710), kPaperShadow);
  expectFill(*fills[2], makeRect(0, 0, 600, 710), kPaperWhite);
  for (const DrawCommand& command : list) {
    const auto* fill = std::get_if<FillRect>(&command.primitive);
    if (fill != nullptr && fill != fills[0]) {
      EXPECT_FALSE(command.antialias) << "shadow and paper are drawn without antialiasing";
    }
  }
  EXPECT_NE(std::find(source->calls.begin(), source->calls.end(), "base"), source->calls.end());

  // The picture (0, 710, 624, 48): centre piece over 5 .. 607, the left
  // 0 .. 8, the right 600 .. 624, at one unit a screen point.
  const auto images = commandsOf<DrawImage>(list);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0]->source, makeRect(0, 0, 2, 48));
  EXPECT_EQ(images[0]->destination, makeRect(5, 0, 602, 48));
  EXPECT_EQ(images[1]->destination, makeRect(0, 0, 8, 48));
  EXPECT_EQ(images[2]->source, makeRect(0, 0, 24, 48));
  EXPECT_EQ(images[2]->destination, makeRect(600, 0, 24, 48));
  for (const DrawCommand& command : list) {
    if (!std::holds_alternative<DrawImage>(command.primitive)) continue;
    EXPECT_EQ(command.ctm.apply(Point{0, 0}), (Point{0, 710}));
    EXPECT_EQ(command.ctm.apply(Point{1, 1}), (Point{1, 711}));
  }
}

TEST(PageContainerRoll, noMarkerWithinTenScreenPointsOfThePapersEnd) {
  // The paper ends at 500 (view units). At 100 % ten screen points are ten
  // units, at 200 % five: a cut at m gets a marker while 500 > m + s.
  const std::vector<float> cuts{100, 489, 490, 494, 495, 600};
  const struct {
    double zoom;
    std::vector<double> marked;
  } cases[] = {{100, {100, 489}}, {200, {100, 489, 490, 494}}};
  for (const auto& c : cases) {
    auto source = roll(Size{600, 2000});
    source->cuts = cuts;
    source->cutType = 1;
    PageWindow window(source);
    window.container->setZoomRatio(c.zoom);
    window.container->zoomUpdate();
    window.container->setCutlineImages(
        {platform::ui::Image::fromPixels(platform::PixelBuffer(20, 20, platform::PixelFormat::RGBA8)),
         platform::ui::Image::fromPixels(platform::PixelBuffer(20, 20, platform::PixelFormat::RGBA8)),
         platform::ui::Image::fromPixels(platform::PixelBuffer(20, 20, platform::PixelFormat::RGBA8))});
    platform::ui::DrawListRecorder recorder;
    window.container->drawCutlineIcon(recorder, makeRect(0, 0, 600, 500));
    const auto images = commandsOf<DrawImage>(recorder.drawList());
    ASSERT_EQ(images.size(), c.marked.size()) << c.zoom;
    const double s = 10 * 100 / c.zoom;
    for (std::size_t i = 0; i < images.size(); ++i) {
      // 20 screen points square, centred on the cut, 5 to 25 points left.
      expectRect(makeRect(-2.5 * s, c.marked[i] - s, 2 * s, 2 * s), images[i]->destination);
      EXPECT_EQ(images[i]->source, makeRect(0, 0, 20, 20));
    }
  }
}

TEST(PageContainerRoll, theCutLineTypeChoosesTheMarker) {
  // Markers told apart by their grey: 1 the cut, 2 no cut, 3 a printed line.
  const struct {
    std::optional<std::int64_t> type;
    std::optional<std::vector<float>> cuts;
    int grey;  // -1: no marker
  } cases[] = {{1, std::vector<float>{100}, 30}, {2, std::vector<float>{100}, 10},
               {3, std::vector<float>{100}, 20}, {0, std::vector<float>{100}, -1},
               {4, std::vector<float>{100}, -1}, {std::nullopt, std::vector<float>{100}, -1},
               {1, std::nullopt, -1}};
  for (const auto& c : cases) {
    auto source = roll(Size{600, 2000});
    source->cuts = c.cuts;
    source->cutType = c.type;
    PageWindow window(source);
    const auto marker = [](std::uint8_t grey) {
      return platform::ui::Image::fromPixels(
          platform::PixelBuffer(20, 20, platform::PixelFormat::RGBA8, grey));
    };
    window.container->setCutlineImages({marker(10), marker(20), marker(30)});
    platform::ui::DrawListRecorder recorder;
    window.container->drawCutlineIcon(recorder, makeRect(0, 0, 600, 500));
    const auto images = commandsOf<DrawImage>(recorder.drawList());
    if (c.grey < 0) {
      EXPECT_TRUE(images.empty()) << c.type.value_or(-1);
    } else {
      ASSERT_EQ(images.size(), 1u);
      EXPECT_EQ(images[0]->pixels.bytes()[0], c.grey);
    }
  }
}

TEST(PageContainerRoll, scrollingTellsTheSource) {
  auto source = roll(Size{600, 2000});
  PageWindow window(source, /*rulers=*/true);
  source->calls.clear();
  window.container->displayRectIgnoringSubviews(window.container->visibleRect());
  ASSERT_FALSE(window.container->needsDisplay());
  window.clip().scrollToPoint(Point{0, 300});
  EXPECT_NE(std::find(source->calls.begin(), source->calls.end(), "scrolled"), source->calls.end());
  EXPECT_TRUE(window.container->needsDisplay());
}

// --- rulers ----------------------------------------------------------------------------------

TEST(PageScrollViewRulers, theUnitsAndRulersOfThePageScrollView) {
  PageWindow window(cutSheets(1, Size{100, 200}), /*rulers=*/true);
  const struct {
    const char* name;
    double points;
  } units[] = {{"Ruler_mm", 72 / 25.4}, {"Ruler_in", 72}};
  for (const auto& u : units) {
    const auto unit = platform::ui::RulerView::unitNamed(u.name);
    ASSERT_TRUE(unit) << u.name;
    EXPECT_DOUBLE_EQ(unit->pointsPerUnit, u.points);
    EXPECT_EQ(unit->stepUpCycle, (std::vector<double>{5, 2}));
    EXPECT_EQ(unit->stepDownCycle, (std::vector<double>{0.5, 0.2}));
  }
  auto* horizontal = window.scrollView->horizontalRulerView();
  auto* vertical = window.scrollView->verticalRulerView();
  ASSERT_NE(dynamic_cast<ZEPCOMLayoutRulerView*>(horizontal), nullptr);
  ASSERT_NE(dynamic_cast<ZEPCOMLayoutRulerView*>(vertical), nullptr);
  EXPECT_TRUE(window.scrollView->rulersVisible());
  for (auto* ruler : {horizontal, vertical}) {
    EXPECT_EQ(ruler->reservedThicknessForMarkers(), 0);
    EXPECT_EQ(ruler->measurementUnits(), "Ruler_mm");
  }
  window.scrollView->setRulerMeasurementUnits("Ruler_in");
  window.scrollView->setRulerMeasurementUnits("");
  EXPECT_EQ(horizontal->measurementUnits(), "Ruler_in");
  EXPECT_EQ(vertical->measurementUnits(), "Ruler_in");
}

TEST(PageScrollViewRulers, theRulersMeasureThePageAndShadeWhatLiesBeyond) {
  // One page 100 x 1000 at 100 %. The rulers (16 thick) leave the clip
  // view 984 x 784, so the page is centred at x (984 - 100) / 2 = 442 of it
  // and starts 30 below its top; it runs past the vertical ruler's end.
  // Scrolled to y 30 the page starts at the vertical ruler's start:
  // nothing is shaded before it.
  const struct {
    const char* name;
    Point scrolledTo;
    double horizontalStart, verticalStart;
  } cases[] = {{"at the top", {0, 0}, 442, 30}, {"page at the start", {0, 30}, 442, 0}};
  for (const auto& c : cases) {
    PageWindow window(cutSheets(1, Size{100, 1000}), /*rulers=*/true);
    window.clip().scrollToPoint(c.scrolledTo);
    ASSERT_EQ(window.clip().bounds().origin, c.scrolledTo);
    auto* horizontal = dynamic_cast<ZEPCOMLayoutRulerView*>(window.scrollView->horizontalRulerView());
    auto* vertical = dynamic_cast<ZEPCOMLayoutRulerView*>(window.scrollView->verticalRulerView());
    ASSERT_EQ(horizontal->bounds().width(), 984);
    ASSERT_EQ(vertical->bounds().height(), 784);
    const struct {
      ZEPCOMLayoutRulerView* ruler;
      double start, length, rulerLength;
    } rulers[] = {{horizontal, c.horizontalStart, 100, 984}, {vertical, c.verticalStart, 1000, 784}};
    for (const auto& r : rulers) {
      const Rect b = r.ruler->bounds();
      const DrawList list = r.ruler->displayRectIgnoringSubviews(b);
      // The zero mark at the page's corner.
      EXPECT_DOUBLE_EQ(r.ruler->originOffset(), r.start) << c.name;
      std::vector<Rect> shaded;
      for (const auto* fill : commandsOf<FillRect>(list))
        if (fill->colour == kRulerShade) shaded.push_back(fill->rect);
      const bool across = r.ruler == horizontal;
      const auto part = [&](double from, double to) {
        return across ? makeRect(from, b.minY(), to - from, b.height())
                      : makeRect(b.minX(), from, b.width(), to - from);
      };
      std::vector<Rect> expected;
      if (r.start > 0) expected.push_back(part(0, r.start));
      if (r.start + r.length < r.rulerLength) expected.push_back(part(r.start + r.length, r.rulerLength));
      EXPECT_EQ(shaded, expected) << c.name << (across ? " horizontal" : " vertical");
    }
  }
}

TEST(PageScrollViewRulers, aRulerWithoutClientShadesNothing) {
  PageWindow window(std::make_shared<TableSource>(), /*rulers=*/true);
  auto* ruler = window.scrollView->horizontalRulerView();
  ASSERT_EQ(ruler->clientView(), nullptr);
  const DrawList list = ruler->displayRectIgnoringSubviews(ruler->bounds());
  for (const auto* fill : commandsOf<FillRect>(list)) EXPECT_NE(fill->colour, kRulerShade);
}

// --- resources -------------------------------------------------------------------------------

TEST(PreviewResources, theContainersPicturesAndTheUnitsComeFromTheApplicationsBundle) {
  auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
  ASSERT_TRUE(bundle.ok()) << bundle.message();
  platform::Bundle::setMainBundle(std::move(bundle).value());
  ZEPPVBaseView container;
  container.loadImages();
  const struct {
    const char* name;
    std::shared_ptr<platform::ui::Image> image;
    Size size;
  } pictures[] = {
      {"IMG_RollLeft", container.rollImages().left, {8, 48}},
      {"IMG_RollCenter", container.rollImages().center, {2, 48}},
      {"IMG_RollRight", container.rollImages().right, {24, 48}},
      {"IMG_RollCutNone", container.cutlineImages().none, {20, 20}},
      {"IMG_RollCutLine", container.cutlineImages().print, {20, 20}},
      {"IMG_RollCut", container.cutlineImages().byDefault, {20, 20}},
      {"TB_ZoomPlus", platform::ui::Image::named("TB_ZoomPlus"), {32, 32}},
      {"TB_ZoomMinus", platform::ui::Image::named("TB_ZoomMinus"), {32, 32}},
      {"TB_ZoomRoll", platform::ui::Image::named("TB_ZoomRoll"), {32, 32}},
      {"TB_ZoomWhole", platform::ui::Image::named("TB_ZoomWhole"), {32, 32}},
      {"TB_Help", platform::ui::Image::named("TB_Help"), {32, 32}},
  };
  for (const auto& p : pictures) {
    ASSERT_NE(p.image, nullptr) << p.name;
    EXPECT_EQ(p.image->size(), p.size) << p.name;
  }
  // The rulers' unit abbreviations are the bundle's texts.
  ZEPCOMScrollView::registerRulerUnits();
  EXPECT_EQ(platform::ui::RulerView::unitNamed("Ruler_mm")->abbreviation, "mm");
  EXPECT_EQ(platform::ui::RulerView::unitNamed("Ruler_in")->abbreviation, "in");
  platform::Bundle::setMainBundle(nullptr);
}

// --- toolbar items ---------------------------------------------------------------------------

class Validating : public platform::ui::Responder {
 public:
  explicit Validating(bool answer) : answer_(answer) { addAction("zoomIn:", [](Object*) {}); }
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem&) override { return answer_; }

 private:
  bool answer_;
};

class PrintingDocument : public platform::ui::Document {
 public:
  explicit PrintingDocument(bool answer) : answer_(answer) { addAction("runPrint:", [](Object*) {}); }
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem&) override { return answer_; }

 private:
  bool answer_;
};

TEST(PreviewToolbarItem, anItemWithAViewValidatesEachControlByItsTarget) {
  platform::ui::Application::shared().reset();
  const struct {
    const char* name;
    std::string action;
    std::optional<bool> target;    // a target that has the action, answering this
    std::optional<bool> document;  // the window's document, answering this
    bool enabled;
  } cases[] = {
      {"target agrees", "zoomIn:", true, std::nullopt, true},
      {"target refuses", "zoomIn:", false, std::nullopt, false},
      {"document agrees", "runPrint:", std::nullopt, true, true},
      {"document refuses", "runPrint:", std::nullopt, false, false},
      {"nobody has it", "zoomOut:", std::nullopt, true, false},
      {"no document", "runPrint:", std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto window = std::make_shared<platform::ui::Window>(Size{300, 100});
    auto controller = std::make_shared<platform::ui::WindowController>(window);
    PrintingDocument document(c.document.value_or(false));
    if (c.document) controller->setDocument(&document);
    Validating target(c.target.value_or(false));
    auto holder = View::make(makeRect(0, 0, 100, 30));
    auto button = std::make_shared<platform::ui::Button>(makeRect(0, 0, 40, 20));
    button->setAction(c.action);
    if (c.target) button->setTarget(&target);
    button->setEnabled(!c.enabled);
    holder->addSubview(button);
    window->contentView()->addSubview(holder);
    ZEPPVViewToolbarItem item("PVToolbarZoomItem");
    item.setView(holder);
    item.validate();
    EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
    holder->removeFromSuperview();
  }
  // Without a view the item itself is validated: by its action's target.
  Validating refusing(false);
  ZEPPVViewToolbarItem item("PVToolbarZoomInItem");
  item.setAction("zoomIn:");
  item.setTarget(&refusing);
  item.validate();
  EXPECT_FALSE(item.isEnabled());
}

}  // namespace
}  // namespace proofsheet
