// The sample program end to end: it loads the library with dlopen, sets up
// a job on a queue of the tool's PPD and prints it; the options the queue's
// filter receives are exactly those expected. Expected values are worked
// out beside each case from the PPD the tool writes (its *Default lines,
// read by defaultOf), the fixed defaults the synchronisation gives, and
// the sample media data (data/mediadex/sources, data/mediatables/sources,
// the command tables of data/install).
#include <gtest/gtest.h>

#include <optional>

#include "sample_runs.h"

namespace {

using optionhubtest::expectOptions;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using optionhubtest::Options;

void setAll(Options& options, std::initializer_list<const char*> keys, const std::string& value) {
  for (const char* key : keys) options[key] = value;
}

// The PPD's default, which the test needs to exist.
std::string defaultOf(const std::string& ppd, const std::string& key) {
  const auto value = optionhubtest::ppdDefault(ppd, key);
  if (!value) ADD_FAILURE() << key << " has no default in the PPD";
  return value.value_or("");
}

// The PPD's defaults of these keys, as the options' text.
void fromPPD(Options& options, const std::string& ppd, const std::vector<const char*>& keys) {
  for (const char* key : keys) options[key] = defaultOf(ppd, key);
}

// Keys both sample models' jobs take from their PPD's defaults unchanged.
const std::vector<const char*> kBothModelsDefaults = {
    "KLVQAmountOfExtension",  "KLVQCartridge",           "KLVQDataDirection", "KLVQDiscTrayForm",
    "KLVQDuplexSurface",      "KLVQGrayScaleCheckBox",   "KLVQHalfToneRadio", "KLVQIntent2",
    "KLVQManualSelectSupply", "KLVQMarginType",          "KLVQMediaGroup",    "KLVQMediaSense",
    "KLVQMediaSupply",        "KLVQMediaSupplyMenuItem", "KLVQMediaType",     "KLVQPDEEnable",
    "KLVQPZVividPosiProcess", "KLVQPaperGapCommand",     "KLVQPrintMode2",    "KLVQProfileID",
    "KLVQSpecialMode"};

class Sample : public optionhubtest::SampleTest {
 protected:
  Sample() : SampleTest(OPTIONHUB2_LIBRARY) {}

  // What every job of the roll model (611) with its default media, the
  // printer-setting media 200, carries.
  Options rollModelJob(const std::string& ppd) {
    Options expected;
    // The PPD's defaults where nothing later changes them.
    fromPPD(expected, ppd, kBothModelsDefaults);
    fromPPD(expected, ppd,
            {"KLVQAutomaticCutting", "KLVQBannerPrinting", "KLVQBannerPrintingChkBox",
             "KLVQClearCoatArea", "KLVQClearPatternSize", "KLVQClearPatternType",
             "KLVQFitRollPaperWidth", "KLVQGamma2", "KLVQNoSpacesTopBtm",
             "KLVQNoSpacesTopBtmChkBox", "KLVQPQualitySlider", "KLVQPrintCentered",
             "KLVQPrintCenteredChkBox", "KLVQRollPaperWidth", "KLVQRotatePage90Deg",
             "KLVQRotatePage90DegChkBox"});
    // The spot-colour switch's and the spot colours' choices go as IPP
    // Booleans.
    expected["KLVQFluorescenceSpotColor"] =
        defaultOf(ppd, "KLVQFluorescenceSpotColor") == "2" ? "true" : "false";
    for (const char* colour : {"FF00FF", "FF55FF", "FFAAFF", "FF00AA", "FF55AA", "FFAAAA", "FF0055",
                               "FF5555", "FFAA55", "FF5500", "FFAA00"}) {
      const std::string key = std::string("KLVQFluorescentSpotColor") + colour;
      expected[key] = defaultOf(ppd, key) == "2" ? "true" : "false";
    }
    // The synchronisation's fixed defaults (contrast is offered, black
    // adjustment and the fourth balance are not); A4, the PPD's default
    // paper, is paper ID 3; the PPD has no KLVQMonochromeType (UI type 0).
    setAll(expected,
           {"KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY", "KLVQBrightness", "KLVQChartPrintMode",
            "KLVQContrast", "KLVQDensity", "KLVQLoyalCustomerPrintMode", "KLVQMonochromeXAxis",
            "KLVQMonochromeYAxis", "KLVQStapleMargin", "kKLVQMonochromeAdjustment"},
           "0");
    expected["KLVQCOAppSettingEnable"] = "1";
    expected["kKLVQUpperOrLowerCassetteGuide"] = "1000";
    expected["kKLVQPaperSizeSettingForExtDDI"] = "3";
    // The roll supply (71) makes the output type 2; media 200 has one
    // clear-coat mode, so the clear ink mode is 0.
    expected["KLVQOutputType"] = "2";
    expected["KLVQClearInkMode"] = "0";
    // Settings the PPD has no option for: an empty banner field is written
    // as 0; grey scale is the media's colour mode 0; the model has no
    // halftone choice, so the capability model's halftone 2600 stands; the
    // print purpose is the tables' default 1 (table 1002, item 92); media
    // 200's default quality (ID 2) is print quality 10 at 720 dpi.
    expected["KLVQBanner"] = "0";
    expected["KLVQGrayScale"] = "0";
    expected["KLVQDitherPattern"] = "2600";
    expected["KLVQPrintPurpose"] = "1";
    expected["KLVQPrintQuality"] = "10";
    expected["Resolution"] = "720x720dpi";
    // Bordered A4, one-sided (the system's duplex control: not on).
    expected["PageSize"] = "A4";
    expected["cupsBorderlessScalingFactor"] = "1";
    expected["sides"] = "one-sided";
    return expected;
  }

  // What every job of the cut-sheet model (352) with its default media,
  // plain paper (0), carries.
  Options cutSheetModelJob(const std::string& ppd) {
    Options expected;
    fromPPD(expected, ppd, kBothModelsDefaults);
    fromPPD(expected, ppd,
            {"KLVQDitherPattern", "KLVQGrayScale", "KLVQGamma2", "KLVQStapleSide", "KLVQBanner"});
    // Fixed defaults; the model offers the fourth balance, not contrast.
    setAll(
        expected,
        {"KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY", "KLVQBalanceK", "KLVQBrightness",
         "KLVQChartPrintMode", "KLVQDensity", "KLVQLoyalCustomerPrintMode", "KLVQMonochromeXAxis",
         "KLVQMonochromeYAxis", "KLVQStapleMargin", "kKLVQMonochromeAdjustment"},
        "0");
    expected["KLVQCOAppSettingEnable"] = "1";
    expected["kKLVQUpperOrLowerCassetteGuide"] = "1000";
    expected["kKLVQPaperSizeSettingForExtDDI"] = "3";
    // No clear coating: the empty field is 0, and one allowed area gives
    // clear ink mode 0.
    expected["KLVQClearCoatArea"] = "0";
    expected["KLVQClearInkMode"] = "0";
    // The command tables' print purpose (-1: the model has none) and the PPD's
    // quality 5 (slider position 4) at 600 dpi.
    expected["KLVQPrintPurpose"] = "-1";
    expected["KLVQPrintQuality"] = defaultOf(ppd, "KLVQPrintQuality");
    expected["KLVQPQualitySlider"] = defaultOf(ppd, "KLVQPQualitySlider");
    expected["Resolution"] = "600x600dpi";
    expected["PageSize"] = "A4";
    expected["cupsBorderlessScalingFactor"] = "1";
    expected["sides"] = "one-sided";
    return expected;
  }
};

TEST_F(Sample, RollModelPrintsBorderlessOnItsGlossyRoll) {
  const std::string ppd = optionhubtest::withBorderlessA4(queuePPD(kRollModel, {}));
  addQueueWithPPD("roll", ppd);
  // Media 50 (the glossy roll) allows borderless printing; margin type 1
  // re-selects A4's borderless variant.
  const Options options = printed({"--queue", "roll", "--set", "4=50", "--set", "21=1"});
  Options expected = rollModelJob(ppd);
  expected["KLVQMediaType"] = "50";
  expected["KLVQMarginType"] = "1";
  expected["PageSize"] = "A4.FullBleed";
  // Borderless A4's own over-margins (model-611.tables, table 1043): 3 mm
  // left and 2.5 mm right, (21000 + 550) / 21000 (see Sync's scaling-factor
  // test), compared as a number.
  expected["cupsBorderlessScalingFactor"] = "1.026190476190476";
  // The glossy roll's default quality is ID 3, print quality 15 at 1440
  // dpi (its mdx); slider position 2 for quality 15; another medium than
  // 200 on a printer with the custom print mode makes the print mode 5; two
  // clear-coat modes make the clear ink mode 1.
  expected["KLVQPrintQuality"] = "15";
  expected["Resolution"] = "1440x1440dpi";
  expected["KLVQPQualitySlider"] = "2";
  expected["KLVQPrintMode2"] = "5";
  expected["KLVQClearInkMode"] = "1";
  expectOptions(options, expected, "borderless glossy roll");
}

TEST_F(Sample, RollModelPrintsACustomRollPaper) {
  const std::string ppd = queuePPD(kRollModel, {});
  addQueueWithPPD("roll", ppd);
  // Roll 1 (72) takes custom sizes; 30 x 40 cm.
  Options options = printed({"--queue", "roll", "--setting", "KLVQMediaSupply=72", "--custom-paper",
                             "30000", "40000", "Poster", "Poster 30x40"});
  Options expected = rollModelJob(ppd);
  expected["KLVQMediaSupply"] = "72";
  // A paper without a PPD name goes as Custom.<W>x<H> in points:
  // 30000 x 72 / 2540 and 40000 x 72 / 2540.
  const std::string pageSize = options["PageSize"];
  const auto size = optionhubtest::customPageSize(pageSize);
  ASSERT_TRUE(size) << pageSize;
  EXPECT_DOUBLE_EQ(size->first, 30000.0 * 72 / 2540);
  EXPECT_DOUBLE_EQ(size->second, 40000.0 * 72 / 2540);
  expected["PageSize"] = pageSize;
  expectOptions(options, expected, "custom roll paper");
}

TEST_F(Sample, CutSheetModelWithForceKeepsOrAdjustsTheProgramsSettings) {
  const std::string ppd = queuePPD(kCutSheetModel, {});
  addQueueWithPPD("cut", ppd);
  // The tool writes KLVQExtDDISwitch 0 for this model: refused unless forced.
  const auto refused = sample({"--queue", "cut"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.out.find("supported: no"), std::string::npos);

  // Photo paper (50) allows no two-sided printing (the command tables'
  // item 38 offers 0 and 2 only for plain paper, bordered): the program's
  // short-edge duplex becomes one-sided. Its own colour balance stays.
  Options expected = cutSheetModelJob(ppd);
  expected["KLVQMediaType"] = "50";
  expected["KLVQBalanceC"] = "3";
  // Photo paper's default quality in the command tables is 10 (slider 3)
  // at 1200 dpi; the custom print mode makes the print mode 5.
  expected["KLVQPrintQuality"] = "10";
  expected["KLVQPQualitySlider"] = "3";
  expected["KLVQPrintMode2"] = "5";
  expected["Resolution"] = "1200x1200dpi";
  expectOptions(printed({"--queue", "cut", "--force", "--setting", "KLVQBalanceC=3", "--duplex",
                         "3", "--set", "4=50"}),
                expected, "photo paper");

  // Plain paper allows it: short-edge duplex with staple side 3 stays; with
  // the PPD's staple side 1 (long edge) it becomes long-edge.
  expected = cutSheetModelJob(ppd);
  expected["KLVQStapleSide"] = "3";
  expected["sides"] = "two-sided-short-edge";
  expectOptions(printed({"--queue", "cut", "--force", "--setting", "KLVQStapleSide=3", "--duplex",
                         "3", "--set", "4=0"}),
                expected, "plain paper, staple side 3");
  expected = cutSheetModelJob(ppd);
  expected["sides"] = "two-sided-long-edge";
  expectOptions(printed({"--queue", "cut", "--force", "--duplex", "3", "--set", "4=0"}), expected,
                "plain paper, staple side 1");
}

TEST_F(Sample, ListsItemsAndNamesItsFailures) {
  addQueueWithPPD("roll", optionhubtest::withBorderlessA4(queuePPD(kRollModel, {})));
  const auto listed = sample({"--queue", "roll", "--set", "4=50", "--list", "4", "21"});
  EXPECT_EQ(listed.exitStatus, 0) << listed.err;
  EXPECT_NE(listed.out.find("supported: yes"), std::string::npos) << listed.out;
  EXPECT_NE(
      listed.out.find("item 4: size 4, count 6\n  value: 50\n  values: 200 0 50 51 42 16\n"
                      "  names: \"Printer Setting\", \"Plain Paper\", \"Sample Glossy Roll\", "
                      "\"Matte Paper\", \"Fine Art Paper\", \"Postcard\""),
      std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("item 21: size 4, count 2\n  value: 0\n  values: 0 1\n"),
            std::string::npos)
      << listed.out;
  // Media 7 is none of the allowed: the set fails with 4, named.
  const auto failed = sample({"--queue", "roll", "--set", "4=7"});
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_NE(failed.err.find("set of item 4 answered 4 (QDM_RET_NOTAVAILABLE)"), std::string::npos)
      << failed.err;
  const auto noQueue = sample({"--queue", "nosuch"});
  EXPECT_EQ(noQueue.exitStatus, 1);
  for (const auto& usage :
       std::vector<std::vector<std::string>>{{},
                                             {"--queue"},
                                             {"--queue", "roll", "--set", "4"},
                                             {"--queue", "roll", "--bogus"},
                                             {"--queue", "roll", "--duplex", "4"}}) {
    EXPECT_EQ(sample(usage).exitStatus, 2);
  }
  const auto help = sample({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("usage: optionhub-sample"), std::string::npos);
}

// Without --library the program loads the library of the install folder
// KELVO_INSTALL_DIR names, and without the variable the library of the
// build it was run from; a library it cannot load is named with where it
// was looked for and the variable that moves it.
TEST_F(Sample, FindsItsLibraryWithoutBeingToldAndSaysWhereItLooked) {
  const auto run = [&](std::optional<std::string> install) {
    suitetest::ProcessOptions options;
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    options.environment["KELVO_INSTALL_DIR"] = install;
    options.environment["LSAN_OPTIONS"] =
        std::string("suppressions=") + OPTIONHUB_SAMPLE_LEAK_SUPPRESSIONS + ":print_suppressions=0";
    return suitetest::runProcess({OPTIONHUB_SAMPLE, "--queue", "nosuch"}, options);
  };
  const auto elsewhere = run("/nonexistent-install");
  EXPECT_EQ(elsewhere.exitStatus, 1);
  EXPECT_NE(elsewhere.err.find("cannot load /nonexistent-install/QKPrinter/Libraries/libOptionhub2.so"),
            std::string::npos)
      << elsewhere.err;
  EXPECT_NE(elsewhere.err.find("KELVO_INSTALL_DIR"), std::string::npos) << elsewhere.err;
  const auto fromTheBuild = run(std::nullopt);
  EXPECT_EQ(fromTheBuild.exitStatus, 1);  // the queue is unknown, after the library loaded
  EXPECT_EQ(fromTheBuild.err.find("cannot load"), std::string::npos) << fromTheBuild.err;
}

}  // namespace
