// The framed text creator: frame bytes, table-driven text commands and its
// XML documents.
#include <commandforge/ZEPModeConstants.h>
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <gtest/gtest.h>

#include "ZEPUtilityQKLCmdCreator.h"
#include "test_support.h"

namespace commandforge {
namespace {

using test::document;
using QklCreator = ZEPUtilityQKLCmdCreator;
using QklOperation = ZEPUtilityPrtCommand::Command (QklCreator::*)(ZEPUtilityPrtCommand::Request);

// A small command table with one entry of each shape the creator reads: a dictionary keyed by
// group, feeder or value, a two-level one for head alignment (type, then feeder), and bare
// prefixes for dry level and head alignment values. The texts carry no line feed; the creator adds
// it. Entries such as deep cleaning, group 2 and silent mode off are left out on purpose, because
// cases below expect nothing for them.
platform::Dictionary commandTable() {
  using platform::Dictionary;
  return Dictionary{
      {ZEPUtilityCleaning,
       Dictionary{{ZEPUtilityCleaning_All, "CL-A"}, {ZEPUtilityCleaning_Group1, "CL-1"}}},
      {ZEPUtilityNozzleCheck,
       Dictionary{{ZEPUtilityFeeder_General, "NC-G"}, {"ZEPUtilityFeeder_Bin1", "NC-B1"}}},
      {ZEPUtilityHeadAlignment, Dictionary{{"ZEPUtilityHeadAlignment_Manual",
                                            Dictionary{{ZEPUtilityFeeder_General, "HA-M-G"}}}}},
      {ZEPUtilityResetInkCounter, Dictionary{{ZEPUtilityResetInkCounter_All, "IC-A"}}},
      {ZEPUtilitySetAutoPowerOff, Dictionary{{"0", "PO-OFF"}, {"30", "PO-30"}}},
      {ZEPUtilitySetSilentSetting, Dictionary{{ZEPUtilitySettingTime, "Q-T"},
                                              {ZEPUtilitySettingOn, "Q-ON"},
                                              {ZEPUtilitySilentTime, "P"}}},
      {ZEPUtilitySetDryLevel, "DRY="},
      {ZEPUtilitySetHeadAlignment, "AV="},
  };
}

struct TextCase {
  const char* name;
  // A pointer to a base class member converts to this type, so operations that the creator merely
  // inherits can be listed too.
  QklOperation operation;
  // Tells a null request from an empty one, which matter differently: StartJob answers nothing to
  // the first and a document with defaults to the second.
  bool withRequest;
  platform::Dictionary request;
  // An empty text is not the same as null; SetHeadAlignment without a page expects the former.
  platform::Value expected;  // null: nothing
};

class QklCommands : public ::testing::Test {
 protected:
  // The table is written first so that it is in place whenever the creator reads it.
  void SetUp() override {
    folder_.write("ZEPQKLCommandInfo.ucmd", commandTable());
    creator_ = QklCreator::initWithModelID(405, CommandResources(folder_.path()));
  }
  void Check(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // The inner parentheses are required, as a call binds tighter than the member pointer
      // operator.
      EXPECT_EQ(((*creator_).*c.operation)(c.withRequest ? &c.request : nullptr), c.expected);
    }
  }

  // Declared before the creator so that it is destroyed after it.
  test::ResourceFolder folder_;
  std::shared_ptr<QklCreator> creator_;
};

TEST_F(QklCommands, FrameBytesAreExact) {
  // Seven leading bytes, the eight letters of QKLSTART and a line feed make the 16 bytes checked
  // below.
  const std::uint8_t start[] = {0x1B, 0x5B, 0x4B, 0x02, 0x00, 0x00, 0x1F, 'Q',
                                'K',  'L',  'S',  'T',  'A',  'R',  'T',  0x0A};
  EXPECT_EQ(creator_->commandEmulation(), platform::Value(platform::Data{0x1B, 0x40}));
  EXPECT_EQ(creator_->commandQKLModeStart(),
            platform::Value(platform::Data(start, start + sizeof start)));
  EXPECT_EQ(creator_->commandQKLModeEnd(),
            platform::Value(platform::Data{'Q', 'K', 'L', 'E', 'N', 'D', 0x0A}));
  const std::string control = "CONTROLMODE=COMMON\n";
  // Expected as bytes, like the other frame commands, whereas the table-driven commands answer
  // with a text.
  EXPECT_EQ(creator_->commandQKLControlMode(),
            platform::Value(platform::Data(control.begin(), control.end())));
  // The sizes would grow by one if the constants became string literals, whose terminating zero
  // would then be sent along.
  EXPECT_EQ(sizeof ZEPMode_QKLSTART, 16u);
  EXPECT_EQ(sizeof ZEPMode_QKLEND, 7u);
}

TEST_F(QklCommands, TableDrivenLines) {
  // A default replaces a missing choice, never an unknown one: no group means all groups, but
  // group 2, which the table lacks, gives nothing. Head alignment joins the table text, the page
  // and a line feed, so "HA-M-G" on page 3 becomes "HA-M-G3". Auto power off looks its value up as
  // a key, so 45 gives nothing, while dry level appends the value to a prefix without such a
  // lookup.
  Check({
      {"cleaning without a request: all groups", &QklCreator::commandCleaning, false, {}, "CL-A\n"},
      {"cleaning of group 1",
       &QklCreator::commandCleaning,
       true,
       {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_Group1}},
       "CL-1\n"},
      {"a group the table lacks: no fall-back",
       &QklCreator::commandCleaning,
       true,
       {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_Group2}},
       nullptr},
      {"an operation whose entry is absent", &QklCreator::commandDeepCleaning, false, {}, nullptr},
      {"nozzle check on a bin",
       &QklCreator::commandNozzleCheck,
       true,
       {{ZEPUtilityFeederType, "ZEPUtilityFeeder_Bin1"}},
       "NC-B1\n"},
      {"ink counter with the default group",
       &QklCreator::commandResetInkCounter,
       true,
       {},
       "IC-A\n"},
      {"head alignment without a type",
       &QklCreator::commandHeadAlignment,
       true,
       {{ZEPUtilityFeederType, ZEPUtilityFeeder_General}},
       nullptr},
      {"head alignment: the page defaults to 1",
       &QklCreator::commandHeadAlignment,
       true,
       {{ZEPUtilityHeadAlignmentType, "ZEPUtilityHeadAlignment_Manual"}},
       "HA-M-G1\n"},
      {"head alignment on page 3",
       &QklCreator::commandHeadAlignment,
       true,
       {{ZEPUtilityHeadAlignmentType, "ZEPUtilityHeadAlignment_Manual"},
        {ZEPUtilityHeadAlignmentPage, "3"}},
       "HA-M-G3\n"},
      {"power off needs a value", &QklCreator::commandSetAutoPowerOff, false, {}, nullptr},
      {"power off 30",
       &QklCreator::commandSetAutoPowerOff,
       true,
       {{ZEPUtilitySetAutoPowerOff, "30"}},
       "PO-30\n"},
      {"power off to a value the table lacks",
       &QklCreator::commandSetAutoPowerOff,
       true,
       {{ZEPUtilitySetAutoPowerOff, "45"}},
       nullptr},
      {"dry level: prefix and value",
       &QklCreator::commandSetDryLevel,
       true,
       {{ZEPUtilitySetDryLevel, "3"}},
       "DRY=3\n"},
      {"dry level without a value", &QklCreator::commandSetDryLevel, true, {}, nullptr},
  });
}

TEST_F(QklCommands, SilentMode) {
  // The setting picks the first line. For the time setting, the ZEPUtilitySilentTime prefix "P"
  // followed by start 2100 and end 0700 gives the second line "P21000700". If either time is
  // missing, that line is dropped whole and not sent half filled.
  Check({
      {"time with both times: a second line",
       &QklCreator::commandSetSilentMode,
       true,
       {{ZEPUtilitySetSilentSetting, ZEPUtilitySettingTime},
        {ZEPUtilitySilentStartTime, "2100"},
        {ZEPUtilitySilentEndTime, "0700"}},
       "Q-T\nP21000700\n"},
      {"time with only a start time: one line",
       &QklCreator::commandSetSilentMode,
       true,
       {{ZEPUtilitySetSilentSetting, ZEPUtilitySettingTime}, {ZEPUtilitySilentStartTime, "2100"}},
       "Q-T\n"},
      {"on ignores the times",
       &QklCreator::commandSetSilentMode,
       true,
       {{ZEPUtilitySetSilentSetting, ZEPUtilitySettingOn},
        {ZEPUtilitySilentStartTime, "2100"},
        {ZEPUtilitySilentEndTime, "0700"}},
       "Q-ON\n"},
      {"a setting the table lacks",
       &QklCreator::commandSetSilentMode,
       true,
       {{ZEPUtilitySetSilentSetting, ZEPUtilitySettingOff}},
       nullptr},
      {"no request", &QklCreator::commandSetSilentMode, false, {}, nullptr},
  });
}

TEST_F(QklCommands, HeadAlignmentValues) {
  // Each text entry of the request gives one line in request order, the page entry included:
  // prefix, page, key, sign and value. The page is found before any line is written, so "A", which
  // precedes it, already reads "AV=2A+0". A negative value brings its own sign, the integer 4
  // under "C" is skipped, and one more line feed closes the list.
  Check({
      {"page 1 and one value of -3: two lines, then an empty one",
       &QklCreator::commandSetHeadAlignment,
       true,
       {{ZEPUtilityHeadAlignmentPage, "1"}, {"X", "-3"}},
       "AV=1ZEPUtilityHeadAlignmentPage+1\nAV=1X-3\n\n"},
      {"zero and positive values get a plus",
       &QklCreator::commandSetHeadAlignment,
       true,
       {{"A", "0"}, {ZEPUtilityHeadAlignmentPage, "2"}, {"B", "3"}, {"C", 4}},
       "AV=2A+0\nAV=2ZEPUtilityHeadAlignmentPage+2\nAV=2B+3\n\n"},
      {"no page: an empty text", &QklCreator::commandSetHeadAlignment, true, {{"X", "1"}}, ""},
      {"no request: an empty text", &QklCreator::commandSetHeadAlignment, false, {}, ""},
  });
}

TEST_F(QklCommands, XmlDocumentsOfTheFramedTextModels) {
  // An empty request is filled with defaults: job ID 00000002, bidi 0, host mac and, for
  // ModeShift, mode 1. The StartJob document keeps the service "print" even when the request asks
  // for "maintenance". PowerOn needs no request. CancelJob and SetConfiguration give nothing even
  // with a job ID, since this format does not have them.
  Check({
      {"StartJob, empty request",
       &QklCreator::commandStartJob,
       true,
       {},
       document("StartJob", "print",
                "<tolm:jobID>00000002</tolm:jobID><tolm:bidi>0</"
                "tolm:bidi><tolm:jobname><![CDATA[]]></tolm:jobname>"
                "<tolm:username><![CDATA[]]></tolm:username><tolm:computername><![CDATA[]]></"
                "tolm:computername>"
                "<tolm:job_description><![CDATA[]]></tolm:job_description>"
                "<vkl:host_environment>mac</vkl:host_environment>")},
      {"StartJob with a job name and no job ID",
       &QklCreator::commandStartJob,
       true,
       {{ZEPUtilityJobName, "Poster A1"}, {ZEPUtilityJobServiceType, "maintenance"}},
       document("StartJob", "print",
                "<tolm:jobID>00000002</tolm:jobID><tolm:bidi>0</"
                "tolm:bidi><tolm:jobname><![CDATA[Poster A1]]>"
                "</tolm:jobname><tolm:username><![CDATA[]]></"
                "tolm:username><tolm:computername><![CDATA[]]>"
                "</tolm:computername><tolm:job_description><![CDATA[]]></tolm:job_description>"
                "<vkl:host_environment>mac</vkl:host_environment>")},
      {"StartJob without a request", &QklCreator::commandStartJob, false, {}, nullptr},
      {"EndJob, empty request",
       &QklCreator::commandEndJob,
       true,
       {},
       document("EndJob", "print", "<tolm:jobID>00000002</tolm:jobID>")},
      {"ModeShift, empty request",
       &QklCreator::commandModeShift,
       true,
       {},
       document("VendorCmd", "print",
                "<tolm:jobID>00000002</tolm:jobID><vkl:vqoperation>ModeShift</vkl:vqoperation>"
                "<vkl:vqmode>1</vkl:vqmode>",
                true)},
      {"ModeShift without a request", &QklCreator::commandModeShift, false, {}, nullptr},
      {"PowerOn",
       &QklCreator::commandPowerOn,
       false,
       {},
       document("PowerOn", "device", "<tolm:poweronmode>ModeA</tolm:poweronmode>")},
      {"no CancelJob", &QklCreator::commandCancelJob, true, {{ZEPUtilityJobID, "1"}}, nullptr},
      {"no SetConfiguration",
       &QklCreator::commandSetConfiguration,
       true,
       {{ZEPUtilityJobID, "1"}, {ZEPUtilitySetAutoPowerOn, "1"}},
       nullptr},
  });
  // The fixture writes no printer information, so the flag stays at false.
  EXPECT_FALSE(creator_->printerInfo()->isSetJobConfiguration());
}

// Uses no fixture, because QklCommands would write the table whose absence is tested here.
TEST(QklCommandsWithoutATable, TableCommandsAnswerNothing) {
  test::ResourceFolder empty;
  auto creator = QklCreator::initWithModelID(405, CommandResources(empty.path()));
  EXPECT_TRUE(creator->commandCleaning(nullptr).isNull());
  const platform::Dictionary page{{ZEPUtilityHeadAlignmentPage, "1"}};
  // A page is given, so the null comes from the missing prefix; with the table present, even a
  // request without a page gets an empty text instead.
  EXPECT_TRUE(creator->commandSetHeadAlignment(&page).isNull());
  // The frame bytes do not depend on the table and must survive its absence.
  EXPECT_EQ(creator->commandEmulation(), platform::Value(platform::Data{0x1B, 0x40}));
}

}  // namespace
}  // namespace commandforge
