// Scroll views in Qt under the process's Xvfb: the document's widget sits
// where the clip view's scroll position puts it, the knob dragged through
// the X server and the wheel turned there scroll the model through its acts (trackTo,
// scrollWheel), and rulers paint their marks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/application.h"
#include "platform/ui/scroll_view.h"
#include "scroll_bar_knob.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

class QtScrollView : public uiqttest::QtPlatformTest {};

class FlippedPages : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

TEST_F(QtScrollView, TheKnobDraggedAndTheWheelScrollTheModelAndTheDocumentFollows) {
  // A window 215 x 200: the scroll view (115 x 200, a vertical scroller)
  // shows 200 of a flipped document 632 high: three pages 216 apart.
  auto root = View::make(makeRect(0, 0, 215, 200));
  auto scrollView = make<ScrollView>(makeRect(0, 0, 115, 200));
  auto document = make<FlippedPages>(makeRect(0, 0, 100, 632));
  for (double top : {0.0, 216.0, 432.0}) document->addSubview(View::make(makeRect(0, top, 100, 200)));
  scrollView->setHasVerticalScroller(true);
  scrollView->setDocumentView(document);
  root->addSubview(scrollView);
  std::vector<int> scrollEvents;
  Scroller& scroller = *scrollView->verticalScroller();
  scroller.setAction("didScroll:", [&](Object*) {
    scrollEvents.push_back(Application::shared().currentEvent()->type);
  });
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  auto* bar = qobject_cast<QScrollBar*>(shown.widget(&scroller));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_EQ(shown.widget(scrollView->contentView())->geometry(), QRect(0, 0, 100, 200));
  EXPECT_EQ(shown.widget(document.get())->geometry(), QRect(0, 0, 100, 632));

  // The knob dragged far below the bar: the end, exactly.
  const QRect knob = uiqttest::knobOf(*bar);
  ASSERT_FALSE(knob.isEmpty());
  suitetest::XInput input;
  input.drag(bar->mapToGlobal(knob.center()),
             {bar->mapToGlobal(knob.center() + QPoint(0, 40)),
              bar->mapToGlobal(QPoint(knob.center().x(), 1000))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroller.doubleValue() == 1; }, 5000));
  EXPECT_EQ(scrollView->contentView()->bounds().origin.y, 432);
  EXPECT_EQ(scrollEvents.back(), EventType::LeftMouseDragged);
  ASSERT_TRUE(shown.settle());
  // The document's widget moved up by the scroll position.
  EXPECT_EQ(shown.widget(document.get())->geometry(), QRect(0, -432, 100, 632));
  EXPECT_EQ(bar->value(), bar->maximum());

  // One notch of the wheel up, through the X server, over the last page
  // (whose widget passes it on): 30 points towards the top.
  QWidget* lastPage = shown.widget(document->subviews()[2].get());
  input.turnWheel(lastPage->mapToGlobal(QPoint(50, 50)), 1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return scrollView->contentView()->bounds().origin.y != 432; }, 5000));
  EXPECT_EQ(scrollView->contentView()->bounds().origin.y, 402);
  ASSERT_TRUE(shown.settle());
  EXPECT_EQ(shown.widget(document.get())->geometry(), QRect(0, -402, 100, 632));
  EXPECT_EQ(bar->value(), static_cast<int>(std::lround(402.0 / 432.0 * 10000)));
}

TEST_F(QtScrollView, ARulerPaintsAndFollowsTheRulersVisibility) {
  auto scrollView = make<ScrollView>(makeRect(0, 0, 300, 200));
  scrollView->setDocumentView(View::make(makeRect(0, 0, 1000, 1000)));
  scrollView->setHasHorizontalRuler(true);
  ShownView shown(*scrollView);
  ASSERT_TRUE(shown.exposed);
  QWidget* ruler = shown.widget(scrollView->horizontalRulerView());
  ASSERT_NE(ruler, nullptr);
  EXPECT_FALSE(ruler->isVisible());
  scrollView->setRulersVisible(true);
  ASSERT_TRUE(shown.settle());
  EXPECT_TRUE(ruler->isVisible());
  // 16 + 15 thick across the top; the clip view below it.
  EXPECT_EQ(ruler->geometry(), QRect(0, 0, 300, 31));
  EXPECT_EQ(shown.widget(scrollView->contentView())->geometry(), QRect(0, 31, 300, 169));
  // In points (the default unit) labels stand every 100 points and marks
  // every 10: the label mark at 100 runs 12 points up from the bottom edge
  // (Qt rows 19 … 31); between marks the ruler stays blank.
  const QImage image = ruler->grab().toImage();
  EXPECT_LT(qGray(image.pixel(100, 25)), 170);
  EXPECT_GT(qGray(image.pixel(105, 25)), 200);
}

}  // namespace
