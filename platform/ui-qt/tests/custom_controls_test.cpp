// The renderer on the newer model classes under Xvfb: a custom view's draw
// list painted with its y axis upwards, a real pointer drag reaching the
// view's mouse handlers, a repaint when the view asks for one; the stepper's
// arrows clicked through the X server; the secure field's bullets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "platform/ui/application.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event.h"
#include "platform/ui/secure_text_field.h"
#include "platform/ui/stepper.h"
#include "platform/ui_qt/qt_platform.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

class QtCustomControls : public uiqttest::QtPlatformTest {};

// Draws a horizontal stroke of `colour` 4 units wide at y = 10 from x = 10
// to 90, and a 2 x 2 bitmap (top row blue, bottom row green) into
// (60, 30)-(80, 50); records the mouse events it is sent.
class Sketch : public CustomView {
 public:
  using CustomView::CustomView;
  void drawRect(GraphicsContext& context, Rect) override {
    ++draws;
    StrokePath stroke;
    stroke.path = BezierPath::line(Point{10, 10}, Point{90, 10});
    stroke.width = 4;
    stroke.colour = colour;
    context.strokePath(stroke);
    platform::PixelBuffer bitmap(2, 2, platform::PixelFormat::RGBA8,
                                 {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 255, 0, 255});
    context.drawImage(DrawImage{bitmap, makeRect(0, 0, 2, 2), makeRect(60, 30, 20, 20)});
  }
  void mouseDown(const Event& event) override { note(event); }
  void mouseDragged(const Event& event) override { note(event); }
  void mouseUp(const Event& event) override { note(event); }

  // An event's type and where it was in the view.
  struct Heard {
    int type;
    Point location;
  };
  RGBAColour colour{1, 0, 0, 1};
  int draws = 0;
  std::vector<Heard> events;

 private:
  void note(const Event& event) {
    events.push_back({event.type, convertPoint(event.locationInWindow, nullptr)});
  }
};

TEST_F(QtCustomControls, ACustomViewPaintsItsDrawListAndTakesARealDrag) {
  auto root = View::make(makeRect(0, 0, 100, 60));
  auto sketch = make<Sketch>(makeRect(0, 0, 100, 60));
  root->addSubview(sketch);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  QWidget* widget = shown.widget(sketch.get());
  ASSERT_NE(widget, nullptr);

  // The view is not flipped: its y = 10 is 60 - 10 = 50 from the widget's
  // top; the bitmap's (60, 30)-(80, 50) is rows 10 to 30, its top row
  // (blue) in rows 10 to 20, its bottom row (green) in rows 20 to 30.
  struct Probe {
    QPoint at;
    QColor expected;
  };
  const QImage painted = widget->grab().toImage();
  for (const Probe& probe :
       {Probe{{50, 50}, Qt::red}, Probe{{70, 15}, Qt::blue}, Probe{{70, 25}, Qt::green}}) {
    EXPECT_EQ(painted.pixel(probe.at), probe.expected.rgba())
        << probe.at.x() << "," << probe.at.y();
  }
  EXPECT_NE(painted.pixel(50, 10), QColor(Qt::red).rgba());

  // Asked to redraw, the view is painted again with its new stroke.
  const int drawsBefore = sketch->draws;
  sketch->colour = RGBAColour{0, 0, 1, 1};
  sketch->setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sketch->draws > drawsBefore; }, 5000));
  EXPECT_EQ(widget->grab().toImage().pixel(50, 50), QColor(Qt::blue).rgba());

  // A drag from widget (10, 40) to (30, 20): view (10, 20) to (30, 40).
  suitetest::XInput input;
  input.drag(widget->mapToGlobal(QPoint(10, 40)),
             {widget->mapToGlobal(QPoint(20, 30)), widget->mapToGlobal(QPoint(30, 20))});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !sketch->events.empty() && sketch->events.back().type == EventType::LeftMouseUp; },
      5000));
  const auto& events = sketch->events;
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().type, EventType::LeftMouseDown);
  EXPECT_EQ(events.front().location, (Point{10, 20}));
  EXPECT_EQ(events[1].type, EventType::LeftMouseDragged);
  EXPECT_EQ(events.back().location, (Point{30, 40}));
}

TEST_F(QtCustomControls, StepperArrowsAreTheModelsAndASecureFieldShowsBullets) {
  auto root = View::make(makeRect(0, 0, 200, 60));
  auto stepper = make<Stepper>(makeRect(10, 10, 20, 40));
  stepper->setMaxValue(3);
  int actions = 0;
  stepper->setAction("stepped:", [&](Object*) { ++actions; });
  auto pin = make<SecureTextField>(makeRect(50, 20, 100, 22));
  pin->setStringValue("4711");
  root->addSubview(stepper);
  root->addSubview(pin);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);

  auto* edit = qobject_cast<QLineEdit*>(shown.widget(pin.get()));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->text(), "4711");
  EXPECT_FALSE(edit->displayText().contains("4711"));
  // Made read-only, it still never shows its text in the clear.
  pin->setEditable(false);
  ASSERT_TRUE(shown.settle());
  edit = qobject_cast<QLineEdit*>(shown.widget(pin.get()));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

  const auto arrows = shown.widget(stepper.get())->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
  QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
  EXPECT_FALSE(down->isEnabled());  // at the minimum, 0

  suitetest::XInput input;
  input.click(up->mapToGlobal(up->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return actions == 1; }, 5000));
  EXPECT_EQ(stepper->stepperValue(), 1);
  ASSERT_TRUE(shown.settle());
  EXPECT_TRUE(down->isEnabled());

  // The model's range follows into the arrows: at the new maximum, up dims.
  stepper->setMaxValue(1);
  ASSERT_TRUE(shown.settle());
  EXPECT_FALSE(up->isEnabled());
}

}  // namespace
