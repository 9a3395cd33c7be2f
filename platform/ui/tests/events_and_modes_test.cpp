// The current event the acts of testing.h make (type, subtype, modifiers),
// fonts of attributed titles, and timers in the run loop's modes while a
// modal alert, window or session is up.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"

namespace {

using namespace platform::ui;
using namespace std::chrono_literals;

// Drives modal runs and time by hand: the fixture gives the shared Application a scripted
// presenter, which answers alerts and windows, and a run loop on a clock that the tests advance
// themselves. One test copies the current event from inside action handlers and compares the
// copies with a table. Another advances the clock while something modal is up and counts timer
// firings. The application outlives each test, so it is reset on both sides of one.
class EventsAndModes : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setPresenter(script_);
    Application::shared().setRunLoop(loop_);
  }
  void TearDown() override { Application::shared().reset(); }

  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  // Must stay declared after clock_: members are initialised in declaration order, and this
  // initialiser reads clock_.
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>(clock_);
};

TEST_F(EventsAndModes, EveryActCarriesItsEventTypeSubtypeAndHeldModifiers) {
  std::vector<Event> seen;
  auto record = [&](platform::ui::Object*) {
    const Event* event = Application::shared().currentEvent();
    ASSERT_NE(event, nullptr);
    // Stored by value, because the current event is gone once the act is over. If the assertion
    // above fails, it leaves just this lambda, and the size check below then catches the missing
    // entry.
    seen.push_back(*event);
  };
  auto box = Button::checkBox("Grey");
  box->setAction("toggle:", record);
  auto slider = std::make_shared<Slider>(makeRect(0, 0, 100, 20));
  slider->sliderCell().setMaxValue(4);
  slider->setContinuous(true);
  slider->setAction("move:", record);

  ASSERT_TRUE(click(*box));
  withModifiers(ModifierFlag::Command | ModifierFlag::Shift | ModifierFlag::Option,
                [&] { ASSERT_TRUE(click(*box)); });
  // A continuous slider sends its action during the drag and again on release, so this one act
  // records two events, types 6 and 2, both with the touch subtype 3.
  withTouch([&] { ASSERT_TRUE(drag(*slider, 2)); });
  slider->setContinuous(false);
  ASSERT_TRUE(drag(*slider, 3));
  EXPECT_EQ(Application::shared().currentEvent(), nullptr) << "no event outside an act";

  // Command 1<<20 | Shift 1<<17 | Option 1<<19 = 0x1A0000.
  struct Expected {
    int type;
    std::uint32_t flags;
    short subtype;
  };
  // One row per action sent, not per act: four acts give five rows, and rows 2 and 3 both come
  // from the touch drag.
  const std::vector<Expected> expected{{2, 0, 0},
                                       {2, 0x1A0000, 0},
                                       {6, 0, 3},
                                       {2, 0, 3},
                                       {2, 0, 0}};  // not continuous: only the mouse-up
  // Fatal on a mismatch, since the loop below indexes seen by the expected size.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].type, expected[i].type) << "act " << i;
    EXPECT_EQ(seen[i].modifierFlags, expected[i].flags) << "act " << i;
    EXPECT_EQ(seen[i].subtype, expected[i].subtype) << "act " << i;
  }
}

TEST_F(EventsAndModes, AttributedTitlesCarryTheirFontWithoutChangingMetrics) {
  auto button = Button::pushButton("Glossy");
  button->sizeToFit();
  const Size plain = button->frame().size;
  const Font osakaBold = Font::named("Osaka", 13).boldened();
  EXPECT_EQ(osakaBold, (Font{13, true, "Osaka"}));
  button->setAttributedTitle(AttributedTitle{"Glossy", true, osakaBold});
  button->sizeToFit();
  EXPECT_EQ(button->attributedTitle().font, std::optional<Font>(osakaBold));
  EXPECT_EQ(button->frame().size, plain);
}

// A timer in the default and modal-panel modes keeps its 2 s rhythm while
// an alert, a modal window or a modal session is up; one in the default
// mode alone waits for the modal run to end.
TEST_F(EventsAndModes, ModalRunsTurnTheLoopInTheModalPanelMode) {
  int both = 0;
  int defaultOnly = 0;
  auto timer = loop_->scheduleTimer(2s, true, platform::RunLoopMode::Default,
                                    [&](platform::Timer&) { ++both; });
  // The same timer joins a second mode, so its firings in either mode add to one counter.
  loop_->addTimer(*timer, platform::RunLoopMode::ModalPanel);
  loop_->scheduleTimer(2s, true, platform::RunLoopMode::Default,
                       [&](platform::Timer&) { ++defaultOnly; });
  auto fourSeconds = [&] {
    EXPECT_EQ(loop_->currentMode(), platform::RunLoopMode::ModalPanel);
    // Two steps with a loop run after each, because overdue firings collapse into one. Every use
    // thus adds 2 to both: 2, 4, then 6.
    for (int i = 0; i < 2; ++i) {
      clock_->advance(2s);
      loop_->runPending();
    }
  };

  script_->expectAlert().answer(1000).whileShown(fourSeconds);
  Alert alert;
  alert.setMessageText("Busy");
  EXPECT_EQ(alert.runModal(), 1000);
  EXPECT_EQ(both, 2);
  EXPECT_EQ(defaultOnly, 0);

  Window window(Size{200, 100});
  window.setTitle("Zoom");
  script_->expectWindow("Zoom").run([&](Window&) {
    fourSeconds();
    Application::shared().stopModalWithCode(1);
  });
  EXPECT_EQ(Application::shared().runModalForWindow(window), 1);
  EXPECT_EQ(both, 4);
  EXPECT_EQ(defaultOnly, 0);

  {
    // The session lasts as long as this object; leaving the block ends it and clears the modal
    // window.
    auto session = Application::shared().beginModalSessionForWindow(window);
    EXPECT_EQ(Application::shared().modalWindow(), &window);
    fourSeconds();
  }
  EXPECT_EQ(Application::shared().modalWindow(), nullptr);
  EXPECT_EQ(both, 6);
  EXPECT_EQ(defaultOnly, 0);

  EXPECT_EQ(loop_->currentMode(), platform::RunLoopMode::Default);
  // The clock is not advanced here: 12 s have already passed in the modal runs, so six firings of
  // the default-only timer are overdue and a single one arrives.
  loop_->runPending();
  EXPECT_EQ(defaultOnly, 1) << "the missed firings are dropped, one is left";
}

}  // namespace
