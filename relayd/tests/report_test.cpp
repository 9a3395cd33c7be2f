/*
 * Checks which report lines pass the filter, how their prefix is built, where they are cut and how
 * attached data is written. The configuration and the sinks outlive a single test, so the fixture
 * saves the one and registers its own sink in the other. Tests set a configuration, report
 * something and then look at lines_, or format a line directly with STReportFormatLine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "st/Exception.h"
#include "st/Log.h"

namespace relayd {
namespace {

// Collects the lines of the report writer under a chosen configuration and
// restores the previous one afterwards.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = STReportCurrentConfiguration();
    sink_ = STReportAddSink([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this, so it must be gone before the fixture is destroyed.
    STReportRemoveSink(sink_);
    STReportConfigure(previous_);
  }
  std::vector<std::string> lines_;

 private:
  STReportConfiguration previous_;
  int sink_ = 0;
};

TEST_F(ReportTest, InitialFilterDropsPacketDebugAndPassesErrors) {
  STReportConfigure(STReportConfiguration{});
  ReportDebug(kReportCodeCom, 4, "dropped %d", 1);
  EXPECT_TRUE(lines_.empty());
  EXPECT_FALSE(STReportPasses(kReportCodeCom, kReportDebug, 4));

  ASSERT_TRUE(STReportPasses(1, kReportError, 0));
  ReportEx(1, kReportError, nullptr, "kept %s", "here");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], ::testing::MatchesRegex(
                             "\\[[0-9][0-9]:[0-9][0-9]:[0-9][0-9]:[0-9][0-9][0-9]\\] kept here\n"));
}

// MatchesRegex compares the whole line, so the case without flags also proves that there is no
// prefix. Known codes show a name padded to five characters, others five hex digits (0x123 becomes
// C00123), and code and type share one pair of brackets.
TEST_F(ReportTest, PrefixFieldsFollowTheFormatFlags) {
  struct Case {
    std::uint32_t flags;
    std::uint32_t code;
    std::uint32_t type;
    const char* pattern;
  } cases[] = {
      {0, 1, kReportInfo, "msg\n"},
      {kReportFormatCode, kReportCodeCom, kReportInfo, "\\[CSTCom\\] msg\n"},
      {kReportFormatCode, kReportCodeSupport, kReportInfo, "\\[CST   \\] msg\n"},
      {kReportFormatCode | kReportFormatType, 0x123, kReportWarning, "\\[C00123 w\\] msg\n"},
      {kReportFormatType, 1, kReportDebug, "\\[d\\] msg\n"},
      {kReportFormatProcess, 1, kReportError, "\\[P00000000[0-9a-f]{8}\\] msg\n"},
  };
  for (const Case& c : cases) {
    STReportConfiguration configuration;
    configuration.formatFlags = c.flags;
    STReportConfigure(configuration);
    EXPECT_THAT(STReportFormatLine(c.code, c.type, "msg"), ::testing::MatchesRegex(c.pattern))
        << c.flags;
  }
}

// The limit includes the prefix but not the newline: the 15 characters of the time prefix leave
// that much less room for the text.
TEST_F(ReportTest, LongLinesAreCutTo253CharactersAndANewline) {
  STReportConfigure(STReportConfiguration{});
  const std::string longText(400, 'x');
  const std::string line = STReportFormatLine(1, kReportError, "%s", longText.c_str());
  EXPECT_EQ(line.size(), kReportLineLimit + 1);
  EXPECT_EQ(line.back(), '\n');
}

TEST_F(ReportTest, AttachedDataBecomesAHexLine) {
  STReportConfiguration configuration;
  configuration.formatFlags = 0;
  // Equal to the level reported below: the maximum itself still passes.
  configuration.maximumLevel = 5;
  configuration.codeMask = kReportCodeCom;
  configuration.typeMask = kReportDebug;
  STReportConfigure(configuration);
  const std::uint8_t bytes[] = {0x4E, 0x00};
  ReportDebugData(kReportCodeCom, 5, STBlob(bytes, 2), "Packet Data. Length: %lu", 2ul);
  EXPECT_THAT(lines_, ::testing::ElementsAre("Packet Data. Length: 2\n", "4E00\n"));
}

// The exception must come before any sink has received a line.
TEST_F(ReportTest, InvalidTypeIsRefused) {
  EXPECT_THROW(ReportEx(1, 3, nullptr, "x"), STException);
  EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace relayd
