// A document printed to a queue whose PPD names Dotpress2S reaches the
// simulated printer as print data inside its print job: the scheduler's own
// filters make the raster (for an image), the installed Dotpress2S wraps it,
// and the simulator's backend relays it.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "print_job_documents.h"
#include "raster_fixtures.h"
#include "suitetest/fixture_files.h"
#include "suitetest/sim_printer_queue_test.h"

namespace dotpress2s {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kScenarios = KELVO_SIM_SCENARIOS;
const fs::path kTestDir = DOTPRESS2S_TEST_DIR;

class RasterQueue : public suitetest::SimPrinterQueueTest {
 protected:
  void SetUp() override {
    suitetest::SimPrinterQueueOptions options;
    options.scenario = kScenarios / "model-611.plist";
    options.backend = KELVO_SIMBACKEND;
    // The filter runs from the suite installed as on a real system; the
    // PPD names it by its bare name, as generated PPDs do.
    options.installSuite = true;
    options.linkRasterFilter = true;
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(addPrinterQueue("raster", kTestDir / "kelvo-raster.ppd"));
    ASSERT_TRUE(printer_->mark());
  }

  // Prints one document and waits until the job is done and the printer
  // has ended its print job; returns the print data the printer kept.
  std::string print(const std::string& document, const char* format, const char* title) {
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, "raster", title, 0, nullptr);
    EXPECT_GT(job, 0) << cupsLastErrorString();
    if (job <= 0) return {};
    EXPECT_EQ(cupsStartDocument(CUPS_HTTP_DEFAULT, "raster", job, "document", format, 1),
              HTTP_STATUS_CONTINUE);
    EXPECT_EQ(cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()),
              HTTP_STATUS_CONTINUE);
    EXPECT_EQ(cupsFinishDocument(CUPS_HTTP_DEFAULT, "raster"), IPP_STATUS_OK)
        << cupsLastErrorString();
    auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED}, 60s);
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    auto ended = printer_->waitFor("ev=resp op=EndJob result=OK");
    EXPECT_TRUE(ended.ok()) << ended.message();
    // The backend ended its link in order, after the printer had every byte
    // (a reset would have thrown away what the printer had not read yet).
    auto closed = printer_->waitFor("ev=link-close");
    EXPECT_TRUE(closed.ok()) << closed.message();
    EXPECT_TRUE(eventsWith("ev=link-abort").empty());
    return suitetest::readTextFile(printer_->workFolder() / "job-1.prn");
  }

  // The simulator's log lines after the mark that hold `text`.
  std::vector<std::string> eventsWith(std::string_view text) const {
    std::vector<std::string> found;
    bool afterMark = false;
    for (const std::string& line : printer_->events()) {
      if (line.find("ev=mark") != std::string::npos) afterMark = true;
      if (afterMark && line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

TEST_F(RasterQueue, RasterJobReachesThePrinterPageForPage) {
  const std::vector<fixtures::Page> pages = {fixtures::makePage(295, 438),
                                             fixtures::makePage(295, 438, 1, 3)};
  const std::string printed =
      print(fixtures::makeRaster(pages), "application/vnd.cups-raster", "Two pages");

  const auto starts = eventsWith("ev=xml op=StartJob service=print");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NE(starts[0].find("jobname=\"Two pages\""), std::string::npos) << starts[0];
  const auto data = eventsWith("ev=print-data");
  EXPECT_FALSE(data.empty());
  for (const std::string& line : data)
    EXPECT_EQ(line.find("job=none"), std::string::npos) << "inside the print job: " << line;
  EXPECT_TRUE(eventsWith("ev=bad").empty()) << "every byte was understood";

  const auto received = fixtures::readRaster(printed);
  ASSERT_EQ(received.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(received[i].pixels, pages[i].pixels);
}

TEST_F(RasterQueue, ImageIsRasterizedForTheQueueAndPrinted) {
  // A grey gradient as a binary PGM; the scheduler's imagetoraster makes the
  // page the PPD describes (a 75 dpi postcard, 8-bit grey).
  std::string image = "P5\n64 48\n255\n";
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) image += static_cast<char>(x * 4);
  const std::string printed = print(image, "image/x-portable-graymap", "Gradient");

  EXPECT_EQ(eventsWith("ev=xml op=StartJob service=print").size(), 1u);
  const auto received = fixtures::readRaster(printed);
  ASSERT_EQ(received.size(), 1u) << cupsd_->errorLogText();
  const cups_page_header2_t& page = received[0].header;
  EXPECT_EQ(page.PageSize[0], 283u);
  EXPECT_EQ(page.PageSize[1], 420u);
  EXPECT_EQ(page.HWResolution[0], 75u);
  EXPECT_EQ(page.cupsColorSpace, CUPS_CSPACE_SW);
  EXPECT_EQ(page.cupsBitsPerColor, 8u);
  EXPECT_GT(page.cupsWidth, 0u);
  EXPECT_LE(page.cupsWidth, 295u) << "at most the postcard's width at 75 dpi";
}

}  // namespace
}  // namespace dotpress2s
