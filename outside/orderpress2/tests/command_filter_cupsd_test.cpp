// The whole chain: a command job submitted to a private scheduler runs
// Orderpress2 as user lp, which runs the command through the printer
// manager, the pipeline transport and the simulator's backend on the
// simulated printer; the job completes and the printer's state comes back
// as the queue's reasons. Real time, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <suitetest/fixture_files.h>
#include <suitetest/private_cupsd.h>
#include <suitetest/sim_printer.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace orderpress2 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CommandFilterUnderCupsd : public ::testing::Test {
 protected:
  void SetUp() override {
    auto printer = suitetest::SimPrinter::start(ORDERPRESS2_SIM_SCENARIO);
    ASSERT_TRUE(printer.ok()) << printer.message();
    printer_ = std::move(*printer);
    // The filter's state (logs, forms) in a folder user lp may write.
    state_ = printer_->workFolder() / "kelvo-root";
    fs::create_directories(state_);
    ::chmod(state_.c_str(), 0777);
    suitetest::PrivateCupsdOptions options;
    options.environment = {{"KELVO_SIM_BUS", printer_->busFolder().string()},
                           {"KELVO_INSTALL_DIR", ORDERPRESS2_INSTALL_DIR},
                           {"KELVO_ROOT", state_.string()}};
    auto cupsd = suitetest::PrivateCupsd::start(options);
    ASSERT_TRUE(cupsd.ok()) << cupsd.message();
    cupsd_ = std::move(*cupsd);
    ASSERT_TRUE(cupsd_->installBackend(ORDERPRESS2_SIM_BACKEND, "usb"));
    // The filter stays inside its bundle (it finds its control switches
    // there): the scheduler's filter folder names it by a link.
    fs::create_symlink(ORDERPRESS2_PROGRAM, cupsd_->filterDirectory() / "kelvo-orderpress2");
    // The queue's PPD names the filter as the queue setup tool writes it.
    const fs::path ppd = printer_->workFolder() / "queue.ppd";
    suitetest::writeTextFile(ppd, suitetest::readTextFile(ORDERPRESS2_FIXTURE_PPD) +
                                      "*cupsFilter: \"application/vnd.cups-command 0 "
                                      "kelvo-orderpress2\"\n");
    ASSERT_TRUE(cupsd_->addQueue("maintenance", ppd, printer_->deviceURI("usb")));
  }

  std::unique_ptr<suitetest::SimPrinter> printer_;
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  fs::path state_;
};

TEST_F(CommandFilterUnderCupsd, ANozzleCheckReachesThePrinterAndItsStateComesBack) {
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob("maintenance", "ZEPUtilityNozzleCheck\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  for (const char* op : {"op=StartJob", "op=TestPrint", "op=EndJob"}) {
    auto seen = printer_->waitFor(op, 5s);
    EXPECT_TRUE(seen.ok()) << op << ": " << seen.message();
  }
  auto reasons = cupsd_->printerStateReasons("maintenance");
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  const std::string ink =
      std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink.job" + std::to_string(*job);
  EXPECT_NE(std::find(reasons->begin(), reasons->end(), ink), reasons->end())
      << cupsd_->errorLogText();
}

TEST_F(CommandFilterUnderCupsd, AMalformedCommandFileSendsNothingAndTheJobEnds) {
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob("maintenance", "ZEPUtilityCleaning Group\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 30s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_NE(cupsd_->errorLogText().find("A command field has no"), std::string::npos);
  for (const std::string& event : printer_->events())
    EXPECT_EQ(event.find("op=StartJob"), std::string::npos) << event;
}

TEST_F(CommandFilterUnderCupsd, ACancelledJobEndsCancelledAndTheFilterExits) {
  // The printer refuses the job: the filter reports it and waits for the
  // user, who cancels.
  ASSERT_TRUE(printer_->ctl("NEXT StartJob Busy").ok());
  ASSERT_TRUE(printer_->mark().ok());
  auto job = cupsd_->submitCommandJob("maintenance",
                                      "ZEPUtilityCleaning ZEPUtilityCleaningGroupType="
                                      "ZEPUtilityCleaning_All\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto refused = printer_->waitFor("op=StartJob", 30s);
  ASSERT_TRUE(refused.ok()) << refused.message();
  ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, "maintenance", *job, 0), IPP_STATUS_OK)
      << cupsLastErrorString();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_CANCELED}, 30s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_EQ(cupsd_->errorLogText().find("crashed"), std::string::npos) << cupsd_->errorLogText();
  for (const std::string& event : printer_->events())
    EXPECT_EQ(event.find("op=Cleaning"), std::string::npos) << event;
}

}  // namespace
}  // namespace orderpress2
