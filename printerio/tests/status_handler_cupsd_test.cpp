// The status handler where the print system runs it: a filter of a private
// scheduler's queue runs it against the simulated printer, through the
// pipeline transport and the printer's backend, for as long as its job
// lasts. The queue's printer-state-reasons and marker attributes, read back
// through IPP and lpstat, follow the printer's inks and errors as the test
// scripts them. Real time (a check cycle is a second), so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <suitetest/fixture_files.h>
#include <suitetest/process.h>
#include <suitetest/sim_printer_queue_test.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace printerio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using suitetest::IppAttributes;

const std::string kQueue = "handler";
const std::string kFilterName = "kelvo-status-handler-filter";
const std::string kInk = std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink";

bool HoldsReason(const IppAttributes& attributes, const std::string& keyword) {
  const auto found = attributes.find("printer-state-reasons");
  return found != attributes.end() && std::ranges::count(found->second, keyword) > 0;
}

std::vector<std::string> ValuesOf(const IppAttributes& attributes, const std::string& name) {
  const auto found = attributes.find(name);
  return found == attributes.end() ? std::vector<std::string>{} : found->second;
}

class StatusHandlerUnderCupsd : public suitetest::SimPrinterQueueTest {
 protected:
  void SetUp() override {
    suitetest::SimPrinterQueueOptions options;
    options.scenario = PRINTERIO_SIM_SCENARIO;
    options.backend = PRINTERIO_SIM_BACKEND;
    ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(options));
    // The filter loads the suite's shared libraries from the build tree, so
    // it stays there; the scheduler's filter folder names it by a link.
    fs::create_symlink(PRINTERIO_STATUS_HANDLER_FILTER, cupsd_->filterDirectory() / kFilterName);
    // The status-report queue's PPD (its keyword table numbers the media
    // reasons) with this filter for its command jobs.
    std::string ppd = suitetest::readTextFile(PRINTERIO_STATUS_PPD);
    const std::string reportFilter = "kelvo-status-report-filter";
    for (auto at = ppd.find(reportFilter); at != std::string::npos; at = ppd.find(reportFilter))
      ppd.replace(at, reportFilter.size(), kFilterName);
    const fs::path ppdPath = printer_->workFolder() / "handler.ppd";
    suitetest::writeTextFile(ppdPath, ppd);
    ASSERT_NO_FATAL_FAILURE(addPrinterQueue(kQueue, ppdPath));
  }

  // Waits until the queue's attributes satisfy holds; they, or a failure.
  IppAttributes WaitFor(const std::string& what,
                        const std::function<bool(const IppAttributes&)>& holds) {
    auto attributes = cupsd_->waitForPrinterAttributes(kQueue, holds, 30s);
    EXPECT_TRUE(attributes.ok()) << what << ": " << attributes.message() << "\n"
                                 << cupsd_->errorLogText();
    return attributes.ok() ? *attributes : IppAttributes{};
  }
  IppAttributes WaitForReason(const std::string& keyword) {
    return WaitFor(keyword, [&](const IppAttributes& a) { return HoldsReason(a, keyword); });
  }

  std::string Lpstat() {
    auto lpstat =
        suitetest::runProcess({"lpstat", "-l", "-p", kQueue},
                              {.input = {},
                               .environment = {{"CUPS_SERVER", cupsd_->socketPath().string()}}});
    EXPECT_EQ(lpstat.exitStatus, 0) << lpstat.err;
    return lpstat.out;
  }
};

TEST_F(StatusHandlerUnderCupsd, TheQueueFollowsThePrintersInksAndErrors) {
  auto job = cupsd_->submitCommandJob(kQueue, "ReportLevels\n");
  ASSERT_TRUE(job.ok()) << job.message();
  const std::string jobReason = kInk + ".job" + std::to_string(*job);

  // The scenario's four inks and its waste ink, as reasons and markers.
  const std::string lowBlack = kInk + ".pos4.colorK.level12.msgink-low";
  WaitForReason(jobReason);
  IppAttributes attributes = WaitFor("the markers", [&](const IppAttributes& a) {
    return HoldsReason(a, lowBlack) && !ValuesOf(a, "marker-levels").empty();
  });
  EXPECT_TRUE(HoldsReason(attributes, kInk + ".num4"));
  EXPECT_TRUE(HoldsReason(attributes, kInk + ".pos1.colorC.level80"));
  using Values = std::vector<std::string>;
  EXPECT_EQ(ValuesOf(attributes, "marker-names"),
            (Values{"T01C", "T01M", "T01Y", "T01K", "WT-01"}));
  EXPECT_EQ(ValuesOf(attributes, "marker-levels"), (Values{"80", "65", "40", "12", "20"}));
  EXPECT_EQ(ValuesOf(attributes, "marker-colors"),
            (Values{"#00FFFF", "#FF00FF", "#FFFF00", "#000000", "#808080"}));
  EXPECT_EQ(ValuesOf(attributes, "marker-types"),
            (Values{"ink", "ink", "ink", "ink", "waste-ink"}));
  EXPECT_EQ(ValuesOf(attributes, "marker-low-levels"), (Values{"10", "10", "10", "10", "0"}));
  std::string shown = Lpstat();
  EXPECT_NE(shown.find(jobReason), std::string::npos) << shown;
  EXPECT_NE(shown.find(lowBlack), std::string::npos) << shown;

  // The black ink runs lower: its keyword and its marker level change.
  ASSERT_TRUE(printer_->ctl("SET ink.K.level 5").ok());
  const std::string lowerBlack = kInk + ".pos4.colorK.level5.msgink-low";
  attributes = WaitFor(lowerBlack, [&](const IppAttributes& a) {
    return HoldsReason(a, lowerBlack) &&
           ValuesOf(a, "marker-levels") == Values{"80", "65", "40", "5", "20"};
  });
  EXPECT_FALSE(HoldsReason(attributes, lowBlack));

  // A paper jam appears on the queue and in lpstat, and goes when cleared.
  ASSERT_TRUE(printer_->ctl("ERROR +2").ok());
  WaitForReason("media-jam-error");
  shown = Lpstat();
  EXPECT_NE(shown.find("media-jam-error"), std::string::npos) << shown;
  ASSERT_TRUE(printer_->ctl("ERROR -2").ok());
  attributes = WaitFor("the jam cleared",
                       [](const IppAttributes& a) { return !HoldsReason(a, "media-jam-error"); });
  EXPECT_TRUE(HoldsReason(attributes, lowerBlack))
      << "the ink reasons stay: "
      << testing::PrintToString(ValuesOf(attributes, "printer-state-reasons"));
  shown = Lpstat();
  EXPECT_EQ(shown.find("media-jam-error"), std::string::npos) << shown;

  // Cancelling the job ends the filter (its checks end) and the backend,
  // whose link to the printer goes.
  ASSERT_TRUE(printer_->mark().ok());
  ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, kQueue.c_str(), *job, 0), IPP_STATUS_OK)
      << cupsLastErrorString();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_CANCELED}, 30s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  auto closed = printer_->waitFor("ev=link-");  // link-close or link-abort
  EXPECT_TRUE(closed.ok()) << closed.message();
  EXPECT_EQ(cupsd_->errorLogText().find("crashed"), std::string::npos) << cupsd_->errorLogText();
}

}  // namespace
}  // namespace printerio
