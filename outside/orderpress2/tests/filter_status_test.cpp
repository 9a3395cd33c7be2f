// What the filter follows of its own status lines: the queue's reasons as
// the lines change them, the keys they are stored under for older systems,
// and the give-up time of a printer that does not answer.
#include <gtest/gtest.h>
#include <platform/core/clock.h>
#include <suite/vendor.h>

#include <future>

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
}

// The time runs from the start until the printer first answers, and again
// from each loss of the connection until it comes back; the give-up comes
// when a stretch reaches the time.
TEST(PrinterContactWatchTest, TheTimeRunsOnlyWhileThePrinterDoesNotAnswer) {
  auto clock = std::make_shared<platform::ManualClock>();
  std::promise<void> givenUp;
  PrinterContactWatch watch(clock, 60s, [&] { givenUp.set_value(); });
  const auto start = clock->now();
  EXPECT_EQ(watch.deadline(), start + 60s) << "nothing has answered yet";

  clock->advance(30s);
  watch.update(false, false);  // a line that is no report
  EXPECT_EQ(watch.deadline(), start + 60s);
  watch.update(true, false);  // the printer's first report
  EXPECT_EQ(watch.deadline(), platform::Clock::kNever);

  clock->advance(100s);
  watch.update(false, true);  // the connection is lost
  const auto lost = clock->now();
  EXPECT_EQ(watch.deadline(), lost + 60s);
  clock->advance(20s);
  watch.update(true, true);  // reports while it stands do not stop the time
  EXPECT_EQ(watch.deadline(), lost + 60s);
  watch.update(false, false);  // back
  EXPECT_EQ(watch.deadline(), platform::Clock::kNever);
  EXPECT_FALSE(watch.gaveUp());

  watch.update(false, true);
  EXPECT_EQ(watch.deadline(), clock->now() + 60s) << "a new loss starts a new stretch";
  clock->advance(60s);
  givenUp.get_future().wait();
  EXPECT_TRUE(watch.gaveUp());
}

}  // namespace
}  // namespace orderpress2
