// The command file's grammar: what is accepted, what refuses the whole file,
// and the requests each keyword becomes.
#include "command_file.h"

#include <gtest/gtest.h>

#include "manager_requests.h"

namespace orderpress2 {
namespace {

// Puts the valid header in front, so that a case built with it tests the lines after the header.
std::string file(std::string_view lines) { return "#CUPS-COMMAND\n" + std::string(lines); }

// One file mixes the forms that must pass: a line ending in CR LF, a comment, a blank line,
// punctuation inside a value and an empty value. Five lines follow the header, but the comment and
// the blank one yield no command, which leaves three.
TEST(CommandFile, AcceptsKeywordsAndFieldsSplitAtTheFirstEquals) {
  const CommandFile parsed = parseCommandFile(
      file("ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All "
           "ZEPUtilityDebugMode=ZEPUtilityDebugModeOn\r\n"
           "# a comment\n\n"
           "ZEPUtilitySaveAccountID ZEPUtilityAccountID=a.b@c,d:1+2 ZEPUtilityUserName=ana "
           "K=\n"
           "ZEPUtilityPowerOff\n"));
  // An ASSERT, since the checks below index into commands and would read past its end if parsing
  // had failed.
  ASSERT_FALSE(parsed.error) << *parsed.error;
  ASSERT_EQ(parsed.commands.size(), 3u);
  EXPECT_EQ(parsed.commands[0].keyword, "ZEPUtilityCleaning");
  EXPECT_TRUE(parsed.commands[0].debug);
  // The comparison is with the whole dictionary, so it also proves that the debug token was taken
  // out of the fields and turned into the debug flag.
  EXPECT_EQ(parsed.commands[0].fields,
            (platform::Dictionary{{"ZEPUtilityCleaningGroupType", "ZEPUtilityCleaning_All"}}));
  // The debug flag belongs to the line that carries it; the command after it starts without one.
  EXPECT_FALSE(parsed.commands[1].debug);
  // The parser keeps the commas as part of one text. Splitting an account ID into a list is left
  // to managerRequestFor, as the request test below shows with "1,2".
  EXPECT_EQ(parsed.commands[1].fields.get("ZEPUtilityAccountID"), platform::Value("a.b@c,d:1+2"));
  // An empty value is allowed.
  EXPECT_EQ(parsed.commands[1].fields.get("K"), platform::Value(""));
  EXPECT_TRUE(parsed.commands[2].fields.empty());
  // CUPS's own maintenance commands.
  EXPECT_FALSE(parseCommandFile(file("ReportLevels\nPrintSelfTestPage\n")).error);
}

// Each case must both report an error and return no commands, so a caller cannot run the part of a
// file that came before the bad line.
TEST(CommandFile, RefusesTheWholeFileForOneBadLine) {
  // A line that is valid by itself. After a wrong header it leaves the header as the one thing to
  // refuse, and in front of an unknown keyword it shows that a command already read is dropped.
  const std::string good = "ZEPUtilityNozzleCheck\n";
  const struct {
    const char* what;
    // A std::string rather than a C string, because the NUL case needs its byte kept: the length
    // 23 is the 22 visible characters plus the NUL. The two size cases go over their limits by the
    // text around the filler: 21 bytes of keyword and field name for the line, 14 bytes of header
    // for the file.
    std::string text;
  } cases[] = {
      {"no header", "ZEPUtilityNozzleCheck\n"},
      {"other header", "#CUPS-COMMANDS\n" + good},
      {"empty", ""},
      {"header only", "#CUPS-COMMAND\n"},
      {"unknown keyword", file(good + "ZEPUtilityFormatDisk\n")},
      {"lower-case keyword", file("zeputilitycleaning\n")},
      {"token without =", file("ZEPUtilityCleaning ZEPUtilityCleaning_All\n")},
      {"two blanks (empty token)", file("ZEPUtilityCleaning  A=1\n")},
      {"trailing blank", file("ZEPUtilityCleaning A=1 \n")},
      {"empty key", file("ZEPUtilityCleaning =1\n")},
      {"key with a dot", file("ZEPUtilityCleaning A.B=1\n")},
      {"value with a slash", file("ZEPUtilityDeleteFile ZEPUtilityFileUUIDs=../x\n")},
      {"value with a second =", file("ZEPUtilityCleaning A=b=c\n")},
      {"value with a quote", file("ZEPUtilitySavePPDKeywords KLVQUTILX=\"1\"\n")},
      {"value with a tab", file("ZEPUtilityCleaning A=1\t2\n")},
      {"value with a non-ASCII byte", file("ZEPUtilityCleaning A=\xC3\xA9\n")},
      {"NUL", file(std::string("ZEPUtilityCleaning A=1\0", 23) + "\n")},
      {"line too long",
       file("ZEPUtilityCleaning A=" + std::string(kMaxCommandLineBytes, 'x') + "\n")},
      {"file too large", file(std::string(kMaxCommandFileBytes, '#'))},
  };
  // The label is printed on failure, as the texts themselves may be huge or hold unprintable
  // bytes.
  for (const auto& c : cases) {
    const CommandFile parsed = parseCommandFile(c.text);
    EXPECT_TRUE(parsed.error) << c.what;
    EXPECT_TRUE(parsed.commands.empty()) << c.what;
  }
}

// Takes each line through both steps, parsing and then mapping, and checks the method name and the
// exact argument. Several keywords may lead to one method, as ReportLevels and
// ZEPUtilityUpdateInkLevel do.
TEST(CommandFile, KeywordsBecomeTheManagersRequests) {
  // The setting goes inside ZEPCommandParam with its 1 turned into a named value, while the save
  // flag stays outside the wrapper and becomes a boolean.
  const platform::Dictionary wrappedSilentOn{
      {"ZEPCommandParam",
       platform::Dictionary{{"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingOn"}}},
      {"ZEPUtilitySavePPDKeywords", true}};
  // The matching line names no save flag at all, so this also fixes the default: false is sent
  // rather than the key being left out.
  const platform::Dictionary wrappedSilentOff{
      {"ZEPCommandParam",
       platform::Dictionary{{"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingOff"}}},
      {"ZEPUtilitySavePPDKeywords", false}};
  const struct {
    const char* line;
    const char* method;
    // A bare {} expects a default Value, for methods without an argument, whereas
    // platform::Dictionary{} expects a dictionary with no entries. An empty file list must
    // likewise become an empty array, not an array holding one empty text. In the saveAccountID
    // row the save flag stays the text "1", unlike the boolean of the wrapped requests.
    platform::Value argument;
  } cases[] = {
      {"ZEPUtilityCleaning ZEPUtilityCleaningGroupType=G", "cleaning",
       platform::Dictionary{{"ZEPUtilityCleaningGroupType", "G"}}},
      {"ZEPUtilityAgitation", "agitation", platform::Dictionary{}},
      {"ZEPUtilityResetInkCounter ZEPUtilityResetInkCounterGroupType=ZEPUtilityResetInkCounter_All",
       "resetInkCounter",
       platform::Dictionary{
           {"ZEPUtilityResetInkCounterGroupType", "ZEPUtilityResetInkCounter_All"}}},
      {"ZEPUtilitySetSilentMode ZEPUtilitySetSilentSetting=1 ZEPUtilitySavePPDKeywords=1",
       "setSilentMode", wrappedSilentOn},
      {"ZEPUtilitySetSilentMode ZEPUtilitySetSilentSetting=0", "setSilentMode", wrappedSilentOff},
      {"ZEPUtilityHeadAlignment ZEPUtilityHeadAlignmentType=T ZEPUtilitySavePPDKeywords=0",
       "headAlignment",
       platform::Dictionary{
           {"ZEPCommandParam", platform::Dictionary{{"ZEPUtilityHeadAlignmentType", "T"}}},
           {"ZEPUtilitySavePPDKeywords", false}}},
      {"ZEPUtilitySetHeadAlignment A=1", "setHeadAlignment", platform::Dictionary{{"A", "1"}}},
      {"ZEPUtilityPowerOff", "powerOff", {}},
      {"ZEPUtilityUpdateSetting", "updatePrinterStatus", {}},
      {"ZEPUtilityUpdatePrinterStatus", "updatePrinterStatus", {}},
      {"ReportLevels", "updateInkLevel", {}},
      {"ZEPUtilityUpdateInkLevel", "updateInkLevel", {}},
      {"PrintSelfTestPage", "nozzleCheck", platform::Dictionary{}},
      {"ZEPUtilitySavePPDKeywords KLVQUTILSilentMode=2", "savePPDKeywords",
       platform::Dictionary{{"KLVQUTILSilentMode", "2"}}},
      {"ZEPUtilityDeleteFile ZEPUtilityFileUUIDs=a,b", "deleteFile", platform::Array{"a", "b"}},
      {"ZEPUtilityDeleteFile ZEPUtilityFileUUIDs=", "deleteFile", platform::Array{}},
      {"ZEPUtilityUpdatePPD", "updatePPD", {}},
      {"ZEPUtilityMaintenance", "updateDriverSetting", {}},
      {"ZEPUtilitySaveAccountID ZEPUtilityUserName=ana ZEPUtilityAccountID=1,2 "
       "ZEPUtilitySavePPDKeywords=1",
       "saveAccountID",
       platform::Dictionary{{"ZEPUtilityUserName", "ana"},
                            {"ZEPUtilityAccountID", platform::Array{"1", "2"}},
                            {"ZEPUtilitySavePPDKeywords", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandFile parsed = parseCommandFile(file(std::string(c.line) + "\n"));
    ASSERT_FALSE(parsed.error) << *parsed.error;
    // The user "ana" matches the name in the saveAccountID row, which would otherwise be refused.
    const RequestOrError mapped = managerRequestFor(parsed.commands.at(0), "ana");
    // Must stop the test here on failure, as the next lines dereference the request.
    ASSERT_TRUE(mapped.request) << mapped.error;
    EXPECT_EQ(mapped.request->method, c.method);
    EXPECT_EQ(mapped.request->argument, c.argument);
  }
}

// Covers a name that differs from the job's user and a name that is missing; both must be refused,
// so leaving the field out is no way round the comparison.
TEST(CommandFile, AccountIDsAreSavedOnlyForTheJobsOwnUser) {
  for (const char* line : {"ZEPUtilitySaveAccountID ZEPUtilityUserName=bob ZEPUtilityAccountID=1",
                           "ZEPUtilitySaveAccountID ZEPUtilityAccountID=1"}) {
    const CommandFile parsed = parseCommandFile(file(std::string(line) + "\n"));
    // The file itself parses: the refusal comes from managerRequestFor, which is the step that is
    // given the job's user.
    ASSERT_FALSE(parsed.error);
    const RequestOrError mapped = managerRequestFor(parsed.commands.at(0), "ana");
    EXPECT_FALSE(mapped.request) << line;
    // A refusal has to carry a text, so that the caller has something to report.
    EXPECT_FALSE(mapped.error.empty());
  }
}

}  // namespace
}  // namespace orderpress2
