// Scrolling: a clip view whose bounds origin is the scroll position, a
// scroll view's scrollers (exactly 0 at the start, exactly 1 at the end),
// its acts (a scroller's trackTo, the wheel), the parts' layout with rulers
// and the bounds change observers read the scrollers in.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/notification_center.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

class FlippedDocument : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

// Three pages of 100 x 200 points stacked downwards 16 apart in a flipped
// document 100 x 632: at y 0, 216 and 432. The scroll view (115 x 200,
// a vertical scroller) shows a clip view of 100 x 200: one page at a time.
struct Pages {
  Window window{Size{400, 300}};
  std::shared_ptr<ScrollView> scrollView = make<ScrollView>(makeRect(0, 0, 115, 200));
  std::shared_ptr<FlippedDocument> document = make<FlippedDocument>(makeRect(0, 0, 100, 632));
  std::shared_ptr<View> pages[3] = {View::make(makeRect(0, 0, 100, 200)),
                                    View::make(makeRect(0, 216, 100, 200)),
                                    View::make(makeRect(0, 432, 100, 200))};
  Pages() {
    for (auto& page : pages) document->addSubview(page);
    scrollView->setHasVerticalScroller(true);
    scrollView->setDocumentView(document);
    window.contentView()->addSubview(scrollView);
  }
  Scroller& vertical() const { return *scrollView->verticalScroller(); }
  double scrollY() const { return scrollView->contentView()->bounds().origin.y; }
};

TEST(ScrollView, ScrollingToThePointOfTheSecondPageShowsItAlone) {
  Pages p;
  EXPECT_EQ(p.scrollView->contentView()->frame(), makeRect(0, 0, 100, 200));
  EXPECT_EQ(p.vertical().frame(), makeRect(100, 0, 15, 200));
  p.document->scrollPoint(Point{0, 216});
  EXPECT_EQ(p.document->visibleRect(), makeRect(0, 216, 100, 200));
  EXPECT_EQ(p.pages[1]->visibleRect(), makeRect(0, 0, 100, 200));
  EXPECT_EQ(p.pages[0]->visibleRect(), Rect{});
  EXPECT_EQ(p.pages[2]->visibleRect(), Rect{});
  EXPECT_EQ(p.scrollView->documentVisibleRect(), makeRect(0, 216, 100, 200));
  // 216 of the 432 points there are to scroll; 200 of 632 show.
  EXPECT_EQ(p.vertical().doubleValue(), 0.5);
  EXPECT_DOUBLE_EQ(p.vertical().knobProportion(), 200.0 / 632.0);
}

TEST(ScrollView, ScrollersAreExactlyZeroAtTheStartAndOneAtTheEnd) {
  // Frames whose sums do not round evenly: the ends must still be exact.
  for (double top : {0.0, 0.1, 7.3}) {
    SCOPED_TRACE(top);
    Pages p;
    p.document->setFrame(makeRect(0, top, 100, 632.3));
    p.document->scrollPoint(Point{0, 1e6});
    EXPECT_EQ(p.vertical().doubleValue(), 1);
    p.document->scrollPoint(Point{0, -1e6});
    EXPECT_EQ(p.vertical().doubleValue(), 0);
    EXPECT_TRUE(p.vertical().trackTo(1));
    EXPECT_EQ(p.vertical().doubleValue(), 1);
    EXPECT_EQ(p.scrollY(), top + 632.3 - 200);
    EXPECT_TRUE(p.vertical().trackTo(0));
    EXPECT_EQ(p.vertical().doubleValue(), 0);
    EXPECT_EQ(p.scrollY(), top);
  }
}

TEST(ScrollView, TrackingAScrollerScrollsThenSendsItsActionWithTheNewValue) {
  Pages p;
  std::vector<double> seen;
  p.vertical().setAction("didScroll:", [&](Object* sender) {
    seen.push_back(dynamic_cast<Scroller&>(*sender).doubleValue());
  });
  EXPECT_TRUE(p.vertical().trackTo(0.5));
  EXPECT_EQ(p.scrollY(), 216);
  EXPECT_TRUE(p.vertical().trackTo(7));  // clamped to the end
  EXPECT_EQ(p.scrollY(), 432);
  EXPECT_FALSE(p.vertical().trackTo(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(seen, (std::vector<double>{0.5, 1}));
  // A document that fits leaves nothing to track.
  p.document->setFrameSize(Size{100, 150});
  EXPECT_EQ(p.vertical().knobProportion(), 1);
  EXPECT_FALSE(p.vertical().trackTo(1));
}

TEST(ScrollView, AYUpDocumentStartsAtItsTop) {
  Pages p;
  auto upright = View::make(makeRect(0, 0, 100, 632));
  p.scrollView->setDocumentView(upright);
  // A new document shows its origin: the bottom of a y-up one, its end.
  EXPECT_EQ(p.scrollY(), 0);
  EXPECT_EQ(p.vertical().doubleValue(), 1);
  ASSERT_TRUE(p.vertical().trackTo(0));
  EXPECT_EQ(upright->visibleRect(), makeRect(0, 432, 100, 200));
  // The wheel turned towards the top does not pass it; away, it goes down.
  p.scrollView->scrollWheel(0, 30);
  EXPECT_EQ(p.scrollY(), 432);
  p.scrollView->scrollWheel(0, -30);
  EXPECT_EQ(p.scrollY(), 402);
}

TEST(ScrollView, TheWheelScrollsWithinTheDocument) {
  Pages p;
  p.scrollView->scrollWheel(0, -30);  // away from the top
  EXPECT_EQ(p.scrollY(), 30);
  p.scrollView->scrollWheel(0, 100);
  EXPECT_EQ(p.scrollY(), 0);
  p.scrollView->scrollWheel(0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(p.scrollY(), 0);
  p.scrollView->scrollWheel(0, -1e6);
  EXPECT_EQ(p.scrollY(), 432);
  EXPECT_EQ(p.vertical().doubleValue(), 1);
}

TEST(ScrollView, AWheelEventOverAPageReachesTheScrollViewAndScrollsTenPointsALine) {
  Pages p;
  // Over the first page: the page and the document pass the wheel on to
  // the enclosing scroll view.
  p.window.sendEvent(wheelEvent(Point{50, 100}, 0, -2));
  EXPECT_EQ(p.scrollY(), 20);
}

TEST(ScrollView, ScrollRectToVisibleAndAutoscrollMoveAsLittleAsShowsTheTarget) {
  Pages p;
  // (0, 300, 10, 50) ends at 350: the visible 200 end there.
  EXPECT_TRUE(p.document->scrollRectToVisible(makeRect(0, 300, 10, 50)));
  EXPECT_EQ(p.scrollY(), 150);
  EXPECT_FALSE(p.document->scrollRectToVisible(makeRect(0, 300, 10, 50)));
  EXPECT_TRUE(p.document->scrollRectToVisible(makeRect(0, 100, 10, 10)));
  EXPECT_EQ(p.scrollY(), 100);
  // A page's own rectangle, converted through the page.
  EXPECT_TRUE(p.pages[2]->scrollRectToVisible(p.pages[2]->bounds()));
  EXPECT_EQ(p.scrollY(), 432);
  // The clip view covers window y 0 … 200: a drag 20 points above its top
  // scrolls up 20; one inside scrolls nothing.
  EXPECT_TRUE(p.document->autoscroll(Point{50, 220}));
  EXPECT_EQ(p.scrollY(), 412);
  EXPECT_FALSE(p.document->autoscroll(Point{50, 100}));
  EXPECT_EQ(p.scrollY(), 412);
}

TEST(ScrollView, TheClipViewPostsEachScrollAfterTheScrollersFollowed) {
  Pages p;
  std::vector<double> valuesSeen;
  auto& centre = platform::NotificationCenter::defaultCenter();
  const auto token = centre.addObserver(
      kViewBoundsDidChangeNotification, p.scrollView->contentView(),
      [&](const platform::Notification&) { valuesSeen.push_back(p.vertical().doubleValue()); });
  p.document->scrollPoint(Point{0, 1e6});
  p.document->scrollPoint(Point{0, 1e6});  // no move: not posted
  p.scrollView->scrollWheel(0, 1e6);
  centre.removeObserver(token);
  EXPECT_EQ(valuesSeen, (std::vector<double>{1, 0}));
}

TEST(ScrollView, TheClipViewFollowsItsDocumentAndTheScrollViewItsFrame) {
  Pages p;
  p.document->scrollPoint(Point{0, 432});
  // The document shrinks to 300: the end moves up to 100.
  p.document->setFrameSize(Size{100, 300});
  EXPECT_EQ(p.scrollY(), 100);
  EXPECT_EQ(p.vertical().doubleValue(), 1);
  // A taller scroll view shows all of it.
  p.scrollView->setFrameSize(Size{115, 400});
  EXPECT_EQ(p.scrollView->contentSize(), (Size{100, 400}));
  EXPECT_EQ(p.scrollY(), 0);
  EXPECT_EQ(p.vertical().knobProportion(), 1);
}

TEST(ScrollView, RulersTakeTheirThicknessAboveAndLeftOfTheClipView) {
  auto scrollView = make<ScrollView>(makeRect(0, 0, 200, 300));
  scrollView->setHasVerticalScroller(true);
  scrollView->setHasHorizontalScroller(true);
  scrollView->setHasHorizontalRuler(true);
  scrollView->setHasVerticalRuler(true);
  // Rulers that are not shown take no room.
  EXPECT_EQ(scrollView->contentView()->frame(), makeRect(0, 15, 185, 285));
  for (RulerView* ruler : {scrollView->horizontalRulerView(), scrollView->verticalRulerView()}) {
    ASSERT_TRUE(ruler->setRuleThickness(16));
    ASSERT_TRUE(ruler->setReservedThicknessForMarkers(0));
    EXPECT_TRUE(ruler->isHidden());
  }
  scrollView->setRulersVisible(true);
  // Beside the scrollers: (0, 15, 185, 285); rulers 16 thick.
  EXPECT_EQ(scrollView->contentView()->frame(), makeRect(16, 15, 169, 269));
  EXPECT_EQ(scrollView->horizontalRulerView()->frame(), makeRect(16, 284, 169, 16));
  EXPECT_EQ(scrollView->verticalRulerView()->frame(), makeRect(0, 15, 16, 269));
  EXPECT_EQ(scrollView->verticalScroller()->frame(), makeRect(185, 15, 15, 285));
  EXPECT_EQ(scrollView->horizontalScroller()->frame(), makeRect(0, 0, 185, 15));
  EXPECT_FALSE(scrollView->horizontalRulerView()->isHidden());
  // A subclass's rulers come from the factory.
  auto other = make<ScrollView>(makeRect(0, 0, 200, 300));
  int made = 0;
  other->setRulerViewFactory([&](ScrollView&, RulerOrientation orientation) {
    ++made;
    return make<RulerView>(orientation);
  });
  other->setHasHorizontalRuler(true);
  other->setHasVerticalRuler(true);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(other->verticalRulerView()->orientation(), RulerOrientation::Vertical);
}

}  // namespace
