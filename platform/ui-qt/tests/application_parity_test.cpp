// The acts of an application window through Qt leave the model as the same
// acts made headless do. Each row of the table acts once through the X
// server (real pointer and key events into the Qt window of a shown
// window) and once headless on an identical twin window, through the
// model's acts (acts.h) where there is one; then both windows' dumps must
// be the same (the window number aside: the twins are two windows of one
// application). Every action the window's controls send is written into a
// log label, so the dump shows which actions came, in which order, with
// which modifiers, and in which window.
//
// Both windows are on the screen, the twin ordered front last, as a second
// window of the application would be: the shown window's acts go to it only
// when Qt's active window is the model's key window too.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/ui/acts.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/drawing.h"
#include "platform/ui/dump.h"
#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/qt_presenter.h"
#include "platform/ui_qt/window_host.h"
#include "show_watch.h"
#include "scroll_bar_knob.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using platform::uiqt::WindowHost;

// The main menu's "Zoom In", which the toolbar item sends too.
constexpr long kZoomInTag = 11;
// The board's context menu item.
constexpr long kMarkTag = 1;

// Writes the window's events into its log.
using Note = std::function<void(const std::string&)>;

std::string where(const Event& event, const View& view) {
  const Point p = view.convertPoint(event.locationInWindow, nullptr);
  std::string text = std::to_string(static_cast<int>(p.x)) + "," +
                     std::to_string(static_cast<int>(p.y));
  if ((event.modifierFlags & ModifierFlag::Shift) != 0) text += " shift";
  return text;
}

// A view drawing its own content (120 x 90, y up): notes a press, the last
// drag point and the release, and the keys it hears.
class Board : public CustomView {
 public:
  Board(Rect frame, Note note) : CustomView(frame), note_(std::move(note)) {}
  bool acceptsFirstResponder() const override { return true; }
  void mouseDown(const Event& e) override {
    note_("down " + where(e, *this));
    dragged_.clear();
  }
  void mouseDragged(const Event& e) override { dragged_ = "dragged " + where(e, *this); }
  void mouseUp(const Event& e) override {
    if (!dragged_.empty()) note_(dragged_);
    note_("up " + where(e, *this));
  }
  void keyDown(const Event& e) override {
    note_("key " + std::to_string(e.keyCode));
  }

 private:
  Note note_;
  std::string dragged_;
};

// The scroll view's document: a flipped page drawing itself.
class Page : public CustomView {
 public:
  using CustomView::CustomView;
  bool isFlipped() const override { return true; }
};

class ZoomItems : public ToolbarDelegate {
 public:
  std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& identifier,
                                                     bool) override {
    auto item = std::make_shared<ToolbarItem>(identifier);
    item->setLabel("Zoom In");
    item->setAction("zoomIn:");
    return item;
  }
  std::vector<std::string> defaultItemIdentifiers(Toolbar&) override { return {"zoomIn"}; }
  std::vector<std::string> allowedItemIdentifiers(Toolbar&) override { return {"zoomIn"}; }
};

class Printers : public TableViewDataSource {
 public:
  long numberOfRowsInTableView(TableView&) override { return 3; }
  platform::Value objectValueForTableColumn(TableView&, const TableColumn&, long row) override {
    return platform::Value("Printer " + std::to_string(row + 1));
  }
};

// A window of 420 x 320 (y up) with a toolbar and one control of each kind
// the rows act on; the main menu is the application's.
struct Sheet {
  Sheet() {
    window->setTitle("Parity");
    View& content = *window->contentView();
    const Note note = [this](const std::string& entry) { this->note(entry); };
    log->setIdentifier("log");
    content.addSubview(log);

    for (const auto& [name, x] : {std::pair{"a", 20.0}, std::pair{"b", 120.0}}) {
      auto field = std::make_shared<TextField>(makeRect(x, 278, 90, 24));
      field->setIdentifier(name);
      field->setAction("fieldAction:", [note, id = std::string(name)](Object*) { note(id); });
      content.addSubview(field);
    }
    auto ok = Button::pushButton("OK", makeRect(320, 278, 80, 24));
    ok->setIdentifier("ok");
    ok->setAction("ok:", [note](Object*) { note("ok"); });
    content.addSubview(ok);
    window->setDefaultButton(ok.get());

    board = std::make_shared<Board>(makeRect(20, 160, 120, 90), note);
    board->setIdentifier("board");
    auto marks = std::make_shared<Menu>();
    auto mark = marks->addItemWithTitle("Mark");
    mark->setTag(kMarkTag);
    mark->setAction("mark:");  // to no target: from the board up
    board->setMenu(marks);
    board->addAction("mark:", [note](Object*) { note("mark"); });
    content.addSubview(board);

    // 100 x 120 of a page 600 high shows beside a scroller 15 wide.
    scroll = make<ScrollView>(makeRect(160, 140, 115, 120));
    scroll->setIdentifier("scroll");
    scroll->setHasVerticalScroller(true);
    page = std::make_shared<Page>(makeRect(0, 0, 100, 600));
    page->setIdentifier("page");
    scroll->setDocumentView(page);
    content.addSubview(scroll);

    combo = make<ComboBox>(makeRect(290, 210, 110, 26));
    combo->setIdentifier("zoom");
    combo->addItems({"25", "50", "100", "200"});
    combo->setAction("zoomTo:", [this, note](Object*) { note("zoom " + combo->stringValue()); });
    content.addSubview(combo);

    // Each change typed is the user's (the picker's action): the dump shows
    // the time it ends at.
    picker = make<DatePicker>(makeRect(290, 170, 100, 27));
    picker->setIdentifier("start");
    picker->setTime(8, 30);
    content.addSubview(picker);

    table = make<TableView>(makeRect(20, 20, 250, 100));
    table->setIdentifier("printers");
    table->addTableColumn(TableColumn("name", "Name", 200));
    table->setDataSource(&printers);
    table->setDoubleAction("openPrinter:", [this, note](Object*) {
      note("open " + std::to_string(table->clickedRow()));
    });
    table->reloadData();
    content.addSubview(table);

    window->addAction("zoomIn:", [note](Object*) { note("zoomIn"); });
    toolbar->setDelegate(&zoomItems);
    window->setToolbar(toolbar);
  }

  void note(const std::string& entry) {
    log->setStringValue(log->stringValue().empty() ? entry : log->stringValue() + "; " + entry);
  }
  // The window's dump without its number.
  std::string dump() const {
    return std::regex_replace(dumpWindowText(*window), std::regex(" windowNumber=[0-9]+"), "");
  }

  ZoomItems zoomItems;
  Printers printers;
  std::shared_ptr<Window> window = std::make_shared<Window>(Size{420, 320});
  std::shared_ptr<Toolbar> toolbar = std::make_shared<Toolbar>("ParityToolbar");
  std::shared_ptr<TextField> log = TextField::labelWithString("", makeRect(290, 20, 120, 17));
  std::shared_ptr<Board> board;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<Page> page;
  std::shared_ptr<ComboBox> combo;
  std::shared_ptr<DatePicker> picker;
  std::shared_ptr<TableView> table;
};

// The shown window and the person's pointer and keys.
class Person {
 public:
  explicit Person(WindowHost& host) : host_(host) {}

  QWidget& widget(const View& view) const {
    QWidget* found = host_.renderer().widgetFor(view);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  // A point of a view's widget (y down) on the screen.
  QPoint at(const View& view, QPoint inWidget) const { return widget(view).mapToGlobal(inWidget); }
  QPoint centreOf(const View& view) const { return at(view, widget(view).rect().center()); }
  void click(QPoint global) { input_.click(global); }
  // Clicks into a view and waits until its widget has the focus.
  void focus(const View& view, QPoint inWidget) {
    input_.click(at(view, inWidget));
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget(view).hasFocus(); }, 5000));
  }
  // Clicks an action of a menu once the menu shows on the server.
  void choose(QMenu& menu, QAction& action) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 5000));
    input_.click(menu.mapToGlobal(menu.actionGeometry(&action).center()));
  }
  suitetest::XInput& input() { return input_; }
  WindowHost& host() const { return host_; }

 private:
  WindowHost& host_;
  suitetest::XInput input_;
};

QAction* actionTitled(const QWidget& menu, const QString& title) {
  for (QAction* action : menu.actions())
    if (action->text() == title) return action;
  return nullptr;
}

// One act of the model's list on the twin, which must be done.
void perform(Sheet& twin, const std::string& act) {
  const platform::Status done = performAct(*twin.window, act);
  ASSERT_TRUE(done.ok()) << act << ": " << done.message();
}

// The focus a person's press gives a control before the choice an act
// names (the window gives it to any view pressed, Window::sendEvent; the
// acts choose, doubleclick and a typed time do not press).
void press(Sheet& twin, View& control) {
  ASSERT_TRUE(twin.window->makeFirstResponder(&control));
}

struct Row {
  const char* name;
  std::function<void(Sheet&)> headless;
  std::function<void(Sheet&, Person&)> throughX;
  // The twin's log after the headless act, worked out by hand.
  std::string log;
  // More of the twin's state after it, worked out by hand.
  std::function<void(const Sheet&)> check = [](const Sheet&) {};
};

class ApplicationParity : public uiqttest::QtPlatformTest {
 protected:
  void SetUp() override {
    QtPlatformTest::SetUp();
    auto mainMenu = std::make_shared<Menu>("Main");
    auto view = std::make_shared<Menu>("View");
    auto zoomIn = view->addItemWithTitle("Zoom In");
    zoomIn->setTag(kZoomInTag);
    zoomIn->setAction("zoomIn:");
    mainMenu->addItemWithTitle("View")->setSubmenu(view);
    Application::shared().setMainMenu(mainMenu);
  }
};

TEST_F(ApplicationParity, EachActThroughTheXServerLeavesTheDumpTheSameActLeavesHeadless) {
  // One notch of the wheel is Qt's three lines of the model's 10 points.
  ASSERT_EQ(QApplication::wheelScrollLines(), 3);
  const std::vector<Row> rows = {
      {"toolbar item",
       [](Sheet& twin) { perform(twin, "toolbar zoomIn"); },
       [](Sheet&, Person& p) {
         QAction* zoomIn = p.host().toolBar()->findChild<QAction*>("zoomIn");
         ASSERT_NE(zoomIn, nullptr);
         QWidget* button = p.host().toolBar()->widgetForAction(zoomIn);
         p.click(button->mapToGlobal(button->rect().center()));
       },
       "zoomIn"},
      {"main menu item",
       [](Sheet& twin) { perform(twin, "menu " + std::to_string(kZoomInTag)); },
       [](Sheet&, Person& p) {
         QMenuBar* bar = p.host().menuBar();
         QMenu* view = bar->findChild<QMenu*>("View");
         ASSERT_NE(view, nullptr);
         p.click(bar->mapToGlobal(bar->actionGeometry(view->menuAction()).center()));
         QAction* zoomIn = actionTitled(*view, "Zoom In");
         ASSERT_NE(zoomIn, nullptr);
         p.choose(*view, *zoomIn);
       },
       "zoomIn"},
      {"right click, context menu item",
       [](Sheet& twin) {
         // The scripted presenter answers as the person does.
         auto& application = Application::shared();
         auto answers = std::make_shared<ScriptedPresenter>();
         answers->expectMenu().choose(kMarkTag);
         application.setPresenter(answers);
         perform(twin, "rightclick board");
         application.setPresenter(std::make_shared<platform::uiqt::QtPresenter>());
       },
       [](Sheet& shown, Person& p) {
         auto watch = std::make_shared<uiqttest::ShowWatch<QMenu>>([&p](QMenu& menu) {
           if (QAction* mark = actionTitled(menu, "Mark")) p.choose(menu, *mark);
         });
         p.input().rightClick(p.centreOf(*shown.board));
         ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.log->stringValue().empty(); }, 5000));
       },
       "mark"},
      {"Shift-drag",
       [](Sheet& twin) { perform(twin, "drag board 10,80 20,70 30,60 shift"); },
       [](Sheet& shown, Person& p) {
         // Widget (10, 10) is the board's (10, 80): 90 high, y up.
         p.input().hold({"Shift_L"});
         p.input().drag(p.at(*shown.board, QPoint(10, 10)),
                        {p.at(*shown.board, QPoint(20, 20)), p.at(*shown.board, QPoint(30, 30))});
         p.input().release();
       },
       "down 10,80 shift; dragged 30,60 shift; up 30,60 shift"},
      {"arrow keys",
       [](Sheet& twin) {
         perform(twin, "click board");
         perform(twin, "key board Down");
         perform(twin, "key board Up");
       },
       [](Sheet& shown, Person& p) {
         p.focus(*shown.board, QPoint(60, 45));
         p.input().tap("Down");
         p.input().tap("Up");
       },
       // The click at the centre, then the codes of Down (125) and Up (126).
       "down 60,45; up 60,45; key 125; key 126"},
      {"Tab",
       [](Sheet& twin) { perform(twin, "key a Tab"); },
       [](Sheet& shown, Person& p) {
         p.focus(*find<TextField>(*shown.window->contentView(), "a"), QPoint(10, 12));
         p.input().tap("Tab");
       },
       "",
       [](const Sheet& twin) {
         EXPECT_EQ(twin.window->firstResponder(), find(*twin.window->contentView(), "b"));
       }},
      {"Return on the default button",
       [](Sheet& twin) { perform(twin, "key a Return"); },
       [](Sheet& shown, Person& p) {
         p.focus(*find<TextField>(*shown.window->contentView(), "a"), QPoint(10, 12));
         p.input().tap("Return");
       },
       // The default button takes Return before the field: its action only.
       "ok"},
      {"scroll bar knob to the end",
       [](Sheet& twin) { ASSERT_TRUE(twin.scroll->verticalScroller()->trackTo(1)); },
       [](Sheet& shown, Person& p) {
         auto& bar = static_cast<QScrollBar&>(p.widget(*shown.scroll->verticalScroller()));
         const QRect knob = uiqttest::knobOf(bar);
         ASSERT_FALSE(knob.isEmpty());
         p.input().drag(bar.mapToGlobal(knob.center()),
                        {bar.mapToGlobal(knob.center() + QPoint(0, 40)),
                         bar.mapToGlobal(QPoint(knob.center().x(), 1000))});
       },
       "",
       // The last 120 of the page's 600 points show.
       [](const Sheet& twin) {
         EXPECT_EQ(twin.scroll->documentVisibleRect(), makeRect(0, 480, 100, 120));
       }},
      {"wheel over the page",
       [](Sheet& twin) {
         // A notch towards the person: three lines down, over the page's
         // point (50, 60), the middle of what shows.
         const Point inWindow = twin.page->convertPointToView(Point{50, 60}, nullptr);
         twin.window->sendEvent(wheelEvent(inWindow, 0, -3));
       },
       [](Sheet& shown, Person& p) {
         p.input().turnWheel(p.at(*shown.page, QPoint(50, 60)), -1);
       },
       "",
       // 3 lines of 10 points down the page from its top.
       [](const Sheet& twin) {
         EXPECT_EQ(twin.scroll->documentVisibleRect(), makeRect(0, 30, 100, 120));
       }},
      {"combo box item",
       [](Sheet& twin) {
         press(twin, *twin.combo);
         perform(twin, "choose zoom 2");
       },
       [](Sheet& shown, Person& p) {
         auto& combo = static_cast<QComboBox&>(p.widget(*shown.combo));
         p.click(combo.mapToGlobal(QPoint(combo.width() - 8, combo.height() / 2)));
         QAbstractItemView* list = combo.view();
         ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
         ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), 5000));
         const QRect item = list->visualRect(list->model()->index(2, 0));
         p.click(list->viewport()->mapToGlobal(item.center()));
       },
       "zoom 100"},
      {"double click on a table row",
       [](Sheet& twin) {
         press(twin, *twin.table);
         perform(twin, "doubleclick printers 1");
       },
       [](Sheet& shown, Person& p) {
         auto& table = static_cast<QTableView&>(p.widget(*shown.table));
         const QRect row = table.visualRect(table.model()->index(1, 0));
         p.input().doubleClick(table.viewport()->mapToGlobal(row.center()));
       },
       "open 1"},
      {"time typed",
       [](Sheet& twin) {
         press(twin, *twin.picker);
         ASSERT_TRUE(twin.picker->typeTime(22, 5));
       },
       [](Sheet& shown, Person& p) {
         // Into the hours (the left of the field), on into the minutes.
         p.focus(*shown.picker, QPoint(8, 13));
         p.input().type("2205");
       },
       ""},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sheet shown;
    Sheet twin;
    shown.window->makeKeyAndOrderFront();
    twin.window->makeKeyAndOrderFront();
    const std::string before = twin.dump();
    row.headless(twin);
    EXPECT_EQ(twin.log->stringValue(), row.log);
    row.check(twin);
    EXPECT_NE(twin.dump(), before) << "the headless act changed nothing";

    WindowHost host(shown.window);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host, 10000));
    Person person(host);
    row.throughX(shown, person);
    // Bounded: a divergence shows in the comparison below.
    static_cast<void>(QTest::qWaitFor([&] { return shown.dump() == twin.dump(); }, 20000));
    // Whatever the act still had queued runs before the dumps are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.renderer().syncPending(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.dump(), twin.dump());
  }
}

}  // namespace

namespace {

// The keyboard's ways to a context menu, the Menu key and Shift+F10, show
// the menu of the view with the focus as a right click on it does (the
// menu at the focused widget, the focus staying): on a view drawing itself
// and on a field.
TEST_F(ApplicationParity, TheMenuKeyAndShiftF10ShowTheFocusedViewsMenuAsARightClickDoes) {
  Sheet sheet;
  auto& field = *find<TextField>(*sheet.window->contentView(), "a");
  auto fieldMenu = std::make_shared<Menu>();
  auto mark = fieldMenu->addItemWithTitle("Mark");
  mark->setTag(kMarkTag);
  mark->setAction("mark:");
  field.setMenu(fieldMenu);
  field.addAction("mark:", [&](Object*) { sheet.note("field mark"); });
  sheet.window->makeKeyAndOrderFront();
  WindowHost host(sheet.window);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host, 10000));
  Person person(host);

  int menusShown = 0;
  QPoint menuAt;
  uiqttest::ShowWatch<QMenu> watch([&](QMenu& menu) {
    ++menusShown;
    menuAt = menu.pos();
    if (QAction* item = actionTitled(menu, "Mark")) person.choose(menu, *item);
  });
  struct Case {
    const char* what;
    View* view;
    QPoint click;  // in the view's widget, giving it the focus
    std::string clickLog;
    std::vector<std::string> keys;
    std::string log;
  };
  const std::string boardClick = "down 60,45; up 60,45";
  const std::vector<Case> cases = {
      {"Menu key on the board", sheet.board.get(), QPoint(60, 45), boardClick, {"Menu"}, "mark"},
      {"Shift+F10 on the board", sheet.board.get(), QPoint(60, 45), boardClick, {"Shift_L", "F10"},
       "mark"},
      {"Menu key in the field", &field, QPoint(10, 12), "", {"Menu"}, "field mark"},
      {"Shift+F10 in the field", &field, QPoint(10, 12), "", {"Shift_L", "F10"}, "field mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet.log->setStringValue("");
    person.focus(*c.view, c.click);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sheet.window->firstResponder() == c.view && sheet.log->stringValue() == c.clickLog; },
        5000));
    sheet.log->setStringValue("");
    menusShown = 0;
    person.input().hold(c.keys);
    person.input().release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.log->stringValue().empty(); }, 5000));
    // A second menu, or the key typed into the view, would come in here.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.log->stringValue(), c.log);
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(menuAt, person.centreOf(*c.view));
    EXPECT_EQ(sheet.window->firstResponder(), c.view);
  }
}

}  // namespace
