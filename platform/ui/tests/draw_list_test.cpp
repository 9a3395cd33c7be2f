// Draw lists: where the commands of a view tree land (transform, clip,
// view), the graphics state stack, dropped non-finite commands, gradient
// axes, redisplay marks and images drawn into a list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform::ui;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A view that draws what its test gives it.
class Sketch : public View {
 public:
  explicit Sketch(Rect frame, bool flipped = false) : View(frame), flipped_(flipped) {}
  bool isFlipped() const override { return flipped_; }
  void drawRect(GraphicsContext& context, Rect dirty) override {
    dirtyRects.push_back(dirty);
    if (draw) draw(context);
  }
  std::function<void(GraphicsContext&)> draw;
  std::vector<Rect> dirtyRects;

 private:
  bool flipped_;
};

std::shared_ptr<Sketch> sketch(Rect frame, bool flipped, Rect fill) {
  auto view = std::make_shared<Sketch>(frame, flipped);
  view->draw = [fill](GraphicsContext& context) { context.fillRect(FillRect{fill, {}}); };
  return view;
}

std::vector<Rect> clipRects(const DrawCommand& command) {
  std::vector<Rect> rects;
  if (command.clip)
    for (const ClipPath& path : *command.clip) {
      EXPECT_TRUE(path.isRect);
      rects.push_back(path.rect);
    }
  return rects;
}

// A y-up window content of 200 x 100 holds a flipped view at (10, 20),
// 50 x 40 (top edge at y 60), which holds a y-up view at (5, 5) from its top
// left, 20 x 10: its lower-left corner is 15 below the flipped view's top,
// at window y 45.
TEST(DrawListGeometry, SubviewsDrawInWindowCoordinatesInsideTheirSuperviewsClip) {
  auto root = sketch(makeRect(0, 0, 200, 100), false, makeRect(0, 0, 200, 100));
  auto flipped = sketch(makeRect(10, 20, 50, 40), true, makeRect(0, 0, 10, 10));
  auto inner = sketch(makeRect(5, 5, 20, 10), false, makeRect(0, 0, 1, 1));
  auto hidden = sketch(makeRect(0, 0, 5, 5), false, makeRect(0, 0, 5, 5));
  hidden->setHidden(true);
  flipped->addSubview(inner);
  root->addSubview(flipped);
  root->addSubview(hidden);

  const DrawList list = root->display();
  ASSERT_EQ(list.size(), 3u);  // the hidden view draws nothing

  struct Expected {
    const View* view;
    AffineTransform ctm;
    std::vector<Rect> clip;
  };
  const std::vector<Expected> expected{
      {root.get(), AffineTransform{}, {makeRect(0, 0, 200, 100)}},
      {flipped.get(),
       AffineTransform{1, 0, 0, -1, 10, 60},
       {makeRect(0, 0, 200, 100), makeRect(10, 20, 50, 40)}},
      {inner.get(),
       AffineTransform{1, 0, 0, 1, 15, 45},
       {makeRect(0, 0, 200, 100), makeRect(10, 20, 50, 40), makeRect(15, 45, 20, 10)}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].view, expected[i].view);
    EXPECT_EQ(list[i].ctm, expected[i].ctm);
    EXPECT_EQ(clipRects(list[i]), expected[i].clip);
    EXPECT_TRUE(list[i].antialias);
  }
  // The flipped view's square sits at its top-left corner: window (10, 50)
  // to (20, 60).
  const Rect square = std::get<FillRect>(list[1].primitive).rect;
  EXPECT_EQ(list[1].ctm.apply(square.origin), (Point{10, 60}));
  EXPECT_EQ(list[1].ctm.apply(Point{square.maxX(), square.maxY()}), (Point{20, 50}));
  EXPECT_FALSE(root->needsDisplay());
  EXPECT_FALSE(inner->needsDisplay());
}

// A view zoomed 2x (bounds 50 x 50 in a 100 x 100 frame at (10, 20))
// scrolled to bounds origin (5, 5): its point (5, 5) is the frame's corner,
// (10, 20) in the window, and a 10-point square covers 20 points there,
// flipped or not, as the view's own conversions say.
TEST(DrawListGeometry, ABoundsOriginAndZoomMoveAndScaleWhatTheViewDraws) {
  for (const bool flipped : {false, true}) {
    auto root = std::make_shared<Sketch>(makeRect(0, 0, 200, 200));
    auto zoomed = sketch(makeRect(10, 20, 100, 100), flipped, makeRect(5, 5, 10, 10));
    root->addSubview(zoomed);
    ASSERT_TRUE(zoomed->setBoundsSize(Size{50, 50}));
    ASSERT_TRUE(zoomed->setBoundsOrigin(Point{5, 5}));

    const DrawList list = root->display();
    ASSERT_EQ(list.size(), 1u);
    const Point a = list[0].ctm.apply(Point{5, 5});
    const Point b = list[0].ctm.apply(Point{15, 15});
    const Rect drawn = makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    EXPECT_EQ(drawn, zoomed->convertRectToView(makeRect(5, 5, 10, 10), nullptr)) << flipped;
    EXPECT_EQ(drawn, flipped ? makeRect(10, 100, 20, 20) : makeRect(10, 20, 20, 20)) << flipped;
  }
}

TEST(DrawListGeometry, SaveAndRestoreBringBackTransformClipAndAntialiasing) {
  DrawListRecorder recorder;
  const FillRect unit{makeRect(0, 0, 1, 1), {}};
  recorder.save();
  recorder.concatCTM(AffineTransform::translation(5, 7));
  recorder.concatCTM(AffineTransform::scale(2, 3));
  recorder.clipToRect(makeRect(1, 1, 2, 2));
  recorder.setShouldAntialias(false);
  recorder.fillRect(unit);
  recorder.restore();
  recorder.restore();  // unmatched: nothing changes
  recorder.fillRect(unit);

  const DrawList& list = recorder.drawList();
  ASSERT_EQ(list.size(), 2u);
  // Scaled, then moved: (1, 1) → (2, 3) → (7, 10).
  EXPECT_EQ(list[0].ctm, (AffineTransform{2, 0, 0, 3, 5, 7}));
  EXPECT_EQ(list[0].ctm.apply(Point{1, 1}), (Point{7, 10}));
  EXPECT_EQ(clipRects(list[0]), (std::vector<Rect>{makeRect(7, 10, 4, 6)}));
  EXPECT_FALSE(list[0].antialias);
  EXPECT_EQ(list[1].ctm, AffineTransform{});
  EXPECT_EQ(list[1].clip, nullptr);
  EXPECT_TRUE(list[1].antialias);
}

// A clip under a rotation is a path, not a rectangle: (x, y) → (-y, x).
TEST(DrawListGeometry, ARotatedClipIsKeptAsItsPath) {
  DrawListRecorder recorder;
  recorder.concatCTM(AffineTransform::rotation(90));
  recorder.clipToPath(BezierPath::rect(makeRect(0, 0, 10, 20)), WindingRule::EvenOdd);
  recorder.fillRect(FillRect{makeRect(0, 0, 1, 1), {}});
  ASSERT_EQ(recorder.drawList().size(), 1u);
  const ClipPath& clip = recorder.drawList()[0].clip->at(0);
  EXPECT_FALSE(clip.isRect);
  EXPECT_EQ(clip.rule, WindingRule::EvenOdd);
  const std::vector<Point> corners{{0, 0}, {0, 10}, {-20, 10}, {-20, 0}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(clip.path.elements()[i].points[0].x, corners[i].x, 1e-9) << i;
    EXPECT_NEAR(clip.path.elements()[i].points[0].y, corners[i].y, 1e-9) << i;
  }
}

TEST(DrawListGeometry, CommandsWithANumberThatIsNotFiniteAreDropped) {
  const Rect unit = makeRect(0, 0, 1, 1);
  struct Case {
    const char* what;
    std::function<void(GraphicsContext&)> draw;
  };
  const std::vector<Case> cases{
      {"rectangle",
       [](GraphicsContext& c) {
         c.fillRect({makeRect(kNaN, 0, 1, 1), {}});
       }},
      {"colour",
       [&](GraphicsContext& c) {
         c.fillRect({unit, RGBAColour{kNaN, 0, 0, 1}});
       }},
      {"path point",
       [](GraphicsContext& c) {
         c.fillPath({BezierPath::line({0, 0}, {kInfinity, 1}), WindingRule::NonZero, {}});
       }},
      {"dash",
       [](GraphicsContext& c) {
         StrokePath stroke;
         stroke.path = BezierPath::line({0, 0}, {1, 1});
         stroke.dash = {2, kNaN};
         c.strokePath(stroke);
       }},
      {"stroke width",
       [](GraphicsContext& c) {
         StrokePath stroke;
         stroke.path = BezierPath::line({0, 0}, {1, 1});
         stroke.width = kInfinity;
         c.strokePath(stroke);
       }},
      {"image fraction",
       [&](GraphicsContext& c) {
         c.drawImage({platform::PixelBuffer(1, 1, platform::PixelFormat::RGBA8), unit, unit,
                      CompositingOperation::SourceOver, kNaN});
       }},
      {"text origin",
       [](GraphicsContext& c) {
         c.drawText({"a", Point{0, kNaN}, Font{}, {}});
       }},
      {"gradient stop",
       [&](GraphicsContext& c) {
         c.drawLinearGradient({{GradientStop{kNaN, {}}}, unit, 0});
       }},
      {"gradient angle",
       [&](GraphicsContext& c) {
         c.drawLinearGradient({{}, unit, kInfinity});
       }},
      {"transform",
       [&](GraphicsContext& c) {
         c.concatCTM(AffineTransform::scale(kInfinity, 1));
         c.fillRect({unit, {}});
       }},
      {"clip",
       [&](GraphicsContext& c) {
         c.clipToRect(makeRect(0, 0, kNaN, 1));
         c.fillRect({unit, {}});
       }},
  };
  for (const Case& test : cases) {
    DrawListRecorder recorder;
    recorder.save();
    test.draw(recorder);
    recorder.restore();
    recorder.fillRect({unit, {}});  // finite again once restored
    ASSERT_EQ(recorder.drawList().size(), 1u) << test.what;
    EXPECT_EQ(recorder.drawList()[0].ctm, AffineTransform{}) << test.what;
  }
}

// The axis runs through the centre, long enough that the lines across it at
// its ends touch the rectangle's farthest corners.
TEST(DrawListGeometry, GradientAxesSpanTheRectangleAlongTheAngle) {
  struct Case {
    Rect rect;
    double angle;
    Point start, end;
  };
  const std::vector<Case> cases{
      {makeRect(0, 0, 100, 50), 0, {0, 25}, {100, 25}},
      {makeRect(0, 0, 100, 50), 90, {50, 0}, {50, 50}},
      {makeRect(0, 0, 100, 50), 180, {100, 25}, {0, 25}},
      {makeRect(10, 10, 100, 100), 45, {10, 10}, {110, 110}},
      {makeRect(0, 0, 100, 100), -45, {0, 100}, {100, 0}},
  };
  for (const Case& test : cases) {
    const GradientAxis axis = gradientAxis(LinearGradient{{}, test.rect, test.angle});
    EXPECT_NEAR(axis.start.x, test.start.x, 1e-9) << test.angle;
    EXPECT_NEAR(axis.start.y, test.start.y, 1e-9) << test.angle;
    EXPECT_NEAR(axis.end.x, test.end.x, 1e-9) << test.angle;
    EXPECT_NEAR(axis.end.y, test.end.y, 1e-9) << test.angle;
  }
}

class NeedsDisplayRecorder : public ViewObserver {
 public:
  NeedsDisplayRecorder() { ViewObserver::add(this); }
  ~NeedsDisplayRecorder() override { ViewObserver::remove(this); }
  void changed(const Object&, Change change) override {
    if (change == Change::NeedsDisplay) ++reports;
  }
  int reports = 0;
};

TEST(DrawListGeometry, MarkedRectanglesGatherCutToTheBoundsUntilDrawn) {
  NeedsDisplayRecorder observer;
  auto view = std::make_shared<Sketch>(makeRect(30, 30, 100, 50));
  auto subview = std::make_shared<Sketch>(makeRect(0, 0, 10, 10));
  view->addSubview(subview);
  EXPECT_EQ(view->dirtyRect(), makeRect(0, 0, 100, 50));  // new: all of it

  view->setNeedsDisplay(false);
  EXPECT_EQ(view->dirtyRect(), Rect{});
  view->setNeedsDisplay(makeRect(10, 10, 5, 5));
  view->setNeedsDisplay(makeRect(90, 40, 30, 30));  // cut to (90, 40, 10, 10)
  view->setNeedsDisplay(makeRect(200, 0, 5, 5));    // outside: ignored
  view->setNeedsDisplay(makeRect(kNaN, 0, 5, 5));   // ignored
  EXPECT_TRUE(view->needsDisplay());
  EXPECT_EQ(view->dirtyRect(), makeRect(10, 10, 90, 40));
  EXPECT_EQ(observer.reports, 2);

  // The view's own part: drawRect hears it, the clip holds it, the
  // subview is left to its own widget.
  const DrawList list = view->displayRectIgnoringSubviews(view->dirtyRect());
  EXPECT_EQ(view->dirtyRects, (std::vector<Rect>{makeRect(10, 10, 90, 40)}));
  EXPECT_TRUE(subview->dirtyRects.empty());
  EXPECT_FALSE(view->needsDisplay());
  view->draw = [](GraphicsContext& c) { c.fillRect({makeRect(0, 0, 1, 1), {}}); };
  view->setNeedsDisplay(makeRect(1, 2, 3, 4));
  const DrawList own = view->displayRectIgnoringSubviews(view->dirtyRect());
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(clipRects(own[0]), (std::vector<Rect>{makeRect(1, 2, 3, 4)}));

  view->setNeedsDisplay(makeRect(1, 2, 3, 4));
  view->setNeedsDisplay(true);
  EXPECT_EQ(view->dirtyRect(), makeRect(0, 0, 100, 50));
}

// Arcs: a quarter counter-clockwise is one cubic from (10, 0) to (0, 10)
// round the origin, its control points 4/3 tan(22.5°) × 10 = 5.5228 along
// the tangents; clockwise, the same angles go the long way (three
// quarters, three cubics) and end at the same point.
TEST(DrawListGeometry, ArcsAreCubicsOfAtMostAQuarterTurn) {
  BezierPath quarter;
  quarter.appendArc({0, 0}, 10, 0, 90);
  ASSERT_EQ(quarter.elements().size(), 2u);
  EXPECT_EQ(quarter.elements()[0].kind, BezierPath::Element::Kind::MoveTo);
  const auto& curve = quarter.elements()[1];
  const std::vector<Point> expected{{10, 5.5228475}, {5.5228475, 10}, {0, 10}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(curve.points[i].x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(curve.points[i].y, expected[i].y, 1e-6) << i;
  }

  BezierPath longWay = BezierPath::line({20, 0}, {10, 0});
  longWay.appendArc({0, 0}, 10, 0, 90, true);
  ASSERT_EQ(longWay.elements().size(), 6u);  // move, line, line to the start, 3 cubics
  EXPECT_EQ(longWay.elements()[2].kind, BezierPath::Element::Kind::LineTo);
  const Point end = longWay.elements().back().points[2];
  EXPECT_NEAR(end.x, 0, 1e-9);
  EXPECT_NEAR(end.y, 10, 1e-9);
  // Through (0, -10) at the first quarter's end.
  EXPECT_NEAR(longWay.elements()[3].points[2].x, 0, 1e-9);
  EXPECT_NEAR(longWay.elements()[3].points[2].y, -10, 1e-9);

  // Angles a whole turn apart: the whole circle, either way round.
  for (bool clockwise : {false, true}) {
    BezierPath turn;
    turn.appendArc({0, 0}, 10, 30, 390, clockwise);
    EXPECT_EQ(turn.elements().size(), 5u) << clockwise;
  }
  // An angle or radius that is not finite makes a path no list draws.
  for (double bad : {kInfinity, -kInfinity, kNaN}) {
    BezierPath angle, radius;
    angle.appendArc({0, 0}, 10, 0, bad);
    radius.appendArc({0, 0}, bad, 0, 90);
    EXPECT_FALSE(angle.isFinite()) << bad;
    EXPECT_FALSE(radius.isFinite()) << bad;
  }
}

TEST(DrawListImages, PixelsAreSharedAndDrawnImagesRecordInPlace) {
  platform::PixelBuffer pixels(4, 2, platform::PixelFormat::RGBA8, 0x80);
  const auto picture = Image::fromPixels(pixels);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), (Size{4, 2}));
  EXPECT_EQ(Image::fromPixels(platform::PixelBuffer{}), nullptr);

  // A drawn image of 10 x 20 into (100, 100, 30, 40): its corners land on
  // the destination's, and its commands are clipped to it.
  const auto drawn = Image::drawn(Size{10, 20}, [](GraphicsContext& c, Rect bounds) {
    c.fillRect({bounds, RGBAColour{1, 0, 0, 1}});
  });
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(Image::drawn(Size{0, 20}, [](GraphicsContext&, Rect) {}), nullptr);
  EXPECT_EQ(Image::drawn(Size{kNaN, 20}, [](GraphicsContext&, Rect) {}), nullptr);

  DrawListRecorder recorder;
  picture->drawInRect(recorder, makeRect(0, 0, 8, 4));
  drawn->drawInRect(recorder, makeRect(100, 100, 30, 40));
  recorder.fillRect({makeRect(0, 0, 1, 1), {}});
  const DrawList& list = recorder.drawList();
  ASSERT_EQ(list.size(), 3u);
  const auto& image = std::get<DrawImage>(list[0].primitive);
  EXPECT_EQ(image.pixels.bytes().data(), pixels.bytes().data());  // not copied
  EXPECT_EQ(image.source, makeRect(0, 0, 4, 2));
  EXPECT_EQ(image.destination, makeRect(0, 0, 8, 4));
  const Rect filled = std::get<FillRect>(list[1].primitive).rect;
  EXPECT_EQ(list[1].ctm.apply(filled.origin), (Point{100, 100}));
  EXPECT_EQ(list[1].ctm.apply(Point{filled.maxX(), filled.maxY()}), (Point{130, 140}));
  EXPECT_EQ(clipRects(list[1]), (std::vector<Rect>{makeRect(100, 100, 30, 40)}));
  EXPECT_EQ(list[2].ctm, AffineTransform{});  // the state is back
  EXPECT_EQ(list[2].clip, nullptr);
}

TEST(DrawListImages, NamedImagesComeFromTheMainBundlesResources) {
  suitetest::TempRoot root("kelvo-named-image");
  const std::filesystem::path bundle = root.path() / "Sampler.app";
  suitetest::writeTextFile(bundle / "Contents/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>org.kelvo.test.sampler</string>
</dict></plist>
)");
  std::filesystem::create_directories(bundle / "Contents/Resources");
  std::filesystem::copy_file(PLATFORM_UI_TEST_TIFF, bundle / "Contents/Resources/marker.tiff");
  auto opened = platform::Bundle::open(bundle);
  ASSERT_TRUE(opened.ok());
  platform::Bundle::setMainBundle(*opened);
  struct Restore {
    ~Restore() { platform::Bundle::setMainBundle(nullptr); }
  } restore;

  for (const char* name : {"marker", "marker.tiff"}) {
    const auto image = Image::named(name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->size(), (Size{16, 16})) << name;  // the picture's pixels
    EXPECT_EQ(image->pixels().width(), 16) << name;
    EXPECT_FALSE(image->isTemplate()) << name;
  }
  EXPECT_EQ(Image::named("absent"), nullptr);
  EXPECT_TRUE(Image::named("NSImageNameRefreshTemplate")->isTemplate());
}

}  // namespace
