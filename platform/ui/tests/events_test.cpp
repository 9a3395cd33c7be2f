// Events through a window: each type to its handler, unhandled ones down
// the responder chain, mouse presses to the view under the pointer and
// what follows a press to the view pressed; context menus and key
// equivalents before the views; each event one user act; cursor and
// tool-tip rectangles.
#include "platform/ui/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/undo_manager.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

struct Heard {
  std::string who;
  int type;
  Point inView;  // the event's location in the hearer's coordinates
  bool operator==(const Heard&) const = default;
};

// A view that notes every event it hears and, unless told to keep them,
// passes it on as a view without handlers would.
class Listener : public View {
 public:
  Listener(std::string name, Rect frame, std::vector<Heard>& log, bool keeps = false)
      : View(frame), name_(std::move(name)), log_(log), keeps_(keeps) {}
  bool flipped = false;
  bool isFlipped() const override { return flipped; }

  void mouseDown(const Event& e) override {
    if (hear(e)) View::mouseDown(e);
  }
  void mouseDragged(const Event& e) override {
    if (hear(e)) View::mouseDragged(e);
  }
  void mouseUp(const Event& e) override {
    if (hear(e)) View::mouseUp(e);
  }
  void rightMouseDown(const Event& e) override {
    if (hear(e)) View::rightMouseDown(e);
  }
  void rightMouseDragged(const Event& e) override {
    if (hear(e)) View::rightMouseDragged(e);
  }
  void rightMouseUp(const Event& e) override {
    if (hear(e)) View::rightMouseUp(e);
  }
  void mouseMoved(const Event& e) override {
    if (hear(e)) View::mouseMoved(e);
  }
  void keyDown(const Event& e) override {
    if (hear(e)) View::keyDown(e);
  }
  void keyUp(const Event& e) override {
    if (hear(e)) View::keyUp(e);
  }
  void scrollWheel(const Event& e) override {
    if (hear(e)) View::scrollWheel(e);
  }
  bool acceptsFirstResponder() const override { return true; }

 private:
  // Notes the event; true when it is to be passed on.
  bool hear(const Event& e) {
    // The event being handled is the application's current event.
    const Event* current = Application::shared().currentEvent();
    EXPECT_TRUE(current != nullptr && current->type == e.type);
    log_.push_back({name_, e.type, convertPoint(e.locationInWindow, nullptr)});
    return !keeps_;
  }
  std::string name_;
  std::vector<Heard>& log_;
  bool keeps_;
};

// The end of a window's chain (a window controller, say).
class Tail : public Responder {
 public:
  explicit Tail(std::vector<Heard>& log) : log_(log) {}
  void mouseDown(const Event& e) override { log_.push_back({"tail", e.type, {}}); }
  void keyDown(const Event& e) override { log_.push_back({"tail", e.type, {}}); }
  void scrollWheel(const Event& e) override { log_.push_back({"tail", e.type, {}}); }

 private:
  std::vector<Heard>& log_;
};

class Events : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  void TearDown() override { Application::shared().reset(); }

  // A 200 x 100 window (y up): "outer" (0, 0, 100, 100) holding "inner"
  // (10, 10, 30, 20); "right" (100, 0, 100, 100) beside it.
  void build(bool outerKeeps = false) {
    outer = std::make_shared<Listener>("outer", makeRect(0, 0, 100, 100), log, outerKeeps);
    inner = std::make_shared<Listener>("inner", makeRect(10, 10, 30, 20), log);
    right = std::make_shared<Listener>("right", makeRect(100, 0, 100, 100), log, true);
    outer->addSubview(inner);
    window.contentView()->addSubview(outer);
    window.contentView()->addSubview(right);
    window.setNextResponder(&tail);
  }

  std::vector<Heard> log;
  Window window{Size{200, 100}};
  Tail tail{log};
  std::shared_ptr<Listener> outer, inner, right;
};

TEST_F(Events, EachTypeGoesToItsHandlerAndUnhandledOnesDownTheChain) {
  build();
  // inner and outer pass everything on; the window passes mouse events to
  // its next responder (the tail hears those it handles).
  struct Case {
    Event event;
    std::vector<Heard> expected;
  };
  const Point at{15, 15};  // inside inner: inner (5, 5), outer (15, 15)
  const std::vector<Case> cases = {
      {mouseEvent(EventType::LeftMouseDown, at),
       {{"inner", 1, {5, 5}}, {"outer", 1, {15, 15}}, {"tail", 1, {}}}},
      {mouseEvent(EventType::LeftMouseUp, at), {{"inner", 2, {5, 5}}, {"outer", 2, {15, 15}}}},
      {mouseEvent(EventType::RightMouseDown, at), {{"inner", 3, {5, 5}}, {"outer", 3, {15, 15}}}},
      {mouseEvent(EventType::RightMouseUp, at), {{"inner", 4, {5, 5}}, {"outer", 4, {15, 15}}}},
      {mouseEvent(EventType::MouseMoved, at), {{"inner", 5, {5, 5}}, {"outer", 5, {15, 15}}}},
      {wheelEvent(at, 0, -3),
       {{"inner", 22, {5, 5}}, {"outer", 22, {15, 15}}, {"tail", 22, {}}}},
  };
  for (const Case& c : cases) {
    log.clear();
    window.sendEvent(c.event);
    EXPECT_EQ(log, c.expected) << "type " << c.event.type;
  }
  EXPECT_EQ(Application::shared().currentEvent(), nullptr) << "set only while handled";

  // The press made inner (which accepts it) first responder: keys start there.
  ASSERT_EQ(window.firstResponder(), inner.get());
  log.clear();
  window.sendEvent(keyEvent(EventType::KeyDown, 'x', 7));
  window.sendEvent(keyEvent(EventType::KeyUp, 'x', 7));
  EXPECT_EQ(log, (std::vector<Heard>{{"inner", 10, {-10, -10}},
                                      {"outer", 10, {0, 0}},
                                      {"tail", 10, {}},
                                      {"inner", 11, {-10, -10}},
                                      {"outer", 11, {0, 0}}}));
  // A key down nobody handles is answered with a beep; the tail handled it.
  EXPECT_EQ(Application::shared().beepCount(), 0);
  window.setNextResponder(nullptr);
  window.sendEvent(keyEvent(EventType::KeyDown, 'x', 7));
  EXPECT_EQ(Application::shared().beepCount(), 1);
}

TEST_F(Events, AHandlerThatTakesTheEventEndsItsWay) {
  build(/*outerKeeps=*/true);
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{50, 50}));
  window.sendEvent(keyEvent(EventType::KeyDown, 'q'));
  EXPECT_EQ(log, (std::vector<Heard>{{"outer", 1, {50, 50}}, {"outer", 10, {0, 0}}}));
}

TEST_F(Events, DragsAndTheReleaseGoToTheViewPressed) {
  build();
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{20, 20}));
  window.sendEvent(mouseEvent(EventType::LeftMouseDragged, Point{150, 50}));  // over right
  window.sendEvent(mouseEvent(EventType::LeftMouseUp, Point{160, 60}));
  // The release ends the press: a move over right is right's again.
  window.sendEvent(mouseEvent(EventType::MouseMoved, Point{160, 60}));
  // The same for the right button, pressed over right and dragged onto inner.
  window.sendEvent(mouseEvent(EventType::RightMouseDown, Point{150, 50}));
  window.sendEvent(mouseEvent(EventType::RightMouseDragged, Point{20, 20}));
  window.sendEvent(mouseEvent(EventType::RightMouseUp, Point{20, 20}));
  std::vector<Heard> seen;
  for (const Heard& h : log)
    if (h.who != "outer" && h.who != "tail") seen.push_back(h);
  EXPECT_EQ(seen, (std::vector<Heard>{{"inner", 1, {10, 10}},
                                       {"inner", 6, {140, 40}},
                                       {"inner", 2, {150, 50}},
                                       {"right", 5, {60, 60}},
                                       {"right", 3, {50, 50}},
                                       {"right", 7, {-80, 20}},
                                       {"right", 4, {-80, 20}}}));
}

// A right press, or a left press with Control, shows the menu of the view
// pressed or the nearest view above it with one, and the press goes no
// further; without a menu above, the press reaches the views as before.
TEST_F(Events, MenuPressesShowTheContextMenuOfTheViewOrTheNearestAboveInstead) {
  build();
  auto script = std::make_shared<ScriptedPresenter>();
  Application::shared().setPresenter(script);
  std::vector<std::string> performed;
  auto menu = std::make_shared<Menu>();
  auto mark = menu->addItemWithTitle("Mark");
  mark->setTag(1);
  mark->setAction("mark:", [&](Object*) { performed.push_back("mark"); });
  outer->setMenu(menu);

  struct Case {
    const char* what;
    Event event;
    bool chooses;                     // the script chooses "Mark"
    std::vector<Heard> heard;         // by the views (none when the menu shows)
    std::vector<std::string> acted;   // the menu's actions
  };
  const Point overInner{15, 15}, overRight{150, 50};
  const std::vector<Case> cases = {
      {"right press over inner: outer's menu", mouseEvent(EventType::RightMouseDown, overInner),
       true, {}, {"mark"}},
      {"Control press over inner, dismissed",
       mouseEvent(EventType::LeftMouseDown, overInner, ModifierFlag::Control), false, {}, {}},
      {"Command press is a press",
       mouseEvent(EventType::LeftMouseDown, overInner, ModifierFlag::Command), false,
       {{"inner", 1, {5, 5}}, {"outer", 1, {15, 15}}, {"tail", 1, {}}}, {}},
      {"right press over right: no menu above it",
       mouseEvent(EventType::RightMouseDown, overRight), false, {{"right", 3, {50, 50}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    performed.clear();
    const bool menuShows = c.heard.empty();
    if (menuShows) {
      auto& entry = script->expectMenu();
      if (c.chooses) entry.choose(1);
    }
    const std::size_t shownBefore = script->history().size();
    window.sendEvent(c.event);
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(performed, c.acted);
    EXPECT_EQ(script->history().size() - shownBefore, menuShows ? 1U : 0U);
  }
  // The dismissed Control press did not move the focus; the plain press did.
  EXPECT_EQ(window.firstResponder(), inner.get());
}

// A key press goes to the key equivalents before the first responder: with
// Command the main menu's; without, the window's default button first,
// then the main menu's bare keys.
TEST_F(Events, KeyEquivalentsComeBeforeTheFirstResponder) {
  build();
  window.makeFirstResponder(inner.get());
  std::vector<std::string> acted;
  auto mainMenu = std::make_shared<Menu>();
  auto edit = mainMenu->addItemWithTitle("Edit");
  edit->setSubmenu(std::make_shared<Menu>());
  auto copy = edit->submenu()->addItemWithTitle("Copy");
  copy->setKeyEquivalent("c");
  copy->setKeyEquivalentModifierMask(ModifierFlag::Command);
  copy->setAction("copy:", [&](Object*) { acted.push_back("copy"); });
  auto reflow = edit->submenu()->addItemWithTitle("Reflow");
  reflow->setKeyEquivalent("\r");
  reflow->setKeyEquivalentModifierMask(0);  // a bare key
  reflow->setAction("reflow:", [&](Object*) { acted.push_back("reflow"); });
  Application::shared().setMainMenu(mainMenu);
  auto ok = std::make_shared<Button>(makeRect(120, 10, 60, 20));
  ok->setTitle("OK");
  ok->setAction("ok:", [&](Object*) { acted.push_back("OK"); });
  window.contentView()->addSubview(ok);
  window.setDefaultButton(ok.get());

  struct Case {
    const char* what;
    Event event;
    std::vector<std::string> acted;
    bool innerHears;
  };
  const std::vector<Case> cases = {
      {"Command-C: the menu's Copy", keyEvent(EventType::KeyDown, 'c', 8, ModifierFlag::Command),
       {"copy"}, false},
      {"C alone: typed", keyEvent(EventType::KeyDown, 'c', 8), {}, true},
      {"Return: the default button", keyEvent(EventType::KeyDown, FunctionKey::Return, KeyCode::Return),
       {"OK"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acted.clear();
    log.clear();
    window.sendEvent(c.event);
    EXPECT_EQ(acted, c.acted);
    EXPECT_EQ(!log.empty() && log.front().who == "inner", c.innerHears);
  }
  // Without a default button Return is the menu's.
  window.setDefaultButton(nullptr);
  acted.clear();
  window.sendEvent(keyEvent(EventType::KeyDown, FunctionKey::Return, KeyCode::Return));
  EXPECT_EQ(acted, (std::vector<std::string>{"reflow"}));
}

// Each event through the window is one user act: what its handler registers
// is one undo group, even when several events come in one turn of the loop.
TEST_F(Events, EachEventIsOneUserActAndOneUndoGroup) {
  class Marker : public View {
   public:
    Marker(UndoManager& undo, std::vector<int>& marks) : View(makeRect(0, 0, 50, 50)), undo_(undo), marks_(marks) {}
    void mouseDown(const Event&) override {
      // Two registrations per press: the mark and its colour.
      const int mark = static_cast<int>(marks_.size()) + 1;
      marks_.push_back(mark);
      undo_.registerUndo(this, [this] { marks_.pop_back(); });
      undo_.registerUndo(this, [] {});
    }

   private:
    UndoManager& undo_;
    std::vector<int>& marks_;
  };
  UndoManager undo;
  std::vector<int> marks;
  window.contentView()->addSubview(std::make_shared<Marker>(undo, marks));
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{10, 10}));
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{20, 20}));
  ASSERT_EQ(marks, (std::vector<int>{1, 2}));
  undo.undo();
  EXPECT_EQ(marks, (std::vector<int>{1}));
  ASSERT_TRUE(undo.canUndo());
  undo.undo();
  EXPECT_TRUE(marks.empty());
}

TEST_F(Events, AViewThatLeavesDuringAPressGetsNoMoreOfIt) {
  build();
  window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{20, 20}));
  inner->removeFromSuperview();
  inner.reset();  // destroyed: the window holds no reference to it
  log.clear();
  window.sendEvent(mouseEvent(EventType::LeftMouseDragged, Point{20, 20}));
  window.sendEvent(mouseEvent(EventType::LeftMouseUp, Point{20, 20}));
  EXPECT_TRUE(log.empty());
}

TEST_F(Events, TheViewUnderThePointerThroughFlippedViews) {
  // A flipped 100 x 100 box at the window's origin; in it "top" at (0, 0,
  // 40, 10): the box's top 10 points, window y 90 to 100. In top (not
  // flipped, y up) window (5, 97) is (5, 10 - 3) = (5, 7).
  build();
  outer->flipped = true;
  auto top = std::make_shared<Listener>("top", makeRect(0, 0, 40, 10), log, true);
  outer->addSubview(top);
  window.sendEvent(mouseEvent(EventType::MouseMoved, Point{5, 97}));
  // inner (10, 10, 30, 20) in the flipped box spans window y 70 to 90.
  window.sendEvent(mouseEvent(EventType::MouseMoved, Point{15, 75}));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], (Heard{"top", 5, {5, 7}}));
  EXPECT_EQ(log[1], (Heard{"inner", 5, {5, 5}}));
  EXPECT_EQ(log[2].who, "outer");
  EXPECT_EQ(log[2].inView, (Point{15, 25}));
  // A point on a frame's upper edge is outside, on its lower edge inside.
  EXPECT_EQ(window.contentView()->hitTest(Point{100, 0}), right.get());
  EXPECT_EQ(window.contentView()->hitTest(Point{200, 50}), nullptr);
  EXPECT_EQ(top->convertPointToView(Point{5, 7}, nullptr), (Point{5, 97}));
}

TEST_F(Events, KeysAndCharactersAsTheyAreTyped) {
  const Event down = keyEvent(EventType::KeyDown, FunctionKey::DownArrow, KeyCode::DownArrow,
                              ModifierFlag::Shift);
  EXPECT_EQ(down.characters, "\xEF\x9C\x81");  // U+F701 in UTF-8
  EXPECT_EQ(firstCharacter(down.charactersIgnoringModifiers), 0xF701u);
  EXPECT_EQ(down.keyCode, 125);
  EXPECT_EQ(down.modifierFlags, 1u << 17);
  EXPECT_EQ(firstCharacter("\xC3\xA9t\xC3\xA9"), 0xE9u);
  EXPECT_EQ(firstCharacter("\xF0\x9F\x99\x82"), 0x1F642u);
  EXPECT_EQ(firstCharacter("\xC3"), 0u);  // cut short
  EXPECT_EQ(firstCharacter(""), 0u);
  EXPECT_EQ(mouseEvent(EventType::LeftMouseDown, {}, 0, 2).clickCount, 2);
}

// --- cursor and tool-tip rectangles -------------------------------------------------

class Ruled : public View {
 public:
  using View::View;
  void resetCursorRects() override {
    ++resets;
    addCursorRect(makeRect(0, 0, 50, 100), Cursor::IBeamCursor());
    addCursorRect(makeRect(40, 0, 20, 20), custom);
  }
  int resets = 0;
  std::shared_ptr<Cursor> custom = std::make_shared<Cursor>(
      Image::fromPixels(platform::PixelBuffer(2, 2, platform::PixelFormat::RGBA8, 0xFF)), Point{1, 0});
};

class TipOwner : public ToolTipOwner {
 public:
  std::string stringForToolTip(View&, long tag, Point point, const platform::Value& data) override {
    asked.push_back(point);
    return data.isNull() ? "" : *data.asString() + " #" + std::to_string(tag);
  }
  std::vector<Point> asked;
};

TEST_F(Events, CursorRectsAreAskedForOnceUntilInvalidated) {
  auto ruled = std::make_shared<Ruled>(makeRect(100, 0, 100, 100));
  window.contentView()->addSubview(ruled);
  EXPECT_EQ(ruled->resets, 0) << "asked only when needed";
  EXPECT_EQ(window.cursorAt(Point{110, 50}), Cursor::IBeamCursor());
  EXPECT_EQ(window.cursorAt(Point{145, 10}), ruled->custom) << "the rectangle added last on top";
  EXPECT_EQ(window.cursorAt(Point{170, 50}), nullptr);
  EXPECT_EQ(window.cursorAt(Point{50, 50}), nullptr);
  EXPECT_EQ(ruled->resets, 1);
  EXPECT_EQ(ruled->custom->hotSpot(), (Point{1, 0}));
  EXPECT_EQ(ruled->custom->systemName(), "");
  EXPECT_EQ(Cursor::IBeamCursor()->systemName(), "IBeam");
  window.invalidateCursorRectsForView(*ruled);
  EXPECT_EQ(window.cursorAt(Point{110, 50}), Cursor::IBeamCursor());
  EXPECT_EQ(ruled->resets, 2);
  EXPECT_EQ(ruled->cursorRects().size(), 2u) << "the old ones were discarded";
}

TEST_F(Events, ToolTipRectsAskTheirOwnerWithTheirUserData) {
  auto view = View::make(makeRect(100, 0, 100, 100));
  auto inside = View::make(makeRect(0, 0, 30, 30));
  view->addSubview(inside);
  window.contentView()->addSubview(view);
  view->setToolTip("the view");
  TipOwner owner;
  const long first = view->addToolTipRect(makeRect(0, 50, 100, 50), &owner, platform::Value("upper"));
  const long second = view->addToolTipRect(makeRect(0, 0, 100, 50), &owner);  // answers ""
  EXPECT_NE(first, second);
  EXPECT_EQ(window.toolTipAt(Point{120, 80}), "upper #" + std::to_string(first));
  EXPECT_EQ(owner.asked.back(), (Point{20, 80})) << "the point in the view's coordinates";
  // Over the subview (no tip of its own): its superview's rectangles, then
  // the superview's tool tip when the owner words none.
  EXPECT_EQ(window.toolTipAt(Point{110, 10}), "the view");
  EXPECT_EQ(window.toolTipAt(Point{50, 50}), "");
  view->removeToolTip(first);
  EXPECT_EQ(window.toolTipAt(Point{120, 80}), "the view");
  view->removeAllToolTips();
  EXPECT_TRUE(view->toolTipRects().empty());
}

}  // namespace
