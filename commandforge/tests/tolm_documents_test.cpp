// The XML creator's documents, written out by hand from the format.
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <gtest/gtest.h>

#include "ZEPUtilityTOLMCmdCreator.h"
#include "test_support.h"

namespace commandforge {
namespace {

using test::document;
using Creator = ZEPUtilityTOLMCmdCreator;
using Operation = ZEPUtilityPrtCommand::Command (Creator::*)(ZEPUtilityPrtCommand::Request);

// Checks the creator's operations by table: a case pairs a pointer to a member function with a
// request and the complete text it has to return. The fixture makes a creator over a temporary
// resource folder, and Check runs the cases of one test in order on that same creator. Whole
// strings are compared, so element order, empty elements and escaping all count. Operations that
// return no document for any request are called directly in the last test instead.
struct DocumentCase {
  const char* name;
  Operation operation;
  bool withRequest;  // false: no dictionary at all
  // Ignored when withRequest is false. An empty dictionary and no dictionary are different inputs:
  // StartJob gives a document with defaults for the first and nothing for the second.
  platform::Dictionary request;
  std::string expected;  // empty: nothing
};

class TolmDocuments : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each TEST_F, so every test starts with its own folder and
  // creator. The resource file is written before the creator is made, so it is already in place
  // whenever the creator reads it.
  void SetUp() override {
    folder_.write("ZEPTOLMPrinterInfo.ucmd", platform::Dictionary{{"SetJobConfig", "601"}});
    creator_ = Creator::initWithModelID(601, CommandResources(folder_.path()));
  }
  // Has to return void, because ASSERT_TRUE leaves the function with a plain return. A failed
  // ASSERT_TRUE therefore skips the remaining cases of the table, while a failed EXPECT lets them
  // run.
  void Check(const std::vector<DocumentCase>& cases) {
    for (const auto& c : cases) {
      // Adds the case's name to any failure below; without it the cases of a table would all
      // report the same source line.
      SCOPED_TRACE(c.name);
      // The operation takes a pointer to the request, and a null pointer is how a case says that
      // there is no request.
      const auto result = ((*creator_).*c.operation)(c.withRequest ? &c.request : nullptr);
      // The empty string stands for a null result, so a table cannot express an operation that
      // returns an empty string. The streamed text shows what came back instead of null.
      if (c.expected.empty()) {
        EXPECT_TRUE(result.isNull()) << result.stringValue();
      } else {
        // Stops here when the result is no string, since the next line dereferences asString().
        ASSERT_TRUE(result.isString());
        EXPECT_EQ(*result.asString(), c.expected);
      }
    }
  }

  // Declared before creator_, so it is destroyed after it: the fixture lets go of its creator
  // while the folder still exists.
  test::ResourceFolder folder_;
  std::shared_ptr<Creator> creator_;
};

// The three elements a maintenance StartJob writes even when the request names no user, computer
// or description. They are present but empty, so leaving them out would fail the comparison.
const std::string kEmptyMaintenanceCdata =
    "<tolm:username><![CDATA[]]></tolm:username><tolm:computername><![CDATA[]]></tolm:computername>"
    "<tolm:job_description><![CDATA[]]></tolm:job_description>";

// Both StartJob documents expect job ID 00000001 from the same creator, so the ID must not advance
// from call to call. The print service leaves out the user name although the request holds one.
// EndJob without a job ID gives nothing, and a given ID is written unchanged: "7" stays "7" and is
// not padded. In SetJobConfiguration a mapped value is translated, as ZEPUtilityCommandOff to
// "none" for the mismatch mode, while a value outside its map drops its element and keeps the rest
// of the document.
TEST_F(TolmDocuments, JobDocuments) {
  Check({
      {"StartJob, empty request: maintenance with defaults",
       &Creator::commandStartJob,
       true,
       {},
       document(
           "StartJob", "maintenance",
           "<tolm:jobID>00000001</tolm:jobID><tolm:bidi>0</tolm:bidi>" + kEmptyMaintenanceCdata)},
      {"StartJob, print service: the short form",
       &Creator::commandStartJob,
       true,
       {{ZEPUtilityJobServiceType, "print"}, {ZEPUtilityUserName, "ana"}},
       document("StartJob", "print", "<tolm:jobID>00000001</tolm:jobID><tolm:bidi>0</tolm:bidi>")},
      {"StartJob, no request", &Creator::commandStartJob, false, {}, ""},
      {"EndJob without a job ID",
       &Creator::commandEndJob,
       true,
       {{ZEPUtilityJobServiceType, "print"}},
       ""},
      {"EndJob",
       &Creator::commandEndJob,
       true,
       {{ZEPUtilityJobID, "00000005"}},
       document("EndJob", "maintenance", "<tolm:jobID>00000005</tolm:jobID>")},
      {"CancelJob in the request's service",
       &Creator::commandCancelJob,
       true,
       {{ZEPUtilityJobID, "7"}, {ZEPUtilityJobServiceType, "media"}},
       document("CancelJob", "media", "<tolm:jobID>7</tolm:jobID>")},
      {"SetJobConfiguration with both maps and a date",
       &Creator::commandSetJobConfiguration,
       true,
       {{ZEPUtilityJobID, "1"},
        {ZEPUtilityMismatchMode, ZEPUtilityCommandOff},
        {ZEPUtilityPaperSizeDetection, ZEPUtilityCommandAuto},
        {ZEPUtilityDateTime, "2026-12-14T09:30:00"}},
       document("SetJobConfiguration", "maintenance",
                "<tolm:jobID>1</tolm:jobID><tolm:mismatch_mode>none</tolm:mismatch_mode>"
                "<tolm:paper_size_detection>auto</tolm:paper_size_detection>"
                "<tolm:datetime>2026-12-14T09:30:00</tolm:datetime>")},
      {"SetJobConfiguration with values outside the maps",
       &Creator::commandSetJobConfiguration,
       true,
       {{ZEPUtilityJobID, "1"},
        {ZEPUtilityMismatchMode, "sometimes"},
        {ZEPUtilityPaperSizeDetection, "Off"}},
       document("SetJobConfiguration", "maintenance", "<tolm:jobID>1</tolm:jobID>")},
  });
}

// The service is "device" throughout, even where the request asks for "print". An auto power off
// of "0" becomes mode OFF with no time element, and "30" becomes mode ON with time 30. Silent mode
// adds its times only in the time setting, with 2100 and 0700 when the request gives none. The
// operation called does not limit what is written: commandSetAutoPowerOn also writes the silent
// mode and the date it finds. SetConfiguration needs a job ID, whereas PowerOn and PowerOff work
// without any request.
TEST_F(TolmDocuments, SettingDocuments) {
  Check({
      {"power off 0: mode OFF alone",
       &Creator::commandSetConfiguration,
       true,
       {{ZEPUtilityJobID, "00000002"}, {ZEPUtilitySetAutoPowerOff, "0"}},
       document("SetConfiguration", "device",
                "<tolm:jobID>00000002</tolm:jobID><tolm:autopoweroff><tolm:mode>OFF</tolm:mode></"
                "tolm:autopoweroff>")},
      {"power off 30: mode ON and the time",
       &Creator::commandSetAutoPowerOff,
       true,
       {{ZEPUtilityJobID, "2"},
        {ZEPUtilitySetAutoPowerOff, "30"},
        {ZEPUtilityJobServiceType, "print"}},
       document("SetConfiguration", "device",
                "<tolm:jobID>2</tolm:jobID><tolm:autopoweroff><tolm:mode>ON</"
                "tolm:mode><tolm:time>30</tolm:time>"
                "</tolm:autopoweroff>")},
      {"silent time without times: the defaults",
       &Creator::commandSetSilentMode,
       true,
       {{ZEPUtilityJobID, "2"}, {ZEPUtilitySetSilentSetting, ZEPUtilitySettingTime}},
       document("SetConfiguration", "device",
                "<tolm:jobID>2</tolm:jobID><tolm:silentmode><tolm:mode>time</tolm:mode>"
                "<tolm:starttime>2100</tolm:starttime><tolm:endtime>0700</tolm:endtime></"
                "tolm:silentmode>")},
      {"silent off: no times",
       &Creator::commandSetSilentMode,
       true,
       {{ZEPUtilityJobID, "2"}, {ZEPUtilitySetSilentSetting, ZEPUtilitySettingOff}},
       document("SetConfiguration", "device",
                "<tolm:jobID>2</tolm:jobID><tolm:silentmode><tolm:mode>OFF</tolm:mode></"
                "tolm:silentmode>")},
      {"every setting the request holds is written",
       &Creator::commandSetAutoPowerOn,
       true,
       {{ZEPUtilityJobID, "2"},
        {ZEPUtilitySetAutoPowerOn, "1"},
        {ZEPUtilitySetSilentSetting, ZEPUtilitySettingOn},
        {ZEPUtilityDateTime, "t"}},
       document("SetConfiguration", "device",
                "<tolm:jobID>2</tolm:jobID><tolm:autopoweron>ON</"
                "tolm:autopoweron><tolm:silentmode><tolm:mode>ON"
                "</tolm:mode></tolm:silentmode><tolm:datetime>t</tolm:datetime>")},
      {"no job ID", &Creator::commandSetConfiguration, true, {{ZEPUtilitySetAutoPowerOn, "0"}}, ""},
      {"PowerOn without a request",
       &Creator::commandPowerOn,
       false,
       {},
       document("PowerOn", "device", "<tolm:poweronmode>ModeA</tolm:poweronmode>")},
      {"PowerOff without a request",
       &Creator::commandPowerOff,
       false,
       {},
       document("PowerOff", "device", "")},
  });
}

// Missing input has three outcomes here. Without a job ID there is no document at all; a cleaning
// group outside the map still gives one, with an empty inkgroup; and a test print that lacks its
// feeder falls back to the short form, dropping the paper types the request does hold. Normal and
// deep cleaning share the operation name Cleaning and differ in the type element, as the two test
// prints do under TestPrint.
TEST_F(TolmDocuments, MaintenanceDocuments) {
  Check({
      {"cleaning of group 2",
       &Creator::commandCleaning,
       true,
       {{ZEPUtilityJobID, "3"}, {ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_Group2}},
       document("Cleaning", "maintenance",
                "<tolm:jobID>3</tolm:jobID><tolm:type>regular</tolm:type><tolm:inkgroup>group2</"
                "tolm:inkgroup>")},
      {"a group outside the map: empty ink group",
       &Creator::commandDeepCleaning,
       true,
       {{ZEPUtilityJobID, "3"}, {ZEPUtilityCleaningGroupType, "ZEPUtilityCleaning_Group1_2"}},
       document(
           "Cleaning", "maintenance",
           "<tolm:jobID>3</tolm:jobID><tolm:type>deep</tolm:type><tolm:inkgroup></tolm:inkgroup>")},
      {"system cleaning without a job ID",
       &Creator::commandSystemCleaning,
       true,
       {{ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_All}},
       ""},
      {"nozzle check without a feeder: short form",
       &Creator::commandNozzleCheck,
       true,
       {{ZEPUtilityJobID, "4"}, {ZEPUtilityPaperType, "plain"}, {ZEPUtilityCustomPaperType, "0"}},
       document("TestPrint", "maintenance",
                "<tolm:jobID>4</tolm:jobID><tolm:type>nozzle_check</tolm:type>")},
      {"feed adjustment, full form",
       &Creator::commandLFAdjust,
       true,
       {{ZEPUtilityJobID, "4"},
        {ZEPUtilityPaperType, "plain"},
        {ZEPUtilityCustomPaperType, "0"},
        {ZEPUtilityFeederType, "roll"}},
       document(
           "TestPrint", "maintenance",
           "<tolm:jobID>4</tolm:jobID><tolm:type>lf_adjust</tolm:type><tolm:papertype>plain</"
           "tolm:papertype>"
           "<tolm:custom_papertype>0</tolm:custom_papertype><tolm:inputbin>roll</tolm:inputbin>")},
  });
}

// StartResource defaults to bidi 1, where StartJob defaults to 0. ReceiveData requires both a job
// ID and a format. Its paper types are written empty when absent, but icc_name appears only when
// the request holds a name, so the two kinds of optional value must not be treated alike.
TEST_F(TolmDocuments, ResourceDocuments) {
  Check({
      {"GetCapability without a request: empty format",
       &Creator::commandGetCapability,
       false,
       {},
       document("GetCapability", "media", "<tolm:format></tolm:format>")},
      {"StartResource defaults to bidi 1",
       &Creator::commandStartResource,
       true,
       {},
       document(
           "StartResource", "media",
           "<tolm:bidi>1</tolm:bidi><tolm:job_description><![CDATA[]]></tolm:job_description>")},
      {"EndResource needs a job ID", &Creator::commandEndResource, true, {}, ""},
      {"ReceiveData without a format",
       &Creator::commandReceiveData,
       true,
       {{ZEPUtilityJobID, "5"}},
       ""},
      {"ReceiveData without an ICC name",
       &Creator::commandReceiveData,
       true,
       {{ZEPUtilityJobID, "5"}, {ZEPUtilityAppDataFormat, "mdx1"}},
       document(
           "ReceiveData", "media",
           "<tolm:jobID>5</tolm:jobID><tolm:job_description><![CDATA[]]></tolm:job_description>"
           "<tolm:format>mdx1</tolm:format><tolm:papertype></tolm:papertype>"
           "<tolm:custom_papertype></tolm:custom_papertype>")},
      {"ReceiveData with an ICC name",
       &Creator::commandReceiveData,
       true,
       {{ZEPUtilityJobID, "5"},
        {ZEPUtilityAppDataFormat, "icc_profile"},
        {ZEPUtilityIccName, "Photo.icc"}},
       document(
           "ReceiveData", "media",
           "<tolm:jobID>5</tolm:jobID><tolm:job_description><![CDATA[]]></tolm:job_description>"
           "<tolm:format>icc_profile</tolm:format><tolm:papertype></tolm:papertype>"
           "<tolm:custom_papertype></tolm:custom_papertype><tolm:icc_name><![CDATA[Photo.icc]]></"
           "tolm:icc_name>")},
  });
}

// Escaping depends on where a value lands. A quote becomes &quot; in the servicetype attribute but
// stays a quote in element text. CDATA content is not escaped; only "]]>" is broken up, by closing
// the section after "]]" and opening a new one before ">". So "a]]>b]]>" becomes three sections
// holding "a]]", ">b]]" and ">", which a parser joins back into the original text.
TEST_F(TolmDocuments, ValuesAreEscapedAndCdataIsSplit) {
  Check({
      {"markup in plain values and the service type",
       &Creator::commandEndJob,
       true,
       {{ZEPUtilityJobID, "<1>&\"2\""}, {ZEPUtilityJobServiceType, "a\"<b>&"}},
       document("EndJob", "a&quot;&lt;b&gt;&amp;", "<tolm:jobID>&lt;1&gt;&amp;\"2\"</tolm:jobID>")},
      {"a description that would close its CDATA section",
       &Creator::commandStartResource,
       true,
       {{ZEPUtilityJobDescription, "a]]>b]]>"}},
       document("StartResource", "media",
                "<tolm:bidi>1</"
                "tolm:bidi><tolm:job_description><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>"
                "</tolm:job_description>")},
      {"markup inside CDATA stays as it is",
       &Creator::commandStartJob,
       true,
       {{ZEPUtilityUserName, "<ana & bo>"}},
       document("StartJob", "maintenance",
                "<tolm:jobID>00000001</tolm:jobID><tolm:bidi>0</"
                "tolm:bidi><tolm:username><![CDATA[<ana & bo>]]>"
                "</tolm:username><tolm:computername><![CDATA[]]></"
                "tolm:computername><tolm:job_description>"
                "<![CDATA[]]></tolm:job_description>")},
  });
}

TEST_F(TolmDocuments, FramedTextOperationsAnswerNothing) {
  // Holds a job ID, so a null result below cannot be put down to a missing one, as it could be for
  // EndJob or Cleaning.
  const platform::Dictionary request{{ZEPUtilityJobID, "1"}, {ZEPUtilityHeadAlignmentType, "x"}};
  EXPECT_TRUE(creator_->commandEmulation().isNull());
  EXPECT_TRUE(creator_->commandQKLModeStart().isNull());
  EXPECT_TRUE(creator_->commandModeShift(&request).isNull());
  EXPECT_TRUE(creator_->commandHeadAlignment(&request).isNull());
  EXPECT_TRUE(creator_->commandSetDryLevel(&request).isNull());
}

}  // namespace
}  // namespace commandforge
