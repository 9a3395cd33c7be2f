// Alert sheets on a window and the application's answers to a request to
// quit (now, cancel, later with its reply), and quitting after the last
// window.
#include <gtest/gtest.h>

#include "platform/ui/acts.h"
#include "platform/ui/application_run.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"

namespace platform::ui {
namespace {

// The tests reach these three buttons by the identifiers alertButton1000 to alertButton1002, whose
// number is also the code the completion receives.
std::shared_ptr<Alert> threeButtonAlert() {
  auto alert = std::make_shared<Alert>();
  alert->setMessageText("Changes have not been saved.");
  alert->setInformativeText("Really?");
  alert->addButtonWithTitle("Save");
  alert->addButtonWithTitle("Don't Save");
  alert->addButtonWithTitle("Cancel");
  return alert;
}

TEST(AlertSheet, ButtonsEndTheSheetWithTheirCodesOneSheetAtATime) {
  // Each round gets its own window and alert, so a sheet ended with one code leaves nothing behind
  // for the next.
  for (long code : {1000L, 1001L, 1002L}) {
    SCOPED_TRACE(code);
    Window window(Size{300, 200});
    std::vector<long> ended;
    ASSERT_TRUE(
        beginSheetModalForWindow(threeButtonAlert(), window, [&](long c) { ended.push_back(c); }));
    // Refused because the first sheet is still attached; the click below must then end that first
    // sheet, whose completion is the one recording into ended.
    EXPECT_FALSE(beginSheetModalForWindow(threeButtonAlert(), window, [](long) {}));
    Window* sheet = window.attachedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(find<TextField>(*sheet->contentView(), "alertMessage")->stringValue(),
              "Changes have not been saved.");
    EXPECT_EQ(find<Button>(*sheet->contentView(), "alertButton1000")->keyEquivalent(), "\r");
    ASSERT_TRUE(performAct(window, "click alertButton" + std::to_string(code)));
    // Comparing the whole vector also proves that the completion ran just once.
    EXPECT_EQ(ended, std::vector<long>{code});
    EXPECT_EQ(window.attachedSheet(), nullptr);
  }
}

TEST(AlertSheet, TheCompletionMayBeginTheNextSheet) {
  Window window(Size{300, 200});
  auto second = std::make_shared<Alert>();
  second->addButtonWithTitle("OK");
  // The inner begin succeeds only if the first sheet is already detached when its completion runs,
  // since a window refuses a second sheet while one is attached.
  ASSERT_TRUE(beginSheetModalForWindow(threeButtonAlert(), window, [&](long) {
    EXPECT_TRUE(beginSheetModalForWindow(second, window, [](long) {}));
  }));
  ASSERT_TRUE(performAct(window, "click alertButton1001"));
  ASSERT_NE(window.attachedSheet(), nullptr);
  // The second alert has a single button, so the absence of alertButton1001 shows that the
  // attached sheet is the new one and not the first still in place.
  EXPECT_EQ(window.attachedSheet()->contentView()->viewWithIdentifier("alertButton1001"), nullptr);
}

// The answers are plain fields read at each call, so a test can change them between two requests.
struct Delegate : ApplicationDelegate {
  TerminateReply reply = TerminateReply::Now;
  bool quitAfterLastWindow = true;
  int asked = 0;
  TerminateReply applicationShouldTerminate() override {
    ++asked;
    return reply;
  }
  bool applicationShouldTerminateAfterLastWindowClosed() override { return quitAfterLastWindow; }
};

class Termination : public ::testing::Test {
 protected:
  // The run object is shared by the whole process, while the delegate and the handler's captured
  // this last for one test; hence the reset both before and after.
  void SetUp() override {
    run.reset();
    run.setDelegate(&delegate);
    run.setQuitHandler([this] { ++quits; });
  }
  void TearDown() override { run.reset(); }
  ApplicationRun& run = ApplicationRun::shared();
  Delegate delegate;
  int quits = 0;
};

TEST_F(Termination, NowQuitsCancelStaysLaterWaitsForTheReply) {
  delegate.reply = TerminateReply::Cancel;
  run.terminate();
  EXPECT_FALSE(run.hasTerminated());

  delegate.reply = TerminateReply::Later;
  run.terminate();
  EXPECT_TRUE(run.isAwaitingTerminateReply());
  run.terminate();  // ignored while the reply is awaited
  // Cancel was the first question and Later the second; the repeated request adds none.
  EXPECT_EQ(delegate.asked, 2);
  run.replyToApplicationShouldTerminate(false);
  EXPECT_FALSE(run.hasTerminated());
  // A refusal ends the wait, so this request asks afresh, and only the yes to it runs the quit
  // handler.
  run.terminate();
  run.replyToApplicationShouldTerminate(true);
  EXPECT_TRUE(run.hasTerminated());
  EXPECT_EQ(quits, 1);
}

TEST_F(Termination, ClosingTheLastWindowAsksToQuitAndKeepsTheWindowWhileRefused) {
  auto first = std::make_shared<Window>(Size{10, 10});
  auto second = std::make_shared<Window>(Size{10, 10});
  first->makeKeyAndOrderFront();
  second->makeKeyAndOrderFront();
  run.addWindow(first);
  run.addWindow(second);
  // The second window is still open, so closing this one raises no question.
  run.closeWindow(*first);
  EXPECT_EQ(delegate.asked, 0);
  EXPECT_FALSE(first->isVisible());

  delegate.reply = TerminateReply::Later;
  // Now the last window is closing: the delegate is asked first, and the window stays up until the
  // reply arrives.
  run.closeWindow(*second);
  EXPECT_EQ(delegate.asked, 1);
  EXPECT_TRUE(second->isVisible());
  run.replyToApplicationShouldTerminate(true);
  EXPECT_TRUE(run.hasTerminated());
  EXPECT_FALSE(second->isVisible()) << "the yes that came later left the window open";

  // Starts over from the terminated state, so the delegate has to be set again.
  run.reset();
  run.setDelegate(&delegate);
  delegate.quitAfterLastWindow = false;
  run.addWindow(second);
  run.closeWindow(*second);
  EXPECT_FALSE(run.hasTerminated());
  EXPECT_FALSE(second->isVisible());
}

}  // namespace
}  // namespace platform::ui
