// Every control kind of the widget model, disabled, hidden or inside a
// hidden view: the user's clicks, drags and keys (the acts a person's
// input becomes, and the window's own events) leave it as it was and send
// no action. Each kind is first driven enabled and shown by the same acts,
// so the table shows that the acts reach it at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/presenter.h"
#include "platform/ui/ruler_view.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/stepper.h"
#include "platform/ui/table_view.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;
using platform::Value;

class ThreeRows : public TableViewDataSource {
 public:
  long numberOfRowsInTableView(TableView&) override { return 3; }
  Value objectValueForTableColumn(TableView&, const TableColumn&, long row) override {
    return Value("row " + std::to_string(row));
  }
};

// One control in a window, with what it shows and the actions it sent.
struct Placed {
  std::shared_ptr<View> view;
  Control* control = nullptr;  // null for a view that is no control (the ruler)
  // What the person sees of its state (value, selection, text).
  std::function<std::string()> shown;
};

struct Kind {
  const char* name;
  // Makes the control with identifier "control" in `holder` (a view of the
  // window's content), its action counted in `sent`.
  std::function<Placed(View& holder, int& sent)> make;
  // The acts of a person on it, through the window; the first changes what
  // it shows when it is enabled and shown.
  std::vector<std::string> acts;
  bool hasEnabling = true;
};

const std::vector<Kind>& kinds() {
  static ThreeRows rows;
  static const std::vector<Kind> table{
      {"button",
       [](View& holder, int& sent) {
         auto button = Button::pushButton("Apply", makeRect(10, 10, 80, 32));
         button->setIdentifier("control");
         button->setAction("apply:", [&sent](Object*) { ++sent; });
         holder.addSubview(button);
         return Placed{button, button.get(), [] { return std::string(); }};
       },
       {"click control", "key control Return", "key control a", "drag control 5,5 40,20"}},
      {"check box",
       [](View& holder, int& sent) {
         auto box = Button::checkBox("Grayscale", makeRect(10, 10, 120, 18));
         box->setIdentifier("control");
         box->setAction("grayscale:", [&sent](Object*) { ++sent; });
         holder.addSubview(box);
         Button* raw = box.get();
         return Placed{box, raw, [raw] { return std::to_string(raw->state()); }};
       },
       {"click control", "key control a", "drag control 5,5 40,10"}},
      {"radio button",
       [](View& holder, int& sent) {
         auto radio = Button::radioButton("Fine", makeRect(10, 10, 120, 18));
         radio->setIdentifier("control");
         radio->setAction("fine:", [&sent](Object*) { ++sent; });
         holder.addSubview(radio);
         Button* raw = radio.get();
         return Placed{radio, raw, [raw] { return std::to_string(raw->state()); }};
       },
       {"click control", "key control a", "drag control 5,5 40,10"}},
      {"radio matrix",
       [](View& holder, int& sent) {
         auto matrix = std::make_shared<Matrix>(makeRect(10, 10, 200, 40), 2, 1);
         matrix->setIdentifier("control");
         matrix->cellAtRow(0, 0)->setRepresentedObject(Value(1L));
         matrix->cellAtRow(1, 0)->setRepresentedObject(Value(2L));
         matrix->setAction("halftone:", [&sent](Object*) { ++sent; });
         holder.addSubview(matrix);
         Matrix* raw = matrix.get();
         return Placed{matrix, raw, [raw] { return std::to_string(raw->selectedRow()); }};
       },
       {"select control 2", "click control", "key control Down", "drag control 5,5 5,30"}},
      {"pop-up",
       [](View& holder, int& sent) {
         auto popup = std::make_shared<PopUpButton>(makeRect(10, 10, 160, 26));
         popup->setIdentifier("control");
         for (const char* title : {"Plain", "Glossy", "Matte"}) popup->addItemWithTitle(title);
         popup->itemAtIndex(2)->setRepresentedObject(Value("matte"));
         popup->setAction("media:", [&sent](Object*) { ++sent; });
         holder.addSubview(popup);
         PopUpButton* raw = popup.get();
         return Placed{popup, raw, [raw] { return std::to_string(raw->indexOfSelectedItem()); }};
       },
       {"choose control Glossy", "select control matte", "click control", "key control Down",
        "drag control 5,5 5,-40"}},
      {"slider",
       [](View& holder, int& sent) {
         auto slider = std::make_shared<Slider>(makeRect(10, 10, 200, 21));
         slider->setIdentifier("control");
         slider->sliderCell().setMinValue(0);
         slider->sliderCell().setMaxValue(100);
         slider->setDoubleValue(50);
         slider->setAction("density:", [&sent](Object*) { ++sent; });
         holder.addSubview(slider);
         Slider* raw = slider.get();
         return Placed{slider, raw, [raw] { return std::to_string(raw->value()); }};
       },
       {"slide control 80", "drag control 100,10 180,10", "click control", "key control Right",
        "key control Up"}},
      {"stepper",
       [](View& holder, int& sent) {
         auto stepper = std::make_shared<Stepper>(makeRect(10, 10, 19, 27));
         stepper->setIdentifier("control");
         stepper->setMinValue(0);
         stepper->setMaxValue(10);
         stepper->setIntegerValue(5);
         stepper->setAction("copies:", [&sent](Object*) { ++sent; });
         holder.addSubview(stepper);
         Stepper* raw = stepper.get();
         return Placed{stepper, raw, [raw] { return std::to_string(raw->integerValue()); }};
       },
       {"up control", "down control", "key control Up", "key control Down", "click control",
        "drag control 9,20 9,2"}},
      {"text field",
       [](View& holder, int& sent) {
         auto field = std::make_shared<TextField>(makeRect(10, 10, 120, 22));
         field->setIdentifier("control");
         field->setStringValue("12");
         field->setAction("amount:", [&sent](Object*) { ++sent; });
         holder.addSubview(field);
         TextField* raw = field.get();
         return Placed{field, raw, [raw] { return raw->stringValue(); }};
       },
       {"enter control 40", "type control 3", "return control", "key control 7",
        "key control Backspace", "key control Return", "click control", "drag control 2,10 80,10"}},
      {"table",
       [](View& holder, int& sent) {
         auto table = std::make_shared<TableView>(makeRect(10, 10, 200, 80));
         table->setIdentifier("control");
         table->addTableColumn(TableColumn("name", "Name", 180));
         table->setDataSource(&rows);
         table->reloadData();
         table->setAction("rowClicked:", [&sent](Object*) { ++sent; });
         table->setDoubleAction("rowOpened:", [&sent](Object*) { ++sent; });
         holder.addSubview(table);
         TableView* raw = table.get();
         return Placed{table, raw, [raw] { return std::to_string(raw->selectedRow()); }};
       },
       {"row control 1", "doubleclick control 2", "click control", "key control Down",
        "drag control 10,70 10,10"}},
      {"ruler",
       [](View& holder, int&) {
         auto scrollView = std::make_shared<ScrollView>(makeRect(10, 10, 200, 150));
         scrollView->setDocumentView(View::make(makeRect(0, 0, 1000, 1000)));
         scrollView->setHasHorizontalRuler(true);
         scrollView->setRulersVisible(true);
         RulerView* ruler = scrollView->horizontalRulerView();
         ruler->setIdentifier("control");
         holder.addSubview(scrollView);
         return Placed{scrollView, nullptr,
                       [ruler] { return std::to_string(ruler->originOffset()); }};
       },
       {"click control", "drag control 10,5 80,5", "key control Right"},
       false},
  };
  return table;
}

// An act of the list: the window's acts (acts.h), and "slide ID VALUE", the
// person dragging a slider's knob to a value (testing.h's drag).
platform::Status act(Window& window, const std::string& text) {
  if (text.rfind("slide ", 0) == 0) {
    auto* slider = find<Slider>(*window.contentView(), "control");
    if (slider == nullptr) return platform::Status::failure("no slider");
    return drag(*slider, std::stod(text.substr(text.rfind(' ') + 1)))
               ? platform::Status::success()
               : platform::Status::failure("the slider refused the drag");
  }
  return performAct(window, text);
}

enum class Inactive { Disabled, Hidden, InHiddenView };

const char* describe(Inactive state) {
  switch (state) {
    case Inactive::Disabled:
      return "disabled";
    case Inactive::Hidden:
      return "hidden";
    case Inactive::InHiddenView:
      return "inside a hidden view";
  }
  return "";
}

class InactiveControls : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setHeadless(true);
    // A context menu or a modal that nobody expected fails the act loudly.
    Application::shared().setPresenter(std::make_shared<ScriptedPresenter>());
  }
  void TearDown() override { Application::shared().reset(); }
};

TEST_F(InactiveControls, EnabledAndShownEachKindTakesThePersonsFirstAct) {
  for (const Kind& kind : kinds()) {
    if (kind.name == std::string("ruler")) continue;  // the base ruler has no act of its own
    SCOPED_TRACE(kind.name);
    Window window(Size{400, 300});
    int sent = 0;
    const Placed placed = kind.make(*window.contentView(), sent);
    const std::string before = placed.shown();
    const platform::Status done = act(window, kind.acts.front());
    EXPECT_TRUE(done) << done.message();
    // A table's row click selects the row (its action is the double click).
    if (kind.name != std::string("table")) {
      EXPECT_GT(sent, 0) << kind.acts.front();
    }
    if (kind.name != std::string("button")) {
      EXPECT_NE(placed.shown(), before) << kind.acts.front();
    }
  }
}

TEST_F(InactiveControls, DisabledOrHiddenEachKindIgnoresClicksDragsAndKeys) {
  for (const Kind& kind : kinds()) {
    for (Inactive state : {Inactive::Disabled, Inactive::Hidden, Inactive::InHiddenView}) {
      if (state == Inactive::Disabled && !kind.hasEnabling) continue;
      SCOPED_TRACE(std::string(kind.name) + ", " + describe(state));
      Window window(Size{400, 300});
      auto holder = View::make(makeRect(0, 0, 400, 300));
      window.contentView()->addSubview(holder);
      int sent = 0;
      const Placed placed = kind.make(*holder, sent);
      // The control had the focus before it went: keys must not reach it.
      if (placed.view->acceptsFirstResponder()) window.makeFirstResponder(placed.view.get());
      switch (state) {
        case Inactive::Disabled:
          placed.control->setEnabled(false);
          break;
        case Inactive::Hidden:
          placed.view->setHidden(true);
          break;
        case Inactive::InHiddenView:
          holder->setHidden(true);
          break;
      }
      const std::string before = placed.shown();
      for (const std::string& text : kind.acts) {
        act(window, text);  // refused or not: nothing may come of it
        EXPECT_EQ(sent, 0) << text;
        EXPECT_EQ(placed.shown(), before) << text;
      }
      // The window's own events at the control's centre and keys to the
      // focus, as a person's mouse and keyboard send them.
      const Rect frame = placed.view->convertRectToView(placed.view->bounds(), nullptr);
      const Point centre{frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2};
      for (int type : {EventType::LeftMouseDown, EventType::LeftMouseDragged, EventType::LeftMouseUp})
        window.sendEvent(mouseEvent(
            type, type == EventType::LeftMouseDragged ? Point{centre.x + 30, centre.y} : centre));
      for (auto [character, code] : {std::pair<char32_t, unsigned short>{U'7', 26},
                                     {FunctionKey::UpArrow, KeyCode::UpArrow},
                                     {FunctionKey::Backspace, KeyCode::Backspace},
                                     {FunctionKey::Return, KeyCode::Return}})
        window.sendEvent(keyEvent(EventType::KeyDown, character, code));
      EXPECT_EQ(sent, 0) << "window events";
      EXPECT_EQ(placed.shown(), before) << "window events";
    }
  }
}

}  // namespace
