// What the media-database back end reads from media tables that hold more
// than the sample model's: supplies with driver limits, paper sizes that fit
// a roll, automatic duplex and disc-tray answers, long tag and eject lists.
#include <gtest/gtest.h>

#include <string>

#include "mediadb/new_accessor.h"
#include "mediadb_fixture.h"

namespace mediadbtest {
namespace {

using Additions = std::vector<std::pair<std::string, std::string>>;

TEST_F(MediaDatabaseTest, WidensOnlyRollSuppliesToTheDriversLimits) {
  struct Case {
    std::int16_t supply;
    long minWidth, maxWidth, minHeight, maxHeight;
  };
  const Case cases[] = {
      {72, 10000, 111760, 12700, 1800000},  // roll 1: the driver's smaller minimum width
      {70, 20320, 43180, 12700, 60960},     // the sheet feeder keeps its own limits
  };
  auto accessor = byFiles();
  for (const Case& c : cases) {
    auto media = valueList(), papers = valueList();
    tagQKPaperSize paper{};
    ASSERT_EQ(accessor->GetDriverMediaSupplyInfo(c.supply, media.data(), papers.data(), &paper), 0)
        << c.supply;
    EXPECT_EQ(paper.customMinWidth, c.minWidth) << c.supply;
    EXPECT_EQ(paper.customMaxWidth, c.maxWidth) << c.supply;
    EXPECT_EQ(paper.customMinHeight, c.minHeight) << c.supply;
    EXPECT_EQ(paper.customMaxHeight, c.maxHeight) << c.supply;
    EXPECT_EQ(accessor->GetDriverMediaSupplyInfo(c.supply, media.data(), papers.data(), nullptr), 0)
        << c.supply;
  }
}

TEST_F(MediaDatabaseTest, TellsWhetherAPaperSizeFitsARoll) {
  // A4 (size 3) is 21000 x 29700; the over-size margins of roll output are
  // 300 at the top and at the bottom. No roll is as wide as A4 (its width's
  // roll stays as it was); roll 19 (297 mm) is as wide as A4 is long.
  struct Case {
    const char* what;
    Additions tables;
    unsigned char fits;
  };
  const std::string supplies = "table 1047 all channels=5";
  const std::string limits = "table 1048 first channels=5 element=4 count=4";
  const Case cases[] = {
      // The sample tables: roll 1 lists A4, roll 2 does not.
      {"roll 1 lists A4", {}, 1},
      {"roll 2 lists A4 too", {{supplies, "  73 : 10 3 2\n"}}, 1},
      {"roll 1 is just long enough", {{limits, "  72 : 20320 21000 12700 30300\n"}}, 1},
      {"roll 1 is too short for the margins", {{limits, "  72 : 20320 21000 12700 30299\n"}}, 0},
      {"roll 1 is too narrow", {{limits, "  72 : 20320 20999 12700 1800000\n"}}, 0},
  };
  for (const Case& c : cases) {
    useTables(c.tables);
    auto accessor = byFiles();
    std::int16_t width = -1, length = -1;
    unsigned char fits = 9;
    EXPECT_EQ(accessor->GetPaperSizeInfo(3, &width, &length, &fits), 0) << c.what;
    EXPECT_EQ(width, -1) << c.what;
    EXPECT_EQ(length, 19) << c.what;
    EXPECT_EQ(fits, c.fits) << c.what;
  }
  // A size without paper-size information.
  auto accessor = byFiles();
  std::int16_t width = -1, length = -1;
  unsigned char fits = 9;
  EXPECT_EQ(accessor->GetPaperSizeInfo(13, &width, &length, &fits), -2044);
  EXPECT_EQ(fits, 9);
}

TEST_F(MediaDatabaseTest, AnswersAutomaticDuplexAndTheDiscTrayOnlyFromTheirTables) {
  {
    auto accessor = byFiles();
    auto papers = valueList();
    EXPECT_EQ(accessor->GetDuplexAutoInfo(papers.data(), nullptr), -2029);
    tagQKPaperSize paper{};
    paper.trayForm.trayValue = 7;
    EXPECT_EQ(accessor->GetDiscTrayInfo(&paper), -2021);
    EXPECT_EQ(paper.trayForm.trayValue, 7);
  }
  struct Case {
    std::int16_t trayValue;
    std::int16_t expectedTray;
    std::int64_t firstValue;
  };
  for (const Case& c : {Case{1, 1, 5800}, Case{10, 7, 0}}) {  // 10: no disc tray
    useTables({{"",
                "table 1055 all\n  : 10 3 1\n  : 10 5 2\n  : 10 7 0\n"
                "table 1029 first channels=40 element=4 count=17\n  1 : " +
                    std::to_string(c.trayValue) + " 5800 11800 4500 0 0 0 0 0 0 0 0 0 0 0 0 0\n"}});
    auto accessor = byFiles();
    auto papers = valueList();
    ASSERT_EQ(accessor->GetDuplexAutoInfo(papers.data(), nullptr), 0);
    EXPECT_EQ(values(papers), (std::vector<std::int16_t>{3, 5}));
    tagQKPaperSize paper{};
    paper.trayForm.trayValue = 7;
    ASSERT_EQ(accessor->GetDiscTrayInfo(&paper), 0) << c.trayValue;
    EXPECT_EQ(paper.trayForm.trayValue, c.expectedTray);
    EXPECT_EQ(paper.trayForm.values[0], c.firstValue);
  }
}

TEST_F(MediaDatabaseTest, ReadsEveryTagAndEjectValueTheTablesHold) {
  // Tags 4 to 30 come before the sample's three, so tag 3 is the thirtieth;
  // rolls 1 and 2 eject six and five values.
  std::string tags;
  for (int tag = 4; tag <= 30; ++tag)
    tags += "  : " + std::to_string(tag) + " " + std::to_string(tag * 10) + "\n";
  useTables({{"table 1064 all element=4 count=2", tags},
             {"table 1084 all channels=5",
              "  72 : 123 4 2\n  72 : 123 5 2\n  72 : 123 6 2\n"
              "  73 : 123 6 2\n  73 : 123 5 2\n  73 : 123 2 2\n"}});
  auto accessor = byFiles();
  struct Tag {
    std::int16_t tag;
    int status;
    unsigned int value;
  };
  for (const Tag& t : {Tag{3, 0, 1}, Tag{30, 0, 300}, Tag{1, 0, 611}, Tag{31, -1, 5}}) {
    unsigned int value = 5;
    EXPECT_EQ(accessor->GetTOLMTagInfo(t.tag, &value), t.status) << t.tag;
    EXPECT_EQ(value, t.value) << t.tag;
  }
  struct Eject {
    std::int16_t supply;
    std::vector<std::int16_t> values;
  };
  for (const Eject& e :
       {Eject{72, {4, 5, 6, 1, 2, 3}}, Eject{73, {6, 5, 2, 3, 1}}, Eject{71, {5, 6, 1, 2, 3}}}) {
    auto list = valueList();
    ASSERT_EQ(accessor->GetEjectInfo(e.supply, list.data()), 0) << e.supply;
    EXPECT_EQ(values(list), e.values) << e.supply;
  }
}

TEST_F(MediaDatabaseTest, KeepsDuplexMediaOnlyWithAutomaticDuplex) {
  // A queue whose PPD offers media 37 to 39; they stay when duplex
  // printing (item 38) lists 2 anywhere in its list.
  struct Case {
    const char* what;
    std::string duplexValues;
    std::vector<std::int16_t> media;
  };
  const Case cases[] = {
      {"no automatic duplex", "", {10}},
      {"automatic duplex", "  : 38 2 1\n", {10, 37, 38, 39}},
      {"automatic duplex listed seventh",
       "  : 38 3 1\n  : 38 4 1\n  : 38 5 1\n  : 38 6 1\n  : 38 7 1\n  : 38 8 1\n  : 38 2 1\n",
       {10, 37, 38, 39}},
  };
  const fs::path ppdPath = ppdWithChoices(root_.path(), {10, 37, 38, 39});
  for (const Case& c : cases) {
    useTables({{"table 1001 all", c.duplexValues}});
    ppd_file_t* ppd = platform::ppd::openFile(ppdPath.c_str());
    ASSERT_NE(ppd, nullptr);
    {
      auto accessor = CommonAccessorFactory::newInstance(kModel, ppd);
      ASSERT_TRUE(accessor) << c.what;
      auto list = valueList();
      ASSERT_EQ(accessor->GetAvailableValues(accessors::kItemMediaType, list.data(), nullptr), 0)
          << c.what;
      EXPECT_EQ(values(list), c.media) << c.what;
    }
    platform::ppd::close(ppd);
  }
}

TEST_F(MediaDatabaseTest, RotatesOnlyAChangedPaperSizeThatAsksForIt) {
  // Paper sizes 3 and 5 are the sizes of item 101.
  struct Case {
    std::int16_t changed, paperSize, value;
  };
  auto accessor = byFiles();
  // A changed item of -1 stands for the item paired with rotation: the size.
  for (const Case& c :
       {Case{10, 3, 0}, Case{10, 5, 0}, Case{10, 7, 10}, Case{-1, 3, 0}, Case{1, 3, 10}}) {
    accessors::SettingsVector settings{};
    settings[accessors::kSlotPaperSize] = &c.paperSize;
    auto list = valueList();
    EXPECT_EQ(accessor->GetMenuLinkInfo(settings, c.changed, 49, list.data()), 0);
    EXPECT_EQ(values(list), std::vector<std::int16_t>{c.value}) << c.changed << " " << c.paperSize;
    std::int16_t value = -9;
    EXPECT_EQ(accessor->GetMenuLinkInfoDefault(settings, c.changed, 49, &value), 0);
    EXPECT_EQ(value, c.value) << c.changed << " " << c.paperSize;
  }
}

}  // namespace
}  // namespace mediadbtest
