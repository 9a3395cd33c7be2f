// What the media-database back end answers for the sample model 611: menu
// links, available values and defaults, filter IDs, margins, supplies and
// profiles.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "accessors/accessor_status.h"
#include "mediadb/new_accessor.h"
#include "mediadb_fixture.h"

namespace mediadbtest {
namespace {

struct Path {
  std::optional<std::int16_t> media, quality, gray, margin, purpose;
};

accessors::SettingsVector vectorOf(const Path& p) {
  accessors::SettingsVector v{};
  auto slot = [](const std::optional<std::int16_t>& o) { return o ? &*o : nullptr; };
  v[accessors::kSlotMediaType] = slot(p.media);
  v[accessors::kSlotPrintQuality] = slot(p.quality);
  v[accessors::kSlotGrayScale] = slot(p.gray);
  v[accessors::kSlotMarginType] = slot(p.margin);
  v[accessors::kSlotPrintPurpose] = slot(p.purpose);
  return v;
}

TEST_F(MediaDatabaseTest, ResolvesMenuLinksAlongTheSettings) {
  struct Case {
    const char* what;
    Path path;
    std::int16_t changed, required;
    int listStatus;
    std::vector<std::int16_t> list;
    int defaultStatus;
    std::int16_t value;
    CommonAccessor* accessor = nullptr;  // null: the installed database
  };
  auto accessor = byFiles();
  ASSERT_TRUE(accessor);
  // The glossy media with its spot-colour purpose (database 4) numbered 1,
  // which no accessor purpose stands for.
  auto purposeOne = byFiles(variant("00000000011B", [](platform::Value& v) {
    auto list = [](platform::Value& level, const char* key) -> platform::Array& {
      return *level.asDictionary()->find(key)->asDictionary()->find("List")->asArray();
    };
    platform::Value& margin = list(list(v, "ColorModes")[0], "Borderless")[0];
    list(margin, "Purposes")[1].asDictionary()->set("ID", 1);
  }));
  ASSERT_TRUE(purposeOne);
  // Model 611 without its media tables: every margin-information query fails.
  const fs::path withoutTables = root_.path() / "install-without-tables";
  fs::copy(kInstall, withoutTables, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(tablesFileIn(withoutTables)));
  ::setenv("KELVO_INSTALL_DIR", withoutTables.c_str(), 1);
  auto noTables = byFiles();
  ASSERT_TRUE(noTables);
  const Path glossy{kGlossy, 15, 0, 1, 1};
  const Path nothingListed{kGlossy, 99, 0, 99, 99};
  const Path marginOnly{kGlossy, 99, 0, 1, 99};
  CommonAccessor* const one = purposeOne.get();
  CommonAccessor* const tablesMissing = noTables.get();
  const Case cases[] = {
      {"halftone is fixed", glossy, -1, 17, 0, {}, 0, 2600},
      {"qualities of the glossy spot path", glossy, -1, 3, 0, {15, 10, 20}, 0, 15},
      {"a changed media takes every default", {kPlain, 20, 1, 1, 4}, 1, 3, 0, {5, 0, 10}, 0, 5},
      {"gray scale 3 is looked up as mono", {kMatte, 5, 3, 0, 1}, -1, 35, 0, {0}, 0, 0},
      {"colour modes of plain paper", {kPlain, {}, {}, {}, {}}, -1, 21, 0, {0, 1}, 0, 0},
      // The default walks on with "none", which no colour-mode node has.
      {"a colour mode the media lacks", {kGlossy, 15, 1, 1, 1}, -1, 3, -3003, {}, -3001, -1},
      {"clear coat of modes 1, 2 and 4", {kGlossy, 20, 0, 1, 1}, -1, 77, 0, {4}, 0, 4},
      {"clear coat of modes 1 and 2", glossy, -1, 77, 0, {1}, 0, 1},
      {"clear coat of mode 1", {kGlossy, 10, 0, 1, 1}, -1, 77, 0, {3}, 0, 3},
      {"clear coat of mode 0", {kPlain, 5, 0, 0, 1}, -1, 77, 0, {0}, 0, 0},
      {"the map's second position", glossy, -1, 30, 0, {15}, 0, 15},
      {"the map's first position elsewhere", glossy, -1, 29, 0, {30}, 0, 30},
      {"resolutions", {kGlossy, 20, 0, 1, 1}, -1, 7, 0, {1440, 2880}, 0, 2880},
      {"supplies from the input bins", {kPlain, {}, {}, {}, {}}, -1, 5, 0, {70, 72, 73, 71}, 0, 70},
      {"the filter ID is not a menu item", glossy, -1, 1005, -3004, {}, -3004, -1},
      {"an unknown media", {77, {}, {}, {}, {}}, -1, 3, -3001, {}, -3001, -1},
      // The defaulted path: once a level takes its default, every level below
      // does too, whatever the settings say. The default query walks on past a
      // setting that is not listed, with none, and fails at the next node.
      {"margin type not listed", nothingListed, -1, 7, -3003, {}, -3001, -1},
      {"changed gray scale: margin and below default", nothingListed, 21, 7, 0, {1440}, 0, 1440},
      {"changed margin type: purpose and below default", marginOnly, 35, 7, 0, {1440}, 0, 1440},
      {"changed purpose: only the quality defaults", marginOnly, 92, 7, -3003, {}, -3001, -1},
      // Database purpose 1 has no accessor ID: listed as -1, a node never built.
      {"purposes of database 1 and 0", glossy, -1, 92, 0, {1, -1}, 0, 1, one},
      {"the translated purpose leads on", glossy, -1, 3, 0, {15, 10, 20}, 0, 15, one},
      {"untranslated purpose", {kGlossy, 15, 0, 1, -1}, -1, 3, -3001, {}, -3001, -1, one},
      {"unlisted purpose: on to -1, no further", marginOnly, -1, 3, -3003, {}, -3001, -1, one},
      // Paper sizes come from the media tables' margin information of the
      // margin type: for borderless (1) the sizes 3 (flag 1), 5, 7 and 55
      // (flag 2); the proposal is the last size with flag 1. When that query
      // fails, the list passes its status on (-2000: no tables file) and the
      // proposal is -1 with status -1, as it is when the walk went on with
      // margin type "none" (-1), which no margin information has.
      {"paper sizes of borderless printing", glossy, -1, 10, 0, {3, 5, 7, 55}, 0, 3},
      {"paper sizes without media tables", glossy, -1, 10, -2000, {}, -1, -1, tablesMissing},
      {"paper sizes of an unlisted margin type", nothingListed, -1, 10, -3003, {}, -1, -1},
  };
  for (const Case& c : cases) {
    CommonAccessor* const a = c.accessor != nullptr ? c.accessor : accessor.get();
    auto list = valueList();
    list[0] = 0;
    const auto settings = vectorOf(c.path);
    EXPECT_EQ(a->GetMenuLinkInfo(settings, c.changed, c.required, list.data()), c.listStatus)
        << c.what;
    EXPECT_EQ(values(list), c.list) << c.what;
    std::int16_t value = 99;
    EXPECT_EQ(a->GetMenuLinkInfoDefault(settings, c.changed, c.required, &value), c.defaultStatus)
        << c.what;
    EXPECT_EQ(value, c.value) << c.what;
  }
  // A walk over every purpose meets the untranslated one and ends there.
  auto byCartridge = valueList();
  EXPECT_EQ(purposeOne->GetAvailableMediaByCartridge(2, byCartridge.data()), -3001);
  EXPECT_EQ(byCartridge[0], 0);
}

TEST_F(MediaDatabaseTest, BuildsTheMediaListOnceWhicheverIsAskedFirst) {
  const std::vector<std::int16_t> expected = {kPrinterSetting, kPlain,   kGlossy,
                                              kMatte,          kFineArt, kPostcard};
  for (bool defaultFirst : {false, true}) {
    auto accessor = byFiles();
    ASSERT_TRUE(accessor);
    auto list = valueList();
    std::int16_t value = -1;
    if (defaultFirst) {
      ASSERT_EQ(accessor->GetDefaultValue(1, &value), 0);
      ASSERT_EQ(accessor->GetAvailableValues(1, list.data(), nullptr), 0);
    } else {
      ASSERT_EQ(accessor->GetAvailableValues(1, list.data(), nullptr), 0);
      ASSERT_EQ(accessor->GetDefaultValue(1, &value), 0);
    }
    EXPECT_EQ(value, kPrinterSetting);
    EXPECT_EQ(values(list), expected) << (defaultFirst ? "default first" : "list first");
  }
}

TEST_F(MediaDatabaseTest, AnswersAvailableValuesAndDefaults) {
  auto accessor = byFiles();
  struct Case {
    std::int16_t item;
    std::vector<std::int16_t> list;
  };
  const Case lists[] = {
      {10, {3, 5, 7, 13, 15, 55}},  // 256 dropped, 51 (with 55) and 148 (with 15) removed
      {73, {kPostcard}},
      {74, {kPostcard}},
      {111, {71, 72, 73}},
  };
  for (const Case& c : lists) {
    auto list = valueList();
    ASSERT_EQ(accessor->GetAvailableValues(c.item, list.data(), nullptr), 0) << c.item;
    EXPECT_EQ(values(list), c.list) << c.item;
  }
  struct Default {
    std::int16_t item;
    int status;
    std::int16_t value;
  };
  const Default defaults[] = {{3, 0, 10}, {17, 0, 2600}, {73, 0, 30}, {78, 0, 1}, {4, -10210, 0}};
  for (const Default& d : defaults) {
    std::int16_t value = 0;
    EXPECT_EQ(accessor->GetDefaultValue(d.item, &value), d.status) << d.item;
    EXPECT_EQ(value, d.value) << d.item;
  }
  EXPECT_EQ(accessor->GetAvailableValues(1, nullptr, nullptr), -2);
  std::int16_t element = -1;
  ASSERT_EQ(accessor->GetMediaElement(kFineArt, 1002, &element), 0);
  EXPECT_EQ(element, 1010);
  auto byCartridge = valueList();
  ASSERT_EQ(accessor->GetAvailableMediaByCartridge(2, byCartridge.data()), 0);
  EXPECT_EQ(values(byCartridge), (std::vector<std::int16_t>{kPlain}));
}

TEST_F(MediaDatabaseTest, ReadsFilterIDsAsWholeHexNumbers) {
  struct Case {
    const char* text;
    int status;
    int id;
  };
  const Case cases[] = {
      {"none", 0, 0},  {"1A2B", 0, 6699},        {"C0FFEE", 0, 12648430},    {"12G", -3002, -1},
      {"", -3002, -1}, {"1FFFFFFFF", -3002, -1}, {"7FFFFFFF", 0, 0x7FFFFFFF}};
  for (const Case& c : cases) {
    // The glossy media's quality 15 (database 3) carries the text.
    const fs::path folder = variant("00000000011B", [&](platform::Value& v) {
      platform::Array& colors =
          *v.asDictionary()->find("ColorModes")->asDictionary()->find("List")->asArray();
      for (platform::Value& color : colors)
        for (platform::Value& border :
             *color.asDictionary()->find("Borderless")->asDictionary()->find("List")->asArray())
          for (platform::Value& purpose :
               *border.asDictionary()->find("Purposes")->asDictionary()->find("List")->asArray())
            for (platform::Value& quality : *purpose.asDictionary()
                                                 ->find("Qualities")
                                                 ->asDictionary()
                                                 ->find("List")
                                                 ->asArray())
              if (quality["ID"].intValue() == 3) quality.asDictionary()->set("FilterID", c.text);
    });
    auto accessor = byFiles(folder);
    ASSERT_TRUE(accessor) << c.text;
    std::int16_t media = kGlossy, quality = 15, gray = 0, margin = 1, purpose = 1;
    int id = -1;
    EXPECT_EQ(accessor->GetAppFilterID(&media, &quality, nullptr, nullptr, nullptr, nullptr, &gray,
                                       &margin, nullptr, nullptr, nullptr, &purpose, -1, &id),
              c.status)
        << c.text;
    EXPECT_EQ(id, c.id) << c.text;
  }
}

TEST_F(MediaDatabaseTest, TreatsAQualityWithoutResolutionsAsEmpty) {
  const fs::path folder = variant("00000000011B", [](platform::Value& v) {
    platform::Array& colors =
        *v.asDictionary()->find("ColorModes")->asDictionary()->find("List")->asArray();
    for (platform::Value& color : colors)
      for (platform::Value& border :
           *color.asDictionary()->find("Borderless")->asDictionary()->find("List")->asArray())
        for (platform::Value& purpose :
             *border.asDictionary()->find("Purposes")->asDictionary()->find("List")->asArray())
          for (platform::Value& quality :
               *purpose.asDictionary()->find("Qualities")->asDictionary()->find("List")->asArray())
            quality.asDictionary()->set("Resolutions", platform::Array{});
  });
  auto accessor = byFiles(folder);
  std::int16_t media = kGlossy, quality = 15, gray = 0, margin = 1, purpose = 1;
  char name[accessors::kProfileNameBufferSize] = {};
  EXPECT_EQ(accessor->GetProfileInfoC(&media, &quality, nullptr, nullptr, &gray, &margin, nullptr,
                                      nullptr, &purpose, 0, name),
            -3003);
  auto list = valueList();
  const Path path{kGlossy, 15, 0, 1, 1};
  EXPECT_EQ(accessor->GetMenuLinkInfo(vectorOf(path), -1, accessors::kItemResolutionY, list.data()),
            -3003);
  EXPECT_EQ(list[0], 0);
}

TEST_F(MediaDatabaseTest, StretchesCustomSizesTheDriverAllows) {
  auto accessor = byFiles();
  tagQKPaperSize printer{}, driver{};
  ASSERT_EQ(accessor->GetPrinterSupportUserDefSize(&printer), 0);
  ASSERT_EQ(accessor->GetDriverSupportUserDefSize(&driver), 0);
  EXPECT_EQ(printer.customMinWidth, 20320);
  EXPECT_EQ(driver.customMinWidth, 10000);
  tagQKPaperSize* paper = nullptr;
  ASSERT_EQ(accessor->GetEnumMargin(20320, 29700, 1, 256, 0, 0, 0, 0, 0, 0, 0, &paper), 0);
  const tagQKPaperSize atLimit = *paper;
  for (bool ext : {false, true}) {
    const int status =
        ext ? accessor->GetEnumMarginExt(15000, 29700, 1, 256, 0, 0, 0, 0, 0, 0, 0, &paper)
            : accessor->GetEnumMargin(15000, 29700, 1, 256, 0, 0, 0, 0, 0, 0, 0, &paper);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(paper->paperWidth, 15000);
    EXPECT_EQ(paper->printableWidth, atLimit.printableWidth - 5320);
    EXPECT_EQ(paper->printableHeight, atLimit.printableHeight);
  }
  ASSERT_EQ(accessor->GetEnumMargin(21000, 29700, 1, 192, 0, 0, 0, 0, 0, 0, 0, &paper), 0);
  EXPECT_EQ(paper->printableWidth, 11980);
  EXPECT_EQ(paper->topMargin, 10);
}

TEST_F(MediaDatabaseTest, AnswersWhatASupplyOffers) {
  auto accessor = byFiles();
  auto media = valueList(), papers = valueList();
  ASSERT_EQ(accessor->GetMediaSupplyInfo(71, media.data(), papers.data(), nullptr), 0);
  EXPECT_EQ(values(media), (std::vector<std::int16_t>{kPrinterSetting, kPlain, kGlossy, kMatte}));
  auto roll1 = valueList();
  ASSERT_EQ(accessor->GetPaperSizeListForMediaSupply(72, roll1.data()), 0);
  EXPECT_EQ(values(papers), values(roll1));
  auto eject = valueList();
  ASSERT_EQ(accessor->GetEjectInfo(71, eject.data()), 0);
  EXPECT_EQ(values(eject), (std::vector<std::int16_t>{1, 3}));
  unsigned int tag = 12345;
  EXPECT_EQ(accessor->GetTOLMTagInfo(9999, &tag), -1);
  EXPECT_EQ(tag, 12345u);
  tagQKPaperSize limits{};
  auto artSizes = valueList();
  ASSERT_EQ(accessor->GetMediaInfo(kFineArt, artSizes.data(), &limits), 0);
  EXPECT_EQ(limits.customMaxHeight, 1500000);
  EXPECT_EQ(values(artSizes), (std::vector<std::int16_t>{3, 5, 7, 15, 55}));
  EXPECT_EQ(accessor->GetMediaInfo(kFineArt, artSizes.data(), nullptr), -2001);
}

TEST_F(MediaDatabaseTest, ListsProfilesStandardFirst) {
  auto accessor = byFiles();
  std::vector<accessors::ListName> names(accessors::kProfileListCapacity);
  std::int16_t count = 0;
  ASSERT_EQ(accessor->GetProfileInfoList(names.data(), &count), 0);
  std::vector<std::string> found(names.begin(), names.begin() + count);
  EXPECT_EQ(found, (std::vector<std::string>{"KelvoVQPrinterProfile2005.icc", "Sample611_Plain.icc",
                                             "Sample611_Glossy.icc", "Sample611_Generic.icc",
                                             "Sample611_Matte.icc", "Sample611_FineArt.icc"}));
  std::int16_t media = kGlossy, quality = 20, gray = 3, margin = 1, purpose = 1, type = -1;
  char name[accessors::kProfileNameBufferSize] = {};
  // Gray scale 3 on glossy (colour only) finds no node.
  EXPECT_EQ(accessor->GetProfileInfoC(&media, &quality, nullptr, nullptr, &gray, &margin, nullptr,
                                      nullptr, &purpose, 0, name),
            -3001);
  EXPECT_EQ(gray, 3);
  gray = 0;
  ASSERT_EQ(accessor->GetProfileType(&media, &quality, nullptr, nullptr, &gray, &margin, nullptr,
                                     nullptr, &purpose, 0, &type),
            0);
  EXPECT_EQ(type, 0);
  unsigned long long flags = 77;
  EXPECT_EQ(accessor->GetPrintPurposeOperationFlag(999, 0, 0, 1, &flags), 0);
  EXPECT_EQ(flags, 77u);
  EXPECT_EQ(accessor->GetPrintPurposeOperationFlag(kPlain, 3, 0, 1, &flags), 0);
  EXPECT_EQ(flags, 3u);  // mono plain paper: black adjustment and mono bitmap
}

// The defaults table keeps the first 50 pairs the media tables answer.
// Model 611's tables answer 17 (table 1002); 40 more (items 200 to 239, each
// with the value item + 1000) make 57, so items up to 232 (the 33rd) are kept
// and 233 on are not: they have no default (-10210) and the value is left as
// it was.
TEST_F(MediaDatabaseTest, KeepsTheFirstFiftyDefaults) {
  std::string lines;
  for (int item = 200; item < 240; ++item)
    lines += "  : " + std::to_string(item) + " " + std::to_string(item + 1000) + " 1\n";
  // After the last default (table 1001 lists item 92 too).
  useTables({{"  : 74 30 1\n  : 92 1 1", lines}});
  auto accessor = byFiles();
  ASSERT_TRUE(accessor);
  struct Case {
    std::int16_t item;
    int status;
    std::int16_t value;
  };
  const Case cases[] = {
      {92, 0, 1}, {200, 0, 1200}, {232, 0, 1232}, {233, -10210, -7}, {239, -10210, -7}};
  for (const Case& c : cases) {
    std::int16_t value = -7;
    EXPECT_EQ(accessor->GetDefaultValue(c.item, &value), c.status) << c.item;
    EXPECT_EQ(value, c.value) << c.item;
  }
}

// The full media tree the database records allow with the accessor's IDs:
// 2 colour modes x 2 margin types x 4 print purposes x 5 qualities, each
// quality with the next profile name of "P0.icc" .. "P<distinct - 1>.icc"
// (counting on from *next, round and round).
platform::Value fullTree(int* next, int distinct) {
  using platform::Array;
  using platform::Dictionary;
  auto level = [](Array list) {
    return platform::Value(Dictionary{{"Default", 0}, {"List", std::move(list)}});
  };
  Array colors;
  for (int color : {0, 1}) {
    Array margins;
    for (int margin : {0, 1}) {
      Array purposes;
      for (int purpose : {0, 2, 3, 4}) {
        Array qualities;
        for (int quality = 0; quality <= 4; ++quality) {
          const std::string profile = "P" + std::to_string((*next)++ % distinct) + ".icc";
          qualities.emplace_back(Dictionary{{"ID", quality},
                                            {"MapPosition", -1},
                                            {"Profile", profile},
                                            {"FilterID", "none"},
                                            {"DefaultResolution", 720},
                                            {"Resolutions", Array{720}},
                                            {"ClearCoatModes", Array{0}}});
        }
        purposes.emplace_back(Dictionary{
            {"ID", purpose}, {"OperationFlags", 0}, {"Qualities", level(std::move(qualities))}});
      }
      margins.emplace_back(Dictionary{{"ID", margin}, {"Purposes", level(std::move(purposes))}});
    }
    colors.emplace_back(Dictionary{{"ID", color}, {"Borderless", level(std::move(margins))}});
  }
  return level(std::move(colors));
}

// The profile list holds kProfileListCapacity (255) names: a database with
// more distinct profile names is refused as a whole and nothing is written.
// Each of model 611's six media gets the full tree (80 qualities, 480 in
// all), so the list finds exactly `distinct` names.
TEST_F(MediaDatabaseTest, RefusesMoreProfileNamesThanTheListHolds) {
  struct Case {
    int distinct;
    int status;
  };
  for (const Case& c : {Case{255, 0}, Case{256, accessors::kAccessorCapacityExceeded}}) {
    const fs::path folder = root_.path() / ("profiles-" + std::to_string(c.distinct));
    fs::create_directories(folder);
    int next = 0;
    for (const auto& entry : fs::directory_iterator(kFolder611)) {
      const fs::path file = folder / entry.path().filename();
      if (entry.path().extension() == ".tbl") continue;
      fs::copy_file(entry.path(), file);
      if (entry.path().extension() != ".mdx") continue;
      platform::Value value = platform::readPropertyListFile(file).value();
      value.asDictionary()->set("ColorModes", fullTree(&next, c.distinct));
      ASSERT_TRUE(platform::writePropertyListFile(file, value));
    }
    ASSERT_EQ(next, 6 * 80);
    auto accessor = byFiles(folder);
    ASSERT_TRUE(accessor);
    std::vector<accessors::ListName> names(accessors::kProfileListCapacity);
    for (auto& name : names) std::memset(name, 'y', sizeof name);
    std::int16_t count = -7;
    ASSERT_EQ(accessor->GetProfileInfoList(names.data(), &count), c.status) << c.distinct;
    if (c.status != 0) {
      EXPECT_EQ(count, -7);
      EXPECT_EQ(names[0][0], 'y');
      continue;
    }
    ASSERT_EQ(count, c.distinct);
    std::set<std::string> found(names.begin(), names.begin() + count);
    std::set<std::string> expected;
    for (int i = 0; i < c.distinct; ++i) expected.insert("P" + std::to_string(i) + ".icc");
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace mediadbtest
