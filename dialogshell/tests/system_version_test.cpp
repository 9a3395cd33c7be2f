// System version tests against the emulated system version and a PPD's
// recorded version.
#include <gtest/gtest.h>

#include "dialogshell/shell_helpers.h"
#include "platform/core/system.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace {

class SystemVersion : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so that an emulated version never outlives its test.
  void TearDown() override { platform::resetOSVersion(); }
};

// Runs every version function on every row. 11.0.0 passes all the "or later" tests, because the
// major number counts first, but neither of the exact ones; 10.7.5 still counts as exactly 10.7.
TEST_F(SystemVersion, EachTestAnswersForItsMinorVersion) {
  using Test = bool (*)();
  // The order here fixes the meaning of Row::expected; a test added or moved needs the same change
  // in every row.
  const std::pair<const char*, Test> tests[] = {
      {"106+", RunningOn106OrLater},   {"107+", RunningOn107OrLater},
      {"107", RunningOn107},           {"109+", RunningOn109OrLater},
      {"109", RunningOn109},           {"1010+", RunningOn1010OrLater},
      {"1012+", RunningOn1012OrLater}, {"1015+", RunningOn1015OrLater},
  };
  struct Row {
    platform::OSVersion version;
    std::vector<bool> expected;  // in the order of tests
  };
  const Row rows[] = {
      {{10, 5, 8}, {false, false, false, false, false, false, false, false}},
      {{10, 6, 0}, {true, false, false, false, false, false, false, false}},
      {{10, 7, 5}, {true, true, true, false, false, false, false, false}},  // patch skipped
      {{10, 9, 0}, {true, true, false, true, true, false, false, false}},
      {{10, 12, 6}, {true, true, false, true, false, true, true, false}},
      {{10, 15, 0}, {true, true, false, true, false, true, true, true}},
      {{11, 0, 0}, {true, true, false, true, false, true, true, true}},
  };
  for (const auto& row : rows) {
    platform::setOSVersion(row.version);
    // expected[i] is not checked for its range, so each row needs one entry for every test.
    for (std::size_t i = 0; i < std::size(tests); ++i) {
      EXPECT_EQ(tests[i].second(), row.expected[i])
          << tests[i].first << " on " << row.version.toString();
    }
  }
}

// The question is put to the PPD's record, so each case must give the same answer under both
// running versions.
TEST_F(SystemVersion, WithPPDComparesTheRecordedVersionNotTheRunningOne) {
  suitetest::TempRoot root;
  // The part all cases share; only the record line appended to it differs.
  const std::string head =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KLVQ352.ppd\"\n"
      "*ModelName: \"Kelvo KLV-L6200\"\n*NickName: \"Kelvo KLV-L6200\"\n"
      "*ShortNickName: \"KLV-L6200\"\n*Manufacturer: \"Kelvo\"\n*Product: \"(KLV-L6200)\"\n";
  // The comparison is with 10.9: a recorded 10.8.5 is older and 10.14.6 is newer, also with the
  // leading "v". A record that is missing or lacks the third part counts as unknown, which answers
  // false.
  const std::pair<const char*, bool> cases[] = {
      {"", false},  // no record: NO whatever the system
      {"*KLVQOSVer: \"10.8.5\"\n", false},
      {"*KLVQOSVer: \"10.9.0\"\n", true},
      {"*KLVQOSVer: \"v10.14.6\"\n", true},
      {"*KLVQOSVer: \"10.9\"\n", false},  // not three parts
  };
  // A running 10.5.0 would fail a 10.9 test itself, so a true answer there can only come from the
  // record.
  for (const platform::OSVersion running : {platform::OSVersion{10, 5, 0}, platform::OSVersion{}}) {
    platform::setOSVersion(running);
    for (const auto& [record, expected] : cases) {
      const auto path = root.path() / "version.ppd";
      suitetest::writeTextFile(path, head + record);
      platform::ppd::File ppd = platform::ppd::open(path.c_str());
      // A null PPD also answers false, as the last check shows, so a failed open would otherwise
      // pass unnoticed in the rows that expect false.
      ASSERT_NE(ppd, nullptr) << record;
      EXPECT_EQ(RunningOn109OrLaterWithPPD(ppd.get()), expected) << record;
    }
  }
  EXPECT_FALSE(RunningOn109OrLaterWithPPD(nullptr));
}

}  // namespace
