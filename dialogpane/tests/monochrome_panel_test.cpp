// The two-axis tone picker: value and area, mouse input, the wheel bitmaps
// and the draw list.
#include "dialogpane/monochrome_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"

namespace {

using namespace platform::ui;

struct Pixel {
  int r, g, b, a;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}
Pixel pixelAt(const platform::PixelBuffer& bitmap, int column, int row) {
  const std::uint8_t* p = bitmap.row(row).data() + static_cast<std::size_t>(column) * 4;
  return {p[0], p[1], p[2], p[3]};
}

class MonochromePanel : public ::testing::Test {
 protected:
  void TearDown() override {
    Application::shared().reset();
    platform::resetOSVersion();
  }
};

TEST_F(MonochromePanel, ValueStaysInTheAreaAndEveryPressSendsTheAction) {
  ZEPMonochromePanel2 picker(makeRect(0, 0, 100, 50));
  picker.setArea(makeRect(0, 0, 200, 100));
  EXPECT_EQ(picker.value(), (Point{100, 50}));
  picker.setValue(Point{250, -20});
  EXPECT_EQ(picker.value(), (Point{200, 0}));

  int actions = 0;
  picker.setAction("requestMonochromePanel:", [&actions, &picker](Object* sender) {
    EXPECT_EQ(sender, &picker);
    ++actions;
  });
  // View point (x, y) -> (x / 100 x 200, y / 50 x 100).
  mouseDrag(picker, Point{0, 25}, {Point{100, 25}, Point{100, 25}, Point{130, 60}});
  EXPECT_EQ(actions, 4);                         // the press and three drags, moved or not
  EXPECT_EQ(picker.value(), (Point{200, 100}));  // the last drag, clamped
  sendMouse(picker, EventType::LeftMouseDown, Point{0, 0});
  EXPECT_EQ(picker.value(), (Point{0, 0}));  // the left edge is area.x
  picker.setEnabled(false);
  sendMouse(picker, EventType::LeftMouseDown, Point{50, 25});
  EXPECT_EQ(actions, 6);  // also while disabled
}

TEST_F(MonochromePanel, WheelBitmaps) {
  ZEPMonochromePanel2 picker(makeRect(0, 0, 200, 100));
  const platform::PixelBuffer& enabled = picker.gradientImage();
  const platform::PixelBuffer& disabled = picker.gradientDisableImage();
  ASSERT_EQ(enabled.bytes().size(), 200u * 100u * 4u);
  // Column 100 (i = 0), row 49 (j = 0): r = 0, neutral at the level.
  EXPECT_EQ(pixelAt(enabled, 100, 49), (Pixel{128, 128, 128, 255}));
  EXPECT_EQ(pixelAt(disabled, 100, 49), (Pixel{192, 192, 192, 255}));
  // Column 199 (i = 99), row 49: h = 0, yellow: R = G = 0.5 + r above the
  // level, B below it.
  const Pixel right = pixelAt(enabled, 199, 49);
  EXPECT_EQ(right.r, right.g);
  EXPECT_GT(right.r, 128);
  EXPECT_LT(right.b, 128);
  // Mirrored, the yellow side is on the left.
  const auto mirrored = ZEPMonochromePanel2::createGradientImageRep(128, 1, true);
  EXPECT_EQ(pixelAt(mirrored, 0, 49), right);
  // The worked channel: V = 0.55 at L = 128: t = -2.475, v = 0.55196,
  // c = 140.75; at L = 192: c = 201.51.
  EXPECT_NEAR(ZEPMonochromePanel2::channelLevel(0.55, 128, 1), 140.75, 0.01);
  EXPECT_NEAR(ZEPMonochromePanel2::channelLevel(0.55, 192, 1), 201.51, 0.01);
  // Type 2: d sin(pi L / 255) 255 + L: 0.05 x sin(0.50196 pi) x 255 + 128 = 140.75.
  EXPECT_NEAR(ZEPMonochromePanel2::channelLevel(0.55, 128, 2), 140.75, 0.01);
  picker.setImageProcessingType(2);
  EXPECT_EQ(pixelAt(picker.gradientImage(), 100, 49), (Pixel{128, 128, 128, 255}));
}

TEST_F(MonochromePanel, DrawListWheelThenCrossHair) {
  ZEPMonochromePanel2 picker(makeRect(0, 0, 100, 50));
  picker.setArea(makeRect(0, 0, 200, 100));
  picker.setValue(Point{150, 25});  // (75, 12.5) in the bounds
  const DrawList list = picker.display();
  ASSERT_EQ(list.size(), 7u);
  const auto& wheel = std::get<DrawImage>(list[0].primitive);
  EXPECT_EQ(wheel.pixels.bytes().data(), picker.gradientImage().bytes().data());
  EXPECT_EQ(wheel.source, makeRect(0, 0, 200, 100));
  EXPECT_EQ(wheel.destination, makeRect(0, 0, 100, 50));
  EXPECT_EQ(wheel.operation, CompositingOperation::SourceOver);
  EXPECT_EQ(wheel.fraction, 1.0);
  // Strokes up, left, down, right from radius 4 to 8.
  const Point ends[4][2] = {{{75, 16.5}, {75, 20.5}},
                            {{71, 12.5}, {67, 12.5}},
                            {{75, 8.5}, {75, 4.5}},
                            {{79, 12.5}, {83, 12.5}}};
  for (int k = 0; k < 4; ++k) {
    const auto& line = std::get<StrokePath>(list[static_cast<std::size_t>(1 + k)].primitive);
    ASSERT_EQ(line.path.elements().size(), 2u) << k;
    const Point from = line.path.elements()[0].points[0];
    const Point to = line.path.elements()[1].points[0];
    EXPECT_NEAR(from.x, ends[k][0].x, 1e-9) << k;
    EXPECT_NEAR(from.y, ends[k][0].y, 1e-9) << k;
    EXPECT_NEAR(to.x, ends[k][1].x, 1e-9) << k;
    EXPECT_NEAR(to.y, ends[k][1].y, 1e-9) << k;
    EXPECT_EQ(line.width, 1.0);
    EXPECT_EQ(line.colour, (RGBAColour{1, 1, 1, 1}));
  }
  // Circles of radius 4 and 0.4 round (75, 12.5).
  EXPECT_EQ(std::get<StrokePath>(list[5].primitive).path.controlPointBounds(),
            makeRect(71, 8.5, 8, 8));
  const Rect dot = std::get<StrokePath>(list[6].primitive).path.controlPointBounds();
  EXPECT_NEAR(dot.minX(), 74.6, 1e-9);
  EXPECT_NEAR(dot.minY(), 12.1, 1e-9);
  EXPECT_NEAR(dot.width(), 0.8, 1e-9);

  picker.setEnabled(false);
  const DrawList pale = picker.display();
  ASSERT_EQ(pale.size(), 1u);
  EXPECT_EQ(std::get<DrawImage>(pale[0].primitive).pixels.bytes().data(),
            picker.gradientDisableImage().bytes().data());
}

}  // namespace
