// The constant tables: the model-type remap and the paper-name tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "paper_name_tables.h"
#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "printercore/model.h"

namespace {

using namespace phrasebook;

// Reads the remap table once into a map and a set, then checks it as a whole: each model is known
// to the model table and listed once, the set of types is exactly the expected one, and each type
// is also listed as a model that maps to itself.
TEST(ModelTypeTable, MapsModelsOfTheModelTableOntoTheirTypes) {
  const std::set<int16_t> expectedTypes = {
      73,  79,  172, 280, 281, 282, 311, 316, 333, 347, 352, 353, 364, 369, 378, 380, 423, 444, 445,
      462, 467, 468, 472, 474, 480, 487, 501, 538, 574, 576, 586, 588, 611, 617, 625, 627, 650};
  std::set<int16_t> knownModels;
  for (const QKModelTableRow& row : printercore::modelTable()) knownModels.insert(row.modelID);

  // The table ends with a {0, 0} row that kModelTypeRows counts, so the loop below stops one row
  // early; otherwise model 0 would be looked up as a real model.
  EXPECT_EQ(kModelType[kModelTypeRows - 1][0], 0);
  EXPECT_EQ(kModelType[kModelTypeRows - 1][1], 0);
  std::map<int16_t, int16_t> rows;
  std::set<int16_t> types;
  for (int i = 0; i < kModelTypeRows - 1; ++i) {
    const int16_t model = kModelType[i][0], type = kModelType[i][1];
    EXPECT_TRUE(knownModels.count(model)) << "model " << model << " is not in the model table";
    // emplace leaves the map alone when the key exists and reports false, so a repeated model
    // fails here even if both rows give the same type.
    EXPECT_TRUE(rows.emplace(model, type).second) << "model " << model << " is listed twice";
    types.insert(type);
  }
  // With no repeats, 395 models plus the end row make kModelTypeRows 396. The size has to be
  // checked before the look-ups below, because operator[] on a std::map inserts a missing key.
  EXPECT_EQ(rows.size(), 395u);
  // Comparing whole sets catches both a type that has vanished and one that is new; a change to
  // the table's types has to be made in expectedTypes too.
  EXPECT_EQ(types, expectedTypes);
  // A type without a row of its own reads as 0 here, which differs from each expected type, so the
  // check fails instead of throwing.
  for (int16_t type : expectedTypes)
    EXPECT_EQ(rows[type], type) << "type " << type << " maps to itself";

  const std::pair<int16_t, int16_t> telling[] = {{73, 73},   {74, 73},   {79, 79},
                                                 {80, 79},   {676, 538}, {677, 538},
                                                 {678, 538}, {679, 538}, {680, 538}};
  for (auto [model, type] : telling) EXPECT_EQ(rows[model], type) << model;
}

// A model without a row comes back unchanged, even one such as 9999, so callers get no sign that
// the look-up missed. Model 0 gives 0, the same answer as the end row holds.
TEST(ModelTypeTable, UnlistedModelsAreTheirOwnType) {
  EXPECT_EQ(VQModelTypeOfModelID(74), 73);
  EXPECT_EQ(VQModelTypeOfModelID(611), 611);
  EXPECT_EQ(VQModelTypeOfModelID(122), 122);  // in the model table, not remapped
  EXPECT_EQ(VQModelTypeOfModelID(9999), 9999);
  EXPECT_EQ(VQModelTypeOfModelID(0), 0);
}

// The rows of one variant (borderless, cut sheet or oversize) in table order.
using Rows = std::vector<std::pair<int, std::string>>;

// The range is half open: ID 5000 belongs to the call for 5000 to 6000, not to the one for 500 to
// 5000. Table order and repeated rows are kept, so comparing the result also checks both.
Rows rowsBetween(std::span<const PaperNameRow> table, int low, int high) {
  Rows rows;
  for (const PaperNameRow& row : table) {
    if (row.id >= low && row.id < high) rows.emplace_back(row.id, row.name);
  }
  return rows;
}

// Base sizes have IDs below 500; the variants are those IDs plus 500, 5000 or 6000. emplace
// ignores later rows with the same ID, so the derived names rest on the first one.
std::map<int, std::string> baseNames(std::span<const PaperNameRow> table) {
  std::map<int, std::string> names;
  for (const PaperNameRow& row : table) {
    if (row.id < 500) names.emplace(row.id, row.name);  // the first row of an ID
  }
  return names;
}

// What a naming rule gives for the listed bases: prefix + the base name
// without "DMSIZE_" (or the rule's own name for the exceptions), or the base
// name + suffix.
Rows derive(const std::map<int, std::string>& bases, const std::vector<int>& ids, int offset,
            const std::string& prefix, const std::string& suffix,
            const std::map<int, std::string>& exceptions = {}) {
  Rows rows;
  for (const int base : ids) {
    // An exception replaces the whole name: neither prefix nor suffix is added, only the ID is
    // still shifted by offset.
    if (auto exception = exceptions.find(base); exception != exceptions.end()) {
      rows.emplace_back(base + offset, exception->second);
      continue;
    }
    // at throws when the table has no such base, which fails the test instead of deriving a row
    // from an empty name.
    std::string name = bases.at(base);
    // An empty prefix keeps the base name whole. With one, base 20 named "DMSIZE_POST", offset 500
    // and prefix "DMSIZE_MINUS_" give row 520, "DMSIZE_MINUS_POST".
    if (!prefix.empty()) {
      // rfind with position 0 tests only the start of the name. The expectation does not stop the
      // function, so a name without the mark still loses its first seven characters below, and
      // substr throws if it has fewer.
      EXPECT_EQ(name.rfind("DMSIZE_", 0), 0u) << base << " needs an exception: " << name;
      name = prefix + name.substr(std::string("DMSIZE_").size());
    }
    rows.emplace_back(base + offset, name + suffix);
  }
  return rows;
}

// The variant rows are rebuilt from the base rows and compared in order, so the ID lists below
// must follow the order of the table's rows and not numeric order; that is why 8 stands last in
// two of them.
TEST(PaperNameTables, SizesAndTheRowsTheRulesMake) {
  EXPECT_EQ(paperTableA().size(), 303u);
  EXPECT_EQ(paperTableB().size(), 4u);
  EXPECT_EQ(paperTableC().size(), 4u);
  EXPECT_EQ(paperTableD().size(), 152u);
  EXPECT_EQ(paperTableE().size(), 177u);
  EXPECT_EQ(paperTableF().size(), 8u);
  EXPECT_EQ(keywordTableG().size(), 67u);

  const auto baseA = baseNames(paperTableA());
  const std::vector<int> borderlessBases = {
      7,   5,   3,   12,  13,  20,  50,  51,  52,  54,  55,  82,  56,  17,  19,  44,  65,
      70,  71,  72,  73,  101, 100, 105, 104, 115, 116, 124, 125, 126, 128, 130, 132, 156,
      157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173,
      174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 193};
  const std::vector<int> cutSheetBases = {
      3,   5,   7,   10,  12,  13,  15,  17,  19,  71,  72,  73,  100, 101, 104, 105, 115, 116,
      124, 125, 126, 128, 130, 132, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167,
      168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 184, 185, 8};
  // The cut sheet bases plus 181 and 182, which have an oversize row but no cut sheet row.
  const std::vector<int> oversizeBases = {
      3,   5,   7,   10,  12,  13,  15,  17,  19,  71,  72,  73,  100, 101, 104, 105, 115, 116,
      124, 125, 126, 128, 130, 132, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167,
      168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 184, 185, 8};
  // The bases whose names are not "DMSIZE_..." (and one that was renamed).
  const std::map<int, std::string> borderlessExceptions = {
      {7, "DMSIZE_MINUS_A2"},  {5, "DMSIZE_MINUS_A3"},      {3, "DMSIZE_MINUS_A4"},
      {12, "DMSIZE_MINUS_B3"}, {13, "DMSIZE_MINUS_LETTER"}, {186, "DMSIZE_MINUS_PSQUARE1"}};
  const std::map<int, std::string> sheetSuffixes = {{3, "A4"},     {5, "A3"},  {7, "A2"},
                                                    {10, "B4"},    {12, "B3"}, {13, "LETTER"},
                                                    {15, "LEGAL"}, {8, "B5"}};
  // Both variants share the suffixes: base 8 gives "DMSIZE_CUT_B5" for ID 5008 and
  // "DMSIZE_OVER_B5" for ID 6008.
  std::map<int, std::string> cutExceptions, overExceptions;
  for (const auto& [base, suffix] : sheetSuffixes) {
    cutExceptions[base] = "DMSIZE_CUT_" + suffix;
    overExceptions[base] = "DMSIZE_OVER_" + suffix;
  }
  // The comparison covers each row in the ID range, so a row added to the table without its base
  // in the list fails as well as a missing one.
  EXPECT_EQ(rowsBetween(paperTableA(), 500, 5000),
            derive(baseA, borderlessBases, 500, "DMSIZE_MINUS_", "", borderlessExceptions));
  EXPECT_EQ(rowsBetween(paperTableA(), 5000, 6000),
            derive(baseA, cutSheetBases, 5000, "DMSIZE_CUT_", "", cutExceptions));
  EXPECT_EQ(rowsBetween(paperTableA(), 6000, 7000),
            derive(baseA, oversizeBases, 6000, "DMSIZE_OVER_", "", overExceptions));

  // Table D's borderless rows: the older base name followed by ".FullBreed".
  const std::vector<int> olderBorderlessBases = {7,  5,  3,  12, 13, 20, 50, 51, 52, 54, 55,
                                                 82, 56, 17, 19, 44, 65, 70, 71, 72, 73};
  // The prefix is empty because these base names carry no "DMSIZE_" to strip: base 3, "A4", gives
  // row 503, "A4.FullBreed". The spelling of the suffix is compared exactly and differs from table
  // F's.
  EXPECT_EQ(rowsBetween(paperTableD(), 500, 5000),
            derive(baseNames(paperTableD()), olderBorderlessBases, 500, "", ".FullBreed"));
  // Table F pairs each of its bases with that base's ".FullBleed" name.
  for (std::size_t i = 0; i + 1 < paperTableF().size(); i += 2) {
    // Rows are taken two at a time, base first and borderless second, so the eight rows make four
    // pairs; a row inserted singly would shift the pairs after it.
    const PaperNameRow& base = paperTableF()[i];
    const PaperNameRow& borderless = paperTableF()[i + 1];
    EXPECT_EQ(borderless.id, base.id + 500);
    EXPECT_EQ(std::string(borderless.name), std::string(base.name) + ".FullBleed");
  }
}

// The order of the names matters, and repeats are kept: ID 44 lists "DMSIZE_A3_PLUS" twice. A name
// in another table is not enough, as 510 shows, since an ID outside table A gives an empty list.
TEST(PaperNames, CandidatesOfAPaperSizeID) {
  struct Case {
    int16_t id;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {3, {"iso-a4", "A4"}},
      {22, {"na-number-10-envelope", "DMSIZE_ENV_10", "241.3x104.77mm"}},
      {44, {"DMSIZE_A3_PLUS", "329x483mm", "DMSIZE_A3_PLUS"}},
      {68, {"DMSIZE_A3_PLUS_FINE_ART", "DMSIZE_A3_PLUS_FINE_ART", "329x483mm.ArtPaper"}},
      {49, {"DMSIZE_ENV_J6_P", "98x190mm", "EnvYou6"}},
      {503, {"DMSIZE_MINUS_A4", "A4.FullBreed", "A4.FullBleed"}},
      {520, {"DMSIZE_MINUS_POST", "Postcard.FullBreed", "Postcard.FullBleed"}},
      {544,
       {"DMSIZE_MINUS_A3_PLUS", "329x483mm.FullBreed", "DMSIZE_A3_PLUS.FullBleed",
        "329x483mm.FullBleed"}},
      {686, {"DMSIZE_MINUS_PSQUARE1", "DMSIZE_SQUARE1.FullBleed"}},
      {5008, {"DMSIZE_CUT_B5", "B5.Sheet"}},
      {5162, {"DMSIZE_CUT_B0", "DMSIZE_CUT_B0"}},
      {6181, {"DMSIZE_OVER_POSTER_50X70", "DMSIZE_POSTER_50X70_OVERSIZE"}},
      {6008, {"DMSIZE_OVER_B5", "DMSIZE_B5_OVERSIZE"}},
      {512, {"DMSIZE_MINUS_B3", "B3.FullBreed", "B3.FullBleed"}},
      {9, {}},    // not in table A: no names at all
      {510, {}},  // only in table E
  };
  for (const Case& c : cases) EXPECT_EQ(paperNameCandidates(c.id), c.names) << c.id;
}

// Ties the candidates to a list of papers: ID 49 is found through "EnvYou6", the last of its three
// candidates, so a miss on the earlier names must not end the search. The result is the paper's
// display name, not the candidate that matched.
TEST(PaperNames, FirstPaperNamedByACandidateGivesTheName) {
  const std::vector<platform::Paper> papers = {
      {"", "", "nameless", 0, 0},            // neither name: skipped
      {"a4", "iso-a4", "A4 (fr)", 0, 0},     // matched ignoring case
      {"", "na-letter", "Lettre US", 0, 0},  // no PPD name: its paper ID
      {"EnvYou6", "EnvYou6", "Enveloppe You 6", 0, 0},
      {"Legal", "na-legal", "Legal (fr)", 0, 0},
  };
  struct Case {
    bool flag;
    int16_t id;
    std::optional<std::string> name;
  };
  // No result arises in three ways: the flag is clear although ID 3 would match, the ID has no
  // candidates (9), or no paper in the list bears one of its names (5).
  const Case cases[] = {
      {true, 3, "A4 (fr)"},          {true, 13, "Lettre US"},
      {true, 49, "Enveloppe You 6"}, {true, 15, "Legal (fr)"},  // by table D's name
      {false, 3, std::nullopt},                                 // flag clear: no result
      {true, 9, std::nullopt},       {true, 5, std::nullopt},   // no A3 paper
  };
  for (const Case& c : cases) EXPECT_EQ(paperNameFromPapers(c.flag, papers, c.id), c.name) << c.id;
}

}  // namespace
