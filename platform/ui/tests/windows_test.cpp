// Windows among the application's windows: numbers, frames on the screen,
// the delegate's say in closing and its news of resizes and updates,
// miniaturising, the order on the screen and the key window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/screen.h"
#include "platform/ui/user_act.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"

namespace {

using namespace platform::ui;

// One list takes the news of all four callbacks, so a test can check their order as well as their
// number.
class RecordingDelegate : public WindowDelegate {
 public:
  bool allowClose = true;
  std::vector<std::string> heard;
  bool windowShouldClose(Window& w) override {
    heard.push_back("shouldClose " + w.title());
    return allowClose;
  }
  void windowWillClose(Window& w) override { heard.push_back("willClose " + w.title()); }
  void windowDidResize(Window& w) override {
    // The cast drops the decimals that std::to_string writes for a double, so a width of 500 reads
    // "didResize 500".
    heard.push_back("didResize " + std::to_string(static_cast<int>(w.frame().size.width)));
  }
  void windowDidUpdate(Window& w) override { heard.push_back("didUpdate " + w.title()); }
};

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window numbers are expected to start from 1 in the first test, so state left by earlier
    // tests must not reach the next one.
    Application::shared().reset();
    ApplicationRun::shared().reset();
    Screen::reset();
  }
  // One test gives the shared run a delegate local to its body and leaves it terminated, so the
  // run is reset again once a test is over.
  void TearDown() override { ApplicationRun::shared().reset(); }

  static std::shared_ptr<Window> titled(const char* title, Size size = {200, 100}) {
    auto window = std::make_shared<Window>(size);
    window->setTitle(title);
    return window;
  }
  static std::vector<std::string> order() {
    std::vector<std::string> titles;
    for (Window* w : Application::shared().orderedWindows()) titles.push_back(w->title());
    return titles;
  }
};

TEST_F(Windows, numbersCountFromOneAndAreNotReusedWhileAWindowLives) {
  auto first = titled("first");
  auto second = titled("second");
  EXPECT_EQ(first->windowNumber(), 1);
  EXPECT_EQ(second->windowNumber(), 2);
  EXPECT_EQ(Application::shared().windowWithWindowNumber(2), second.get());
  // This was the sole owner, so the window is destroyed. Its number 1 is not handed out again: the
  // next window gets 3, and a lookup of 1 finds nothing.
  first.reset();
  auto third = titled("third");
  EXPECT_EQ(third->windowNumber(), 3);
  EXPECT_EQ(Application::shared().windowWithWindowNumber(1), nullptr);
}

TEST_F(Windows, theFrameIsOnTheScreenAndANewSizeIsLaidOutAndTold) {
  EXPECT_EQ(Screen::main().frame(), makeRect(0, 0, 1920, 1080));
  // The visible frame starts at the same corner but is 25 points lower (1080 - 1055). As y runs
  // upwards, the strip left out is at the top.
  EXPECT_EQ(Screen::main().visibleFrame(), makeRect(0, 0, 1920, 1055));
  auto window = titled("w", {300, 200});
  RecordingDelegate delegate;
  window->setDelegate(&delegate);
  EXPECT_EQ(window->frame(), makeRect(0, 0, 300, 200));
  EXPECT_FALSE(window->isFramePlaced());
  // A move alone is no resize.
  window->setFrame(makeRect(100, 500, 300, 200), true);
  EXPECT_TRUE(window->isFramePlaced());
  EXPECT_TRUE(delegate.heard.empty());
  // The size changes from 300 x 200 to 500 x 300, so the content view must follow and the delegate
  // hears of it once.
  window->setFrame(makeRect(100, 400, 500, 300), true, true);
  EXPECT_EQ(window->contentView()->frame().size, (Size{500, 300}));
  EXPECT_EQ(delegate.heard, (std::vector<std::string>{"didResize 500"}));
  // The top left stays where it is put: 1000 - 300.
  window->setFrameTopLeftPoint(Point{50, 1000});
  EXPECT_EQ(window->frame(), makeRect(50, 700, 500, 300));
  // Non-finite or negative frames are refused.
  window->setFrame(makeRect(0, 0, -1, 10), true);
  window->setFrame(makeRect(std::numeric_limits<double>::quiet_NaN(), 0, 10, 10), true);
  EXPECT_EQ(window->frame(), makeRect(50, 700, 500, 300));
  EXPECT_FALSE(window->isResizable());
  window->setResizable(true);
  EXPECT_TRUE(window->isResizable());
}

TEST_F(Windows, theOrderAndTheKeyWindowFollowShowingHidingAndMiniaturising) {
  auto a = titled("a"), b = titled("b"), c = titled("c");
  a->makeKeyAndOrderFront();
  b->makeKeyAndOrderFront();
  c->orderFront();  // in front, but the key window stays
  EXPECT_EQ(order(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(b->isKeyWindow());
  a->makeKeyWindow();
  EXPECT_EQ(Application::shared().keyWindow(), a.get());
  // The key window leaving passes the key to the front window.
  a->orderOut();
  EXPECT_EQ(order(), (std::vector<std::string>{"c", "b"}));
  // The key goes to the window in front, not to the one that had it before: b was key until a took
  // over, yet c gets it because c is first in the order.
  EXPECT_TRUE(c->isKeyWindow());
  c->miniaturize();
  EXPECT_TRUE(c->isMiniaturized());
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(order(), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(b->isKeyWindow());
  // Coming back puts c in front of b and makes it key again, although b had become key in the
  // meantime.
  c->deminiaturize();
  EXPECT_FALSE(c->isMiniaturized());
  EXPECT_EQ(order(), (std::vector<std::string>{"c", "b"}));
  EXPECT_TRUE(c->isKeyWindow());
  // A window that is not shown cannot become key; a destroyed one leaves.
  a->makeKeyWindow();
  EXPECT_TRUE(c->isKeyWindow());
  // Nothing else owns c, so this destroys it while it is key. It must leave the order by itself
  // and pass the key on to b.
  c.reset();
  EXPECT_EQ(order(), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(b->isKeyWindow());
}

TEST_F(Windows, performCloseAsksTheDelegateThenCloses) {
  auto window = titled("w");
  RecordingDelegate delegate;
  window->setDelegate(&delegate);
  window->makeKeyAndOrderFront();
  delegate.allowClose = false;
  EXPECT_FALSE(window->performClose());
  EXPECT_TRUE(window->isVisible());
  delegate.allowClose = true;
  EXPECT_TRUE(window->performClose());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(Application::shared().keyWindow(), nullptr);
  // The refused attempt left just its question in the list. The second attempt was asked anew and
  // then announced, which gives two "shouldClose" and one "willClose".
  EXPECT_EQ(delegate.heard, (std::vector<std::string>{"shouldClose w", "shouldClose w", "willClose w"}));
}

TEST_F(Windows, theLastWindowClosedQuitsWhenTheDelegateSaysSo) {
  struct QuitAfterLast : ApplicationDelegate {
    bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }
  } appDelegate;
  // The delegate is declared before the window, so it is still alive when closing the window asks
  // it whether to quit.
  ApplicationRun::shared().setDelegate(&appDelegate);
  auto window = titled("w");
  RecordingDelegate delegate;
  window->setDelegate(&delegate);
  window->makeKeyAndOrderFront();
  EXPECT_TRUE(window->performClose());
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
  EXPECT_EQ(delegate.heard, (std::vector<std::string>{"shouldClose w", "willClose w"}));
}

TEST_F(Windows, eachUserActEndsWithAnUpdateOfTheShownWindows) {
  auto shown = titled("shown"), hidden = titled("hidden");
  RecordingDelegate delegate;
  shown->setDelegate(&delegate);
  // Both windows share one delegate, so the absence of "didUpdate hidden" at the end shows that
  // the window never ordered in was passed over.
  hidden->setDelegate(&delegate);
  shown->makeKeyAndOrderFront();
  {
    UserAct outer;
    {
      UserAct inner;
    }
    // Acts nest: the end of the inner one sends nothing, and the single update comes when the
    // outer one ends. Showing the window before any act sent no update either.
    EXPECT_TRUE(delegate.heard.empty());
  }
  EXPECT_EQ(delegate.heard, (std::vector<std::string>{"didUpdate shown"}));
}

}  // namespace
