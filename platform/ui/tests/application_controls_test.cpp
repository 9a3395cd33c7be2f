// The controls of application windows: the numeric combo box, boxes and
// separators, the time picker, a progress bar's value, a matrix sized to
// its cells, alignment rectangles in the solver, a table's double clicks,
// cell views and expansion tool tips, and a stepper's arrow keys. Every
// figure is worked out by hand.
#include <gtest/gtest.h>

#include "platform/ui/event.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dump.h"
#include "platform/ui/matrix.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/table_view.h"
#include "platform/ui/visual_format.h"

namespace {

using namespace platform::ui;
using platform::Value;

// The application is reset on both sides of a test, so shared state neither enters from an earlier
// test nor leaks into a later one.
class ApplicationControls : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  void TearDown() override { Application::shared().reset(); }
};

// The number of times a control's action ran, and its sender.
struct ActionLog {
  int count = 0;
  platform::ui::Object* sender = nullptr;
  // The returned action writes through this, so the log must stay in place and outlive every call
  // of the action. That is why the tests keep it as a local beside the control.
  Responder::Action action() {
    return [this](platform::ui::Object* from) {
      ++count;
      sender = from;
    };
  }
};

// Returns a reference into a static value that the next call overwrites, so a result has to be
// used before dumped is called again. Keeping the dump here is what lets the reference outlive the
// function. A key the dump lacks reads as null, as the untitled box's "title" shows.
const Value& dumped(const View& view, std::string_view key) {
  static Value kept;
  kept = dumpValue(view);
  return kept[key];
}

TEST_F(ApplicationControls, AComboBoxChoiceShowsTheItemAndSendsTheAction) {
  auto combo = make<ComboBox>(makeRect(0, 0, 80, 26));
  ActionLog log;
  combo->setAction("zoomChanged:", log.action());
  combo->addItems({"10", "25", "50", "100"});
  EXPECT_EQ(combo->numberOfItems(), 4);
  // Adding items selects none of them; -1 stands for no selection.
  EXPECT_EQ(combo->indexOfSelectedItem(), -1);

  // chooseItem is the user's act, so it changes the text and the index and also sends the action,
  // unlike selectItemAtIndex further down.
  ASSERT_TRUE(combo->chooseItem(2));
  EXPECT_EQ(combo->stringValue(), "50");
  EXPECT_EQ(combo->indexOfSelectedItem(), 2);
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(log.sender, combo.get());

  // Typed text is the user's own: no item stays selected.
  ASSERT_TRUE(combo->typeReplacing("150"));
  EXPECT_EQ(combo->stringValue(), "150");
  EXPECT_EQ(combo->indexOfSelectedItem(), -1);
  EXPECT_EQ(log.count, 1) << "typing sends no action";

  // The program's selection shows the item without an action.
  combo->selectItemAtIndex(0);
  EXPECT_EQ(combo->stringValue(), "10");
  EXPECT_EQ(log.count, 1);

  const Value dump = dumpValue(*combo);
  EXPECT_EQ(dump["class"], Value("ComboBox"));
  EXPECT_EQ(dump["text"], Value("10"));
  EXPECT_EQ(dump["selectedIndex"], Value(0));
  EXPECT_EQ(dump["comboItems"], Value(platform::Array{Value("10"), Value("25"), Value("50"),
                                                     Value("100")}));
  EXPECT_EQ(dump["editable"], Value(true));

  // Each refusal gets a combo box of its own, so a disabled or hidden state does not carry over.
  // The last two use index 1, which is valid among four items, leaving the control's state as the
  // sole ground for refusing.
  struct Refusal {
    const char* what;
    long index;
    std::function<void(ComboBox&)> prepare;
  } refusals[] = {
      {"an index past the items", 4, [](ComboBox&) {}},
      {"a negative index", -1, [](ComboBox&) {}},
      {"a disabled combo box", 1, [](ComboBox& c) { c.setEnabled(false); }},
      {"a hidden combo box", 1, [](ComboBox& c) { c.setHidden(true); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    auto other = make<ComboBox>(makeRect(0, 0, 80, 26));
    ActionLog otherLog;
    other->setAction("zoomChanged:", otherLog.action());
    other->addItems({"10", "25", "50", "100"});
    r.prepare(*other);
    EXPECT_FALSE(other->chooseItem(r.index));
    // The text is still empty and no action ran, so a refused choice has no partial effect.
    EXPECT_EQ(other->stringValue(), "");
    EXPECT_EQ(otherLog.count, 0);
  }

  // A combo box that is not editable takes choices only.
  combo->setEditable(false);
  EXPECT_FALSE(combo->typeReplacing("7"));
  EXPECT_EQ(dumpValue(*combo)["editable"], Value(false));
  // Item 0 is still selected here from the program's selection above, so the -1 that follows comes
  // from removing the items.
  combo->removeAllItems();
  EXPECT_EQ(combo->indexOfSelectedItem(), -1);
}

TEST_F(ApplicationControls, BoxesAreTitledUntitledOrSeparators) {
  auto titled = make<Box>(makeRect(0, 0, 200, 100));
  titled->setTitle("Quiet mode");
  auto untitled = make<Box>(makeRect(0, 0, 200, 100));
  // The title is set after the position and is still not shown: the position decides, whatever the
  // title holds, and the dump gives no title at all.
  untitled->setTitlePosition(TitlePosition::NoTitle);
  untitled->setTitle("not shown");
  // A separator's direction follows from its rectangle: 300 x 1 lies across, 1 x 80 stands
  // upright.
  auto across = Box::separator(makeRect(20, 50, 300, 1));
  auto upright = Box::separator(makeRect(20, 0, 1, 80));

  EXPECT_TRUE(titled->showsTitle());
  EXPECT_FALSE(untitled->showsTitle());
  EXPECT_FALSE(across->showsTitle());
  EXPECT_FALSE(across->isVerticalSeparator());
  EXPECT_TRUE(upright->isVerticalSeparator());

  EXPECT_EQ(dumped(*titled, "title"), Value("Quiet mode"));
  EXPECT_EQ(dumped(*titled, "boxType"), Value("primary"));
  EXPECT_TRUE(dumped(*untitled, "title").isNull());
  EXPECT_EQ(dumped(*across, "boxType"), Value("separator"));
}

TEST_F(ApplicationControls, ATimePickerTakesHoursAndMinutes) {
  auto picker = make<DatePicker>(makeRect(0, 0, 90, 27));
  ActionLog log;
  picker->setAction("zepTimeChanged:", log.action());
  EXPECT_EQ(picker->timeText(), "00:00");

  ASSERT_TRUE(picker->typeTime(22, 5));
  EXPECT_EQ(picker->hour(), 22);
  EXPECT_EQ(picker->minute(), 5);
  EXPECT_EQ(picker->stringValue(), "22:05");
  EXPECT_EQ(log.count, 1);

  // Each pair has one part just outside its range and the other inside, so hours 0 to 23 and
  // minutes 0 to 59 are tested at both ends separately.
  struct Outside {
    int hour;
    int minute;
  } outside[] = {{24, 0}, {-1, 30}, {12, 60}, {12, -1}};
  for (const Outside& o : outside) {
    SCOPED_TRACE(std::to_string(o.hour) + ":" + std::to_string(o.minute));
    EXPECT_FALSE(picker->typeTime(o.hour, o.minute));
    EXPECT_EQ(picker->timeText(), "22:05");
  }
  // Still 1 from the accepted 22:05; the four refused times sent nothing.
  EXPECT_EQ(log.count, 1);

  // The stepper goes round within the hour.
  ASSERT_TRUE(picker->setTime(7, 59));
  EXPECT_TRUE(picker->stepMinute(1));
  EXPECT_EQ(picker->timeText(), "07:00");
  EXPECT_TRUE(picker->stepMinute(-1));
  EXPECT_EQ(picker->timeText(), "07:59");
  // One action from typing 22:05 and one from each of the two steps. setTime(7, 59) is the
  // program's own change and adds none.
  EXPECT_EQ(log.count, 3);

  picker->setEnabled(false);
  EXPECT_FALSE(picker->typeTime(8, 0));
  EXPECT_FALSE(picker->stepMinute(1));
  // The refused typing and stepping on the disabled picker leave the last time, 07:59, in place.
  EXPECT_EQ(dumped(*picker, "time"), Value("07:59"));
}

TEST_F(ApplicationControls, AProgressBarKeepsItsValueInItsRange) {
  auto bar = make<ProgressIndicator>(makeRect(0, 0, 300, 20));
  bar->setStyle(ProgressIndicatorStyle::Bar);
  bar->setIndeterminate(false);
  // A single bar goes through the steps in order, so each starts from the value the last one left:
  // the increment takes 40 to 65, and the step that is no number must keep the 70 set before it.
  struct Step {
    const char* what;
    std::function<void(ProgressIndicator&)> act;
    double value;
    double fraction;
  } steps[] = {
      {"the start", [](ProgressIndicator&) {}, 0, 0},
      {"a value inside", [](ProgressIndicator& p) { p.setDoubleValue(40); }, 40, 0.4},
      {"an increment", [](ProgressIndicator& p) { p.incrementBy(25); }, 65, 0.65},
      {"past the maximum", [](ProgressIndicator& p) { p.setDoubleValue(130); }, 100, 1},
      {"below the minimum", [](ProgressIndicator& p) { p.setDoubleValue(-5); }, 0, 0},
      {"a range of 20..220", [](ProgressIndicator& p) {
         // The maximum is raised first, so the range widens to 0..220 and then narrows to 20..220.
         // The value 70 lies 50 into a span of 200, which gives the fraction 0.25.
         p.setMaxValue(220);
         p.setMinValue(20);
         p.setDoubleValue(70);
       }, 70, 0.25},
      {"a value that is no number",
       [](ProgressIndicator& p) { p.setDoubleValue(std::nan("")); }, 70, 0.25},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*bar);
    EXPECT_DOUBLE_EQ(bar->doubleValue(), step.value);
    EXPECT_DOUBLE_EQ(bar->fraction(), step.fraction);
  }
  const Value dump = dumpValue(*bar);
  EXPECT_EQ(dump["value"], Value(70.0));
  EXPECT_EQ(dump["minValue"], Value(20.0));
  EXPECT_EQ(dump["maxValue"], Value(220.0));
}

TEST_F(ApplicationControls, AMatrixSizedToItsCells) {
  // Two rows of three cells of 40 x 20, 4 apart across and 2 apart down:
  // 3 * 40 + 2 * 4 = 128 wide, 2 * 20 + 2 = 42 high.
  Matrix matrix(makeRect(10, 30, 500, 500), 2, 3);
  matrix.setCellSize(Size{40, 20});
  matrix.setIntercellSpacing(Size{4, 2});
  matrix.sizeToCells();
  // Sizing changes the extent only: the origin 10,30 stays while 500 x 500 becomes 128 x 42.
  EXPECT_EQ(matrix.frame(), makeRect(10, 30, 128, 42));
  // Cell frames are in the matrix's own coordinates, not its parent's. Column 2 starts at 2 * (40
  // + 4) = 88 and row 1 at 1 * (20 + 2) = 22.
  EXPECT_EQ(matrix.cellFrameAtRow(1, 2), makeRect(88, 22, 40, 20));
  const Value dump = dumpValue(matrix);
  EXPECT_EQ(dump["cellSize"], Value(platform::Array{Value(40.0), Value(20.0)}));
  EXPECT_EQ(dump["intercellSpacing"], Value(platform::Array{Value(4.0), Value(2.0)}));
}

TEST_F(ApplicationControls, TheSolverPlacesAlignmentRectangles) {
  auto container = View::make(makeRect(0, 0, 400, 100));
  auto combo = make<ComboBox>(makeRect(0, 0, 80, 26));
  auto picture = View::make(makeRect(0, 0, 10, 10));
  // The insets go top, left, bottom, right. Four different numbers make sure that a mix-up of any
  // two sides would change the frame expected below.
  picture->setAlignmentRectInsets(AlignmentInsets{3, 4, 5, 6});
  // The cast gives both list elements the type View*; an initializer list cannot be deduced from a
  // mix of ComboBox* and View*.
  for (View* view : {static_cast<View*>(combo.get()), picture.get()}) {
    // With the translation off, the visual formats alone place the views, and the frames given at
    // creation have no say.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The loop holds raw pointers while the container takes shared ownership, so the existing
    // owner is recovered with shared_from_this.
    container->addSubview(view->shared_from_this());
  }
  // The keys are the names written in brackets in the formats; they are how the parser finds each
  // view.
  const ViewsDictionary views{{"combo", combo.get()}, {"picture", picture.get()}};
  for (const char* format : {"H:|-20-[combo]-20-|", "V:|-10-[combo(20)]", "H:|-8-[picture(50)]",
                             "V:[picture(30)]-12-|"}) {
    auto made = constraintsWithVisualFormat(format, 0, {}, views, container.get());
    // The result is dereferenced on the next line, so a format that fails to parse has to stop the
    // test here.
    ASSERT_TRUE(made.ok()) << made.message();
    container->addConstraints(*made);
  }
  container->layoutSubtreeIfNeeded();
  // Conflicting constraints would make the frames below meaningless, so the solver's report is
  // checked before any figure.
  ASSERT_TRUE(container->lastLayoutReport().unsatisfiable.empty());

  // The combo box's field spans 20..380; its arrow button reaches 3 points
  // further, its shadow 2 below: the frame is 363 x 22. Its top is 10 below
  // the container's top (y 90, y-up), so the frame's bottom is at 68.
  EXPECT_EQ(combo->alignmentRectInsets(), (AlignmentInsets{0, 0, 2, 3}));
  EXPECT_EQ(combo->frame(), makeRect(20, 68, 363, 22));
  // The way back from frame to alignment rectangle: 3 come off the right and 2 off the bottom, so
  // y rises from 68 to 70 and the size becomes 360 x 20.
  EXPECT_EQ(combo->alignmentRectForFrame(combo->frame()), makeRect(20, 70, 360, 20));
  // A fixed alignment size, not a fixed frame size: 50 + 4 + 6 wide,
  // 30 + 3 + 5 high; the alignment bottom 12 above the container's bottom.
  EXPECT_EQ(picture->frame(), makeRect(4, 7, 60, 38));
  EXPECT_EQ(picture->alignmentRectForFrame(picture->frame()), makeRect(8, 12, 50, 30));
  // The two conversions must undo each other: 8 - 4 = 4 and 12 - 5 = 7 for the origin, 50 + 10 and
  // 30 + 8 for the size.
  EXPECT_EQ(picture->frameForAlignmentRect(makeRect(8, 12, 50, 30)), picture->frame());
}

TEST_F(ApplicationControls, TheSolverMirrorsAlignmentInsetsRightToLeft) {
  auto container = View::make(makeRect(0, 0, 400, 100));
  container->setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  auto picture = View::make(makeRect(0, 0, 10, 10));
  // Left and right differ on purpose: were the insets swapped with the direction, the frame's left
  // edge would fall at 342 - 6 = 336 and not at 338.
  picture->setAlignmentRectInsets(AlignmentInsets{0, 4, 0, 6});
  picture->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(picture);
  // The bar stands for the leading edge, here the right one at 400. The picture's alignment
  // rectangle thus ends at 392 and starts at 342.
  auto made = constraintsWithVisualFormat("H:|-8-[picture(50)]", 0, {}, {{"picture", picture.get()}},
                                          container.get());
  ASSERT_TRUE(made.ok()) << made.message();
  container->addConstraints(*made);
  container->layoutSubtreeIfNeeded();
  // Leading is the right edge: the alignment rectangle spans 342..392, the
  // frame 4 to its left and 6 to its right.
  EXPECT_EQ(picture->frame().minX(), 338);
  EXPECT_EQ(picture->frame().width(), 60);
}

// Names in cells; makes a labelled view per cell and counts what it made.
class NameList : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::string> names{"short", "a much longer name here"};
  int viewsMade = 0;
  int viewsReused = 0;
  // Starts at -2 because -1 is what clickedRow gives outside a click; a value that was never
  // written can then be told from one read as "no row".
  long clickedDuringAction = -2;
  long numberOfRowsInTableView(TableView&) override { return static_cast<long>(names.size()); }
  Value objectValueForTableColumn(TableView&, const TableColumn&, long row) override {
    // The checked at() throws for a row outside the names and does not read past the vector.
    return Value(names.at(static_cast<std::size_t>(row)));
  }
  std::shared_ptr<View> viewForTableColumn(TableView& table, const TableColumn& column,
                                           long) override {
    // The table is asked for a spare view first, and a new one is made only when it has none. The
    // two counters record which way each request went.
    if (auto reused = table.makeViewWithIdentifier(column.identifier())) {
      ++viewsReused;
      return reused;
    }
    ++viewsMade;
    auto view = View::make(makeRect(0, 0, column.width(), 17));
    // The view must carry the column's identifier, since that is the name makeViewWithIdentifier
    // is asked for the next time.
    view->setIdentifier(column.identifier());
    return view;
  }
};

TEST_F(ApplicationControls, ATableDoubleClickAndViewBasedRows) {
  NameList list;
  auto table = make<TableView>(makeRect(0, 0, 100, 100));
  table->addTableColumn(TableColumn("name", "Name", 60));
  table->setDataSource(&list);
  table->setDelegate(&list);
  table->reloadData();
  table->setUsesAlternatingRowBackgroundColors(true);
  ActionLog log;
  // The clicked row is noted inside the action because it is valid only there: the checks below
  // find 1 during the action and -1 once doubleClickRow has returned.
  table->setDoubleAction("openPrinter:", [&](platform::ui::Object* sender) {
    log.action()(sender);
    list.clickedDuringAction = table->clickedRow();
  });

  ASSERT_TRUE(table->doubleClickRow(1));
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(list.clickedDuringAction, 1);
  EXPECT_EQ(table->clickedRow(), -1);
  EXPECT_EQ(table->selectedRow(), 1) << "the first click selects";
  EXPECT_FALSE(table->doubleClickRow(2)) << "below the rows";
  table->setEnabled(false);
  // Row 0 exists, so only the disabled state can be the reason for this refusal.
  EXPECT_FALSE(table->doubleClickRow(0));
  EXPECT_EQ(log.count, 1);
  table->setEnabled(true);

  const Value dump = dumpValue(*table);
  EXPECT_EQ(dump["alternatingRows"], Value(true));
  EXPECT_EQ(dump["doubleAction"], Value("openPrinter:"));

  // One view per cell, kept until the data is reloaded, then reused.
  auto first = table->viewAtColumn(0, 0);
  ASSERT_NE(first, nullptr);
  // Asking again for the same cell must give the same object; a second one would also push
  // viewsMade past 2.
  EXPECT_EQ(table->viewAtColumn(0, 0), first);
  EXPECT_NE(table->viewAtColumn(0, 1), first);
  EXPECT_EQ(table->viewAtColumn(1, 0), nullptr) << "no such column";
  EXPECT_EQ(list.viewsMade, 2);
  const Value cells = dumpValue(*table)["cellViews"];
  ASSERT_EQ(cells.asArray()->size(), 2u);
  EXPECT_EQ(cells[1]["row"], Value(1L));
  EXPECT_EQ(cells[1]["view"]["identifier"], Value("name"));
  table->reloadData();
  table->viewAtColumn(0, 0);
  table->viewAtColumn(0, 1);
  // After the reload both cells are asked for again, yet nothing new is made: the two earlier
  // views come back through makeViewWithIdentifier and are counted as reused.
  EXPECT_EQ(list.viewsMade, 2);
  EXPECT_EQ(list.viewsReused, 2);
}

TEST_F(ApplicationControls, ATableShowsTheWholeTextOfACellCutShort) {
  NameList list;
  auto table = make<TableView>(makeRect(0, 0, 100, 100));
  // The column's 60 points are what the text has to fit, not the table's width of 100.
  table->addTableColumn(TableColumn("name", "Name", 60));
  table->setDataSource(&list);
  table->reloadData();
  // 13-point text, 6.5 points a character, 2 + 2 of label insets: "short"
  // needs 36.5 of 60; the longer name 23 * 6.5 + 4 = 153.5.
  EXPECT_EQ(table->expansionToolTip(0, 0), "");
  // The arguments are row, then column, the reverse of viewAtColumn in the test above.
  EXPECT_EQ(table->expansionToolTip(1, 0), "a much longer name here");
  EXPECT_EQ(table->expansionToolTip(1, 1), "") << "no such column";
  table->setAllowsExpansionToolTips(false);
  EXPECT_EQ(table->expansionToolTip(1, 0), "");
}

TEST_F(ApplicationControls, AStepperStepsOnTheArrowKeys) {
  // Starting from 5, up (126) gives 6 and then the maximum 7, and down (125) goes back to 6. The
  // other two codes are reported as not handled and leave the value alone.
  struct Key {
    unsigned short code;
    bool handled;
    long value;
  } keys[] = {{126, true, 6}, {126, true, 7}, {125, true, 6}, {124, false, 6}, {36, false, 6}};
  Stepper stepper(makeRect(0, 0, 15, 22));
  stepper.setMaxValue(7);
  stepper.setIntegerValue(5);
  ActionLog log;
  stepper.setAction("stepped:", log.action());
  int handled = 0;
  for (const Key& key : keys) {
    SCOPED_TRACE(key.code);
    EXPECT_EQ(stepper.stepForKey(key.code), key.handled);
    EXPECT_EQ(stepper.stepperValue(), key.value);
    handled += key.handled ? 1 : 0;
  }
  // Three keys were handled, so three actions are expected; a key the stepper passes over must not
  // send one.
  EXPECT_EQ(log.count, handled);
  // As a key event (what the window sends its first responder).
  stepper.keyDown(keyEvent(EventType::KeyDown, 0xF700, Stepper::kUpArrowKeyCode));
  // The same step through keyDown takes the 6 left by the loop up to 7.
  EXPECT_EQ(stepper.stepperValue(), 7);
  stepper.setEnabled(false);
  EXPECT_FALSE(stepper.stepForKey(126));
  EXPECT_EQ(stepper.stepperValue(), 7);
}

}  // namespace
