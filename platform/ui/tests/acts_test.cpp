// The acts a program takes on its command line ("--do") and tests use,
// each through the model's own paths: clicks, drags and keys through the
// window (Window::sendEvent), menus and toolbar items through their own
// performAction, combo boxes, pop-ups and tables through the user's acts.
#include "platform/ui/acts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dump.h"
#include "platform/ui/event.h"
#include "platform/ui/matrix.h"
#include "platform/ui/menu.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/presenter.h"
#include "platform/ui/table_view.h"
#include "platform/ui/tool_tip_owner.h"
#include "platform/ui/toolbar.h"

namespace {

using namespace platform::ui;
using platform::Value;

// Letters are appended in the fixed order S, C, O, M, so the text does not depend on the order in
// which an act names its modifiers: "shift+command" gives "SM". Without any of the four flags the
// text is empty, which leaves log entries such as "ok " ending in a space.
std::string modifierText(std::uint32_t flags) {
  std::string text;
  if (flags & ModifierFlag::Shift) text += "S";
  if (flags & ModifierFlag::Control) text += "C";
  if (flags & ModifierFlag::Option) text += "O";
  if (flags & ModifierFlag::Command) text += "M";
  return text;
}

// A view that writes down the events the window hands it, in its own
// coordinates.
class Canvas : public View {
 public:
  // The view keeps a reference to the caller's log and no copy, so the vector has to stay alive
  // for as long as events can reach the view.
  Canvas(Rect frame, std::vector<std::string>& log) : View(frame), log_(log) {}
  // Taking focus is what lets the "key" acts reach keyDown; the same act on a plain view, "key
  // later a", is refused.
  bool acceptsFirstResponder() const override { return true; }
  // A crosshair over the lower left quarter.
  void resetCursorRects() override { addCursorRect(makeRect(0, 0, 50, 50), Cursor::crosshairCursor()); }
  void mouseDown(const Event& e) override { note("down", e); }
  void mouseDragged(const Event& e) override { note("dragged", e); }
  void mouseUp(const Event& e) override { note("up", e); }
  // A right click with a point notes where it was; its menu is the view's.
  std::shared_ptr<Menu> menuForEvent(const Event& e) override {
    // The cases below expect no "menu at" entry from a right click given without a point, so this
    // check relies on such an event carrying a click count of zero.
    if (e.clickCount > 0) note("menu at", e);
    return View::menuForEvent(e);
  }
  // The character is logged as a number because keys such as Down carry one that cannot be
  // printed: Down reads "key 63233 code 125 ", while "a" reads 97 with key code 0.
  void keyDown(const Event& e) override {
    log_.push_back("key " + std::to_string(static_cast<unsigned>(firstCharacter(e.characters))) +
                   " code " + std::to_string(e.keyCode) + " " + modifierText(e.modifierFlags));
  }

 private:
  void note(const char* what, const Event& e) {
    // With nullptr as the source the point is converted from window coordinates. A press at the
    // canvas's centre is therefore logged as 50,50 although its frame starts at 220,10. The casts
    // below drop any fraction.
    const Point p = convertPoint(e.locationInWindow, nullptr);
    log_.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)) + " " + modifierText(e.modifierFlags));
  }
  std::vector<std::string>& log_;
};

// Three rows; the selection's changes go to the log.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  explicit Rows(std::vector<std::string>& log) : log_(log) {}
  // The row is read back from the table after the change, so a selection that was taken away is
  // logged as "selected -1".
  void selectionDidChange(TableView& table) override {
    log_.push_back("selected " + std::to_string(table.selectedRow()));
  }
  // Valid rows are 0 to 2, which makes 3 the first row past the end. The cases use it both for a
  // click below the rows and for a double click that must be refused.
  long numberOfRowsInTableView(TableView&) override { return 3; }
  Value objectValueForTableColumn(TableView&, const TableColumn&, long row) override {
    return Value("row " + std::to_string(row));
  }

 private:
  std::vector<std::string>& log_;
};

// Builds toolbar items whose action name is derived from their identifier and aims them all at one
// responder. Whether an item can be performed then depends on what that responder has registered:
// zoomIn works and zoomOut is refused.
class Items : public ToolbarDelegate {
 public:
  explicit Items(Responder& target) : target_(target) {}
  std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier,
                                                     bool) override {
    auto item = std::make_shared<ToolbarItem>(identifier);
    // The colon makes "zoomIn" into "zoomIn:", the very name SetUp registers on handler_; the two
    // spellings have to stay in step.
    item->setAction(identifier + ":");
    item->setTarget(&target_);
    return item;
  }
  // These two identifiers, in this order, are what the dump test expects to find in the toolbar.
  // "print" is in neither list, so "toolbar print" finds no item.
  std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"zoomIn", "zoomOut"}; }
  std::vector<std::string> allowedItemIdentifiers(Toolbar&) override { return {"zoomIn", "zoomOut"}; }

 private:
  Responder& target_;
};

// A window of one control of each kind the acts drive; every action and
// event ends up in log.
class Acts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object is shared by all tests in the process, so it is reset before this
    // fixture installs its own presenter and main menu.
    Application::shared().reset();
    Application::shared().setPresenter(script_);
    // The identifier given here is the name by which the acts find the view, as in "click ok" or
    // "row list 2".
    auto add = [this](std::shared_ptr<View> view, const char* id) {
      view->setIdentifier(id);
      window_->contentView()->addSubview(view);
    };
    // The text is captured by value because the returned action runs long after SetUp has
    // returned.
    auto record = [this](std::string what) { return [this, what](Object*) { log_.push_back(what); }; };

    auto ok = std::make_shared<Button>(makeRect(10, 10, 80, 22));
    ok->setAction("ok:", [this](Object*) {
      // The modifiers are read from the application's current event while the action runs. "click
      // ok shift+command" can log "ok SM" only if the act's event was still current at that
      // moment.
      log_.push_back("ok " + modifierText(Application::shared().currentEvent()->modifierFlags));
    });
    add(ok, "ok");
    auto off = std::make_shared<Button>(makeRect(100, 10, 80, 22));
    off->setAction("off:", record("off"));
    // The action is set all the same, so if a refused "click off" did run it, the entry would show
    // in the log.
    off->setEnabled(false);
    add(off, "off");

    auto combo = make<ComboBox>(makeRect(10, 40, 120, 22));
    combo->addItems({"A4", "A3", "Roll"});
    // The action captures a raw pointer: a shared_ptr stored in the combo box's own action would
    // make the control keep itself alive. The pop-up, matrix and table below follow the same
    // pattern.
    combo->setAction("paper:", [this, combo = combo.get()](Object*) {
      log_.push_back("combo " + combo->stringValue());
    });
    add(combo, "combo");

    auto popup = std::make_shared<PopUpButton>(makeRect(10, 70, 120, 22));
    popup->addItemsWithTitles({"Draft", "Fine"});
    // The represented values differ from both titles and indices, so "select quality 300" can find
    // "Draft" only through its value, whereas "choose quality Fine" goes by the title.
    popup->menu()->itemAtIndex(0)->setRepresentedObject(Value(300L));
    popup->menu()->itemAtIndex(1)->setRepresentedObject(Value(600L));
    popup->setAction("quality:", [this, popup = popup.get()](Object*) {
      log_.push_back("popup " + popup->title());
    });
    add(popup, "quality");

    auto feeders = std::make_shared<Matrix>(makeRect(140, 70, 120, 44), 2, 1);
    feeders->setRadioMode(true);
    feeders->cellAtRow(0, 0)->setTitle("Sheet Feeder");
    feeders->cellAtRow(0, 0)->setRepresentedObject(Value(platform::Dictionary{{"bin", Value(1L)}}));
    feeders->cellAtRow(1, 0)->setTitle("Upper Roll");
    // The value 2 is not the cell's row, which is 1. "select feeders 2" reaching "Upper Roll"
    // therefore shows that the value was matched and not a position.
    feeders->cellAtRow(1, 0)->setRepresentedObject(Value(2L));
    feeders->setAction("feeder:", [this, feeders = feeders.get()](Object*) {
      log_.push_back("feeder " + feeders->selectedCell()->title());
    });
    add(feeders, "feeders");

    auto table = std::make_shared<TableView>(makeRect(10, 100, 200, 80));
    table->addTableColumn(TableColumn("name", "Name", 200));
    // One object serves as data source and delegate: it supplies the rows and hears the selection
    // changes. Both are in place before reloadData asks for the rows.
    table->setDataSource(&rows_);
    table->setDelegate(&rows_);
    table->reloadData();
    table->setDoubleAction("open:", [this, table = table.get()](Object*) {
      // clickedRow is read inside the action, while the double click is still being handled; the
      // log entry thus names the row that was clicked.
      log_.push_back("open " + std::to_string(table->clickedRow()));
    });
    add(table, "list");

    auto canvas = std::make_shared<Canvas>(makeRect(220, 10, 100, 100), log_);
    auto menu = std::make_shared<Menu>();
    auto paste = menu->addItemWithTitle("Paste");
    paste->setAction("paste:");
    // The scripted presenter picks from the context menu by tag, so this 7 must match the
    // choose(7) in the right-click cases.
    paste->setTag(7);
    // The paste item has no target of its own. The canvas registers the action, and the entry
    // "canvas paste" shows that the item found its way to the view whose menu was opened.
    canvas->addAction("paste:", record("canvas paste"));
    canvas->setMenu(menu);
    add(canvas, "canvas");

    later_ = View::make(makeRect(0, 0, 10, 10));
    // Starts hidden so that the wait acts have something to wait for. Being a plain view, it also
    // serves as the one that refuses focus.
    later_->setHidden(true);
    add(later_, "later");

    auto mainMenu = std::make_shared<Menu>("Main");
    auto view = std::make_shared<Menu>("View");
    mainMenu->addItemWithTitle("View")->setSubmenu(view);
    auto grid = view->addItemWithTitle("Grid");
    grid->setAction("toggleGrid:");
    grid->setTag(12);
    // The handler is no view in the window, so the item names it directly as its target.
    grid->setTarget(&handler_);
    auto dead = view->addItemWithTitle("Rulers");
    dead->setAction("toggleRulers:");  // nobody performs it: disabled
    dead->setTag(13);
    Application::shared().setMainMenu(mainMenu);
    handler_.addAction("toggleGrid:", record("grid"));
    // Nothing is registered for "zoomOut:", which is what makes "toolbar zoomOut" fail.
    handler_.addAction("zoomIn:", record("zoomIn"));

    auto toolbar = std::make_shared<Toolbar>("ActsToolbar");
    toolbar->setDelegate(&items_);
    window_->setToolbar(toolbar);
  }

  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
  std::shared_ptr<Window> window_ = std::make_shared<Window>(Size{400, 300});
  std::vector<std::string> log_;
  // rows_ and items_ are built from references to log_ and handler_. Members are initialised in
  // the order of declaration, so each stays below the member it refers to.
  Rows rows_{log_};
  Responder handler_;
  Items items_{handler_};
  std::shared_ptr<View> later_;
};

// --- the window's dump ---------------------------------------------------------

class CornerTip : public ToolTipOwner {
 public:
  std::string stringForToolTip(View&, long, Point, const Value&) override { return "corner"; }
};

TEST_F(Acts, theWindowsDumpShowsFocusToolbarMenusBoundsAndRects) {
  View& canvas = *window_->contentView()->viewWithIdentifier("canvas");
  // Moves the bounds origin without touching the frame. Without this the canvas's bounds would
  // match its frame's size and the dump would leave them out.
  canvas.setBoundsOrigin(Point{10, 20});
  CornerTip tip;
  // The rectangle is given in the shifted bounds, so 10,20 is the canvas's corner. The returned
  // tag is kept to compare with the one in the dump.
  const long tag = canvas.addToolTipRect(makeRect(10, 20, 5, 5), &tip, Value("corner"));
  // The key act gives the canvas focus as a side effect, and the firstResponder checks below
  // depend on it.
  ASSERT_TRUE(performAct(*window_, "key canvas x"));

  // The dump is held in a named value because the references taken below point into it and would
  // dangle if it were a temporary.
  const Value dump = dumpWindowValue(*window_);
  const auto& d = *dump.asDictionary();
  EXPECT_EQ(d.get("firstResponder"), Value("canvas"));
  const auto& toolbar = *d.get("toolbar").asDictionary();
  EXPECT_EQ(toolbar.get("identifier"), Value("ActsToolbar"));
  EXPECT_EQ(toolbar.get("shown"), Value(true));
  ASSERT_EQ(toolbar.get("items").asArray()->size(), 2u);
  EXPECT_EQ((*toolbar.get("items").asArray())[1].asDictionary()->get("identifier"), Value("zoomOut"));
  // View > Grid (tag 12, performed by its target) and Rulers (tag 13,
  // performed by nobody: disabled once validated).
  Application::shared().mainMenu()->itemWithTagInTree(13)->menu()->update();
  // A second dump is taken because the first one predates the menu's update and cannot show what
  // the validation changed.
  const Value menu = dumpWindowValue(*window_).asDictionary()->get("mainMenu");
  const auto& view = *(*menu.asArray())[0].asDictionary();
  EXPECT_EQ(view.get("title"), Value("View"));
  const auto& items = *view.get("submenu").asArray();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].asDictionary()->get("tag"), Value(12L));
  EXPECT_EQ(items[0].asDictionary()->get("enabled"), Value(true));
  EXPECT_EQ(items[1].asDictionary()->get("tag"), Value(13L));
  EXPECT_EQ(items[1].asDictionary()->get("enabled"), Value(false));

  // The canvas: bounds apart from its frame, its context menu, the tool-tip
  // and cursor rectangles; a view whose bounds are its frame's size shows
  // none.
  const Value canvasDump = dumpValue(canvas);
  const auto& c = *canvasDump.asDictionary();
  EXPECT_EQ(c.get("frame"), Value(platform::Array{Value(220L), Value(10L), Value(100L), Value(100L)}));
  EXPECT_EQ(c.get("bounds"), Value(platform::Array{Value(10L), Value(20L), Value(100L), Value(100L)}));
  EXPECT_EQ((*c.get("menu").asArray())[0].asDictionary()->get("tag"), Value(7L));
  const auto& tipRect = *(*c.get("toolTipRects").asArray())[0].asDictionary();
  EXPECT_EQ(tipRect.get("rect"), Value(platform::Array{Value(10L), Value(20L), Value(5L), Value(5L)}));
  EXPECT_EQ(tipRect.get("tag"), Value(tag));
  EXPECT_EQ(tipRect.get("userData"), Value("corner"));
  const auto& cursorRect = *(*c.get("cursorRects").asArray())[0].asDictionary();
  // The cursor rectangle stays at 0,0 as resetCursorRects gave it, in bounds coordinates; moving
  // the bounds origin to 10,20 does not shift it.
  EXPECT_EQ(cursorRect.get("rect"), Value(platform::Array{Value(0L), Value(0L), Value(50L), Value(50L)}));
  EXPECT_EQ(cursorRect.get("cursor"), Value("crosshair"));
  // find returning nullptr proves that the key is absent, which is stricter than get giving a null
  // value.
  EXPECT_EQ(dumpValue(*later_).asDictionary()->find("bounds"), nullptr);

  const std::string text = dumpWindowText(*window_);
  for (const char* line : {"firstResponder=\"canvas\"", "toolbar #ActsToolbar shown=true",
                           "- identifier=\"zoomIn\"", "- \"Grid\" tag=12", "bounds=[10,20,100,100]",
                           "  menu:\n", "- \"Paste\" tag=7"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(Acts, eachActTakesTheModelsOwnPath) {
  struct Case {
    std::string act;
    std::vector<std::string> heard;  // what the window's parts heard, in order
  };
  // The cases share one window and run in order, so the state carries over. "doubleclick list 1"
  // logs "selected 1" because row 2 was selected before it, and "row list 3" has row 1 to
  // deselect. Moving a case can change what the next one logs.
  const std::vector<Case> cases = {
      {"click ok", {"ok "}},
      {"click ok shift+command", {"ok SM"}},
      // A view that is no control takes the press and release at its centre.
      {"click canvas option", {"down 50,50 O", "up 50,50 O"}},
      {"choose combo 1", {"combo A3"}},
      {"choose combo Roll", {"combo Roll"}},
      {"choose quality Fine", {"popup Fine"}},
      {"select quality 300", {"popup Draft"}},
      {"select feeders 2", {"feeder Upper Roll"}},
      // A cell carrying a record a person cannot type is chosen by its title.
      {"select feeders Sheet Feeder", {"feeder Sheet Feeder"}},
      {"row list 2", {"selected 2"}},
      // The first click of the two selects the row.
      {"doubleclick list 1", {"selected 1", "open 1"}},
      // A click below the rows takes the selection away.
      {"row list 3", {"selected -1"}},
      {"drag canvas 10,10 20,30 40,50 shift",
       {"down 10,10 S", "dragged 20,30 S", "dragged 40,50 S", "up 40,50 S"}},
      {"drag canvas 5,5 6,6", {"down 5,5 ", "dragged 6,6 ", "up 6,6 "}},
      // A mouse that did not move sends no drag: a repeated point drags
      // nowhere, a drag to the press's own point is a click.
      {"drag canvas 5,5 5,5", {"down 5,5 ", "up 5,5 "}},
      {"drag canvas 5,5 6,6 6,6 command", {"down 5,5 M", "dragged 6,6 M", "up 6,6 M"}},
      {"key canvas Down", {"key 63233 code 125 "}},
      {"key canvas a command", {"key 97 code 0 M"}},
      {"rightclick canvas", {"canvas paste"}},
      {"rightclick canvas 30,40", {"menu at 30,40 ", "canvas paste"}},
      {"rightclick canvas 30,40 shift", {"menu at 30,40 S", "canvas paste"}},
      {"rightclick canvas shift", {"canvas paste"}},
      {"menu 12", {"grid"}},
      {"toolbar zoomIn", {"zoomIn"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    // The answer has to be scripted before the act runs, because the menu opens and is answered
    // inside performAct.
    if (c.act.starts_with("rightclick")) script_->expectMenu().choose(7);
    const platform::Status done = performAct(*window_, c.act);
    EXPECT_TRUE(done) << c.act << ": " << done.message();
    EXPECT_EQ(log_, c.heard) << c.act;
  }
}

TEST_F(Acts, anActTheModelRefusesFailsNamingIt) {
  struct Case {
    std::string act;
    std::string message;  // a part of the failure's message
  };
  // Each message is matched as a fragment. Combo indices run from 0 to 2, so "choose combo 3" is
  // one past the end. "doubleclick list 3" fails for want of a row, although "row list 3" is a
  // valid click that clears the selection.
  const std::vector<Case> cases = {
      {"wave ok", "unknown act \"wave ok\""},
      {"click nowhere", "no control \"nowhere\""},
      {"click off", "\"off\" refused \"click off\""},
      {"click ok hyper", "malformed act"},
      {"choose combo Letter", "\"combo\" refused"},
      {"choose combo 3", "\"combo\" refused"},
      {"choose ok 1", "no combo box or pop-up button"},
      {"select quality 1200", "no enabled item carries the value"},
      {"select feeders Lower Roll", "no cell carries the value or has it as its title"},
      {"doubleclick list 3", "no such row"},
      {"row list first", "malformed act"},
      {"drag canvas 10,10", "needs two points"},
      {"drag canvas 10;10 20,20", "malformed point \"10;10\""},
      {"rightclick canvas 30,40 shift hyper", "malformed act"},
      {"rightclick canvas 30;40", "malformed act"},
      {"key canvas Hyper", "malformed act"},
      {"key later a", "\"later\" refused"},  // a plain view takes no focus
      {"menu 13", "refused \"menu 13\""},
      {"menu 99", "no menu item tagged 99"},
      {"menu grid", "malformed act"},
      {"toolbar zoomOut", "refused \"toolbar zoomOut\""},  // nobody performs zoomOut:
      {"toolbar print", "no toolbar item \"print\""},
      {"wait later 0", "\"later\" did not show"},
      {"wait later soon", "malformed act"},
      {"wait ok 0 Cancel", "\"ok\" did not show"},  // its title is another
  };
  for (const Case& c : cases) {
    log_.clear();
    const platform::Status done = performAct(*window_, c.act);
    ASSERT_FALSE(done) << c.act;
    EXPECT_NE(done.message().find(c.message), std::string::npos) << c.act << ": " << done.message();
    // A refused act must leave no trace: "click ok hyper" may not press the button first and then
    // stumble over the unknown modifier.
    EXPECT_TRUE(log_.empty()) << c.act;
  }
  // A right click whose menu is dismissed performs nothing.
  script_->expectMenu().dismiss();
  EXPECT_FALSE(performAct(*window_, "rightclick canvas"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(Acts, waitRunsTheLoopUntilTheViewShows) {
  // The posted block runs only once the main loop turns. Nothing here turns it except the wait
  // act, so the view can show only if the act runs the loop itself.
  platform::MainLoop::main().post([this] { later_->setHidden(false); });
  const platform::Status done = performAct(*window_, "wait later 30");
  EXPECT_TRUE(done) << done.message();
  EXPECT_FALSE(later_->isHidden());
  EXPECT_TRUE(performAct(*window_, "wait later 0"));  // shown already: no wait
}

// With a text, the wait goes on until the view shows that text: a button's
// title, a field's value of more than one word.
TEST_F(Acts, waitWithATextRunsTheLoopUntilTheViewShowsIt) {
  auto message = std::make_shared<TextField>(makeRect(10, 200, 200, 22));
  message->setIdentifier("message");
  // The starting text differs from the one awaited, so the first wait cannot succeed before the
  // posted block has run.
  message->setStringValue("Cleaning the print head.");
  window_->contentView()->addSubview(message);
  auto* ok = dynamic_cast<Button*>(window_->contentView()->viewWithIdentifier("ok"));
  ASSERT_NE(ok, nullptr);
  platform::MainLoop::main().post([message, ok] {
    message->setStringValue("The printer did not answer.");
    ok->setTitle("Done");
  });
  // Both texts change in the same posted block. The first wait runs it, so the button already
  // reads "Done" when the second act starts.
  for (const char* act : {"wait message 30 The printer did not answer.", "wait ok 30 Done"}) {
    const platform::Status done = performAct(*window_, act);
    EXPECT_TRUE(done) << act << ": " << done.message();
  }
  // The old text no longer counts once it has been replaced, and a limit of 0 gives it no time to
  // return.
  EXPECT_FALSE(performAct(*window_, "wait message 0 Cleaning the print head."));
}

}  // namespace
