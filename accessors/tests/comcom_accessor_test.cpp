// The command-table accessor over the sample model 352 and variants of its
// tables.
#include <gtest/gtest.h>

#include <cstring>

#include "accessors/accessor_status.h"
#include "accessors/comcom_accessor_interface.h"
#include "model352_fixture.h"

namespace accessorstest {
namespace {

using namespace accessors;

// ---- the fixture PPD and installed tables -------------------------------------------

struct AvailableCase {
  std::int16_t item;
  // The values alone, without the leading count that a ValueList keeps in element 0.
  std::vector<std::int16_t> expected;
};

// One accessor answers all the cases in turn, so a rule that fires for one item must not spill
// into the next. Most rules compare values inside one list: paper 51, for example, goes only
// because 55 is there too.
TEST_F(Model352, AvailableValuesApplyEveryRemovalRule) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  // Confirms that the factory picked the command-table class for this PPD. Later tests static_cast
  // to that class without checking.
  ASSERT_NE(dynamic_cast<ComComAccessorInterface*>(accessor.get()), nullptr);
  const AvailableCase cases[] = {
      // the PPD's media choices, in PPD order (automatic duplex exists: nothing removed)
      {kItemMediaType, {0, 50, 51, 28, 31, 32}},
      // 58 and 59 (model up to 463), the trailing custom size, 51 beside 55, 148 beside 15
      {kItemPaperSize, {1, 3, 13, 15, 20, 46, 47, 52, 55, 192}},
      {kItemHalftone, {2560, 2595}},  // 3072 and 2816 go
      {kItemDuplexPrinting, {0, 2}},  // 1 goes
      {kItemSpecialMode, {0}},        // 1 and 2 go
      {kItemPrintQuality, {0, 5, 10, 15}},
      {68, {0, 51}},
      {111, {30}},
      {kItemMediaIDs, {}},  // the model lists none
      {999, {}},            // an item the model does not have
  };
  for (const auto& c : cases) {
    // A fresh zeroed list per case keeps a previous answer from passing as the current one.
    ValueList list{};
    // An empty answer is still a success: the media-ID item and the unknown item 999 both return
    // kAccessorNoErr with a count of 0. Callers have to look at the count, not the status. The
    // flags argument may be null.
    EXPECT_EQ(accessor->GetAvailableValues(c.item, list, nullptr), kAccessorNoErr) << c.item;
    EXPECT_EQ(values(list), c.expected) << "item " << c.item;
  }
  // With a flags list given, it is filled in parallel to the values: the same count in element 0,
  // then one 0 for each paper size.
  ValueList sizes{}, flags{};
  ASSERT_EQ(accessor->GetAvailableValues(kItemPaperSize, sizes, flags), kAccessorNoErr);
  EXPECT_EQ(flags[0], sizes[0]);
  EXPECT_EQ(values(flags), std::vector<std::int16_t>(sizes[0], 0));
}

TEST_F(Model352, DefaultValues) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  // Defaults are looked up separately from the available values: kItemMediaIDs has default 50 here
  // although its list of available values is empty.
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {kItemMediaType, 0},     {kItemPrintQuality, 5}, {kItemPaperSize, 3},
      {kItemMediaSupply, 27},  {kItemMarginType, 0},   {kItemHalftone, 2560},
      {kItemResolutionY, 600}, {kItemMediaIDs, 50},    {kItemPostcardContentsMedia, 50},
  };
  for (const auto& [item, expected] : cases) {
    // -99 is none of the expected defaults, so an output that was never written shows up as a
    // mismatch.
    std::int16_t value = -99;
    EXPECT_EQ(accessor->GetDefaultValue(item, &value), kAccessorNoErr) << item;
    EXPECT_EQ(value, expected) << "item " << item;
  }
  // An unknown item is treated differently here than by GetAvailableValues: it has its own status,
  // and the caller's variable keeps its old content.
  std::int16_t value = -99;
  EXPECT_EQ(accessor->GetDefaultValue(999, &value), kAccessorNoDefault);
  EXPECT_EQ(value, -99);
}

struct MenuLinkCase {
  const char* name;
  std::int16_t media, cartridge, margin;  // -1: not given
  // The item the user has just changed, and the item whose permitted values are asked for.
  std::int16_t changed, required;
  std::vector<std::int16_t> expected;
  // The default under the same settings. In each of these cases it is also a member of the
  // expected list.
  std::int16_t expectedDefault;
};

// Each case puts the same question twice, once for the list and once for the default, so the two
// calls are held to the same settings and the same pair of items. Media 50, for instance, permits
// qualities 0, 5, 10 and 15 with default 10, while media 0 permits 5 and 10 with default 5.
TEST_F(Model352, MenuLinks) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  const MenuLinkCase cases[] = {
      {"photoMediaQualities", 50, -1, -1, kItemMediaType, kItemPrintQuality, {0, 5, 10, 15}, 10},
      {"plainQualities", 0, -1, -1, kItemMediaType, kItemPrintQuality, {5, 10}, 5},
      // the cartridge changes: gray scale below it takes its default, which narrows media
      {"cartridgeNarrowsMedia", 50, 2, -1, kItemCartridge, kItemMediaType, {0, 51}, 0},
      // no changed item: the pairing table names margin type for quality
      {"pairedChangedItem", 50, -1, 1, kItemNone, kItemPrintQuality, {0, 5, 10, 15}, 10},
      // a changed print purpose counts as a changed margin type
      {"borderlessSizes", 50, -1, 1, 92, kItemPaperSize, {3, 13, 52, 55}, 3},
      {"firstMediaElement", 50, -1, -1, kItemMediaType, 1001, {0}, 0},
      {"clearCoat", 0, -1, -1, kItemMediaType, kItemClearCoatArea, {0}, 0},
  };
  for (const auto& c : cases) {
    // The vector holds pointers, and a slot left null means that the setting is not given. The
    // pointers lead into the case table, which outlives both calls.
    SettingsVector settings{};
    // The test is for >= 0 because 0 is a real setting (plain paper); only -1 stands for "not
    // given".
    if (c.media >= 0) settings[kSlotMediaType] = &c.media;
    if (c.cartridge >= 0) settings[kSlotCartridge] = &c.cartridge;
    if (c.margin >= 0) settings[kSlotMarginType] = &c.margin;
    ValueList list{};
    EXPECT_EQ(accessor->GetMenuLinkInfo(settings, c.changed, c.required, list), kAccessorNoErr)
        << c.name;
    EXPECT_EQ(values(list), c.expected) << c.name;
    std::int16_t value = -99;
    EXPECT_EQ(accessor->GetMenuLinkInfoDefault(settings, c.changed, c.required, &value),
              kAccessorNoErr)
        << c.name;
    EXPECT_EQ(value, c.expectedDefault) << c.name;
  }
}

TEST_F(Model352, MediaByCartridge) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  ValueList list{};
  // The query takes just a cartridge, no settings vector, and answers with the media usable with
  // it.
  ASSERT_EQ(accessor->GetAvailableMediaByCartridge(4, list), kAccessorNoErr);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{0, 50, 28}));
}

TEST_F(Model352, SuppliesMediaAndPaper) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  ValueList media{}, papers{};
  tagQKPaperSize paper{};
  // One call fills three outputs: the media of the supply, its paper sizes and its custom-size
  // limits.
  ASSERT_EQ(accessor->GetMediaSupplyInfo(28, media, papers, &paper), kAccessorNoErr);
  EXPECT_EQ(values(media), (std::vector<std::int16_t>{0, 50, 51, 28}));
  EXPECT_EQ(values(papers), (std::vector<std::int16_t>{3, 13, 148}));
  EXPECT_EQ(paper.customMinWidth, 8900);
  EXPECT_EQ(paper.customMaxHeight, 67600);

  // The same buffers are passed again, so the limits checked next must have been overwritten by
  // the answer for supply 26.
  ASSERT_EQ(accessor->GetMediaSupplyInfo(26, media, papers, &paper), kAccessorNoErr);
  EXPECT_EQ(paper.customMaxWidth, 12700) << "the supply's own custom-size limits";

  // Neither start value is an expected answer, so both outputs must really be written.
  std::int16_t defaultMedia = -1, defaultPaper = -1;
  EXPECT_EQ(accessor->GetMediaSupplyInfoDefault(26, &defaultMedia, &defaultPaper), kAccessorNoErr);
  EXPECT_EQ(defaultMedia, 31);
  EXPECT_EQ(defaultPaper, 192);
  // A supply without an entry has its own status, distinct from the one GetDefaultValue gives for
  // an unknown item.
  EXPECT_EQ(accessor->GetMediaSupplyInfoDefault(99, &defaultMedia, &defaultPaper),
            kAccessorNoSupplyDefault);

  // This list is not thinned like the one from GetAvailableValues: 51 stays although 55 is
  // present.
  ASSERT_EQ(accessor->GetPaperSizeListForMediaSupply(27, papers), kAccessorNoErr);
  EXPECT_EQ(values(papers), (std::vector<std::int16_t>{1, 3, 13, 15, 20, 46, 47, 51, 52, 55}));
  // The papers list is reused from here on. Each answer is shorter than the one before it, so the
  // count has to be rewritten along with the values.
  ASSERT_EQ(accessor->GetMediaInfo(50, papers, &paper), kAccessorNoErr);
  EXPECT_EQ(values(papers), (std::vector<std::int16_t>{3, 13, 15}));
  ASSERT_EQ(accessor->GetDuplexAutoInfo(papers, &paper), kAccessorNoErr);
  EXPECT_EQ(values(papers), (std::vector<std::int16_t>{3, 13}));

  // The pair (1, 3) selects one media and one quality together, here photo media 50 with quality
  // 10.
  std::int16_t groupMedia = -1, groupQuality = -1;
  ASSERT_EQ(accessor->GetMediaGroupInfo(1, 3, &groupMedia, &groupQuality), kAccessorNoErr);
  EXPECT_EQ(groupMedia, 50);
  EXPECT_EQ(groupQuality, 10);

  std::int16_t bin = -1;
  ASSERT_EQ(accessor->GetTOLMSupplyCmdInfo(28, &bin), kAccessorNoErr);
  EXPECT_EQ(bin, 2);

  tagQKPaperSize limits{};
  ASSERT_EQ(accessor->GetPrinterSupportUserDefSize(&limits), kAccessorNoErr);
  EXPECT_EQ(limits.customMinHeight, 12700);
  tagQKPaperSize tray{};
  ASSERT_EQ(accessor->GetDiscTrayInfo(&tray), kAccessorNoErr);
  EXPECT_EQ(tray.trayForm.trayValue, 1);
  EXPECT_EQ(tray.trayForm.values[0], 12000);
}

// With the switch at 0, supply 28 lists media 0, 50, 51 and 28; with the switch at 1, media 28 is
// gone. The switch therefore has to be set before asking, and lists obtained earlier no longer
// describe the current state.
TEST_F(Model352, TableSwitchDropsMediaAndEmptiesTheCache) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  ValueList list{};
  // Asks for a list first, so that the switch is changed on an accessor that has already answered
  // a query.
  ASSERT_EQ(accessor->GetAvailableValues(kItemHalftone, list, nullptr), kAccessorNoErr);
  accessor->SetTableSwitchInfo(1);
  EXPECT_EQ(accessor->GetLPQKDEVICE2()->tableSwitch, 1);
  ValueList media{}, papers{};
  // The custom-size output may be null when only the lists are wanted.
  ASSERT_EQ(accessor->GetMediaSupplyInfo(28, media, papers, nullptr), kAccessorNoErr);
  EXPECT_EQ(values(media), (std::vector<std::int16_t>{0, 50, 51}));
}

TEST_F(Model352, Margins) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  // The accessor hands out a pointer to its own record instead of filling one of the caller's; the
  // test reads through it and never frees it.
  tagQKPaperSize* paper = nullptr;
  ASSERT_EQ(accessor->GetEnumMargin(21000, 29700, 0, 3, 0, 27, 0, 0, 0, 0, 0, &paper),
            kAccessorNoErr);
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(paper->topMargin, 300);
  // Printable size is the page less the margins on both sides: 21000 - 600 = 20400 wide. In
  // height, 800 goes for top and bottom together, 300 of it at the top.
  EXPECT_EQ(paper->printableWidth, 21000 - 600);
  EXPECT_EQ(paper->printableHeight, 29700 - 800);
  // Only the eighth argument differs from the first call; 1 asks for borderless printing. The top
  // margin then turns negative, so the print area reaches past the paper's edge.
  ASSERT_EQ(accessor->GetEnumMargin(21000, 29700, 0, 3, 0, 27, 0, 1, 0, 0, 0, &paper),
            kAccessorNoErr);
  EXPECT_EQ(paper->topMargin, -300) << "borderless";
  // A custom size outside the limits has no margins.
  EXPECT_EQ(accessor->GetEnumMargin(90000, 29700, 0, 256, 0, 27, 0, 0, 0, 0, 0, &paper),
            kCommandtablesNoMatch);

  PMRect margin{};
  // The last argument is the amount of extension. Amount 3 gives a row's values unchanged, since a
  // side is scaled by amount / 3.
  ASSERT_EQ(accessor->GetOverMargin(0, 3, 0, 0, 3, &margin), kAccessorNoErr);
  EXPECT_EQ(margin.left, 250);
  EXPECT_EQ(margin.right, 250);
  EXPECT_EQ(margin.top, 300);
  EXPECT_EQ(margin.bottom, 350);
  // Amount 6 doubles the row: the left side of 200 becomes 200 * 6 / 3 = 400.
  ASSERT_EQ(accessor->GetOverMargin(0, 20, 0, 0, 6, &margin), kAccessorNoErr);
  EXPECT_EQ(margin.left, 400) << "the general row, scaled by item 50";

  // A negative side is passed on as it stands, not scaled.
  platform::Value tables = installedTables();
  // Index 1 is the general row, the one paper size 20 used above. The reference leads into the
  // local copy of the tables, so the edit has to come before writeVariant writes them out.
  platform::Value& general = (*at(at(at(tables, "Tables"), "CT352"), "OverMargins").asArray())[1];
  general.asDictionary()->set("Left", -1);
  auto leftMinusOne = accessorFor(writeVariant("over-margin-left", &tables));
  ASSERT_NE(leftMinusOne, nullptr);
  // Two amounts are needed to tell "not scaled" from "scaled by one": at 3 the sides are -1, 200,
  // 250 and 300, and at 6 they are -1, 400, 500 and 600. A scaled left side would be -2 at amount
  // 6.
  for (const std::int16_t amount : {3, 6}) {
    ASSERT_EQ(leftMinusOne->GetOverMargin(0, 20, 0, 0, amount, &margin), kAccessorNoErr) << amount;
    EXPECT_EQ(margin.left, -1) << amount;
    EXPECT_EQ(margin.right, 200 * amount / 3) << amount;
    EXPECT_EQ(margin.top, 250 * amount / 3) << amount;
    EXPECT_EQ(margin.bottom, 300 * amount / 3) << amount;
  }
}

TEST_F(Model352, ProfilesAndEscapeCommands) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  // Settings are passed by address and null means not given, so the same two variables serve both
  // lookups below.
  std::int16_t media = 50, quality = 10;
  char name[kProfileNameBufferSize] = {};
  ASSERT_EQ(accessor->GetProfileInfoC(&media, &quality, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, kModel, name),
            kAccessorNoErr);
  EXPECT_STREQ(name, "Sample352_Photo.icc");
  std::int16_t type = -1;
  // Changing the variable is enough to ask about plain paper, because the next call gets its
  // address again.
  media = 0;
  ASSERT_EQ(accessor->GetProfileType(&media, &quality, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, kModel, &type),
            kAccessorNoErr);
  EXPECT_EQ(type, 0) << "plain paper has only the general profile";

  // The array has the full list capacity because the call is not told how long it is.
  ListName names[kProfileListCapacity] = {};
  std::int16_t count = 0;
  ASSERT_EQ(accessor->GetProfileInfoList(names, &count), kAccessorNoErr);
  // Stops the test on a wrong count, since the next check reads the third name.
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(names[2], "Sample352_Matte.icc");
  // The lookup by name leads back to the same type 0 that plain paper got through its settings.
  EXPECT_EQ(accessor->GetProfileTypeByName("Sample352_General.icc", &type), kAccessorNoErr);
  EXPECT_EQ(type, 0);

  // This call loads the record that the following getters show, so it has to come first.
  ASSERT_EQ(accessor->GetESCCOMMAND(0), kAccessorNoErr);
  ASSERT_NE(accessor->GetEscCommand(), nullptr);
  EXPECT_EQ(accessor->GetLPQKPARM()->word14, 2560);
  EXPECT_EQ(accessor->GetLPQKPARM()->resolutionX, 300) << "device record media 0, quality 0";
}

// These operations fail with a status and do not crash or pretend to have an answer, so code that
// works through the common interface must be ready for kAccessorFailed.
TEST_F(Model352, OperationsTheCommandTablesDoNotOffer) {
  auto accessor = accessorFor(fixturePPD());
  ASSERT_NE(accessor, nullptr);
  std::int16_t value = 0;
  PMRect margin{};
  EXPECT_EQ(accessor->GetEjectInfo(0, &value), kAccessorFailed);
  EXPECT_EQ(accessor->GetOverSizeMargin(1, &margin), kAccessorFailed);
  EXPECT_EQ(accessor->GetTOLMEjectCmdInfo(0, &value), kAccessorFailed);
  // Room for one name is enough because the call fails. It still resets the count from 5 to 0, so
  // a caller that ignores the status sees an empty list.
  ListName names[1];
  std::int16_t count = 5;
  EXPECT_EQ(accessor->GetProfileInfoByMedia(50, names, &count), kAccessorFailed);
  EXPECT_EQ(count, 0);

  // Pairs of a media and the category that element 1002 gives for it. Categories differ even
  // between media of similar numbers: 27 is in 1010 and 31 in 1012.
  const std::pair<std::int16_t, std::int16_t> elements[] = {
      {50, 1003}, {40, 1005}, {27, 1010}, {31, 1012}, {0, 1001}, {80, 1015}, {8, 1009}};
  for (const auto& [media, category] : elements) {
    value = -99;
    EXPECT_EQ(accessor->GetMediaElement(media, 1002, &value), kAccessorNoErr);
    EXPECT_EQ(value, category) << "media " << media;
  }
  // The two misses differ. An unknown media leaves the variable alone, while element 1004 of the
  // known media 50 writes -1. Callers should therefore preset the variable before asking.
  value = -99;
  accessor->GetMediaElement(99, 1002, &value);
  EXPECT_EQ(value, -99);
  accessor->GetMediaElement(50, 1004, &value);
  EXPECT_EQ(value, -1);
}

// ---- variants of the tables ----------------------------------------------------------

TEST_F(Model352, FormatGates) {
  // The three formats fall between the gates: 4 is below all of them, 11 has passed 7 but not 12,
  // and 18 has passed 14 but not 19.
  for (int format : {4, 11, 18}) {
    platform::Value tables = installedTables();
    at(at(at(tables, "Tables"), "CT352"), "FormatType") = platform::Value(format);
    auto accessor = accessorFor(writeVariant("format" + std::to_string(format), &tables));
    ASSERT_NE(accessor, nullptr);
    SCOPED_TRACE(format);
    std::int16_t media = -5, quality = -5;
    PMRect margin{};
    ValueList list{};
    std::int16_t value = 0;
    // Below format 5 the group and over-margin queries are refused, and the margin is set to -1
    // instead of being left alone. The default of item 43 reports no error but answers -1.
    if (format < 5) {
      EXPECT_EQ(accessor->GetMediaGroupInfo(1, 3, &media, &quality), kAccessorTableFormatTooOld);
      EXPECT_EQ(accessor->GetOverMargin(0, 3, 0, 0, 3, &margin), kAccessorTableFormatTooOld);
      EXPECT_EQ(margin.left, -1.0);
      EXPECT_EQ(accessor->GetDefaultValue(43, &value), kAccessorNoErr);
      EXPECT_EQ(value, -1);
    }
    // Both list outputs share one buffer because only the status is of interest here.
    EXPECT_EQ(accessor->GetMediaSupplyInfo(27, list, list, nullptr),
              format < 7 ? kAccessorTableFormatTooOld : kAccessorNoErr);
    // The model-wide media-ID list needs format 12: below it, empty and no default.
    value = 0;
    // A feature too new for the table format is not an error for this query: the status stays good
    // and -1 says there is no default.
    EXPECT_EQ(accessor->GetDefaultValue(kItemMediaIDs, &value), kAccessorNoErr);
    EXPECT_EQ(value, format < 12 ? -1 : 50);
    ValueList modelLists{};
    // Item 69 behaves the same way: below format 14 the list is empty with a good status, and from
    // 14 on it holds the value 1.
    EXPECT_EQ(accessor->GetAvailableValues(69, modelLists, nullptr), kAccessorNoErr);
    EXPECT_EQ(values(modelLists),
              format < 14 ? std::vector<std::int16_t>{} : std::vector<std::int16_t>{1});
    // Clear-coat links need format 19.
    SettingsVector settings{};
    // A count planted in advance shows that the refusal empties the list rather than leaving stale
    // contents.
    list[0] = 7;
    EXPECT_EQ(accessor->GetMenuLinkInfo(settings, -1, kItemClearCoatArea, list),
              kAccessorTableFormatTooOld);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(accessor->GetMenuLinkInfoDefault(settings, -1, kItemClearCoatArea, &value),
              kAccessorTableFormatTooOld);
    EXPECT_EQ(value, -1);
    // Still refused at 18, the highest format tried, although the installed tables answer this
    // query.
    EXPECT_EQ(accessor->GetTOLMSupplyCmdInfo(27, &value), kAccessorTableFormatTooOld);
  }
}

TEST_F(Model352, WithoutAutomaticDuplexMedia37To39AreRemoved) {
  platform::Value tables = installedTables();
  platform::Value& table = at(at(tables, "Tables"), "CT352");
  platform::Value& duplex = itemEntry(table, kItemDuplexPrinting);
  // The duplex item now lacks value 2, which the installed tables offer; without it the model
  // counts as having no automatic duplex.
  at(duplex, "All") = intList({0, 1});
  (*at(duplex, "Rules").asArray())[0] = platform::Value(
      platform::Dictionary{{"Values", intList({0})}, {"Default", platform::Value(0)}});
  // Media reach the caller by two routes, the PPD's choices and the supply's own list. Both get 37
  // to 39 here, because the removal has to work on each of them.
  platform::Value& supply = at(at(table, "Supplies"), "27");
  at(supply, "Media") = intList({0, 37, 38, 39, 50});
  const auto ppd = writeVariant("noDuplex", &tables, nullptr,
                                "*KLVQMediaType 0/Plain: \"\"\n*KLVQMediaType 37/A: \"\"\n"
                                "*KLVQMediaType 38/B: \"\"\n*KLVQMediaType 39/C: \"\"\n"
                                "*KLVQMediaType 50/Photo: \"\"\n");
  auto accessor = accessorFor(ppd);
  ASSERT_NE(accessor, nullptr);
  ValueList list{}, papers{};
  ASSERT_EQ(accessor->GetAvailableValues(kItemMediaType, list, nullptr), kAccessorNoErr);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{0, 50}));
  // The supply list started as 0, 37, 38, 39, 50 and loses the same three media as the PPD's list.
  ASSERT_EQ(accessor->GetMediaSupplyInfo(27, list, papers, nullptr), kAccessorNoErr);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{0, 50}));
}

TEST_F(Model352, MediaChoicesThatAreNotPlainIDsAreSkipped) {
  // Only whole decimal numbers that fit 16 bits count as media IDs: "Glossy" is no number, 40000
  // exceeds 32767 and "12abc" has trailing letters. "050" is accepted and read as 50.
  const auto ppd = writeVariant("choices", nullptr, nullptr,
                                "*KLVQMediaType 0/Plain: \"\"\n*KLVQMediaType Glossy/Glossy: \"\"\n"
                                "*KLVQMediaType 40000/Big: \"\"\n*KLVQMediaType 12abc/Mixed: \"\"\n"
                                "*KLVQMediaType 050/Photo: \"\"\n");
  // A variant written without tables has none beside its PPD, so the installed ones are copied
  // there unchanged.
  fs::copy_file(installed_ / "Commandtables2.plist",
                root_.path() / "variants/choices/Commandtables2.plist");
  auto accessor = accessorFor(ppd);
  ASSERT_NE(accessor, nullptr);
  ValueList list{};
  ASSERT_EQ(accessor->GetAvailableValues(kItemMediaType, list, nullptr), kAccessorNoErr);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{0, 50}));
}

// A value list holds kValueListCapacity (3,361) values. The queue's media
// list comes from the PPD's choices, which may be more: then the list is
// refused (written empty), not cut. Media IDs from 100 on, so that the
// removal of media 37 to 39 never applies.
TEST_F(Model352, MediaListsLongerThanAValueListAreRefused) {
  struct Case {
    int choices;
    int status;
  };
  // The pair sits exactly on the limit: 3,361 choices fill the list, and one more is refused.
  for (const Case& c : {Case{3361, kAccessorNoErr}, Case{3362, kAccessorCapacityExceeded}}) {
    std::string choices;
    // IDs run from 100 to 100 + choices - 1, so 3,361 choices end at 3460, well within 16 bits.
    for (int id = 100; id < 100 + c.choices; ++id)
      choices += "*KLVQMediaType " + std::to_string(id) + "/M: \"\"\n";
    const platform::Value tables = installedTables();
    auto accessor =
        accessorFor(writeVariant("choices" + std::to_string(c.choices), &tables, nullptr, choices));
    ASSERT_NE(accessor, nullptr);
    // Filled with -7 so that untouched elements can be told from written ones.
    std::vector<std::int16_t> list(kValueListElements, -7);
    ASSERT_EQ(accessor->GetAvailableValues(kItemMediaType, list.data(), nullptr), c.status)
        << c.choices;
    // On refusal only the count is written. The -7 in element 1 shows that no value was copied
    // before the limit was noticed.
    if (c.status != kAccessorNoErr) {
      EXPECT_EQ(list[0], 0) << c.choices;
      EXPECT_EQ(list[1], -7) << c.choices;
      continue;
    }
    // Must hold before the last value is read by this count as an index.
    ASSERT_EQ(list[0], c.choices);
    EXPECT_EQ(list[1], 100);
    EXPECT_EQ(list[c.choices], 100 + c.choices - 1);
  }
}

// A profile list holds kProfileListCapacity (255) names: tables that list
// more are refused and nothing is written.
TEST_F(Model352, ProfileListsLongerThanTheListAreRefused) {
  struct Case {
    int names;
    int status;
  };
  // 255 names fill the list to its last element, and 256 is the first length that is refused.
  for (const Case& c : {Case{255, kAccessorNoErr}, Case{256, kAccessorCapacityExceeded}}) {
    platform::Value tables = installedTables();
    platform::Array list;
    for (int i = 0; i < c.names; ++i) list.emplace_back("N" + std::to_string(i) + ".icc");
    at(at(at(at(tables, "Tables"), "CT352"), "Profiles"), "List") = platform::Value(list);
    auto accessor = accessorFor(writeVariant("profiles" + std::to_string(c.names), &tables));
    ASSERT_NE(accessor, nullptr);
    std::vector<ListName> names(kProfileListCapacity);
    // Known filler in each name makes a partial write visible after a refusal.
    for (auto& name : names) std::memset(name, 'y', sizeof name);
    std::int16_t count = -7;
    ASSERT_EQ(accessor->GetProfileInfoList(names.data(), &count), c.status) << c.names;
    // Unlike a refused value list, whose count becomes 0, a refused profile list leaves even the
    // count as it was. The caller must check the status before using it.
    if (c.status != kAccessorNoErr) {
      EXPECT_EQ(count, -7);
      EXPECT_EQ(names[0][0], 'y');
      continue;
    }
    ASSERT_EQ(count, c.names);
    EXPECT_STREQ(names[0], "N0.icc");
    EXPECT_STREQ(names[254], "N254.icc");
  }
}

// Item 45 is given the values 0, 1 and 2 through an added model list, and 1 is filtered from the
// answer. The rule belongs to the accessor, since the tables do list the value.
TEST_F(Model352, Item45LosesValueOne) {
  platform::Value tables = installedTables();
  platform::Value& table = at(at(tables, "Tables"), "CT352");
  at(table, "ModelLists")
      .asArray()
      ->push_back(platform::Value(
          platform::Dictionary{{"Item", platform::Value(45)}, {"Values", intList({0, 1, 2})}}));
  auto accessor = accessorFor(writeVariant("item45", &tables));
  ASSERT_NE(accessor, nullptr);
  ValueList list{};
  ASSERT_EQ(accessor->GetAvailableValues(45, list, nullptr), kAccessorNoErr);
  EXPECT_EQ(values(list), (std::vector<std::int16_t>{0, 2}));
}

TEST_F(Model352, CacheFlagDecidesWhetherAvailableValuesAreKept) {
  // The same steps run with the cache on and off; only the answer after the file has changed may
  // differ.
  for (unsigned char flag : {1, 0}) {
    platform::Value tables = installedTables();
    const auto ppd = writeVariant("cache" + std::to_string(flag), &tables);
    auto accessor = accessorFor(ppd);
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(accessor->cacheFlag(), 1) << "set by a successful Initialize";
    // Set before the first query, so that it already governs whether that answer is kept.
    static_cast<ComComAccessorInterface&>(*accessor).setCacheFlag(flag);
    ValueList list{};
    ASSERT_EQ(accessor->GetAvailableValues(68, list, nullptr), kAccessorNoErr);
    EXPECT_EQ(values(list), (std::vector<std::int16_t>{0, 51}));
    // The tables change on disk: a kept cache still answers what it read.
    for (platform::Value& entry : *at(at(at(tables, "Tables"), "CT352"), "ModelLists").asArray()) {
      // Item 68 shrinks from 0, 51 to 51 alone, so old and new answers cannot be confused.
      if (entry["Item"].intValue() == 68) at(entry, "Values") = intList({51});
    }
    const fs::path file = ppd.parent_path() / "Commandtables2.plist";
    ASSERT_TRUE(platform::writePropertyListFile(file, tables).ok());
    // Moves the file time clearly forward, so that the rewrite is seen as a change even if both
    // writes fall within one tick of the file system's clock.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    ASSERT_EQ(accessor->GetAvailableValues(68, list, nullptr), kAccessorNoErr);
    EXPECT_EQ(values(list),
              flag == 1 ? (std::vector<std::int16_t>{0, 51}) : (std::vector<std::int16_t>{51}))
        << "cache flag " << int(flag);
    // Dropping the kept answers makes the next query read the tables again, whatever the flag
    // says.
    static_cast<ComComAccessorInterface&>(*accessor).ResetAvailableValues();
    ASSERT_EQ(accessor->GetAvailableValues(68, list, nullptr), kAccessorNoErr);
    EXPECT_EQ(values(list), (std::vector<std::int16_t>{51}));
  }
}

TEST_F(Model352, NameDataWithoutSwitchingKeepsTheSwitchAtZero) {
  platform::Value tables = installedTables();
  platform::Value& nameData = at(at(tables, "NameData"), "352");
  // The value is passed through as it stands: GetDefaultQKNameData answers with this -1.
  at(nameData, "Result") = platform::Value(-1);
  at(nameData, "SwitchEnable") = platform::Value(0);
  auto accessor = accessorFor(writeVariant("noSwitch", &tables));
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->GetDefaultQKNameData(), -1);
  // The request is ignored without an error because the name data does not enable switching. With
  // the installed tables the same call sets the switch to 1.
  accessor->SetTableSwitchInfo(1);
  EXPECT_EQ(accessor->GetLPQKDEVICE2()->tableSwitch, 0);
}

TEST_F(Model352, ProfileNamesThatDoNotFitAreRefusedNotCut) {
  platform::Value tables = installedTables();
  platform::Value& profiles = at(at(at(tables, "Tables"), "CT352"), "Profiles");
  // 150 characters exceed the buffer for a single profile name, and the 70 used below exceed one
  // entry of the name list. Each limit is tested through its own call.
  const std::string longName(150, 'p');
  at((*at(profiles, "Rules").asArray())[0], "Specific") = platform::Value(longName);
  (*at(profiles, "List").asArray())[1] = platform::Value(std::string(70, 'q'));
  auto accessor = accessorFor(writeVariant("longNames", &tables));
  ASSERT_NE(accessor, nullptr);
  std::int16_t media = 50;
  char name[kProfileNameBufferSize];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(accessor->GetProfileInfoC(&media, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, kModel, name),
            kAccessorFailed);
  // The buffer keeps its filler, so no shortened name can be mistaken for a real profile.
  EXPECT_EQ(name[0], 'x');
  ListName names[kProfileListCapacity];
  std::memset(names, 'y', sizeof names);
  std::int16_t count = 0;
  // One name that does not fit refuses the whole list. It is the second entry, yet not even the
  // first is written.
  EXPECT_EQ(accessor->GetProfileInfoList(names, &count), kAccessorFailed);
  EXPECT_EQ(names[0][0], 'y');
}

TEST_F(Model352, PaperSize45AsksMarginsForMedia24) {
  platform::Value tables = installedTables();
  platform::Array& margins = *at(at(at(tables, "Tables"), "CT352"), "Margins").asArray();
  // The added row applies to media 24 only and is placed at the front, ahead of the installed
  // rows. Its top margin of 111 marks it when it is chosen.
  margins.insert(margins.begin(),
                 platform::Value(platform::Dictionary{
                     {"When", platform::Value(platform::Dictionary{{"1", intList({24})}})},
                     {"Top", platform::Value(111)},
                     {"Left", platform::Value(0)},
                     {"Right", platform::Value(0)},
                     {"Bottom", platform::Value(0)}}));
  auto accessor = accessorFor(writeVariant("size45", &tables));
  ASSERT_NE(accessor, nullptr);
  tagQKPaperSize* paper = nullptr;
  // The caller passes media 50, but paper size 45 makes the lookup use media 24, so the added row
  // answers.
  ASSERT_EQ(accessor->GetEnumMargin(10000, 14800, 0, 45, 50, 27, 0, 0, 0, 0, 0, &paper),
            kAccessorNoErr);
  EXPECT_EQ(paper->topMargin, 111);
  // The same call with paper size 3 keeps media 50, misses the added row and gets the installed
  // margin of 300.
  ASSERT_EQ(accessor->GetEnumMargin(10000, 14800, 0, 3, 50, 27, 0, 0, 0, 0, 0, &paper),
            kAccessorNoErr);
  EXPECT_EQ(paper->topMargin, 300);
}

TEST_F(Model352, TableSwitchComesFromThePPDsDefaultChoice) {
  const struct {
    const char* name;
    // Changes the PPD's text in place, before the accessor reads it.
    std::function<void(std::string&)> edit;
    long expected;
  } cases[] = {
      {"defaultOne",
       [](std::string& ppd) {
         const std::string from = "*DefaultKLVQTableSwitchInfo: 0";
         ppd.replace(ppd.find(from), from.size(), "*DefaultKLVQTableSwitchInfo: 1");
       },
       1},
      {"noOption",
       [](std::string& ppd) {
         // The erased stretch runs from the start of the OpenUI line through the line break after
         // CloseUI, so the option disappears whole. With no option to read, the switch is 0.
         const std::string last = "*CloseUI: *KLVQTableSwitchInfo\n";
         const auto begin = ppd.find("*OpenUI *KLVQTableSwitchInfo");
         ppd.erase(begin, ppd.find(last) + last.size() - begin);
       },
       0},
  };
  for (const auto& c : cases) {
    const fs::path ppd = writeVariant(c.name, nullptr);
    fs::copy_file(installed_ / "Commandtables2.plist", ppd.parent_path() / "Commandtables2.plist");
    std::string text = suitetest::readTextFile(ppd);
    c.edit(text);
    // Must be on disk before the accessor is created, since the switch is checked right after
    // creation without a further call.
    suitetest::writeTextFile(ppd, text);
    auto accessor = accessorFor(ppd);
    ASSERT_NE(accessor, nullptr) << c.name;
    EXPECT_EQ(accessor->GetLPQKDEVICE2()->tableSwitch, c.expected) << c.name;
  }
}

TEST_F(Model352, MissingOrCorruptTablesGiveTheComponentsStatus) {
  // Breaks off inside the dictionary, so it cannot be parsed as a property list.
  const std::string corrupt = "<?xml version=\"1.0\"?><plist><dict><key>Kind</key>";
  // A null pointer stands for "write no tables file". The cast gives both list elements the same
  // type, which the loop needs to deduce its own.
  for (const std::string* raw : {static_cast<const std::string*>(nullptr), &corrupt}) {
    auto accessor = accessorFor(writeVariant(raw == nullptr ? "missing" : "corrupt", nullptr, raw));
    ASSERT_NE(accessor, nullptr) << "locating the tables does not read them";
    ValueList list{};
    // A missing file and an unreadable one give the same status, so callers cannot tell them
    // apart.
    EXPECT_EQ(accessor->GetAvailableValues(kItemHalftone, list, nullptr), kCommandtablesNoTable);
    std::int16_t value = 0;
    EXPECT_EQ(accessor->GetDefaultValue(kItemMediaType, &value), kCommandtablesNoTable);
    EXPECT_EQ(accessor->GetDefaultQKNameData(), kCommandtablesNoTable);
    // The first media element category is answered even when the query fails.
    SettingsVector settings{};
    // Here an error status and a usable list come together: the list holds the single value 0
    // despite the failure.
    EXPECT_EQ(accessor->GetMenuLinkInfo(settings, -1, kItemFirstMediaElement, list),
              kCommandtablesNoTable);
    EXPECT_EQ(values(list), std::vector<std::int16_t>{0});
  }
}

TEST(CommandTableAccessor, UnknownModelWithoutPPDHasNoTables) {
  suitetest::TempRoot root;
  // Creation succeeds even for a model nobody knows. The lack of tables shows first as a null path
  // and then as the status of a query.
  auto accessor = CommonAccessorFactory::newInstance(9999, nullptr, 0);
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->GetLPQKPARM()->nameTablePath, nullptr);
  ValueList list{};
  EXPECT_EQ(accessor->GetAvailableValues(kItemMediaType, list, nullptr), kCommandtablesNoTable);
  // An image alone does not select the media database.
  unsigned char image[4] = {};
  // The returned owner is a temporary that lasts until the end of this statement, so its raw
  // pointer is used only inside the check.
  EXPECT_NE(dynamic_cast<ComComAccessorInterface*>(
                CommonAccessorFactory::newInstance(9999, nullptr, 0, image, 4).get()),
            nullptr);
}

}  // namespace
}  // namespace accessorstest
