// Controls of application windows through the X server: a time typed into
// a time picker and an item chosen from a combo box's list reach the model
// as the headless acts do, and leave the same dump; a field's input sources
// reach the input methods; typed text is not completed from the items.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dump.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/secure_text_field.h"
#include "platform/ui/stepper.h"
#include "platform/ui/table_view.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;

// Adds nothing to its base, which does the set-up; the name groups these tests.
class QtApplicationControls : public uiqttest::QtPlatformTest {};

// A window's content: a time picker and a combo box of zoom ratios.
struct Panel {
  // The model's y runs upwards: the picker (70 to 97) stands above the combo box (20 to 46), with
  // no overlap for a click to fall into.
  std::shared_ptr<View> root = View::make(makeRect(0, 0, 240, 120));
  std::shared_ptr<DatePicker> picker = make<DatePicker>(makeRect(20, 70, 100, 27));
  std::shared_ptr<ComboBox> combo = make<ComboBox>(makeRect(20, 20, 120, 26));
  // Both controls count here, so a test that checks the count works one control only.
  int actions = 0;

  Panel() {
    picker->setIdentifier("startTime");
    // Set before the action is attached, so that the starting time cannot count as an act.
    picker->setTime(8, 30);
    // The action holds this panel's address: a panel must stay where it was built, neither copied
    // nor moved.
    picker->setAction("timeChanged:", [this](platform::ui::Object*) { ++actions; });
    combo->setIdentifier("zoomComboBox");
    // Indexes start at 0 in this order, so "100" is item 2, which the choice test relies on.
    combo->addItems({"25", "50", "100", "200"});
    combo->setAction("zoomChanged:", [this](platform::ui::Object*) { ++actions; });
    root->addSubview(picker);
    root->addSubview(combo);
  }
};

// Presses and lets go of one key (an X keysym name).
void tap(suitetest::XInput& input, const std::string& key) {
  // The key is let go before the next tap, so the same key twice ("2", "2") arrives as two
  // presses.
  input.hold({key});
  input.release();
}

// Two equal panels take the same time, one through the model's own call, the other through real
// clicks and keys; equal dumps show that the widget's way leaves nothing more or less in the
// model.
TEST_F(QtApplicationControls, ATimeTypedThroughTheServerLeavesTheHeadlessDump) {
  Panel headless;
  ASSERT_TRUE(headless.picker->typeTime(22, 5));

  Panel shown;
  // Declared after the panel and so destroyed before it, while the views it shows still live.
  uiqttest::ShownView view(*shown.root);
  ASSERT_TRUE(view.exposed);
  auto* edit = qobject_cast<QTimeEdit*>(view.widget(shown.picker.get()));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->time(), QTime(8, 30));

  // Into the hours (the left of the field), then the minutes.
  suitetest::XInput input;
  // 8 pixels from the left edge falls on the hours. Two digits fill them and Qt's editor goes on
  // to the minutes by itself, so the keys need no colon.
  input.click(edit->mapToGlobal(QPoint(8, edit->height() / 2)));
  // Input comes back from the X server later, through the event loop; keys sent before the field
  // has the focus could go elsewhere.
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
  for (const char* key : {"2", "2", "0", "5"}) tap(input, key);
  // Both parts are awaited: once the hours are in, the model may stand at 22:30 until "0" and "5"
  // arrive.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return shown.picker->hour() == 22 && shown.picker->minute() == 5; }, 5000))
      << shown.picker->timeText();
  ASSERT_TRUE(view.settle());
  EXPECT_EQ(edit->time(), QTime(22, 5));
  EXPECT_EQ(dumpText(*shown.picker), dumpText(*headless.picker));
  // At least one, not exactly one: the time may be reported more than once while the four digits
  // come in.
  EXPECT_GE(shown.actions, 1);
}

// The headless panel chooses the item by index, the shown one by two clicks, the first to open the
// list and the second on the item; the dumps must then agree.
TEST_F(QtApplicationControls, AComboBoxChoiceThroughTheServerLeavesTheHeadlessDump) {
  Panel headless;
  ASSERT_TRUE(headless.combo->chooseItem(2));

  Panel shown;
  uiqttest::ShownView view(*shown.root);
  ASSERT_TRUE(view.exposed);
  auto* combo = qobject_cast<QComboBox*>(view.widget(shown.combo.get()));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 4);
  EXPECT_TRUE(combo->isEditable());

  // The arrow button at the right end opens the list; a click on "100"
  // chooses it.
  suitetest::XInput input;
  input.click(combo->mapToGlobal(QPoint(combo->width() - 8, combo->height() / 2)));
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
  // The rectangle is in the viewport's coordinates, hence the mapping through viewport() for the
  // click below.
  const QRect item = list->visualRect(list->model()->index(2, 0));
  // The list is a window of its own: visible to Qt does not yet mean shown by the server, and a
  // click sent too early would miss it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), 5000));
  input.click(list->viewport()->mapToGlobal(item.center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.combo->indexOfSelectedItem() == 2; }, 5000));
  ASSERT_TRUE(view.settle());
  EXPECT_EQ(combo->lineEdit()->text(), "100");
  // Exactly one: opening the list must send no action, and the choice must not send a second.
  EXPECT_EQ(shown.actions, 1);
  EXPECT_EQ(dumpText(*shown.combo), dumpText(*headless.combo));
}

// Typed text is taken as typed: the toolkit's completion from the items
// would turn "1" into "100" (and "5" into "50") before Return commits it.
TEST_F(QtApplicationControls, AComboBoxTakesWhatIsTypedNotACompletionFromItsItems) {
  // Each text begins an item without being one ("20" begins "200"), so a completion would show up
  // as a different value.
  for (const char* typed : {"1", "5", "20"}) {
    SCOPED_TRACE(typed);
    Panel headless;
    ASSERT_TRUE(headless.combo->typeKeystrokes(typed));
    // Commits the headless edit, as the tap on Return does for the shown one.
    ASSERT_TRUE(headless.combo->endEditingWithMovement(16));

    Panel shown;
    uiqttest::ShownView view(*shown.root);
    ASSERT_TRUE(view.exposed);
    auto* combo = qobject_cast<QComboBox*>(view.widget(shown.combo.get()));
    ASSERT_NE(combo, nullptr);
    suitetest::XInput input;
    // The left end of the text, away from the arrow, so that the list stays closed and the keys go
    // to the line edit.
    input.click(combo->lineEdit()->mapToGlobal(QPoint(8, combo->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); }, 5000));
    // The first key then replaces whatever the field shows instead of joining it.
    combo->lineEdit()->selectAll();
    // A digit's keysym name is the digit itself, so one character of the text serves as the key's
    // name.
    for (const char* key = typed; *key != '\0'; ++key) tap(input, std::string(1, *key));
    tap(input, "Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.actions >= 1; }, 5000));
    ASSERT_TRUE(view.settle());
    EXPECT_EQ(shown.combo->stringValue(), typed);
    EXPECT_EQ(combo->lineEdit()->text().toStdString(), typed);
    EXPECT_EQ(dumpText(*shown.combo), dumpText(*headless.combo));
  }
}

// A pop-up of colour samples (110 x 11, as the layout's preferences draw
// them) shows each sample at its own size, not squeezed into the toolkit's
// 16-pixel icon square.
TEST_F(QtApplicationControls, APopUpsPicturesShowAtTheirOwnSize) {
  auto root = View::make(makeRect(0, 0, 240, 60));
  auto popUp = make<PopUpButton>(makeRect(20, 16, 180, 26));
  const std::pair<const char*, RGBAColour> samples[] = {{"Red", {1, 0, 0, 1}}, {"Blue", {0, 0, 1, 1}}};
  for (const auto& sample : samples) {
    popUp->addItemWithTitle(sample.first);
    // Copied, and captured by value below: the drawing may run after this turn of the loop, when
    // the local is gone.
    const RGBAColour colour = sample.second;
    popUp->lastItem()->setImage(Image::drawn(
        Size{110, 11}, [colour](GraphicsContext& context, Rect bounds) { context.fillRect(FillRect{bounds, colour}); }));
  }
  // The closed button paints the chosen item, so the red sample is the one to look for in the
  // grab.
  popUp->selectItemAtIndex(0);
  root->addSubview(popUp);
  uiqttest::ShownView view(*root);
  ASSERT_TRUE(view.exposed);
  auto* combo = qobject_cast<QComboBox*>(view.widget(popUp.get()));
  ASSERT_NE(combo, nullptr);
  EXPECT_GE(combo->iconSize().width(), 110);
  EXPECT_GE(combo->iconSize().height(), 11);
  // The chosen (red) sample as painted: a row of at least 100 red pixels.
  const QImage painted = combo->grab().toImage();
  // Counts the red pixels of a row, side by side or not, and keeps the highest count. Of the
  // sample's 110 pixels, 100 must be there, which leaves ten for the edges; a 16-pixel icon would
  // come nowhere near.
  int widestRow = 0;
  for (int y = 0; y < painted.height(); ++y) {
    int red = 0;
    for (int x = 0; x < painted.width(); ++x) {
      const QColor pixel = painted.pixelColor(x, y);
      // Loose bounds, so that a slightly blended red still counts while greys, white and the blue
      // sample do not.
      if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) ++red;
    }
    widestRow = std::max(widestRow, red);
  }
  EXPECT_GE(widestRow, 100);
}

// What an input method reads of a field (its hints): Latin text only when
// the field takes the Roman input sources only; a secure field keeps its
// own hidden-text hint beside it; a change after showing reaches the widget.
TEST_F(QtApplicationControls, AFieldOfRomanInputSourcesAsksInputMethodsForLatinText) {
  struct Case {
    const char* name;
    bool secure;
    InputSources sources;
    bool latinOnly;
  };
  // The two settings are crossed, so that each hint is seen to follow its own setting and not the
  // other's.
  const Case cases[] = {
      {"plain field", false, InputSources::Any, false},
      {"Roman-only field", false, InputSources::RomanOnly, true},
      {"secure field", true, InputSources::Any, false},
      {"Roman-only secure field", true, InputSources::RomanOnly, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = View::make(makeRect(0, 0, 200, 60));
    const Rect frame = makeRect(10, 20, 100, 22);
    std::shared_ptr<TextField> field =
        c.secure ? std::shared_ptr<TextField>(make<SecureTextField>(frame))
                 : make<TextField>(frame);
    field->setAllowedInputSources(c.sources);
    root->addSubview(field);
    uiqttest::ShownView shown(*root);
    ASSERT_TRUE(shown.exposed);
    auto* edit = qobject_cast<QLineEdit*>(shown.widget(field.get()));
    ASSERT_NE(edit, nullptr);
    // Asks the widget as an input method would, afresh at each call, so the same lambda serves
    // before and after the change.
    const auto hints = [edit] {
      return Qt::InputMethodHints(edit->inputMethodQuery(Qt::ImHints).toInt());
    };
    EXPECT_EQ(hints().testFlag(Qt::ImhLatinOnly), c.latinOnly);
    EXPECT_EQ(hints().testFlag(Qt::ImhHiddenText), c.secure);

    // Turns the setting round: Roman-only becomes any source and the reverse, so both setting and
    // clearing the hint on a shown widget are tested. The hidden-text hint must stay as it was.
    field->setAllowedInputSources(c.latinOnly ? InputSources::Any : InputSources::RomanOnly);
    ASSERT_TRUE(shown.settle());
    EXPECT_EQ(hints().testFlag(Qt::ImhLatinOnly), !c.latinOnly);
    EXPECT_EQ(hints().testFlag(Qt::ImhHiddenText), c.secure);
  }
}

// A view-based table: each cell shows the view its delegate gave.
class Swatches : public TableViewDataSource, public TableViewDelegate {
 public:
  long numberOfRowsInTableView(TableView&) override { return 2; }
  platform::Value objectValueForTableColumn(TableView&, const TableColumn&, long) override {
    // No value at all: what a cell shows can come from its view alone.
    return {};
  }
  std::shared_ptr<View> viewForTableColumn(TableView&, const TableColumn& column,
                                           long row) override {
    auto cell = make<DatePicker>(makeRect(0, 0, column.width(), 20));
    // Row 0 gives 9:00 and row 1 gives 10:00, so a view in the wrong row is noticed.
    cell->setTime(static_cast<int>(row) + 9, 0);
    return cell;
  }
};

TEST_F(QtApplicationControls, ATableShowsItsCellViews) {
  auto root = View::make(makeRect(0, 0, 200, 120));
  auto table = make<TableView>(makeRect(10, 10, 180, 100));
  table->addTableColumn(TableColumn("time", "Time", 120));
  Swatches swatches;
  table->setDataSource(&swatches);
  table->setDelegate(&swatches);
  // Comes after the column, the data source and the delegate, since the rows and cells are asked
  // of them.
  table->reloadData();
  root->addSubview(table);
  uiqttest::ShownView view(*root);
  ASSERT_TRUE(view.exposed);
  auto* qtTable = qobject_cast<QTableView*>(view.widget(table.get()));
  ASSERT_NE(qtTable, nullptr);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    // A cell without a widget of its own gives null here, so the cast tells a real time edit from
    // plain painted text.
    auto* cell = qobject_cast<QTimeEdit*>(qtTable->indexWidget(qtTable->model()->index(row, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->time(), QTime(row + 9, 0));
  }
}

// Four controls in one window: three are checked for the widget and state they show, the stepper
// for keys that travel back to the model.
TEST_F(QtApplicationControls, BoxesProgressAndAFocusedSteppersArrowKeys) {
  auto root = View::make(makeRect(0, 0, 300, 200));
  auto titled = make<Box>(makeRect(10, 100, 200, 90));
  titled->setTitle("Quiet mode");
  auto line = Box::separator(makeRect(10, 90, 280, 1));
  auto bar = make<ProgressIndicator>(makeRect(10, 60, 200, 20));
  bar->setStyle(ProgressIndicatorStyle::Bar);
  bar->setIndeterminate(false);
  bar->setDoubleValue(40);
  auto stepper = make<Stepper>(makeRect(250, 20, 15, 22));
  // Set before the action, so that steps counts the key presses alone.
  stepper->setIntegerValue(3);
  int steps = 0;
  stepper->setAction("stepped:", [&](platform::ui::Object*) { ++steps; });
  for (const auto& view : std::vector<std::shared_ptr<View>>{titled, line, bar, stepper})
    root->addSubview(view);
  uiqttest::ShownView view(*root);
  ASSERT_TRUE(view.exposed);

  auto* group = qobject_cast<QGroupBox*>(view.widget(titled.get()));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Quiet mode");
  auto* separator = qobject_cast<QFrame*>(view.widget(line.get()));
  ASSERT_NE(separator, nullptr);
  EXPECT_EQ(separator->frameShape(), QFrame::HLine);
  auto* progress = qobject_cast<QProgressBar*>(view.widget(bar.get()));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->value(), 400) << "40 of 0..100 in thousandths";

  // Up twice and Down once through the server: 3 + 1 + 1 - 1.
  QWidget* arrows = view.widget(stepper.get());
  ASSERT_NE(arrows, nullptr);
  arrows->activateWindow();
  // Focused by call, not by a click, since a click on the arrows would itself step the value.
  arrows->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return arrows->hasFocus(); }, 5000));
  suitetest::XInput input;
  for (const char* key : {"Up", "Up", "Down"}) tap(input, key);
  // Counts the acts, not the distance: three keys make three actions although the value ends just
  // one higher.
  ASSERT_TRUE(QTest::qWaitFor([&] { return steps == 3; }, 5000)) << steps;
  EXPECT_EQ(stepper->stepperValue(), 4);
}

// Names in a table whose double click opens one.
class Printers : public TableViewDataSource {
 public:
  long numberOfRowsInTableView(TableView&) override { return 3; }
  platform::Value objectValueForTableColumn(TableView&, const TableColumn&, long row) override {
    // Titles count from 1 and rows from 0: row 1 reads "Printer 2".
    return platform::Value("Printer " + std::to_string(row + 1));
  }
};

struct PrinterList {
  // Declared before the table and so destroyed after it, since the table is given its address.
  Printers printers;
  std::shared_ptr<View> root = View::make(makeRect(0, 0, 200, 120));
  std::shared_ptr<TableView> table = make<TableView>(makeRect(10, 10, 180, 100));
  std::vector<long> opened;

  PrinterList() {
    table->addTableColumn(TableColumn("name", "Name", 160));
    table->setDataSource(&printers);
    // The row is read when the action comes, so opened records which row was double-clicked and
    // how often.
    table->setDoubleAction("openPrinter:",
                           [this](platform::ui::Object*) { opened.push_back(table->clickedRow()); });
    table->reloadData();
    root->addSubview(table);
  }
};

// The model's own double click and two clicks through the server must open the same row once and
// leave equal dumps.
TEST_F(QtApplicationControls, ADoubleClickThroughTheServerLeavesTheHeadlessDump) {
  PrinterList headless;
  ASSERT_TRUE(headless.table->doubleClickRow(1));

  PrinterList shown;
  uiqttest::ShownView view(*shown.root);
  ASSERT_TRUE(view.exposed);
  auto* qtTable = qobject_cast<QTableView*>(view.widget(shown.table.get()));
  ASSERT_NE(qtTable, nullptr);
  const QPoint row = qtTable->viewport()->mapToGlobal(
      qtTable->visualRect(qtTable->model()->index(1, 0)).center());
  suitetest::XInput input;
  input.click(row);
  // Sent at once and at the same point: Qt joins two presses into a double click only within its
  // time and distance limits, so nothing may wait between them.
  input.click(row);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.opened.empty(); }, 5000));
  ASSERT_TRUE(view.settle());
  // One entry: the pair of clicks opens the row a single time, not once per click.
  EXPECT_EQ(shown.opened, (std::vector<long>{1}));
  EXPECT_EQ(shown.opened, headless.opened);
  EXPECT_EQ(dumpText(*shown.table), dumpText(*headless.table));
}

}  // namespace
