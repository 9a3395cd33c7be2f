// Zooms nested two deep in Qt under the process's Xvfb: a scroll view's
// document scaled 2x holds a view scaled 1.5x, which holds a flipped view.
// The widgets lie, draw and take clicks where the model's conversions and
// its hitTest put them; every expected pixel is worked out by hand below.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "platform/ui/event.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

constexpr RGBAColour kBlue{0, 0, 1, 1};
constexpr RGBAColour kRed{1, 0, 0, 1};
constexpr RGBAColour kGreen{0, 1, 0, 1};

class FlippedView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

// Fills its bounds and marks the corner at its bounds origin (2 x 2 units);
// notes where it was pressed, in its own coordinates.
class Patch : public CustomView {
 public:
  Patch(Rect frame, RGBAColour fill, bool flipped) : CustomView(frame), fill_(fill), flipped_(flipped) {}
  bool isFlipped() const override { return flipped_; }
  void drawRect(GraphicsContext& context, Rect) override {
    context.fillRect(FillRect{bounds(), fill_});
    context.fillRect(FillRect{makeRect(0, 0, 2, 2), kGreen});
  }
  void mouseDown(const Event& event) override {
    const Point p = convertPoint(event.locationInWindow, nullptr);
    presses.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string> presses;

 private:
  RGBAColour fill_;
  bool flipped_;
};

// The root (y up) 300 x 240 holds at (10, 0) a scroll view 200 x 200
// without scrollers: its clip view fills it. The flipped document, 400 x
// 400, is scaled 2x (bounds 200 x 200) and scrolled so that the clip view's
// bounds start at (20, 40). In the document, a y-up patch at (30, 40)
// 60 x 30 scaled 1.5x (bounds 40 x 20), holding a flipped patch at (10, 5)
// 20 x 10.
struct ZoomedScene {
  explicit ZoomedScene(View& root) {
    auto scrollView = make<ScrollView>(makeRect(10, 0, 200, 200));
    EXPECT_TRUE(document->scaleUnitSquareToSize(Size{2, 2}));
    EXPECT_TRUE(outer->scaleUnitSquareToSize(Size{1.5, 1.5}));
    outer->addSubview(inner);
    document->addSubview(outer);
    scrollView->setDocumentView(document);
    root.addSubview(scrollView);
    scrollView->contentView()->scrollToPoint(Point{20, 40});
    EXPECT_EQ(scrollView->contentView()->bounds().origin, (Point{20, 40}));
  }
  std::shared_ptr<FlippedView> document = make<FlippedView>(makeRect(0, 0, 400, 400));
  std::shared_ptr<Patch> outer = std::make_shared<Patch>(makeRect(30, 40, 60, 30), kBlue, false);
  std::shared_ptr<Patch> inner = std::make_shared<Patch>(makeRect(10, 5, 20, 10), kRed, true);
};

class QtNestedZoom : public uiqttest::QtPlatformTest {};

TEST_F(QtNestedZoom, AViewInsideAZoomedViewDrawsAndTakesClicksWhereTheModelPutsIt) {
  auto root = View::make(makeRect(0, 0, 300, 240));
  ZoomedScene scene(*root);
  const auto& document = scene.document;
  const auto& outer = scene.outer;
  const auto& inner = scene.inner;

  // By hand, the window's pixels (y down from the root's top, 240 high):
  //   inner x 10..30 -> outer 30 + 1.5x = 45..75 -> clip 2x = 90..150
  //     -> scroll view x - 20 = 70..130 -> root + 10 = 80..140;
  //   inner y 5..15 (from its top) -> outer y-up 70 - 1.5y = 62.5..47.5 ->
  //     clip (flipped) 2y = 125..95 -> scroll view 200 - (y - 40) =
  //     115..145 -> pixels 240 - y = 95..125.
  //   outer x 0..40 -> 30..90 -> 60..180 -> 40..160 -> 50..170;
  //   outer y 0..20 (y up) -> 70..40 -> 140..80 -> 100..160 -> 140..80.
  // One unit of inner is 3 pixels, one of outer 3 pixels too.
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  ASSERT_TRUE(shown.settle());
  const auto inWindow = [&](const View& view) {
    const QWidget* widget = shown.widget(&view);
    return QRect(widget->mapTo(shown.window.get(), QPoint(0, 0)), widget->size());
  };
  EXPECT_EQ(inWindow(*inner), QRect(80, 95, 60, 30));
  EXPECT_EQ(inWindow(*outer), QRect(50, 80, 120, 60));

  // The pixels each draws: the green corner of the flipped inner patch at
  // its top left, of the y-up outer one at its bottom left (6 x 6 pixels).
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.window->grab().isNull(); }, 5000));
  const QImage image = shown.window->grab().toImage();
  const struct {
    const char* what;
    QPoint pixel;
    QColor colour;
  } probes[] = {
      {"inner's middle", {110, 110}, Qt::red},
      {"inner's origin mark, top left", {82, 97}, Qt::green},
      {"inner's last column", {139, 110}, Qt::red},
      {"inner's last row", {110, 124}, Qt::red},
      {"outer, left of inner", {79, 110}, Qt::blue},
      {"outer, right of inner", {140, 110}, Qt::blue},
      {"outer, above inner", {110, 94}, Qt::blue},
      {"outer, below inner", {110, 125}, Qt::blue},
      {"outer's origin mark, bottom left", {52, 137}, Qt::green},
      {"outer's last row", {100, 139}, Qt::blue},
  };
  for (const auto& probe : probes)
    EXPECT_EQ(image.pixelColor(probe.pixel).rgb(), probe.colour.rgb()) << probe.what;
  EXPECT_NE(image.pixelColor(QPoint(49, 110)).rgb(), QColor(Qt::blue).rgb()) << "left of outer";
  EXPECT_NE(image.pixelColor(QPoint(100, 140)).rgb(), QColor(Qt::blue).rgb()) << "below outer";

  // Clicks through the X server reach the view the model's hitTest names
  // for the same point (window coordinates: y up, 240 - pixel row), at the
  // point of its own the model computes.
  suitetest::XInput input;
  const struct {
    QPoint pixel;
    Patch* expected;
    const char* at;  // in the view's own coordinates
  } clicks[] = {
      // inner: x (110 - 80) / 3 = 10, y (110 - 95) / 3 = 5 from its top.
      {{110, 110}, inner.get(), "10.000000,5.000000"},
      // outer: x (65 - 50) / 3 = 5, y (140 - 110) / 3 = 10 from its bottom.
      {{65, 110}, outer.get(), "5.000000,10.000000"},
  };
  for (const auto& click : clicks) {
    const Point windowPoint{static_cast<double>(click.pixel.x()), 240.0 - click.pixel.y()};
    ASSERT_EQ(root->hitTest(windowPoint), click.expected) << click.at;
    EXPECT_EQ(QApplication::widgetAt(shown.window->mapToGlobal(click.pixel)),
              shown.widget(click.expected))
        << click.at;
    const std::size_t before = click.expected->presses.size();
    input.click(shown.window->mapToGlobal(click.pixel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return click.expected->presses.size() > before; }, 5000))
        << click.at;
    EXPECT_EQ(click.expected->presses.back(), click.at);
  }
  EXPECT_EQ(inner->presses.size(), 1u);
  EXPECT_EQ(outer->presses.size(), 1u);

  // The document back at 1x: the views below it move and shrink with it.
  // inner x 45..75 -> scroll view 25..55 -> pixels 35..65; y 62.5..47.5
  // -> scroll view 200 - (y - 40) = 177.5..192.5 -> pixels 62.5..47.5,
  // rounded to 48..63.
  ASSERT_TRUE(document->scaleUnitSquareToSize(Size{0.5, 0.5}));
  ASSERT_TRUE(shown.settle());
  EXPECT_EQ(inWindow(*inner), QRect(35, 48, 30, 15));
}

TEST_F(QtNestedZoom, InAWindowTheModelsHitTestPicksTheViewAQtClickReaches) {
  // The same scene as a window's content: the click goes to the window
  // (Window::sendEvent), whose hitTest picks the view; the pixels are the
  // content's, as above.
  auto window = std::make_shared<Window>(Size{300, 240});
  ZoomedScene scene(*window->contentView());
  platform::uiqt::WindowHost host(window);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));
  QWidget* content = host.renderer().rootWidget();
  suitetest::XInput input;
  const struct {
    QPoint pixel;
    Patch* expected;
    const char* at;
  } clicks[] = {{{110, 110}, scene.inner.get(), "10.000000,5.000000"},
                {{65, 110}, scene.outer.get(), "5.000000,10.000000"}};
  for (const auto& click : clicks) {
    input.click(content->mapToGlobal(click.pixel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !click.expected->presses.empty(); }, 5000)) << click.at;
    EXPECT_EQ(click.expected->presses, std::vector<std::string>{click.at});
  }
}

}  // namespace
