// The launcher's dispatch: which window each launch shows, one main window
// per queue, the follow-ups of requests and master setups, the Dock
// relaunch and the printer list's hand-over, as tables of events.
#include <gtest/gtest.h>

#include <cstring>

#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/app/launch_events.h"
#include "launch_fixtures.h"
#include "platform/core/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/sheet.h"
#include "stand_in_windows.h"

namespace caretakertest {
namespace {

using caretaker::fourCharCode;
using platform::kDirectObjectKeyword;
using platform::ui::Application;
using platform::ui::ApplicationRun;
using Asks = std::vector<std::string>;


// The queue's name travels under the printer keyword with no request beside it, so a new window
// made for it is asked for at "-", with no particular function.
AppEvent queueEvent(const std::string& queue) {
  return openEvent({{caretaker::kPrinterKeyword, EventDescriptor::text(queue)}});
}
// The array reference accepts only a literal of exactly four characters plus its terminator, so a
// code of the wrong length does not compile. The request is a record in the direct object, not a
// printer keyword.
AppEvent requestEvent(const std::string& queue, const char (&code)[5]) {
  return openEvent({{kDirectObjectKeyword, requestRecord(queue, fourCharCode(code))}});
}
// The printer is named by its device URI rather than by its queue, so the launcher has to find
// q611 from kURI611. The list's order matters: the URI first, then the setup code.
AppEvent masterSetupEvent(const char (&code)[5]) {
  return openEvent({{caretaker::kMasterSetupKeyword,
                     EventDescriptor::ofList({printerURIItem(kURI611), longItem(fourCharCode(code))})}});
}
// The front keyword is what tells a Dock click from a plain reopenEvent(): the first only brings
// back an existing window, the second shows the printer list when no window is left.
AppEvent dockEvent() {
  return reopenEvent({{caretaker::kFrontKeyword, EventDescriptor{fourCharCode("true"), {}, {}, {}}}});
}

// The launcher is built from windows_ and printers_, so it is declared after them and destroyed
// before them. A test changes windows_ or reads its asks directly, and the launcher sees the same
// object.
class Launcher : public ::testing::Test {
 protected:
  // The shared application objects outlive each test, so they are reset before this test's loop
  // and delegate are set.
  void SetUp() override {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    Application::shared().setRunLoop(loop_);
    ApplicationRun::shared().setDelegate(&launcher_);
  }
  // This runs before the fixture's members are destroyed, so the shared run is reset while the
  // delegate it was given still exists.
  void TearDown() override {
    ApplicationRun::shared().reset();
    Application::shared().reset();
  }
  // A cold start with these events delivered before launching finishes.
  void launch(const std::vector<AppEvent>& events) {
    for (const AppEvent& event : events) launcher_.handleAppEvent(event);
    // The launcher holds the delivered events until this call; only here do the first asks appear.
    ApplicationRun::shared().finishLaunching();
  }
  // Swapping with an empty list also clears the record, so each expectation covers only what was
  // asked since the previous call. Tests call it without using the result to drop the asks of
  // their preparation.
  Asks takeAsks() {
    Asks asks;
    asks.swap(windows_.asks);
    return asks;
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>(clock_);
  // The last number of a printer comes back as "cdr" in the asks: opening q352 by name gives "cdr
  // 3". The false of "plain" marks a queue without a supported printer, for which no window is
  // made.
  FakeLaunchPrinters printers_{{{"q611", kURI611, true, "KLV-S1000 Pro", 1},
                                {"q352", "socket://192.0.2.7:9100", true, "KLV-L6200", 3},
                                {"plain", "ipp://192.0.2.9/ipp/print", false, "", 0}}};
  RecordingWindows windows_;
  caretaker::VQUtilityLauncher launcher_{windows_, printers_};
};

// Every case gets its own windows, printers and launcher, so no window of one case can turn
// another's "make" into a mere "show".
TEST(LauncherColdStarts, EachLaunchShowsWhatItAsks) {
  // The asks are compared whole and in order. For example, the paper allocation event carries q352
  // and the number 2, so its window is made with "cdr 2" in place of the printer's own 3. An empty
  // list means that the launch shows nothing.
  const struct {
    const char* what;
    std::vector<AppEvent> events;
    Asks asks;
  } cases[] = {
      {"no parameter", {openEvent()}, {"make list", "show list"}},
      {"a queue", {queueEvent("q611")}, {"make q611 at - debug 0 cdr 1", "show q611"}},
      {"paper allocation",
       {openEvent({{kDirectObjectKeyword,
                    EventDescriptor::ofList({EventDescriptor::text("q352"), longItem(2)})}})},
       {"make q352 at PaperAllocation debug 0 cdr 2", "show q352"}},
      {"silent mode", {requestEvent("q611", "SLMD")}, {"make q611 at SilentMode debug 0 cdr 1", "show q611"}},
      {"media update",
       {requestEvent("q611", "MDUP")},
       {"make q611 at MediaSetting debug 0 cdr 1", "show q611", "media update q611 new"}},
      {"auto power",
       {requestEvent("q611", "APWR")},
       {"make q611 at PowerSetting debug 0 cdr 1", "show q611", "auto power q611"}},
      {"another request code", {requestEvent("q611", "ABCD")}, {"make q611 at PowerSetting debug 0 cdr 1", "show q611"}},
      {"master setup alignment",
       {masterSetupEvent("UATR")},
       {"make q611 at TestPrint debug 0 cdr 1", "show q611", "master setup q611 2"}},
      {"master setup manual",
       {masterSetupEvent("UMNR")},
       {"make q611 at TestPrint debug 0 cdr 1", "show q611", "master setup q611 3"}},
      {"master setup default",
       {masterSetupEvent("UDFR")},
       {"make q611 at TestPrint debug 0 cdr 1", "show q611", "master setup q611 4"}},
      {"master setup printer list",
       {masterSetupEvent("UPLT")},
       {"make master-setup list KLV-S1000 Pro", "show master-setup list KLV-S1000 Pro"}},
      {"a queue of no supported printer", {queueEvent("plain")}, {}},
      {"a request for a queue of no supported printer", {requestEvent("plain", "APWR")}, {}},
      {"a reopen at a cold start: the open's printer list; the Dock finds nothing before it",
       caretaker::ownLaunchEvents(dockEvent()),
       {"make list", "show list"}},
      {"only the first open is the launch; later ones follow it in order",
       {queueEvent("q611"), queueEvent("q352")},
       {"make q611 at - debug 0 cdr 1", "show q611", "make q352 at - debug 0 cdr 3", "show q352"}},
  };
  for (const auto& c : cases) {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    RecordingWindows windows;
    FakeLaunchPrinters printers{{{"q611", kURI611, true, "KLV-S1000 Pro", 1},
                                 {"q352", "socket://192.0.2.7:9100", true, "KLV-L6200", 3},
                                 {"plain", "ipp://192.0.2.9/ipp/print", false, "", 0}}};
    caretaker::VQUtilityLauncher launcher(windows, printers);
    // The delegate is a local of this pass, which is why the shared run is reset again at the end
    // of the loop body, before the launcher goes out of scope.
    ApplicationRun::shared().setDelegate(&launcher);
    for (const AppEvent& event : c.events) launcher.handleAppEvent(event);
    EXPECT_TRUE(windows.asks.empty()) << c.what << ": nothing before launching finished";
    ApplicationRun::shared().finishLaunching();
    EXPECT_TRUE(launcher.isLaunched());
    EXPECT_EQ(windows.asks, c.asks) << c.what;
    // A reason must be given exactly when nothing was shown: "plain" leaves no asks and needs one,
    // while q611 must have none. The cold reopen must have none either, since the list was shown
    // although the Dock found nothing.
    EXPECT_EQ(launcher.nothingShownReason().empty(), !c.asks.empty()) << c.what;
    ApplicationRun::shared().reset();
  }
}

TEST_F(Launcher, WithoutAPrinterOfTheSuiteTheListShowsTheQueueNoneAlert) {
  // The flag has to be set before launching, because the alert follows directly on the list's
  // first showing.
  windows_.queueCountCorrect = false;
  launch({openEvent()});
  EXPECT_EQ(takeAsks(), (Asks{"make list", "show list", "alert ZEPQueueNone"}));
}

TEST_F(Launcher, ASecondLaunchForAnOpenQueueBringsItsWindowForward) {
  launch({queueEvent("q611")});
  takeAsks();
  // The match ignores case, so no second window is made, and the entry keeps the spelling it was
  // first opened with.
  launcher_.handleAppEvent(queueEvent("Q611"));  // the scheduler's name in other case
  EXPECT_EQ(takeAsks(), Asks{"show q611"});
  ASSERT_EQ(launcher_.windowEntries().size(), 1u);
  EXPECT_EQ(launcher_.windowEntries()[0].queueName, "q611");
  EXPECT_EQ(launcher_.windowEntries()[0].deviceURI, kURI611);
  EXPECT_EQ(launcher_.windowEntries()[0].modelName, "KLV-S1000 Pro");

  // A new window gets its function when it is made; an open one is shown, then changed to the
  // function, then given the follow-up. The media update also tells the two apart, as "new" or
  // "open".
  launcher_.handleAppEvent(requestEvent("q611", "APWR"));
  EXPECT_EQ(takeAsks(), (Asks{"show q611", "change q611 PowerSetting", "auto power q611"}));
  launcher_.handleAppEvent(requestEvent("q611", "MDUP"));
  EXPECT_EQ(takeAsks(), (Asks{"show q611", "change q611 MediaSetting", "media update q611 open"}));

  // With a sheet up the window keeps its function; the follow-up is the
  // window's to refuse.
  auto sheet = std::make_shared<platform::ui::Window>(platform::ui::Size{100, 50});
  // The sheet must really be attached, or the missing "change" below would prove nothing. The
  // first window made is q611's.
  ASSERT_TRUE(platform::ui::beginSheet(sheet, windows_.made[0]->window(), [](long) {}));
  launcher_.handleAppEvent(requestEvent("q611", "APWR"));
  EXPECT_EQ(takeAsks(), (Asks{"show q611", "auto power q611"}));
  EXPECT_EQ(launcher_.windowEntries().size(), 1u);
}

// At a cold start the same three codes make the window at TestPrint and start functions 2, 3 and
// 4. Here the URI leads to the open q611 window, which is only brought forward.
TEST_F(Launcher, AMasterSetupForAnOpenWindowStartsNothing) {
  launch({queueEvent("q611")});
  takeAsks();
  for (const char* code : {"UATR", "UMNR", "UDFR"}) {
    // The loop variable is a plain pointer and has lost the array length that a parameter such as
    // masterSetupEvent's needs, so the four characters are copied back into an array of five.
    char text[5] = {code[0], code[1], code[2], code[3], '\0'};
    launcher_.handleAppEvent(openEvent(
        {{caretaker::kMasterSetupKeyword,
          EventDescriptor::ofList({printerURIItem(kURI611), longItem(fourCharCode(text))})}}));
    EXPECT_EQ(takeAsks(), Asks{"show q611"}) << code;
  }
}

// The open list was not made for a master setup, yet it is reused: no second list is made beside
// it.
TEST_F(Launcher, AMasterSetupListWhileAListIsOpenShowsThatList) {
  launch({openEvent()});
  takeAsks();
  launcher_.handleAppEvent(masterSetupEvent("UPLT"));
  EXPECT_EQ(takeAsks(), Asks{"show list"});
}

TEST_F(Launcher, TheDockShowsTheFirstWindowShownOrInTheDockAndMakesNone) {
  launch({queueEvent("q611")});
  launcher_.handleAppEvent(queueEvent("q352"));
  takeAsks();
  // A key window: nothing to do.
  launcher_.handleAppEvent(dockEvent());
  EXPECT_TRUE(launcher_.nothingShownReason().empty());
  platform::ui::Window& first = windows_.made[0]->window();
  platform::ui::Window& second = windows_.made[1]->window();
  // One window goes to the Dock and the other is merely hidden, so the next Dock event has to pick
  // between them. It must find no key window, or it would do nothing.
  first.miniaturize();
  second.orderOut();
  ASSERT_EQ(Application::shared().keyWindow(), nullptr);
  launcher_.handleAppEvent(dockEvent());
  EXPECT_TRUE(first.isVisible());
  EXPECT_FALSE(first.isMiniaturized());
  EXPECT_FALSE(second.isVisible());
  // The window came back without a "show" or "make" being asked for. As the record was last
  // emptied before the first Dock event, this covers that one too.
  EXPECT_TRUE(takeAsks().empty());

  // Every window closed: the Dock shows nothing; a reopen without
  // parameters shows the printer list.
  first.close();
  second.close();
  launcher_.handleAppEvent(dockEvent());
  EXPECT_TRUE(takeAsks().empty());
  EXPECT_FALSE(launcher_.nothingShownReason().empty());
  launcher_.handleAppEvent(reopenEvent());
  EXPECT_EQ(takeAsks(), (Asks{"make list", "show list"}));
}

TEST_F(Launcher, ThePrinterListHandsItsChoiceOver) {
  launch({openEvent()});
  takeAsks();
  FakeQueue q611{"q611", kURI611, true, "KLV-S1000 Pro", 1};
  FakeQueue q352{"q352", "socket://192.0.2.7:9100", true, "KLV-L6200", 3};
  // The last argument becomes the "debug 2" of both windows, while each "cdr" is the chosen
  // queue's own number, 1 and 3. The windows follow the order of the choice.
  launcher_.printerSelectWindowClose({modelOf(q611, 0), modelOf(q352, 0)}, false, 2);
  EXPECT_EQ(launcher_.printerList(), nullptr);
  EXPECT_EQ(takeAsks(), (Asks{"make q611 at - debug 2 cdr 1", "show q611",
                              "make q352 at - debug 2 cdr 3", "show q352"}));
  // A master-setup list: function 1 for a new window only.
  launcher_.handleAppEvent(masterSetupEvent("UPLT"));
  takeAsks();
  // This queue has the same model as the open q611 but another name and URI, so it counts as new
  // and gets its own window.
  FakeQueue other{"q611b", "usb://other", true, "KLV-S1000 Pro", 0};
  launcher_.printerSelectWindowClose({modelOf(q611, 0), modelOf(other, 0)}, true, 0);
  EXPECT_EQ(takeAsks(), (Asks{"show q611", "make q611b at TestPrint debug 0 cdr 0", "show q611b",
                              "master setup q611b 1"}));
  launcher_.printerSelectCanceled();
  EXPECT_EQ(launcher_.printerList(), nullptr);
}

TEST_F(Launcher, TheApplicationQuitsAfterItsLastWindow) {
  EXPECT_TRUE(launcher_.applicationShouldTerminateAfterLastWindowClosed());
}

}  // namespace
}  // namespace caretakertest

namespace caretakertest {
namespace {

// The stand-in windows as the program uses them: each names its queue,
// reports its closing to the launcher, and the application quits after the
// last one.
TEST(LauncherWithStandInWindows, ClosingWindowsLeavesTheLauncherAndTheLastOneQuits) {
  Application::shared().reset();
  ApplicationRun::shared().reset();
  std::vector<std::string> announced;
  std::vector<std::string> onScreen;
  // The callbacks hold references to the two lists above, which therefore have to be declared
  // first and outlive the windows.
  caretaker::StandInWindows windows({[] { return std::vector<std::string>{"q611", "q352"}; },
                                     [&](const std::string& line) { announced.push_back(line); },
                                     [&](const std::shared_ptr<platform::ui::Window>& window) {
                                       onScreen.push_back(window->title());
                                     }});
  FakeLaunchPrinters printers{{{"q611", kURI611, true, "KLV-S1000 Pro", 1},
                               {"q352", "socket://192.0.2.7:9100", true, "KLV-L6200", 3}}};
  caretaker::VQUtilityLauncher launcher(windows, printers);
  // The launcher needs the windows to be built, and the windows need the launcher to report their
  // closing, so this link is made afterwards and before any event.
  windows.setLauncher(&launcher);
  ApplicationRun::shared().setDelegate(&launcher);
  launcher.handleAppEvent(queueEvent("q611"));
  ApplicationRun::shared().finishLaunching();
  launcher.handleAppEvent(queueEvent("q352"));
  EXPECT_EQ(onScreen, (std::vector<std::string>{"q611", "q352"}));
  ASSERT_EQ(launcher.windowEntries().size(), 2u);
  // Both windows are fetched before either closes: closing the first removes its entry and moves
  // q352 to index 0.
  platform::ui::Window& first = launcher.windowEntries()[0].windowController->window();
  platform::ui::Window& second = launcher.windowEntries()[1].windowController->window();

  ApplicationRun::shared().closeWindow(first);
  ASSERT_EQ(launcher.windowEntries().size(), 1u);
  EXPECT_EQ(launcher.windowEntries()[0].queueName, "q352");
  EXPECT_FALSE(ApplicationRun::shared().hasTerminated());
  ApplicationRun::shared().closeWindow(second);
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated()) << "quit after the last window";
  // These windows write "(first)" where the recording ones write "-" for a launch that names no
  // function.
  EXPECT_EQ(announced, (std::vector<std::string>{
                           "make main window q611 at (first) debug 0 cdr 1", "show main window q611",
                           "make main window q352 at (first) debug 0 cdr 3", "show main window q352",
                           "closed main window q611", "closed main window q352"}));
  // The delegate and the windows are locals, so the shared run is reset while they still exist.
  ApplicationRun::shared().reset();
}

}  // namespace
}  // namespace caretakertest
