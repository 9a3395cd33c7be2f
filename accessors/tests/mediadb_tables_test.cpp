// The media-database back end's questions that the model's media tables
// answer: rolls, output types, command values, margins, supply defaults and
// the parameter record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "mediadb_fixture.h"

namespace mediadbtest {
namespace {

// One question to the accessor with the answer it must give. A question that yields a single value
// fills only the default and expects an empty list; a defaultValue of -9 is the test's own preset
// and means the call must leave the default unwritten.
struct ListCase {
  const char* what;
  // Takes the accessor, the list buffer and the address of the default, so calls with different
  // signatures fit one table.
  std::function<int(CommonAccessor&, std::int16_t*, std::int16_t*)> ask;
  int status;
  std::vector<std::int16_t> list;
  std::int16_t defaultValue;
};

TEST_F(MediaDatabaseTest, ReadsRollsOutputTypesAndCommandValues) {
  auto accessor = byFiles();
  ASSERT_TRUE(accessor);
  const ListCase cases[] = {
      {"roll widths of roll 1",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         return a.GetRollWidthInfoForMediaSupply(72, l, d);
       },
       0,
       {3, 6, 256},
       3},
      {"the automatic roll works on roll 1",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         // Supply 71 must give the same widths and default as supply 72 above, not a list of its
         // own.
         return a.GetRollWidthInfoForMediaSupply(71, l, d);
       },
       0,
       {3, 6, 256},
       3},
      {"a sheet feeder has no roll widths",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         return a.GetRollWidthInfoForMediaSupply(70, l, d);
       },
       -3008,
       {},
       -9},
      {"roll widths of borderless roll output",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         return a.GetRollWidthInfoForMargin(2, 1, l, d);
       },
       0,
       {3, 6, 19},  // table 1063, margin type 1: the rolls 3, 6 and 19
       3},
      {"no roll widths for sheet output",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         // The first argument is the output type, 1 for sheets and 2 for rolls. Sheets are no
         // error: the status is 0, the list is empty and the default stays unwritten.
         return a.GetRollWidthInfoForMargin(1, 1, l, d);
       },
       0,
       {},
       -9},
      {"output types of bordered printing",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         return a.GetOutputTypeInfoForMargin(0, l, d);
       },
       0,
       {1, 2},
       1},
      {"output types of borderless printing",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         return a.GetOutputTypeInfoForMargin(1, l, d);
       },
       0,
       {2},
       2},
      {"supply command of roll 2",
       [](CommonAccessor& a, std::int16_t*, std::int16_t* d) {
         return a.GetTOLMSupplyCmdInfo(73, d);
       },
       0,
       {},
       3},
      {"eject command of eject value 3",
       [](CommonAccessor& a, std::int16_t*, std::int16_t* d) {
         return a.GetTOLMEjectCmdInfo(3, d);
       },
       0,
       {},
       18},
      {"default media and paper of roll 1",
       [](CommonAccessor& a, std::int16_t* l, std::int16_t* d) {
         // The list starts with its count. This call answers one media value, not a list, so the
         // count is set by hand and the value goes to l[1]; values() then reads a list of one. The
         // default receives the paper size, 256.
         l[0] = 1;
         return a.GetMediaSupplyInfoDefault(72, &l[1], d);
       },
       0,
       {kPrinterSetting},
       256},
  };
  for (const ListCase& c : cases) {
    auto list = valueList();
    // A zero count makes the list read as empty when a question fails or never writes to it.
    list[0] = 0;
    std::int16_t defaultValue = -9;
    EXPECT_EQ(c.ask(*accessor, list.data(), &defaultValue), c.status) << c.what;
    EXPECT_EQ(values(list), c.list) << c.what;
    EXPECT_EQ(defaultValue, c.defaultValue) << c.what;
  }
  unsigned int tag = 0;
  ASSERT_EQ(accessor->GetTOLMTagInfo(1, &tag), 0);
  EXPECT_EQ(tag, 611u);
}

TEST_F(MediaDatabaseTest, FillsOnlyTheMarginsTheTablesAnswer) {
  auto accessor = byFiles();
  // Presetting -1 tells an answered 0 from an untouched side: right and bottom must come back as 0
  // here, so the call wrote them.
  PMRect over{-1, -1, -1, -1};
  ASSERT_EQ(accessor->GetOverMarginRoll(0, 3, 3, &over), 0);
  EXPECT_EQ(over.left, 150);
  EXPECT_EQ(over.right, 0);
  EXPECT_EQ(over.top, 150);
  EXPECT_EQ(over.bottom, 0);
  PMRect oversize{-1, -1, -1, -1};
  ASSERT_EQ(accessor->GetOverSizeMargin(1, &oversize), 0);
  EXPECT_EQ(oversize.left, 500);
  EXPECT_EQ(oversize.right, 500);
  EXPECT_EQ(oversize.top, -1);  // not answered: the caller's value stays
  EXPECT_EQ(oversize.bottom, -1);

  // Paper sizes of a margin type, and an output type it does not allow.
  const std::int16_t media = kGlossy, gray = 0, margin = 1, sheet = 1, roll = 2;
  // The vector holds pointers to the caller's values, so the constants above must outlive each
  // query. Slots not set here stay null.
  accessors::SettingsVector settings{};
  settings[accessors::kSlotMediaType] = &media;
  settings[accessors::kSlotGrayScale] = &gray;
  settings[accessors::kSlotMarginType] = &margin;
  settings[accessors::kSlotOutputType] = &roll;
  auto list = valueList();
  ASSERT_EQ(accessor->GetMenuLinkInfo(settings, -1, accessors::kItemPaperSize, list.data()), 0);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{3, 5, 7, 55}));
  std::int16_t value = 0;
  ASSERT_EQ(accessor->GetMenuLinkInfoDefault(settings, -1, accessors::kItemPaperSize, &value), 0);
  EXPECT_EQ(value, 3);
  // Borderless printing allows output type 2 only, so the same query with sheets succeeds with no
  // sizes. The buffer still holds the four sizes from before, so the count of 0 must come from
  // this call.
  settings[accessors::kSlotOutputType] = &sheet;
  ASSERT_EQ(accessor->GetMenuLinkInfo(settings, -1, accessors::kItemPaperSize, list.data()), 0);
  EXPECT_EQ(list[0], 0);
}

TEST_F(MediaDatabaseTest, FillsTheParameterRecordFromTheDeviceRecord) {
  auto accessor = byFiles();
  // The record belongs to the accessor: values written through this pointer are what GetESCCOMMAND
  // reads later, so they must be set before the call.
  QKDEVICE2* device = accessor->GetLPQKDEVICE2();
  device->mediaType = kGlossy;
  device->printQuality = 15;
  device->grayScale = 0;
  device->marginType[0] = 1;
  device->word8 = 77;
  unsigned char* parameters = reinterpret_cast<unsigned char*>(accessor->GetLPQKPARM());
  auto word = [&](std::size_t offset) {
    std::int16_t v;
    // Copying the bytes reads a 16-bit field at any offset without relying on alignment or on the
    // record's type.
    std::memcpy(&v, parameters + offset, sizeof v);
    return v;
  };
  ASSERT_EQ(accessor->GetESCCOMMAND(1), 0);
  EXPECT_EQ(word(2), kGlossy);
  EXPECT_EQ(word(90), 77);
  EXPECT_EQ(word(14), 2560);
  EXPECT_EQ(word(4), 3);
  EXPECT_EQ(word(18), 1440);  // the default resolution of quality 15
  EXPECT_EQ(word(22), 1440);

  // A media without a TOLM ID: the copied fields are there, the resolution
  // part and the fields written last are not.
  std::memset(parameters, 0x5A, 240);
  device->mediaType = 999;
  EXPECT_EQ(accessor->GetESCCOMMAND(1), -3001);
  EXPECT_EQ(word(2), 999);
  // This was overwritten by the fill, so the failing call wrote it again before it stopped.
  EXPECT_EQ(word(14), 2560);
  EXPECT_EQ(word(12), 0x5A5A);
}

}  // namespace
}  // namespace mediadbtest
