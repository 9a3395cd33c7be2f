// What the filter follows of its own status lines: the queue's reasons as
// the lines change them, the keys they are stored under for older systems,
// and the give-up time of a printer that does not answer.
#include <gtest/gtest.h>
#include <platform/core/clock.h>
#include <suite/vendor.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "printer_contact_watch.h"
#include "queue_reasons.h"
#include "stored_states.h"

namespace orderpress2 {
namespace {

using namespace std::chrono_literals;
using Reasons = std::vector<std::string>;

const std::string kVendor = SUITE_VENDOR_PREFIX;

// The scheduler's reading of a filter's "STATE:" lines.
TEST(QueueReasonsTest, StateLinesAddRemoveReplaceAndClear) {
  struct Case {
    const char* line;
    Reasons after;
    bool changed;
  };
  const Case cases[] = {
      {"STATE: +a,b", {"old", "a", "b"}, true}, {"STATE: +b", {"old", "a", "b"}, false},
      {"INFO: +c", {"old", "a", "b"}, false},   {"STATE: -old,x", {"a", "b"}, true},
      {"STATE: c,d", {"c", "d"}, true},         {"STATE: none", {}, true},
  };
  QueueReasons reasons({"old"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(reasons.apply(c.line), c.changed);
    EXPECT_EQ(reasons.reasons(), c.after);
  }
}

// Each status keyword under the key of its category, in the order set; the
// queue settings under their prefix; other reasons nowhere.
TEST(StoredStatesTest, ReasonsGoUnderTheKeyOfTheirCategory) {
  const std::string status = kVendor + ".vqprinter.";
  const Reasons reasons{status + "ink.job7",
                        status + "cancel.job7",
                        status + "wasteink.pos1.level20",
                        status + "ink.num4",
                        status + "setting.dry-wait-level2",
                        status + "media.num2",
                        status + "head.id.1B",
                        status + "eid.low.1.out.0.unknown.0",
                        status + "print.1234",
                        status + "alignment.id1",
                        status + "battery.ac.level.80",
                        kVendor + ".vqpd.auto-power.autopoweroff.30",
                        kVendor + "-ink-low-report",
                        "media-empty-error"};
  const StoredStates expected{
      {"Cancel Job", {status + "cancel.job7"}},
      {"Head State", {status + "head.id.1B"}},
      {"Ink State", {status + "ink.job7", status + "wasteink.pos1.level20", status + "ink.num4"}},
      {"EID State", {status + "eid.low.1.out.0.unknown.0"}},
      {"Maintenance State", {status + "setting.dry-wait-level2", status + "media.num2"}},
      {"PrintNumber State", {status + "print.1234"}},
      {"AlignmentType State", {status + "alignment.id1"}},
      {"Battery State", {status + "battery.ac.level.80"}},
      {kVendor + ".vqpd.auto-power", {kVendor + ".vqpd.auto-power.autopoweroff.30"}}};
  EXPECT_EQ(storedStatesOf(reasons), expected);
}

TEST(GiveUpTimeTest, WholeSecondsFromOneToAnHour) {
  EXPECT_EQ(parseGiveUpTime("3"), 3s);
  EXPECT_EQ(parseGiveUpTime("3600"), 3600s);
  for (const char* refused : {"0", "3601", "-1", "2.5", "5s", ""})
    EXPECT_EQ(parseGiveUpTime(refused), std::nullopt) << refused;
  EXPECT_EQ(parseGiveUpTime(nullptr), std::nullopt);
  EXPECT_EQ(giveUpMessage(60s),
            "The printer did not answer for 60 seconds; the request was given up.");
  EXPECT_EQ(giveUpMessage(60s, GiveUpCause::Busy),
            "The printer was in use by another computer for 60 seconds; the request was given up.");
}

// The time runs from the start until the printer first answers; once the
// connection counts as lost it runs from the printer's last answer, not
// from the loss, so the job is given up when the printer has been silent
// for the time its message names; an answer while the loss stands starts
// the time again.
TEST(PrinterContactWatchTest, TheTimeCountsFromThePrintersLastAnswer) {
  auto clock = std::make_shared<platform::ManualClock>();
  std::promise<void> givenUp;
  PrinterContactWatch watch(clock, 60s, [&] { givenUp.set_value(); });
  const auto start = clock->now();
  EXPECT_EQ(watch.deadline(), start + 60s) << "nothing has answered yet";

  clock->advance(30s);
  watch.update(false, false);  // a line that changes nothing
  EXPECT_EQ(watch.deadline(), start + 60s);
  watch.printerAnswered();
  EXPECT_EQ(watch.deadline(), platform::Clock::kNever);

  clock->advance(100s);
  watch.printerAnswered();
  const auto lastAnswer = clock->now();
  // The printer stops; the printer manager notices 34 s later.
  clock->advance(34s);
  watch.update(true, false);
  EXPECT_EQ(watch.deadline(), lastAnswer + 60s) << "counted from the last answer";
  clock->advance(20s);
  watch.printerAnswered();  // it answers while the loss still stands
  EXPECT_EQ(watch.deadline(), clock->now() + 60s);
  watch.update(false, false);  // back
  EXPECT_EQ(watch.deadline(), platform::Clock::kNever);
  EXPECT_FALSE(watch.gaveUp());

  watch.update(true, false);
  EXPECT_EQ(watch.deadline(), clock->now() + 60s);
  clock->advance(60s);
  givenUp.get_future().wait();
  EXPECT_TRUE(watch.gaveUp());
  EXPECT_EQ(watch.cause(), GiveUpCause::Silent);
}

// A printer that answers every status read but is in use by another client
// is given up the give-up time after the printer manager first said so;
// a printer that becomes free within the time is not.
TEST(PrinterContactWatchTest, ABusyPrinterIsGivenUpAfterTheTimeFromItsFirstBusyAnswer) {
  auto clock = std::make_shared<platform::ManualClock>();
  std::promise<void> givenUp;
  PrinterContactWatch watch(clock, 60s, [&] { givenUp.set_value(); });
  watch.printerAnswered();
  clock->advance(5s);
  watch.update(false, true);
  const auto busySince = clock->now();
  EXPECT_EQ(watch.deadline(), busySince + 60s);
  clock->advance(30s);
  watch.printerAnswered();  // answers do not end a busy stretch
  watch.update(false, true);
  EXPECT_EQ(watch.deadline(), busySince + 60s);
  watch.update(false, false);  // the other client let go
  EXPECT_EQ(watch.deadline(), platform::Clock::kNever);

  watch.update(false, true);
  EXPECT_EQ(watch.deadline(), clock->now() + 60s) << "a new busy stretch starts anew";
  clock->advance(60s);
  givenUp.get_future().wait();
  EXPECT_TRUE(watch.gaveUp());
  EXPECT_EQ(watch.cause(), GiveUpCause::Busy);
}

// The printer manager's count of answered status reads, asked every
// second, is what counts as an answer.
TEST(PrinterContactWatchTest, AGrowingAnswerCountIsAnAnswer) {
  auto clock = std::make_shared<platform::ManualClock>();
  std::atomic<std::uint64_t> reads{0};
  PrinterContactWatch watch(clock, 60s, [] {});
  watch.setAnswerCount([&reads] { return reads.load(); });
  const auto start = clock->now();
  clock->advance(10s);
  EXPECT_EQ(watch.deadline(), start + 60s) << "no read answered yet";
  reads = 1;
  clock->advance(PrinterContactWatch::kAnswerPoll);
  // The watch asks on its own thread: wait for it to have seen the read.
  for (auto limit = std::chrono::steady_clock::now() + 10s;
       watch.deadline() != platform::Clock::kNever && std::chrono::steady_clock::now() < limit;)
    std::this_thread::yield();
  EXPECT_EQ(watch.deadline(), platform::Clock::kNever);
  EXPECT_FALSE(watch.gaveUp());
}

}  // namespace
}  // namespace orderpress2
