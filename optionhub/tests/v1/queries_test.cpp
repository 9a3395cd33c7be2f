// The special-purpose queries on the 352 tables and their variants.
#include <cmath>
#include <cstring>

#include "model_fixture.h"

namespace v1test {
namespace {

// Checks what the capability model answers from the 352 command tables, and which commands it
// sends to get there. A test builds a model over the installed tables or a changed copy, gives it
// settings, runs queries, and compares results with hand-worked values and, in places, with the
// request rows the recording table kept. Building a model clears the recorded calls but not the
// script, and a script stays in force until it is replaced or set to null. The order of scripting,
// settings and queries inside a test therefore matters.
class CapabilityQueriesV1Test : public Model352Test {
 protected:
  // Replaces the whole script, so only one command code is answered by hand at a time and other
  // codes still reach the real component. With no rows the query record comes back with a count of
  // 0. The rows are written over the request in the model's own buffer, so they must fit there.
  void scriptCode(std::int16_t code, std::int16_t status, std::vector<tagQkQuery> rows = {}) {
    tables_.answer(code, status, std::move(rows));
  }
};

// 352: quality 0/5/10/15 -> 300/600/1200/2400 dpi on objects 7 and 8.
TEST_F(CapabilityQueriesV1Test, ResolutionsAndTheirFallback) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings([](auto& s) { s.setPrintQuality(Number(10)); }));
  EXPECT_EQ(model->resolutionV().intValue(), 1200);
  EXPECT_EQ(model->resolutionH().intValue(), 1200);
  // The calls made while building the model were cleared, so these two belong to the two
  // resolution queries: the second one asks again instead of reusing the first answer.
  ASSERT_EQ(tables_.calls.size(), 2u);
  // The triple's third part is the flag. The fourth request row carries 3 where an ordinary row
  // carries 1.
  EXPECT_EQ(std::get<2>(triples(tables_.calls[0].rows)[3]), 3);  // halftone named

  struct Case {
    const char* name;
    std::int16_t status;
    std::vector<tagQkQuery> rows;
  };
  // The vertical resolution is read from object 7. In the first two cases object 8 offers a usable
  // 600, yet the answer is still the fallback, so one axis does not stand in for the other. A row
  // with flag 0 counts the same as a missing row.
  const Case fallbacks[] = {
      {"unavailable row", 0, {row(8, 600, 1), row(7, 600, 0)}},
      {"no row", 0, {row(8, 600, 1)}},
      {"failed mode set", -1, {}},
  };
  for (const Case& c : fallbacks) {
    SCOPED_TRACE(c.name);
    // The settings still hold quality 10, which gave 1200 above, so a result of 1 can only come
    // from the scripted answer.
    scriptCode(1, c.status, c.rows);
    EXPECT_EQ(model->resolutionV().intValue(), 1);
  }
}

TEST_F(CapabilityQueriesV1Test, ThreePositionMapTakesEveryMapRowInOrder) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings([](auto& s) { s.setMediaType(Number(50)); }));
  EXPECT_EQ(ints(model->threeMapPrintQuality()), (std::vector<int>{5, 10, 15}));
  // With no media set, the PPD default 0 applies and the list changes. Its first entry, 30, is not
  // among the PPD's print quality choices, so the values come from the answer rows without being
  // filtered by the PPD.
  model->setPrintSettings(settings());
  EXPECT_EQ(ints(model->threeMapPrintQuality()), (std::vector<int>{30, 5, 10}));
  // Objects 31 and 29 are map rows and object 3 is not. The 15 is taken although its flag is 0, so
  // the flag does not filter here, and the result keeps the order of the rows: 15, then 30.
  scriptCode(1, 0, {row(31, 15, 0), row(3, 5, 1), row(29, 30, 1)});
  EXPECT_EQ(ints(model->threeMapPrintQuality()), (std::vector<int>{15, 30}));
}

// 352 profiles: photo media (50, 28) the photo profile, matte (51) the matte
// one, other media none beside the general profile.
TEST_F(CapabilityQueriesV1Test, ProfilesByFlag) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings());
  // The flag false asks for the profile of the current media. Media 0 has none of its own, so the
  // general profile is the answer; with media 50 below, true and false give different profiles.
  EXPECT_EQ(model->profileName(false), "Sample352_General.icc");
  EXPECT_EQ(model->profileType(false).intValue(), 0);
  // Unset settings: the PPD defaults, margin type 0, duplex the table's 0.
  EXPECT_EQ(triples(tables_.profileRows), (std::vector<Triple>{{1, 0, 1},
                                                               {3, 5, 1},
                                                               {17, 2560, 1},
                                                               {20, 1, 1},
                                                               {21, 0, 1},
                                                               {35, 0, 1},
                                                               {38, 0, 1},
                                                               {46, 0, 1}}));

  model->setPrintSettings(settings([](auto& s) { s.setMediaType(Number(50)); }));
  EXPECT_EQ(model->profileName(true), "Sample352_General.icc");
  EXPECT_EQ(model->profileName(false), "Sample352_Photo.icc");
  EXPECT_EQ(model->profileType(true).intValue(), 0);
  EXPECT_EQ(model->profileType(false).intValue(), 1);
  // The ID comes from looking the chosen name up in the printer information, where the photo
  // profile is number 2.
  EXPECT_EQ(model->profileID(false).intValue(), 2);

  tables_.profileScript = [](QkProfileInfo*, QkProfileInfo*) {
    return std::optional<std::int16_t>(-3);
  };
  // A failed profile query gives no name and a null type; the general profile answered just before
  // is not reused.
  EXPECT_EQ(model->profileName(true), std::nullopt);
  EXPECT_TRUE(model->profileType(false).isNull());

  // A name filling its whole field is read within it.
  tables_.profileScript = [](QkProfileInfo* first, QkProfileInfo* second) {
    // These two checks run inside the model's call, before anything is filled in: they pin down
    // how the model prepares the first record.
    EXPECT_EQ(first->kind, 2);
    EXPECT_EQ(first->name[0], '\0');
    // Fills the field to its last byte and leaves no terminator, so a reader that looks for the
    // end of a C string would run past the record. The script returns 0 without calling the
    // library, so nothing else writes to it.
    std::memset(first->name, 'p', sizeof first->name);
    second->name[0] = '\0';
    return std::optional<std::int16_t>(0);
  };
  // The second record's name is empty, so the query for the media's profile falls back to the
  // first record. The expected length, 264, is the full size of the name field.
  EXPECT_EQ(model->profileName(false), std::string(264, 'p'));
}

// Each loop tries the candidates in the settings and puts the field back.
TEST_F(CapabilityQueriesV1Test, MediaLoopsRestoreTheirField) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings([](auto& s) {
    s.setMediaType(Number(51));
    s.setVQPaperSize(Number(55));
  }));
  // Borderless needs media other than 0, 51, 31, 32.
  EXPECT_EQ(ints(model->mediaTypesAvailableForBorderless()), (std::vector<int>{50, 28}));
  EXPECT_EQ(model->printSettings()->mediaType().intValue(), 51);
  // One mode set for each of the six KLVQMediaType choices in the PPD: 0, 50, 51, 28, 31, 32.
  // Asking for a candidate the settings already hold (51) is not skipped.
  EXPECT_EQ(tables_.callsWithCode(1).size(), 6u);

  // Rotation: the sizes of the current rows (matte, bordered: all but the
  // tray), of which Letter and Legal turn the data.
  model->setPrintSettings(settings([](auto& s) { s.setVQPaperSize(Number(55)); }));
  // The rotation query works on the rows left by the latest mode set, so this call has to come
  // after the settings change and before the query.
  ASSERT_TRUE(model->comcomMODESET(35));
  EXPECT_EQ(ints(model->paperSizesForRotateData()), (std::vector<int>{13, 15}));
  EXPECT_EQ(model->printSettings()->vqPaperSize().intValue(), 55);

  // Clear coat: the 352 tables answer (77, 0) only, so none; scripted, the
  // quality whose answer holds (77, 2, 1).
  model->setPrintSettings(settings([](auto& s) {
    s.setMediaType(Number(50));
    s.setPrintQuality(Number(5));
  }));
  ASSERT_TRUE(model->comcomMODESET(35));
  EXPECT_EQ(model->printQualitiesForClearCoatCustom(), std::nullopt);
  // Runs before the script is installed, so the real component answers it. Were the script already
  // in place, a code 1 request would get nothing but the two rows for object 77.
  ASSERT_TRUE(model->comcomMODESET(35));
  tables_.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
    if (c.code != 1) return std::nullopt;
    // Depends on the request order: the second row holds the print quality being tried. The
    // recorded call has its own copy of the rows, so the value stays readable after the answer
    // overwrites the model's buffer.
    const bool ten = static_cast<std::int16_t>(c.rows[1].value) == 10;
    answerRows(r, {row(77, 0, 1), row(77, 2, ten ? 1 : 0)});
    return 0;
  };
  EXPECT_EQ(ints(model->printQualitiesForClearCoatCustom()), (std::vector<int>{10}));
  // The loop went through other qualities, including the matching 10, and still leaves the
  // caller's 5 in the settings.
  EXPECT_EQ(model->printSettings()->printQuality().intValue(), 5);
}

// Borderless over-margins. Format 31 asks code 10 (352: 250/300/250/350 for
// A4 and Letter, else 200/250/200/300, each x extension / 3 in C division).
// Format 5 or less asks code 4 with margin type 1 (352 borderless margins
// -300 top, -250 left/right, -350 bottom: fields 6, 7 = -300, -250; 8 =
// 21000 + 500; 9 = 29700 + 650) and derives the same edges in floating
// point; a failed code 4 goes on to code 10.
TEST_F(CapabilityQueriesV1Test, BothOverMarginPaths) {
  // The variants differ from the installed tables only in FormatType. Formats 5 and 6 stand on
  // either side of the switch between the two commands, so both edges of the condition are
  // covered.
  const fs::path format4 = formatVariant(4);
  const fs::path format5 = formatVariant(5);
  const fs::path format6 = formatVariant(6);
  struct Case {
    const char* name;
    fs::path tables;
    int paper;
    std::int64_t extension;
    bool failCode4;
    std::int16_t code;
    double left, top, right, bottom;
  };
  // The extensions below 3 show the difference in arithmetic. On the code 10 path, 250 x 2 / 3 is
  // cut to 166 and 350 x 2 / 3 to 233; on the code 4 path, 250 x 1 / 3 stays 83.33. Legal is there
  // because it takes the smaller set of margins.
  const Case cases[] = {
      {"format 31, A4", installed(), 3, 3, false, 10, 250, 300, 250, 350},
      {"format 31, A4, extension 2", installed(), 3, 2, false, 10, 166, 200, 166, 233},
      {"format 31, Legal", installed(), 15, 3, false, 10, 200, 250, 200, 300},
      {"format 6", format6, 3, 3, false, 10, 250, 300, 250, 350},
      {"format 4", format4, 3, 3, false, 4, 250, 300, 250, 350},
      {"format 4, extension 1", format4, 3, 1, false, 4, 250.0 / 3, 100, 250.0 / 3, 350.0 / 3},
      {"format 5", format5, 3, 3, false, 4, 250, 300, 250, 350},
      {"format 4, code 4 fails", format4, 15, 3, true, 10, 200, 250, 200, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = make(c.tables);
    ASSERT_NE(model, nullptr);
    model->setPrintSettings(settings([&](auto& s) { s.setVQPaperSize(Number(c.paper)); }));
    // Other codes pass through, so the real component still answers code 10. Building the next
    // model does not remove the script, so a case that fails code 4 has to stay last in the list,
    // or later cases would fail code 4 too.
    if (c.failCode4) scriptCode(4, -10210);
    // Starts from values that no case expects, so an edge the query left unwritten would show up.
    PMRect rect{1, 1, 1, 1};
    EXPECT_TRUE(model->getOverMarginFromComCom(21000, 29700, c.extension, &rect));
    // Comparison within a few rounding steps is needed for the thirds, which have no exact binary
    // form.
    EXPECT_DOUBLE_EQ(rect.left, c.left);
    EXPECT_DOUBLE_EQ(rect.top, c.top);
    EXPECT_DOUBLE_EQ(rect.right, c.right);
    EXPECT_DOUBLE_EQ(rect.bottom, c.bottom);
    const RecordedCall& last = tables_.calls.back();
    EXPECT_EQ(last.code, c.code);
    // The extension goes out unscaled in object 50, and the division by 3 shows only in the
    // result. The rows also fix the order in which the request is built.
    if (c.code == 10) {
      EXPECT_EQ(triples(last.rows), (std::vector<Triple>{{10, c.paper, 1},
                                                         {38, 0, 1},
                                                         {44, 0, 1},
                                                         {45, 0, 1},
                                                         {50, static_cast<int>(c.extension), 1}}));
    } else {
      // On this path the page size travels in the paper record instead. Format 5 sends two more
      // rows than format 4.
      EXPECT_EQ(last.paperWidth, 21000);
      EXPECT_EQ(last.paperLength, 29700);
      EXPECT_EQ(last.count, c.tables == format5 ? 8 : 6);
      // Unlike the media loops, this path does not put its field back: the settings keep margin
      // type 1 afterwards, although the case never set one.
      EXPECT_EQ(model->printSettings()->marginType().intValue(), 1);
    }
  }
}

// A left over-margin of -1 answers NO; the other edges are still taken.
TEST_F(CapabilityQueriesV1Test, AMinusOneLeftOverMarginAnswersNoButFillsTheRest) {
  const fs::path minusOne = writeVariant("left-minus-one", [](platform::Value& tables) {
    platform::Array margins;
    margins.emplace_back(
        platform::Dictionary{{"Top", 300}, {"Left", -1}, {"Right", 250}, {"Bottom", 350}});
    // The list is replaced in the main and in the switched table, so the result does not depend on
    // which of the two is read.
    setInBothTables(tables, "OverMargins", platform::Value(std::move(margins)));
  });
  auto model = make(minusOne);
  ASSERT_NE(model, nullptr);
  PMRect rect{};
  EXPECT_FALSE(model->getOverMarginFromComCom(21000, 29700, 3, &rect));
  // The rectangle began at zero and the table's -1 does not end up in it. The other edges are
  // exact because extension 3 scales by 3 / 3.
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 250);
  EXPECT_EQ(rect.top, 300);
  EXPECT_EQ(rect.bottom, 350);
  EXPECT_EQ(model->cutOffBorderForBorderless(3), std::nullopt);
}

// Balancing, by hand: fV = (top + L + bottom) / L, fH = (left + W + right) /
// W; the larger scales the page and the other axis' margins absorb
// extra = trunc(size x factor - (m1 + size + m2)) around d = trunc(|m1 - m2|).
TEST_F(CapabilityQueriesV1Test, BorderlessFactorBalancesTheMargins) {
  struct Case {
    const char* name;
    double width, length;
    PMRect in;  // top, left, bottom, right
    double factor;
    PMRect out;
  };
  // When extra is larger than d, the smaller side first catches up and both then share the rest,
  // so they end equal: 300 + 50 + 3 and 350 + 3 are both 353. Halving 7 drops a unit, which makes
  // the balanced length 353 + 29700 + 353 = 30406 and not 30407. When extra is at most d, all of
  // it goes to the smaller side and the larger one stays as it was.
  const Case cases[] = {
      // fH = 21500/21000 > fV = 30350/29700: extra = trunc(30407.14 - 30350)
      // = 57, d = 50, half = 3: top 300 + 53, bottom 350 + 3.
      {"A4 over-margins",
       21000,
       29700,
       {300, 250, 350, 250},
       21500.0 / 21000,
       {353, 250, 353, 250}},
      // fV = 1.2 > fH = 1.02: extra = 12000 - 10200 = 1800, d = 0: 900 each.
      {"equal margins grow by half each",
       10000,
       10000,
       {1000, 100, 1000, 100},
       1.2,
       {1000, 1000, 1000, 1000}},
      // fV = 1.2 > fH = 1.19: extra 100 <= d 1900: the smaller side takes it.
      {"difference wider than the extra",
       10000,
       10000,
       {1000, 0, 1000, 1900},
       1.2,
       {1000, 100, 1000, 1900}},
      {"the right side when left is larger",
       10000,
       10000,
       {1000, 1900, 1000, 0},
       1.2,
       {1000, 1900, 1000, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rectangle is both input and output, so the function works on a copy and the case keeps
    // its given margins.
    PMRect rect = c.in;
    const auto factor =
        ZEPPrintCapabilities_ddi::calculateBorderlessFactor(c.width, c.length, &rect);
    ASSERT_TRUE(factor.has_value());
    EXPECT_DOUBLE_EQ(*factor, c.factor);
    EXPECT_DOUBLE_EQ(rect.top, c.out.top);
    EXPECT_DOUBLE_EQ(rect.left, c.out.left);
    EXPECT_DOUBLE_EQ(rect.bottom, c.out.bottom);
    EXPECT_DOUBLE_EQ(rect.right, c.out.right);
  }
  // A page without width or length has no factor; its extension stays.
  for (const auto& [width, length] : {std::pair{0.0, 29700.0}, std::pair{21000.0, 0.0}}) {
    // The factors divide by width and by length, so a zero in either has to be caught first; the
    // margins are then left alone.
    PMRect rect{300, 250, 350, 250};
    EXPECT_EQ(ZEPPrintCapabilities_ddi::calculateBorderlessFactor(width, length, &rect),
              std::nullopt);
    EXPECT_EQ(rect.top, 300);
    EXPECT_EQ(rect.bottom, 350);
  }
}

// A4 (21000 x 29700) with extension 3: edges 250, 353, 250, 353 after
// balancing (above): (-250, -353, 21500, 30406).
TEST_F(CapabilityQueriesV1Test, CutOffBorderAndFactorOfAPaper) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings([](auto& s) { s.setVQPaperSize(Number(3)); }));
  // The last two numbers are a width and a height, not a corner: 250 + 21000 + 250 = 21500 and 353
  // + 29700 + 353 = 30406. The first two are the left and top edges, negative because they lie
  // outside the page.
  EXPECT_EQ(ints(model->cutOffBorderForBorderless(3)),
            (std::vector<int>{-250, -353, 21500, 30406}));
  EXPECT_DOUBLE_EQ(model->borderlessFactor("A4.FullBleed", 3).doubleValue(), 21500.0 / 21000);
  EXPECT_TRUE(model->borderlessFactor("Nonesuch.FullBleed", 3).isNull());
  model->setPrintSettings(settings([](auto& s) { s.setVQPaperSize(Number(999)); }));
  EXPECT_EQ(model->cutOffBorderForBorderless(3), std::nullopt);
  model->setPrintSettings(settings());
  // An unset paper size gives no border. The PPD's default paper, A4, is not used in its place.
  EXPECT_EQ(model->cutOffBorderForBorderless(3), std::nullopt);
}

// 352 margins for bordered paper: 300 top, left, right, 500 bottom.
TEST_F(CapabilityQueriesV1Test, MarginDiscTrayAndSupplyCommands) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings([](auto& s) { s.setMediaSupply(Number(3300)); }));
  // Answers code 4 with success and no rows, because only the request matters here and the
  // returned rectangle is ignored.
  scriptCode(4, 0);
  model->guaranteedOnPaper(21000, 29700);
  ASSERT_EQ(tables_.calls.size(), 1u);
  // Object 5 is the media supply: the 3300 in the settings goes out as 7. The paper row says 3,
  // A4, although the settings name no size.
  EXPECT_EQ(triples(tables_.calls[0].rows), (std::vector<Triple>{{1, 0, 1},
                                                                 {5, 7, 1},
                                                                 {19, 0, 1},
                                                                 {35, 0, 1},
                                                                 {38, 0, 1},
                                                                 {10, 3, 1},
                                                                 {44, 0, 1},
                                                                 {45, 0, 1}}));
  tables_.script = nullptr;
  model->setPrintSettings(settings());
  // The rectangle is an origin and a size: 21000 - 300 - 300 = 20400 wide and 29700 - 300 - 500 =
  // 28900 high.
  EXPECT_EQ(ints(model->guaranteedOnPaper(21000, 29700)),
            (std::vector<int>{300, 300, 20400, 28900}));
  EXPECT_EQ(tables_.calls.back().paperWidth, 21000);
  EXPECT_EQ(tables_.calls.back().paperLength, 29700);

  EXPECT_EQ(ints(model->discTrayInfo()), (std::vector<int>{12000, 12000}));
  EXPECT_EQ(triples(tables_.calls.back().rows), (std::vector<Triple>{{40, 1, 1}}));
  tables_.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
    if (c.code != 8) return std::nullopt;
    // Changes one field and reports success, so the missing result below comes from the tray data
    // itself and not from a failed command.
    r.lpQKPAPERSIZE->trayForm.trayValue = 10;
    return 0;
  };
  EXPECT_EQ(model->discTrayInfo(), std::nullopt);
  tables_.script = nullptr;

  // The supply is the argument, not the one in the settings, which are empty here. Supply 28
  // leaves out 31 and 32, the disc media.
  EXPECT_EQ(ints(model->mediaTypesAvailableForMediaSupply(Number(28))),
            (std::vector<int>{0, 50, 51, 28}));
  EXPECT_EQ(triples(tables_.calls.back().rows), (std::vector<Triple>{{5, 28, 1}}));
  // Sizes are in hundredths of a millimetre, as with A4 at 21000 x 29700. The custom range of
  // supply 26 is narrower than the general one checked after it: at most 12700 x 21590 against
  // 21590 x 67600.
  const platform::Value disc = model->paperSizeInfoForMediaSupply(Number(26));
  EXPECT_EQ(disc["PaperSizeList"][0].intValue(), 192);
  EXPECT_EQ(disc["CustomPaperInfo"]["MinCustomWidth"].intValue(), 8900);
  EXPECT_EQ(disc["CustomPaperInfo"]["MaxCustomWidth"].intValue(), 12700);
  EXPECT_EQ(disc["CustomPaperInfo"]["MinCustomLength"].intValue(), 12700);
  EXPECT_EQ(disc["CustomPaperInfo"]["MaxCustomLength"].intValue(), 21590);
  const platform::Value custom = model->customPaperInfo();
  EXPECT_EQ(custom["MaxCustomWidth"].intValue(), 21590);
  EXPECT_EQ(custom["MaxCustomLength"].intValue(), 67600);

  // Bins: 27 -> 1, 28 -> 2, 26 -> 3; the last matching supply wins.
  EXPECT_EQ(model->mediaSupplyFromTolmInputBin(Number(2)).intValue(), 28);
  EXPECT_EQ(model->mediaSupplyFromTolmInputBin(Number(3)).intValue(), 26);
  EXPECT_TRUE(model->mediaSupplyFromTolmInputBin(Number(9)).isNull());
  EXPECT_EQ(tables_.callsWithCode(16).back().count, 1);
  tables_.script = [](const RecordedCall& c, tagRVAL& r) -> std::optional<std::int16_t> {
    if (c.code != 16) return std::nullopt;
    // The same row answers for all three supplies. Its value 1 equals the bin asked for, and the
    // unrelated object 99 is not checked, so 27, 28 and 26 all match and the last one tried, 26,
    // is returned.
    answerRows(r, {row(99, 1, 1)});
    return 0;
  };
  EXPECT_EQ(model->mediaSupplyFromTolmInputBin(Number(1)).intValue(), 26);
}

// 352 lists: ModelLists and ModelDefaults of the tables; disc media 31, 32.
TEST_F(CapabilityQueriesV1Test, ListAnswersOfThe352Tables) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings());
  // The queries are wrapped in lambdas so that they run inside the loop, where a failure is
  // reported under the case's name.
  struct Case {
    const char* name;
    std::function<NumberList()> list;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"black adjustment", [&] { return model->mediaTypesAvailableForBlackAdjustment(); }, {0, 51}},
      {"postcard address", [&] { return model->mediaTypesAvailableForPostCardAddress(); }, {0}},
      {"postcard contents", [&] { return model->mediaTypesAvailableForPostCardContents(); }, {50}},
      {"lower paper support", [&] { return model->paperSizesForLowerPaperSupport(); }, {46, 47}},
      {"cassette auto", [&] { return model->mediaSuppliesForCassetteAuto(); }, {27, 28}},
      {"no sideways", [&] { return model->paperSizesForNoSideways(); }, {20}},
      {"paper info support", [&] { return model->mediaSuppliesForPaperInfoSupport(); }, {27}},
      {"disc media", [&] { return model->mediaTypesAvailableForCDRPrint(); }, {31, 32}},
      {"extended sizes, 51 without a PPD size",
       [&] { return model->paperSizesAvailableForExtDDI(); },
       {1, 3, 13, 15, 20, 46, 47, 51, 52, 55}},
      {"automatic duplex by command 13",
       [&] { return model->paperSizesAvailableForAutoDuplex(); },
       {3, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ints(c.list()), c.values);
  }
  EXPECT_EQ(model->procedureInfoForCDRPrint().intValue(), 1);
  EXPECT_EQ(model->userCalibIDForPatternPrint().intValue(), 0);
  EXPECT_EQ(model->getCmcmDefValueForEtoEMediaType().intValue(), 50);
  // The PPD's default media is 0, which cannot print borderless, so this default differs from the
  // general one.
  EXPECT_EQ(model->defMediaTypeAvailableForBorderless().intValue(), 50);
  EXPECT_EQ(model->defMediaTypeAvailableForPostCardAddress().intValue(), 0);
  EXPECT_EQ(model->defMediaTypeAvailableForPostCardContents().intValue(), 50);
  EXPECT_EQ(model->availableCassetteType().intValue(), 27);
  // The disc media depend on the cartridge in the settings: unset gave 31 and 32 above, while
  // cartridge 4 leaves no list at all.
  model->setPrintSettings(settings([](auto& s) { s.setCartridge(Number(4)); }));
  EXPECT_EQ(model->mediaTypesAvailableForCDRPrint(), std::nullopt);
}

// Format gates: automatic duplex by command 13 from format 9 (before it, the
// device information's flag: 352 has 0, 217 has 1); the no-sideways list
// from format 28.
TEST_F(CapabilityQueriesV1Test, FormatGates) {
  // The answer for older formats when the device flag is set. It does not follow the PPD: 8, 57
  // and 51 have no paper there.
  const std::vector<int> fixed = {1, 3, 8, 13, 20, 57, 51, 55};
  // Keeps the installed format, so command 13 is still the one used. Model 217 then gets an empty
  // list, which shows that its device flag is no fallback once the format is 9 or higher.
  const fs::path noAutoDuplex = writeVariant(
      "no-auto-duplex", [](platform::Value& tables) { eraseFromBothTables(tables, "AutoDuplex"); });
  struct Case {
    const char* name;
    int format;  // 0: a tables variant below
    int modelID;
    std::vector<int> autoDuplex;
    std::vector<int> noSideways;
  };
  const Case cases[] = {
      {"format 8, model 352", 8, 352, {}, {}},
      {"format 8, model 217", 8, 217, fixed, {}},
      {"format 9", 9, 352, {3, 13}, {}},
      {"format 18", 18, 217, {3, 13}, {}},
      {"format 28", 28, 352, {3, 13}, {20}},
      {"no automatic duplex in the tables", 0, 217, {}, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Format 8 appears in two cases, and the second writes the same variant folder again with the
    // same contents.
    auto info = printInfo352(c.format == 0 ? noAutoDuplex : formatVariant(c.format));
    // Changes only the model ID used for the device information. The table model ID stays 352, so
    // the 352 tables are still the ones named for model 217.
    info->model = Number(c.modelID);
    auto model = makeWith(info);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(ints(model->paperSizesAvailableForAutoDuplex()), c.autoDuplex);
    EXPECT_EQ(ints(model->paperSizesForNoSideways()), c.noSideways);
  }
}

// The 352 PPD and tables: borderless (margin 1), automatic duplex (38 has
// 2), disc supply 26, custom mode 5 of KLVQPrintMode2, colour adjust mode 0,
// postcard lists {0} and {50}, the custom size 256 on plain paper; every
// other feature off (single choices, media sense 10, black adjustment 10,
// table values 0).
TEST_F(CapabilityQueriesV1Test, SupportPredicatesOf352) {
  auto model = make352();
  ASSERT_NE(model, nullptr);
  model->setPrintSettings(settings());
  struct Case {
    const char* name;
    bool (ZEPPrintCapabilities_ddi::*predicate)() const;
    bool expected;
  };
  using M = ZEPPrintCapabilities_ddi;
  // Cassette auto is off here although the list of supplies for it holds 27 and 28, so that
  // predicate cannot be replaced by a check for a non-empty list.
  const Case cases[] = {
      {"borderless", &M::isBorderlessSupported, true},
      {"auto duplex", &M::isAutoDuplexSupported, true},
      {"staple", &M::isStapleSupported, false},
      {"disc", &M::isCDRPrintSupported, true},
      {"supply auto select", &M::isMediaSupplyAutoSelectSupported, false},
      {"cassette auto", &M::isMediaSupplyCassetteAutoSupported, false},
      {"print mode 2 custom", &M::isPrintMode2CustomSupported, true},
      {"auto tone", &M::isAutoToneControlSupported, false},
      {"3D", &M::isThreeDSupported, false},
      {"vivid", &M::isVividSupported, false},
      {"noise reduction", &M::isNoiseReductionSupported, false},
      {"media sense", &M::isMediaSenseSupported, false},
      {"black adjustment", &M::isBlackAdjustmentSupported, false},
      {"contrast", &M::isContrastSupported, false},
      {"balance K", &M::isBalanceKSupported, true},
      {"pattern print", &M::isPatternPrintSupported, false},
      {"loyal customer", &M::isLoyalCustomerSupported, false},
      {"special ink type", &M::isSpecialInkTypeSupported, false},
      {"paper info display", &M::isPaperInfoDisplaySupported, false},
      {"postcard address", &M::isAppPostCardAddressMediaSupported, true},
      {"postcard contents", &M::isAppPostCardContentsMediaSupported, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outer parentheses are required, since a call binds tighter than the pointer-to-member
    // operator.
    EXPECT_EQ((*model.*c.predicate)(), c.expected);
  }
  EXPECT_TRUE(model->isAvailableCustomPaper());
  model->setPrintSettings(settings([](auto& s) { s.setMediaType(Number(31)); }));
  // The answer follows the media in the settings: the custom size is there for plain paper but not
  // for disc media 31.
  EXPECT_FALSE(model->isAvailableCustomPaper());
}

// Postcard lists with media 30 turn their predicate off; PPD predicates
// follow the choices and defaults.
TEST_F(CapabilityQueriesV1Test, PredicatesOfOtherPPDsAndTables) {
  const fs::path withThirty = writeVariant("postcard-30", [](platform::Value& tables) {
    platform::Array lists;
    // The new array replaces all of ModelLists, so only items 73 and 70 remain. Item 73 is the
    // postcard address list, now holding 30; the postcard contents list is gone.
    lists.emplace_back(platform::Dictionary{{"Item", 73}, {"Values", platform::Array{0, 30}}});
    lists.emplace_back(platform::Dictionary{{"Item", 70}, {"Values", platform::Array{3}}});
    setInBothTables(tables, "ModelLists", platform::Value(std::move(lists)));
  });
  auto info = printInfo352(withThirty);
  // The printer information is changed before the model is built, so it makes no difference
  // whether the model reads a value at creation or later.
  info->choices["KLVQMediaSense"] = *numbers({0, 1});
  info->defaults["KLVQColorAdjustMode"] = Number(2);
  info->defaults["KLVQBlackAdjustment"] = Number(1);
  // This key has no entry in the plain 352 information. The choices alone, without a default, are
  // enough to turn the 3D predicate on.
  info->choices["KLVQThreeDPrint"] = *numbers({0, 1});
  auto model = makeWith(info);
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->isAppPostCardAddressMediaSupported());
  EXPECT_FALSE(model->isAppPostCardContentsMediaSupported());  // no list at all
  EXPECT_TRUE(model->isPatternPrintSupported());
  EXPECT_TRUE(model->isMediaSenseSupported());
  // Contrast and balance K swap places with the colour adjust default: mode 0 gave false and true
  // on the plain 352, and mode 2 gives true and false.
  EXPECT_TRUE(model->isContrastSupported());
  EXPECT_FALSE(model->isBalanceKSupported());
  EXPECT_TRUE(model->isBlackAdjustmentSupported());
  EXPECT_TRUE(model->isThreeDSupported());
}

}  // namespace
}  // namespace v1test
