// The paper and option queries of a print being prepared, over a PPD file
// and a scripted capability accessor.
#include <gtest/gtest.h>

#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "print_test_support.h"

namespace pagearranger {
namespace {

using printingtest::PpdFile;
using List = std::optional<std::vector<std::int64_t>>;

// Scripts the accessor by number: 5 answers the media supplies and 38 the duplex choices, with 1
// as the default of 38. A number left unscripted is refused, which the failure tests rely on.
class PrintJobQueriesTest : public printingtest::PrintFixture {
 protected:
  PrintJobQueriesTest() {
    accessor_.values[5] = {70, 7};
    accessor_.values[38] = {0, 1, 2};
    accessor_.defaults[38] = 1;
  }
};

TEST_F(PrintJobQueriesTest, SettingsValuesReadAsIntegersAndEverythingElseAsZero) {
  set("text-true", "True");
  set("text-two", "2");
  set("text-leading", "  -12abc");
  set("number", 7);
  set("real", 2.9);
  set("list", platform::Array{platform::Value(3)});
  set("dictionary", platform::Dictionary{{"a", platform::Value(3)}});
  set("data", platform::Data{'5'});
  // Text is read up to the first character that is no digit, after leading blanks and a sign, so "
  // -12abc" gives -12 and "True" gives 0. The real 2.9 is cut to 2, not rounded. The list and
  // dictionary hold a 3 and the data a '5', to show that none of them is looked into.
  const struct {
    const char* key;
    std::int32_t value;
  } cases[] = {{"text-true", 0}, {"text-two", 2}, {"text-leading", -12}, {"number", 7},
               {"real", 2},      {"list", 0},     {"dictionary", 0},     {"data", 0},
               {"absent", 0}};
  const auto q = queries();
  for (const auto& c : cases) EXPECT_EQ(q.getPrintSettingsValue(c.key), c.value) << c.key;

  // Without any print settings the answer is 0 as well, the same as for an absent key.
  EXPECT_EQ(ZEPFLPrintJobQueries(ZEPFLPrintSources{}).getPrintSettingsValue("number"), 0);
  // The mapping type and the suggestion flag have their defaults.
  EXPECT_EQ(q.pageToPaperMappingType(), platform::Value(static_cast<std::int16_t>(1)));
  EXPECT_EQ(q.paperInfoIsSuggested(), platform::Value(false));
}

TEST_F(PrintJobQueriesTest, OptionValuesFromThePpdAndTheAccessor) {
  const auto q = queries();
  // An absent optional means the key has no list at all, which is not the same as an empty list.
  const struct {
    const char* key;
    List values;
  } lists[] = {
      // A4 and A2; the unknown name and the cut-sheet variant are left out.
      {"PageSize", std::vector<std::int64_t>{3, 7}},
      {"KLVQMediaSupply", std::vector<std::int64_t>{70, 7}},
      // The PPD value conversion reads a choice without digits as 0.
      {"KLVQQuality", std::vector<std::int64_t>{2, 3, 0}},
      // The PPD's Duplex option is never listed.
      {"Duplex", std::nullopt},
      {"KLVQDuplexPrinting", std::vector<std::int64_t>{0, 1, 2}},
      {"KLVQDuplexPrintArea", std::vector<std::int64_t>{1}},
      {"KLVQAutoDuplexCheckBox", std::vector<std::int64_t>{0, 1}},
      {"KLVQNoSuchOption", std::nullopt},
  };
  for (const auto& c : lists) EXPECT_EQ(q.defValuesForKey(c.key), c.values) << c.key;

  // The default need not be the first choice: KLVQQuality lists 2, 3, 0 and defaults to 3. A key
  // that has no list has no default either.
  const struct {
    const char* key;
    std::optional<std::int64_t> value;
  } defaults[] = {
      {"PageSize", 3},           {"KLVQMediaSupply", 70},      {"KLVQQuality", 3},
      {"Duplex", std::nullopt},  {"KLVQDuplexPrinting", 1},    {"KLVQDuplexPrintArea", 1},
      {"KLVQAutoDuplexCheckBox", 0}, {"KLVQNoSuchOption", std::nullopt},
  };
  for (const auto& c : defaults) EXPECT_EQ(q.defValueForKey(c.key), c.value) << c.key;
}

TEST_F(PrintJobQueriesTest, ChoiceNumbers) {
  const auto q = queries();
  // The two yes-or-no options give 2 for "True" and 1 otherwise, even for "Other". Other keys read
  // the choice as a number: 4000000000 does not fit in 32 bits, so the result must be 64 bits
  // wide, and a choice without digits gives 0.
  const struct {
    const char* key;
    const char* choice;
    std::optional<std::int64_t> number;
  } cases[] = {
      {"KLVQThreeSidedBorderless", "True", 2}, {"KLVQThreeSidedBorderless", "False", 1},
      {"KLVQPINPrinting", "True", 2},          {"KLVQPINPrinting", "Other", 1},
      {"KLVQMediaType", "4000000000", 4000000000LL},
      {"KLVQCustomRollWidth", "91440", 91440}, {"KLVQMediaType", "plain", 0},
      {"KLVQQuality", "-3", -3},               {"KLVQQuality", "High", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(q.choiceNumberForKey(c.key, c.choice), c.number) << c.key << " " << c.choice;
}

TEST_F(PrintJobQueriesTest, CutSheetOnlyPpdListsNoPaperSize) {
  // The replacement PageSize option has cut-sheet variants only. Since those are left out of the
  // size list, nothing remains.
  PpdFile sheets(printingtest::basePpdText(R"PPD(*OpenUI *PageSize: PickOne
*DefaultPageSize: A4.Sheet
*PageSize A4.Sheet: ""
*PageSize A2.Sheet: ""
*CloseUI: *PageSize
)PPD"));
  ZEPFLPrintSources sources;
  // The sources take a plain pointer from the PpdFile, so that object has to stay alive while the
  // queries use it.
  sources.ppd = sheets.get();
  ASSERT_NE(sources.ppd, nullptr);
  // A list with nothing left is reported as no list, not as an empty one. paperNames() does not
  // filter, so it still shows the variants.
  EXPECT_EQ(ZEPFLPrintJobQueries(sources).defValuesForKey("PageSize"), std::nullopt);
  // The PPD's custom size is a choice of its own, unknown to the paper tables.
  EXPECT_EQ(ZEPFLPrintJobQueries(sources).paperNames(),
            (std::vector<std::string>{"Custom", "A4.Sheet", "A2.Sheet"}));
}

TEST_F(PrintJobQueriesTest, PaperIDOfTheMappedPaper) {
  set("com.apple.print.PageToPaperMappingType", 2);
  set("PaperInfoIsSuggested", false);
  // A4.Sheet has the same number as A4, 3, and only the cut-sheet flag tells them apart. B9 also
  // ends at 3, but by falling back to the PPD's default A4, so its flag is false.
  const struct {
    const char* mappedName;
    std::optional<std::int64_t> id;
    bool cutSheet;
  } cases[] = {
      {"A2", 7, false},
      // Unknown to the paper tables: a custom paper.
      {"Odd.Size", kCustomPaperSizeID, false},
      {"A4.Sheet", 3, true},
      // Not a page size of the PPD: the PPD's default paper.
      {"B9", 3, false},
  };
  for (const auto& c : cases) {
    set("com.apple.print.PageToPaperMappingMediaName", c.mappedName);
    // The queries are made after the name is set, so each case is judged by its own mapped paper.
    const auto q = queries();
    EXPECT_EQ(q.paperID(), c.id) << c.mappedName;
    EXPECT_EQ(q.isCutSheetPaperSize(), c.cutSheet) << c.mappedName;
  }
}

TEST_F(PrintJobQueriesTest, PageFormatPaperNameFallsBackToTheJobsPaperWhenTheSupplyLacksIt) {
  cutSize_ = printingtest::ppdPageFormat(ppd_.get(), "A4");
  set("com.apple.print.PageToPaperMappingMediaName", "A2");
  // The supply offers both 3 and 7, so the job's own A4 wins although A2 is mapped.
  EXPECT_EQ(queries().pageFormatPaperName(), "A4");
  // With A4 (3) gone from the supply's list, the mapped A2 is used instead.
  accessor_.paperSizesBySupply[70] = {7};  // A2 only
  EXPECT_EQ(queries().pageFormatPaperName(), "A2");
  // Without the mapped name, the PPD's default.
  set("com.apple.print.PageToPaperMappingMediaName", platform::Value());
  // The supply still lacks A4, so this A4 is the PPD's default and not the job's paper.
  EXPECT_EQ(queries().pageFormatPaperName(), "A4");
  // Without a page format there is no name at all; the PPD's default is not used in its place.
  cutSize_ = nullptr;
  EXPECT_EQ(queries().pageFormatPaperName(), std::nullopt);
}

TEST_F(PrintJobQueriesTest, AccessorListsAndTheirFailures) {
  // An empty list under 10 and the unscripted 11 are two different failures that must look the
  // same to the caller: no value.
  accessor_.values[10] = {};
  auto q = queries();
  EXPECT_EQ(q.mediaSupplyList(), (std::vector<std::int64_t>{70, 7}));
  EXPECT_EQ(q.getAvailableValues(10), std::nullopt);  // empty
  EXPECT_EQ(q.getAvailableValues(11), std::nullopt);  // refused
  EXPECT_EQ(q.getDefaultValue(11), std::nullopt);
  EXPECT_EQ(q.paperSizeAvailableForMediaSupply(70), (std::vector<std::int64_t>{3, 7}));
  EXPECT_EQ(q.paperSizeAvailableForMediaSupply(std::nullopt), std::nullopt);
  // The sizes are known at this point, but the custom limits are not, and the call answers nothing
  // rather than half of the information.
  EXPECT_EQ(q.paperSizeInfoForMediaSupply(70), std::nullopt);
  // The same q sees these limits in the next call, so it asks the accessor each time and keeps no
  // earlier answer. The four numbers differ, so swapping a minimum with a maximum or a width with
  // a length would show.
  accessor_.customSizes = tagQKPaperSize{};
  accessor_.customSizes->customMinWidth = 25400;
  accessor_.customSizes->customMaxWidth = 91440;
  accessor_.customSizes->customMinHeight = 12700;
  accessor_.customSizes->customMaxHeight = 1800000;
  const auto info = q.paperSizeInfoForMediaSupply(70);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->paperSizeList, (std::vector<std::int64_t>{3, 7}));
  EXPECT_EQ(info->customPaperInfo.minWidth, 25400);
  EXPECT_EQ(info->customPaperInfo.maxWidth, 91440);
  EXPECT_EQ(info->customPaperInfo.minLength, 12700);
  EXPECT_EQ(info->customPaperInfo.maxLength, 1800000);

  // With no settings, PPD or accessor, each query has to answer with no value and must not use a
  // missing source.
  const auto empty = ZEPFLPrintJobQueries(ZEPFLPrintSources{});
  EXPECT_EQ(empty.mediaSupplyList(), std::nullopt);
  EXPECT_EQ(empty.defPaperName(), std::nullopt);
  EXPECT_EQ(empty.paperName(), std::nullopt);
  EXPECT_EQ(empty.attributeForKey("Product"), std::nullopt);
  EXPECT_EQ(q.attributeForKey("Product"), "(KLV-Test)");
}

TEST_F(PrintJobQueriesTest, DestinationMarginsFromThePaperInformationTicket) {
  const auto rect = [](double t, double l, double b, double r) {
    return platform::Value(platform::Array{t, l, b, r});
  };
  // The rectangles are in the order top, left, bottom, right, and the margins are the gaps between
  // them: 0 + 16 = 16 at the top, 0 + 10 = 10 on the left, 826 - 814 = 12 at the bottom and 585 -
  // 571 = 14 on the right.
  const platform::Value goodPaper = rect(-16, -10, 826, 585);
  const platform::Value goodPage = rect(0, 0, 814, 571);
  // One bad part refuses the whole ticket. The text "814" is refused even though it looks like a
  // number, unlike the option values above, where the text "2" reads as 2.
  const struct {
    const char* name;
    platform::Value ticket;
    bool answers;
  } cases[] = {
      {"both rectangles",
       platform::Dictionary{{platform::kPMUnadjustedPaperRectKey, goodPaper},
                            {platform::kPMUnadjustedPageRectKey, goodPage}},
       true},
      {"not a dictionary", platform::Value("ticket"), false},
      {"page rectangle missing",
       platform::Dictionary{{platform::kPMUnadjustedPaperRectKey, goodPaper}}, false},
      {"three numbers",
       platform::Dictionary{{platform::kPMUnadjustedPaperRectKey, platform::Array{1, 2, 3}},
                            {platform::kPMUnadjustedPageRectKey, goodPage}},
       false},
      {"a text among the numbers",
       platform::Dictionary{{platform::kPMUnadjustedPaperRectKey, goodPaper},
                            {platform::kPMUnadjustedPageRectKey,
                             platform::Array{0, 0, "814", 571}}},
       false},
  };
  for (const auto& c : cases) {
    set(platform::kPMPaperInfoTicketKey, c.ticket);
    PMRect margins{-1, -1, -1, -1};
    EXPECT_EQ(queries().destinationPaperMargins(&margins), c.answers) << c.name;
    // The margins are compared only when an answer is expected, so this test does not fix what
    // they hold after a refusal.
    if (c.answers) {
      EXPECT_DOUBLE_EQ(margins.top, 16) << c.name;
      EXPECT_DOUBLE_EQ(margins.left, 10) << c.name;
      EXPECT_DOUBLE_EQ(margins.bottom, 12) << c.name;
      EXPECT_DOUBLE_EQ(margins.right, 14) << c.name;
    }
  }
}

}  // namespace
}  // namespace pagearranger
