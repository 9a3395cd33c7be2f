// Queues made the README's way, "lpadmin -m kelvo-queuesetup:///<model>":
// the driver program writes their PPD without the connection (an empty
// KLVQDeviceURI), so the utility takes the queue's device URI from the
// scheduler. For each sample model, against a simulated printer of that
// model, the installed Caretaker (run alone, on an X server of the test's
// own) opens the queue's window, runs a cleaning from its Cleaning panel
// and waits until the printer has carried it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sample_model.h"
#include "servicekit_test/maintenance_chain.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using caretakertest::SampleModel;

const SampleModel kSampleModels[] = {
    {611, CARETAKER_SIM_SCENARIO_611, nullptr},  // the chain's first printer
    {650, CARETAKER_SIM_SCENARIO_650, "127.0.0.2"},
    {352, CARETAKER_SIM_SCENARIO_352, "127.0.0.3"},
    {462, CARETAKER_SIM_SCENARIO_462, "127.0.0.4"},
    {405, CARETAKER_SIM_SCENARIO_405, "127.0.0.5"},
};

std::string driverQueue(int model) { return "driver" + std::to_string(model); }

class DriverQueues : public ::testing::TestWithParam<SampleModel> {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    for (const SampleModel& model : kSampleModels) {
      suitetest::SimPrinter* printer =
          model.address ? chain_->startAnotherPrinter(model.scenario, model.address)
                        : &chain_->printer();
      ASSERT_NE(printer, nullptr) << model.number;
      printers_[model.number] = printer;
      ASSERT_NO_FATAL_FAILURE(
          chain_->addDriverQueue(driverQueue(model.number), model.number, "usb", printer));
    }
    display_ = new suitetest::XvfbDisplay();
  }
  static void TearDownTestSuite() {
    delete display_;
    delete chain_;
    printers_.clear();
  }
  void SetUp() override {
    if (HasFatalFailure() || chain_ == nullptr) GTEST_SKIP() << "the scheduler did not start";
  }

  // The installed application bundle and program.
  static fs::path bundle() {
    return chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app";
  }
  // The installed Caretaker run alone to its end, on the test's X server,
  // with English texts and a home of the test's own.
  suitetest::ProcessResult caretaker(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{(bundle() / "Contents/Linux/Caretaker").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::map<std::string, std::optional<std::string>> environment;
    for (const auto& [name, value] : chain_->childEnvironment()) environment[name] = value;
    environment["KELVO_ROOT"] = root_.path().string();
    environment["LANGUAGE"] = "en";
    environment["DISPLAY"] = display_->name();
    environment["QT_QPA_PLATFORM"] = std::nullopt;
    environment["XDG_RUNTIME_DIR"] = std::nullopt;
    return suitetest::runProcess(argv, {.environment = environment, .timeLimit = 180s});
  }

  suitetest::TempRoot root_{"caretaker-driver-queues"};
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::XvfbDisplay* display_;
  static std::map<int, suitetest::SimPrinter*> printers_;
};
suitetest::SimPrinterQueue* DriverQueues::chain_ = nullptr;
suitetest::XvfbDisplay* DriverQueues::display_ = nullptr;
std::map<int, suitetest::SimPrinter*> DriverQueues::printers_;

TEST_P(DriverQueues, TheQueuesWindowOpensAndItsCleaningReachesThePrinter) {
  const SampleModel& model = GetParam();
  const std::string queue = driverQueue(model.number);
  suitetest::SimPrinter& printer = *printers_.at(model.number);
  const fs::path modelList =
      bundle() / "Contents/Resources" / (std::to_string(model.number) + "ZEPPrinterInfo.plist");
  if (!fs::exists(modelList)) {
    // A sample model the utility has no model list for is left out, and
    // says so: the reason is on standard error, not just "nothing to show".
    const auto refused = caretaker({"--queue", queue});
    EXPECT_EQ(refused.exitStatus, 1) << refused.err;
    EXPECT_NE(refused.err.find("the queue \"" + queue + "\" is left out: no model list for model " +
                               std::to_string(model.number)),
              std::string::npos)
        << refused.err;
    GTEST_SKIP() << "the utility has no model list for model " << model.number;
  }

  ASSERT_TRUE(printer.mark(queue).ok());
  const fs::path picture = root_.path() / (queue + "-after-cleaning.png");
  const auto cleaning = caretaker({"--queue", queue, "--do", "click ZEPUtilityCleaning", "--do",
                                   "click zep_okButton", "--do", "idle", "--screenshot",
                                   picture.string()});
  EXPECT_EQ(cleaning.exitStatus, 0) << cleaning.err << chain_->diagnostics();
  EXPECT_NE(cleaning.out.find("show main window " + queue), std::string::npos) << cleaning.out;
  EXPECT_TRUE(fs::exists(picture)) << "the window was not shown on the X server";
  // "idle" returned once the request had ended: the printer has finished it.
  const auto done = printer.waitFor("ev=op-end op=Cleaning result=OK", 30s);
  EXPECT_TRUE(done.ok()) << done.message() << "\n" << cleaning.err << chain_->diagnostics();
}

INSTANTIATE_TEST_SUITE_P(SampleModels, DriverQueues, ::testing::ValuesIn(kSampleModels),
                         [](const ::testing::TestParamInfo<SampleModel>& info) {
                           return "Model" + std::to_string(info.param.number);
                         });

}  // namespace
