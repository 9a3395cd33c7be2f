// The renderer on small models of its own under Xvfb: a real click on a
// check box, typing through the field's formatter, a slider move the cell
// vetoes, alerts and modal windows that really wait, and timers of the
// modal-panel mode that fire while an alert is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <optional>

#include "platform/core/main_loop.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/formatter.h"
#include "platform/ui/matrix.h"
#include "platform/ui/standard_commands.h"
#include "platform/ui/stepper.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/qt_platform.h"
#include "show_watch.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

class QtRenderer : public uiqttest::QtPlatformTest {};

// Takes digits only; a refusal beeps, as the panels' formatters do.
class DigitsOnly : public Formatter {
 public:
  bool isPartialStringValid(std::string_view partial) override {
    for (const char c : partial)
      if (c < '0' || c > '9') {
        Application::shared().beep();
        return false;
      }
    return true;
  }
};

// Takes knob moves up to half way only.
class HalfWayCell : public SliderCell {
 public:
  double userMovedKnob(double value) override { return value <= 0.5 ? value : doubleValue(); }
};

// The active alert's button titled title.
QAbstractButton* alertButton(const QString& title) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) return nullptr;
  for (QAbstractButton* button : box->buttons())
    if (button->text() == title) return button;
  return nullptr;
}

TEST_F(QtRenderer, ARealClickOnACheckBoxRunsItsActionInsideAMouseUpWithTheKeysHeld) {
  auto root = View::make(makeRect(0, 0, 300, 100));
  auto box = Button::checkBox("Grayscale", makeRect(20, 40, 200, 18));
  std::vector<std::uint32_t> modifiers;
  Responder target;
  target.addAction("requestNewGrayScale:", [&](Object*) {
    const Event* event = Application::shared().currentEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, EventType::LeftMouseUp);
    modifiers.push_back(event->modifierFlags);
  });
  box->setTarget(&target);
  box->setAction("requestNewGrayScale:");
  root->addSubview(box);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  QWidget* widget = shown.widget(box.get());
  // y-up: the box's top is 100 - (40 + 18) = 42 from the window's top.
  EXPECT_EQ(widget->geometry(), QRect(20, 42, 200, 18));

  suitetest::XInput input;
  input.click(widget->mapToGlobal(QPoint(8, 9)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return modifiers.size() == 1; }, 5000));
  EXPECT_EQ(box->state(), 1);
  EXPECT_EQ(modifiers[0], 0u);
  // Ctrl stands for Command, Alt for Option; Shift stays Shift.
  input.hold({"Control_L", "Shift_L", "Alt_L"});
  input.click(widget->mapToGlobal(QPoint(8, 9)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return modifiers.size() == 2; }, 5000));
  input.release();
  EXPECT_EQ(box->state(), 0);
  EXPECT_EQ(modifiers[1], ModifierFlag::Command | ModifierFlag::Shift | ModifierFlag::Option);
  ASSERT_TRUE(shown.settle());
  EXPECT_FALSE(qobject_cast<QCheckBox*>(widget)->isChecked());

  // A control the model disables refuses the click.
  box->setEnabled(false);
  ASSERT_TRUE(shown.settle());
  EXPECT_FALSE(widget->isEnabled());
}

TEST_F(QtRenderer, AChangeSyncsOnlyTheViewsTheModelReportedInItsOwnTree) {
  // Two trees of three controls, each in a window of its own.
  struct Tree {
    std::shared_ptr<View> root = View::make(makeRect(0, 0, 300, 100));
    std::shared_ptr<Button> box = Button::checkBox("Grayscale", makeRect(20, 60, 200, 18));
    std::shared_ptr<TextField> label = TextField::labelWithString("Density", makeRect(20, 30, 200, 17));
    std::shared_ptr<Slider> slider = make<Slider>(makeRect(20, 5, 200, 20));
    Tree() {
      root->addSubview(box);
      root->addSubview(label);
      root->addSubview(slider);
    }
  };
  Tree clicked, other;
  ShownView shownClicked(*clicked.root);
  ShownView shownOther(*other.root);
  ASSERT_TRUE(shownClicked.exposed && shownOther.exposed);
  const long before = shownClicked.renderer->syncedViewCount();
  const long otherBefore = shownOther.renderer->syncedViewCount();
  const int passes = shownClicked.renderer->syncCount();

  // The click reports the box's state only: one view written, in one window.
  ASSERT_TRUE(click(*clicked.box));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownClicked.renderer->syncCount() > passes; }, 5000));
  EXPECT_EQ(shownClicked.renderer->syncedViewCount() - before, 1);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(shownClicked.widget(clicked.box.get()))->isChecked());
  EXPECT_FALSE(shownOther.renderer->syncPending());
  EXPECT_EQ(shownOther.renderer->syncedViewCount(), otherBefore);

  // A taller root places its subviews again (their tops are measured from
  // its height): the box's top goes from 100 - 78 = 22 to 120 - 78 = 42.
  clicked.root->setFrameSize(Size{300, 120});
  ASSERT_TRUE(shownClicked.settle());
  EXPECT_EQ(shownClicked.widget(clicked.box.get())->geometry(), QRect(20, 42, 200, 18));

  // A cell's change is its control's: the radio of a disabled cell greys.
  auto matrix = std::make_shared<Matrix>(makeRect(20, 80, 100, 36), 2, 1);
  clicked.root->addSubview(matrix);
  ASSERT_TRUE(shownClicked.settle());
  matrix->cellAtRow(1, 0)->setEnabled(false);
  ASSERT_TRUE(shownClicked.settle());
  const auto radios = shownClicked.widget(matrix.get())->findChildren<QAbstractButton*>();
  ASSERT_EQ(radios.size(), 2);
  EXPECT_TRUE(radios[0]->isEnabled());
  EXPECT_FALSE(radios[1]->isEnabled());
}

TEST_F(QtRenderer, TypingARefusedCharacterBeepsAndKeepsTheText) {
  auto root = View::make(makeRect(0, 0, 200, 60));
  auto field = make<TextField>(makeRect(10, 20, 100, 22));
  field->setFormatter(std::make_shared<DigitsOnly>());
  root->addSubview(field);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  auto* edit = qobject_cast<QLineEdit*>(shown.widget(field.get()));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();

  QTest::keyClicks(edit, "12");
  EXPECT_EQ(field->stringValue(), "12");
  EXPECT_EQ(Application::shared().beepCount(), 0);
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(Application::shared().beepCount(), 1);
  EXPECT_EQ(field->stringValue(), "12");
  EXPECT_EQ(edit->text(), "12");
  QTest::keyClicks(edit, "3");
  EXPECT_EQ(field->stringValue(), "123");
}

// Records the ends of a field's edits.
class EndsRecorder : public TextFieldDelegate {
 public:
  void controlTextDidChange(TextField&) override {}
  bool controlTextShouldEndEditing(TextField& field) override {
    ends.push_back(field.stringValue());
    return true;
  }
  std::vector<std::string> ends = {};
};

TEST_F(QtRenderer, LeavingAFieldEndsItsEditOnce) {
  auto root = View::make(makeRect(0, 0, 200, 60));
  auto field = make<EditedTextField>(makeRect(10, 20, 100, 22));
  EndsRecorder recorder;
  field->setDelegate(&recorder);
  root->addSubview(field);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  auto* edit = qobject_cast<QLineEdit*>(shown.widget(field.get()));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, "45");
  EXPECT_TRUE(field->isBeingEdited());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(recorder.ends, std::vector<std::string>{"45"});
  EXPECT_FALSE(field->isBeingEdited());
  // Nothing typed since: Return again ends nothing.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(recorder.ends.size(), 1u);
}

TEST_F(QtRenderer, ASliderMoveTheCellVetoesSnapsBack) {
  auto root = View::make(makeRect(0, 0, 300, 60));
  auto slider = make<Slider>(makeRect(10, 20, 200, 24));
  slider->setCell(std::make_unique<HalfWayCell>());
  slider->sliderCell().setNumberOfTickMarks(5);
  slider->sliderCell().setAllowsTickMarkValuesOnly(true);
  root->addSubview(slider);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  auto* qslider = qobject_cast<QSlider*>(shown.widget(slider.get()));
  ASSERT_NE(qslider, nullptr);
  EXPECT_EQ(qslider->tickPosition(), QSlider::TicksBelow);

  // Ticks at 0, 0.25, 0.5, 0.75, 1: a move to 0.5 is taken, one to 1 is not.
  qslider->setSliderPosition(qslider->maximum() / 2);
  EXPECT_DOUBLE_EQ(slider->value(), 0.5);
  qslider->setSliderPosition(qslider->maximum());
  EXPECT_DOUBLE_EQ(slider->value(), 0.5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return qslider->value() == qslider->maximum() / 2; }, 5000));
}

TEST_F(QtRenderer, AnAlertWaitsAnswersByButtonOrderKeepsItsHelpAndRunsModalPanelTimers) {
  struct HelpCounter : AlertDelegate {
    int shown = 0;
    bool alertShowHelp(Alert&) override { return ++shown > 0; }
  } help;
  Alert alert;
  alert.setMessageText("Paper jam");
  alert.addButtonWithTitle("Continue");
  alert.addButtonWithTitle("Cancel");
  alert.setShowsHelp(true);
  alert.setDelegate(&help);
  alert.setShowsSuppressionButton(true);

  // The person's acts, each when the alert comes up. The help button closes
  // the box, help is shown, and the box comes up again: the first time help
  // is pressed, the second time the suppression box is ticked. The second
  // button is then clicked through the X server at the next firing of a
  // timer of the modal-panel mode, so the alert ends only if such timers
  // run while it is up.
  suitetest::XInput input;
  bool answerDue = false;
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    if (help.shown == 0) {
      box.button(QMessageBox::Help)->click();
      return;
    }
    box.checkBox()->click();
    answerDue = true;
  });
  auto& loop = Application::shared().runLoop();
  int ticks = 0;
  auto timer = loop.scheduleTimer(std::chrono::milliseconds(20), true,
                                  platform::RunLoopMode::ModalPanel, [&](platform::Timer&) {
                                    ++ticks;
                                    if (!answerDue) return;
                                    answerDue = false;
                                    QAbstractButton* cancel = alertButton("Cancel");
                                    input.click(cancel->mapToGlobal(cancel->rect().center()));
                                  });
  EXPECT_EQ(alert.runModal(), Alert::SecondButton);
  timer->invalidate();
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(help.shown, 1);
  EXPECT_EQ(alert.suppressionButton().state(), 1);
}

// The application menu's About is information, not a warning.
TEST_F(QtRenderer, TheStandardAboutShowsAsInformation) {
  std::optional<QMessageBox::Icon> icon;
  uiqttest::ShowWatch<QMessageBox> watch([&](QMessageBox& box) {
    icon = box.icon();
    box.buttons().front()->click();
  });
  ASSERT_TRUE(standardCommands().tryToPerform("orderFrontStandardAboutPanel:", nullptr));
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(*icon, QMessageBox::Information);
}

TEST_F(QtRenderer, AModalWindowRunsUntilItsButtonStopsTheRun) {
  Window window(Size{240, 80});
  window.setIdentifier("CustomAlert");
  auto ok = Button::pushButton("OK", makeRect(150, 10, 80, 32));
  ok->setAction("ok:", [](Object*) { Application::shared().stopModalWithCode(1); });
  window.contentView()->addSubview(ok);
  suitetest::XInput input;
  uiqttest::ShowWatch<QWidget> watch(
      [&](QWidget& shown) {
        for (auto* button : shown.findChildren<QPushButton*>())
          if (button->text() == "OK") input.click(button->mapToGlobal(button->rect().center()));
      },
      [](const QWidget& shown) { return shown.objectName() == "CustomAlert"; });
  EXPECT_EQ(Application::shared().runModalForWindow(window), 1);
}

}  // namespace
