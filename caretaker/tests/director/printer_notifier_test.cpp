// The status notifier on a main loop with a manual clock: which status the
// sheet shows when, the progress bar, the button's cancel and the end of a
// job (the wait of the posting thread and its bounds).
#include <gtest/gtest.h>

#include <chrono>

#include "../sheets/sheet_test_support.h"
#include "caretaker/VQPrinterNotifier.h"
#include "servicekit/servicekit_keys.h"

namespace caretakertest {
namespace {

using namespace std::chrono_literals;
using caretaker::VQPrinterNotifier;
using platform::Dictionary;

Dictionary status(int bits, const char* message, int eventCode = 0) {
  Dictionary d{{servicekit::ZEPPMStatusCodeKey, bits},
               {servicekit::ZEPUtilityEventCode, eventCode}};
  if (message != nullptr) d.set(servicekit::ZEPUtilityStatusMessage, message);
  return d;
}
Dictionary started(const char* message) { return status(servicekit::kZEPPMStatusStarted, message); }
Dictionary progress(const char* message) {
  return status(servicekit::kZEPPMStatusProgress, message);
}

class PrinterNotifier : public SheetTest {
 protected:
  void makeNotifier(bool timerSetting) {
    notifier = VQPrinterNotifier::make([this] { ++cancels; }, timerSetting, mainWindow.get(), loop);
  }
  void SetUp() override {
    SheetTest::SetUp();
    makeNotifier(true);
  }
  std::string shown() {
    auto& sheet = notifier->zep_sheetController();
    return sheet.zep_isShown() ? sheet.zep_messageField()->stringValue() : std::string("(none)");
  }
  void post(const Dictionary& d) { notifier->updateSheetWithNotificationInfo(&d); }
  // Runs what the loop has due now.
  void turn() { loop.runPending(); }
  void advance(platform::Clock::Duration by) {
    clock->advance(by);
    turn();
  }
  // Runs stopNotification on this thread, its waits moving the clock (no
  // other thread moves it or runs the loop meanwhile); the time it took.
  platform::Clock::Duration timedStop(bool* result = nullptr) {
    clock->setAutoAdvance(true);
    const auto began = clock->now();
    const bool r = notifier->stopNotification();
    clock->setAutoAdvance(false);
    if (result != nullptr) *result = r;
    return clock->now() - began;
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  platform::MainLoop loop{clock};
  std::shared_ptr<VQPrinterNotifier> notifier;
  int cancels = 0;
};

TEST_F(PrinterNotifier,
       ThreeStatusesWithinAFifthOfASecondShowTheFirstAtOnceAndTheThirdHalfASecondLater) {
  post(started("First"));
  EXPECT_EQ(shown(), "First");
  advance(100ms);
  post(progress("Second"));
  advance(100ms);
  post(progress("Third"));
  EXPECT_EQ(shown(), "First");
  advance(200ms);  // 0.4 s after the first
  EXPECT_EQ(shown(), "First") << "the second status is never shown";
  advance(100ms);  // 0.5 s
  EXPECT_EQ(shown(), "Third");
}

TEST_F(PrinterNotifier, WithoutTheTimerSettingEveryStatusShowsAtOnceAndTheEndDoesNotWait) {
  makeNotifier(false);
  post(started("First"));
  post(progress("Second"));
  EXPECT_EQ(shown(), "Second");
  EXPECT_TRUE(notifier->stopNotification()) << "returns on this thread without the clock moving";
  post(progress("Late"));
  EXPECT_EQ(shown(), "Second") << "stopped: later statuses are dropped";
}

TEST_F(PrinterNotifier, AMessageEqualIgnoringCaseDoesNotRedrawAndEventCodesPickTheButton) {
  post(started("Cleaning"));
  advance(600ms);
  auto& sheet = notifier->zep_sheetController();
  sheet.zep_messageField()->setStringValue("marker");
  post(progress("CLEANING"));
  EXPECT_EQ(sheet.zep_messageField()->stringValue(), "marker") << "not redrawn";

  struct Case {
    int eventCode;
    const char* message;
    bool shows;
  };
  const Case cases[] = {{1, "Error", true}, {2, "Reasons", true}, {3, "Cleared", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eventCode);
    advance(600ms);
    post(status(servicekit::kZEPPMStatusProgress, c.message, c.eventCode));
    EXPECT_EQ(shown() == c.message, c.shows);
  }
}

TEST_F(PrinterNotifier, AFailureInTheWordsOfTheStatusShownBecomesTheErrorSheet) {
  const char* words = "The printer did not answer for 5 seconds; the request was given up.";
  post(started("Cleaning"));
  advance(600ms);
  post(status(servicekit::kZEPPMStatusProgress, words, servicekit::kEventReasonsSet));
  advance(600ms);
  auto& sheet = notifier->zep_sheetController();
  EXPECT_EQ(sheet.zep_button()->title(), "Cancel") << "a status sheet";
  post(status(servicekit::kZEPPMStatusError, words, servicekit::kEventError));
  EXPECT_EQ(shown(), words);
  EXPECT_EQ(sheet.zep_button()->title(), "OK") << "the error sheet";
}

TEST_F(PrinterNotifier, ProgressZeroIsIndeterminateAHalfIsDeterminateAndNoCustomInfoHidesTheBar) {
  auto withProgress = [](const char* message, std::optional<double> value) {
    Dictionary d = progress(message);
    Dictionary custom;
    if (value) custom.set(servicekit::ZEPPMStatusCustomInfo_Progress, *value);
    d.set(servicekit::ZEPPMStatusCustomInfo, custom);
    return d;
  };
  post(started("Start"));
  EXPECT_EQ(notifier->zep_sheetController().zep_progressIndicator(), nullptr);
  advance(600ms);
  post(withProgress("Zero", 0.0));
  auto* bar = notifier->zep_sheetController().zep_progressIndicator();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isIndeterminate());
  EXPECT_FALSE(bar->isHidden());
  advance(600ms);
  post(withProgress("Half", 0.5));
  EXPECT_FALSE(bar->isIndeterminate());
  EXPECT_DOUBLE_EQ(bar->doubleValue(), 0.5);
  advance(600ms);
  post(progress("Plain"));
  EXPECT_TRUE(bar->isHidden());
}

TEST_F(PrinterNotifier, TheButtonCancelsTheJobAndLaterStatusesWaitForTheNextStart) {
  for (int eventCode : {0, 1}) {
    SCOPED_TRACE(eventCode);
    cancels = 0;
    post(status(servicekit::kZEPPMStatusStarted, "Running", eventCode));
    notifier->setZep_isCancelled(false);
    notifier->zep_sheetController().cancelJob();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(notifier->zep_isCancelled());
    advance(600ms);
    post(progress("Late"));
    EXPECT_EQ(shown(), "(none)");
  }
  // A hidden sheet (result 0) cancels nothing.
  notifier->setZep_isCancelled(false);
  cancels = 0;
  post(started("Again"));
  notifier->endNotification();
  EXPECT_EQ(cancels, 0);
  EXPECT_FALSE(notifier->zep_isCancelled());
}

TEST_F(PrinterNotifier, TheEndWaitsUntilTheLastMessageWasUpMoreThanHalfASecond) {
  post(started("First"));
  advance(100ms);
  post(progress("Second"));
  advance(400ms);  // 0.5 s: the second's timer fires
  ASSERT_EQ(shown(), "Second");
  // Passes at 0 s, 0.1 s, ... after the second was shown: 0.5 s is not
  // more than 0.5 s, 0.6 s is.
  bool timeWasUp = false;
  EXPECT_EQ(timedStop(&timeWasUp), 600ms);
  EXPECT_TRUE(timeWasUp);
  post(progress("Late"));
  EXPECT_EQ(shown(), "Second") << "after the end's test, statuses of the job are dropped";
  notifier->endNotification();
  EXPECT_EQ(shown(), "(none)");
  post(started("Next job"));
  EXPECT_EQ(shown(), "Next job");
}

TEST_F(PrinterNotifier, TheEndDoesNotWaitWhenNothingWasShownOrTheJobWasCancelled) {
  post(started(nullptr));  // a start without a message shows nothing
  EXPECT_EQ(timedStop(), 0ms);
  notifier->endNotification();

  post(started("Running"));
  notifier->setZep_isCancelled(true);
  EXPECT_EQ(timedStop(), 0ms);
}

TEST_F(PrinterNotifier, TheEndWaitsAtMostTwoSeconds) {
  post(started("First"));
  advance(100ms);
  // The second's display timer stays pending: the loop does not run while
  // the end waits.
  post(progress("Second"));
  bool timeWasUp = true;
  EXPECT_EQ(timedStop(&timeWasUp), 2s);
  EXPECT_FALSE(timeWasUp);
}

TEST_F(PrinterNotifier, OnTheMainLoopTheEndIsTestedByTimersAndRunsItsContinuationOnce) {
  post(started("First"));
  advance(100ms);
  post(progress("Second"));
  int ends = 0;
  const auto began = clock->now();
  platform::Clock::Duration tookUntil{};
  notifier->stopNotificationThen([&] {
    ++ends;
    tookUntil = clock->now() - began;
  });
  turn();
  EXPECT_EQ(ends, 0);
  for (int i = 0; i < 15 && ends == 0; ++i) advance(100ms);
  EXPECT_EQ(shown(), "Second") << "the display timer fired meanwhile (at 0.5 s)";
  EXPECT_EQ(ends, 1);
  // Began at 0.1 s; the second was shown at 0.5 s and was up more than
  // 0.5 s at 1.1 s.
  EXPECT_EQ(tookUntil, 1s);
  advance(1s);
  EXPECT_EQ(ends, 1);
  // The notifier gone first: nothing runs.
  notifier->endNotification();
  post(started("Again"));
  notifier->stopNotificationThen([&] { ++ends; });
  notifier.reset();
  advance(1s);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace caretakertest
