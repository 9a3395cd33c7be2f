// Model 462's battery through the installed Caretaker, as a person sees it:
// processes run alone with their acts on an X server of the test's own
// (Xvfb), against a private scheduler whose queue was made by the driver
// program ("lpadmin -m kelvo-queuesetup:///462") for the simulated
// KLV-P1000. The Battery panel reads the printer's battery through a
// command job; what it shows is read from the window's picture (the charge
// bar's height) and its dump (which texts are shown), and compared with
// what the printer was told to report.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "caretaker_on_xvfb.h"
#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "kelvo462";

// The panel's texts (English): its title and the no-battery message.
constexpr const char* kTitle = "Battery Charge";
constexpr const char* kNoBattery = "The printer runs on its power adapter: no battery is in use.";

// What the panel shows of a battery.
struct Shown {
  int barHeight;       // rows of the charge bar's green in the picture
  bool title;          // the title is shown
  bool noBatteryText;  // the no-battery message is shown
};

class Model462Utility : public caretakertest::OneModelOnXvfb {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(startDisplayAndQueue(CARETAKER_SIM_SCENARIO_462, kQueue, 462));
  }

  // The Battery panel opened on the queue's window once its status read has
  // ended, pictured and dumped.
  Shown batteryPanel() {
    const fs::path shot = root_.path() / ("battery-" + std::to_string(++runs_) + ".png");
    const auto result = suitetest::runProcess(
        {program().string(), "--queue", kQueue, "--do", "choose zep_popUpButton Battery", "--do",
         "idle", "--dump", "--screenshot", shot.string()},
        {.environment =
             caretakertest::caretakerOnXvfbEnvironment(*chain_, root_.path(), *display_)});
    EXPECT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
    const QImage picture(QString::fromStdString(shot.string()));
    EXPECT_FALSE(picture.isNull()) << "no picture " << shot;
    // The charge bar is the one fill of its green (37, 130, 0); its height
    // is the number of picture rows that hold that colour.
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
      bool green = false;
      for (int x = 0; x < picture.width() && !green; ++x)
        green = picture.pixelColor(x, y) == QColor(37, 130, 0);
      rows += green ? 1 : 0;
    }
    return {rows, shownText(result.out, kTitle), shownText(result.out, kNoBattery)};
  }

  // Whether the dump has a view with this text that is not hidden.
  static bool shownText(const std::string& dump, const std::string& text) {
    const auto at = dump.find("\"" + text + "\"");
    if (at == std::string::npos) return false;
    const auto lineStart = dump.rfind('\n', at) + 1;
    const std::string line = dump.substr(lineStart, dump.find('\n', at) - lineStart);
    return line.find("hidden=true") == std::string::npos;
  }

  // Tells the printer to report its battery so.
  static void reportBattery(const std::string& state, int level) {
    ASSERT_TRUE(chain_->printer().ctl("SET battery.state " + state).ok());
    ASSERT_TRUE(chain_->printer().ctl("SET battery.level " + std::to_string(level)).ok());
  }

  suitetest::TempRoot root_{"caretaker-462"};
  int runs_ = 0;
};

// The battery model-462.plist gives (charging, 75 %) and what the printer
// is then told to report, each shown as the battery panel draws it: the
// bar 8 points high below 40 %, 32 from 40 to 69, 56 from 70 to 99, 80 at
// 100; a printer on its power adapter ("ac") draws no battery, hides the
// title and says so.
TEST_F(Model462Utility, TheBatteryPanelShowsThePrintersBattery) {
  const struct {
    const char* state;
    int level;  // -1: as the scenario has it
    Shown shown;
  } cases[] = {
      {"charging", -1, {56, true, false}},
      {"low", 15, {8, true, false}},
      {"full", 100, {80, true, false}},
      {"charging", 45, {32, true, false}},
      {"ac", 100, {0, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.level);
    if (c.level >= 0) {
      ASSERT_NO_FATAL_FAILURE(reportBattery(c.state, c.level));
    }
    const Shown shown = batteryPanel();
    EXPECT_EQ(shown.barHeight, c.shown.barHeight);
    EXPECT_EQ(shown.title, c.shown.title);
    EXPECT_EQ(shown.noBatteryText, c.shown.noBatteryText);
  }
}

}  // namespace
