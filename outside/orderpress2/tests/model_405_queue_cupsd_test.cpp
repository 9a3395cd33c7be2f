// Model 405 (framed text) on the queue that queue mode makes for it: a queue
// added through the driver program (kelvo-queuesetup:///405) and set up
// again from the printer by the queue setup tool. Through that queue's
// command filter each maintenance function and setting the framed-text
// command table carries reaches the printer, which logs each line it
// received by the request the table names, and the job ends done. Real
// time, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <algorithm>
#include <string>
#include <vector>

#include "suitetest/fixture_files.h"
#include "suitetest/sim_printer_queue_test.h"

namespace orderpress2 {
namespace {

using namespace std::chrono_literals;

constexpr const char* kQueue = "kelvo405";

class Model405QueueUnderCupsd : public suitetest::SimPrinterQueueTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        startPrinterAndScheduler({.scenario = ORDERPRESS2_SIM_SCENARIO_405,
                                  .backend = ORDERPRESS2_SIM_BACKEND,
                                  .installSuite = true,
                                  .linkCommandFilter = true,
                                  .queueSetupDriver = ORDERPRESS2_QUEUESETUP_DRIVER}));
    ASSERT_NO_FATAL_FAILURE(addDriverQueue(kQueue, 405));
    const auto run = setUpQueueFromPrinter(kQueue);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }

  // The printer's log lines since its last mark.
  std::vector<std::string> eventsSinceMark() const {
    std::vector<std::string> since;
    for (const std::string& event : printer_->events()) {
      if (event.find("ev=mark") != std::string::npos) since.clear();
      since.push_back(event);
    }
    return since;
  }
};

// The queue's PPD is the one queue mode writes for model 405 from what its
// printer told: the model's own data, the two filters by their bare names,
// the printer's device URI.
TEST_F(Model405QueueUnderCupsd, QueueModeWritesTheModelsPPD) {
  const std::string ppd = suitetest::readTextFile(cupsd_->storedPpdPath(kQueue));
  for (const std::string& line :
       {std::string("*ShortNickName: \"KLV-N1500\"\n"), std::string("*cupsModelNumber: 405\n"),
        std::string("*KLVQParamModuleType: 1\n"),
        std::string("*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n"),
        std::string("*KLVQNameTblPath: \"/Library/Printers/Kelvo/QKPrinter/Resources/Database/"
                    "ZEPKLVN1500.db/Contents/Resources\"\n"),
        "*KLVQDeviceURI: \"" + printer_->deviceURI("usb") + "\"\n",
        "*KLVQPrinterSerialNumber: \"" + printer_->serial() + "\"\n"})
    EXPECT_NE(ppd.find(line), std::string::npos) << line << ppd;
}

// A cleaning while the printer is in error (a paper jam): the printer never
// carries it out, and the job ends as failed at once, without a cancel: the
// job's cancel reason on the queue, no "done".
TEST_F(Model405QueueUnderCupsd, ACleaningOnAPrinterInErrorEndsAsFailed) {
  ASSERT_TRUE(printer_->ctl("ERROR +2").ok());
  auto job = cupsd_->submitCommandJob(
      kQueue, "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(
      *job, {IPP_JSTATE_COMPLETED, IPP_JSTATE_STOPPED, IPP_JSTATE_CANCELED, IPP_JSTATE_ABORTED},
      90s);
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << diagnostics();
  const std::string canceled =
      std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.cancel.job" + std::to_string(*job);
  auto reasons = cupsd_->printerStateReasons(kQueue);
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  EXPECT_NE(std::find(reasons->begin(), reasons->end(), canceled), reasons->end())
      << testing::PrintToString(*reasons) << "\n" << diagnostics();
  for (const std::string& event : printer_->events())
    EXPECT_EQ(event.find("op=Cleaning result=OK"), std::string::npos) << event;
}

// Each function in a job of its own; the framed lines the printer logged for
// it (the text and the command table's request, as the simulator quotes
// them), and for the settings the printer's value afterwards.
TEST_F(Model405QueueUnderCupsd, EachFramedFunctionReachesThePrinterAndItsJobEndsDone) {
  struct Setting {
    const char* letter;  // the printer's setting (GET setting.<letter>)
    const char* value;
  };
  struct Case {
    const char* commands;
    std::vector<std::string> logged;
    std::vector<Setting> settings = {};
  };
  const std::string kLine = "ev=qkl-line text=";
  const std::vector<Case> cases = {
      {"ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All\n",
       {kLine + "\"CLEAN=NORMAL,ALL\" request=ZEPUtilityCleaning"}},
      {"ZEPUtilityDeepCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_Group1\n",
       {kLine + "\"CLEAN=DEEP,G1\" request=ZEPUtilityDeepCleaning"}},
      {"ZEPUtilitySystemCleaning\n",
       {kLine + "\"CLEAN=SYSTEM,ALL\" request=ZEPUtilitySystemCleaning"}},
      {"ZEPUtilityRollerCleaning ZEPUtilityFeederType=ZEPUtilityFeeder_General\n",
       {kLine + "\"ROLLERCLEAN=GEN\" request=ZEPUtilityRollerCleaning"}},
      {"ZEPUtilityPlatenCleaning\n",
       {kLine + "\"PLATENCLEAN=GEN\" request=ZEPUtilityPlatenCleaning"}},
      {"ZEPUtilityNozzleCheck\n",
       {kLine + "\"TESTPRINT=NOZZLE,GEN\" request=ZEPUtilityNozzleCheck"}},
      {"ZEPUtilityHeadAlignment ZEPUtilityHeadAlignmentType=ZEPUtilityHeadAlignment_Manual "
       "ZEPUtilityHeadAlignmentPage=2\n",
       {kLine + "\"TESTPRINT=ALIGNMANUAL,GEN,PAGE2\" request=ZEPUtilityHeadAlignment"}},
      {"ZEPUtilityHeadAlignment ZEPUtilityHeadAlignmentType=ZEPUtilityHeadAlignment_Auto "
       "ZEPUtilityHeadAlignmentPage=1 ZEPUtilityFeederType=ZEPUtilityFeeder_Bin2\n",
       {kLine + "\"TESTPRINT=ALIGNAUTO,BIN2,PAGE1\" request=ZEPUtilityHeadAlignment"}},
      {"ZEPUtilityHeadAlignmentCheck\n",
       {kLine + "\"TESTPRINT=ALIGNCHECK,GEN\" request=ZEPUtilityHeadAlignmentCheck"}},
      // One line per value, a sign before each: "+" for a value of 0 and up.
      {"ZEPUtilitySetHeadAlignment A=3 B=-2 ZEPUtilityHeadAlignmentPage=1\n",
       {kLine + "\"ALIGNVALUE=1A+3\" request=ZEPUtilitySetHeadAlignment",
        kLine + "\"ALIGNVALUE=1B-2\" request=ZEPUtilitySetHeadAlignment"}},
      {"ZEPUtilityResetInkCounter "
       "ZEPUtilityResetInkCounterGroupType=ZEPUtilityResetInkCounter_Black\n",
       {kLine + "\"INKCOUNTER=RESET,K\" request=ZEPUtilityResetInkCounter"}},
      // The scenario's auto power off is 30 minutes, its auto power on 1.
      {"ZEPUtilitySetAutoPowerSettings ZEPUtilitySetAutoPowerOff=60 ZEPUtilitySetAutoPowerOn=0\n",
       {kLine + "\"POWEROFF=60\" request=ZEPUtilitySetAutoPowerOff",
        kLine + "\"POWERON=OFF\" request=ZEPUtilitySetAutoPowerOn"},
       {{"B", "60"}, {"A", "0"}}},
      // The scenario's quiet mode is 0 (off) from 2200 to 0600.
      {"ZEPUtilitySetSilentMode ZEPUtilitySetSilentSetting=ZEPUtilitySettingTime "
       "ZEPUtilitySilentStartTime=2300 ZEPUtilitySilentEndTime=0500\n",
       {kLine + "\"QUIET=TIMER\" request=ZEPUtilitySetSilentSetting",
        kLine + "\"QUIETTIME=23000500\" request=ZEPUtilitySetSilentSetting"},
       {{"J", "2"}, {"KS", "2300"}, {"KE", "0500"}}},
      // The scenario's dry level is 2, its ink detection 1 (on).
      {"ZEPUtilitySetCustomSettings ZEPUtilitySetDryLevel=4\n",
       {kLine + "\"DRYLEVEL=4\" request=ZEPUtilitySetDryLevel"},
       {{"E", "4"}}},
      {"ZEPUtilitySetInkDetection ZEPUtilitySetInkDetection=0\n",
       {kLine + "\"INKDETECT=OFF\" request=ZEPUtilitySetInkDetection"},
       {{"M", "0"}}},
      {"ZEPUtilitySetCustomSettings ZEPUtilitySetPaperGap=2\n",
       {kLine + "\"PAPERGAP=WIDE\" request=ZEPUtilitySetPaperGap"}},
      {"ZEPUtilitySetCustomSettings ZEPUtilitySetMediaDetection=0\n",
       {kLine + "\"MEDIADETECT=OFF\" request=ZEPUtilitySetMediaDetection"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    ASSERT_TRUE(printer_->mark().ok());
    auto job = cupsd_->submitCommandJob(kQueue, c.commands);
    ASSERT_TRUE(job.ok()) << job.message();
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, 90s);
    ASSERT_TRUE(state.ok()) << state.message() << "\n" << diagnostics();
    // Done: no failure on the job's message, and no cancel reason of the job
    // on the queue.
    auto attributes = cupsd_->jobAttributes(*job);
    ASSERT_TRUE(attributes.ok()) << attributes.message();
    for (const std::string& message : (*attributes)["job-printer-state-message"])
      EXPECT_EQ(message.find("did not complete"), std::string::npos) << message;
    auto reasons = cupsd_->printerStateReasons(kQueue);
    ASSERT_TRUE(reasons.ok()) << reasons.message();
    const std::string canceled =
        std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.cancel.job" + std::to_string(*job);
    EXPECT_EQ(std::find(reasons->begin(), reasons->end(), canceled), reasons->end());

    const std::vector<std::string> events = eventsSinceMark();
    for (const std::string& logged : c.logged) {
      EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                              [&](const std::string& e) { return e.ends_with(logged); }))
          << logged << "\n"
          << diagnostics();
    }
    // Every line the printer received is one its table holds, but for the
    // empty line that ends the alignment values' lines.
    EXPECT_FALSE(std::any_of(events.begin(), events.end(), [](const std::string& e) {
      return e.find("ev=qkl-unknown") != std::string::npos &&
             !e.ends_with("ev=qkl-unknown text=\"\"");
    })) << diagnostics();
    for (const Setting& setting : c.settings) {
      auto value = printer_->ctl(std::string("GET setting.") + setting.letter);
      ASSERT_TRUE(value.ok()) << value.message();
      EXPECT_EQ(*value, std::string("OK ") + setting.value) << setting.letter;
    }
  }
}

}  // namespace
}  // namespace orderpress2
