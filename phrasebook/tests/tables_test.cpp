// The constant tables: the model-type remap and the paper-name tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "paper_name_tables.h"
#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "printercore/model.h"

namespace {

using namespace phrasebook;

TEST(ModelTypeTable, MapsModelsOfTheModelTableOntoTheirTypes) {
  const std::set<int16_t> expectedTypes = {
      73,  79,  172, 280, 281, 282, 311, 316, 333, 347, 352, 353, 364, 369, 378, 380, 423, 444, 445,
      462, 467, 468, 472, 474, 480, 487, 501, 538, 574, 576, 586, 588, 611, 617, 625, 627, 650};
  std::set<int16_t> knownModels;
  for (const QKModelTableRow& row : printercore::modelTable()) knownModels.insert(row.modelID);

  EXPECT_EQ(kModelType[kModelTypeRows - 1][0], 0);
  EXPECT_EQ(kModelType[kModelTypeRows - 1][1], 0);
  std::map<int16_t, int16_t> rows;
  std::set<int16_t> types;
  for (int i = 0; i < kModelTypeRows - 1; ++i) {
    const int16_t model = kModelType[i][0], type = kModelType[i][1];
    EXPECT_TRUE(knownModels.count(model)) << "model " << model << " is not in the model table";
    EXPECT_TRUE(rows.emplace(model, type).second) << "model " << model << " is listed twice";
    types.insert(type);
  }
  EXPECT_EQ(rows.size(), 395u);
  EXPECT_EQ(types, expectedTypes);
  for (int16_t type : expectedTypes)
    EXPECT_EQ(rows[type], type) << "type " << type << " maps to itself";

  const std::pair<int16_t, int16_t> telling[] = {{73, 73},   {74, 73},   {79, 79},
                                                 {80, 79},   {676, 538}, {677, 538},
                                                 {678, 538}, {679, 538}, {680, 538}};
  for (auto [model, type] : telling) EXPECT_EQ(rows[model], type) << model;
}

TEST(ModelTypeTable, UnlistedModelsAreTheirOwnType) {
  EXPECT_EQ(VQModelTypeOfModelID(74), 73);
  EXPECT_EQ(VQModelTypeOfModelID(611), 611);
  EXPECT_EQ(VQModelTypeOfModelID(122), 122);  // in the model table, not remapped
  EXPECT_EQ(VQModelTypeOfModelID(9999), 9999);
  EXPECT_EQ(VQModelTypeOfModelID(0), 0);
}

TEST(PaperNameTables, SizesAndTheRowsTheRulesMake) {
  EXPECT_EQ(paperTableA().size(), 303u);
  EXPECT_EQ(paperTableB().size(), 4u);
  EXPECT_EQ(paperTableC().size(), 4u);
  EXPECT_EQ(paperTableD().size(), 152u);
  EXPECT_EQ(paperTableE().size(), 177u);
  EXPECT_EQ(paperTableF().size(), 8u);
  EXPECT_EQ(keywordTableG().size(), 67u);
}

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
  const Case cases[] = {
      {true, 3, "A4 (fr)"},          {true, 13, "Lettre US"},
      {true, 49, "Enveloppe You 6"}, {true, 15, "Legal (fr)"},  // by table D's name
      {false, 3, std::nullopt},                                 // flag clear: no result
      {true, 9, std::nullopt},       {true, 5, std::nullopt},   // no A3 paper
  };
  for (const Case& c : cases) EXPECT_EQ(paperNameFromPapers(c.flag, papers, c.id), c.name) << c.id;
}

}  // namespace
