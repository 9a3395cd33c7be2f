// A job set up through the ticket categories, as the panels set it up,
// reaches the filter of a private scheduler's queue with exactly the
// options the ticket wrote: every KLVQ key and the borderless scaling
// factor. One queue per sample model: the roll model (611) takes the roll
// paths (a roll-fit custom paper, the print-time document margins), the
// cut-sheet model (352) a custom page format.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/core/paths.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "ppd_variants.h"
#include "printmodel/cups_ticket.h"
#include "printmodel/ticket_categories.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"

namespace {

using printmodel::Number;
namespace fs = std::filesystem;
using Options = std::map<std::string, std::string>;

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
    const fs::path ppd = printmodeltest::writePPDVariant(
        cupsd_->root(), "queue.ppd", fixture,
        {{{"cupsFilter", std::nullopt}},
         std::string("*cupsFilter2: \"application/pdf application/vnd.kelvo-options 0 ") +
             suitetest::kOptionsCaptureFilter + "\"\n"});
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

  // The job's value of a key as the ticket left it in the print settings.
  std::string written(const char* key) const {
    return host_->printSettings()->values().get(key).stringValue();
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

  // The resolution the ticket marks for the model, as the filter sees it.
  void expectResolution(Options& expected, bool rollOutput) const {
    const Number h = model_->resolutionH();
    const Number v = model_->resolutionV();
    if (h.isNull() || v.isNull()) return;
    expected["Resolution"] = h.stringValue() + "x" + v.stringValue() + "dpi";
    if (rollOutput) {
      expected["KLVQPrinterResolutionH"] = h.stringValue();
      expected["KLVQPrinterResolutionV"] = v.stringValue();
    }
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
            {"KLVQPrintQuality", Number(5)},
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
      // Rotation 1: the width decides the ratio and the scaling.
      {"KLVQExpandRatioDesition", "2"},
      {"KLVQScalingFactorDesition", "2"},
  });
  // The computed values as the ticket wrote them: the document's margins,
  // paper and ratio, the quality and halftone of the model's print mode and
  // the factor.
  for (const char* key :
       {"KLVQDocumentMgnTop", "KLVQDocumentMgnBtm", "KLVQDocumentMgnLeft", "KLVQDocumentMgnRight",
        "KLVQDocumentPaperSize", "KLVQDocumentPaperMarginType", "KLVQExpandRatio",
        "KLVQPrintQuality", "KLVQDitherPattern", "cupsBorderlessScalingFactor"}) {
    if (!host_->printSettings()->values().get(key).isNull()) expected[key] = written(key);
  }
  ASSERT_EQ(expected.count("cupsBorderlessScalingFactor"), 1u) << "a factor was set up";
  EXPECT_GT(std::stod(expected["cupsBorderlessScalingFactor"]), 0);
  expectResolution(expected, /*rollOutput=*/true);

  EXPECT_EQ(driverOptions(print()), expected);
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
  });
  if (!host_->printSettings()->values().get("KLVQPrintQuality").isNull()) {
    expected["KLVQPrintQuality"] = written("KLVQPrintQuality");
  }
  expectResolution(expected, /*rollOutput=*/false);

  EXPECT_EQ(driverOptions(print()), expected);
}

}  // namespace
