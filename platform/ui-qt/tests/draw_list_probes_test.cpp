// Draw lists replayed by the renderer and read back from the X server
// (Xvfb), pixel by pixel: a dashed hairline under a scale stays one pixel
// thick with dashes that scale; a wide pen's dashes keep their length; the
// even-odd ring keeps its hole; an image is clipped and stands upright in
// flipped and unflipped views alike; a half-transparent gradient mixes with
// what lies below; text stands upright in either view.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

const RGBAColour kBlack{0, 0, 0, 1};
const RGBAColour kWhite{1, 1, 1, 1};

class Drawing : public View {
 public:
  Drawing(Rect frame, bool flipped, std::function<void(GraphicsContext&)> draw)
      : View(frame), flipped_(flipped), draw_(std::move(draw)) {}
  bool isFlipped() const override { return flipped_; }
  void drawRect(GraphicsContext& context, Rect dirty) override {
    lastDirty = dirty;
    context.fillRect(FillRect{bounds(), kWhite});
    draw_(context);
    ++draws;
  }
  int draws = 0;
  Rect lastDirty;

 private:
  bool flipped_;
  std::function<void(GraphicsContext&)> draw_;
};

StrokePath dashedLine(Point from, Point to, double width, std::vector<double> dash) {
  StrokePath stroke;
  stroke.path = BezierPath::line(from, to);
  stroke.width = width;
  stroke.dash = std::move(dash);
  stroke.colour = kBlack;
  return stroke;
}

// A 2 x 2 picture: top row red, bottom row blue.
platform::PixelBuffer redOverBlue() {
  return platform::PixelBuffer(2, 2, platform::PixelFormat::RGBA8,
                               {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255});
}

void drawClippedPicture(GraphicsContext& c) {
  c.clipToRect(makeRect(0, 0, 20, 40));  // the left half only
  c.drawImage(DrawImage{redOverBlue(), makeRect(0, 0, 2, 2), makeRect(0, 0, 40, 40)});
}

void drawLetter(GraphicsContext& c, bool flipped) {
  // The baseline 10 above the bottom edge of a 40 high view.
  c.drawText(DrawText{"T", Point{8, flipped ? 30.0 : 10.0}, Font{28, true, "system"}, kBlack});
}

bool dark(QRgb p) { return qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96; }
bool white(QRgb p) { return qRed(p) > 224 && qGreen(p) > 224 && qBlue(p) > 224; }

class DrawListProbes : public uiqttest::QtPlatformTest {
 protected:
  // Shows every probe view side by side and reads the window back from
  // the X server once each has been painted.
  void SetUp() override {
    QtPlatformTest::SetUp();
    root_ = View::make(makeRect(0, 0, 400, 100));
    const auto add = [&](Rect frame, bool flipped, std::function<void(GraphicsContext&)> draw) {
      auto view = std::make_shared<Drawing>(frame, flipped, std::move(draw));
      root_->addSubview(view);
      views_.push_back(view.get());
      return view.get();
    };
    // Scaled twice: a hairline (width 0) dashed 2 on, 2 off (4 pixels each)
    // along window row 50 - 10.5 → the pixel row at 39.5.
    hairline_ = add(makeRect(0, 50, 40, 20), false, [](GraphicsContext& c) {
      c.setShouldAntialias(false);
      c.concatCTM(AffineTransform::scale(2, 2));
      c.strokePath(dashedLine({0, 5.25}, {20, 5.25}, 0, {2, 2}));
    });
    // A pen 4 wide dashed 8 on, 8 off.
    widePen_ = add(makeRect(40, 50, 40, 20), false, [](GraphicsContext& c) {
      c.setShouldAntialias(false);
      c.strokePath(dashedLine({0, 10}, {40, 10}, 4, {8, 8}));
    });
    // Rings of radius 20 and 10 round (25, 25): even-odd and non-zero.
    for (WindingRule rule : {WindingRule::EvenOdd, WindingRule::NonZero}) {
      add(makeRect(rule == WindingRule::EvenOdd ? 80 : 130, 0, 50, 50), false,
          [rule](GraphicsContext& c) {
            BezierPath ring = BezierPath::circle({25, 25}, 20);
            ring.append(BezierPath::circle({25, 25}, 10));
            c.fillPath(FillPath{ring, rule, kBlack});
          });
    }
    pictureUp_ = add(makeRect(180, 0, 40, 40), false, drawClippedPicture);
    pictureFlipped_ = add(makeRect(220, 0, 40, 40), true, drawClippedPicture);
    // Half-transparent red to half-transparent blue, left to right, over white.
    add(makeRect(260, 0, 60, 20), false, [](GraphicsContext& c) {
      c.drawLinearGradient(LinearGradient{
          {GradientStop{0, RGBAColour{1, 0, 0, 0.5}}, GradientStop{1, RGBAColour{0, 0, 1, 0.5}}},
          makeRect(0, 0, 60, 20),
          0});
    });
    letterUp_ =
        add(makeRect(320, 0, 40, 40), false, [](GraphicsContext& c) { drawLetter(c, false); });
    letterFlipped_ =
        add(makeRect(360, 0, 40, 40), true, [](GraphicsContext& c) { drawLetter(c, true); });

    shown_.emplace(*root_);
    ASSERT_TRUE(shown_->exposed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (Drawing* view : views_)
            if (view->draws == 0) return false;
          return true;
        },
        5000));
    // Qt hands what it painted to the X server after the paint events.
    QCoreApplication::processEvents();
    QWidget* window = shown_->window.get();
    shot_ = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_EQ(shot_.size(), QSize(400, 100));
  }
  void TearDown() override {
    shown_.reset();
    root_.reset();
    QtPlatformTest::TearDown();
  }

  // A pixel of a view, by the view's widget's coordinates (y down).
  QRgb at(const Drawing* view, int x, int y) const {
    const QWidget* widget = shown_->widget(view);
    return shot_.pixel(widget->mapTo(shown_->window.get(), QPoint(x, y)));
  }

  std::shared_ptr<View> root_;
  std::vector<Drawing*> views_;
  Drawing *hairline_ = nullptr, *widePen_ = nullptr, *pictureUp_ = nullptr,
          *pictureFlipped_ = nullptr, *letterUp_ = nullptr, *letterFlipped_ = nullptr;
  std::optional<ShownView> shown_;
  QImage shot_;
};

TEST_F(DrawListProbes, AScaledHairlineStaysOnePixelAndItsDashesScale) {
  // One dark row at x 2 (a dash), whatever row the half pixel rounds to.
  int darkRows = 0, row = -1;
  for (int y = 0; y < 20; ++y)
    if (dark(at(hairline_, 2, y))) {
      ++darkRows;
      row = y;
    }
  ASSERT_EQ(darkRows, 1);
  EXPECT_TRUE(row == 9 || row == 10) << row;
  // 2 units on, 2 off under a scale of 2: 4 pixels each.
  struct Probe {
    int x;
    bool ink;
  };
  for (const Probe& probe : {Probe{1, true}, Probe{6, false}, Probe{10, true}, Probe{14, false},
                             Probe{18, true}, Probe{22, false}})
    EXPECT_EQ(dark(at(hairline_, probe.x, row)), probe.ink) << probe.x;

  // A pen 4 wide dashed 8, 8 (in units, not pen widths): on 0-8, off 8-16,
  // on 16-24, along rows 8 to 12 (y 8 to 12 of 20, upwards).
  for (const Probe& probe : {Probe{4, true}, Probe{12, false}, Probe{20, true}, Probe{28, false}})
    EXPECT_EQ(dark(at(widePen_, probe.x, 10)), probe.ink) << probe.x;
  EXPECT_TRUE(white(at(widePen_, 4, 5)));
  EXPECT_TRUE(white(at(widePen_, 4, 15)));
}

TEST_F(DrawListProbes, TheEvenOddRingKeepsItsHoleTheNonZeroDiscFillsIt) {
  struct Probe {
    int viewIndex;
    QPoint p;
    bool ink;
  };
  // views_[2] even-odd, views_[3] non-zero; centre (25, 25).
  for (const Probe& probe :
       {Probe{2, {25, 25}, false}, Probe{2, {25, 10}, true}, Probe{2, {40, 25}, true},
        Probe{2, {2, 2}, false}, Probe{3, {25, 25}, true}, Probe{3, {25, 10}, true},
        Probe{3, {2, 2}, false}}) {
    const QRgb p = at(views_[static_cast<std::size_t>(probe.viewIndex)], probe.p.x(), probe.p.y());
    EXPECT_EQ(dark(p), probe.ink) << probe.viewIndex << " at " << probe.p.x() << "," << probe.p.y();
    if (!probe.ink) {
      EXPECT_TRUE(white(p)) << probe.viewIndex;
    }
  }
}

TEST_F(DrawListProbes, AClippedPictureStandsUprightInEitherFlip) {
  for (const Drawing* view : {pictureUp_, pictureFlipped_}) {
    const std::string which = view == pictureUp_ ? "y-up" : "flipped";
    EXPECT_EQ(at(view, 10, 10), qRgb(255, 0, 0)) << which;  // the top row
    EXPECT_EQ(at(view, 10, 30), qRgb(0, 0, 255)) << which;  // the bottom row
    EXPECT_TRUE(white(at(view, 30, 10))) << which;          // clipped away
    EXPECT_TRUE(white(at(view, 30, 30))) << which;
  }
}

TEST_F(DrawListProbes, AHalfTransparentGradientMixesWithWhatLiesBelow) {
  const Drawing* gradient = views_[6];
  struct Probe {
    int x;
    int r, g, b;
  };
  // Half red over white: (255, 128, 128); half blue: (128, 128, 255).
  for (const Probe& probe : {Probe{0, 255, 128, 128}, Probe{59, 128, 128, 255}}) {
    const QRgb p = at(gradient, probe.x, 10);
    EXPECT_NEAR(qRed(p), probe.r, 12) << probe.x;
    EXPECT_NEAR(qGreen(p), probe.g, 12) << probe.x;
    EXPECT_NEAR(qBlue(p), probe.b, 12) << probe.x;
  }
  // Halfway, half of each: about (191, 128, 191).
  const QRgb middle = at(gradient, 30, 10);
  EXPECT_NEAR(qRed(middle), 191, 16);
  EXPECT_NEAR(qBlue(middle), 191, 16);
}

TEST_F(DrawListProbes, TextStandsUprightInEitherFlip) {
  for (const Drawing* view : {letterUp_, letterFlipped_}) {
    const std::string which = view == letterUp_ ? "y-up" : "flipped";
    // The letter T: its widest row of ink is its bar, at the top.
    int top = -1, bottom = -1, widestRow = -1, widest = 0;
    for (int y = 0; y < 40; ++y) {
      int ink = 0;
      for (int x = 0; x < 40; ++x) ink += dark(at(view, x, y)) ? 1 : 0;
      if (ink == 0) continue;
      if (top < 0) top = y;
      bottom = y;
      if (ink > widest) {
        widest = ink;
        widestRow = y;
      }
    }
    ASSERT_GE(top, 0) << which << ": no text shown";
    EXPECT_LT(widestRow - top, (bottom - top) / 3) << which << ": the bar is not on top";
    // The baseline 10 above the bottom edge: the stem ends there.
    EXPECT_NEAR(bottom, 29, 2) << which;
  }
}

// Marked rectangles reach Qt: the next paint draws their union only.
TEST_F(DrawListProbes, OnlyTheMarkedPartIsRepainted) {
  const int before = widePen_->draws;
  widePen_->setNeedsDisplay(makeRect(4, 2, 6, 3));
  widePen_->setNeedsDisplay(makeRect(20, 12, 5, 4));
  ASSERT_TRUE(QTest::qWaitFor([&] { return widePen_->draws > before; }, 5000));
  EXPECT_EQ(widePen_->draws, before + 1);
  EXPECT_EQ(widePen_->lastDirty, makeRect(4, 2, 21, 14));
  EXPECT_FALSE(widePen_->needsDisplay());
}

class DrawnImageOnQt : public uiqttest::QtPlatformTest {};

// An image drawn by a function shows in an image view as drawn, y up: red
// in its upper half, blue in its lower half.
TEST_F(DrawnImageOnQt, AnImageViewShowsItUpright) {
  auto root = View::make(makeRect(0, 0, 20, 20));
  auto view = make<ImageView>(makeRect(0, 0, 20, 20));
  view->setImage(Image::drawn(Size{20, 20}, [](GraphicsContext& c, Rect) {
    c.fillRect(FillRect{makeRect(0, 10, 20, 10), RGBAColour{1, 0, 0, 1}});
    c.fillRect(FillRect{makeRect(0, 0, 20, 10), RGBAColour{0, 0, 1, 1}});
  }));
  root->addSubview(view);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  const QImage painted = shown.widget(view.get())->grab().toImage();
  EXPECT_EQ(painted.pixel(10, 4), qRgb(255, 0, 0));
  EXPECT_EQ(painted.pixel(10, 15), qRgb(0, 0, 255));
}

}  // namespace
