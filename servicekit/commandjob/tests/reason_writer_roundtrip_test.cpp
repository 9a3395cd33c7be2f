// The reason reader at its real counterpart: the keywords that the printer
// I/O library's status reporting (the command filter's writer) sets for the
// large sample printer (eleven inks, three feeders, every setting) parse
// back into what that printer reported; a battery likewise.
#include <gtest/gtest.h>
#include <platform/core/plist.h>
#include <printerio/TQKStatusNotification.h>
#include <suite/vendor.h>

#include <sstream>

#include "servicekit/commandjob/reason_parsers.h"
#include "servicekit/servicekit_keys.h"
#include "suitetest/fixture_files.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/stderr_capture.h"

namespace servicekit::reasons {
namespace {
namespace writer_roundtrip {

using platform::Array;
using platform::Dictionary;
using platform::Value;

const std::string kVendor = SUITE_VENDOR_PREFIX;
constexpr int kJobID = 4711;

// A settings value as the status interpreter hands it on: a number when the
// printer sent digits, else its text (the silent hours are always text).
Value interpreted(const std::string& key, const Value& value) {
  const std::string text = value.stringValue();
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
  if (key == "KS" || key == "KE" || !digits) return Value(text);
  return Value(std::stoll(text));
}

// The reasons the writer sets, in the order it sets them.
std::vector<std::string> reasonsWritten(const Value& scenario) {
  Array inks;
  for (const Value& ink : *scenario["Inks"].asArray()) {
    Dictionary entry{{"StatuskitInkInfoColor", ink["Color"]},
                     {"StatuskitInkInfoLevel", ink["Level"]},
                     {"StatuskitInkInfoIcon", ink["Icon"]}};
    if (ink["Message"].stringValue() != "none")
      entry.set("StatuskitInkInfoMessage",
                kVendor + "-" + ink["Message"].stringValue() + "-warning");
    inks.push_back(entry);
  }
  Array waste;
  for (const Value& entry : *scenario["WasteInks"].asArray())
    waste.push_back(Dictionary{{"StatuskitWasteInkInfoLevel", entry["Level"]},
                               {"StatuskitWasteInkInfoIcon", entry["Icon"]}});
  Dictionary settings;
  for (const auto& [key, value] : *scenario["Settings"].asDictionary())
    settings.set(key, interpreted(key, value));
  Array media;
  for (const Value& feeder : *scenario["Feeders"].asArray())
    media.push_back(Dictionary{{"StatuskitMediaInfoPhysicalInputbin", feeder["Bin"]},
                               {"StatuskitMediaInfoCurrentCustomPapertype", feeder["CustomType"]},
                               {"StatuskitMediaInfoCurrentpapertype", feeder["Type"]},
                               {"StatuskitMediaInfoCurrentpapersize", feeder["Size"]},
                               {"StatuskitMediaInfoDetection", feeder["Detection"]},
                               {"StatuskitMediaInfoLingerLength", feeder["Length"]},
                               {"StatuskitMediaInfoCurrentPapersizeWidth", feeder["Width"]}});

  printerio::TQKStatusNotification writer;
  // The media keywords are numbered as the command filter numbers them: by
  // the queue's PPD (model 611's, whose TOLM lines turn a media's TOLM ID
  // into its 16-bit number), named by the PPD variable.
  const suitetest::ScopedEnvironment ppd(
      "PPD", (suitetest::sourceRoot() / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd").string());
  writer.SetMediaKeywordTableOpener(printerio::ZEPOpenQueueMediaKeywordTable);
  writer.Initialize(611, "", nullptr, printerio::ZEPNotificationProc);
  suitetest::StandardErrorCapture capture;
  writer.NotifyReasonInk(kJobID, inks);
  writer.NotifyReasonWasteInk(kJobID, waste);
  writer.NotifyReasonMaintenanceSettings(kJobID, settings);
  writer.NotifyReasonRegiRequest(kJobID, 3);
  writer.NotifyReasonMediaInfo(kJobID, media);
  writer.NotifyReasonJobCanceled(kJobID);
  std::istringstream lines(capture.finish());
  std::vector<std::string> reasons;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("STATE: +")) reasons.push_back(line.substr(8));
  return reasons;
}

TEST(ReasonsFromTheWriter, ParseBackIntoWhatTheLargePrinterReported) {
  auto scenario = platform::readPropertyListFile(SERVICEKIT_LARGE_SCENARIO);
  ASSERT_TRUE(scenario.ok()) << scenario.message();
  const std::vector<std::string> reasons = reasonsWritten(*scenario);
  ASSERT_FALSE(reasons.empty());

  ReasonContext context;
  context.commandJobID = kJobID;
  context.localize = [](const std::string& reason) -> std::optional<std::string> {
    return "text of " + reason;
  };
  CycleLists lists;
  ThreadValues values;
  for (const std::string& reason : reasons) parseStatusReason(reason, context, lists, values);

  // Inks: one entry per ink, in the printer's order; the icon only when not
  // 0, the message as its report reason's text.
  const Array& inks = *(*scenario)["Inks"].asArray();
  EXPECT_EQ(values.inkJobID, kJobID);
  EXPECT_EQ(values.inkCount, static_cast<int>(inks.size()));
  ASSERT_EQ(lists.inks.size(), inks.size());
  for (std::size_t i = 0; i < inks.size(); ++i) {
    Dictionary expected{
        {"pos", static_cast<int>(i + 1)}, {"color", inks[i]["Color"]}, {"level", inks[i]["Level"]}};
    if (inks[i]["Icon"].intValue() != 0) expected.set("icon", inks[i]["Icon"]);
    if (inks[i]["Message"].stringValue() != "none")
      expected.set("msg",
                   "text of " + kVendor + "-" + inks[i]["Message"].stringValue() + "-report");
    EXPECT_EQ(lists.inks[i], Value(expected)) << i;
  }
  ASSERT_EQ(lists.wasteInks.size(), 1u);
  EXPECT_EQ(lists.wasteInks[0], Value(Dictionary{{"pos", 1}, {"level", 20}}));

  // Settings: the sample printer reports A 1, B 30, C 0, D 17239, E 2, F 1,
  // G 1, H 1, I 0, J 2, L 1, M 1 and the silent hours 22:00 and 06:00. The
  // writer cannot put a time into a keyword (":" may not stand in one) and
  // leaves those out; K has no name of its own.
  const Dictionary& reported = *(*scenario)["Settings"].asDictionary();
  ASSERT_EQ(reported.get("F"), Value("1")) << "the printer reports its switches as numbers";
  ASSERT_EQ(reported.get("H"), Value("1"));
  const Dictionary expectedSettings{{ZEPUtilityAutoPowerOn, 1},
                                    {ZEPUtilityAutoPowerOff, 30},
                                    {ZEPUtilityAutoPowerOffBattery, 0},
                                    {ZEPUtilityPaperGap, 1},
                                    {ZEPUtilityDryLevel, 2},
                                    {ZEPUtilityPaperSizeDetection, 1},
                                    {ZEPUtilityAutoAgitation, 1},
                                    {ZEPUtilityPlainPaperFeeder, "ZEPUtilityFeeder_Bin1"},
                                    {ZEPUtilityPreventPaperJam, 0},
                                    {ZEPUtilitySilentMode, 2},
                                    {ZEPUtilityPreventDoubleFeed, 1},
                                    {ZEPUtilityInkDetection, 1}};
  EXPECT_EQ(lists.settings, expectedSettings);
  EXPECT_EQ(values.settingsJobID, kJobID);

  EXPECT_EQ(values.alignmentJobID, kJobID);
  EXPECT_EQ(values.alignmentType, 3);

  // Media: the feeders' numbers, detection, length (1/100000 m) and width
  // (1/100 mm) as the printer reported them. Printercore's tables: the bins
  // inputbin_p2, inputbin_p3 and inputbin_p1 are 2, 3 and 1; the paper types
  // custom-media-type-kelvo-3 and -5 are 50 and 51, stationery 0; the size
  // iso_a4_210x297mm is 3, and a roll's empty size is "none", 10003.
  EXPECT_EQ(values.mediaJobID, kJobID);
  EXPECT_EQ(values.mediaCount, 3);
  const Array expectedMedia = {Dictionary{{"input", "2"},
                                          {"type", "50"},
                                          {"size", "10003"},
                                          {"dtct", "1"},
                                          {"len", "4500000"},
                                          {"wid", "61000"}},
                               Dictionary{{"input", "3"},
                                          {"type", "51"},
                                          {"size", "10003"},
                                          {"dtct", "1"},
                                          {"len", "3000000"},
                                          {"wid", "111800"}},
                               Dictionary{{"input", "1"},
                                          {"type", "0"},
                                          {"size", "3"},
                                          {"dtct", "1"},
                                          {"len", "0"},
                                          {"wid", "21000"}}};
  EXPECT_EQ(lists.media, expectedMedia);

  EXPECT_TRUE(values.jobCanceledByPrinter);
}

// A battery-powered printer's battery, as the status interpreter hands it
// on ({state, level}), written for the job and read back: the job's ID, the
// state in the receiver's words (low LOW, out OUT, ac AC, full FLL, unknown
// UK, any other word "unknown") and the level.
TEST(ReasonsFromTheWriter, ABatteryParsesBackIntoItsStateAndLevel) {
  const struct {
    const char* state;
    int level;
    const char* read;
  } cases[] = {{"charging", 75, "unknown"}, {"low", 15, "LOW"}, {"out", 0, "OUT"},
               {"ac", 100, "AC"},           {"full", 100, "FLL"}, {"unknown", 40, "UK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    printerio::TQKStatusNotification writer;
    writer.Initialize(462, "", nullptr, printerio::ZEPNotificationProc);
    suitetest::StandardErrorCapture capture;
    EXPECT_EQ(writer.NotifyReasonBattery(kJobID, Value(Dictionary{
                                                     {"StatuskitBatteryInfoState", c.state},
                                                     {"StatuskitBatteryInfoLevel", c.level}})),
              1);
    std::istringstream lines(capture.finish());
    ReasonContext context;
    context.commandJobID = kJobID;
    CycleLists lists;
    ThreadValues values;
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("STATE: +")) parseStatusReason(line.substr(8), context, lists, values);
    EXPECT_EQ(values.batteryJobID, kJobID);
    EXPECT_EQ(lists.battery,
              (Dictionary{{ZEPPrinterBatteryStatus, c.read}, {ZEPPrinterBatteryLevel, c.level}}));
  }
}

}  // namespace writer_roundtrip
}  // namespace
}  // namespace servicekit::reasons
