// A roll job fitted to the roll width, laid out and printed through a
// private scheduler whose queue (the 611 PPD) sends its jobs to the
// capture filter: what the printer's filter receives.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <fstream>

#include "cups_option_test_access.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "suitetest/options_capture_fixture.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace proofsheet {
namespace {

namespace fs = std::filesystem;

// Adds the queue q611 to the scheduler and capture filter that the base fixture provides. The
// members below are constructed before SetUp runs, so the install directory variable is already
// set by then.
class PrintFileQueue : public suitetest::OptionsCaptureTest {
 protected:
  void SetUp() override {
    OptionsCaptureTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // code would go on to use cupsd_.
    if (HasFatalFailure()) return;
    std::ifstream in(PREVIEW_PPD);
    const std::string ppd((std::istreambuf_iterator<char>(in)), {});
    const fs::path path = cupsd_->root() / "q611.ppd";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // addQueue is given its path.
    std::ofstream(path) << suitetest::applyPPDVariant(ppd, suitetest::optionsCaptureVariant());
    // The device is /dev/null: the printed output is dropped, and the test looks only at what the
    // filter captured.
    auto added = cupsd_->addQueue("q611", path, "file:///dev/null");
    ASSERT_TRUE(added.ok()) << added.message();
  }
  suitetest::TempRoot root_{"kelvo-print-file-cupsd"};
  suitetest::ScopedEnvironment installDir_{"KELVO_INSTALL_DIR", std::string(PREVIEW_INSTALL_DIR)};
};

TEST_F(PrintFileQueue, ARollFitJobReachesThePrinterWithItsOutputSizeAndScaling) {
  const fs::path spool = root_.path() / "job.pdf";
  suitetest::PdfBuilder()
      .page({0, 0, 595, 842}).cornerMarkers(20)
      .page({0, 0, 595, 842}).cornerMarkers(20)
      .page({0, 0, 595, 842}).cornerMarkers(20)
      .write(spool);
  // Declared before the job, which holds a pointer to it, so it is destroyed after the job.
  test::RecordingHost host;
  ZEPPVCupsOption job(&host);
  auto options = job.cupsOptionToPrintSettings(
      "DestinationPrinterID=q611 media=A4 KLVQFitRollPaperWidth=2");
  job.centerCheck(options);
  job.rotateCheck(options);
  job.noTBSpaceCheck(options);
  job.initializeWithOptions(options, spool);
  ASSERT_TRUE(host.alerts.empty()) << host.alerts[0].first;
  // The window number begins the print file's name, here "4".
  job.setWindowNum(4);

  ZEPPVData model;
  std::ifstream in(spool, std::ios::binary);
  model.AddPDF(std::make_shared<const std::vector<std::uint8_t>>(
                   std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
               &job);
  model.updateFromCupsOption(&job);
  ASSERT_NE(nullptr, model.pageData());
  // Has to come before print(): writing the file also stores the output size, scaling factor and
  // expansion type in the job's settings, which the captured options are checked for below.
  auto file = model.pageData()->pdfSave(job);
  ASSERT_TRUE(file.ok()) << file.message();
  ASSERT_TRUE(job.print()) << (host.alerts.empty() ? "" : host.alerts[0].second);
  // The capture is read only once the job has completed; before that the filter may not have
  // finished writing it.
  auto state = cupsd_->waitForJobState(*job.submittedJobID(), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message();

  // What the scheduler got: the job's three pages, each of the media box
  // of the print file.
  const std::string document = capture_->document();
  QPDF pdf;
  // QPDF reads from this buffer without copying it, so document must outlive pdf.
  pdf.processMemoryFile("captured", document.data(), document.size());
  auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(3u, pages.size());
  const auto box = pages[0].getMediaBox().getArrayAsRectangle();
  for (auto page : pages) {
    const auto other = page.getMediaBox().getArrayAsRectangle();
    EXPECT_EQ(box.urx, other.urx);
    EXPECT_EQ(box.ury, other.ury);
  }
  const auto captured = capture_->options();
  // A missing key gives "(none)", which fails the text comparisons with a readable value and makes
  // std::stod throw, so an absent size cannot pass as 0.
  const auto option = [&](const char* key) -> std::string {
    auto it = captured.find(key);
    return it == captured.end() ? "(none)" : it->second;
  };
  // The roll's width by the length, in points.
  EXPECT_NEAR(box.urx, std::stod(option("KLVQCorrectOutputWidthSize")), 1e-6);
  EXPECT_NEAR(box.ury, std::stod(option("KLVQCorrectOutputHeightSize")), 1e-6);
  // Roll fit 2 has no borderless enlargement, so the factor is exactly 1, written with ten
  // decimals.
  EXPECT_EQ("1.0000000000", option("cupsBorderlessScalingFactor"));
  EXPECT_EQ("256", option("KLVQDstSheetOriginalPaperID"));
  EXPECT_EQ("2", option("KLVQExpansionType"));
  for (const char* key :
       {"KLVQDstSheetMgnTop", "KLVQDstSheetMgnBtm", "KLVQDstSheetMgnLeft", "KLVQDstSheetMgnRight"})
    EXPECT_NE("(none)", option(key)) << key;
  // rfind with position 0 can match only at the start, so a result of 0 means the value begins
  // with "Custom.".
  EXPECT_EQ(0u, option("PageSize").rfind("Custom.", 0)) << option("PageSize");
  // A division by a zero size would show up as "inf" or "nan" in the option text. The search
  // covers every option and matches substrings, so a value such as "info" would fail too.
  for (const auto& [key, value] : captured) {
    EXPECT_EQ(std::string::npos, value.find("inf")) << key;
    EXPECT_EQ(std::string::npos, value.find("nan")) << key;
  }
}

}  // namespace
}  // namespace proofsheet
