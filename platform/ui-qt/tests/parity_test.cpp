// The renderer takes the model's paths: each user act once through Qt (real
// pointer and key input through the X server) on a small dialog, and once
// headless through the model's own acts on its twin. Both dialogs must end
// alike (the dump and the window's title) after the same actions, the same
// calls of the field's editing delegate and the same notifications (a
// field's begin, change and end of editing are posted too); the
// counts themselves are worked out by hand from the platform's order of
// events (a chosen item: will-pop-up, will-send-action, did-change-item and
// the end of tracking from every menu the item is in).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/notification_center.h"
#include "platform/ui/acts.h"
#include "platform/ui/dump.h"
#include "platform/ui/matrix.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using platform::uiqt::WindowHost;

// Counts every call of the editing delegate.
class CountingDelegate : public TextFieldDelegate {
 public:
  explicit CountingDelegate(int& calls) : calls_(calls) {}
  void controlTextDidChange(TextField&) override { ++calls_; }
  bool controlTextShouldEndEditing(TextField&) override {
    ++calls_;
    return true;
  }

 private:
  int& calls_;
};

// A dialog of one control of each kind the acts use, every action counted.
struct Dialog {
  Dialog() : window(std::make_shared<Window>(Size{400, 360})) {
    View& content = *window->contentView();
    window->setTitle("Options");
    const auto counted = [this](Control& control, const char* identifier) {
      control.setIdentifier(identifier);
      control.setTarget(&target);
      control.setAction("changed:", [this](Object*) { ++actions; });
    };

    auto box = Button::checkBox("Grayscale", makeRect(20, 320, 150, 18));
    counted(*box, "checkBox");
    checkBox = box.get();
    content.addSubview(box);

    auto flatPopUp = make<PopUpButton>(makeRect(20, 280, 150, 26));
    flatPopUp->addItemsWithTitles({"Plain", "Glossy", "Matte"});
    flatPopUp->setAutoenablesItems(false);
    counted(*flatPopUp, "flat");
    flat = flatPopUp.get();
    content.addSubview(flatPopUp);

    auto groupedPopUp = make<PopUpButton>(makeRect(200, 280, 180, 26));
    groupedPopUp->setAutoenablesItems(false);
    for (const auto& [group, members] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Rolls", {"Plain Roll", "Glossy Roll"}}, {"Sheets", {"Plain Sheet", "Photo Sheet"}}}) {
      auto submenu = std::make_shared<Menu>(group);
      submenu->setAutoenablesItems(false);
      for (const auto& title : members)
        submenu->addItemWithTitle(title)->setAction("changed:", [this](Object*) { ++actions; });
      groupedPopUp->menu()->addItemWithTitle(group)->setSubmenu(submenu);
    }
    groupedPopUp->setIdentifier("grouped");
    grouped = groupedPopUp.get();
    content.addSubview(groupedPopUp);

    auto plain = make<TextField>(makeRect(20, 240, 100, 22));
    counted(*plain, "plainField");
    plainField = plain.get();
    content.addSubview(plain);

    auto edited = make<EditedTextField>(makeRect(140, 240, 100, 22));
    counted(*edited, "editedField");
    edited->setStringValue("50");
    edited->setDelegate(&delegate);
    editedField = edited.get();
    content.addSubview(edited);

    // Steps of 1 up to 2.5: from 2 the up arrow reaches the maximum.
    auto arrows = make<Stepper>(makeRect(260, 238, 19, 27));
    counted(*arrows, "stepper");
    arrows->setMaxValue(2.5);
    arrows->setIntegerValue(2);
    stepper = arrows.get();
    content.addSubview(arrows);

    // Five ticks (0, 0.25, 0.5, 0.75, 1) the knob stops at.
    const auto slider = [&](Rect frame, bool isContinuous, const char* identifier) {
      auto made = make<Slider>(frame);
      counted(*made, identifier);
      made->sliderCell().setNumberOfTickMarks(5);
      made->sliderCell().setAllowsTickMarkValuesOnly(true);
      made->setContinuous(isContinuous);
      content.addSubview(made);
      return made.get();
    };
    continuousSlider = slider(makeRect(20, 190, 200, 24), true, "continuousSlider");
    plainSlider = slider(makeRect(20, 150, 200, 24), false, "plainSlider");

    // Two rows of 18 points 4 apart: the lower row starts 22 points down.
    auto cells = std::make_shared<Matrix>(makeRect(20, 90, 150, 40), 2, 1);
    cells->setCellSize(Size{150, 18});
    cells->setIntercellSpacing(Size{0, 4});
    cells->cellAtRow(0, 0)->setTitle("Left");
    cells->cellAtRow(1, 0)->setTitle("Right");
    cells->selectCellAtRow(0, 0);
    counted(*cells, "matrix");
    matrix = cells.get();
    content.addSubview(cells);

    auto title = TextField::labelWithString("Density", makeRect(20, 50, 200, 17));
    title->setIdentifier("label");
    label = title.get();
    content.addSubview(title);
  }

  std::shared_ptr<Window> window;
  Responder target;
  int actions = 0;
  int delegateCalls = 0;
  CountingDelegate delegate{delegateCalls};
  Button* checkBox = nullptr;
  PopUpButton* flat = nullptr;
  PopUpButton* grouped = nullptr;
  TextField* plainField = nullptr;
  EditedTextField* editedField = nullptr;
  Stepper* stepper = nullptr;
  Slider* continuousSlider = nullptr;
  Slider* plainSlider = nullptr;
  Matrix* matrix = nullptr;
  TextField* label = nullptr;
};

struct Counts {
  int actions = 0;
  int delegateCalls = 0;
  int notifications = 0;
  bool operator==(const Counts&) const = default;
  bool reached(const Counts& expected) const {
    return actions >= expected.actions && delegateCalls >= expected.delegateCalls &&
           notifications >= expected.notifications;
  }
};

void PrintTo(const Counts& counts, std::ostream* out) {
  *out << "{actions " << counts.actions << ", delegate calls " << counts.delegateCalls
       << ", notifications " << counts.notifications << "}";
}

// The Qt dialog's window on the X server and the person's input.
class Person {
 public:
  explicit Person(WindowHost& host) : host_(host) {}

  QWidget& widget(const View* view) const {
    QWidget* found = host_.renderer().widgetFor(*view);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  void click(const View* view, QPoint at) { input_.click(widget(view).mapToGlobal(at)); }
  void clickLeft(const View* view) { click(view, QPoint(8, widget(view).height() / 2)); }
  // Presses and lets go of keys (X keysym names) together, in order.
  void press(const std::vector<std::string>& keys) {
    input_.hold(keys);
    input_.release();
  }
  void typeKeys(const std::string& digits) {
    for (const char digit : digits) press({std::string(1, digit)});
  }
  suitetest::XInput& input() { return input_; }
  WindowHost& host() const { return host_; }

 private:
  WindowHost& host_;
  suitetest::XInput input_;
};

bool waitUntil(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 5000);
}

// Opens the pop-up's list or menu with a click and waits until it shows.
void openPopUp(Person& person, const PopUpButton* popup) {
  auto& combo = static_cast<QComboBox&>(person.widget(popup));
  person.click(popup, combo.rect().center());
}

QMenu* groupedMenu(QWidget& combo) {
  return qobject_cast<QMenu*>(combo.property("popUpMenu").value<QObject*>());
}

// The global point of a slider's knob at steps (of the widget's range).
QPoint knobAt(QSlider& slider, int steps) {
  QStyleOptionSlider option;
  option.initFrom(&slider);
  option.orientation = slider.orientation();
  option.minimum = slider.minimum();
  option.maximum = slider.maximum();
  option.sliderPosition = slider.sliderPosition();
  option.sliderValue = slider.value();
  option.tickPosition = slider.tickPosition();
  option.tickInterval = slider.tickInterval();
  option.singleStep = slider.singleStep();
  option.pageStep = slider.pageStep();
  option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
  QStyle* style = slider.style();
  const QRect groove =
      style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
  const QRect handle =
      style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
  const int span = groove.width() - handle.width();
  const int x = groove.x() +
                QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), steps, span) +
                handle.width() / 2;
  return slider.mapToGlobal(QPoint(x, handle.center().y()));
}

void dragKnob(Person& person, const Slider* model, double to) {
  auto& slider = static_cast<QSlider&>(person.widget(model));
  const int steps = static_cast<int>(to * slider.maximum());
  person.input().drag(knobAt(slider, slider.sliderPosition()), {knobAt(slider, steps)});
}

struct Act {
  const char* name;
  std::function<void(Dialog&, Person&)> throughQt;
  std::function<void(Dialog&)> headless;
  // By hand from the platform's order of events.
  Counts expected;
  // Qt's act is over (beyond its counts): what it shows has come about.
  std::function<bool(Dialog&, Person&)> shown = [](Dialog&, Person&) { return true; };
};

class Parity : public uiqttest::QtPlatformTest {
 protected:
  void SetUp() override {
    QtPlatformTest::SetUp();
    // Every notification of the default centre, whatever its name.
    platform::NotificationCenter::defaultCenter().addObserver(
        "", nullptr, [this](const platform::Notification&) { ++notifications_; }, this);
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    QtPlatformTest::TearDown();
  }

  // The dialog's counts since mark.
  Counts since(const Dialog& dialog, const Counts& mark) const {
    return Counts{dialog.actions - mark.actions, dialog.delegateCalls - mark.delegateCalls,
                  notifications_ - mark.notifications};
  }
  Counts mark(const Dialog& dialog) const {
    return Counts{dialog.actions, dialog.delegateCalls, notifications_};
  }

  int notifications_ = 0;
};

TEST_F(Parity, EachActThroughQtEndsAsTheSameActHeadlessOnATwinDialog) {
  const std::vector<Act> acts = {
      {"check box",
       [](Dialog& d, Person& p) { p.clickLeft(d.checkBox); },
       [](Dialog& d) { ASSERT_TRUE(click(*d.checkBox)); },
       {1, 0, 0},
       [](Dialog& d, Person& p) {
         return static_cast<QAbstractButton&>(p.widget(d.checkBox)).isChecked();
       }},
      {"flat item",
       [](Dialog& d, Person& p) {
         openPopUp(p, d.flat);
         auto& combo = static_cast<QComboBox&>(p.widget(d.flat));
         QAbstractItemView* list = combo.view();
         ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
         const QRect row = list->visualRect(list->model()->index(1, 0));
         p.input().click(list->viewport()->mapToGlobal(row.center()));
       },
       [](Dialog& d) { ASSERT_TRUE(choose(*d.flat, *d.flat->itemAtIndex(1))); },
       {1, 0, 4},
       [](Dialog& d, Person& p) {
         return static_cast<QComboBox&>(p.widget(d.flat)).currentIndex() == 1;
       }},
      {"submenu item",
       [](Dialog& d, Person& p) {
         openPopUp(p, d.grouped);
         QMenu* menu = groupedMenu(p.widget(d.grouped));
         ASSERT_NE(menu, nullptr);
         ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
         QAction* holder = menu->actions().at(1);
         p.input().moveTo(menu->mapToGlobal(menu->actionGeometry(holder).center()));
         QMenu* submenu = holder->menu();
         ASSERT_TRUE(waitUntil([&] { return submenu->isVisible(); }));
         QAction* item = submenu->actions().at(1);
         p.input().click(submenu->mapToGlobal(submenu->actionGeometry(item).center()));
       },
       [](Dialog& d) {
         ASSERT_TRUE(choose(*d.grouped, *d.grouped->itemAtIndex(1)->submenu()->itemAtIndex(1)));
       },
       // will-pop-up, will-send-action, did-change-item, the submenu's and
       // the pop-up menu's ends of tracking.
       {1, 0, 5},
       [](Dialog& d, Person&) { return !d.grouped->isTracking(); }},
      {"menu opened and dismissed",
       [](Dialog& d, Person& p) {
         openPopUp(p, d.flat);
         QAbstractItemView* list = static_cast<QComboBox&>(p.widget(d.flat)).view();
         ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
         p.press({"Escape"});
       },
       [](Dialog& d) {
         ASSERT_TRUE(d.flat->popUp());
         ASSERT_TRUE(d.flat->dismissMenu());
       },
       {0, 0, 2},
       [](Dialog& d, Person&) { return !d.flat->isTracking(); }},
      {"type and Return in a plain field",
       [](Dialog& d, Person& p) {
         p.clickLeft(d.plainField);
         ASSERT_TRUE(waitUntil([&] { return p.widget(d.plainField).hasFocus(); }));
         p.typeKeys("12");
         p.press({"Return"});
       },
       [](Dialog& d) {
         ASSERT_TRUE(type(*d.plainField, "12"));
         ASSERT_TRUE(pressReturn(*d.plainField));
       },
       // The action; the field's begin, two changes and end of editing.
       {1, 0, 4}},
      {"overtype and Return in an edited field",
       [](Dialog& d, Person& p) {
         p.clickLeft(d.editedField);
         ASSERT_TRUE(waitUntil([&] { return p.widget(d.editedField).hasFocus(); }));
         p.press({"Control_L", "a"});
         p.typeKeys("7");
         p.press({"Return"});
       },
       [](Dialog& d) {
         ASSERT_TRUE(typeOver(*d.editedField, "7"));
         ASSERT_TRUE(pressReturn(*d.editedField));
       },
       // The text typed over, the end of editing (each also posted, after
       // the begin of editing).
       {1, 2, 3}},
      {"focus-out",
       [](Dialog& d, Person& p) {
         p.clickLeft(d.editedField);
         ASSERT_TRUE(waitUntil([&] { return p.widget(d.editedField).hasFocus(); }));
         p.press({"End"});
         p.typeKeys("3");
         p.clickLeft(d.plainField);
       },
       [](Dialog& d) {
         ASSERT_TRUE(type(*d.editedField, "3"));
         ASSERT_TRUE(leaveField(*d.editedField));
       },
       // The keystroke, the end of editing (each also posted, after the
       // begin of editing); no action.
       {0, 2, 3},
       [](Dialog& d, Person& p) { return p.widget(d.plainField).hasFocus(); }},
      {"stepper at a fractional maximum",
       [](Dialog& d, Person& p) { p.click(d.stepper, QPoint(9, 6)); },
       [](Dialog& d) { ASSERT_TRUE(clickArrow(*d.stepper, true)); },
       {1, 0, 0},
       // At 2.5 the up arrow has nowhere to go; the down arrow has.
       [](Dialog& d, Person& p) {
         const auto arrows = p.widget(d.stepper).findChildren<QToolButton*>();
         return arrows.size() == 2 && !arrows[0]->isEnabled() && arrows[1]->isEnabled();
       }},
      {"continuous slider drag",
       [](Dialog& d, Person& p) { dragKnob(p, d.continuousSlider, 0.75); },
       [](Dialog& d) { ASSERT_TRUE(drag(*d.continuousSlider, 0.75)); },
       // Once while dragged, once when let go.
       {2, 0, 0}},
      {"plain slider drag",
       [](Dialog& d, Person& p) { dragKnob(p, d.plainSlider, 0.75); },
       [](Dialog& d) { ASSERT_TRUE(drag(*d.plainSlider, 0.75)); },
       {1, 0, 0}},
      {"matrix cell",
       [](Dialog& d, Person& p) {
         // The lower cell: 22 to 40 points from the matrix's top.
         p.click(d.matrix, QPoint(8, 31));
       },
       [](Dialog& d) { ASSERT_TRUE(click(*d.matrix, 1, 0)); },
       {1, 0, 0}},
      {"a label disabled and re-enabled",
       [](Dialog& d, Person& p) {
         d.label->setTextColor(Color::disabledControlTextColor());
         auto& label = static_cast<QLabel&>(p.widget(d.label));
         const QColor grey = QApplication::palette(&label).color(QPalette::Disabled,
                                                                 QPalette::WindowText);
         ASSERT_TRUE(waitUntil([&] { return label.palette().color(QPalette::WindowText) == grey; }));
         d.label->setTextColor(Color::controlTextColor());
       },
       [](Dialog& d) {
         d.label->setTextColor(Color::disabledControlTextColor());
         d.label->setTextColor(Color::controlTextColor());
       },
       {0, 0, 0},
       [](Dialog& d, Person& p) {
         auto& label = static_cast<QLabel&>(p.widget(d.label));
         return label.palette().color(QPalette::WindowText) ==
                QApplication::palette(&label).color(QPalette::Normal, QPalette::WindowText);
       }},
      {"a window title change",
       [](Dialog& d, Person&) { d.window->setTitle("Colour"); },
       [](Dialog& d) { d.window->setTitle("Colour"); },
       {0, 0, 0},
       [](Dialog&, Person& p) {
         return p.host().windowTitle() == "Colour";
       }},
  };

  for (const Act& act : acts) {
    SCOPED_TRACE(act.name);
    Dialog shownDialog;
    Dialog twin;
    WindowHost host(shownDialog.window);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));
    Person person(host);

    const Counts twinMark = mark(twin);
    act.headless(twin);
    const Counts headless = since(twin, twinMark);
    EXPECT_EQ(headless, act.expected);

    const Counts shownMark = mark(shownDialog);
    act.throughQt(shownDialog, person);
    ASSERT_TRUE(waitUntil([&] {
      return since(shownDialog, shownMark).reached(act.expected) && act.shown(shownDialog, person);
    })) << testing::PrintToString(since(shownDialog, shownMark));
    // Whatever the act still had queued runs before the counts are taken.
    ASSERT_TRUE(waitUntil([&] { return !host.renderer().syncPending(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(since(shownDialog, shownMark), act.expected);
    EXPECT_EQ(dumpText(*shownDialog.window->contentView()), dumpText(*twin.window->contentView()));
    EXPECT_EQ(shownDialog.window->title(), twin.window->title());
  }
}

// The renderer places the matrix's cells where the model says, with the
// spacing between rows, not by dividing the frame evenly.
TEST_F(Parity, MatrixCellsSitAtTheModelsCellFrames) {
  Dialog dialog;
  WindowHost host(dialog.window);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));
  QWidget* matrix = host.renderer().widgetFor(*dialog.matrix);
  ASSERT_NE(matrix, nullptr);
  std::vector<QRect> cells;
  for (auto* cell : matrix->findChildren<QAbstractButton*>()) cells.push_back(cell->geometry());
  // Rows of 18 with 4 between them: 0-18 and 22-40.
  EXPECT_EQ(cells, (std::vector<QRect>{QRect(0, 0, 150, 18), QRect(0, 22, 150, 18)}));
}

}  // namespace
