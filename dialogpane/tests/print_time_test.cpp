// The quality/media panel at print time over the sample models' PPDs (or
// variants): which checks run and stop the print, the settings written
// before and after them, and the custom paper a job fitted to a roll
// becomes (expected sizes worked out by hand from the roll table and the
// ticket's margins).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/core/paths.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/page_format.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/presenter.h"
#include "suitetest/panel_fixture.h"

namespace {

using dialogpanetest::Panel;
using platform::Value;
using platform::ui::Application;
using platform::ui::ScriptedPresenter;

class PrintTime : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    Application::shared().setPresenter(script_);
  }
  void set(QualityMediaPDE2& panel, const char* key, int value) {
    panel.currentSettings()->setValue(Value(static_cast<std::int16_t>(value)), key);
  }
  std::vector<std::string> shownMessages() const {
    std::vector<std::string> messages;
    for (const auto& p : script_->history()) messages.push_back(p.message);
    return messages;
  }
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

// Model 352's lower paper source takes the envelopes Env10 (46) and DL (47):
// a job on either gets the envelope notice (one button) once the checks
// reach it; the other papers get none.
constexpr char kEnvelopeNotice[] = "Load the envelopes in the lower paper source.";
constexpr int kEnv10 = 46;

TEST_F(PrintTime, ChecksOfAJobKeptInThePrintersStorage) {
  suitetest::PPDVariant storage;
  storage.append = suitetest::pickOneOption("KLVQOutputMethod", {0, 1, 2}, 0) +
                   suitetest::pickOneOption("KLVQPINPrinting", {1, 2}, 1);
  struct Case {
    const char* what;
    int outputMethod;
    std::optional<std::string> title;
    std::optional<std::string> pin;
    bool prints;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"a stored job without a title stops",
       2,
       std::nullopt,
       std::nullopt,
       false,
       {"The document has no title."}},
      {"an empty title stops", 2, "", std::nullopt, false, {"The document has no title."}},
      {"a title of spaces is a title", 2, "   ", std::nullopt, true, {kEnvelopeNotice}},
      {"a PIN of zeros stops", 1, std::nullopt, "0000", false, {"The PIN is not valid."}},
      {"a missing PIN stops", 1, std::nullopt, std::nullopt, false, {"The PIN is not valid."}},
      {"a PIN with another digit passes", 1, std::nullopt, "0100", true, {kEnvelopeNotice}},
  };
  for (const auto& c : cases) {
    script_ = std::make_shared<ScriptedPresenter>();
    Application::shared().setPresenter(script_);
    auto& panel = qualityMedia("kelvo-klv-l6200.ppd", storage, "storage.ppd");
    set(panel, "PageSize", kEnv10);
    set(panel, "KLVQOutputMethod", c.outputMethod);
    set(panel, "KLVQPINPrinting", 2);
    if (c.title) panel.currentSettings()->setStringValue(Value(*c.title), "KLVQDocumentTitle");
    if (c.pin) panel.currentSettings()->setStringValue(Value(*c.pin), "KLVQPINPrintingValue");
    for (std::size_t i = 0; i < c.shown.size(); ++i) script_->expectAlert().answer(1000);
    EXPECT_EQ(panel.shouldPrint(), c.prints) << c.what;
    EXPECT_EQ(shownMessages(), c.shown) << c.what;
  }
}

// With the dialog driven by the device-mode interface (KLVQPDEEnable 0) the
// checks of the dialog's own choices (the title, the envelope notice) do not
// run; the job is still settled and printed.
TEST_F(PrintTime, ADisabledPanelSkipsTheChecksOfTheDialogsOwnChoices) {
  struct Case {
    int enable;
    std::optional<std::string> title;
    bool prints;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {1, std::nullopt, false, {"The document has no title."}},
      {0, std::nullopt, true, {}},
      {1, "Report", true, {kEnvelopeNotice}},
      {0, "Report", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enable " << c.enable << " title " << c.title.has_value());
    suitetest::PPDVariant storage;
    storage.append = suitetest::pickOneOption("KLVQOutputMethod", {0, 1, 2}, 2) +
                     suitetest::pickOneOption("KLVQPDEEnable", {0, 1}, c.enable);
    script_ = std::make_shared<ScriptedPresenter>();
    Application::shared().setPresenter(script_);
    auto& panel = qualityMedia("kelvo-klv-l6200.ppd", storage, "storage.ppd");
    ASSERT_EQ(panel.shouldDisablePDE(), c.enable == 0);
    set(panel, "PageSize", kEnv10);
    if (c.title) panel.currentSettings()->setStringValue(Value(*c.title), "KLVQDocumentTitle");
    for (std::size_t i = 0; i < c.shown.size(); ++i) script_->expectAlert().answer(1000);
    EXPECT_EQ(panel.shouldPrint(), c.prints);
    EXPECT_EQ(shownMessages(), c.shown);
    EXPECT_EQ(panel.ticket()->vqSettingForKey("KLVQNotPrintBtmMgnForFL").intValue(), 1);
  }
}

// An answer 1000 (a notice's only button, or "print anyway") lets the
// later checks that accept it run and skips those that need 99. Model 282
// (model 352's data under model 282's product name) asks about grey scale
// after the envelope notice, but only when the notice did not come up:
// model 352's lower paper source lists papers 46 and 47, so a job in grey
// scale on paper 46 gets the notice (answered 1000) and no question, one on
// paper 3 the question alone; without grey scale only paper 46 has an alert.
// (The sample data has no texts for model 282, so the alerts are counted.)
TEST_F(PrintTime, AnAnsweredNoticeSkipsTheGreyScaleQuestionThatNeedsNoNotice) {
  suitetest::PPDVariant model282;
  model282.lines["Product"] = ": \"(Kelvo KLV-J9200)\"";
  struct Case {
    int pageSize, grayScale;
    std::size_t alerts;
  };
  const Case cases[] = {{kEnv10, 1, 1}, {3, 1, 1}, {kEnv10, 0, 1}, {3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "paper " << c.pageSize << " grey " << c.grayScale);
    script_ = std::make_shared<ScriptedPresenter>();
    Application::shared().setPresenter(script_);
    auto& panel = qualityMedia("kelvo-klv-l6200.ppd", model282, "model282.ppd");
    ASSERT_EQ(panel.printCapabilities()->modelID().intValue(), 282);
    set(panel, "PageSize", c.pageSize);
    set(panel, "KLVQGrayScale", c.grayScale);
    // One more answer than expected: a second alert would take it.
    for (std::size_t i = 0; i <= c.alerts; ++i) script_->expectAlert().answer(1000);
    EXPECT_TRUE(panel.shouldPrint());
    EXPECT_EQ(script_->history().size(), c.alerts);
  }
}

TEST_F(PrintTime, AClearCoatCustomJobPrintsWithoutChecksButWithItsClosingSettings) {
  auto& panel = qualityMedia("kelvo-klv-l6200.ppd");
  set(panel, "KLVQClearCoatArea", 3);
  set(panel, "KLVQClearCustomMode", 2);
  EXPECT_TRUE(panel.shouldPrint());
  EXPECT_TRUE(script_->history().empty());
  EXPECT_EQ(panel.ticket()->vqSettingForKey("KLVQNotPrintBtmMgnForFL").intValue(), 1);
  EXPECT_TRUE(panel.ticket()->vqSettingForKey("KLVQPrintFromPrintDialog").boolValue());
}

TEST_F(PrintTime, APrinterWithoutRollOutputIsNeitherRoutedNorGivenPageGeometry) {
  auto& panel = qualityMedia("kelvo-klv-l6200.ppd");
  set(panel, "KLVQPrintPreviewChkBox", 1);
  EXPECT_TRUE(panel.shouldPrint());
  EXPECT_TRUE(script_->history().empty());
  EXPECT_EQ(host_->printSession()->destinationType(), platform::kPMDestinationPrinter);
  EXPECT_FALSE(host_->printSession()->destinationLocation().has_value());
}

TEST_F(PrintTime, TheHiddenServiceModeNeedsARootOwnedClosedFolder) {
  auto& panel = qualityMedia("kelvo-klv-l6200.ppd");
  const auto folder = platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords");
  std::filesystem::create_directories(folder);
  using namespace platform::ui::ModifierFlag;
  Application::shared().setCurrentEvent(platform::ui::Event{2, Command | Shift | Option});
  // Open to group and others: with the three keys held the checks still run.
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  set(panel, "PageSize", kEnv10);
  script_->expectAlert().message(kEnvelopeNotice).answer(1000);
  EXPECT_TRUE(panel.shouldPrint());
  EXPECT_EQ(script_->history().size(), 1u);
  // Set from elsewhere, the flag is consumed by the next print, which then
  // checks and writes nothing.
  Application::shared().setCurrentEvent(std::nullopt);
  panel.setQualityPrintDebugFlag(true);
  EXPECT_TRUE(panel.shouldPrint());
  EXPECT_EQ(script_->history().size(), 1u);
  // Closed and root's (the tests run as root): the keys skip every check.
  if (::geteuid() != 0) GTEST_SKIP() << "the service folder must be root's";
  std::filesystem::permissions(folder, std::filesystem::perms(0700));
  Application::shared().setCurrentEvent(platform::ui::Event{2, Command | Shift | Option});
  EXPECT_TRUE(panel.shouldPrint());
  EXPECT_EQ(script_->history().size(), 1u);
  // Not every key held: the checks run.
  Application::shared().setCurrentEvent(platform::ui::Event{2, Command | Shift});
  script_->expectAlert().message(kEnvelopeNotice).answer(1000);
  EXPECT_TRUE(panel.shouldPrint());
  EXPECT_EQ(script_->history().size(), 2u);
}

// A roll job of model 611 after a warning before the routing: "print
// anyway" (1000) still routes it (to the preview item with the preview box
// on, to the printer otherwise) and lets it print; "stop" (1001) routes
// nothing, and the page geometry is written all the same.
//
// The warning: a custom paper size (the setting "PageSize" 256) whose page
// has no margins at all, so every margin is below what the printer
// guarantees (message 302, buttons 74 and 7, the answer is the button's).
// Fitting to the roll off (mode 1) gives expansion type 1 and no roll-fit
// paper; fitting to the roll's width (mode 2) gives expansion type 2, and
// the job printed anyway goes out on the roll-fit paper: the 609.6 mm roll
// (entry 10) is 60960 x 72 / 2540 = 1728 points wide, the page of 1000
// points (no margins) scaled by (1728 - 8.5 - 8.5) / 1000 = 1.711 (the
// PPD's hardware margins) is 1711 + 17 = 1728 points long.
TEST_F(PrintTime, ARollJobAnsweredPrintAnywayIsStillRouted) {
  struct Case {
    long answer;
    bool preview;
    int fit;
    bool prints;
    std::optional<std::string> location;               // the preview item, when routed there
    std::optional<std::int64_t> startupPV, startupFL;  // nullopt: left as it was
  };
  const std::string previewItem = "file:///Library/PDF%20Services/Kelvo%20lumaTRAVE%20Preview";
  const Case cases[] = {
      {1000, false, 1, true, std::nullopt, 1, 1},
      {1000, true, 1, true, previewItem, 2, std::nullopt},
      {1000, false, 2, true, std::nullopt, 1, 1},
      {1001, false, 1, false, std::nullopt, std::nullopt, std::nullopt},
      {1001, true, 1, false, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "answer " << c.answer << " preview " << c.preview << " fit " << c.fit);
    script_ = std::make_shared<ScriptedPresenter>();
    Application::shared().setPresenter(script_);
    QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
    auto ticket = [&](const char* key) { return panel.ticket()->vqSettingForKey(key); };
    host_->pageFormat()->paper =
        platform::PMPaper{"Custom", "Custom", "", 1000, 1000, PMRect{0, 0, 0, 0}};
    set(panel, "PageSize", 256);
    set(panel, "KLVQMarginType", 0);
    set(panel, "KLVQFitRollPaperWidth", c.fit);
    set(panel, "KLVQRollPaperWidth", 10);
    set(panel, "KLVQPrintPreviewChkBox", c.preview ? 1 : 0);
    panel.ticket()->updateFromCurrentSettings();
    const Value startupPVBefore = ticket("KLVQStartupPV");
    const Value startupFLBefore = ticket("KLVQStartupFL");
    const Value extensionBefore = ticket("KLVQAmountOfExtensionTop");
    script_->expectAlert().message(panel.text("KLVQPDEMessage", 302)).answer(c.answer);

    EXPECT_EQ(panel.shouldPrint(), c.prints);
    EXPECT_EQ(script_->pending(), 0u);
    EXPECT_EQ(script_->history().size(), 1u) << "no other warning";
    const auto* session = host_->printSession().get();
    EXPECT_EQ(session->destinationType(),
              c.location ? platform::kPMDestinationProcessPDF : platform::kPMDestinationPrinter);
    EXPECT_EQ(session->destinationLocation(), c.location);
    EXPECT_EQ(ticket("KLVQStartupPV"),
              c.startupPV ? Value(std::int16_t(*c.startupPV)) : startupPVBefore);
    EXPECT_EQ(ticket("KLVQStartupFL"),
              c.startupFL ? Value(std::int16_t(*c.startupFL)) : startupFLBefore);
    // A job routed to the preview carries the roll's extension margins.
    if (c.location) {
      const PMRect extension =
          panel.printCapabilities()->overMarginRollExtension(static_cast<std::int16_t>(
              panel.currentSettings()->valueForKey("KLVQAmountOfExtension").intValue()));
      ASSERT_NE(extension.top, 0.0) << "the model extends its roll margins";
      EXPECT_EQ(ticket("KLVQAmountOfExtensionTop").doubleValue(), extension.top);
      EXPECT_EQ(ticket("KLVQAmountOfExtensionBtm").doubleValue(), extension.bottom);
      EXPECT_EQ(ticket("KLVQAmountOfExtensionLeft").doubleValue(), extension.left);
      EXPECT_EQ(ticket("KLVQAmountOfExtensionRight").doubleValue(), extension.right);
    } else {
      EXPECT_EQ(ticket("KLVQAmountOfExtensionTop"), extensionBefore);
    }
    // Routed, the expansion type follows the fit mode, and the fitted job
    // has its roll-fit paper; the page geometry names the ticket's paper
    // whatever the answer.
    if (c.prints) {
      EXPECT_EQ(panel.currentSettings()->valueForKey("KLVQExpansionType").intValue(), c.fit);
      EXPECT_EQ(ticket("KLVQExpandRatio").doubleValue(), 1.0);
    }
    Value fittedPaper;
    platform::PMPrintSettingsGetValue(*host_->printSettings(),
                                      platform::kPMPageToPaperMappingMediaNameKey, &fittedPaper);
    EXPECT_EQ(fittedPaper.isNull() ? std::string() : fittedPaper.stringValue(),
              c.fit == 2 ? "Custom.1728.00x1728.00" : "");
    EXPECT_EQ(ticket("KLVQDstSheetOriginalPaperID"), panel.ticket()->paperID());
    EXPECT_FALSE(ticket("KLVQDstSheetMarginType").isNull());
  }
}

// --- the roll-fit custom paper ----------------------------------------------------------

class RollFit : public PrintTime {
 protected:
  QualityMediaPDE2& rollPanel() {
    auto& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
    set(panel, "KLVQRollPaperWidth", 10);  // 609.6 mm in the roll table
    set(panel, "KLVQFitRollPaperWidth", 2);
    set(panel, "KLVQRotatePage90DegExecution", 1);
    set(panel, "KLVQPrintPreviewChkBox", 0);
    panel.ticket()->updateFromCurrentSettings();
    panel.ticket()->hwMargins(&hw_);
    return panel;
  }
  PMRect hw_{};
};

TEST_F(RollFit, AnA4PageFillsTheRollsWidthAndGrowsInProportion) {
  auto& panel = rollPanel();
  double width = 0, height = 0;
  PMRect margins{};
  ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(2), &width, &height, &margins));
  // W = 60960 hundredths = 1728 points; s = (W - left - right) / A4's width
  // (595.28 points); H = A4's height (841.89) x s + top + bottom, raised to
  // the next whole point.
  const double roll = 60960 * 72.0 / 2540.0;
  const double scale = (roll - hw_.left - hw_.right) / 595.28;
  EXPECT_DOUBLE_EQ(width, roll);
  EXPECT_NEAR(height, std::ceil(841.89 * scale + hw_.top + hw_.bottom), 1.0);
  EXPECT_EQ(height, std::floor(height));
  EXPECT_EQ(margins.top, hw_.top);
  EXPECT_EQ(margins.left, hw_.left);
  // Not previewed: the corrected output size is recorded.
  EXPECT_DOUBLE_EQ(panel.ticket()->vqSettingForKey("KLVQCorrectOutputWidthSize").doubleValue(),
                   width);
  EXPECT_DOUBLE_EQ(panel.ticket()->vqSettingForKey("KLVQCorrectOutputHeightSize").doubleValue(),
                   height);
}

TEST_F(RollFit, ARotatedPageComesBackTurned) {
  auto& panel = rollPanel();
  set(panel, "KLVQRotatePage90DegExecution", 2);
  panel.ticket()->updateFromCurrentSettings();
  double width = 0, height = 0;
  PMRect margins{};
  ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(2), &width, &height, &margins));
  // Across the roll goes A4's height now: s = (W - left - right) / 841.89,
  // the length 595.28 x s + top + bottom; the outputs are exchanged and the
  // margins turned a quarter (top <- right, left <- top, bottom <- left,
  // right <- bottom).
  const double roll = 60960 * 72.0 / 2540.0;
  const double scale = (roll - hw_.left - hw_.right) / 841.89;
  EXPECT_DOUBLE_EQ(height, roll);
  EXPECT_NEAR(width, std::ceil(595.28 * scale + hw_.top + hw_.bottom), 1.0);
  EXPECT_EQ(margins.top, hw_.right);
  EXPECT_EQ(margins.left, hw_.top);
  EXPECT_EQ(margins.right, hw_.bottom);
}

TEST_F(RollFit, FittingOffComputesNothingAndAnUnknownRollIsRefused) {
  auto& panel = rollPanel();
  double width = -1, height = -1;
  PMRect margins{};
  EXPECT_TRUE(panel.calculateRollFitcustomPaperSize(Value(1), &width, &height, &margins));
  EXPECT_EQ(width, -1);
  // A custom roll (not in the table) takes the custom roll width within the
  // limits instead; any other failure of the table is a refusal.
  set(panel, "KLVQRollPaperWidth", 256);
  panel.currentSettings()->setValue(Value(50000), "KLVQCustomRollWidth");
  panel.ticket()->updateFromCurrentSettings();
  ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(2), &width, &height, &margins));
  EXPECT_DOUBLE_EQ(width, 50000 * 72.0 / 2540.0);
}

TEST_F(RollFit, ADocumentWithoutWidthCountsAsOverTheLongestPaperAndNeverAsNotANumber) {
  auto& panel = rollPanel();
  float maxWidth = 0, maxHeight = 0;
  ASSERT_TRUE(panel.ticket()->maxPaperSize(&maxWidth, &maxHeight));
  // A page format whose paper has no width.
  host_->pageFormat()->paper = platform::PMPaper{"Zero", "Zero", "", 0, 841.89, PMRect{0, 0, 0, 0}};
  double width = 0, height = 0;
  PMRect margins{};
  // Declined: no paper.
  script_->expectAlert()
      .message("The enlarged page is longer than the longest custom paper.")
      .answer(1001);
  EXPECT_FALSE(panel.calculateRollFitcustomPaperSize(Value(2), &width, &height, &margins));
  // Accepted: the longest paper, flagged as clamped.
  script_->expectAlert().answer(1000);
  ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(2), &width, &height, &margins));
  EXPECT_TRUE(std::isfinite(width) && std::isfinite(height));
  EXPECT_TRUE(std::isfinite(margins.top) && std::isfinite(margins.bottom));
  EXPECT_DOUBLE_EQ(height, maxHeight);
  EXPECT_EQ(panel.ticket()->vqSettingForKey("KLVQCustomMaxOver").intValue(), 1);
  // The service mode asks nothing; extended fitting marks the clamp 2.
  panel.setQualityPrintDebugFlag(true);
  set(panel, "KLVQFitRollPaperWidth", 3);
  ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(3), &width, &height, &margins));
  EXPECT_EQ(panel.ticket()->vqSettingForKey("KLVQCustomMaxOver").intValue(), 2);
  EXPECT_EQ(script_->pending(), 0u);
}

// Extended fitting (mode 3) of a page that is already as wide as the roll:
// the fitted length would come out within a millimetre of the page's own,
// so it is moved 10 mm beyond it, at the bottom, or with orientation 3
// (the page turned over) at the top.
TEST_F(RollFit, ExtendedFittingKeepsClearOfThePagesOwnLengthOnTheSideTheOrientationGives) {
  for (const int orientation : {1, 3}) {
    SCOPED_TRACE(orientation);
    auto& panel = rollPanel();
    // A 1000 x 1000 point page on a custom roll of 352.8 mm.
    host_->pageFormat()->paper =
        platform::PMPaper{"Square", "Square", "", 1000, 1000, PMRect{8.5, 8.5, 8.5, 8.5}};
    host_->pageFormat()->orientation = static_cast<platform::PMOrientation>(orientation);
    set(panel, "KLVQRollPaperWidth", 256);
    panel.currentSettings()->setValue(Value(35280), "KLVQCustomRollWidth");
    set(panel, "KLVQFitRollPaperWidth", 3);
    panel.ticket()->updateFromCurrentSettings();
    ASSERT_EQ(hw_.top, 8.5);
    ASSERT_EQ(hw_.bottom, 8.5);
    double width = 0, height = 0;
    PMRect margins{};
    ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(3), &width, &height, &margins));
    // W = 35280 x 72 / 2540 = 1000.0630 points; s = (W - 17) / 1000;
    // H = 1000 s + 17 = 1000.0630, d = |1000 - H| = 0.0630 < 1 mm (2.8346):
    // e = 10 mm - d = 28.2835, H = max(1000, H) + e = 1028.3465, raised to
    // 1029; e goes to the bottom margin (the top with orientation 3).
    const double roll = 35280 * 72.0 / 2540.0;
    const double added = 28.346456692913385 - (roll - 1000.0);
    EXPECT_DOUBLE_EQ(width, roll);
    EXPECT_EQ(height, 1029);
    EXPECT_NEAR(orientation == 3 ? margins.top : margins.bottom, 8.5 + added, 1e-9);
    EXPECT_EQ(orientation == 3 ? margins.bottom : margins.top, 8.5);
    EXPECT_EQ(margins.left, 8.5);
    EXPECT_EQ(margins.right, 8.5);
  }
}

// The print path under each emulated system version: exactly 10.7 takes the
// document's size from the paper table by the paper's name; exactly 10.9
// tells the system not to fit the page itself when fitting with extension.
TEST_F(RollFit, TheSystemVersionBranchesOfThePrintPath) {
  struct Case {
    platform::OSVersion version;
    double height;   // of the fitted page below
    bool fitToPage;  // "fit-to-page" "False" written
  };
  // The page format names A4 but measures 500 x 700 points. On the 609.6 mm
  // roll (1728 points, margins 8.5): from the page format s = 1711 / 500,
  // H = 700 s + 17 = 2412.4 -> 2413; from the table's A4 (595.2756 x
  // 841.8898 points) s = 1711 / 595.2756, H = 2436.89 -> 2437.
  const Case cases[] = {{{10, 6, 8}, 2413, false},
                        {{10, 7, 5}, 2437, false},
                        {{10, 9, 5}, 2413, true},
                        {{10, 10, 0}, 2413, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "10." << c.version.minor);
    platform::setOSVersion(c.version);
    script_ = std::make_shared<ScriptedPresenter>();
    Application::shared().setPresenter(script_);
    auto& panel = rollPanel();
    set(panel, "KLVQFitRollPaperWidth", 3);
    panel.ticket()->updateFromCurrentSettings();
    EXPECT_TRUE(panel.shouldPrint());
    platform::Value fitToPage;
    platform::PMPrintSettingsGetValue(*host_->printSettings(), "fit-to-page", &fitToPage);
    EXPECT_EQ(fitToPage.isNull() ? std::string() : fitToPage.stringValue(),
              c.fitToPage ? "False" : "");

    platform::PMPaper paper;
    ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(host_->ppdFile(), "iso-a4", &paper),
              platform::kPMNoError);
    paper.width = 500;
    paper.height = 700;
    host_->pageFormat()->paper = paper;
    double width = 0, height = 0;
    PMRect margins{};
    ASSERT_TRUE(panel.calculateRollFitcustomPaperSize(Value(2), &width, &height, &margins));
    EXPECT_EQ(width, 1728);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(RollFit, TheExpansionTypeFollowsScaleToFitFitModeAndBanner) {
  auto& panel = rollPanel();
  struct Case {
    int fit, banner, margin;
    int expected;
  };
  // Supply 71 (the default) is a roll.
  const Case cases[] = {{1, 0, 0, 1}, {2, 0, 0, 2}, {3, 0, 0, 3}, {2, 1, 0, 1}, {2, 1, 1, 2}};
  for (const auto& c : cases) {
    set(panel, "KLVQFitRollPaperWidth", c.fit);
    set(panel, "KLVQBannerPrintingChkBox", c.banner);
    set(panel, "KLVQMarginType", c.margin);
    panel.setExpansionType();
    EXPECT_EQ(panel.currentSettings()->valueForKey("KLVQExpansionType").intValue(), c.expected)
        << "fit " << c.fit << " banner " << c.banner << " margin " << c.margin;
  }
  EXPECT_EQ(QualityMediaPDE2::calculatePointValueFromMm(2540), 72.0);
}

}  // namespace
