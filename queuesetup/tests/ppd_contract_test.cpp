// The lines of the generated PPDs that other programs read, against values
// worked out by hand from the rules of the PPD and the sample models' data
// (each derivation beside its value), the imageable areas of every mode as
// libcups reads them, and the reviewed PPD of each sample model and mode.
//
// Lengths are in hundredths of a millimetre; points = v x 72 / 2540, with
// two decimals. Data: media tables in data/mediatables/sources (611 and 650:
// custom sizes 20320-111760 x 12700-1800000, the driver's minimum width
// 10000; bordered margins 3 mm but A4's bottom 7 mm, custom bottom 5 mm),
// model 352's command tables (custom 8900-21590 x 12700-67600, margins 3 mm
// and a 5 mm bottom).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/plist.h"
#include "ppd_expectations.h"
#include "program_support.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"

namespace {

using namespace queuesetuptest;

// A whole-line pattern from literal pieces; kAnyText stands for a display text.
const char* const kAnyText = "\x01";
std::string ppdLine(std::initializer_list<std::string> pieces) {
  std::string pattern;
  for (const std::string& piece : pieces)
    pattern += piece == kAnyText
                   ? "[^:]*"
                   : std::regex_replace(piece, std::regex(R"([.*+?^$()\[\]{}|\\])"), R"(\$&)");
  return pattern;
}

std::string imageableArea(const char* name, const char* area) {
  return ppdLine({"*ImageableArea ", name, "/", kAnyText, ": \"", area, "\""});
}

struct Contract {
  std::string model;
  std::vector<std::string> lines;   // in this order
  std::vector<std::string> absent;  // no line holds these
};

// 611 and 650 share their media tables.
std::vector<std::string> rollModelLines(bool withSheets) {
  auto withSheet = [&](const char* name, const char* area) {
    std::vector<std::string> out = {imageableArea(name, area)};
    if (withSheets) out.push_back(imageableArea((std::string(name) + ".Sheet").c_str(), area));
    return out;
  };
  std::vector<std::string> lines = {
      // 210 x 297: 595.28 x 841.89 points.
      ppdLine({"*PageSize A4/", kAnyText,
               ": \"<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice\""}),
      ppdLine({"*DefaultImageableArea: A4"}),
  };
  // A4: left 300 (8.50), bottom 29700 - 300 - 28700 = 700 (19.84), right
  // 300 + 20400 = 20700 (586.77), top 29700 - 300 = 29400 (833.39).
  for (auto& l : withSheet("A4", "8.50 19.84 586.77 833.39")) lines.push_back(l);
  // A3 29700 x 42000, printable 29100 x 41400: right 29400 (833.39), top
  // 41700 (1182.05).
  for (auto& l : withSheet("A3", "8.50 8.50 833.39 1182.05")) lines.push_back(l);
  // A2 42000 x 59400, printable 41400 x 58800: right 41700, top 59100
  // (1675.28).
  for (auto& l : withSheet("A2", "8.50 8.50 1182.05 1675.28")) lines.push_back(l);
  // Letter 21590 x 27940, printable 20990 x 27340: right 21290 (603.50), top
  // 27640 (783.50).
  for (auto& l : withSheet("Letter", "8.50 8.50 603.50 783.50")) lines.push_back(l);
  // Legal 21590 x 35560: top 35260 (999.50).
  for (auto& l : withSheet("Legal", "8.50 8.50 603.50 999.50")) lines.push_back(l);
  // 5x7 12700 x 17780, narrower than the printer's 20320: measured at 20320
  // (printable 19720), then narrowed by 7620 to 12100: right 12400
  // (351.50), top 17480 (495.50).
  lines.push_back(imageableArea("5x7", "8.50 8.50 351.50 495.50"));
  const std::vector<std::string> custom = {
      ppdLine({"*CustomPageSize True: \"\""}),
      // Width 10000 (283.464, cut) to 111760 (3168); height 12700 (360) to
      // 1800000 (51023.622, rounded up).
      ppdLine({"*ParamCustomPageSize Width: 1 points 283.46 3168.00"}),
      ppdLine({"*ParamCustomPageSize Height: 2 points 360.00 51023.63"}),
      ppdLine({"*MaxMediaWidth: \"3168.00\""}),
      ppdLine({"*MaxMediaHeight: \"51023.63\""}),
      // The smallest custom size, 10000 x 12700, measured at 20320 wide:
      // left 300, printable width min(20320 - 600, 111160) - 10320 = 9400,
      // so right 10000 - 300 - 9400 = 300; top 300, bottom 500 (14.17).
      // In the order left, bottom, right, top.
      ppdLine({"*HWMargins: 8.50 14.17 8.50 8.50"}),
  };
  lines.insert(lines.end(), custom.begin(), custom.end());
  if (withSheets) {
    // Categories in the category table's order ({7, 153} first), then the
    // sizes in none (Legal); each standard name and its sheet name, and
    // A4's over-size name: roll 1 feeds A4 (table 1047), and roll output
    // has over-size margins.
    for (const char* name : {"A2", "A3", "A4", "Letter", "Legal"}) {
      const std::string oversize = std::string(name) == "A4" ? " DMSIZE_A4_5MM_OVERSIZE" : "";
      lines.push_back(ppdLine({"*cupsPageSizeCategory ", name, "/", kAnyText, ": \"", name, " ",
                               name, ".Sheet", oversize, "\""}));
    }
  }
  const std::vector<std::string> rest = {
      // Item 125 {1}: Boolean options; value 1 is False, value 2 True, in
      // the row's order {1, 2}; the first colour on by default.
      ppdLine({"*OpenUI *KLVQFluorescenceSpotColor/", kAnyText, ": Boolean"}),
      ppdLine({"*DefaultKLVQFluorescenceSpotColor: False"}),
      ppdLine({"*KLVQFluorescenceSpotColor False/", kAnyText, ": \"\""}),
      ppdLine({"*KLVQFluorescenceSpotColor True/", kAnyText, ": \"\""}),
      ppdLine({"*DefaultKLVQFluorescentSpotColorFF00FF: True"}),
      ppdLine({"*KLVQFluorescentSpotColorFF00FF False/", kAnyText, ": \"\""}),
      ppdLine({"*KLVQFluorescentSpotColorFF00FF True/", kAnyText, ": \"\""}),
      ppdLine({"*DefaultKLVQFluorescentSpotColorFF55FF: False"}),
      // Roll widths {3, 6, 15, 256}: 256 last, so the custom roll width with
      // the printer's own limits in millimetres, one decimal: 20320 / 100
      // and 111760 / 100.
      ppdLine({"*KLVQRollPaperWidth 256/", kAnyText, ": \"\""}),
      ppdLine({"*DefaultKLVQCustomRollWidth: 610"}),
      ppdLine({"*KLVQCustomRollWidth 610/610: \"\""}),
      ppdLine({"*CustomKLVQCustomRollWidth True: "}),
      ppdLine({"*ParamCustomKLVQCustomRollWidth CustomValue/CustomValue: 1 real 203.2 1117.6"}),
      // Resolutions 360 to 2880 (one below 600: no 300 put in front),
      // default 720.
      ppdLine({"*DefaultResolution: 720x720dpi"}),
      ppdLine(
          {"*Resolution 360x360dpi/360 x 360 dpi: \"<</HWResolution[360 360]>>setpagedevice\""}),
      ppdLine(
          {"*Resolution 720x720dpi/720 x 720 dpi: \"<</HWResolution[720 720]>>setpagedevice\""}),
      ppdLine({"*Resolution 1440x1440dpi/1440 x 1440 dpi: \"<</HWResolution[1440 "
               "1440]>>setpagedevice\""}),
      ppdLine({"*Resolution 2880x2880dpi/2880 x 2880 dpi: \"<</HWResolution[2880 "
               "2880]>>setpagedevice\""}),
      // The roll feed unit: generated mode makes it fitted.
      ppdLine({"*OpenUI *KLVQRollFeedUnit/", kAnyText, ": Boolean"}),
      ppdLine({"*DefaultKLVQRollFeedUnit: True"}),
      ppdLine({"*KLVQRollFeedUnit False/0: \"\""}),
      ppdLine({"*KLVQRollFeedUnit True/1: \"\""}),
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

std::vector<Contract> contracts() {
  return {
      {"KLV-S1000 Pro", rollModelLines(true), {"cupsBorderlessScalingFactor"}},
      // Model 650 offers no sheet names (models 650 to 655): no size has a
      // second name, so no category line.
      {"KLV-T1000 Pro", rollModelLines(false), {".Sheet", "cupsPageSizeCategory"}},
      // Both media-table models list the grey scale (item 21: 0 colour, 1
      // grey, default 0); 611 also the gamma (item 34: 14 and 22, named by
      // the texts "Light" and "Dark", no default row: the first).
      {"KLV-S1000 Pro",
       {
           ppdLine({"*OpenUI *KLVQGrayScale/", kAnyText, ": PickOne"}),
           ppdLine({"*DefaultKLVQGrayScale: 0"}),
           ppdLine({"*KLVQGrayScale 0/", kAnyText, ": \"\""}),
           ppdLine({"*KLVQGrayScale 1/", kAnyText, ": \"\""}),
           ppdLine({"*OpenUI *KLVQGamma2/", kAnyText, ": PickOne"}),
           ppdLine({"*DefaultKLVQGamma2: 14"}),
           ppdLine({"*KLVQGamma2 14/Light: \"\""}),
           ppdLine({"*KLVQGamma2 22/Dark: \"\""}),
       },
       {}},
      {"KLV-T1000 Pro",
       {
           ppdLine({"*DefaultKLVQGrayScale: 0"}),
           ppdLine({"*KLVQGrayScale 0/", kAnyText, ": \"\""}),
           ppdLine({"*KLVQGrayScale 1/", kAnyText, ": \"\""}),
       },
       {"KLVQGamma2"}},
      {"KLV-L6200",
       {
           // Borderless A4: the factor is the larger of (w + left + right) / w
           // and (h + top + bottom) / h with the over-margins for the
           // default amount of extension; the command tables give item 50
           // no default, the amount is 0, the over-margins x 0 / 3 are 0:
           // 1, ten decimals.
           ppdLine({"*PageSize A4.FullBleed/", kAnyText,
                    ": \"<</PageSize[595.28 841.89]/ImagingBBox null/cupsBorderlessScalingFactor "
                    "1.0000000000>>setpagedevice\""}),
           // PageRegion's borderless lines carry no factor.
           ppdLine({"*PageRegion A4.FullBleed/", kAnyText,
                    ": \"<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice\""}),
           // A4, margins 300 / 300 / 300 and 500 at the bottom: printable
           // 20400 x 28900, bottom 500 (14.17).
           imageableArea("A4", "8.50 14.17 586.77 833.39"),
           imageableArea("A4.FullBleed", "0 0 595.28 841.89"),
           imageableArea("Letter", "8.50 14.17 603.50 783.50"),
           // The lower source's envelopes, upright: Env10 10477 x 24130,
           // right 10177 (288.48), top 23830 (675.50); DL 11000 x 22000,
           // right 10700 (303.31), top 21700 (615.12).
           imageableArea("Env10", "8.50 14.17 288.48 675.50"),
           imageableArea("EnvDL", "8.50 14.17 303.31 615.12"),
           // 8900 (252.283, cut) to 21590 (612); 12700 (360) to 67600
           // (1916.220, rounded up).
           ppdLine({"*ParamCustomPageSize Width: 1 points 252.28 612.00"}),
           ppdLine({"*ParamCustomPageSize Height: 2 points 360.00 1916.23"}),
           ppdLine({"*MaxMediaWidth: \"612.00\""}),
           ppdLine({"*MaxMediaHeight: \"1916.23\""}),
           ppdLine({"*HWMargins: 8.50 14.17 8.50 8.50"}),
           // Borderless names join their sizes: A4's category, Letter's,
           // then 4x6 and 5x7, which stand in no category.
           ppdLine({"*cupsPageSizeCategory A4/", kAnyText, ": \"A4 A4.FullBleed\""}),
           ppdLine({"*cupsPageSizeCategory Letter/", kAnyText, ": \"Letter Letter.FullBleed\""}),
           ppdLine({"*cupsPageSizeCategory 4x6/", kAnyText, ": \"4x6 4x6.FullBleed\""}),
           ppdLine({"*cupsPageSizeCategory 5x7/", kAnyText, ": \"5x7 5x7.FullBleed\""}),
           // Resolutions by quality: 300, 600, 1200, 2400, default 600.
           ppdLine({"*DefaultResolution: 600x600dpi"}),
           ppdLine({"*Resolution 300x300dpi/300 x 300 dpi: \"<</HWResolution[300 "
                    "300]>>setpagedevice\""}),
           ppdLine({"*Resolution 2400x2400dpi/2400 x 2400 dpi: \"<</HWResolution[2400 "
                    "2400]>>setpagedevice\""}),
       },
       {"*KLVQRollFeedUnit"}},
      // Model 405's command tables: bordered only (margins 300 / 300 / 300
      // and 500 at the bottom), the custom range of model 352, the
      // fixture's media, supplies and qualities.
      {"KLV-N1500",
       {
           // snmpType 0 and statusType 1: the utility by `utility` 2.
           ppdLine({"*APPrinterUtilityPath: "
                    "\"/Library/Printers/Kelvo/QKPrinter/Utilities/Caretaker1.app\""}),
           ppdLine({"*KLVQParamModuleType: 1"}),
           ppdLine({"*KLVQSNMPType: 0"}),
           ppdLine({"*KLVQNameTblPath: \"/Library/Printers/Kelvo/QKPrinter/Resources/Database/"
                    "ZEPKLVN1500.db/Contents/Resources\""}),
           ppdLine({"*KLVQTableID: 405"}),
           // A4 21000 x 29700: right 20700 (586.77), top 29400 (833.39).
           imageableArea("A4", "8.50 14.17 586.77 833.39"),
           // Letter 21590 x 27940: right 21290 (603.50), top 27640 (783.50).
           imageableArea("Letter", "8.50 14.17 603.50 783.50"),
           // Postcard 10000 x 14800: right 9700 (274.96), top 14500 (411.02).
           imageableArea("Postcard", "8.50 14.17 274.96 411.02"),
           // Envelope #10 upright, 10477 x 24130: right 10177 (288.48), top
           // 23830 (675.50).
           imageableArea("Env10", "8.50 14.17 288.48 675.50"),
           // Envelope DL upright, 11000 x 22000: right 10700 (303.31), top
           // 21700 (615.12).
           imageableArea("EnvDL", "8.50 14.17 303.31 615.12"),
           ppdLine({"*ParamCustomPageSize Width: 1 points 252.28 612.00"}),
           ppdLine({"*ParamCustomPageSize Height: 2 points 360.00 1916.23"}),
           ppdLine({"*HWMargins: 8.50 14.17 8.50 8.50"}),
           // Photo presets with quality (a model above 400) for each medium
           // of the preset table, each with its medium's default quality:
           // 10 on the photo and fine art papers, else 5.
           ppdLine({"*APPrinterPreset Photo_on_Plain_Paper/", kAnyText, ": \""}),
           ppdLine({"\t*KLVQPrintQuality 5"}),
           ppdLine({"*APPrinterPreset Photo_on_Aurelle_2/", kAnyText, ": \""}),
           ppdLine({"\t*KLVQPrintQuality 10"}),
           ppdLine({"*APPrinterPreset Photo_on_Fenrow/", kAnyText, ": \""}),
           ppdLine({"\t*KLVQPrintQuality 5"}),
           ppdLine({"*APPrinterPreset Photo_on_Brisko/", kAnyText, ": \""}),
           ppdLine({"\t*KLVQPrintQuality 10"}),
           ppdLine({"*APPrinterPreset ZEP_General_0/", kAnyText, ": \""}),
           ppdLine({"*APPrinterPreset ZEP_General_1/", kAnyText, ": \""}),
           ppdLine({"*DefaultKLVQMediaType: 0"}),
           ppdLine({"*KLVQMediaType 0/Plain Paper: \"\""}),
           ppdLine({"*KLVQMediaType 50/Photo Paper Glossy: \"\""}),
           ppdLine({"*KLVQMediaType 51/Matte Paper: \"\""}),
           ppdLine({"*KLVQMediaType 28/Fine Art Paper: \"\""}),
           ppdLine({"*KLVQMediaType 31/Envelope: \"\""}),
           ppdLine({"*KLVQMediaType 32/Postcard: \"\""}),
           ppdLine({"*DefaultKLVQMediaSupply: 27"}),
           ppdLine({"*KLVQMediaSupply 27/Sheet Feeder: \"\""}),
           ppdLine({"*KLVQMediaSupply 28/Manual Feed: \"\""}),
           ppdLine({"*KLVQMediaSupply 26/Envelope Feeder: \"\""}),
           ppdLine({"*DefaultKLVQPrintQuality: 5"}),
           ppdLine({"*KLVQPrintQuality 0/Draft: \"\""}),
           ppdLine({"*KLVQPrintQuality 5/Standard: \"\""}),
           ppdLine({"*KLVQPrintQuality 10/Fine: \"\""}),
           ppdLine({"*KLVQPrintQuality 15/Finest: \"\""}),
           ppdLine({"*DefaultResolution: 600x600dpi"}),
       },
       {"FullBleed", "cupsPageSizeCategory", "UIConstraints", "*KLVQRollFeedUnit"}},
      // Model 462's command tables: bordered only (margins 300 / 300 / 300
      // and 500 at the bottom), the fixture's media, supplies, sizes and
      // qualities, grey scale, no roll.
      {"KLV-P1000",
       {
           ppdLine({"*KLVQParamModuleType: 1"}),
           ppdLine({"*KLVQNameTblPath: \"/Library/Printers/Kelvo/QKPrinter/Resources/Database/"
                    "ZEPKLVP1000.db/Contents/Resources\""}),
           ppdLine({"*KLVQTableID: 462"}),
           ppdLine({"*DefaultPageSize: Letter"}),
           // A4 21000 x 29700: right 20700 (586.77), top 29400 (833.39).
           imageableArea("A4", "8.50 14.17 586.77 833.39"),
           // Letter 21590 x 27940: right 21290 (603.50), top 27640 (783.50).
           imageableArea("Letter", "8.50 14.17 603.50 783.50"),
           // 8900 (252.283, cut) to 21500 (609.449, rounded up); 12700 (360)
           // to 58420 (1656).
           ppdLine({"*ParamCustomPageSize Width: 1 points 252.28 609.45"}),
           ppdLine({"*ParamCustomPageSize Height: 2 points 360.00 1656.00"}),
           ppdLine({"*HWMargins: 8.50 14.17 8.50 8.50"}),
           ppdLine({"*DefaultKLVQMediaType: 0"}),
           ppdLine({"*KLVQMediaType 0/Plain Paper: \"\""}),
           ppdLine({"*KLVQMediaType 16/Postcard: \"\""}),
           // Supply handling 2: the manual feed 28 beside the automatic
           // selection 7 makes no combined choice 3300.
           ppdLine({"*DefaultKLVQMediaSupply: 7"}),
           ppdLine({"*KLVQMediaSupply 7/Automatically Select: \"\""}),
           ppdLine({"*KLVQMediaSupply 28/Manual: \"\""}),
           ppdLine({"*DefaultKLVQPrintQuality: 0"}),
           ppdLine({"*KLVQPrintQuality 0/Standard: \"\""}),
           ppdLine({"*KLVQPrintQuality 10/High: \"\""}),
           ppdLine({"*DefaultKLVQGrayScale: 0"}),
           ppdLine({"*KLVQGrayScale 0/Color: \"\""}),
           ppdLine({"*KLVQGrayScale 1/Grayscale: \"\""}),
           // No roll and plain paper: the four staple sides, each named.
           ppdLine({"*DefaultKLVQStapleSide: 1"}),
           ppdLine({"*KLVQStapleSide 1/Long Edge (Left): \"\""}),
           ppdLine({"*KLVQStapleSide 2/Long Edge (Right): \"\""}),
           ppdLine({"*KLVQStapleSide 3/Short Edge (Top): \"\""}),
           ppdLine({"*KLVQStapleSide 4/Short Edge (Bottom): \"\""}),
           // Quality 0 prints at 600 dpi.
           ppdLine({"*DefaultResolution: 600x600dpi"}),
       },
       {"3300", "FullBleed", "*KLVQRollFeedUnit"}},
  };
}

TEST(PPDContract, GeneratedPPDsCarryTheValuesTheirDataGive) {
  for (const Contract& contract : contracts()) {
    SCOPED_TRACE(contract.model);
    const auto& run = generatedPPD(contract.model);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    expectLinesInOrder(run.out, contract.lines);
    for (const std::string& absent : contract.absent)
      EXPECT_EQ(run.out.find(absent), std::string::npos) << absent;
  }
}

// The modes without a scheduler: both generated modes and queue mode over
// the generated PPD (an smb URI: accepted, never queried). Run once for the
// tests that read them.
struct ModeRun {
  std::string name;  // <model ID>-<mode>
  suitetest::ProcessResult run;
};

const std::vector<ModeRun>& everyMode() {
  static const std::vector<ModeRun> runs = [] {
    std::vector<ModeRun> made;
    const suitetest::TempRoot root("queuesetup-modes");
    for (const auto& [model, id] : kSampleModelIDs) {
      const auto& generated = generatedPPD(model);
      const auto old = root.path() / (std::string(id) + "-old.ppd");
      std::ofstream(old, std::ios::binary) << generated.out;
      made.push_back({std::string(id) + "-generated", generated});
      made.push_back({std::string(id) + "-ppdci6", runQueuesetup(root, {"-ppdci6", model})});
      made.push_back({std::string(id) + "-queue", runQueuesetup(root, {"smb://server/queue", old})});
    }
    return made;
  }();
  return runs;
}

TEST(PPDContract, EveryImageableAreaLiesInsideItsPaperInEveryMode) {
  suitetest::TempRoot root("queuesetup");
  for (const ModeRun& mode : everyMode()) {
    ASSERT_EQ(mode.run.exitStatus, 0) << mode.name << ": " << mode.run.err;
    expectImageableAreasInsidePaper(root, mode.run.out, mode.name);
  }
}

// A roll's name states its width in the roll table (hundredths of a
// millimetre / 100), in every language the PPD carries: a name that says
// another width prints the job at the table's width on a roll the user did
// not mean. The rolls each model's media tables list (item 107), the custom
// width 256 apart.
TEST(PPDContract, EveryRollNameStatesItsTableWidth) {
  // Roll table: 3 = 111760, 6 = 91440, 15 = 40640, 19 = 29700.
  const std::map<std::string, std::string> widths = {
      {"3", "1117.6 mm"}, {"6", "914.4 mm"}, {"15", "406.4 mm"}, {"19", "297 mm"}};
  struct ModelRolls {
    const char* model;
    std::set<std::string> rolls;
  };
  const ModelRolls models[] = {
      {"KLV-S1000 Pro", {"3", "6", "15", "19"}},  // 19: as wide as A3
      {"KLV-T1000 Pro", {"3", "6", "15"}},
      {"KLV-L6200", {}},  // cut sheet only
  };
  const std::regex choice(R"(\*(?:[A-Za-z_]+\.)?KLVQRollPaperWidth (\d+)/([^:]*):.*)");
  for (const ModelRolls& m : models) {
    SCOPED_TRACE(m.model);
    const auto& run = generatedPPD(m.model);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::set<std::string> named;
    std::size_t names = 0;
    for (const std::string& line : linesOf(run.out)) {
      std::smatch match;
      if (!std::regex_match(line, match, choice) || match[1] == "256") continue;
      named.insert(match[1]);
      ++names;
      const auto width = widths.find(match[1]);
      ASSERT_NE(width, widths.end()) << line;
      EXPECT_TRUE(match[2].str().starts_with(width->second)) << line;
    }
    EXPECT_EQ(named, m.rolls);
    // The English name and one in each of the other twenty languages.
    EXPECT_EQ(names, m.rolls.size() * 21);
  }
}

// Borderless sizes follow the default medium. Model 611's default medium
// (the printer-setting medium 200) prints only with margins, so its PPD has
// no borderless size. With that medium printing without margins too, each
// size 611's media tables allow without margins gets its borderless name,
// with the lines the dialog's tests append to 611's queue PPD as a
// borderless roll model's: every line of that fixture that names a
// borderless size, as the tool writes it.
TEST(PPDContract, BorderlessSizesComeWithADefaultMediumThatPrintsWithoutMargins) {
  suitetest::TempRoot root("queuesetup");
  const auto& sample = generatedPPD("KLV-S1000 Pro");
  ASSERT_EQ(sample.exitStatus, 0) << sample.err;
  EXPECT_EQ(sample.out.find("FullBleed"), std::string::npos);

  const auto install = root.path() / "install";
  std::filesystem::copy(kInstall, install, std::filesystem::copy_options::recursive);
  const auto medium = install /
                      "QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources/"
                      "00000000-0000-0000-000F-000000000001.mdx";
  auto record = platform::readPropertyListFile(medium);
  ASSERT_TRUE(record.ok()) << record.message();
  platform::Value changed = *record;
  // Each colour mode's margin types: 0 (with margins), and now 1 as well.
  for (platform::Value& mode :
       *changed.asDictionary()->find("ColorModes")->asDictionary()->find("List")->asArray()) {
    platform::Array& marginTypes =
        *mode.asDictionary()->find("Borderless")->asDictionary()->find("List")->asArray();
    platform::Value borderless = marginTypes.front();
    borderless.asDictionary()->set("ID", platform::Value(1));
    marginTypes.push_back(borderless);
  }
  ASSERT_TRUE(platform::writePropertyListFile(medium, changed, platform::PlistFormat::Xml).ok());
  const auto run =
      runQueuesetup(root, {"-ppdgen", "KLV-S1000 Pro"}, {{"KELVO_INSTALL_DIR", install.string()}});
  ASSERT_EQ(run.exitStatus, 0) << run.err;

  std::set<std::string> written;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) written.insert(line);
  const std::string fixture = suitetest::readTextFile(
      suitetest::ppdFixtureDirectory() / "kelvo-klv-s1000-pro-borderless-roll.ppdpart");
  ASSERT_NE(fixture.find("*PageSize A3.FullBleed/"), std::string::npos);
  std::istringstream lines(fixture);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("*%", 0) == 0 || line.find("FullBleed") == std::string::npos) continue;
    EXPECT_TRUE(written.contains(line)) << line;
  }
}

TEST(PPDContract, EachModelAndModeWritesItsReviewedPPD) {
  suitetest::TempRoot root("queuesetup");
  for (const ModeRun& mode : everyMode()) {
    if (mode.name.ends_with("-ppdci6")) continue;  // the generated PPD (on this system)
    ASSERT_EQ(mode.run.exitStatus, 0) << mode.name << ": " << mode.run.err;
    expectSameAsExpected(root, mode.run.out, mode.name);
  }
}

}  // namespace
