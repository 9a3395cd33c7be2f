// The direct path end to end: the utility control plug-in (Devicelink2) of
// the staged install, loaded from its install path, driving the simulated
// models 611 and 352 behind a private scheduler's queue. Real time, so
// labelled slow.
// (The media flows over the same path: media_flows_cupsd_test.cpp.)
#include <gtest/gtest.h>

#include <signal.h>

#include <suite/vendor.h>

#include <regex>

#include "servicekit/Servicekit2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/sample_feeders.h"
#include "servicekit_test/value_printer.h"
#include "simwire/line_socket.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace direct_path {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;

// A simulated printer: its scenario, model name and ID.
struct SimModel {
  const char* scenario;
  const char* name;
  std::int16_t id;
};
void PrintTo(const SimModel& model, std::ostream* out) { *out << model.name; }
const SimModel kModel611{SERVICEKIT_SIM_SCENARIO_611, "KLV-S1000 Pro", 611};
const SimModel kModel352{SERVICEKIT_SIM_SCENARIO_352, "KLV-L6200", 352};
const SimModel kModel405{SERVICEKIT_SIM_SCENARIO_405, "KLV-N1500", 405};
const SimModel kModel650{SERVICEKIT_SIM_SCENARIO_650, "KLV-T1000 Pro", 650};

// A queue named queue on chain's scheduler whose PPD is another driver's
// (its PC file name does not begin with KLVQ), so requests for it take the
// direct path; root holds the PPD.
void addForeignQueueTo(suitetest::SimPrinterQueue& chain, const fs::path& root,
                       const SimModel& model, const char* queue) {
  const auto generated = chain.runQueueSetup({"-ppdgen", model.name});
  ASSERT_EQ(generated.exitStatus, 0) << generated.err;
  const std::string foreign = std::regex_replace(
      generated.out, std::regex("\\*PCFileName: \"[^\"]*\""), "*PCFileName: \"GENKLV1.PPD\"");
  const fs::path ppd = root / "foreign.ppd";
  suitetest::writeTextFile(ppd, foreign);
  ASSERT_NO_FATAL_FAILURE(chain.addPrinterQueue(queue, ppd));
}

// A cleaning of every group reaches chain's printer inside its job and ends
// done; its end is the only 0x0004 posted (a cancelled read before it posts
// none of its own).
void expectACleaningRunsInFull(suitetest::SimPrinterQueue& chain, Servicekit2& kit,
                               NotificationLog& log) {
  log.clear();
  ASSERT_TRUE(chain.printer().mark("cleaning").ok());
  ASSERT_TRUE(kit.cleaning("ZEPUtilityCleaning_All"));
  ASSERT_TRUE(log.waitForCode(kZEPPMStatusEnded, 120s))
      << testing::PrintToString(log.received()) << chain.diagnostics();
  auto cleaned = chain.printer().waitFor("ev=op-end op=Cleaning result=OK", 30s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message() << chain.diagnostics();
  const auto codes = log.codes();
  EXPECT_EQ(codes.front(), kZEPPMStatusStarted) << testing::PrintToString(log.received());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 1)
      << testing::PrintToString(log.received());
  EXPECT_TRUE(kit.isPrinterDone());
}

// The plug-in's word that the printer does not respond (768), as its
// sheet shows it.
bool isNoAnswer(const Dictionary& status) {
  const std::int64_t code = status.get(ZEPUtilityStatusCode).intValue();
  const std::string text = status.get(ZEPUtilityStatusMessage).stringValue();
  return test::statusCodeOf(status) == kZEPPMStatusError &&
         status.get(ZEPUtilityEventCode).intValue() == 1 && code == 768 &&
         text == "The printer is not responding.";
}

class DirectPathUnderCupsd : public ::testing::Test {
 protected:
  virtual const SimModel& model() const { return kModel611; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(chain_.startPrinterAndScheduler(
        test::maintenanceChainOptions(model().scenario)));
  }

  // A queue whose PPD is another driver's (its PC file name does not begin
  // with KLVQ), and the maintenance object for it.
  void addForeignQueue() {
    ASSERT_NO_FATAL_FAILURE(addForeignQueueTo(chain_, root_.path(), model(), kQueue));
    kit_ = Servicekit2::initWithQueName(kQueue, model().id, 0);
    log_.attach(*kit_);
    ASSERT_FALSE(kit_->receiver().usesCommandJobs());
  }

  // A cleaning from here on runs in full on this test's printer.
  void expectACleaningRunsInFull() {
    ASSERT_NO_FATAL_FAILURE(direct_path::expectACleaningRunsInFull(chain_, *kit_, log_));
  }

  // A cleaning of the printer, which is stopped once it took the cleaning's
  // StartJob (the cleaning then waits for its answer, in the link or for
  // the printer to report it); told: whether the user was then told, within
  // the bound (a minute from the printer's last answer), that it does not
  // respond.
  void stopThePrinterInACleaning(bool& told) {
    ASSERT_TRUE(chain_.printer().mark("cleaning stopped").ok());
    ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
    auto started = chain_.printer().waitFor("ev=xml op=StartJob", 30s);
    ASSERT_TRUE(started.ok()) << started.message() << chain_.diagnostics();
    ASSERT_EQ(::kill(chain_.printer().pid(), SIGSTOP), 0);
    told = log_.waitFor(isNoAnswer, 90s);
  }

  // The printer's value of a setting ("J", "KS", ...).
  std::string setting(const std::string& name) {
    auto answer = chain_.printer().ctl("GET setting." + name);
    return answer.ok() ? *answer : answer.message();
  }

  static constexpr const char* kQueue = "foreignqueue";
  suitetest::TempRoot root_;
  suitetest::SimPrinterQueue chain_;
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
};

// The fixture for each model a suite is instantiated with, and the name of
// its tests: the model's number.
class ModelUnderCupsd : public DirectPathUnderCupsd,
                        public ::testing::WithParamInterface<SimModel> {
 protected:
  const SimModel& model() const override { return GetParam(); }
};
std::string modelTestName(const ::testing::TestParamInfo<SimModel>& info) {
  return "Model" + std::to_string(info.param.id);
}

// On a queue of another driver the request goes to the plug-in, which
// reaches the printer.
TEST_F(DirectPathUnderCupsd, ACleaningOnAQueueOfAnotherDriverReachesThePrinter) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());

  ASSERT_TRUE(chain_.printer().mark("direct").ok());
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  ASSERT_NE(kit_->receiver().zep_receiverPC2().printerController(), nullptr)
      << "the installed plug-in was loaded";
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 120s)) << chain_.diagnostics();
  auto cleaned = chain_.printer().waitFor("op=Cleaning", 5s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message() << chain_.diagnostics();
  const auto received = log_.received();
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(received[0], (Dictionary{{ZEPUtilityStatusMessage, "Cleaning the print head."},
                                     {ZEPUtilityEventCode, 0},
                                     {ZEPUtilityStatusCode, 0},
                                     {ZEPPMStatusCodeKey, 1}}));
  // The plug-in's own start, relayed.
  EXPECT_EQ(test::statusCodeOf(received[1]), kZEPPMStatusProgress);
  EXPECT_EQ(received[1].get(ZEPUtilityStatusMessage), Value("Cleaning the print head."));
  EXPECT_EQ(test::statusCodeOf(received.back()), kZEPPMStatusEnded);
  EXPECT_TRUE(kit_->isPrinterDone());
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCleaning");
}

// Each setter of the direct path against the printer: what it asks, the
// fields of the command as the printer receives it, and the printer's
// setting after (J: silent mode 1 off, 2 on, 3 by time, with KS and KE;
// B: automatic power-off minutes; A: automatic power-on; M: ink detection).
// These models' XML commands have no ink detection, plain paper feeder,
// alignment values or ink counter reset: the job carries no setting, and
// the printer refuses the reset.
class SettersUnderCupsd : public ModelUnderCupsd {};

TEST_P(SettersUnderCupsd, EachSetterChangesThePrintersSetting) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  const char* const kSilent = "ZEPUtilitySetSilentMode";
  const char* const kCustom = "ZEPUtilitySetCustomSettings";
  const struct {
    const char* what;
    std::function<bool(Servicekit2&)> request;
    const char* history;
    // The SetConfiguration's fields; none: the model has no command for the
    // setter, and only the job's StartJob and EndJob reach the printer.
    std::vector<std::string> fields;
    std::vector<std::pair<std::string, std::string>> settings;
    bool refused;  // the printer answers "cannot carry out this function" (0x8000)
  } cases[] = {
      {"silent mode on",
       [](Servicekit2& k) { return k.setSilentMode(true); },
       kSilent,
       {"silentmode.mode=ON"},
       {{"J", "1"}},
       false},
      {"silent mode off",
       [](Servicekit2& k) { return k.setSilentMode(false); },
       kSilent,
       {"silentmode.mode=OFF"},
       {{"J", "0"}},
       false},
      {"silent hours",
       [](Servicekit2& k) { return k.setSilentMode("ZEPUtilitySettingTime", "2330", "0515"); },
       kSilent,
       {"silentmode.mode=time", "silentmode.starttime=2330", "silentmode.endtime=0515"},
       {{"J", "2"}, {"KS", "2330"}, {"KE", "0515"}},
       false},
      {"silent mode on by its setting",
       [](Servicekit2& k) {
         return k.setSilentMode("ZEPUtilitySettingOn", std::nullopt, std::nullopt);
       },
       kSilent,
       {"silentmode.mode=ON"},
       {{"J", "1"}},
       false},
      {"automatic power-off after 60 minutes",
       [](Servicekit2& k) {
         return k.setCustomSettings(Dictionary{{"ZEPUtilitySetAutoPowerOff", 60}});
       },
       kCustom,
       {"autopoweroff.mode=ON", "autopoweroff.time=60"},
       {{"B", "60"}},
       false},
      {"automatic power-on off",
       [](Servicekit2& k) {
         return k.setCustomSettings(Dictionary{{"ZEPUtilitySetAutoPowerOn", 0}});
       },
       kCustom,
       {"autopoweron=OFF"},
       {{"A", "0"}},
       false},
      {"ink detection off",
       [](Servicekit2& k) { return k.setInkDetection(false); },
       "ZEPUtilitySetInkDetection",
       {},
       {{"M", "1"}},
       false},
      {"plain paper feeder",
       [](Servicekit2& k) { return k.setPlainPaperFeeder("ZEPUtilityFeeder_Roll1"); },
       "ZEPUtilitySetPlainPaperFeeder",
       {},
       {},
       false},
      {"alignment values",
       [](Servicekit2& k) { return k.setHeadAlignment(Dictionary{{"A", 3}}, 1); },
       "ZEPUtilitySetHeadAlignment",
       {},
       {},
       false},
      {"ink counter reset",
       [](Servicekit2& k) { return k.resetInkCounter("ZEPUtilityResetInkCounter_All"); },
       "ZEPUtilityResetInkCounter",
       {},
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    ASSERT_TRUE(chain_.printer().mark(c.what).ok());
    ASSERT_TRUE(c.request(*kit_));
    ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
    auto ended = chain_.printer().waitFor("ev=xml op=EndJob", 5s);
    ASSERT_TRUE(ended.ok()) << ended.message() << chain_.diagnostics();
    std::vector<std::string> commands;
    bool afterMark = false;
    for (const std::string& event : chain_.printer().events()) {
      afterMark = afterMark || (event.find("ev=mark") != std::string::npos &&
                                event.find(c.what) != std::string::npos);
      if (afterMark && event.find("ev=xml") != std::string::npos) commands.push_back(event);
    }
    ASSERT_EQ(commands.size(), c.fields.empty() ? 2u : 3u) << testing::PrintToString(commands);
    EXPECT_NE(commands.front().find("op=StartJob"), std::string::npos);
    EXPECT_NE(commands.back().find("op=EndJob"), std::string::npos);
    if (!c.fields.empty()) {
      const std::string command = " " + commands[1] + " ";
      EXPECT_NE(command.find(" op=SetConfiguration "), std::string::npos) << command;
      for (const std::string& field : c.fields)
        EXPECT_NE(command.find(" " + field + " "), std::string::npos) << field << " in " << command;
    }
    for (const auto& [name, value] : c.settings) EXPECT_EQ(setting(name), "OK " + value) << name;
    const auto codes = log_.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusError) > 0, c.refused);
    EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), c.history);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, SettersUnderCupsd, ::testing::Values(kModel611, kModel352),
                         modelTestName);

// A status read on the direct path ends once the link gave the printer's
// status (for ink levels, once they are in), with the values read: 0x0001,
// the plug-in's start, 0x0004, done; the plug-in closes its link as after
// any completed request. The ink levels (0x01, 0x11) are the printer's,
// colour by colour; the media query of the nozzle check (0x20) gives the
// printer's feeders; the printer settings (0x02) give its silent mode (J).
// The model 405 (framed text) reads the same way; model 650 (two rolls, an
// option bin) too.
class StatusReadsUnderCupsd : public ModelUnderCupsd {
 protected:
  // The printer's value at a path of its state ("ink.C.level", ...).
  std::string printerValue(const std::string& path) {
    auto answer = chain_.printer().ctl("GET " + path);
    return answer.ok() && answer->starts_with("OK ") ? answer->substr(3) : answer.message();
  }
};

TEST_P(StatusReadsUnderCupsd, AStatusReadEndsWithThePrintersValues) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  const std::string ppdBefore =
      suitetest::readTextFile(chain_.cupsd().storedPpdPath(kQueue));
  for (const std::int32_t requests : {0x01, 0x11, 0x20, 0x02}) {
    SCOPED_TRACE(testing::Message() << "requests " << requests);
    log_.clear();
    ASSERT_TRUE(chain_.printer().mark("read").ok());
    kit_->updatePrinterStatusWithRequests(requests);
    ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 90s)) << chain_.diagnostics();
    const auto codes = log_.codes();
    EXPECT_EQ(codes.front(), kZEPPMStatusStarted);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusError), 0)
        << testing::PrintToString(log_.received());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusCancelled), 0);
    EXPECT_TRUE(kit_->isPrinterDone());
    EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityUpdatePrinterStatus");

    if (requests & 0x01) {
      const platform::Value levels = kit_->inkLevels();
      ASSERT_TRUE(levels.isArray()) << testing::PrintToString(levels);
      ASSERT_FALSE(levels.asArray()->empty());
      for (const platform::Value& ink : *levels.asArray()) {
        const std::string color = ink["color"].stringValue();
        EXPECT_EQ(ink["level"].stringValue(), printerValue("ink." + color + ".level")) << color;
      }
    }
    if (requests & 0x20) {
      const platform::Value media = kit_->mediaParametersArray();
      ASSERT_TRUE(media.isArray()) << testing::PrintToString(media);
      EXPECT_FALSE(media.asArray()->empty());
      // Model 405 (command tables) names its one feeder from its own
      // installed tables, the queue's PPD being another driver's: as on
      // the command-job path, model-405.plist's bin inputbin_p1 with plain
      // paper (stationery) in A4, 210 mm wide, is supply 27 of its tables
      // (the printer's bin 1), "Sheet Feeder", media 0 "Plain Paper", size
      // 3 "A4".
      if (model().id == 405) {
        EXPECT_EQ(media, Value(platform::Array{Dictionary{
                             {"input", Dictionary{{"INPUTBINID", "1"},
                                                  {"DMSUPPLY", "27"},
                                                  {"Message", "Sheet Feeder"},
                                                  {"INPUTBINTYPE", 2}}},
                             {"type", Dictionary{{"MediaID16", 0}, {"Message", "Plain Paper"}}},
                             {"size", Dictionary{{"MediaSizeID", 3}, {"Message", "A4"}}},
                             {"dtct", "1"},
                             {"len", Dictionary{{"Err", 4}}},
                             {"wid", "210mm"}}}))
            << chain_.diagnostics();
      }
      // Model 650's two rolls, named as on the command-job path.
      if (model().id == 650) {
        EXPECT_EQ(media, test::model650Rolls()) << chain_.diagnostics();
      }
    }
    if (requests & 0x02) {
      const platform::Value settings = kit_->maintenanceSettings();
      EXPECT_EQ(settings["ZEPUtilitySilentMode"].stringValue(), printerValue("setting.J"))
          << testing::PrintToString(settings);
    }

    // The read's link was closed, not aborted.
    auto opened = chain_.printer().waitFor("ev=link-open kind=usb", 5s);
    ASSERT_TRUE(opened.ok()) << opened.message() << chain_.diagnostics();
    const std::string link = std::to_string(suitetest::SimPrinter::eventLink(*opened));
    auto closed = chain_.printer().waitFor("link=" + link + " ev=link-close", 30s);
    EXPECT_TRUE(closed.ok()) << closed.message() << chain_.diagnostics();
    for (const std::string& event : chain_.printer().events())
      EXPECT_EQ(event.find("link=" + link + " ev=link-abort"), std::string::npos) << event;
  }
  EXPECT_EQ(suitetest::readTextFile(chain_.cupsd().storedPpdPath(kQueue)), ppdBefore)
      << "the direct path writes nothing into another driver's PPD";
  // The printer then takes the next request.
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// The driver program's status reads end too (exit 0, the end reported),
// and none of the status lines meant for a scheduler reaches its output.
// Run without --model, it takes the model from the queue's PPD, so the
// media read names the printer's feeders (none when the model was taken
// for another).
TEST_P(StatusReadsUnderCupsd, TheDriverProgramsStatusReadsEnd) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_.childEnvironment()) options.environment[name] = value;
  options.environment["KELVO_ROOT"] = root_.path().string();
  for (const char* requests : {"0x01", "0x02", "0x20"}) {
    SCOPED_TRACE(requests);
    const auto run = suitetest::runProcess(
        {SERVICEKIT_TOOL, "--timeout", "120", kQueue, "status", requests}, options);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("0x0004 ended"), std::string::npos) << run.out;
    if (std::string_view(requests) == "0x20") {
      EXPECT_NE(run.out.find("mediaParametersArray: [{"), std::string::npos) << run.out;
      if (model().id == 405) {
        EXPECT_NE(run.out.find("Message: \"Sheet Feeder\""), std::string::npos) << run.out;
      }
      if (model().id == 650) {
        for (const char* name : {"Upper Roll", "Lower Roll", "Sample Glossy Roll", "Matte Paper"})
          EXPECT_NE(run.out.find("Message: \"" + std::string(name) + "\""), std::string::npos)
              << name << " in " << run.out;
      }
    }
    for (const char* label : {"STATE:", "ATTR:", "PPD:"}) {
      EXPECT_EQ(run.out.find(label), std::string::npos) << label << " in " << run.out;
      EXPECT_EQ(run.err.find(label), std::string::npos) << label << " in " << run.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, StatusReadsUnderCupsd, ::testing::Values(kModel611, kModel405, kModel650),
                         modelTestName);

// A printer that answers nothing (stopped) is said not to respond (768)
// within the bound while the read still runs: at once when it does not
// answer the link's open, after a minute when an open link gives no status;
// the user's sheet shows it, and its Cancel ends the read (0x0020, no end of
// its own). The printer, running again, then takes the next request.
TEST_F(DirectPathUnderCupsd, AStoppedPrinterIsSaidNotToRespondWithinTheBound) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  for (const std::int32_t requests : {0x01, 0x20}) {
    SCOPED_TRACE(testing::Message() << "requests " << requests);
    log_.clear();
    ASSERT_EQ(::kill(chain_.printer().pid(), SIGSTOP), 0);
    kit_->updatePrinterStatusWithRequests(requests);
    const bool told = log_.waitFor(isNoAnswer, 100s);
    EXPECT_TRUE(kit_->isPrinterWorking());
    kit_->cancelJob();
    ASSERT_EQ(::kill(chain_.printer().pid(), SIGCONT), 0);
    ASSERT_TRUE(told) << testing::PrintToString(log_.received()) << chain_.diagnostics();
    kit_->receiver().zep_receiverPC2().waitForRelay();
    const auto codes = log_.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 0)
        << testing::PrintToString(log_.received());
    EXPECT_FALSE(kit_->isPrinterDone());
  }
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// A printer that stops once the plug-in's link to it is open gives no
// device ID: the read waited for one until the user's Cancel. It ends
// within the bound now, said not to respond (768) or, when the link gave
// the status before the printer stopped, with those values; the printer,
// running again, takes the next request. The printer stops itself once it
// has answered the link's open (stopped by the test on seeing the open, it
// could be well into the read by then).
TEST_F(DirectPathUnderCupsd, AReadOfAPrinterStoppedOnceTheLinkIsOpenEndsWithinTheBound) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  ASSERT_TRUE(chain_.printer().mark("read").ok());
  ASSERT_TRUE(chain_.printer().ctl("STOPAT ev=link-open kind=usb").ok());
  kit_->updatePrinterStatusWithRequests(0x01);
  const bool over = log_.waitFor(
      [](const Dictionary& status) {
        return isNoAnswer(status) || test::statusCodeOf(status) == kZEPPMStatusEnded;
      },
      100s);
  kit_->cancelJob();
  ASSERT_EQ(::kill(chain_.printer().pid(), SIGCONT), 0);
  ASSERT_TRUE(over) << testing::PrintToString(log_.received()) << chain_.diagnostics();
  auto stoppedAt = chain_.printer().waitFor("ev=stopped", 30s);
  ASSERT_TRUE(stoppedAt.ok()) << stoppedAt.message() << chain_.diagnostics();
  kit_->receiver().zep_receiverPC2().waitForRelay();
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// A printer that stops once it took a cleaning's StartJob is said not to
// respond (768) within the bound, and the request stays up
// with the sheet, not done. Resumed while the sheet is still up, the
// printer finds the request's link gone and cancels its job: it never
// cleans. (The cleaning waited for ever; resumed, the printer cleaned.)
// Cancelled, the request ends without an end of its own.
class SilentPrinterUnderCupsd : public ModelUnderCupsd {};

TEST_P(SilentPrinterUnderCupsd, ACleaningOfAPrinterStoppedAfterItsStartJobIsGivenUpNeverRun) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  bool told = false;
  ASSERT_NO_FATAL_FAILURE(stopThePrinterInACleaning(told));
  const bool stillUp = kit_->isPrinterWorking();
  ASSERT_EQ(::kill(chain_.printer().pid(), SIGCONT), 0);
  ASSERT_TRUE(told) << testing::PrintToString(log_.received()) << chain_.diagnostics();
  EXPECT_TRUE(stillUp);
  auto cancelled = chain_.printer().waitFor(" new=2 why=link-", 30s);
  EXPECT_TRUE(cancelled.ok()) << cancelled.message() << chain_.diagnostics();
  for (const std::string& event : chain_.printer().events())
    EXPECT_EQ(event.find("ev=op-end op=Cleaning result=OK"), std::string::npos) << event;
  kit_->cancelJob();
  kit_->receiver().zep_receiverPC2().waitForRelay();
  const auto codes = log_.codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 0)
      << testing::PrintToString(log_.received());
  EXPECT_FALSE(kit_->isPrinterDone());
}

INSTANTIATE_TEST_SUITE_P(Models, SilentPrinterUnderCupsd, ::testing::Values(kModel611, kModel405),
                         modelTestName);

// The user cancels the request given up on the not-responding sheet while
// the printer is still stopped; the printer then comes back. The next
// cleaning on the same object reaches the printer's EndJob and ends done.
// (It waited for a cancel after its EndJob, and ended failed once given
// one: the given-up request, having failed, left its give-up behind.)
TEST_F(DirectPathUnderCupsd, AfterAGivenUpCleaningIsCancelledTheNextOneRunsInFull) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  bool told = false;
  ASSERT_NO_FATAL_FAILURE(stopThePrinterInACleaning(told));
  kit_->cancelJob();
  kit_->receiver().zep_receiverPC2().waitForRelay();
  ASSERT_EQ(::kill(chain_.printer().pid(), SIGCONT), 0);
  ASSERT_TRUE(told) << testing::PrintToString(log_.received()) << chain_.diagnostics();
  auto cancelled = chain_.printer().waitFor(" new=2 why=link-", 30s);
  ASSERT_TRUE(cancelled.ok()) << cancelled.message() << chain_.diagnostics();
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// Another client's link to the printer, kept open with a print job that
// runs on (no document ends it), as a job's link is.
std::optional<simwire::LineSocket> holdThePrinter(suitetest::SimPrinterQueue& chain,
                                                  const std::string& kind) {
  auto other = simwire::LineSocket::connect(chain.printer().address(), chain.printer().svcPort(), 5s);
  EXPECT_TRUE(other.ok()) << other.message();
  if (!other.ok()) return std::nullopt;
  EXPECT_TRUE(other->sendAll("LINK " + kind + " " + chain.printer().serial() + " another-client\n"));
  const auto opened = other->readLine(5s);
  EXPECT_TRUE(opened.ok() && opened->starts_with("OK ")) << opened.message();
  EXPECT_TRUE(chain.printer().mark("another client's job").ok());
  EXPECT_TRUE(other->sendAll(std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd "
                                         "xmlns:tolm=\"http://") +
                             SUITE_VENDOR_XML_HOST +
                             "/ns/cmd/2008/07/common/\"><tolm:contents><tolm:operation>StartJob"
                             "</tolm:operation><tolm:param_set servicetype=\"print\">"
                             "<tolm:jobID>00000002</tolm:jobID></tolm:param_set></tolm:contents>"
                             "</cmd>"));
  const auto started = chain.printer().waitFor("ev=resp op=StartJob", 20s);
  EXPECT_TRUE(started.ok()) << started.message() << chain.diagnostics();
  if (!opened.ok() || !started.ok()) return std::nullopt;
  return std::move(other).value();
}

// Another client holds the printer over the network: a status read started
// meanwhile ends within its bound, with the printer's status or said not
// to respond (768), and is not left running on. Let go, the printer then
// takes the next request.
TEST_F(DirectPathUnderCupsd, AStatusReadWhileAnotherClientHoldsThePrinterEndsWithinTheBound) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  auto other = holdThePrinter(chain_, "net");
  ASSERT_TRUE(other.has_value());
  const auto isOver = [](const Dictionary& status) {
    return test::statusCodeOf(status) == kZEPPMStatusEnded ||
           (test::statusCodeOf(status) == kZEPPMStatusError &&
            status.get(ZEPUtilityStatusCode).intValue() == 768 &&
            status.get(ZEPUtilityStatusMessage).stringValue() == "The printer is not responding.");
  };
  for (const std::int32_t requests : {0x01, 0x20}) {
    SCOPED_TRACE(testing::Message() << "requests " << requests);
    log_.clear();
    kit_->updatePrinterStatusWithRequests(requests);
    // The read's bound is a minute; the open and the user's sheet add little.
    const bool over = log_.waitFor(isOver, 75s);
    if (kit_->isPrinterWorking()) kit_->cancelJob();
    kit_->receiver().zep_receiverPC2().waitForRelay();
    ASSERT_TRUE(over) << testing::PrintToString(log_.received()) << chain_.diagnostics();
  }
  other->close();
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// Another client holds the printer's usb link, which admits one client at
// a time: the plug-in cannot open its own, and the read says at once that
// communication failed (774) and stays up with it until the user's Cancel
// ends it. Let go, the printer then takes the next request.
TEST_F(DirectPathUnderCupsd, AStatusReadWhileAnotherClientHoldsTheUsbLinkSaysSoUntilCancelled) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  auto other = holdThePrinter(chain_, "usb");
  ASSERT_TRUE(other.has_value());
  const auto isCommunicationError = [](const Dictionary& status) {
    return test::statusCodeOf(status) == kZEPPMStatusError &&
           status.get(ZEPUtilityStatusCode).intValue() == 774 &&
           status.get(ZEPUtilityStatusMessage).stringValue() == "A communication error occurred.";
  };
  kit_->updatePrinterStatusWithRequests(0x01);
  const bool told = log_.waitFor(isCommunicationError, 30s);
  kit_->cancelJob();
  kit_->receiver().zep_receiverPC2().waitForRelay();
  ASSERT_TRUE(told) << testing::PrintToString(log_.received()) << chain_.diagnostics();
  EXPECT_TRUE(log_.waitForCode(kZEPPMStatusCancelled, 30s))
      << testing::PrintToString(log_.received());
  EXPECT_FALSE(kit_->isPrinterDone());
  other->close();
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// A cleaning asked for right after a status read was cancelled, while the
// plug-in may still be ending that read, runs in full: the printer gets
// the cleaning inside its job and the request ends done.
TEST_F(DirectPathUnderCupsd, ACleaningRightAfterACancelledReadReachesThePrinter) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  ASSERT_TRUE(chain_.printer().mark("read").ok());
  kit_->updatePrinterStatusWithRequests(0x20);
  // The plug-in's start, relayed: nothing of the read is on its way to
  // the log any more.
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusProgress)) << chain_.diagnostics();
  auto fed = chain_.printer().waitFor("ev=status", 30s);
  ASSERT_TRUE(fed.ok()) << fed.message() << chain_.diagnostics();
  kit_->cancelJob();
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// The maintenance object let go while the plug-in still reads the
// printer's status: the plug-in's library is unloaded with its object, so
// the read's worker must have ended by then. It has: the read is cancelled
// when the object goes. (A worker left running returns into the unloaded
// library within its next pass and brings this process down.) A read
// runs on while the printer answers nothing: it is stopped meanwhile.
TEST_F(DirectPathUnderCupsd, LettingTheObjectGoEndsThePluginsRunningRead) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  ASSERT_TRUE(chain_.printer().mark("read").ok());
  ASSERT_EQ(::kill(chain_.printer().pid(), SIGSTOP), 0);
  kit_->updatePrinterStatusWithRequests(0x20);
  const bool working = kit_->isPrinterWorking();
  kit_.reset();
  ASSERT_EQ(::kill(chain_.printer().pid(), SIGCONT), 0);
  ASSERT_TRUE(working);

  // This process lives on, and a new object's request reaches the printer.
  kit_ = Servicekit2::initWithQueName(kQueue, model().id, 0);
  log_.attach(*kit_);
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull());
}

// One request at a time: a nozzle check while a cleaning runs is refused
// without a word, and the cleaning's end is the cleaning's.
TEST_F(DirectPathUnderCupsd, ARequestWhileAnotherRunsIsRefused) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  ASSERT_TRUE(chain_.printer().mark("one").ok());
  ASSERT_TRUE(kit_->cleaning("ZEPUtilityCleaning_All"));
  EXPECT_FALSE(kit_->nozzleCheck(std::nullopt, std::nullopt));
  kit_->updatePrinterStatus();
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCleaning");
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(1), std::nullopt);
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  const auto codes = log_.codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusStarted), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 1);
  for (const std::string& event : chain_.printer().events())
    EXPECT_EQ(event.find("op=TestPrint"), std::string::npos) << event;
  // Then the nozzle check runs.
  log_.clear();
  ASSERT_TRUE(kit_->nozzleCheck(std::nullopt, std::nullopt));
  ASSERT_TRUE(log_.waitForCode(kZEPPMStatusEnded)) << chain_.diagnostics();
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityNozzleCheck");
}

// The driver program offers the setters, values and cancel too: the
// silent mode through it reaches the printer.
TEST_F(DirectPathUnderCupsd, TheDriverProgramRunsASetter) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_.childEnvironment()) options.environment[name] = value;
  options.environment["KELVO_ROOT"] = root_.path().string();
  const auto run = suitetest::runProcess(
      {SERVICEKIT_TOOL, "--timeout", "120", kQueue, "setSilentMode", "YES"}, options);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("0x0004 ended"), std::string::npos) << run.out;
  EXPECT_EQ(setting("J"), "OK 1");  // on
  const auto help = suitetest::runProcess({SERVICEKIT_TOOL, "--help"});
  for (const char* request : {"setCustomSettings", "setAutoPowerSettings", "setPlainPaperFeeder",
                              "setInkDetection", "resetInkCounter", "setHeadAlignment",
                              "correctMedia", "cancelJob", "--cancel-after", "--to-ppd"})
    EXPECT_NE(help.out.find(std::string("  ") + request + " "), std::string::npos) << request;
}

// A changed device URI, then lpadmin -x: every request is refused with one
// 0x9000 without a message (the direct-control receiver has no job title),
// and nothing reaches the printer.
TEST_F(DirectPathUnderCupsd, ADeletedOrMovedQueueRefusesEveryRequest) {
  ASSERT_NO_FATAL_FAILURE(addForeignQueue());
  auto moved = chain_.cupsd().addQueue(kQueue, chain_.cupsd().storedPpdPath(kQueue),
                                       "usb://Kelvo/KLV-S1000%20Pro?serial=ELSEWHERE");
  ASSERT_TRUE(moved.ok()) << moved.message();
  ASSERT_TRUE(chain_.printer().mark("refused").ok());
  const Dictionary refused{
      {ZEPUtilityEventCode, 1}, {ZEPUtilityStatusCode, 0}, {ZEPPMStatusCodeKey, 0x9000}};
  EXPECT_FALSE(kit_->cleaning("ZEPUtilityCleaning_All"));
  EXPECT_EQ(log_.received(), std::vector<Dictionary>{refused});

  const auto removed = suitetest::runProcess({"lpadmin", "-x", kQueue});
  ASSERT_EQ(removed.exitStatus, 0) << removed.err;
  log_.clear();
  EXPECT_FALSE(kit_->cleaning("ZEPUtilityCleaning_All"));
  EXPECT_FALSE(kit_->checkMediaUpdate());
  EXPECT_FALSE(kit_->updateMedia());
  EXPECT_EQ(log_.received(), (std::vector<Dictionary>{refused, refused, refused}));
  bool afterMark = false;
  for (const std::string& event : chain_.printer().events()) {
    afterMark = afterMark || event.find("ev=mark") != std::string::npos;
    if (afterMark) {
      EXPECT_EQ(event.find("ev=xml"), std::string::npos) << event;
    }
  }
}

// One process, one printer after another, each behind a scheduler and an
// install of the suite of its own (as a test program's suites are): a
// status read of the first printer, stopped, is said not to respond and
// cancelled; once that printer, its scheduler and its install have gone, a
// cleaning on the next one runs in full. The plug-in, loaded again from the
// new install, reads its control switches from there (with the switches of
// the install that had gone, none, it took the model for one of framed
// text, ended the job without the cleaning and waited for a cancel).
TEST(DirectPathInOneProcess, AfterAStoppedPrintersReadTheNextInstallsCleaningRunsInFull) {
  // A printer, its scheduler and install, and the maintenance object of a
  // queue of another driver for it, told to log.
  const auto startForeignQueue = [](suitetest::SimPrinterQueue& chain, const fs::path& root,
                                    NotificationLog& log) -> std::shared_ptr<Servicekit2> {
    constexpr const char* kQueue = "foreignqueue";
    chain.startPrinterAndScheduler(test::maintenanceChainOptions(kModel611.scenario));
    if (testing::Test::HasFatalFailure()) return nullptr;
    addForeignQueueTo(chain, root, kModel611, kQueue);
    if (testing::Test::HasFatalFailure()) return nullptr;
    auto kit = Servicekit2::initWithQueName(kQueue, kModel611.id, 0);
    log.attach(*kit);
    return kit;
  };
  {
    suitetest::TempRoot root;
    suitetest::SimPrinterQueue chain;
    NotificationLog log;
    const auto kit = startForeignQueue(chain, root.path(), log);
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(::kill(chain.printer().pid(), SIGSTOP), 0);
    kit->updatePrinterStatusWithRequests(0x01);
    const bool told = log.waitFor(isNoAnswer, 100s);
    kit->cancelJob();
    ASSERT_EQ(::kill(chain.printer().pid(), SIGCONT), 0);
    ASSERT_TRUE(told) << testing::PrintToString(log.received()) << chain.diagnostics();
    kit->receiver().zep_receiverPC2().waitForRelay();
  }
  suitetest::TempRoot root;
  suitetest::SimPrinterQueue chain;
  NotificationLog log;
  const auto kit = startForeignQueue(chain, root.path(), log);
  ASSERT_NE(kit, nullptr);
  ASSERT_FALSE(kit->receiver().usesCommandJobs());
  ASSERT_NO_FATAL_FAILURE(expectACleaningRunsInFull(chain, *kit, log));
}

}  // namespace direct_path
}  // namespace
}  // namespace servicekit
