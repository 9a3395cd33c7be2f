// The built-in paper tables. The standard table is the master list; the
// other tables are built from it once (their names from the master list's
// standard or second names plus a suffix, with the exceptions listed below)
// and stay constant afterwards.
#include "paper_tables.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace printercore::paper {

namespace {

// Builds the paper tables from one master list on first use and serves them as read-only spans.
// The constructor of Tables walks the master rows and then the ID lists, looks up each ID in the
// master list, derives names by adding suffixes and enlarges the oversize rows. Rows point to
// their names, either literals or strings stored beside the rows in the same static object, so the
// two have to live and die together. The order of the ID lists becomes the row order, and the
// searches elsewhere return the first match.
struct MasterRow {
  std::int16_t id;
  const char* standardName;
  const char* secondName;  // for the five A3+ fine-art IDs: the fine-art 2 name
  std::int64_t width;
  std::int64_t height;
  // Copied into the tables that keep flags; the borderless tables hold 0 instead.
  std::uint8_t flag;
};

// Paper-size ID, standard name, second name, width, height (hundredths of a
// millimetre), flag; in table order.
constexpr MasterRow kMaster[] = {
    {1, "iso-a5", "A5", 14800, 21000, 1},
    {3, "iso-a4", "A4", 21000, 29700, 1},
    {5, "iso-a3", "A3", 29700, 42000, 1},
    {7, "iso-a2", "A2", 42000, 59400, 1},
    {8, "jis-b5", "B5", 18200, 25700, 1},
    {10, "jis-b4", "B4", 25700, 36400, 1},
    {12, "jis-b3", "B3", 36400, 51500, 1},
    {13, "na-letter", "Letter", 21590, 27940, 1},
    {15, "na-legal", "Legal", 21590, 35560, 1},
    {17, "DMSIZE_LEDGER", "Tabloid", 27940, 43180, 0},
    {20, "DMSIZE_POST", "Postcard", 10000, 14800, 0},
    {40, "DMSIZE_ENV_J4", "EnvYou4Rotated", 23500, 10500, 0},
    {48, "DMSIZE_ENV_J4_P", "EnvYou4", 10500, 23500, 0},
    {41, "DMSIZE_ENV_J6", "190x98mm", 19000, 9800, 0},
    {49, "DMSIZE_ENV_J6_P", "98x190mm", 9800, 19000, 0},
    {45, "DMSIZE_PHOTOCARD", "119.6x215.9mm", 11960, 21590, 0},
    {22, "DMSIZE_ENV_10", "241.3x104.77mm", 24130, 10477, 0},
    {46, "DMSIZE_ENV_10_P", "Env10", 10477, 24130, 0},
    {23, "DMSIZE_ENV_DL", "220x110mm", 22000, 11000, 0},
    {47, "DMSIZE_ENV_DL_P", "EnvDL", 11000, 22000, 0},
    {44, "DMSIZE_A3_PLUS", "329x483mm", 32900, 48300, 0},
    {42, "DMSIZE_LETTER_BLEED", "228.6x337.8mm", 22860, 33782, 0},
    {43, "DMSIZE_A4_BLEED", "223.5x355.6mm", 22350, 35560, 0},
    {52, "DMSIZE_4X6", "4x6", 10160, 15240, 0},
    {70, "DMSIZE_4X8", "4x8", 10160, 20320, 0},
    {55, "DMSIZE_5X7", "5x7", 12700, 17780, 0},
    {50, "DMSIZE_L", "89x127mm", 8900, 12700, 0},
    {51, "DMSIZE_2L", "127x178mm", 12700, 17800, 0},
    {82, "DMSIZE_HIVISION", "101.6x180.62mm", 10160, 18062, 0},
    {56, "DMSIZE_PANORAMA_LX2", "89x254mm", 8900, 25400, 0},
    {54, "DMSIZE_BUSINESSCARD", "55x91mm", 5500, 9100, 0},
    {65, "DMSIZE_CREDITCARD", "54x86mm", 5400, 8600, 0},
    {57, "DMSIZE_POST_DBL", "DoublePostcard", 20000, 14800, 0},
    {71, "DMSIZE_HANSETSU", "14x17", 35560, 43180, 0},
    {72, "DMSIZE_4GIRI", "10x12", 25400, 30480, 0},
    {73, "DMSIZE_6GIRI", "8x10", 20320, 25400, 0},
    {53, "DMSIZE_DISCTRAY", "135.75x255.7mm.Disctray.1", 13575, 25570, 0},
    {63, "DMSIZE_DISCTRAY2", "143x262.7mm.Disctray.2", 14300, 26270, 0},
    {64, "DMSIZE_DISCTRAY3", "131x238.75mm.Disctray.3", 13100, 23875, 0},
    {74, "DMSIZE_DISCTRAY4", "131x238.75mm.Disctray.4", 13100, 23875, 0},
    {75, "DMSIZE_DISCTRAY5", "131x238.75mm.Disctray.5", 13100, 23875, 0},
    {76, "DMSIZE_DISCTRAY6", "172x275mm.Disctray.6", 17200, 27500, 0},
    {81, "DMSIZE_DISCTRAY7", "131x242.55mm.Disctray.7", 13100, 24255, 0},
    {83, "DMSIZE_DISCTRAY8", "131x254.3mm.Disctray.8", 13100, 25700, 0},
    {86, "DMSIZE_DISCTRAY9", "131x254.3mm.Disctray.9", 13100, 25430, 0},
    {87, "DMSIZE_DISCTRAY10", "151.2x379mm.Disctray.10", 15120, 37900, 0},
    {91, "DMSIZE_DISCTRAY11", "130x224.83mm.Disctray.11", 13000, 22483, 0},
    {92, "DMSIZE_DISCTRAY12", "151.2x320mm.Disctray.12", 15120, 32000, 0},
    {98, "DMSIZE_DISCTRAY13", "131x302.1mm.Disctray.13", 13100, 30210, 0},
    {188, "DMSIZE_DISCTRAY14", "DMSIZE_DISCTRAY14", 14790, 20860, 0},
    {66, "DMSIZE_A4_FINE_ART", "A4.ArtPaper", 21000, 29700, 0},
    {67, "DMSIZE_A3_FINE_ART", "A3.ArtPaper", 29700, 42000, 0},
    {68, "DMSIZE_A3_PLUS_FINE_ART", "329x483mm.ArtPaper", 32900, 48300, 0},
    {69, "DMSIZE_LETTER_FINE_ART", "Letter.ArtPaper", 21590, 27940, 0},
    {94, "DMSIZE_A4_ART_30", "A4.ArtPaper30", 21000, 29700, 0},
    {77, "DMSIZE_A4_ART_35", "A4.ArtPaper35", 21000, 29700, 0},
    {88, "DMSIZE_A4_ART_35_2", "A4.ArtPaper35.2", 21000, 29700, 0},
    {95, "DMSIZE_A3_ART_30", "A3.ArtPaper30", 29700, 42000, 0},
    {78, "DMSIZE_A3_ART_35", "A3.ArtPaper35", 29700, 42000, 0},
    {89, "DMSIZE_A3_ART_35_2", "A3.ArtPaper35.2", 29700, 42000, 0},
    {96, "DMSIZE_LETTER_ART_30", "Letter.ArtPaper30", 21590, 27940, 0},
    {79, "DMSIZE_LETTER_ART_35", "Letter.ArtPaper35", 21590, 27940, 0},
    {90, "DMSIZE_LETTER_ART_35_2", "Letter.ArtPaper35.2", 21590, 27940, 0},
    {97, "DMSIZE_A3_PLUS_ART_30", "329x483mm.ArtPaper30", 32900, 48300, 0},
    {80, "DMSIZE_A3_PLUS_ART_35", "329x483mm.ArtPaper35", 32900, 48300, 0},
    {93, "DMSIZE_A3_PLUS_ART_35_2", "329x483mm.ArtPaper35.2", 32900, 48300, 0},
    {60, "DMSIZE_ENV_J1_P", "120x176mm", 12000, 17600, 0},
    {61, "DMSIZE_ENV_J2_P", "114x162mm", 11400, 16200, 0},
    {62, "DMSIZE_ENV_J3_P", "98x148mm", 9800, 14800, 0},
    {58, "DMSIZE_ENV_CHOU3_P", "EnvChou3", 12000, 23500, 0},
    {59, "DMSIZE_ENV_CHOU4_P", "EnvChou4", 9000, 20500, 0},
    {140, "DMSIZE_LEDGER_ART_30", "Tabloid.ArtPaper30", 27940, 43180, 0},
    {19, "DMSIZE_17X22", "AnsiC", 43180, 55880, 0},
    {149, "DMSIZE_A4_MARGIN_25", "A4.ArtPaper25", 21000, 29700, 0},
    {150, "DMSIZE_LETTER_MARGIN_25", "Letter.ArtPaper25", 21590, 27940, 0},
    {151, "DMSIZE_A3_MARGIN_25", "A3.ArtPaper25", 29700, 42000, 0},
    {152, "DMSIZE_A3_PLUS_MARGIN_25", "329x483mm.ArtPaper25", 32900, 48300, 0},
    {153, "DMSIZE_A2_MARGIN_25", "A2.ArtPaper25", 42000, 59400, 0},
    {154, "DMSIZE_17X22_MARGIN_25", "AnsiC.ArtPaper25", 43180, 55880, 0},
    {155, "DMSIZE_LEDGER_MARGIN_25", "Tabloid.ArtPaper25", 27940, 43180, 0},
    {99, "iso-a6", "A6", 10500, 14800, 0},
    {141, "DMSIZE_FS", "215x345mm", 21500, 34500, 0},
    {142, "DMSIZE_OFICIO", "215.9x317.5mm", 21590, 31750, 0},
    {143, "DMSIZE_M_OFICIO", "216x341mm", 21600, 34100, 0},
    {144, "DMSIZE_FOOLSCAP_8HX13", "FanFoldGermanLegal", 21590, 33020, 0},
    {145, "DMSIZE_EXECUTIVE", "Executive", 18420, 26670, 0},
    {146, "DMSIZE_ENV_C5_P", "EnvC5", 16200, 22900, 0},
    {147, "DMSIZE_ENV_MONARCH_P", "EnvMonarch", 9840, 19050, 0},
    {101, "DMSIZE_A1", "A1", 59400, 84100, 0},
    {100, "DMSIZE_A0", "A0", 84100, 118900, 0},
    {105, "DMSIZE_B2", "B2", 51500, 72800, 0},
    {104, "DMSIZE_B1", "B1", 72800, 103000, 0},
    {162, "DMSIZE_B0", "B0", 103000, 145600, 0},
    {161, "DMSIZE_ISO_B4", "ISOB4", 25000, 35300, 0},
    {160, "DMSIZE_ISO_B3", "ISOB3", 35300, 50000, 0},
    {159, "DMSIZE_ISO_B2", "ISOB2", 50000, 70700, 0},
    {158, "DMSIZE_ISO_B1", "ISOB1", 70700, 100000, 0},
    {157, "DMSIZE_ISO_B0", "ISOB0", 100000, 141400, 0},
    {164, "DMSIZE_13X19", "DMSIZE_13X19", 33020, 48260, 0},
    {156, "DMSIZE_A2_PLUS", "DMSIZE_A2_PLUS", 43180, 60960, 0},
    {115, "DMSIZE_ANSIE", "AnsiE", 86360, 111760, 0},
    {163, "DMSIZE_ANSIF", "DMSIZE_ANSIF", 71120, 101600, 0},
    {116, "DMSIZE_ANSID", "AnsiD", 55880, 86360, 0},
    {176, "DMSIZE_US_PHOTO", "DMSIZE_US_PHOTO", 40640, 50800, 0},
    {175, "DMSIZE_4GIRI_WIDE", "DMSIZE_4GIRI_WIDE", 25400, 38100, 0},
    {174, "DMSIZE_12X16", "DMSIZE_12X16", 30480, 40640, 0},
    {173, "DMSIZE_18X22", "DMSIZE_18X22", 45720, 55880, 0},
    {172, "DMSIZE_20X24", "DMSIZE_20X24", 50800, 60960, 0},
    {124, "DMSIZE_ARCH_E", "ARCHE", 91440, 121920, 0},
    {125, "DMSIZE_ARCH_E1", "DMSIZE_ARCH_E1", 76200, 106680, 0},
    {165, "DMSIZE_ARCH_E2", "DMSIZE_ARCH_E2", 66040, 96520, 0},
    {166, "DMSIZE_ARCH_E3", "DMSIZE_ARCH_E3", 68580, 99060, 0},
    {126, "DMSIZE_ARCH_D", "ARCHD", 60960, 91440, 0},
    {128, "DMSIZE_ARCH_C", "ARCHC", 45720, 60960, 0},
    {130, "DMSIZE_ARCH_B", "ARCHB", 30480, 45720, 0},
    {132, "DMSIZE_ARCH_A", "ARCHA", 22860, 30480, 0},
    {167, "DMSIZE_DIN_C0", "EnvC0", 91700, 129700, 0},
    {168, "DMSIZE_DIN_C1", "EnvC1", 64800, 91700, 0},
    {169, "DMSIZE_DIN_C2", "EnvC2", 45800, 64800, 0},
    {170, "DMSIZE_DIN_C3", "EnvC3", 32400, 45800, 0},
    {171, "DMSIZE_DIN_C4", "EnvC4", 22900, 32400, 0},
    {177, "DMSIZE_POSTER_20X30", "DMSIZE_POSTER_20X30", 50800, 76200, 0},
    {178, "DMSIZE_POSTER_30X40", "DMSIZE_POSTER_30X40", 76200, 101600, 0},
    {179, "DMSIZE_POSTER_42X60", "DMSIZE_POSTER_42X60", 106680, 152400, 0},
    {180, "DMSIZE_POSTER_44X62", "DMSIZE_POSTER_44X62", 111760, 157480, 0},
    {181, "DMSIZE_POSTER_50X70", "DMSIZE_POSTER_50X70", 127000, 177800, 0},
    {182, "DMSIZE_POSTER_54X76", "DMSIZE_POSTER_54X76", 137160, 193040, 0},
    {183, "DMSIZE_POSTER_60X84", "DMSIZE_POSTER_60X84", 152400, 213360, 0},
    {184, "DMSIZE_13X22", "DMSIZE_13X22", 32900, 55800, 0},
    {185, "DMSIZE_POSTER_300X900MM", "DMSIZE_POSTER_300X900MM", 30000, 90000, 0},
    {186, "DMSIZE_SQUARE1", "127x127mm", 12700, 12700, 0},
    {187, "DMSIZE_SQUARE2", "89x89mm", 8900, 8900, 0},
    {193, "DMSIZE_210X594mm", "DMSIZE_210X594mm", 21000, 59400, 0},
    {189, "DMSIZE_7X10", "DMSIZE_7X10", 17780, 25400, 0},
    {190, "DMSIZE_12X12", "DMSIZE_12X12", 30480, 30480, 0},
    {192, "DMSIZE_MULTITRAY_120X120mm", "DMSIZE_MULTITRAY_120X120mm", 12000, 12000, 0},
    {194, "DMSIZE_210X594mm_MARGIN_25", "DMSIZE_210X594mm_MARGIN_25", 21000, 59400, 0},
};
// Guards against a row lost or doubled while editing. The second table has 132 rows, since five
// IDs are left out of it.
static_assert(sizeof(kMaster) / sizeof(kMaster[0]) == 137);

// The five A3+ fine-art IDs: they have no row in the second table; their
// fine-art tables come first in the name-type-1 searches instead.
constexpr std::int16_t kFineArtIDs[] = {68, 97, 80, 93, 152};
// These papers get two extra tables, Special and BorderlessPageNames2, and their cut-sheet names
// are built from the standard name.
constexpr std::int16_t kSpecialIDs[] = {44, 71, 72, 73};

// The order matters twice: it is the row order of the borderless tables, and the first 20 entries
// pair by position with kBorderlessFirstNames. Index 15, for example, is ID 44 and goes with
// "DMSIZE_MINUS_A3_PLUS". New IDs belong after those 20.
constexpr std::int16_t kBorderlessIDs[] = {
    3,   5,   7,   13,  20,  50,  51,  52,  70,  55,  82,  56,  54,  65,  17,  44,  71,  72,
    73,  19,  101, 100, 105, 104, 162, 161, 160, 159, 158, 157, 164, 156, 115, 163, 116, 176,
    175, 174, 173, 172, 124, 125, 165, 166, 126, 128, 130, 132, 167, 168, 169, 170, 171, 177,
    178, 179, 180, 181, 182, 183, 184, 185, 10,  12,  15,  186, 187, 8,   193, 189, 190, 192};
// Fixes the length of Borderless and BorderlessPageNames, which get one row per ID.
static_assert(sizeof(kBorderlessIDs) / sizeof(kBorderlessIDs[0]) == 72);

// Names of the first 20 rows of the borderless table.
constexpr const char* kBorderlessFirstNames[] = {
    "DMSIZE_MINUS_A4",           "DMSIZE_MINUS_A3",         "DMSIZE_MINUS_A2",
    "DMSIZE_MINUS_LETTER",       "DMSIZE_MINUS_POST",       "DMSIZE_MINUS_L",
    "DMSIZE_MINUS_2L",           "DMSIZE_MINUS_4X6",        "DMSIZE_MINUS_4X8",
    "DMSIZE_MINUS_5X7",          "DMSIZE_MINUS_HIVISION",   "DMSIZE_MINUS_PANORAMA_LX2",
    "DMSIZE_MINUS_BUSINESSCARD", "DMSIZE_MINUS_CREDITCARD", "DMSIZE_MINUS_LEDGER",
    "DMSIZE_MINUS_A3_PLUS",      "DMSIZE_MINUS_HANSETSU",   "DMSIZE_MINUS_4GIRI",
    "DMSIZE_MINUS_6GIRI",        "DMSIZE_MINUS_17X22"};
// The assertion catches a missing name but not two swapped ones, so an edit here has to be checked
// against the ID order above.
static_assert(sizeof(kBorderlessFirstNames) / sizeof(kBorderlessFirstNames[0]) == 20);

// Each ID yields one row in each of three tables: CutSheet, Oversize3mm and Oversize5mm.
constexpr std::int16_t kCutSheetIDs[] = {
    3,   5,   7,   10,  12,  13,  15,  17,  44,  71,  72,  73,  19,  101, 100, 105, 104, 162, 161,
    160, 159, 158, 157, 164, 156, 115, 163, 116, 176, 175, 174, 173, 172, 124, 125, 165, 166, 126,
    128, 130, 132, 167, 168, 169, 170, 171, 177, 178, 179, 180, 181, 182, 183, 184, 185, 8};
// Also the row count of each of those three tables.
static_assert(sizeof(kCutSheetIDs) / sizeof(kCutSheetIDs[0]) == 56);

// The base-size names that replace the standard name in the borderless and
// oversize tables ("DMSIZE_A4" for iso-a4, ...).
const char* baseSizeName(std::int16_t id) {
  // Covers the papers in the ID lists whose standard name starts with "iso-", "jis-" or "na-".
  // iso-a5 and iso-a6 are missing because neither the borderless nor the cut-sheet list holds
  // them. A null result tells the caller to use the standard name.
  switch (id) {
    case 3:
      return "DMSIZE_A4";
    case 5:
      return "DMSIZE_A3";
    case 7:
      return "DMSIZE_A2";
    case 8:
      return "DMSIZE_B5";
    case 10:
      return "DMSIZE_B4";
    case 12:
      return "DMSIZE_B3";
    case 13:
      return "DMSIZE_LETTER";
    case 15:
      return "DMSIZE_LEGAL";
    default:
      return nullptr;
  }
}

const MasterRow& master(std::int16_t id) {
  // Has to search by ID because the master list is not sorted: 20 is followed by 40, 48 and 41. An
  // ID added to one of the lists above needs a master row first, since the result is dereferenced
  // without a test.
  const auto* row = std::find_if(std::begin(kMaster), std::end(kMaster),
                                 [id](const MasterRow& r) { return r.id == id; });
  return *row;  // every table ID is in the master list (checked by the tests)
}

// The rows hold pointers into names, so a copy of this object would still point at the strings of
// the original. It is used only as the one static instance in tables().
struct Tables {
  std::deque<std::string> names;  // storage of the built names; a deque never moves them
  // The vectors may reallocate while they grow, so row pointers and spans may be taken only once
  // the constructor has finished.
  std::map<Table, std::vector<QKPaper>> rows;

  // Stores a built name and returns a pointer that lasts as long as this object. Short strings can
  // keep their characters inside the string object itself, so moving them, as a growing vector
  // would, could break the pointer.
  const char* keep(std::string name) { return names.emplace_back(std::move(name)).c_str(); }

  // The name is stored as a bare pointer, so it has to be a literal or come from keep(). grow is
  // added once to the whole width and once to the whole height, in hundredths of a millimetre, so
  // it covers both edges together.
  void add(Table table, const MasterRow& row, const char* name, std::int64_t grow, bool keepFlag) {
    rows[table].push_back(QKPaper{name, row.id, row.width + grow, row.height + grow,
                                  keepFlag ? row.flag : std::uint8_t{0}});
  }

  Tables() {
    for (const MasterRow& row : kMaster) {
      add(Table::Standard, row, row.standardName, 0, true);
      // Every master row enters the standard table, but the fine-art IDs skip the second one, so
      // that a search by ID goes on to the fine-art tables.
      if (std::find(std::begin(kFineArtIDs), std::end(kFineArtIDs), row.id) ==
          std::end(kFineArtIDs)) {
        add(Table::Second, row, row.secondName, 0, true);
      }
    }
    // One paper, two names: ID 97 is "DMSIZE_A3_PLUS_ART_30" in FineArt1 and
    // "329x483mm.ArtPaper30" in FineArt2, with the same size and flag.
    for (const std::int16_t id : kFineArtIDs) {
      add(Table::FineArt1, master(id), master(id).standardName, 0, true);
      add(Table::FineArt2, master(id), master(id).secondName, 0, true);
    }
    for (const std::int16_t id : kSpecialIDs) {
      add(Table::Special, master(id), master(id).standardName, 0, true);
      // Joined names are temporaries and need keep(), unlike the literal passed for Special just
      // before. ID 71 becomes "DMSIZE_HANSETSU.FullBleed" here.
      add(Table::BorderlessPageNames2, master(id),
          keep(std::string(master(id).standardName) + ".FullBleed"), 0, false);
    }
    // Runs by index, not by ID, because the position decides whether a fixed name applies.
    for (std::size_t i = 0; i < std::size(kBorderlessIDs); ++i) {
      const MasterRow& row = master(kBorderlessIDs[i]);
      std::string name;
      // Three cases in order: index 3 takes the fixed "DMSIZE_MINUS_LETTER", ID 10 takes its base
      // name and becomes "DMSIZE_B4.FullBleed", and ID 101 uses its standard name and becomes
      // "DMSIZE_A1.FullBleed".
      if (i < std::size(kBorderlessFirstNames)) {
        name = kBorderlessFirstNames[i];
      } else if (const char* base = baseSizeName(row.id)) {
        name = std::string(base) + ".FullBleed";
      } else {
        name = std::string(row.standardName) + ".FullBleed";
      }
      // Borderless rows keep the plain paper size; only the name and the cleared flag set them
      // apart from the standard rows.
      add(Table::Borderless, row, keep(name), 0, false);
      // The same papers under their second names, so ID 3 is found here as "A4.FullBleed".
      add(Table::BorderlessPageNames, row, keep(std::string(row.secondName) + ".FullBleed"), 0,
          false);
      // Only the first 20 papers get a row here. The suffix is ".FullBreed", a different string
      // from the ".FullBleed" above, and names are matched letter by letter, so "A4.FullBreed" is
      // found in this table alone.
      if (i < std::size(kBorderlessFirstNames)) {
        add(Table::OlderBorderlessPageNames, row, keep(std::string(row.secondName) + ".FullBreed"),
            0, false);
      }
    }
    for (const std::int16_t id : kCutSheetIDs) {
      const MasterRow& row = master(id);
      const bool special =
          std::find(std::begin(kSpecialIDs), std::end(kSpecialIDs), id) != std::end(kSpecialIDs);
      // A special paper uses its standard name: ID 44 becomes "DMSIZE_A3_PLUS.Sheet", not
      // "329x483mm.Sheet". Other papers use the second name, as in "A4.Sheet".
      std::string sheet = std::string(special ? row.standardName : row.secondName) + ".Sheet";
      std::string over3 = std::string(row.standardName) + "_OVERSIZE";
      std::string over5 = std::string(row.standardName) + "_5MM_OVERSIZE";
      // Replaces the names just built from the standard name: iso-a4 gives "DMSIZE_A4_OVERSIZE"
      // and "DMSIZE_A4_5MM_OVERSIZE". The sheet name is not affected.
      if (const char* base = baseSizeName(id)) {
        over3 = std::string(base) + "_OVERSIZE";
        over5 = std::string(base) + "_5MM_OVERSIZE";
      }
      // Exceptions that follow no suffix rule. They have to be applied before the names are stored
      // below, since a row keeps the pointer it is given.
      switch (id) {
        case 181:
          sheet = "1270x1778mm.Sheet";
          break;
        case 182:
          sheet = "1371.6x1930.4mm.Sheet";
          break;
        case 183:
          sheet = "1524x2133.6mm.Sheet";
          // These names spell out the enlarged size: 1524 + 6 = 1530 and 2133.6 + 6 = 2139.6 here,
          // and 10 mm more than the sheet in the next one. They have to stay in step with the
          // growth passed below.
          over3 = "1530x2139.6mm";
          over5 = "1534x2143.6mm";
          break;
        default:
          break;
      }
      // The cut sheet keeps the paper's own size and, unlike a borderless row, its flag.
      add(Table::CutSheet, row, keep(sheet), 0, true);
      // 600 is 6 mm in all, 3 mm for each edge: A4 grows from 21000 x 29700 to 21600 x 30300.
      add(Table::Oversize3mm, row, keep(over3), 600, true);
      // 1000 is 10 mm in all, 5 mm for each edge: A4 becomes 22000 x 30700.
      add(Table::Oversize5mm, row, keep(over5), 1000, true);
    }
  }
};

const Tables& tables() {
  // Built once, on the first request, even when several threads ask together. Being const, it can
  // be read afterwards without a lock.
  static const Tables built;
  return built;
}

}  // namespace

std::span<const QKPaper> rows(Table table) {
  const auto& all = tables().rows;
  // Uses find because the map is const here and operator[] would have to insert. A table without
  // rows gives an empty span, so callers can loop over the result without a test.
  const auto found = all.find(table);
  return found != all.end() ? std::span<const QKPaper>(found->second) : std::span<const QKPaper>();
}

const QKPaper& envYou6() {
  // Has the ID, size and flag of the master row for ID 49 under another name. It stands outside
  // the tables, so searches that should offer it have to ask for it, and a search by rectangle
  // returns the table row instead.
  static const QKPaper record{"EnvYou6", 49, 9800, 19000, 0};
  return record;
}

}  // namespace printercore::paper
