// Paper tables and matching: by ID, by name, by rectangle, with the
// tolerance rule and first-match order.
#include "printercore/paper.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../src/paper_tables.h"
#include "printercore/status.h"

namespace {

using printercore::paper::Table;

// Checks the paper look-ups by ID, by name and by rectangle, then the length comparison and the
// roll table, mostly through rows of inputs and expected results. Sizes are in hundredths of a
// millimetre, so "98x190mm" is 9800 by 19000, while rectangles are in points, 72 to the inch. The
// derived tables are checked against the standard look-up first, and the later tests then use
// fixed names, IDs and sizes. Functions return a status and fill in an output, so a result is
// compared only where success is expected.
struct Expected {
  const char* name;
  std::int64_t id;
  std::int64_t width;
  std::int64_t height;
};

// The flag is not compared here; the table test covers it. The EXPECT checks keep going after a
// mismatch, so one bad row reports each wrong member, and the context string tells which case it
// came from.
void expectPaper(const QKPaper& paper, const Expected& e, const std::string& context) {
  EXPECT_STREQ(paper.name, e.name) << context;
  EXPECT_EQ(paper.ID, e.id) << context;
  EXPECT_EQ(paper.width, e.width) << context;
  EXPECT_EQ(paper.height, e.height) << context;
}

// PMRect holds top, left, bottom, right in that order, so the height goes into the third member
// and the width into the fourth. The origin is deliberately not zero: code that took right or
// bottom for the size, instead of the difference, would be 20 or 10 points off.
PMRect rectOf(double width, double height) {
  return PMRect{10.0, 20.0, 10.0 + height, 20.0 + width};
}

// Each row of each table is looked up again by its ID among the standard papers, so a derived
// table may change name, flag or size only in the ways computed below. A new row needs its count
// here updated, and its ID must exist in the standard table.
TEST(PaperTables, DerivedTablesFollowTheStandardRows) {
  const std::pair<Table, std::size_t> sizes[] = {{Table::Standard, 137},
                                                 {Table::Second, 132},
                                                 {Table::FineArt1, 5},
                                                 {Table::FineArt2, 5},
                                                 {Table::Special, 4},
                                                 {Table::Borderless, 72},
                                                 {Table::BorderlessPageNames, 72},
                                                 {Table::BorderlessPageNames2, 4},
                                                 {Table::OlderBorderlessPageNames, 20},
                                                 {Table::CutSheet, 56},
                                                 {Table::Oversize3mm, 56},
                                                 {Table::Oversize5mm, 56}};
  for (const auto& [table, size] : sizes) {
    const auto rows = printercore::paper::rows(table);
    EXPECT_EQ(rows.size(), size) << static_cast<int>(table);
    std::set<std::int64_t> ids;
    // The four borderless tables must have flag 0 in each row. The other tables, the standard one
    // included, must carry the flag of the standard row.
    const bool borderless = table == Table::Borderless || table == Table::BorderlessPageNames ||
                            table == Table::BorderlessPageNames2 ||
                            table == Table::OlderBorderlessPageNames;
    // Oversize adds the margin on both sides: 3 mm twice is 6 mm, or 600 units, and 5 mm twice is
    // 1000. A4 at 21000 x 29700 therefore becomes 21600 x 30300 in the 3 mm table.
    const std::int64_t grow = table == Table::Oversize3mm   ? 600
                              : table == Table::Oversize5mm ? 1000
                                                            : 0;
    for (const QKPaper& row : rows) {
      // insert() reports false in second when the ID is already in the set, so this catches an ID
      // used twice within one table. The set starts afresh for each table, since the same ID does
      // recur across tables.
      EXPECT_TRUE(ids.insert(row.ID).second) << row.name;
      QKPaper standard;
      // This has to be an ASSERT: standard is not initialised, and after a failed look-up the
      // comparisons below would read indeterminate values.
      ASSERT_EQ(QKPaperFindWithQKPaperSize(static_cast<std::int16_t>(row.ID), &standard, false), 0)
          << row.name;
      EXPECT_EQ(row.width, standard.width + grow) << row.name;
      EXPECT_EQ(row.height, standard.height + grow) << row.name;
      EXPECT_EQ(row.flag, borderless ? 0 : standard.flag) << row.name;
    }
  }
}

TEST(PaperFind, ByIDInEachMarginKind) {
  struct Case {
    std::int16_t id;
    std::int16_t margin;
    Expected expected;
  };
  // The same ID gives another name, and for oversize another size, in each margin kind. ID 183
  // shows the growth in its names too: 1530 mm wide with 3 mm margins and 1534 mm with 5 mm, both
  // from a 1524 mm sheet.
  const Case cases[] = {
      {3, kQKMarginStandard, {"iso-a4", 3, 21000, 29700}},
      {3, kQKMarginBorderless, {"DMSIZE_MINUS_A4", 3, 21000, 29700}},
      {10, kQKMarginBorderless, {"DMSIZE_B4.FullBleed", 10, 25700, 36400}},
      {105, kQKMarginBorderless, {"DMSIZE_B2.FullBleed", 105, 51500, 72800}},
      {44, kQKMarginCutSheet, {"DMSIZE_A3_PLUS.Sheet", 44, 32900, 48300}},
      {17, kQKMarginCutSheet, {"Tabloid.Sheet", 17, 27940, 43180}},
      {181, kQKMarginCutSheet, {"1270x1778mm.Sheet", 181, 127000, 177800}},
      {3, kQKMarginOversize3mm, {"DMSIZE_A4_OVERSIZE", 3, 21600, 30300}},
      {17, kQKMarginOversize3mm, {"DMSIZE_LEDGER_OVERSIZE", 17, 28540, 43780}},
      {183, kQKMarginOversize3mm, {"1530x2139.6mm", 183, 153000, 213960}},
      {8, kQKMarginOversize5mm, {"DMSIZE_B5_5MM_OVERSIZE", 8, 19200, 26700}},
      {183, kQKMarginOversize5mm, {"1534x2143.6mm", 183, 153400, 214360}},
  };
  for (const Case& c : cases) {
    QKPaper paper{};
    const std::string context = std::to_string(c.id) + "/" + std::to_string(c.margin);
    ASSERT_EQ(QKPaperFindWithQKPaperSizeAndMargin(c.id, &paper, c.margin), kPCNoErr) << context;
    expectPaper(paper, c.expected, context);
    // The size-only look-up must agree with the full one for the same ID and margin kind.
    QKPaperSize size{};
    ASSERT_EQ(QKPaperGetPaperSizeAndMargin(c.id, &size, c.margin), kPCNoErr);
    EXPECT_EQ(size.width, c.expected.width);
  }

  QKPaper untouched{"sentinel", -5, 1, 2, 9};
  // ID 3 exists, so it is the margin kind 5 that fails here; in the next call it is the ID 2. Both
  // count as not found, whereas a null output is a parameter error.
  EXPECT_EQ(QKPaperFindWithQKPaperSizeAndMargin(3, &untouched, 5), kQKPaperErrNotFound);
  EXPECT_EQ(QKPaperFindWithQKPaperSizeAndMargin(2, &untouched, 0), kQKPaperErrNotFound);
  EXPECT_STREQ(untouched.name, "sentinel");  // outputs only change on success
  EXPECT_EQ(QKPaperFindWithQKPaperSizeAndMargin(3, nullptr, 0), kQKPaperErrParam);
  EXPECT_EQ(QKPaperGetPaperSize(3, nullptr), kQKPaperErrParam);
}

TEST(PaperFind, SecondNamesDependOnTheModel) {
  struct Case {
    std::int16_t id;
    std::int16_t margin;
    std::int16_t model;
    const char* name;
    std::int64_t width;
  };
  // The model pairs sit on either side of a change of name: ID 49 turns from "98x190mm" into
  // "EnvYou6" between models 466 and 467, and ID 44 turns into "DMSIZE_A3_PLUS" between 471 and
  // 472. Only the name changes; the width is the same on both sides.
  const Case cases[] = {
      {49, kQKMarginStandard, 466, "98x190mm", 9800},
      {49, kQKMarginStandard, 467, "EnvYou6", 9800},
      {44, kQKMarginStandard, 471, "329x483mm", 32900},
      {44, kQKMarginStandard, 472, "DMSIZE_A3_PLUS", 32900},
      {44, kQKMarginBorderless, 471, "329x483mm.FullBleed", 32900},
      {44, kQKMarginBorderless, 472, "DMSIZE_A3_PLUS.FullBleed", 32900},
      {68, kQKMarginStandard, 650, "DMSIZE_A3_PLUS_FINE_ART", 32900},
      {3, kQKMarginBorderless, 650, "A4.FullBleed", 21000},
      // Cut sheet and oversize use their own tables whatever the name type.
      {3, kQKMarginCutSheet, 650, "A4.Sheet", 21000},
      {3, kQKMarginOversize5mm, 650, "DMSIZE_A4_5MM_OVERSIZE", 22000},
  };
  for (const Case& c : cases) {
    QKPaper paper{};
    const std::string context = std::to_string(c.id) + " model " + std::to_string(c.model);
    ASSERT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(
                  c.id, &paper, c.margin, kQKPaperNameSecond, c.model),
              kPCNoErr)
        << context;
    EXPECT_STREQ(paper.name, c.name) << context;
    EXPECT_EQ(paper.width, c.width) << context;
  }

  // The variants without a model ID behave as for an older model.
  QKPaper paper{};
  ASSERT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameType(49, &paper, false, kQKPaperNameSecond), 0);
  EXPECT_STREQ(paper.name, "98x190mm");
  // Model 480 lies above the change at 472, so the borderless second name is the DMSIZE form and
  // not "329x483mm.FullBleed".
  ASSERT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelID(44, &paper, true,
                                                                 kQKPaperNameSecond, 480),
            0);
  EXPECT_STREQ(paper.name, "DMSIZE_A3_PLUS.FullBleed");
  ASSERT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameType(3, &paper, true, kQKPaperNameStandard), 0);
  EXPECT_STREQ(paper.name, "DMSIZE_MINUS_A4");

  // An unknown name type is a parameter error, but an unknown margin kind, as in the next call, is
  // merely not found.
  EXPECT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameType(3, &paper, false, 2), kQKPaperErrParam);
  EXPECT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(3, &paper, 7, 1, 650),
            kQKPaperErrNotFound);
}

// The borderless argument picks which families of names are searched, so a name from the other
// side is not found even though it exists: "EnvYou6" fails with true and "DMSIZE_MINUS_A4" fails
// with false. Cut-sheet and oversize names are found with false.
TEST(PaperFind, ByNameAcrossTheFamilies) {
  struct Case {
    const char* name;
    bool borderless;
    int status;
    std::int64_t id;
  };
  const Case cases[] = {
      {"iso-a4", false, kPCNoErr, 3},
      {"A4", false, kPCNoErr, 3},
      {"a4", false, kPCNoErr, 3},  // case is ignored
      {"329x483mm.ArtPaper35", false, kPCNoErr, 80},
      {"A4.Sheet", false, kPCNoErr, 3},
      {"DMSIZE_A4_OVERSIZE", false, kPCNoErr, 3},
      {"EnvYou6", false, kPCNoErr, 49},
      {"envyou6", false, kPCNoErr, 49},
      {"EnvYou6", true, kQKPaperErrNotFound, 0},
      {"DMSIZE_MINUS_A4", true, kPCNoErr, 3},
      {"A4.FullBleed", true, kPCNoErr, 3},
      {"A4.FullBreed", true, kPCNoErr, 3},  // the older spelling
      {"DMSIZE_MINUS_A4", false, kQKPaperErrNotFound, 0},
      {"A0.FullBreed", true, kQKPaperErrNotFound, 0},  // older names cover the first 20 only
      {"No Such Paper", false, kQKPaperErrNotFound, 0},
  };
  for (const Case& c : cases) {
    QKPaper paper{};
    EXPECT_EQ(QKPaperFindWithPaperName(c.name, &paper, c.borderless), c.status) << c.name;
    // The ID 0 in the failing rows is only a filler and is not compared.
    if (c.status == kPCNoErr) {
      EXPECT_EQ(paper.ID, c.id) << c.name;
    }
  }
  QKPaper paper{};
  ASSERT_EQ(QKPaperFindWithPaperName("EnvYou6", &paper, false), kPCNoErr);
  EXPECT_EQ(paper.width, 9800);
  EXPECT_EQ(paper.height, 19000);
  EXPECT_EQ(QKPaperFindWithPaperName(nullptr, &paper, false), kQKPaperErrParam);
}

// There is no borderless argument in this look-up: it searches both sides and tells through its
// last output which margin kind the name belongs to.
TEST(PaperFind, ByNameReportsTheMarginKindOfTheMatchingTable) {
  struct Case {
    const char* name;
    std::int16_t margin;
  };
  const Case cases[] = {
      {"iso-a4", kQKMarginStandard},
      {"DMSIZE_MINUS_A4", kQKMarginBorderless},
      {"DMSIZE_HANSETSU", kQKMarginStandard},
      {"EnvYou6", kQKMarginStandard},
      {"Letter", kQKMarginStandard},
      {"Letter.FullBleed", kQKMarginBorderless},
      {"8x10.FullBreed", kQKMarginBorderless},
      {"A4.Sheet", kQKMarginCutSheet},
      {"DMSIZE_A4_OVERSIZE", kQKMarginOversize3mm},
      {"DMSIZE_A4_5MM_OVERSIZE", kQKMarginOversize5mm},
  };
  for (const Case& c : cases) {
    QKPaper paper{};
    std::int16_t margin = -1;
    EXPECT_EQ(QKPaperFindWithPaperNameAndPaperRectAndMargin(c.name, &paper, &margin), kPCNoErr)
        << c.name;
    EXPECT_EQ(margin, c.margin) << c.name;
  }
  QKPaper paper{};
  std::int16_t margin = 0;
  EXPECT_EQ(QKPaperFindWithPaperNameAndPaperRectAndMargin("nope", &paper, &margin),
            kQKPaperErrNotFound);
  // Unlike the paper outputs of the look-ups by ID, the margin is overwritten on failure. It
  // receives the parameter error code, narrowed to 16 bits, while the returned status says not
  // found, so callers must test the status before using the margin.
  EXPECT_EQ(margin, static_cast<std::int16_t>(kQKPaperErrParam));
  EXPECT_EQ(QKPaperFindWithPaperNameAndPaperRect("A3", &paper), kPCNoErr);
  EXPECT_EQ(paper.ID, 5);
}

// Each rectangle goes through the exact look-up and then through the tolerant one, whose name ends
// in 2. At 596.0 x 842.0 only the tolerant one finds A4; at 594.8 wide neither does, because the
// tolerance allows less below the size than above it.
TEST(PaperFind, ByRectangleExactlyOrWithTheTolerance) {
  struct Case {
    double width;
    double height;
    std::int16_t margin;
    int exactStatus;
    int tolerantStatus;
    std::int64_t id;  // of the match (the first in table order)
  };
  // The exact rows give points cut, not rounded, to two decimals: 21000 units are 595.2756 points,
  // written 595.27, and the 3 mm oversize width of 21600 units is 612.2835, written 612.28.
  const Case cases[] = {
      // A4 as the printing manager gives it: ID 3, not the fine-art A4 rows after it.
      {595.27, 841.88, kQKMarginStandard, kPCNoErr, kPCNoErr, 3},
      {596.0, 842.0, kQKMarginStandard, kQKPaperErrNotFound, kPCNoErr, 3},
      {594.8, 841.88, kQKMarginStandard, kQKPaperErrNotFound, kQKPaperErrNotFound, 0},
      {612.0, 792.0, kQKMarginStandard, kPCNoErr, kPCNoErr, 13},
      {612.28, 858.89, kQKMarginOversize3mm, kPCNoErr, kPCNoErr, 3},
      {595.27, 841.88, 9, kQKPaperErrNotFound, kQKPaperErrNotFound, 0},
  };
  for (const Case& c : cases) {
    const PMRect rect = rectOf(c.width, c.height);
    const std::string context = std::to_string(c.width) + "x" + std::to_string(c.height);
    QKPaper paper{};
    EXPECT_EQ(QKPaperFindBaseSizeWithPaperRectAndMargin(&rect, &paper, c.margin), c.exactStatus)
        << context;
    if (c.exactStatus == kPCNoErr) {
      EXPECT_EQ(paper.ID, c.id) << context;
    }
    // Clearing the paper keeps the ID found by the exact look-up from satisfying the check on the
    // tolerant one.
    paper = QKPaper{};
    EXPECT_EQ(QKPaperFindBaseSizeWithPaperRectAndMargin2(&rect, &paper, c.margin), c.tolerantStatus)
        << context;
    if (c.tolerantStatus == kPCNoErr) {
      EXPECT_EQ(paper.ID, c.id) << context;
    }
  }
  const PMRect a4 = rectOf(595.27, 841.88);
  QKPaper paper{};
  EXPECT_EQ(QKPaperFindBaseSizeWithPaperRect2(&a4, &paper), kPCNoErr);
  EXPECT_EQ(paper.ID, 3);
  EXPECT_EQ(QKPaperFindBaseSizeWithPaperRect(nullptr, &paper), kQKPaperErrParam);
  EXPECT_TRUE(QKPaperCompareRect(&a4, 21000, 29700));
  // 29600 is 1 mm short of the rectangle's height, nearly 3 points, which is well outside the
  // tolerance.
  EXPECT_FALSE(QKPaperCompareRect(&a4, 21000, 29600));
}

TEST(PaperCompare, LengthsAndRectanglesUseTheTolerance) {
  struct Case {
    double a;
    double b;
    int result;
  };
  // The result is the sign of a against b, with 0 for close enough. Around 595.27 the lower limit
  // lies between 594.8 and 594.95 and the upper one between 596.05 and 596.2, so the window is not
  // centred on b.
  const Case cases[] = {
      {595.0, 595.27, 0}, {594.8, 595.27, -1}, {594.95, 595.27, 0},
      {596.2, 595.27, 1}, {596.05, 595.27, 0}, {100.0, 100.0, 0},
  };
  for (const Case& c : cases) {
    // 99 is none of the three results, so a call that failed to write its output would be noticed.
    int result = 99;
    QKPaperCompareLength(&result, c.a, c.b);
    EXPECT_EQ(result, c.result) << c.a << " vs " << c.b;
  }
  QKPaperCompareLength(nullptr, 1, 2);  // no output, no crash

  // Against A4, 700 points is clearly too wide. The height of 841.0 is almost 0.9 below A4's
  // 841.89 and still counts as equal, though 594.8 against 595.27 does not, so the tolerance is
  // not one fixed distance.
  const PMRect wide = rectOf(700.0, 841.0);
  int w = 99, h = 99;
  ASSERT_EQ(QKPaperComparePMPaperRectWithDMSize(3, &w, &h, &wide), kPCNoErr);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(QKPaperComparePMPaperRectWithDMSize(2, &w, &h, &wide), kQKPaperErrNotFound);

  QKPaper source{"x", 1, 2, 3, 1};
  QKPaper copy{};
  copy_qkpaper(&copy, &source);
  EXPECT_STREQ(copy.name, "x");
  EXPECT_EQ(copy.flag, 1);
}

TEST(Roll, FindsByIDAndByExactWidth) {
  struct Case {
    std::int64_t width;
    int status;
    std::int16_t id;
  };
  // Roll widths are in hundredths of a millimetre as well: 91440 is 914.4 mm, or 36 inches. One
  // unit more is not found, since rolls have no tolerance. The 60-inch roll has ID 0, so an ID of
  // 0 must not be read as "no roll"; only the status tells.
  const Case cases[] = {{91440, kPCNoErr, 6},
                        {91441, kQKPaperErrNotFound, 0},
                        {152400, kPCNoErr, 0},
                        {15240, kPCNoErr, 31},
                        {0, kQKPaperErrNotFound, 0}};
  for (const Case& c : cases) {
    std::int16_t id = -1;
    EXPECT_EQ(QKRollFindWithRollWidth(c.width, &id), c.status) << c.width;
    if (c.status == kPCNoErr) {
      EXPECT_EQ(id, c.id);
      std::int64_t width = 0;
      // The ID just found is turned back into a width, which ties the two directions of the
      // look-up together.
      EXPECT_EQ(QKRollFindWithQKRollID(id, &width), kPCNoErr);
      EXPECT_EQ(width, c.width);
    }
  }
  std::int64_t width = 0;
  EXPECT_EQ(QKRollFindWithQKRollID(35, &width), kQKPaperErrNotFound);
  EXPECT_EQ(QKRollFindWithQKRollID(0, nullptr), kQKPaperErrParam);
}

}  // namespace
