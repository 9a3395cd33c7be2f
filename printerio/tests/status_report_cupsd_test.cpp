// Status reporting at its consumer: a filter under a private scheduler
// reports the large scenario's inks, waste ink and settings and an error;
// the queue's printer-state-reasons and marker attributes read back through
// IPP and lpstat.
#include <gtest/gtest.h>
#include <platform/core/plist.h>
#include <suite/vendor.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"

namespace {
namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// Feeds status reports to a filter running as a job under a private cupsd, then checks what the
// scheduler holds for the queue afterwards. Each test builds its reports from the scenario that
// SetUp loads and passes them to RunReports, which returns once the job has completed; only then
// are the reasons and attributes read. InksOf and WasteInksOf supply both the filter's input and
// most of the expected values, so a change of the scenario moves both sides together. The queue
// keeps its state between jobs, which the test with two RunReports calls relies on.
const std::string kPrefix = SUITE_VENDOR_PREFIX;
const std::string kQueue = "status";

// The scenario's inks as the status interpreter reports them.
Array InksOf(const Value& scenario) {
  Array inks;
  for (const auto& ink : *scenario["Inks"].asArray()) {
    Array rgb;
    std::string colors = ink["RGB"].stringValue();
    // Splits at each '+': for "AA+BB" the first pass takes "AA" and moves start to 3, and the
    // second finds no '+' and takes the rest, "BB". Text without a '+' gives one element, so the
    // array is never empty.
    for (std::size_t start = 0;;) {
      const auto plus = colors.find('+', start);
      rgb.push_back(colors.substr(start, plus - start));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    Dictionary entry{
        {"StatuskitInkInfoColor", ink["Color"]}, {"StatuskitInkInfoLevel", ink["Level"]},
        {"StatuskitInkInfoIcon", ink["Icon"]},   {"StatuskitInkInfoRGB", rgb},
        {"StatuskitInkInfoModel", ink["Model"]}, {"StatuskitInkInfoLowerThreshold", ink["Lower"]}};
    // With "none" the message key stays absent instead of being set to an empty text. A message
    // "low" would become the prefix followed by "-low-warning".
    if (ink["Message"].stringValue() != "none")
      entry.set("StatuskitInkInfoMessage",
                kPrefix + "-" + ink["Message"].stringValue() + "-warning");
    inks.push_back(entry);
  }
  return inks;
}

// Unlike an ink's, the RGB text is not split at '+' but goes whole into an array of one. There is
// no color, message or threshold to carry over.
Array WasteInksOf(const Value& scenario) {
  Array waste;
  for (const auto& entry : *scenario["WasteInks"].asArray())
    waste.push_back(Dictionary{{"StatuskitWasteInkInfoLevel", entry["Level"]},
                               {"StatuskitWasteInkInfoIcon", entry["Icon"]},
                               {"StatuskitWasteInkInfoRGB", Array{entry["RGB"]}},
                               {"StatuskitWasteInkInfoModel", entry["Model"]}});
  return waste;
}

class StatusReportUnderCupsd : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // lines below would go on with a scheduler that may not have started.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->installFilter(KELVO_STATUS_REPORT_FILTER));
    // The device discards what the job prints; the tests look only at the state the scheduler
    // keeps.
    ASSERT_TRUE(cupsd_->addQueue(kQueue, KELVO_STATUS_REPORT_PPD, "file:///dev/null"));
    auto scenario = platform::readPropertyListFile(KELVO_LARGE_SCENARIO);
    ASSERT_TRUE(scenario.ok()) << scenario.message();
    scenario_ = *scenario;
  }

  // Runs one job whose filter makes these reports.
  void RunReports(const std::vector<Value>& reports) {
    // All reports of one call become lines of one command file, so a single filter process handles
    // them in order. A second call means a second job and a new process.
    std::string commands;
    for (const auto& report : reports) {
      // The counter is a member, so a second call in the same test continues with report-2.plist
      // and does not overwrite the first call's file.
      const fs::path file =
          cupsd_->outputDirectory() / ("report-" + std::to_string(++reportCount_) + ".plist");
      // Binary: printer text may hold control characters, which XML cannot.
      ASSERT_TRUE(platform::writePropertyListFile(file, report, platform::PlistFormat::Binary));
      ::chmod(file.c_str(), 0644);
      // The filter takes everything after "Report " up to the line end as the path, so a path with
      // spaces works.
      commands += "Report " + file.string() + "\n";
    }
    auto job = cupsd_->submitCommandJob(kQueue, commands);
    ASSERT_TRUE(job.ok()) << job.message();
    // The scheduler takes in the filter's status lines while the job runs, so reading attributes
    // before completion could show half a report. The filter exits with 1 on a report it cannot
    // read, and the wait for completion brings that to light too.
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
    ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  }

  // ASSERT macros need a void function, so a failed query is recorded with EXPECT and gives an
  // empty list.
  std::vector<std::string> Reasons() {
    auto reasons = cupsd_->printerStateReasons(kQueue);
    EXPECT_TRUE(reasons.ok()) << reasons.message();
    return reasons.ok() ? *reasons : std::vector<std::string>{};
  }

  Value scenario_;
  int reportCount_ = 0;
};

TEST_F(StatusReportUnderCupsd, LargeScenarioShowsEveryReasonAndItsMarkers) {
  const Array inks = InksOf(scenario_);
  const Array waste = WasteInksOf(scenario_);
  const Value jam = Dictionary{{"StatuskitErrorInfoEventCode", 2},
                               {"StatuskitErrorInfoState", 1300},
                               {"StatuskitErrorInfoMessage", "Paper jam"},
                               {"StatuskitErrorInfoReasons", Array{kPrefix + "-paper-jam-error"}}};
  RunReports({Dictionary{{"JobID", 12},
                         {"Inks", inks},
                         {"WasteInks", waste},
                         {"Settings", scenario_["Settings"]},
                         {"Alignment", 3},
                         {"ErrorInfo", Array{jam}}}});

  const auto reasons = Reasons();
  // The set serves the lookups; the vector is kept for the count per ink below, because a set
  // would hide duplicates.
  const std::set<std::string> held(reasons.begin(), reasons.end());
  const std::string ink = kPrefix + ".vqprinter.ink";
  // Most of these follow from the report: JobID 12 gives ".job12" and Alignment 3 gives ".id3".
  // The 30 of autopoweroff is written out, so it must be changed along with the scenario's
  // settings.
  std::vector<std::string> expected = {ink + ".job12",
                                       ink + ".num" + std::to_string(inks.size()),
                                       kPrefix + ".vqprinter.wasteink.job12",
                                       kPrefix + ".vqprinter.setting.autopoweroff30",
                                       kPrefix + ".vqprinter.alignment.id3",
                                       kPrefix + "-paper-jam-error"};
  for (const auto& keyword : expected) EXPECT_TRUE(held.count(keyword)) << keyword;
  // One keyword per ink (its icon and message fields may follow).
  for (std::size_t i = 0; i < inks.size(); ++i) {
    // Positions count from 1: a first ink with color C and level 50 starts with
    // ".pos1.colorC.level50".
    const std::string start = ink + ".pos" + std::to_string(i + 1) + ".color" +
                              inks[i]["StatuskitInkInfoColor"].stringValue() + ".level" +
                              inks[i]["StatuskitInkInfoLevel"].stringValue();
    // The match must end there or go on with a dot, since a bare prefix test would let ".level5"
    // accept ".level50". Exactly one match also rules out a keyword reported twice.
    EXPECT_EQ(std::ranges::count_if(
                  reasons,
                  [&](const std::string& r) { return r == start || r.starts_with(start + "."); }),
              1)
        << start;
  }
  // The scheduler keeps at most 64 reasons and drops the rest silently.
  EXPECT_LE(reasons.size(), 64u);
  // A settings value that may not stand in a keyword ("22:00") leaves its
  // keyword out rather than being altered.
  for (const auto& reason : reasons) EXPECT_EQ(reason.find("silentstarttime"), std::string::npos);

  auto attributes = cupsd_->printerAttributes(kQueue);
  ASSERT_TRUE(attributes.ok()) << attributes.message();
  std::vector<std::string> names, levels, types, lowLevels;
  // The marker attributes are parallel lists, where one index means the same marker in each. Inks
  // come first and waste inks after them, so the two loops must keep this order.
  for (const auto& entry : inks) {
    names.push_back(entry["StatuskitInkInfoModel"].stringValue());
    levels.push_back(entry["StatuskitInkInfoLevel"].stringValue());
    types.push_back("ink");
    lowLevels.push_back(entry["StatuskitInkInfoLowerThreshold"].stringValue());
  }
  for (const auto& entry : waste) {
    names.push_back(entry["StatuskitWasteInkInfoModel"].stringValue());
    levels.push_back(entry["StatuskitWasteInkInfoLevel"].stringValue());
    types.push_back("waste-ink");
    lowLevels.push_back("0");
  }
  EXPECT_EQ((*attributes)["marker-names"], names);
  EXPECT_EQ((*attributes)["marker-levels"], levels);
  EXPECT_EQ((*attributes)["marker-types"], types);
  EXPECT_EQ((*attributes)["marker-low-levels"], lowLevels);
  // Guards the access to element 0 below. That check compares the whole entry with one RGB part,
  // so it needs a first ink of a single color.
  ASSERT_EQ((*attributes)["marker-colors"].size(), names.size());
  EXPECT_EQ((*attributes)["marker-colors"][0],
            "#" + inks[0]["StatuskitInkInfoRGB"][std::size_t{0}].stringValue());

  // lpstat shows the same reasons to a user.
  auto lpstat = suitetest::runProcess(
      {"lpstat", "-l", "-p", kQueue},
      {.input = {}, .environment = {{"CUPS_SERVER", cupsd_->socketPath()}}});
  // CUPS_SERVER directs lpstat to the private socket instead of the system's scheduler, and -l
  // makes it list the reasons.
  ASSERT_EQ(lpstat.exitStatus, 0) << lpstat.err;
  EXPECT_NE(lpstat.out.find(ink + ".job12"), std::string::npos) << lpstat.out;
  EXPECT_NE(lpstat.out.find(kPrefix + "-paper-jam-error"), std::string::npos) << lpstat.out;
}

TEST_F(StatusReportUnderCupsd, AChangedReportReplacesTheOldKeywordsAndTheErrorClears) {
  Array inks = InksOf(scenario_);
  inks.resize(2);
  const Value jam = Dictionary{{"StatuskitErrorInfoEventCode", 2},
                               {"StatuskitErrorInfoState", 1300},
                               {"StatuskitErrorInfoReasons", Array{kPrefix + "-paper-jam-error"}}};
  RunReports({Dictionary{{"JobID", 12}, {"Inks", inks}, {"ErrorInfo", Array{jam}}}});
  const std::string ink = kPrefix + ".vqprinter.ink";
  // Read before the level is overwritten with 7. The scenario's own level must differ from 7, or
  // the later checks for the new and the old keyword would contradict each other.
  const std::string oldLevel = inks[0]["StatuskitInkInfoLevel"].stringValue();
  auto reasons = Reasons();
  // The error must be seen first, or its absence after the second job would prove nothing.
  ASSERT_TRUE(std::ranges::count(reasons, kPrefix + "-paper-jam-error")) << reasons.size();

  // The next job: an ink level changed, the error is gone.
  inks[0].asDictionary()->set("StatuskitInkInfoLevel", 7);
  // This information names no reasons. The second job runs a new filter process that knows nothing
  // of the first, so the old keywords have to be removed from what the queue still holds.
  const Value idle = Dictionary{{"StatuskitErrorInfoEventCode", 0},
                                {"StatuskitErrorInfoState", 0},
                                {"StatuskitErrorInfoMessage", "Ready"}};
  RunReports({Dictionary{{"JobID", 13}, {"Inks", inks}, {"ErrorInfo", Array{idle}}}});
  reasons = Reasons();
  const std::set<std::string> held(reasons.begin(), reasons.end());
  EXPECT_FALSE(held.count(kPrefix + "-paper-jam-error"));
  EXPECT_FALSE(held.count(ink + ".job12"));
  EXPECT_TRUE(held.count(ink + ".job13"));
  EXPECT_TRUE(held.count(ink + ".pos1.colorC.level7"));
  EXPECT_FALSE(held.count(ink + ".pos1.colorC.level" + oldLevel));
  auto attributes = cupsd_->printerAttributes(kQueue);
  ASSERT_TRUE(attributes.ok());
  EXPECT_EQ((*attributes)["marker-levels"].front(), "7");
}

// cupsd reads a filter's stderr line by line and takes a line starting with "PPD:" as a change to
// the queue's PPD, so a newline inside printer text could begin such a line. The error message and
// a setting each carry one here.
TEST_F(StatusReportUnderCupsd, PrinterTextCannotAddLinesOrSplitMarkerNames) {
  Array inks = InksOf(scenario_);
  inks.resize(4);
  // Commas, quotes and backslashes have a meaning in the marker-names list, yet this must come
  // back as one unchanged name.
  inks[0].asDictionary()->set("StatuskitInkInfoModel", "Cyan 'light', T9\\x");
  inks[1].asDictionary()->set("StatuskitInkInfoModel", "Magenta \"deep\"");
  // A control character leaves only this name out, not the whole line.
  inks[3].asDictionary()->set("StatuskitInkInfoModel", "Black\x1b[2J");
  const Value injected = Dictionary{{"StatuskitErrorInfoEventCode", 0},
                                    {"StatuskitErrorInfoMessage", "Ready\nPPD: KLVQInjected=1"}};
  RunReports({Dictionary{{"JobID", 14},
                         {"Inks", inks},
                         {"Settings", Dictionary{{"KE", "06\nPPD: KLVQInjected=2"}, {"B", 30}}},
                         {"ErrorInfo", Array{injected}}}});
  auto attributes = cupsd_->printerAttributes(kQueue);
  ASSERT_TRUE(attributes.ok());
  // The third ink keeps its scenario name, and the fourth comes back empty but still holds its
  // place, so names and levels stay aligned at four each.
  const std::vector<std::string> names = {"Cyan 'light', T9\\x", "Magenta \"deep\"",
                                          inks[2]["StatuskitInkInfoModel"].stringValue(), ""};
  EXPECT_EQ((*attributes)["marker-names"], names);
  EXPECT_EQ((*attributes)["marker-levels"].size(), 4u);
  const std::string stored = [&] {
    std::ifstream in(cupsd_->storedPpdPath(kQueue));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // Both injected keywords share this stem, so one search covers the message and the setting.
  EXPECT_EQ(stored.find("KLVQInjected"), std::string::npos);
  // The settings count tells the keywords written: KE's value was left out.
  const auto reasons = Reasons();
  EXPECT_TRUE(std::ranges::count(reasons, kPrefix + ".vqprinter.setting.autopoweroff30"));
  EXPECT_TRUE(std::ranges::count(reasons, kPrefix + ".vqprinter.setting.num1"));
}

}  // namespace
