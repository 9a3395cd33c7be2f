// The direct path through the installed Caretaker, as a person uses it:
// queues of another driver (the queue-mode PPD of the model under another
// PC file name, so the plug-in, not a command job, reaches the printer) for
// models 611 (XML commands) and 405 (framed text), each against a
// simulated printer of its own under a private scheduler. The utility runs
// alone with its acts on an X server of the test's own; what reached the
// printer is read from the printer's log and its settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "servicekit_test/maintenance_chain.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Acts = std::vector<std::string>;

struct DirectModel {
  int number;
  const char* scenario;
  const char* address;  // the simulated printer's loopback address
};

const DirectModel kModel611{611, CARETAKER_SIM_SCENARIO_611, nullptr};  // the chain's first
const DirectModel kModel405{405, CARETAKER_SIM_SCENARIO_405, "127.0.0.2"};

void PrintTo(const DirectModel& model, std::ostream* out) { *out << "model " << model.number; }

std::string ownQueue(int model) { return "queuemode" + std::to_string(model); }
std::string directQueue(int model) { return "direct" + std::to_string(model); }

class DirectQueues : public ::testing::TestWithParam<DirectModel> {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(kModel611.scenario);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ppdRoot_ = new suitetest::TempRoot("caretaker-direct-ppd");
    for (const DirectModel& model : {kModel611, kModel405}) {
      suitetest::SimPrinter* printer =
          model.address ? chain_->startAnotherPrinter(model.scenario, model.address)
                        : &chain_->printer();
      ASSERT_NE(printer, nullptr) << model.number;
      printers_[model.number] = printer;
      // The model's own queue in queue mode gives the PPD that names the
      // printer; the direct queue has it under another driver's PC file name.
      const std::string own = ownQueue(model.number);
      ASSERT_NO_FATAL_FAILURE(chain_->addDriverQueue(own, model.number, "usb", printer));
      const auto queueMode = chain_->setUpQueueFromPrinter(own, "usb", printer);
      ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
      const fs::path foreign = ppdRoot_->path() / (directQueue(model.number) + ".ppd");
      suitetest::writeTextFile(
          foreign, std::regex_replace(suitetest::readTextFile(chain_->cupsd().storedPpdPath(own)),
                                      std::regex("\\*PCFileName: \"[^\"]*\""),
                                      "*PCFileName: \"GENKLV1.PPD\""));
      ASSERT_NO_FATAL_FAILURE(
          chain_->addPrinterQueue(directQueue(model.number), foreign, "usb", printer));
    }
    display_ = new suitetest::XvfbDisplay("1280x1024x24");
  }
  static void TearDownTestSuite() {
    delete display_;
    delete chain_;
    delete ppdRoot_;
    display_ = nullptr;
    chain_ = nullptr;
    ppdRoot_ = nullptr;
    printers_.clear();
  }
  void SetUp() override {
    if (chain_ == nullptr || display_ == nullptr) GTEST_SKIP() << "the scheduler did not start";
  }

  const DirectModel& model() const { return GetParam(); }
  std::string queue() const { return directQueue(model().number); }
  suitetest::SimPrinter& printer() const { return *printers_.at(model().number); }

  // The installed Caretaker run alone to its end on the queue's window with
  // the acts, on the test's X server, with English texts and a home of the
  // test's own; its dump at the end.
  suitetest::ProcessResult runOnQueue(const Acts& acts) const {
    std::vector<std::string> argv{
        (chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker")
            .string(),
        "--queue", queue()};
    for (const std::string& act : acts) argv.insert(argv.end(), {"--do", act});
    argv.push_back("--dump");
    std::map<std::string, std::optional<std::string>> environment;
    for (const auto& [name, value] : chain_->childEnvironment()) environment[name] = value;
    environment["KELVO_ROOT"] = root_.path().string();
    environment["LANGUAGE"] = "en";
    environment["DISPLAY"] = display_->name();
    environment["QT_QPA_PLATFORM"] = "xcb";
    environment["XDG_RUNTIME_DIR"] = std::nullopt;
    return suitetest::runProcess(argv, {.environment = environment, .timeLimit = 300s});
  }

  // The printer's value of a setting ("J", ...).
  std::string setting(const std::string& name) const {
    auto answer = printer().ctl("GET setting." + name);
    return answer.ok() ? *answer : answer.message();
  }
  std::string storedPPD() const {
    return suitetest::readTextFile(chain_->cupsd().storedPpdPath(queue()));
  }

  suitetest::TempRoot root_{"caretaker-direct"};
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
  static suitetest::XvfbDisplay* display_;
  static std::map<int, suitetest::SimPrinter*> printers_;
};
suitetest::SimPrinterQueue* DirectQueues::chain_ = nullptr;
suitetest::TempRoot* DirectQueues::ppdRoot_ = nullptr;
suitetest::XvfbDisplay* DirectQueues::display_ = nullptr;
std::map<int, suitetest::SimPrinter*> DirectQueues::printers_;

const Acts kNozzleCheck = {"choose zep_popUpButton Test Print", "click ZEPUtilityNozzleCheck",
                           "idle 120"};

// The nozzle check as the model's list routes it. Model 611 asks the
// printer for its media first: its media sheet offers the printer's two
// feeders with what they hold, and the pattern is printed on the one chosen
// there (bin 2, the upper roll). Model 405 has one fixed feeder: its guide
// sheet prints the framed nozzle check on it.
TEST_P(DirectQueues, TheNozzleCheckReachesThePrinter) {
  std::string printed;
  Acts acts = kNozzleCheck;
  if (model().number == 611) {
    const auto offered = runOnQueue(kNozzleCheck);
    ASSERT_EQ(offered.exitStatus, 0) << offered.err << chain_->diagnostics();
    // The feeders' media and sizes, as the printer reports them, on the sheet.
    for (const char* text : {"Plain Paper", "A4", "Sample Glossy Roll", "610mm"})
      EXPECT_NE(offered.out.find("text=\"" + std::string(text) + "\""), std::string::npos)
          << text << " in " << offered.out;
    acts.insert(acts.end(), {"select zep_matrix Upper Roll", "click zep_okButton", "idle 120"});
    printed = "op=TestPrint";
  } else {
    acts.insert(acts.end(), {"click zep_okButton", "idle 120"});
    printed = "ev=qkl-line text=\"TESTPRINT=NOZZLE,GEN\"";
  }
  ASSERT_TRUE(printer().mark().ok());
  const auto result = runOnQueue(acts);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const auto seen = printer().waitFor(printed, 60s);
  ASSERT_TRUE(seen.ok()) << seen.message() << "\n" << result.err << chain_->diagnostics();
  if (model().number == 611) {
    EXPECT_NE(seen->find("type=nozzle_check"), std::string::npos) << *seen;
    EXPECT_NE(seen->find("inputbin=inputbin_p2"), std::string::npos) << *seen;
  }
  // The check ended on its result sheet.
  EXPECT_NE(result.out.find("text=\"Check the printed pattern.\""), std::string::npos)
      << result.out;
}

// Quiet mode set from its panel reaches the printer (its J: 0 off, 1 on)
// through the plug-in, and another driver's PPD is left as it was: the
// direct path stores no mode in it.
TEST_P(DirectQueues, QuietModeReachesThePrinterWithoutAPPDWrite) {
  const std::string ppdBefore = storedPPD();
  ASSERT_EQ(setting("J"), "OK 0");
  for (const char* mode : {"1", "0"}) {
    SCOPED_TRACE(std::string("quiet mode ") + mode);
    const auto result =
        runOnQueue({"choose zep_popUpButton Quiet Mode", "idle 120",
                    std::string("select ZEPUtilitySetSilentMode ") + mode, "click Send",
                    "click zep_okButton", "idle 120"});
    EXPECT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
    EXPECT_EQ(setting("J"), std::string("OK ") + mode) << result.err << chain_->diagnostics();
    EXPECT_EQ(storedPPD(), ppdBefore) << "no PPD write";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, DirectQueues, ::testing::Values(kModel611, kModel405),
                         [](const ::testing::TestParamInfo<DirectModel>& info) {
                           return "Model" + std::to_string(info.param.number);
                         });

}  // namespace
