// "PPD:" update lines: what the scheduler reads back from each line must be
// exactly the one keyword and value that were written.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suitetest/stderr_capture.h>
#include <unistd.h>

#include <string>

#include "printercore/ppd.h"
#include "printercore/status.h"

namespace {

// Reads a line as the scheduler does: the text after "PPD:" through
// cupsParseOptions.
std::vector<std::pair<std::string, std::string>> readBack(const std::string& line) {
  // rfind() with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(line.rfind("PPD: ", 0), 0u);
  // Four characters drop "PPD:" and leave the space, which cupsParseOptions skips.
  std::string message = line.substr(4);
  if (!message.empty() && message.back() == '\n') message.pop_back();
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(message.c_str(), 0, &options);
  std::vector<std::pair<std::string, std::string>> result;
  // Names and values are copied into strings here because cupsFreeOptions releases the originals
  // below.
  for (int i = 0; i < count; ++i) result.emplace_back(options[i].name, options[i].value);
  cupsFreeOptions(count, options);
  return result;
}

TEST(PPDUpdateLine, EveryAcceptedValueReadsBackAsItself) {
  struct Case {
    const char* keyword;
    std::string value;
    const char* line;
  };
  // Values are quoted where cupsParseOptions would otherwise split or interpret them: blanks end a
  // value, an apostrophe opens a quotation and a brace opens a collection. Without quotes, the
  // fourth row would read back as two options and change DefaultKLVQMediaType. A backslash is
  // doubled inside the quotes, while the UTF-8 bytes of the last short value need no quotes.
  const Case cases[] = {
      {"KLVQDEVHRIInfo", "19024", "PPD: KLVQDEVHRIInfo=19024\n"},
      {"KLVQ_Key-2", "plain", "PPD: KLVQ_Key-2=plain\n"},
      {"KLVQName", "two words", "PPD: KLVQName=\"two words\"\n"},
      {"KLVQName", "a DefaultKLVQMediaType=99", "PPD: KLVQName=\"a DefaultKLVQMediaType=99\"\n"},
      {"KLVQName", "back\\slash", "PPD: KLVQName=\"back\\\\slash\"\n"},
      {"KLVQName", "it's", "PPD: KLVQName=\"it's\"\n"},
      {"KLVQName", "{x=1}", "PPD: KLVQName=\"{x=1}\"\n"},
      {"KLVQName", "", "PPD: KLVQName=\n"},
      {"KLVQName", "caf\xc3\xa9", "PPD: KLVQName=caf\xc3\xa9\n"},
      {"KLVQName", std::string(900, 'v'), nullptr},  // long, but within the line limit
  };
  for (const Case& c : cases) {
    auto line = printercore::formatPPDUpdateLine(c.keyword, c.value);
    ASSERT_TRUE(line.ok()) << c.value << ": " << line.message();
    if (c.line != nullptr) {
      EXPECT_EQ(*line, c.line);
    }
    const auto options = readBack(*line);
    // Exactly one option must come back; a second would mean that part of the value had become a
    // setting of its own.
    ASSERT_EQ(options.size(), 1u) << *line;
    EXPECT_EQ(options[0].first, c.keyword);
    EXPECT_EQ(options[0].second, c.value) << *line;
  }
}

TEST(PPDUpdateLine, RefusesWhatCouldCorruptThePPD) {
  struct Case {
    std::string keyword;
    std::string value;
  };
  // Keywords may have at most 40 characters and no blank, equals sign, asterisk or colon. A
  // newline in a value would begin a second "PPD:" line, so control characters are refused, not
  // escaped. The NUL row gives its length of 5 explicitly, as the string would otherwise end at
  // the NUL.
  const Case cases[] = {
      {"", "1"},
      {std::string(41, 'K'), "1"},
      {"KLVQ Key", "1"},
      {"KLVQKey=1 Other", "2"},
      {"*KLVQKey:", "1"},
      {"KLVQKey", "line\nPPD: Other=1"},
      {"KLVQKey", "tab\tvalue"},
      {"KLVQKey", std::string("nul\0x", 5)},
      {"KLVQKey", "del\x7f"},
      {"KLVQKey", std::string(1020, 'v')},  // the line would exceed 1023 characters
      // Stored unescaped, a quotation mark would swallow the rest of the PPD.
      {"KLVQKey", "my \"best.form"},
      {"KLVQKey", "\""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(printercore::formatPPDUpdateLine(c.keyword, c.value).ok())
        << c.keyword << "=" << c.value;
  }
  // The longest keyword is accepted, and so is the longest line.
  EXPECT_TRUE(printercore::formatPPDUpdateLine(std::string(40, 'K'), "1").ok());
  // "PPD: K=" takes 7 characters, so 1016 more make 1023 and pass, while 1017 make 1024 and fail.
  // The closing newline is not counted.
  EXPECT_TRUE(printercore::formatPPDUpdateLine("K", std::string(1023 - 7, 'v')).ok());
  EXPECT_FALSE(printercore::formatPPDUpdateLine("K", std::string(1023 - 6, 'v')).ok());
}

// This formatter always adds quotes and never escapes, so it refuses blanks, quotation marks,
// backslashes and apostrophes, some of which the plain formatter accepts. The characters +, / and
// = pass through unchanged, and the keyword is still checked.
TEST(PPDUpdateLine, QuotedValuesStandAsTheyAre) {
  auto line = printercore::formatPPDQuotedUpdateLine("KLVQPOP00", "eJzLSM3J+/KSQEAGgQEXQ==");
  ASSERT_TRUE(line.ok()) << line.message();
  EXPECT_EQ(*line, "PPD: KLVQPOP00=\"eJzLSM3J+/KSQEAGgQEXQ==\"\n");
  EXPECT_EQ(
      readBack(*line),
      (std::vector<std::pair<std::string, std::string>>{{"KLVQPOP00", "eJzLSM3J+/KSQEAGgQEXQ=="}}));
  EXPECT_TRUE(printercore::formatPPDQuotedUpdateLine("KLVQPOP01", "").ok());
  for (const char* value : {"a b", "a\"b", "a\\b", "it's", "a\nb"})
    EXPECT_FALSE(printercore::formatPPDQuotedUpdateLine("KLVQPOP00", value).ok()) << value;
  EXPECT_FALSE(printercore::formatPPDQuotedUpdateLine("KLVQ POP", "a").ok());
}

using suitetest::StandardErrorCapture;

TEST(PPDUpdateWriters, WriteOneLineOrNothing) {
  StandardErrorCapture capture;
  EXPECT_EQ(VQUtilsStoreLongValueSettingsInPPD("KLVQDEVPDRInfo", 2), kPCNoErr);
  // Zero is treated as a missing value, so this writer cannot store a 0.
  EXPECT_EQ(VQUtilsStoreLongValueSettingsInPPD("KLVQDEVPDRInfo", 0), kVQErrMissingArgument);
  EXPECT_EQ(VQUtilsStoreLongValueSettingsInPPD(nullptr, 5), kVQErrMissingArgument);
  EXPECT_EQ(VQUtilsStoreCharValueSettingsInPPD("KLVQPrinterSerialNumber", "KX 1"), kPCNoErr);
  // A value that the formatter refuses gives the same status as a null one.
  EXPECT_EQ(VQUtilsStoreCharValueSettingsInPPD("KLVQKey", "a\nb"), kVQErrMissingArgument);
  EXPECT_EQ(VQUtilsStoreCharValueSettingsInPPD("KLVQKey", nullptr), kVQErrMissingArgument);
  // Comparing the whole captured text shows that the four refused calls wrote nothing, not even
  // part of a line.
  EXPECT_EQ(capture.finish(), "PPD: KLVQDEVPDRInfo=2\nPPD: KLVQPrinterSerialNumber=\"KX 1\"\n");
}

}  // namespace
