// The media tree of the media-database back end: built lazily, one level at
// a time, failed nodes kept, unbuilt nodes tried again.
#include <gtest/gtest.h>

#include "mediadb/new_accessor.h"
#include "mediadb_fixture.h"

namespace mediadbtest {
namespace {

NewAccessor& asNew(const std::unique_ptr<CommonAccessor>& accessor) {
  return dynamic_cast<NewAccessor&>(*accessor);
}

TEST_F(MediaDatabaseTest, BuildsTheTreeOnlyAsFarAsAsked) {
  auto accessor = byFiles();
  ASSERT_TRUE(accessor);
  NewAccessor& a = asNew(accessor);
  ASSERT_EQ(a.mediaList().size(), 6u);  // the printer-setting media and the five listed
  for (const auto& media : a.mediaList()) EXPECT_EQ(media.selection, nullptr);

  const int index = a.GetMDXMediaInfo(kMatte);
  ASSERT_GE(index, 0);
  const auto& matte = a.mediaList()[static_cast<std::size_t>(index)];
  EXPECT_NE(matte.selection, nullptr);
  EXPECT_EQ(matte.list, (std::vector<std::int16_t>{0, 1}));
  ASSERT_EQ(matte.children.size(), 2u);
  EXPECT_EQ(matte.children[0].selection, nullptr);  // no deeper than asked
  EXPECT_EQ(a.GetMDXMediaInfo(kMatte), index);
  EXPECT_EQ(a.GetMDXMediaInfo(77), -1);  // not in the media list
}

TEST_F(MediaDatabaseTest, KeepsAFailedNodeAndRetriesAnUnbuiltOne) {
  // The glossy media without colour modes: its query fails once, then the
  // node answers with an empty list.
  const fs::path folder =
      variant("00000000011B", [](platform::Value& v) { v.asDictionary()->erase("ColorModes"); });
  auto accessor = byFiles(folder);
  ASSERT_TRUE(accessor);
  NewAccessor& a = asNew(accessor);
  EXPECT_EQ(a.GetMDXMediaInfo(kGlossy), -3002);
  const int index = a.GetMDXMediaInfo(kGlossy);
  ASSERT_GE(index, 0);
  EXPECT_TRUE(a.mediaList()[static_cast<std::size_t>(index)].list.empty());

  // Empty colour modes: -3003 the first time.
  const fs::path empty = variant("000000000129", [](platform::Value& v) {
    v.asDictionary()->set("ColorModes",
                          platform::Dictionary{{"Default", -1}, {"List", platform::Array{}}});
  });
  auto second = byFiles(empty);
  EXPECT_EQ(asNew(second).GetMDXMediaInfo(kMatte), -3003);

  // A media whose MDX is missing stays unbuilt and is looked up again.
  const fs::path missing = variant("0000000000CC", [](platform::Value&) {});
  fs::remove(missing / "00000000-0000-0000-0000-0000000000CC.mdx");
  auto third = byFiles(missing);
  ASSERT_TRUE(third);
  NewAccessor& t = asNew(third);
  EXPECT_EQ(t.GetMDXMediaInfo(kFineArt), -1);
  for (const auto& media : t.mediaList())
    if (media.id == kFineArt) {
      EXPECT_EQ(media.selection, nullptr);
    }
}

TEST_F(MediaDatabaseTest, FindsMediaByTheirIdentities) {
  auto accessor = byFiles(kPrinter611);
  ASSERT_TRUE(accessor);
  NewAccessor& a = asNew(accessor);
  accessors::ListName keyword{};
  ASSERT_EQ(a.GetTOLMIDOfComComID(1000, keyword), 0);  // the canvas, by the header's list
  EXPECT_STREQ(keyword, "custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de");
  std::int16_t id = -1;
  ASSERT_EQ(a.GetComComIDOfTOLMID(&id, keyword), 0);
  EXPECT_EQ(id, 1000);
  EXPECT_EQ(a.GetTOLMIDOfComComID(999, keyword), -3001);

  // With a PPD only its pairs count.
  auto queue = byPPD();
  ASSERT_TRUE(queue);
  EXPECT_EQ(asNew(queue).GetTOLMIDOfComComID(1000, keyword), -3001);
  ASSERT_EQ(asNew(queue).GetTOLMIDOfComComID(kGlossy, keyword), 0);
  EXPECT_STREQ(keyword, "custom-media-type-kelvo-00000000-0000-0000-0000-00000000011B");
}

TEST_F(MediaDatabaseTest, StartsWithAnEmptyDeviceRecord) {
  auto accessor = byFiles();
  QKDEVICE2* device = accessor->GetLPQKDEVICE2();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->marker, -1);
  EXPECT_EQ(device->tableSwitch, 0);
  EXPECT_EQ(accessor->GetLPQKNAMEINFO(), nullptr);
  EXPECT_EQ(accessor->cacheFlag(), 1);
}

}  // namespace
}  // namespace mediadbtest
