// The model tells its observers of each change a user's act or the program
// makes, naming the object and the property, so a renderer can follow it.
#include "platform/ui/view_observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/drawing.h"
#include "platform/ui/matrix.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/presenter.h"
#include "platform/ui/secure_text_field.h"
#include "platform/ui/stepper.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;

// Registers itself on construction and unregisters on destruction, so a recorder hears the changes
// made during its own lifetime. The observer list is given this object's address, which is why the
// tests keep recorders as plain locals that stay in one place.
class Recorder : public ViewObserver {
 public:
  Recorder() { ViewObserver::add(this); }
  ~Recorder() override { ViewObserver::remove(this); }
  // Joins the identifier and the property name with a dot, as in "box.state". An object whose
  // identifier is empty gives a text starting with the dot, which is how the hidden menu item is
  // expected below as ".hidden".
  void changed(const Object& object, Change change) override {
    seen.push_back(object.identifier() + "." + std::string(changeName(change)));
  }
  // Looks for one exact text anywhere in the list. Order, repeats and further changes don't
  // matter, so an act that reports several things still passes as long as the expected one is
  // among them.
  bool saw(const std::string& change) const {
    return std::find(seen.begin(), seen.end(), change) != seen.end();
  }
  std::vector<std::string> seen;
};

TEST(ViewObserver, EveryKindOfChangeNamesItsObjectAndProperty) {
  // The application object is shared by the whole test process, so the test starts by resetting it
  // rather than relying on what ran before.
  Application::shared().reset();
  auto root = View::make(makeRect(0, 0, 300, 200));
  root->setIdentifier("root");
  auto box = Button::checkBox("Grayscale", makeRect(10, 10, 100, 18));
  box->setIdentifier("box");
  auto popup = std::make_shared<PopUpButton>(makeRect(10, 40, 150, 22));
  popup->setIdentifier("popup");
  auto slider = std::make_shared<Slider>(makeRect(10, 70, 150, 22));
  slider->setIdentifier("slider");
  auto field = std::make_shared<TextField>(makeRect(10, 100, 80, 22));
  field->setIdentifier("field");
  auto progress = std::make_shared<ProgressIndicator>(makeRect(200, 10, 16, 16));
  progress->setIdentifier("progress");
  auto stepper = std::make_shared<Stepper>(makeRect(100, 100, 15, 22));
  stepper->setIdentifier("stepper");
  auto pin = std::make_shared<SecureTextField>(makeRect(10, 130, 80, 22));
  pin->setIdentifier("pin");
  auto custom = std::make_shared<CustomView>(makeRect(200, 40, 60, 60));
  custom->setIdentifier("custom");
  auto matrix = std::make_shared<Matrix>(makeRect(10, 160, 100, 40), 2, 1);
  matrix->setIdentifier("matrix");
  Window options(Size{100, 100});
  options.setIdentifier("options");

  struct Case {
    const char* what;
    // The lambdas capture the objects above by reference, so those objects must be declared before
    // the table and outlive the loop that calls them.
    std::function<void()> change;
    const char* expected;  // identifier.property
  };
  // The rows are a script and their order counts. The box is added in the first row and removed in
  // the last, and the pop-up gets its two items before the row that chooses item 1 and the one
  // that hides item 0.
  const Case cases[] = {
      {"a subview added", [&] { root->addSubview(box); }, "root.subviews"},
      {"a click", [&] { EXPECT_TRUE(click(*box)); }, "box.state"},
      {"disabled", [&] { box->setEnabled(false); }, "box.enabled"},
      {"hidden", [&] { box->setHidden(true); }, "box.hidden"},
      {"moved",
       [&] {
         // The box was made at (10, 10), so this origin really moves it.
         box->setFrameOrigin(Point{20, 20});
       },
       "box.frame"},
      {"retitled", [&] { box->setTitle("Gray"); }, "box.title"},
      {"a tool tip", [&] { box->setToolTip("tip"); }, "box.toolTip"},
      {"items added",
       [&] {
         // Adding the pop-up changes the root's subviews as well, but the row asks just for the
         // selection, which is expected to be reported when an empty pop-up gets its first items.
         root->addSubview(popup);
         popup->addItemsWithTitles({"Plain", "Glossy"});
       },
       "popup.selectedItem"},
      {"an item chosen", [&] { EXPECT_TRUE(choose(*popup, *popup->itemAtIndex(1))); },
       "popup.selectedItem"},
      {"an item hidden", [&] { popup->itemAtIndex(0)->setHidden(true); }, ".hidden"},
      {"a slider moved",
       [&] {
         root->addSubview(slider);
         EXPECT_TRUE(drag(*slider, 0.5));
       },
       "slider.doubleValue"},
      {"typing",
       [&] {
         root->addSubview(field);
         EXPECT_TRUE(type(*field, "1"));
       },
       "field.stringValue"},
      {"a stepper's range", [&] { stepper->setMaxValue(10); }, "stepper.maxValue"},
      {"a stepper's floor", [&] { stepper->setMinValue(1); }, "stepper.minValue"},
      {"a stepper's step", [&] { stepper->setIncrement(2); }, "stepper.increment"},
      {"a stepper set", [&] { stepper->setIntegerValue(3); }, "stepper.stringValue"},
      {"a stepper clicked", [&] { EXPECT_TRUE(stepper->clickUp()); }, "stepper.stringValue"},
      {"a PIN typed", [&] { EXPECT_TRUE(pin->typeReplacing("12")); }, "pin.stringValue"},
      {"a PIN made read-only", [&] { pin->setEditable(false); }, "pin.editable"},
      {"a custom view to redraw", [&] { custom->setNeedsDisplay(true); }, "custom.needsDisplay"},
      {"animation started", [&] { progress->startAnimation(); }, "progress.animating"},
      {"a cell disabled", [&] { matrix->cellAtRow(1, 0)->setEnabled(false); }, "matrix.cell"},
      {"a cell retitled", [&] { matrix->cellAtRow(1, 0)->setTitle("Right"); }, "matrix.cell"},
      {"a label greyed", [&] { field->setTextColor(Color::disabledControlTextColor()); },
       "field.textColor"},
      {"a field kept to Roman input",
       [&] { field->setAllowedInputSources(InputSources::RomanOnly); },
       "field.allowedInputSources"},
      {"a window retitled", [&] { options.setTitle("Colour"); }, "options.title"},
      {"a window brought to the front", [&] { options.makeKeyAndOrderFront(); }, "options.visible"},
      {"a window ordered out", [&] { options.orderOut(); }, "options.visible"},
      {"removed", [&] { box->removeFromSuperview(); }, "root.subviews"},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each row, made just before the act. With one recorder for the whole
    // loop, a row could pass on an earlier row's change: "popup.selectedItem" and
    // "options.visible" are both expected by two rows in succession.
    Recorder recorder;
    c.change();
    EXPECT_TRUE(recorder.saw(c.expected))
        << c.what << ": " << testing::PrintToString(recorder.seen);
  }

  // A modal run's code is a change of its window.
  Window window(Size{100, 100});
  // The same identifier serves twice: the script below expects a window of this name, and the
  // recorded text is built from it.
  window.setIdentifier("window");
  auto script = std::make_shared<ScriptedPresenter>();
  Application::shared().setPresenter(script);
  Recorder recorder;
  // The script has to be in place before the modal run starts. Its step runs during
  // runModalForWindow and stops the run with 7, which that call then returns, so the test needs no
  // user.
  script->expectWindow("window").run([](Window&) { Application::shared().stopModalWithCode(7); });
  EXPECT_EQ(Application::shared().runModalForWindow(window), 7);
  EXPECT_TRUE(recorder.saw("window.modalCode"));
  Application::shared().reset();
}

// Panels set every control again after each change; what is set as it
// already was is no change, and an observer (a renderer that syncs and
// repaints what it hears of) is told nothing. A stepper whose exact value
// moves under the same text has changed (its arrows follow the value).
TEST(ViewObserver, ASetterGivenWhatTheViewAlreadyHasReportsNothing) {
  Application::shared().reset();
  auto box = Button::checkBox("Grayscale", makeRect(10, 10, 100, 18));
  box->setState(1);
  auto popup = std::make_shared<PopUpButton>(makeRect(10, 40, 150, 22));
  popup->addItemsWithTitles({"Plain", "Glossy"});
  // Item 1 is chosen here so that choosing 1 again is no change, while the later row that chooses
  // item 0 is one.
  popup->selectItemAtIndex(1);
  auto slider = std::make_shared<Slider>(makeRect(10, 70, 150, 22));
  // The maximum is raised before the value is set, so that 4 here and 5 in the table both lie
  // below it.
  slider->sliderCell().setMaxValue(10);
  slider->setDoubleValue(4);
  auto field = std::make_shared<TextField>(makeRect(10, 100, 80, 22));
  field->setStringValue("12");
  field->setTextColor(Color::disabledControlTextColor());
  auto stepper = std::make_shared<Stepper>(makeRect(100, 100, 15, 22));
  stepper->setMaxValue(2.5);
  stepper->setIntegerValue(2);

  struct Case {
    const char* what;
    std::function<void()> set;
    const char* expected;  // a change the observer hears; null: none at all
  };
  // The first seven rows repeat values the views already have, so they must come before the rows
  // that alter them: setting state 1 is silent just because state 0 comes later. No view here is
  // given an identifier, hence the expected texts that start with a dot.
  const Case cases[] = {
      {"a check box's state again", [&] { box->setState(1); }, nullptr},
      {"enabled again", [&] { box->setEnabled(true); }, nullptr},
      {"the chosen item again", [&] { popup->selectItemAtIndex(1); }, nullptr},
      {"a slider's value again", [&] { slider->setDoubleValue(4); }, nullptr},
      {"a field's text again", [&] { field->setStringValue("12"); }, nullptr},
      {"a label's colour again",
       [&] { field->setTextColor(Color::disabledControlTextColor()); },
       nullptr},
      {"a stepper's value again", [&] { stepper->setIntegerValue(2); }, nullptr},
      // The changes themselves are still told.
      {"a check box's state", [&] { box->setState(0); }, ".state"},
      {"disabled", [&] { box->setEnabled(false); }, ".enabled"},
      {"another item", [&] { popup->selectItemAtIndex(0); }, ".selectedItem"},
      {"a slider moved", [&] { slider->setDoubleValue(5); }, ".doubleValue"},
      {"a field's new text", [&] { field->setStringValue("13"); }, ".stringValue"},
      {"a stepper's up arrow from 2 to its maximum 2.5 (\"2\" both times)",
       [&] { EXPECT_TRUE(stepper->clickUp()); },
       ".stringValue"},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    c.set();
    // A null expectation is the stricter one: the list must be empty, so a change reported by some
    // other object fails the row too. The other rows accept further changes beside the expected
    // one.
    if (c.expected == nullptr)
      EXPECT_TRUE(recorder.seen.empty()) << c.what << ": " << testing::PrintToString(recorder.seen);
    else
      EXPECT_TRUE(recorder.saw(c.expected)) << c.what << ": " << testing::PrintToString(recorder.seen);
  }
  Application::shared().reset();
}

TEST(ViewObserver, AnObserverRemovedIsToldNothingMore) {
  Recorder recorder;
  // The recorder's destructor removes it a second time at the end of the test, so remove must
  // accept an observer that is no longer registered.
  ViewObserver::remove(&recorder);
  auto view = View::make();
  // Hiding a view is reported to a registered observer, as the "hidden" row of the first test
  // checks, so an empty list here is due to the removal.
  view->setHidden(true);
  EXPECT_TRUE(recorder.seen.empty());
}

}  // namespace
