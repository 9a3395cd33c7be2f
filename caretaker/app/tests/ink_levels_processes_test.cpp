// The Ink Levels panel of models 352 (the classic layout), 405 and 462 (the
// EID layout) as a person sees it, on both paths: the installed Caretaker,
// run alone on an X server of the test's own (Xvfb), opens the panel of a
// queue made with "lpadmin -m kelvo-queuesetup:///<model>" (the command-job
// path) or of a queue of another driver on the same printer (its PPD under
// another PC file name: the direct path), each model against a simulated
// printer of its own under one private scheduler, and waits until the
// panel's read has ended. Its dump then names the tanks shown, which are
// the printer's: levels and tank models from the model's scenario file,
// the low ink's message in the words the driver gives it. With the
// printer's remaining-ink detection switched off, the command-job path says
// so instead of showing tanks. kelvo-servicekit's isInkLevelCheckAvailable
// answers as the panel decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "caretaker_on_xvfb.h"
#include "ink_tank_dump.h"
#include "platform/core/plist.h"
#include "sample_model.h"
#include "sample_queues.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using caretakertest::Path;
using caretakertest::SampleModel;

const SampleModel kModels[] = {
    {352, CARETAKER_SIM_SCENARIO_352, nullptr},  // the chain's first printer
    {405, CARETAKER_SIM_SCENARIO_405, "127.0.0.2"},
    {462, CARETAKER_SIM_SCENARIO_462, "127.0.0.3"},
};

struct Row {
  int model;
  Path path;
  bool detectionOn;  // the printer's remaining-ink detection (its setting M)
  // The model list's names of the inks and waste inks, by the printer's
  // colour or tank model; no waste names: the model lists no waste ink.
  std::map<std::string, std::string> inkNames;
  std::map<std::string, std::string> wasteNames;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << "model " << row.model << (row.path == Path::Direct ? " direct" : " command jobs")
       << (row.detectionOn ? "" : ", detection off");
}

const std::map<std::string, std::string> kCMYK = {
    {"C", "Cyan"}, {"M", "Magenta"}, {"Y", "Yellow"}, {"K", "Black"}};
const std::map<std::string, std::string> kMaintenanceBox = {{"WT-01", "Maintenance Box"}};

const Row kRows[] = {
    {352, Path::CommandJobs, true, kCMYK, {}},
    {352, Path::Direct, true, kCMYK, {}},
    {405, Path::CommandJobs, true, kCMYK, kMaintenanceBox},
    {405, Path::Direct, true, kCMYK, kMaintenanceBox},
    {462, Path::CommandJobs, true, kCMYK, {}},
    {462, Path::Direct, true, kCMYK, {}},
    {352, Path::CommandJobs, false, kCMYK, {}},
    {405, Path::CommandJobs, false, kCMYK, kMaintenanceBox},
};

constexpr const char* kDetectionOff =
    "Remaining-ink detection is off, so the ink levels cannot be shown.";

std::string queueOf(const Row& row) { return caretakertest::queueOf(row.model, row.path); }

using caretakertest::linesOf;
using caretakertest::tanksOf;

class InkLevelsOnBothPaths : public ::testing::TestWithParam<Row> {
 protected:
  static void SetUpTestSuite() {
    display_ = new suitetest::XvfbDisplay("1280x1024x24");
    chain_ = new suitetest::SimPrinterQueue();
    ppdRoot_ = new suitetest::TempRoot("caretaker-ink-levels-ppd");
    ASSERT_NO_FATAL_FAILURE(
        caretakertest::startSampleQueues(*chain_, ppdRoot_->path(), kModels, {}, printers_));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete ppdRoot_;
    delete display_;
    chain_ = nullptr;
    ppdRoot_ = nullptr;
    display_ = nullptr;
    printers_.clear();
  }
  void SetUp() override {
    if (chain_ == nullptr || printers_.size() != std::size(kModels))
      GTEST_SKIP() << "the scheduler or a printer did not start";
  }
  void TearDown() override {
    if (chain_ != nullptr && printers_.count(GetParam().model)) {
      EXPECT_TRUE(printer().ctl("SET setting.M 1").ok());
    }
  }

  suitetest::SimPrinter& printer() const { return *printers_.at(GetParam().model); }
  const char* scenario() const {
    for (const SampleModel& model : kModels)
      if (model.number == GetParam().model) return model.scenario;
    return "";
  }

  suitetest::ProcessResult run(std::vector<std::string> argv) const {
    return suitetest::runProcess(
        argv, {.environment = caretakertest::caretakerOnXvfbEnvironment(*chain_, root_.path(),
                                                                        *display_),
               .timeLimit = 300s});
  }

  static suitetest::XvfbDisplay* display_;
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
  static std::map<int, suitetest::SimPrinter*> printers_;
  suitetest::TempRoot root_{"caretaker-ink-levels"};
};
suitetest::XvfbDisplay* InkLevelsOnBothPaths::display_ = nullptr;
suitetest::SimPrinterQueue* InkLevelsOnBothPaths::chain_ = nullptr;
suitetest::TempRoot* InkLevelsOnBothPaths::ppdRoot_ = nullptr;
std::map<int, suitetest::SimPrinter*> InkLevelsOnBothPaths::printers_;

TEST_P(InkLevelsOnBothPaths, ThePanelShowsThePrintersLevelsOrSaysWhyNot) {
  const Row& row = GetParam();
  const std::string queue = queueOf(row);
  if (!row.detectionOn) {
    ASSERT_TRUE(printer().ctl("SET setting.M 0").ok());
  }
  const auto read = platform::readPropertyListFile(scenario());
  ASSERT_TRUE(read.ok()) << read.message();

  const fs::path picture = root_.path() / (queue + "-ink-levels.png");
  const auto shown = run(
      {(chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker")
           .string(),
       "--queue", queue, "--do", "choose zep_popUpButton Ink Levels", "--do", "idle 120", "--dump",
       "--screenshot", picture.string()});
  ASSERT_EQ(shown.exitStatus, 0) << shown.err << chain_->diagnostics();
  EXPECT_TRUE(fs::exists(picture)) << "the window was not shown on the X server";

  const auto tankViews = linesOf(shown.out, "InkLevelView");
  ASSERT_EQ(tankViews.size(), row.wasteNames.empty() ? 1u : 2u) << shown.out;
  const auto notes = linesOf(shown.out, "TextField");
  std::optional<std::string> note;
  for (const std::string& line : notes)
    if (line.find(kDetectionOff) != std::string::npos) note = line;
  // Only models that can switch detection have the note.
  ASSERT_TRUE(note.has_value()) << shown.out;

  if (row.detectionOn) {
    EXPECT_NE(tankViews[0].find(tanksOf((*read)["Inks"], row.inkNames, "Color")),
              std::string::npos)
        << tankViews[0];
    if (!row.wasteNames.empty()) {
      EXPECT_NE(tankViews[1].find(tanksOf((*read)["WasteInks"], row.wasteNames, "Model")),
                std::string::npos)
          << tankViews[1];
    }
    EXPECT_NE(note->find("hidden=true"), std::string::npos) << *note;
  } else {
    EXPECT_NE(tankViews[0].find("tanks=[]"), std::string::npos) << tankViews[0];
    EXPECT_EQ(note->find("hidden=true"), std::string::npos) << *note;
  }

  const auto answered = run({SERVICEKIT_TOOL, "--timeout", "120", queue, "isInkLevelCheckAvailable"});
  EXPECT_EQ(answered.exitStatus, 0) << answered.out << answered.err;
  EXPECT_NE(answered.out.find(std::string("isInkLevelCheckAvailable: ") +
                              (row.detectionOn ? "YES" : "NO")),
            std::string::npos)
      << answered.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, InkLevelsOnBothPaths, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return "Model" + std::to_string(info.param.model) +
                                  (info.param.path == Path::Direct ? "Direct" : "CommandJobs") +
                                  (info.param.detectionOn ? "" : "DetectionOff");
                         });

}  // namespace
