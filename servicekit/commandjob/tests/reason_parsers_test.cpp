// The vendor reason parsers: the edge cases of the keyword grammar as a
// table, and the settings vocabulary the command filter writes.
#include "servicekit/commandjob/reason_parsers.h"

#include <gtest/gtest.h>
#include <suite/vendor.h>

#include "servicekit/servicekit_keys.h"

namespace servicekit::reasons {
namespace {
namespace parser_cases {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// SUITE_VENDOR_PREFIX has to be a string literal macro: the lookups in Cycle join it to another
// literal at compile time.
const std::string kVendor = SUITE_VENDOR_PREFIX;
// The trailing dot belongs to the prefix, so a test appends the category directly: kStatus +
// "ink.job12". Queue settings use the separate ".vqpd." family and are built from kVendor instead.
const std::string kStatus = kVendor + ".vqprinter.";

// Parses keywords as one polling cycle of job `jobID` does.
struct Cycle {
  // The default job is 12 because the keywords below mostly name job12; a test of another job's
  // keyword changes the keyword, not the cycle.
  explicit Cycle(std::vector<std::string> markerNames = {}, int jobID = 12) {
    context.markerNames = std::move(markerNames);
    // Cancel keywords are compared with this ID: with 12 here, "cancel.job11" leaves
    // jobCanceledByPrinter false and "cancel.job12" sets it.
    context.commandJobID = jobID;
    // The PPD knows the texts of two report reasons.
    context.localize = [](const std::string& reason) -> std::optional<std::string> {
      // The parser asks for a whole reason, not the bare message: a field "msgink-low" is looked
      // up as the vendor prefix, then "-ink-low", then "-report". A reason answered with nullopt
      // leaves "msg" out of the entry.
      if (reason == SUITE_VENDOR_PREFIX "-ink-low-report") return "Ink is low.";
      if (reason == SUITE_VENDOR_PREFIX "-waste-full-report") return "Waste ink pad is full.";
      return std::nullopt;
    };
  }
  // Results pile up in lists and values from call to call, as nothing is reset between keywords. A
  // test that needs a clean state makes a new Cycle.
  Cycle& parse(const std::string& keyword) {
    parseStatusReason(keyword, context, lists, values);
    return *this;
  }
  // The context is the input the parser reads; lists takes the entries and values the single
  // facts, such as job IDs and counts.
  ReasonContext context;
  CycleLists lists;
  ThreadValues values;
};

TEST(ReasonNavigation, TokensFollowTheirNameDirectlyOrAfterADot) {
  const std::string s = "a.head.id.1B.rest";
  const Range head = find(s, "head");
  ASSERT_TRUE(head.found());
  // "head" lies at offset 2 with length 4, so the next token starts after the dot at 7 and stops
  // before the following dot, giving "id" and not "id.1B.rest".
  const Range next = zepPrinterNextDataRange(s, head);
  EXPECT_EQ(s.substr(next.location, next.length), "id");
  // "job12" and "job.12" give the same remaining data.
  EXPECT_EQ(zepPrinterRemainingData("x.job12", find("x.job12", "job")), "12");
  EXPECT_EQ(zepPrinterRemainingData("x.job.12", find("x.job.12", "job")), "12");
  // A token runs to the end when no dot follows.
  const std::string tail = "x.low.7";
  const Range low = zepPrinterNextDataRange(tail, find(tail, "low"));
  EXPECT_EQ(tail.substr(low.location, low.length), "7");
  // A name that was not found gives a range that is not found either, so lookups can be chained
  // and checked once at the end.
  EXPECT_FALSE(zepPrinterNextDataRange(tail, find(tail, "none")).found());
  // The range {0, 5} covers the name "color"; the value is whatever follows it. With no string, or
  // with a default Range, there is no value rather than an empty one.
  EXPECT_EQ(zepPSReasonValueParameterWithString(std::string("colorPC"), {0, 5}), "PC");
  EXPECT_EQ(zepPSReasonValueParameterWithString(std::nullopt, {0, 5}), std::nullopt);
  EXPECT_EQ(zepPSReasonValueParameterWithString(std::string("pos3"), {}), std::nullopt);
}

// Text without leading digits reads as 0, so a caller cannot tell "x5" or an empty string from a
// real 0. Reading stops at the first other character: "12.5" gives 12.
TEST(ReasonNavigation, IntegersAreLeadingDigitsWithASign) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {{"50", 50}, {"-3x", -3}, {"+7", 7}, {"x5", 0}, {"", 0}, {"12.5", 12}};
  for (const auto& c : cases) EXPECT_EQ(leadingInteger(c.text), c.value) << c.text;
}

TEST(StatusReasons, InkKeywordsGiveTheJobTheCountOrOneEntry) {
  Cycle cycle({"Black", "Cyan", "Photo Cyan"});
  // The count is stored as reported and not checked against the entries: it says 8 although three
  // entries follow.
  cycle.parse(kStatus + "ink.job12").parse(kStatus + "ink.num8");
  EXPECT_EQ(cycle.values.inkJobID, 12);
  EXPECT_EQ(cycle.values.inkCount, 8);
  EXPECT_TRUE(cycle.lists.inks.empty()) << "job and count keywords add no entry";

  cycle.parse(kStatus + "ink.pos3.colorPC.level50.icon1");
  cycle.parse(kStatus + "ink.pos4.colorY.level7.msgink-low");
  cycle.parse(kStatus + "ink.pos9.colorK.level1.msgunknown");
  // The size is asserted, not just expected, because the lines below index the list and would read
  // past its end if an entry were lacking.
  ASSERT_EQ(cycle.lists.inks.size(), 3u);
  // The third marker name belongs to position 3.
  EXPECT_EQ(cycle.lists.inks[0],
            Value(Dictionary{
                {"pos", 3}, {"color", "PC"}, {"level", 50}, {"icon", 1}, {"name", "Photo Cyan"}}));
  // Position 4 has no marker name; the message is the PPD's text.
  EXPECT_EQ(cycle.lists.inks[1],
            Value(Dictionary{{"pos", 4}, {"color", "Y"}, {"level", 7}, {"msg", "Ink is low."}}));
  // A message without a text in the PPD is left out.
  EXPECT_EQ(cycle.lists.inks[2], Value(Dictionary{{"pos", 9}, {"color", "K"}, {"level", 1}}));
}

TEST(StatusReasons, WasteInkAndMediaEntries) {
  Cycle cycle;
  cycle.parse(kStatus + "wasteink.job12")
      .parse(kStatus + "wasteink.pos1.level80.icon2.msgwaste-full");
  ASSERT_EQ(cycle.lists.wasteInks.size(), 1u);
  EXPECT_EQ(
      cycle.lists.wasteInks[0],
      Value(Dictionary{{"pos", 1}, {"level", 80}, {"icon", 2}, {"msg", "Waste ink pad is full."}}));
  // The category is read without regard to case for waste ink and media.
  cycle.parse(kStatus + "media.job12").parse(kStatus + "media.num2");
  // Media fields stay text, "258" and not 258, unlike the integers of ink and waste ink entries.
  // This is the string form the localized media array function is given in its own test.
  cycle.parse(kStatus + "media.input3.type50.size258.dtct2.len4500000.wid61000");
  EXPECT_EQ(cycle.values.mediaJobID, 12);
  EXPECT_EQ(cycle.values.mediaCount, 2);
  ASSERT_EQ(cycle.lists.media.size(), 1u);
  EXPECT_EQ(cycle.lists.media[0], Value(Dictionary{{"input", "3"},
                                                   {"type", "50"},
                                                   {"size", "258"},
                                                   {"dtct", "2"},
                                                   {"len", "4500000"},
                                                   {"wid", "61000"}}));
}

// What each setting name is read as: the key, and the value for a text.
TEST(StatusReasons, SettingsByNameAndValue) {
  // Names share beginnings, so the longer one has to win: "silentstarttime2200" read as "silent"
  // would set the silent mode instead. Times stay text, which keeps the leading zero of "0600".
  // For paper abrasion 17239 alone reads as 1; its neighbour 17238 reads as 0.
  const struct {
    const char* keyword;  // after "setting."
    const char* key;
    Value value;
  } cases[] = {
      {"autopoweron1", ZEPUtilityAutoPowerOn, 1},
      {"autopoweron0", ZEPUtilityAutoPowerOn, 0},
      {"autopoweron2", ZEPUtilityAutoPowerOn, 0},  // only 1 is on
      {"autopoweroff30", ZEPUtilityAutoPowerOff, 30},
      {"silentstarttime2200", ZEPUtilitySilentStartTime, "2200"},
      {"silentendtime0600", ZEPUtilitySilentEndTime, "0600"},
      {"silent3", ZEPUtilitySilentMode, 3},
      {"dry-wait-level2", ZEPUtilityDryLevel, 2},
      {"prevent-paper-abrasion17239", ZEPUtilityPaperGap, 1},
      {"prevent-paper-abrasion0", ZEPUtilityPaperGap, 0},
      {"prevent-paper-abrasion17238", ZEPUtilityPaperGap, 0},
      {"inkdetection1", ZEPUtilityInkDetection, 1},
      // Switches the command filter writes as "on"/"off" read as 1/0.
      {"detect-paper-width"
       "on",
       ZEPUtilityPaperSizeDetection, 1},
      {"detect-paper-width"
       "off",
       ZEPUtilityPaperSizeDetection, 0},
      {"auto-ink-maintenance"
       "on",
       ZEPUtilityAutoAgitation, 1},
      {"prevent-paper-jam"
       "off",
       ZEPUtilityPreventPaperJam, 0},
      {"prevent-double-feed"
       "on",
       ZEPUtilityPreventDoubleFeed, 1},
      {"auto-power-off-battery"
       "off",
       ZEPUtilityAutoPowerOffBattery, 0},
      {"auto-power-off-battery"
       "15",
       ZEPUtilityAutoPowerOffBattery, 15},
      // The plain-paper feeders as the settings views compare them.
      {"plain-paper-feeder"
       "feeder1",
       ZEPUtilityPlainPaperFeeder, "ZEPUtilityFeeder_Bin1"},
      {"plain-paper-feeder"
       "feeder2",
       ZEPUtilityPlainPaperFeeder, "ZEPUtilityFeeder_Bin2"},
  };
  for (const auto& c : cases) {
    // Each case gets its own cycle, since settings is one dictionary that would keep earlier keys.
    // Comparing the whole dictionary also shows that no second key is written.
    Cycle cycle;
    cycle.parse(kStatus + "setting." + c.keyword);
    EXPECT_EQ(cycle.lists.settings, (Dictionary{{c.key, c.value}})) << c.keyword;
  }
  Cycle unknown;
  // An unknown setting name adds nothing to the settings, although the key conversion checked
  // below answers "setting" for such a name.
  unknown.parse(kStatus + "setting.frobnicate1");
  EXPECT_TRUE(unknown.lists.settings.empty());
  for (const auto& [name, key] :
       {std::pair{"auto-power-off-battery", ZEPUtilityAutoPowerOffBattery},
        std::pair{"auto-ink-maintenance", ZEPUtilityAutoAgitation},
        std::pair{"prevent-paper-jam", ZEPUtilityPreventPaperJam},
        std::pair{"prevent-double-feed", ZEPUtilityPreventDoubleFeed},
        std::pair{"silent", ZEPUtilitySilentMode}, std::pair{"frobnicate", "setting"}})
    EXPECT_EQ(zepPrinterConvertPrinterStateSettingKey(name), key) << name;
}

TEST(StatusReasons, AlignmentCancelHeadEidBatteryAndPrintCount) {
  Cycle cycle({}, 12);
  cycle.parse(kStatus + "alignment.job12").parse(kStatus + "alignment.id3");
  EXPECT_EQ(cycle.values.alignmentJobID, 12);
  EXPECT_EQ(cycle.values.alignmentType, 3);

  // The cancellation of another job is not this job's.
  cycle.parse(kStatus + "cancel.job11");
  EXPECT_FALSE(cycle.values.jobCanceledByPrinter);
  // Both the written form and the documented one name the job.
  cycle.parse(kStatus + "cancel.job.12");
  EXPECT_TRUE(cycle.values.jobCanceledByPrinter);
  // A new cycle is needed here: the flag is already true in the first one, so the second spelling
  // would prove nothing there.
  Cycle written({}, 12);
  written.parse(kStatus + "cancel.job12");
  EXPECT_TRUE(written.values.jobCanceledByPrinter);

  for (const char* job : {"head.job12", "head.job.12", "eid.job12.low.1"})
    cycle.parse(kStatus + job);
  // A keyword that names a job carries no data of its own category, even when more fields follow:
  // the "low.1" after "eid.job12" is not taken as a colour.
  EXPECT_FALSE(cycle.values.headRegion);
  EXPECT_FALSE(cycle.values.eidReported);
  cycle.parse(kStatus + "head.id.1B");
  EXPECT_EQ(cycle.values.headRegion, "ZEPUtilityHRIID_RGXT4_Korea");

  cycle.parse(kStatus + "eid.low.5.out.2.unknown.8");
  EXPECT_EQ(cycle.values.eidLowColor, 5u);
  EXPECT_EQ(cycle.values.eidOutColor, 2u);
  EXPECT_EQ(cycle.values.eidUnknownColor, 8u);
  // The value may also follow its name without a dot, and the colours the keyword does not mention
  // stay 0.
  Cycle lowOnly;
  lowOnly.parse(kStatus + "eid.low3");
  EXPECT_EQ(lowOnly.values.eidLowColor, 3u);
  EXPECT_EQ(lowOnly.values.eidOutColor, 0u);

  cycle.parse(kStatus + "battery.job.12");
  EXPECT_EQ(cycle.values.batteryJobID, 12);
  cycle.parse(kStatus + "battery.job13");
  EXPECT_EQ(cycle.values.batteryJobID, 13);
  cycle.parse(kStatus + "battery.ac.level.80");
  EXPECT_EQ(cycle.lists.battery,
            (Dictionary{{ZEPPrinterBatteryStatus, "AC"}, {ZEPPrinterBatteryLevel, 80}}));
  // A new battery status replaces the whole dictionary: the level 80 of the keyword before is
  // gone, and a status word such as "charging" reads as "unknown".
  cycle.parse(kStatus + "battery.charging");
  EXPECT_EQ(cycle.lists.battery, (Dictionary{{ZEPPrinterBatteryStatus, "unknown"}}));

  cycle.parse(kStatus + "print.job12");
  EXPECT_FALSE(cycle.values.printNumberAvailable);
  // The number is beyond 32 bits (at most 4294967295), so the count must be parsed and stored in a
  // wider type.
  cycle.parse(kStatus + "print.123456789012");
  EXPECT_TRUE(cycle.values.printNumberAvailable);
  EXPECT_EQ(cycle.values.printNumber, 123456789012u);
}

TEST(StatusReasons, HeadRegionCodesAreUpperCaseHexadecimalWithoutLeadingZeros) {
  const struct {
    const char* code;
    const char* region;
    std::uint32_t number;
  } cases[] = {
      {"0", "ZEPUtilityHRIID_Unknown", 0},
      {"3", "ZEPUtilityHRIID_Japan", 3},
      {"F", "ZEPUtilityHRIID_RGXT2", 15},
      {"10", "ZEPUtilityHRIID_RGXTNEW", 16},
      {"1B", "ZEPUtilityHRIID_RGXT4_Korea", 27},
      {"1b", "ZEPUtilityHRIID_Unknown", 0},  // lower case is no code
      {"0A", "ZEPUtilityHRIID_Unknown", 0},  // nor a leading zero
      {"1C", "ZEPUtilityHRIID_Unknown", 0},
      {"FF0A", "ZEPUtilityHRI_ASICHN", 10},
      {"FF0C", "ZEPUtilityHRI_EU", 12},
      {"FFFF", "ZEPUtilityHRI_DF", 0},
      {"FF07", "ZEPUtilityHRI_ASI", 7},
  };
  for (const auto& c : cases) {
    // The code goes to a region name first and the name to a number: "1B" is 1 * 16 + 11 = 27, and
    // "FF0A" gives 10, its last two digits. 0 is ambiguous, as code "0", an unknown code and
    // "FFFF" all end there.
    const std::string region = zepPrinterConvertPrinterStateHeadRegion(c.code);
    EXPECT_EQ(region, c.region) << c.code;
    EXPECT_EQ(headRegionNumber(region), c.number) << c.code;
  }
  EXPECT_EQ(headRegionNumber("ZEPUtilityHRIID_NoASIACN"), 28u);
}

TEST(StatusReasons, OtherFamiliesAndCategoriesAreIgnored) {
  Cycle cycle;
  // One cycle takes all of these in turn, including the bare prefix with no category and the empty
  // string, which must pass without effect.
  for (const std::string& keyword :
       {kVendor + "-ink-low-report", kVendor + ".vqpd.custom.a.1", std::string("media-empty"),
        kStatus + "frobnicate.job12", kStatus + "Ink.num3", kStatus, std::string("")})
    cycle.parse(keyword);
  EXPECT_EQ(cycle.values.inkCount, 0) << "the ink category is compared exactly";
  EXPECT_TRUE(cycle.lists.inks.empty());
  EXPECT_TRUE(cycle.lists.settings.empty());
}

TEST(QueueSettingReasons, PairsOfEveryReasonOfTheSettingMerge) {
  const std::vector<std::string> reasons = {
      kVendor + ".vqpd.custom.a.1.b.2.c",  // the unpaired "c" is dropped
      kVendor + ".vqpd.custom.d.4",        // a second keyword of the same setting
      kVendor + ".vqpd.auto-power.autopoweroff.30",
      kVendor + ".vqprinter.ink.num4",
  };
  Dictionary custom;
  // What follows the prefix is split at the dots and taken two by two, so "a.1.b.2.c" gives a=1
  // and b=2.
  zepParseReasons(reasons, kVendor + ".vqpd.custom", custom);
  EXPECT_EQ(custom, (Dictionary{{"a", "1"}, {"b", "2"}, {"d", "4"}}));
  Dictionary all;
  // The function adds to the dictionary it is given and does not clear it; gathering the settings
  // of all prefixes in one dictionary depends on that. The ink keyword matches none of the
  // prefixes.
  for (const std::string& prefix : queueSettingPrefixes()) zepParseReasons(reasons, prefix, all);
  EXPECT_EQ(all, (Dictionary{{"autopoweroff", "30"}, {"a", "1"}, {"b", "2"}, {"d", "4"}}));
  ASSERT_EQ(queueSettingPrefixes().size(), 9u);
  EXPECT_EQ(queueSettingPrefixes().front(), kVendor + ".vqpd.auto-power");
  EXPECT_EQ(queueSettingPrefixes().back(), kVendor + ".vqpd.paper-alloc");
}

}  // namespace parser_cases
}  // namespace
}  // namespace servicekit::reasons
