// A view's bounds apart from its frame: conversions through a flipped view
// zoomed 2x whose bounds start at (10, 20), backing coordinates, refused
// scales and bounds, the visible rectangle, hit testing and autoresizing.
// Expected values are worked by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/notification_center.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class FlippedView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

// A window 400 x 300 (y up). In it the flipped view F, frame (50, 60, 200,
// 100): its top edge is at window y 160. F shows bounds (10, 20, 100, 50),
// two points a unit. In F the y-up view C, frame (30, 40, 20, 10): F is
// flipped, so C's top is 40 units and its bottom 50 units below F's top.
struct Scene {
  Window window{Size{400, 300}};
  std::shared_ptr<FlippedView> f = make<FlippedView>(makeRect(50, 60, 200, 100));
  std::shared_ptr<View> c = View::make(makeRect(30, 40, 20, 10));
  Scene() {
    window.contentView()->addSubview(f);
    f->addSubview(c);
    EXPECT_TRUE(f->setBoundsSize(Size{100, 50}));
    EXPECT_TRUE(f->setBoundsOrigin(Point{10, 20}));
  }
};

void expectPoint(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(ViewGeometry, AFlippedViewZoomedTwiceConvertsPointsSizesAndRectsBothWays) {
  Scene s;
  EXPECT_EQ(s.f->bounds(), makeRect(10, 20, 100, 50));
  const struct {
    const char* what;
    Point inF;
    Point inWindow;
  } cases[] = {
      // The bounds origin is F's top-left corner.
      {"bounds origin", {10, 20}, {50, 160}},
      // 20 units right, 25 down: 40 and 50 points.
      {"inside", {30, 45}, {90, 110}},
      // The far corner of the bounds is the frame's bottom-right.
      {"far corner", {110, 70}, {250, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectPoint(s.f->convertPointToView(c.inF, nullptr), c.inWindow);
    expectPoint(s.f->convertPoint(c.inWindow, nullptr), c.inF);
    expectPoint(s.window.contentView()->convertPoint(c.inF, s.f.get()), c.inWindow);
  }
  // C's bottom-left is 50 units down F: window (50 + 20 * 2, 160 - 30 * 2).
  expectPoint(s.c->convertPointToView(Point{0, 0}, nullptr), Point{90, 100});
  // C's top-right: F (50, 40), window (50 + 40 * 2, 160 - 20 * 2).
  expectPoint(s.c->convertPointToView(Point{20, 10}, nullptr), Point{130, 120});
  // F (30, 45) lies 5 units above C's bottom (50), at C's left edge.
  expectPoint(s.c->convertPoint(Point{30, 45}, s.f.get()), Point{0, 5});
  expectPoint(s.f->convertPoint(Point{0, 5}, s.c.get()), Point{30, 45});

  // Sizes only scale, and stay positive across the flip.
  EXPECT_EQ(s.f->convertSizeToView(Size{10, 10}, nullptr), (Size{20, 20}));
  EXPECT_EQ(s.f->convertSize(Size{20, 20}, nullptr), (Size{10, 10}));
  // F's (20, 30, 10, 5) has corners at window (70, 140) and (90, 130).
  EXPECT_EQ(s.f->convertRectToView(makeRect(20, 30, 10, 5), nullptr), makeRect(70, 130, 20, 10));
  EXPECT_EQ(s.f->convertRect(makeRect(70, 130, 20, 10), nullptr), makeRect(20, 30, 10, 5));
}

TEST(ViewGeometry, AnInvertedTransformUndoesItAndAFlatOneHasNone) {
  using platform::ui::AffineTransform;
  // Scale by 2 and 4, turn a quarter counter-clockwise, move by (10, -6).
  const AffineTransform t = AffineTransform::scale(2, 4)
                                .then(AffineTransform::rotation(90))
                                .then(AffineTransform::translation(10, -6));
  const auto inverse = t.inverted();
  ASSERT_TRUE(inverse.has_value());
  // (3, 5) -> scaled (6, 20) -> turned (-20, 6) -> moved (-10, 0).
  const platform::ui::Point moved = t.apply({3, 5});
  EXPECT_NEAR(moved.x, -10, 1e-9);
  EXPECT_NEAR(moved.y, 0, 1e-9);
  const platform::ui::Point back = inverse->apply(moved);
  EXPECT_NEAR(back.x, 3, 1e-9);
  EXPECT_NEAR(back.y, 5, 1e-9);
  EXPECT_FALSE(AffineTransform::scale(0, 3).inverted().has_value());
  EXPECT_FALSE((AffineTransform{1, 2, 2, 4, 0, 0}).inverted().has_value());
  EXPECT_FALSE(AffineTransform::scale(1e308, 1e308).inverted().has_value());
}

TEST(ViewGeometry, BackingCoordinatesAreTheWindowsTimesItsScale) {
  Scene s;
  EXPECT_EQ(s.f->backingScaleFactor(), 1);
  ASSERT_TRUE(s.window.setBackingScaleFactor(2));
  // F (30, 45) is window (90, 110).
  expectPoint(s.f->convertPointToBacking(Point{30, 45}), Point{180, 220});
  expectPoint(s.f->convertPointFromBacking(Point{180, 220}), Point{30, 45});
  EXPECT_EQ(s.f->convertRectToBacking(makeRect(20, 30, 10, 5)), makeRect(140, 260, 40, 20));
  EXPECT_EQ(s.f->convertRectFromBacking(makeRect(140, 260, 40, 20)), makeRect(20, 30, 10, 5));
  for (double refused : {0.0, -1.0, kNotANumber, kInf})
    EXPECT_FALSE(s.window.setBackingScaleFactor(refused));
  EXPECT_EQ(s.window.backingScaleFactor(), 2);
}

TEST(ViewGeometry, ZoomIsFrameOverBoundsAndScalingShrinksTheBoundsOriginToo) {
  auto v = View::make(makeRect(0, 0, 200, 100));
  ASSERT_TRUE(v->setBoundsOrigin(Point{10, 20}));
  ASSERT_TRUE(v->scaleUnitSquareToSize(Size{2, 2}));
  EXPECT_EQ(v->bounds(), makeRect(5, 10, 100, 50));
  EXPECT_EQ(v->frame().width() / v->bounds().width(), 2);
  // Setting the bounds size to the frame size undoes the zoom; a frame
  // resize keeps it.
  ASSERT_TRUE(v->setBoundsSize(Size{200, 100}));
  ASSERT_TRUE(v->scaleUnitSquareToSize(Size{4, 2}));
  v->setFrameSize(Size{400, 200});
  EXPECT_EQ(v->bounds().size, (Size{100, 100}));
}

TEST(ViewGeometry, ZeroNegativeAndNonFiniteScalesAndBoundsAreRefused) {
  auto v = View::make(makeRect(0, 0, 200, 100));
  ASSERT_TRUE(v->setBoundsOrigin(Point{1, 2}));
  ASSERT_TRUE(v->setBoundsSize(Size{100, 50}));
  const Rect kept = v->bounds();
  int posted = 0;
  auto& centre = platform::NotificationCenter::defaultCenter();
  const auto token = centre.addObserver(kViewBoundsDidChangeNotification, v.get(),
                                        [&](const platform::Notification&) { ++posted; });
  for (Size bad : {Size{0, 10}, Size{10, 0}, Size{-1, 10}, Size{10, -1}, Size{kNotANumber, 10},
                   Size{10, kInf}}) {
    SCOPED_TRACE(::testing::Message() << bad.width << " x " << bad.height);
    EXPECT_FALSE(v->setBoundsSize(bad));
    EXPECT_FALSE(v->scaleUnitSquareToSize(bad));
  }
  for (Point bad : {Point{kNotANumber, 0}, Point{0, kInf}, Point{-kInf, 0}})
    EXPECT_FALSE(v->setBoundsOrigin(bad));
  // A scale that overflows (2 x 1e308) is no scale either.
  EXPECT_FALSE(v->scaleUnitSquareToSize(Size{1e308, 1e308}));
  EXPECT_EQ(v->bounds(), kept);
  EXPECT_EQ(posted, 0);
  // A frame without width shows no bounds at any scale.
  auto flat = View::make(makeRect(0, 0, 0, 10));
  EXPECT_FALSE(flat->setBoundsSize(Size{10, 10}));
  centre.removeObserver(token);
}

TEST(ViewGeometry, EachBoundsChangeIsPostedWithTheViewAsSender) {
  auto v = View::make(makeRect(0, 0, 200, 100));
  int posted = 0;
  auto& centre = platform::NotificationCenter::defaultCenter();
  const auto token = centre.addObserver(kViewBoundsDidChangeNotification, v.get(),
                                        [&](const platform::Notification&) { ++posted; });
  v->setBoundsOrigin(Point{0, 5});
  v->setBoundsOrigin(Point{0, 5});  // unchanged: not posted
  v->setBoundsSize(Size{100, 50});
  v->scaleUnitSquareToSize(Size{2, 2});
  v->setBoundsOrigin(Point{kNotANumber, 0});  // refused: not posted
  EXPECT_EQ(posted, 3);
  v->setPostsBoundsChangedNotifications(false);
  v->setBoundsOrigin(Point{1, 1});
  EXPECT_EQ(posted, 3);
  centre.removeObserver(token);
}

TEST(ViewGeometry, TheVisibleRectIsWhatTheSuperviewsLeave) {
  Window window(Size{400, 300});
  // Sticks out 50 points right and above the content view.
  auto v = View::make(makeRect(350, 250, 100, 100));
  window.contentView()->addSubview(v);
  EXPECT_EQ(v->visibleRect(), makeRect(0, 0, 50, 50));
  // Wholly outside: nothing.
  v->setFrameOrigin(Point{500, 0});
  EXPECT_EQ(v->visibleRect(), Rect{});
  // Zoomed 2x inside: the 50 x 50 points are 25 x 25 units.
  v->setFrameOrigin(Point{350, 250});
  ASSERT_TRUE(v->scaleUnitSquareToSize(Size{2, 2}));
  EXPECT_EQ(v->visibleRect(), makeRect(0, 0, 25, 25));
}

TEST(ViewGeometry, HitTestFindsTheDeepestShownViewUnderAWindowPoint) {
  Scene s;
  View* content = s.window.contentView();
  // C covers window x 90 … 130, y 100 … 120; F x 50 … 250, y 60 … 160.
  EXPECT_EQ(content->hitTest(Point{100, 110}), s.c.get());
  EXPECT_EQ(content->hitTest(Point{60, 150}), s.f.get());
  EXPECT_EQ(content->hitTest(Point{10, 10}), content);
  EXPECT_EQ(content->hitTest(Point{500, 10}), nullptr);
  s.c->setHidden(true);
  EXPECT_EQ(content->hitTest(Point{100, 110}), s.f.get());
}

class RecordingView : public View {
 public:
  using View::View;
  void resizeWithOldSuperviewSize(Size old) override {
    oldSizes.push_back(old);
    View::resizeWithOldSuperviewSize(old);
  }
  std::vector<Size> oldSizes;
};

TEST(ViewGeometry, AutoresizingSharesASuperviewsGrowthAmongTheFlexibleParts) {
  // The superview grows from 200 x 100 to 260 x 160: 60 more each way.
  const struct {
    unsigned mask;
    Rect expected;
  } cases[] = {
      {Autoresizing::NotSizable, makeRect(20, 10, 100, 50)},
      {Autoresizing::WidthSizable, makeRect(20, 10, 160, 50)},
      {Autoresizing::MinXMargin, makeRect(80, 10, 100, 50)},
      {Autoresizing::MinXMargin | Autoresizing::WidthSizable | Autoresizing::MaxXMargin,
       makeRect(40, 10, 120, 50)},
      {Autoresizing::MinXMargin | Autoresizing::WidthSizable, makeRect(50, 10, 130, 50)},
      {Autoresizing::MinYMargin | Autoresizing::HeightSizable, makeRect(20, 40, 100, 80)},
      {Autoresizing::MaxYMargin, makeRect(20, 10, 100, 50)},
      {Autoresizing::WidthSizable | Autoresizing::HeightSizable, makeRect(20, 10, 160, 110)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    auto parent = View::make(makeRect(0, 0, 200, 100));
    auto child = make<RecordingView>(makeRect(20, 10, 100, 50));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    parent->setFrameSize(Size{260, 160});
    EXPECT_EQ(child->frame(), c.expected);
    ASSERT_EQ(child->oldSizes.size(), 1u);
    EXPECT_EQ(child->oldSizes[0], (Size{200, 100}));
  }
  // A superview that does not resize its subviews leaves them.
  auto parent = View::make(makeRect(0, 0, 200, 100));
  auto child = make<RecordingView>(makeRect(20, 10, 100, 50));
  child->setAutoresizingMask(Autoresizing::WidthSizable);
  parent->addSubview(child);
  parent->setAutoresizesSubviews(false);
  parent->setFrameSize(Size{260, 160});
  EXPECT_EQ(child->frame(), makeRect(20, 10, 100, 50));
  EXPECT_TRUE(child->oldSizes.empty());
}

}  // namespace
