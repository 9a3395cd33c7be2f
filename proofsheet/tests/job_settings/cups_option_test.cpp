// The intake of a job in process: option strings that are no job's, the
// job's values over the defaults, the predicates and the geometry pass.
#include <gtest/gtest.h>

#include <cmath>

#include "cups_option_test_access.h"
#include "proofsheet/job_settings/job_settings_dump.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using namespace proofsheet;
using namespace proofsheet::test;

// Every test here runs without a scheduler: libcups is pointed at a socket
// that does not exist, so a queue is never found.
class JobIntake : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_ = root_.path() / "job.pdf";
    // The page is A4 portrait in points. The geometry tests below rely on these two numbers.
    suitetest::PdfBuilder().page({0, 0, 595, 842}).write(pdf_);
  }
  suitetest::TempRoot root_{"kelvo-job-settings"};
  // This must be declared after root_, because members are initialised in the order of declaration
  // and the socket path is built from root_.
  suitetest::ScopedEnvironment environment_{"CUPS_SERVER",
                                            (root_.path() / "no-scheduler.sock").string()};
  std::filesystem::path pdf_;
};

TEST_F(JobIntake, AnOptionStringThatNamesNoUsablePrinterIsUnsupported) {
  struct Case {
    const char* what;
    std::string options;
  };
  // A flaw in the string discards the whole of it, including options that would be good alone: in
  // the line-end case neither copies nor the printer survives. The unknown queue is well formed
  // and fails because no scheduler answers. The last string is 30 characters plus 65536, so it is
  // just over the limit.
  const Case cases[] = {
      {"no options", ""},
      {"no DestinationPrinterID", "copies=2 media=A4"},
      {"an unknown queue", "DestinationPrinterID=nosuchqueue copies=1"},
      {"a name that cannot be a queue", "DestinationPrinterID=../../etc/passwd"},
      {"an unterminated quote", "DestinationPrinterID=\"klv copies=1"},
      {"a control character", std::string("DestinationPrinterID=klv\x01 copies=1")},
      {"a line end", "copies=1\nDestinationPrinterID=klv"},
      {"over 64 KiB", "DestinationPrinterID=klv note=" + std::string(64 * 1024, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    ZEPPVCupsOption settings(&host);
    const JobOptionDictionary options = settings.cupsOptionToPrintSettings(c.options);
    EXPECT_TRUE(options.empty());
    EXPECT_EQ(settings.printerID(), std::nullopt);
    // Once for the missing printer, once for the missing preview keyword;
    // each answered OK asks the application to end.
    ASSERT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(host.alerts[0].first, kAlertUnsupported);
    EXPECT_EQ(host.alerts[1].first, kAlertUnsupported);
    EXPECT_EQ(host.terminateRequests, 2);
    EXPECT_TRUE(settings.printSettings().values().empty());
  }
}

TEST_F(JobIntake, WithoutAPrinterDescriptionTheJobsValuesAndTheStartMarkStillCount) {
  ZEPPVCupsOption settings;
  settings.initializeWithOptions({{"media", "A3"}, {"copies", "3"}}, pdf_);
  // There is no printer to ask, so this reports false. The values checked below must come from the
  // job's options and from the intake's own marks.
  EXPECT_FALSE(settings.readPrinterDescription());
  EXPECT_FALSE(settings.hasAccessor());
  EXPECT_EQ(settingText(settings, "KLVQStartupPV"), Text("2"));
  EXPECT_EQ(settingText(settings, "KLVQNoNeedWidthAdjustment"), Text("1"));
  EXPECT_EQ(settings.mediaName(), Text("A3"));
  EXPECT_EQ(settings.copies(), Text("3"));
  // No PPD: the orientation stays unknown unless the job names one.
  EXPECT_EQ(settings.orientation(), 0);
}

// The job's paper is its "media"; a job that names it only by the
// scheduler's other name, "PageSize" (as the suite's print panel and the
// free layout do), is on that paper too, not on the PPD's default.
TEST_F(JobIntake, TheJobsPaperIsItsMediaElseItsPageSize) {
  // Where both names are given, media wins: A2 over A3. A custom size passes through as text,
  // decimals included, and a job that names neither has no paper instead of a default.
  const struct {
    JobOptionDictionary options;
    Text paper;
  } cases[] = {
      {{{"media", "A3"}}, Text("A3")},
      {{{"PageSize", "A3"}}, Text("A3")},
      {{{"media", "A2"}, {"PageSize", "A3"}}, Text("A2")},
      {{{"PageSize", "Custom.623.62x423.17"}}, Text("Custom.623.62x423.17")},
      {{{"copies", "1"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    ZEPPVCupsOption settings;
    settings.initializeWithOptions(c.options, pdf_);
    EXPECT_EQ(settings.mediaName(), c.paper) << testing::PrintToString(c.options);
  }
}

TEST_F(JobIntake, OrientationRequestedMapsOntoTheFourOrientations) {
  // The requested values are those of IPP: 3 portrait, 4 landscape, 5 reverse landscape, 6 reverse
  // portrait. The last two swap places in the result (5 gives 4, 6 gives 3), so the mapping is no
  // plain subtraction. A 7 or a text that is no number gives 0, the value for unknown.
  const std::pair<const char*, std::int64_t> cases[] = {{"3", 1}, {"4", 2}, {"5", 4},
                                                        {"6", 3}, {"7", 0}, {"abc", 0}};
  for (const auto& [requested, orientation] : cases) {
    ZEPPVCupsOption settings;
    settings.initializeWithOptions({{"orientation-requested", requested}}, pdf_);
    EXPECT_EQ(settings.orientation(), orientation) << requested;
  }
}

TEST_F(JobIntake, TheOutputTypeFollowsTheMediaSupplyWhenTheJobNamesNone) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> supplyList;
    const char* supply;
    const char* media;
    const char* outputType;  // null: the job names none
    const char* expected;
  };
  // The type is "1" when the job's supply is the one that feeds cut sheets, else "2". With {7, 70}
  // that supply is 70, so a job on 70 gets "1" and a job on 7 gets "2". With {7, 72} it is 7, so
  // the same A4 job on 7 gets "1". A type named by the job stands, even against this rule.
  const Case cases[] = {
      {"cut sheet on supply 70", {7, 70}, "70", "A4.Sheet", nullptr, "1"},
      {"custom size on supply 70", {7, 70}, "70", "Custom.300x400", nullptr, "1"},
      {"plain paper on supply 7", {7, 70}, "7", "A4", nullptr, "2"},
      {"supply 7 where the sheets feed from 7", {7, 72}, "7", "A4", nullptr, "1"},
      {"the job's own output type", {7, 72}, "7", "A4", "2", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // The supplies are set by hand before the intake, since without a scheduler there is no
    // printer description to supply them.
    Access::mediaSupplyList(settings) = c.supplyList;
    JobOptionDictionary options{{"KLVQMediaSupply", c.supply}, {"media", c.media}};
    // A null type leaves the key out altogether, which is what lets the rule choose.
    if (c.outputType) options["KLVQOutputType"] = c.outputType;
    settings.initializeWithOptions(options, pdf_);
    EXPECT_EQ(settings.getCut(), Text(c.expected));
  }
}

TEST_F(JobIntake, TheCutSheetSupplyIsSeventyUnlessOnlySevenFeedsSheets) {
  // Supply 7 is the answer when the list holds 7 together with 72 or 74 and lacks 70. A list with
  // 7 alone, or an empty one, still gives 70. The order in the list does not matter, as {7, 72}
  // and {72, 7} show.
  const std::pair<std::vector<std::int64_t>, std::int64_t> cases[] = {
      {{}, 70}, {{7}, 70}, {{7, 72}, 7}, {{7, 74}, 7}, {{7, 70, 72}, 70}, {{72, 7}, 7}};
  for (const auto& [list, supply] : cases) {
    ZEPPVCupsOption settings;
    Access::mediaSupplyList(settings) = list;
    EXPECT_EQ(settings.getCutPaperMediaSupplyID(), supply) << ::testing::PrintToString(list);
  }
}

TEST_F(JobIntake, ResolutionIsBuiltFromTheVendorValuesOnlyWhenTheJobLacksOne) {
  struct Case {
    const char* what;
    JobOptionDictionary options;
    // This is the text expected in the print settings, under both resolution keys. The field after
    // it is what resolution() answers, which can be set while nothing was written.
    Text written;
    Text resolution;
  };
  // The order of preference is Resolution, then printer-resolution, then the vendor pair. The pair
  // counts when both halves are there: 600 and 600 give "600x600dpi", while a horizontal value
  // alone gives nothing.
  const Case cases[] = {
      {"both given",
       {{"Resolution", "720x720dpi"},
        {"printer-resolution", "360x360dpi"},
        {"KLVQPrinterResolutionH", "600"},
        {"KLVQPrinterResolutionV", "600"}},
       std::nullopt,
       "720x720dpi"},
      {"vendor values only",
       {{"KLVQPrinterResolutionH", "600"}, {"KLVQPrinterResolutionV", "600"}},
       "600x600dpi",
       "600x600dpi"},
      {"one vendor value", {{"KLVQPrinterResolutionH", "600"}}, std::nullopt, std::nullopt},
      {"printer-resolution only",
       {{"printer-resolution", "360x360dpi"}},
       std::nullopt,
       "360x360dpi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    settings.initializeWithOptions(c.options, pdf_);
    // Only a resolution built here is written; the job's own stay where the
    // intake of its option string put them.
    EXPECT_EQ(settingText(settings, "printer-resolution"), c.written);
    EXPECT_EQ(settingText(settings, "Resolution"), c.written);
    EXPECT_EQ(settings.resolution(), c.resolution);
  }
}

TEST_F(JobIntake, ColourRulesFollowTheColourMatchingMode) {
  struct Case {
    const char* what;
    Text colorSync;  // the default before the job's options
    JobOptionDictionary options;
    Text cyan;
    Text contrast;
  };
  // A reset writes "0", which differs from a value that was not given. In the last case there is
  // no matching mode, so no rule runs: cyan stays "5" in spite of monochrome 3, and the contrast
  // stays without a value where a reset would have made it "0".
  const Case cases[] = {
      {"vendor matching, colour: balances kept",
       "AP_VendorColorMatching",
       {{"KLVQBalanceC", "5"}, {"KLVQContrast", "3"}},
       "5",
       "3"},
      {"ColorSync mode: all reset",
       "AP_VendorColorMatching",
       {{"KLVQBalanceC", "5"},
        {"KLVQContrast", "3"},
        {"AP_ColorMatchingMode", "AP_ApplicationColorMatching"}},
       "0",
       "0"},
      {"monochrome 1: balances reset, contrast kept",
       "AP_VendorColorMatching",
       {{"KLVQBalanceC", "5"}, {"KLVQContrast", "3"}, {"KLVQGrayScale", "1"}},
       "0",
       "3"},
      {"monochrome 3: both reset",
       "AP_VendorColorMatching",
       {{"KLVQBalanceC", "5"}, {"KLVQContrast", "3"}, {"KLVQGrayScale", "3"}},
       "0",
       "0"},
      {"no matching mode at all: no rules",
       std::nullopt,
       {{"KLVQBalanceC", "5"}, {"KLVQGrayScale", "3"}},
       "5",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // This default has to be in place before the intake, because the job's AP_ColorMatchingMode
    // may replace it, as in the second case.
    Access::colorSync(settings) = c.colorSync;
    settings.initializeWithOptions(c.options, pdf_);
    EXPECT_EQ(settings.getCyan(), c.cyan);
    EXPECT_EQ(settings.getContrast(), c.contrast);
  }
}

TEST_F(JobIntake, ASpotColourCountsOnlyWhereThePrinterDefinesIt) {
  ZEPPVCupsOption settings;
  // A field that holds any text, even "False", marks the option as one the printer has. A field
  // left without a value marks it as one the printer lacks, whatever the job says.
  Access::fluorescenceSpotColor(settings) = "False";
  Access::fluorescenceSpotColorSwitches(settings)[0] = "False";  // FF00FF defined
  // FF55FF not defined by the printer: the job's "true" is ignored.
  settings.initializeWithOptions({{"KLVQFluorescenceSpotColor", "TRUE"},
                                  {"KLVQFluorescentSpotColorFF00FF", "true"},
                                  {"KLVQFluorescentSpotColorFF55FF", "true"}},
                                 pdf_);
  EXPECT_EQ(settings.availableFluorescenceSpotColorKeyList(),
            std::vector<std::string>{"KLVQFluorescentSpotColorFF00FF"});
}

TEST_F(JobIntake, APortraitPageTurnedToLandscapeLaysOutLandscape) {
  ZEPPVCupsOption settings;
  settings.initializeWithOptions({{"orientation-requested", "4"}}, pdf_);
  // The printing rectangle keeps the size of the PDF page. The turn shows in the two document
  // rectangles below, whose width and height are swapped. Page and paper come out equal because no
  // margins apply here.
  EXPECT_EQ(settings.printingRect(), (platform::geometry::makeRect(0, 0, 595, 842)));
  EXPECT_DOUBLE_EQ(settings.documentPageRect().width(), 842);
  EXPECT_DOUBLE_EQ(settings.documentPageRect().height(), 595);
  EXPECT_DOUBLE_EQ(settings.documentPaperRect().width(), 842);
  EXPECT_DOUBLE_EQ(settings.documentPaperRect().height(), 595);
}

TEST_F(JobIntake, ALandscapeCustomSizeIsNotTurnedAgain) {
  struct Case {
    const char* what;
    JobOptionDictionary options;
    // A 1 means the turn was taken back and a 2 that it was kept. Every case asks for 2.
    std::int64_t rotate;
  };
  // The paper's two sides decide. 50000 by 30000 is already landscape, so the requested 2 becomes
  // 1, while 30000 by 50000 keeps its 2. "Custom.800x600" is read from the name in the same way,
  // and "Custom.axb" yields no size, so the request stands. With expansion type 4 the size comes
  // from the mapping media name, where 900 by 300 is landscape.
  const Case cases[] = {
      {"landscape custom document",
       {{"KLVQDocumentPaperSize", "256"},
        {"KLVQDocumentWidth", "50000"},
        {"KLVQDocumentHeight", "30000"},
        {"KLVQRotatePage90Deg", "2"}},
       1},
      {"portrait custom document",
       {{"KLVQDocumentPaperSize", "256"},
        {"KLVQDocumentWidth", "30000"},
        {"KLVQDocumentHeight", "50000"},
        {"KLVQRotatePage90Deg", "2"}},
       2},
      {"landscape custom media name",
       {{"media", "Custom.800x600"}, {"KLVQDocumentPaperSize", "13"}, {"KLVQRotatePage90Deg", "2"}},
       1},
      {"a custom media name without numbers",
       {{"media", "Custom.axb"}, {"KLVQDocumentPaperSize", "13"}, {"KLVQRotatePage90Deg", "2"}},
       2},
      {"mapping name with expansion type 4",
       {{"KLVQExpansionType", "4"},
        {"com.apple.print.PageToPaperMappingMediaName", "Custom.900x300"},
        {"KLVQRotatePage90Deg", "2"}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // The check has to run first: it stores the job's 2, which the intake then keeps or puts back
    // to 1.
    settings.rotateCheck(c.options);
    settings.initializeWithOptions(c.options, pdf_);
    EXPECT_EQ(settings.getRotate(), c.rotate);
  }
}

TEST_F(JobIntake, ChecksReadTheSwitchesOfTheJob) {
  struct Case {
    JobOptionDictionary options;
    std::int64_t center, rotate, noSpace;
  };
  // A missing key leaves 0 for all three. The centring value is passed on as given, a rotation
  // that is no number gives 1, and the top and bottom switch is shifted by one: "2" turns it on as
  // 1 and "1" gives 0.
  const Case cases[] = {
      {{}, 0, 0, 0},
      {{{"KLVQPrintCentered", "2"}, {"KLVQRotatePage90Deg", "2"}, {"KLVQNoSpacesTopBtm", "2"}},
       2,
       2,
       1},
      {{{"KLVQPrintCentered", "1"}, {"KLVQRotatePage90Deg", "abc"}, {"KLVQNoSpacesTopBtm", "1"}},
       1,
       1,
       0},
  };
  for (const auto& c : cases) {
    ZEPPVCupsOption settings;
    settings.centerCheck(c.options);
    settings.rotateCheck(c.options);
    settings.noTBSpaceCheck(c.options);
    EXPECT_EQ(settings.getCenterPrint(), c.center);
    EXPECT_EQ(settings.getRotate(), c.rotate);
    EXPECT_EQ(settings.getNoTBSpace(), c.noSpace);
  }
}

// --- geometry -------------------------------------------------------------------

TEST(JobGeometry, EffectiveMarginsOfBorderlessCustomAndCutSheetJobs) {
  // Margin type "0" takes the hardware margins, and "1" or no type takes none. A borderless cut
  // sheet (output type "1") still keeps the job's bottom margin: 300 hundredths of a millimetre
  // times 72 / 2540 is about 8.5 points. Paper size "256" is the custom size, which uses the job's
  // four margins even when borderless.
  struct Case {
    const char* what;
    Text marginType, outputType, paperSize;
    double top, left, bottom, right;
  };
  // Hardware margins 10, 12, 14, 16 points; the job's margins 1/2/3/4 mm.
  const Case cases[] = {
      {"bordered catalogue paper: the hardware margins", "0", "2", "13", 10, 12, 14, 16},
      {"borderless catalogue paper: none", "1", "2", "13", 0, 0, 0, 0},
      {"no margin type: none", std::nullopt, "2", "13", 0, 0, 0, 0},
      {"borderless cut sheet: the job's bottom margin", "1", "1", "13", 0, 0, 300 * 72 / 2540.0, 0},
      {"custom size: the job's margins", "1", "2", "256", 100 * 72 / 2540.0, 200 * 72 / 2540.0,
       300 * 72 / 2540.0, 400 * 72 / 2540.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    // The members stand in the order top, left, bottom, right, the same order as the expected
    // values in a case.
    Access::hwMarginSize(settings) = {10, 12, 14, 16};
    Access::noMarginStr(settings) = c.marginType;
    Access::cutStr(settings) = c.outputType;
    Access::documentPaperSize(settings) = c.paperSize;
    // The job's margins are texts in hundredths of a millimetre, so "100" is 1 mm, while the
    // hardware margins above are in points.
    Access::documentMgnTop(settings) = "100";
    Access::documentMgnLeft(settings) = "200";
    Access::documentMgnBtm(settings) = "300";
    Access::documentMgnRight(settings) = "400";
    EXPECT_DOUBLE_EQ(settings.getDocumentMgnTop(), c.top);
    EXPECT_DOUBLE_EQ(settings.getDocumentMgnLeft(), c.left);
    EXPECT_DOUBLE_EQ(settings.getDocumentMgnBtm(), c.bottom);
    EXPECT_DOUBLE_EQ(settings.getDocumentMgnRight(), c.right);
  }
}

TEST(JobGeometry, ACustomMarginThatIsTheHardwareMarginToATenthIsTheHardwareMargin) {
  ZEPPVCupsOption settings;
  // The job's margins count for the custom size, so the comparison with the hardware margin needs
  // it.
  Access::documentPaperSize(settings) = "256";
  // 5 mm is 14.1732... points, 14.2 to a tenth.
  Access::hwMarginSize(settings) = {14.2, 14.0, 0, 0};
  // Both margins are 5 mm. At the top 14.1732 rounds to 14.2, equal to the hardware margin, so the
  // result is exactly 14.2. On the left the hardware margin is 14.0, which 14.2 does not match, so
  // the unrounded value is kept.
  Access::documentMgnTop(settings) = "500";
  Access::documentMgnLeft(settings) = "500";
  EXPECT_DOUBLE_EQ(settings.getDocumentMgnTop(), 14.2);
  EXPECT_DOUBLE_EQ(settings.getDocumentMgnLeft(), 500 * 72 / 2540.0);
}

TEST(JobGeometry, RollWidthTests) {
  struct Case {
    const char* what;
    Text paperID, rollID, customRoll, width, height;
    std::int64_t state;
    bool equal;
  };
  // Lengths are in hundredths of a millimetre, so 25400 is the 254 mm of roll 21. A width of 25402
  // is within the tolerance and 25300 is not. State 1 compares the paper's width and state 2 its
  // height. Roll "256" has no catalogue width and takes customRollWidth instead, and an ID that is
  // not known, such as "99", matches nothing.
  const Case cases[] = {
      // Roll 21 is 254 mm wide.
      {"custom paper on a catalogue roll", "256", "21", std::nullopt, "25400", "1000", 1, true},
      {"0.02 mm away still counts", "256", "21", std::nullopt, "25402", "1000", 1, true},
      {"a millimetre away does not", "256", "21", std::nullopt, "25300", "1000", 1, false},
      {"turned: the height counts", "256", "21", std::nullopt, "1000", "25400", 2, true},
      {"the custom roll's own width", "256", "256", "61000", "61000", "1000", 1, true},
      {"the custom roll against another width", "256", "256", "61000", "25400", "1000", 1, false},
      {"no roll ID at all", "256", "99", std::nullopt, "25400", "1000", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPPVCupsOption settings;
    Access::customRollWidth(settings) = c.customRoll;
    Access::documentWidth(settings) = c.width;
    Access::documentHeight(settings) = c.height;
    EXPECT_EQ(settings.paperWidthEqualToRollWidth(c.paperID, c.rollID, c.state), c.equal);
  }
}

TEST(JobGeometry, TurningIsAlwaysPossibleUnlessFittingToTheRoll) {
  ZEPPVCupsOption settings;
  Access::rollPaperWidth(settings) = "21";
  // Outside fit mode 1 the roll's width is not consulted, so even a height of 1e9 may be turned.
  for (const char* fit : {"2", "3", "0"}) {
    Access::rollFit(settings) = fit;
    EXPECT_TRUE(settings.isRotatePage90DegSupported(0, 1e9)) << fit;
  }
  Access::rollFit(settings) = "1";
  Access::documentPaperSize(settings) = "13";
  // Once turned, the paper's height lies across the roll. Roll 21 takes 25400, and one hundredth
  // of a millimetre more is refused, so the limit itself is included and no tolerance is given.
  EXPECT_TRUE(settings.isRotatePage90DegSupported(0, 25400));
  EXPECT_FALSE(settings.isRotatePage90DegSupported(0, 25401));
}

TEST(JobGeometry, BorderlessScalingFactorIsZeroOutsideTheFitModes) {
  ZEPPVCupsOption settings;
  // A fit mode that is no number is treated like a mode that does not fit. The result is then 0
  // and not 1, so a caller cannot multiply by it without checking.
  for (const char* fit : {"0", "4", "abc"}) {
    Access::rollFit(settings) = fit;
    EXPECT_EQ(settings.calculateBorderlessScalingFactor({0, 0, 842, 595}, {10, 10, 10, 10}), 0)
        << fit;
  }
}

TEST(JobGeometry, PredicatesOfThePaperName) {
  struct Case {
    Text media;
    bool custom, borderless, cut, oversize;
  };
  // The tests look at the text of the name: "Custom.", "FullBleed", "Sheet" and "OVERSIZE" each
  // set one of them here. A job without a media name answers false to all four.
  const Case cases[] = {
      {"Custom.100x200", true, false, false, false}, {"A4.FullBleed", false, true, false, false},
      {"A4.Sheet", false, false, true, false},       {"A0_OVERSIZE", false, false, false, true},
      {std::nullopt, false, false, false, false},
  };
  for (const auto& c : cases) {
    ZEPPVCupsOption settings;
    Access::mediaName(settings) = c.media;
    EXPECT_EQ(settings.isCustomMediaName(), c.custom);
    EXPECT_EQ(settings.isBorderlessPaperSize(), c.borderless);
    EXPECT_EQ(settings.isCutPaperSize(), c.cut);
    EXPECT_EQ(settings.isOverSizePaperSize(), c.oversize);
  }
}

}  // namespace

namespace {

TEST_F(JobIntake, TheDumpShowsTheNameTheSettingsAndTheGeometry) {
  ZEPPVCupsOption settings;
  settings.initializeWithOptions({{"orientation-requested", "4"}, {"media", "A3"}}, pdf_);
  // The last argument chooses the form: false gives indented text and true gives JSON.
  const std::string text = dumpJobSettings(settings, "Floor plan", false);
  // The lines mix stored and derived values: the requested 4 shows as orientation 2, and the width
  // of 842 is that of the turned page. The printer is "(none)" because the options went in
  // directly, without an option string naming a queue.
  for (const char* line : {"name: Floor plan\n", "  KLVQStartupPV: 2\n", "  media: A3\n",
                           "  printer: (none)\n", "  orientation: 2\n", "    width: 842\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  const std::string json = dumpJobSettings(settings, "Floor plan", true);
  // The JSON is checked by its ends and two keys, not parsed. The final line end is part of the
  // output.
  EXPECT_EQ(json.front(), '{');
  EXPECT_NE(json.find("\"name\""), std::string::npos);
  EXPECT_NE(json.find("\"KLVQStartupPV\""), std::string::npos);
  EXPECT_EQ(json.back(), '\n');
}

}  // namespace
