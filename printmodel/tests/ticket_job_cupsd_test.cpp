// A job set up through the ticket categories, as the panels set it up,
// reaches the filter of a private scheduler's queue with the options the
// settings call for: every KLVQ key, the resolution and the borderless
// scaling factor. One queue per sample model: the roll model (611) takes
// the roll paths (a roll-fit custom paper, the print-time document
// margins), the cut-sheet model (352) a custom page format. Each expected
// value is worked out beside it from the settings, the PPD and the sample
// data; k = 2540 / 72 hundredths of a millimetre per point.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/core/paths.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "printmodel/cups_ticket.h"
#include "printmodel/ticket_categories.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"

namespace {

using printmodel::Number;
namespace fs = std::filesystem;
using Options = std::map<std::string, std::string>;

constexpr double k = 2540.0 / 72.0;

class TicketJob : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_.emplace(std::move(capture).value());
    document_ = cupsd_->root() / "document.pdf";
    suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
  }

  // A queue of the sample model whose PDF jobs go to the capturing filter,
  // and the panels' tickets over a dialog on it: the quality/media ticket
  // and the colour ticket over a read-only quality/media ticket, sharing one
  // store.
  void openQueue(const std::string& fixture) {
    const fs::path ppd = suitetest::writePPDVariant(cupsd_->root(), "queue.ppd", fixture,
                                                    suitetest::optionsCaptureVariant());
    ASSERT_TRUE(cupsd_->addQueue("sample", ppd, "file:///dev/null").ok());
    auto opened = platform::PrintDialogHost::openQueue("sample");
    ASSERT_TRUE(opened.ok()) << opened.message();
    host_ = std::shared_ptr<platform::PrintDialogHost>(std::move(opened).value());
    ticket_ = ZEPCupsCommonTicket2::initWithCallback(host_);
    ASSERT_NE(ticket_, nullptr);
    model_ = ticket_->printCapabilities();
    ASSERT_NE(model_, nullptr) << "the queue's PPD gives the capability model";
    model_->setPrintSettings(std::make_shared<ZEPPrintSettings2>());
    quality_ = ZEPTicketCategoryA2::initWithCurrentSettings(store_, ticket_, model_, true);
    auto readOnlyQuality =
        ZEPTicketCategoryA2::initWithCurrentSettings(store_, ticket_, model_, true);
    readOnlyQuality->setReadOnly(true);
    colour_ = ZEPTicketCategoryB2::initWithCurrentSettings(store_, readOnlyQuality, model_);
  }

  void setStore(const std::vector<std::pair<const char*, Number>>& values) {
    for (const auto& [key, value] : values) store_->setValue(value, key);
  }

  // Submits the job and answers the options the filter received.
  Options print() {
    auto job = platform::PMPrinterSubmitJob(
        "sample", *host_->printSettings(), host_->pageFormat().get(), document_, "application/pdf");
    EXPECT_TRUE(job.ok()) << job.message();
    if (!job.ok()) return {};
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    return capture_->options();
  }

  // The KLVQ keys of the options and the scaling factor; PageSize and
  // Resolution.
  static Options driverOptions(const Options& options) {
    Options driver;
    for (const auto& [name, value] : options) {
      if (name.starts_with("KLVQ") || name == "cupsBorderlessScalingFactor" || name == "PageSize" ||
          name == "Resolution") {
        driver[name] = value;
      }
    }
    return driver;
  }

  // Takes the scaling factor out of the options, as a number (NaN when
  // absent): its digits are the shortest form of a double, compared here
  // with the hand-worked figure within rounding.
  static double takeFactor(Options& options) {
    const auto found = options.find("cupsBorderlessScalingFactor");
    if (found == options.end()) return std::nan("");
    const double factor = std::stod(found->second);
    options.erase(found);
    return factor;
  }

  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTMODEL_INSTALL_DIR)};
  std::optional<suitetest::OptionsCapture> capture_;
  fs::path document_;
  std::shared_ptr<platform::PrintDialogHost> host_;
  std::shared_ptr<ZEPCupsCommonTicket2> ticket_;
  std::shared_ptr<ZEPPrintCapabilities2> model_;
  std::shared_ptr<ZEPCurrentSettings2> store_ = std::make_shared<ZEPStoreSettings2>();
  std::shared_ptr<ZEPTicketCategoryA2> quality_;
  std::shared_ptr<ZEPTicketCategoryB2> colour_;
};

// The colour settings both models' jobs carry, and what the filter gets.
const std::vector<std::pair<const char*, Number>> kColourSettings = {
    {"KLVQBalanceC", Number(2)}, {"KLVQBalanceM", Number(-1)},   {"KLVQBalanceY", Number(0)},
    {"KLVQDensity", Number(3)},  {"KLVQBrightness", Number(-2)}, {"KLVQBalanceK", Number(1)},
};
const Options kColourOptions = {
    {"KLVQBalanceC", "2"}, {"KLVQBalanceM", "-1"},   {"KLVQBalanceY", "0"},
    {"KLVQDensity", "3"},  {"KLVQBrightness", "-2"}, {"KLVQBalanceK", "1"},
};

TEST_F(TicketJob, RollModelJobCarriesEveryKeyTheTicketWrote) {
  openQueue("kelvo-klv-s1000-pro.ppd");
  ASSERT_TRUE(model_->isOutputTypeRollSupported());
  // A roll-fit custom paper as the destination of a letter-size document.
  platform::PMPaper letter;
  ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(host_->ppdFile(), "na-letter", &letter),
            platform::kPMNoError);
  host_->setPageFormat(platform::PMCreatePageFormatWithPMPaper(letter));
  ASSERT_TRUE(ticket_->createRollFitcustomPaper(1700.5, 2000, PMRect{8.5, 8.5, 8.5, 8.5}));
  setStore({{"KLVQMediaType", Number(50u)},
            {"KLVQMediaSupply", Number(71)},
            {"KLVQPrintQuality", Number(15)},
            {quality_->printModeMappedKey().c_str(), Number(3)},
            {"KLVQExpansionType", Number(3)},
            {"KLVQRotatePage90DegExecution", Number(1)},
            {"KLVQCustomRollWidth", Number(91440)},
            {"KLVQPINPrinting", Number(2)},
            {"KLVQStapleMargin", Number(5.0)}});
  store_->setStringValue(platform::Value("4321"), printmodel::kPINPrintingValueKey);
  store_->setStringValue(platform::Value("Floor plan"), "KLVQDocumentTitle");
  setStore(kColourSettings);
  // The panel's layout control writes the expansion type itself.
  ASSERT_TRUE(quality_->setVQSetting(Number(3), "KLVQExpansionType"));
  quality_->updateFromCurrentSettings();
  colour_->updateFromCurrentSettings();
  // The print-time routing writes the sheet and document margins.
  PMRect paper{0, 0, 0, 0};
  PMRect margins{0, 0, 0, 0};
  ASSERT_TRUE(quality_->paperRect(&paper));
  ASSERT_TRUE(quality_->destinationPaperMargins(&margins));
  quality_->calculateBorderlessScalingFactor(paper, margins, 1, false);

  Options expected = kColourOptions;
  expected.insert({
      {"PageSize", "Custom.1700.5x2000"},
      {"KLVQMediaType", "50"},
      {"KLVQMediaSupply", "71"},
      {"KLVQPrintMode", "3"},  // the model's print mode under both keys
      {"KLVQPrintMode2", "3"},
      // The model's quality control has three positions (KLVQPrintMode2 in
      // its PPD), so the print mode maps nothing: the stored quality goes as
      // it is, and no halftone, since the store holds none.
      {"KLVQPrintQuality", "15"},
      // The media database gives the glossy roll (50) at quality 15 (its
      // quality 3) the resolution 1440 on both axes: the ticket marks it in
      // the PPD's Resolution option and, for a roll model, as the two keys.
      {"Resolution", "1440x1440dpi"},
      {"KLVQPrinterResolutionH", "1440"},
      {"KLVQPrinterResolutionV", "1440"},
      {"KLVQExpansionType", "3"},
      {"KLVQRotatePage90DegExecution", "1"},
      {"KLVQCustomRollWidth", "91440"},
      {"KLVQPINPrinting", "true"},  // "True", sent as an IPP Boolean
      {"KLVQPINPrintingValue", "4321"},
      {"KLVQDocumentTitle", "Floor plan"},
      {"KLVQStapleMargin", "500"},
      // The destination sheet's margins (8.5 points) and the letter-size
      // document, in 0.01 mm with ten decimals.
      {"KLVQDstSheetMgnTop", "299.8611111111"},
      {"KLVQDstSheetMgnBtm", "299.8611111111"},
      {"KLVQDstSheetMgnLeft", "299.8611111111"},
      {"KLVQDstSheetMgnRight", "299.8611111111"},
      {"KLVQDocumentWidth", "21590.0000000000"},
      {"KLVQDocumentHeight", "27940.0000000000"},
      // The letter page format's margins, from the PPD's imageable area
      // 8.5 8.5 603.5 783.5 on 612 x 792: 8.5 points on every side.
      {"KLVQDocumentMgnTop", "299.8611111111"},
      {"KLVQDocumentMgnBtm", "299.8611111111"},
      {"KLVQDocumentMgnLeft", "299.8611111111"},
      {"KLVQDocumentMgnRight", "299.8611111111"},
      // Letter is paper 13 of the standard paper table (margin kind 0).
      {"KLVQDocumentPaperSize", "13"},
      {"KLVQDocumentPaperMarginType", "0"},
      // Rotation 1: the width decides the ratio and the scaling. The ratio is
      // the printable width over the document's: (1700.5 - 17) k / 21590 =
      // 59390.1389 / 21590.
      {"KLVQExpandRatio", "2.7508169935"},
      {"KLVQExpandRatioDesition", "2"},
      {"KLVQScalingFactorDesition", "2"},
  });
  Options received = driverOptions(print());
  // Expansion type 3 scales the available width over the printable one.
  // The roll's over-margins (model 611's media tables: left 150, right 0
  // hundredths) widen the paper: (1700.5 k + 150) / ((1700.5 - 17) k) =
  // 60139.86 / 59390.14 = 1.0126237.
  EXPECT_NEAR(takeFactor(received), (1700.5 * k + 150) / ((1700.5 - 17) * k), 1e-9);
  EXPECT_EQ(received, expected);
}

TEST_F(TicketJob, CutSheetModelJobCarriesEveryKeyTheTicketWrote) {
  openQueue("kelvo-klv-l6200.ppd");
  ASSERT_FALSE(model_->isOutputTypeRollSupported());
  // A custom page format, no destination paper: printed as it is.
  platform::PMPaper custom;
  ASSERT_EQ(platform::PMPaperCreateCustom(*host_->PMPrinter(), "Poster", "Poster", 400, 600,
                                          PMRect{14.17, 8.5, 8.5, 8.5}, &custom),
            platform::kPMNoError);
  host_->setPageFormat(platform::PMCreatePageFormatWithPMPaper(custom));
  setStore({{"KLVQMediaType", Number(50u)},
            {"KLVQMediaSupply", Number(28)},
            {"KLVQPrintQuality", Number(10)},
            {"KLVQMarginType", Number(0)},
            {"KLVQGrayScale", Number(1)},
            {"KLVQClearInkMode", Number(1)}});
  setStore(kColourSettings);
  quality_->updateFromCurrentSettings();
  colour_->updateFromCurrentSettings();

  Options expected = kColourOptions;
  expected.insert({
      {"PageSize", "Custom.400x600"},
      {"KLVQMediaType", "50"},
      {"KLVQMediaSupply", "28"},
      {"KLVQMarginType", "0"},
      {"KLVQGrayScale", "1"},
      {"KLVQClearInkMode", "1"},
      // A cut sheet without staple margin or duplex is printed at its size.
      {"cupsBorderlessScalingFactor", "1"},
      // No print mode in the store: the quality is not written, and the
      // model is asked at the PPD's default quality (5), for which its
      // command tables give 600 dpi on both axes. A cut-sheet model gets no
      // KLVQPrinterResolution keys.
      {"Resolution", "600x600dpi"},
  });

  EXPECT_EQ(driverOptions(print()), expected);
}

}  // namespace
