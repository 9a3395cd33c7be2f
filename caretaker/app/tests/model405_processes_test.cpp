// Model 405 (framed text) through the installed Caretaker, as a person uses
// it: processes run alone with their acts on an X server of the test's own
// (Xvfb), against a private scheduler whose queue (set up in queue mode) is
// the simulated KLV-N1500. What reaches the printer is read from its log:
// the framed lines of each command job. A head alignment, automatic and
// manual with the values typed into the value sheet, the master setup to
// the window's close, and the framed-text cleanings of the rollers and the
// platen; a cleaning also carries the quiet mode the queue's PPD stores
// (off while it stores none).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "caretaker_on_xvfb.h"
#include "servicekit_test/maintenance_chain.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using Acts = std::vector<std::string>;

constexpr const char* kQueue = "kelvo405";

class Model405Utility : public caretakertest::OneModelOnXvfb {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(startDisplayAndQueue(CARETAKER_SIM_SCENARIO_405, kQueue, 405));
    const auto queueMode = chain_->setUpQueueFromPrinter(kQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  }
  // A Caretaker run alone to its end on the test's X server. With a picture, the front window (or its sheet) is drawn by Qt on that
  // server at the end and written to the test's folder.
  suitetest::ProcessResult run(const std::vector<std::string>& arguments,
                               bool picture = true) const {
    std::vector<std::string> argv{program().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const fs::path shot = root_.path() / ("picture-" + std::to_string(++runs_) + ".png");
    if (picture) argv.insert(argv.end(), {"--screenshot", shot.string()});
    auto result = suitetest::runProcess(
        argv, {.environment = caretakertest::caretakerOnXvfbEnvironment(*chain_, root_.path(),
                                                                        *display_)});
    if (picture && result.exitStatus == 0) {
      EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 0u) << "no picture " << shot;
    }
    return result;
  }
  // A run on the queue's window.
  suitetest::ProcessResult runOnQueue(const Acts& acts) const {
    std::vector<std::string> arguments{"--queue", kQueue};
    for (const std::string& act : acts) arguments.insert(arguments.end(), {"--do", act});
    return run(arguments);
  }

  // The framed lines the printer read since the mark, in order: "text
  // request" for each line of its command table, "text" for a fixed one.
  static std::vector<std::string> framedLinesSince(std::size_t from) {
    std::vector<std::string> lines;
    const auto events = chain_->printer().events();
    for (std::size_t i = from; i < events.size(); ++i) {
      const std::string& event = events[i];
      if (event.find("ev=qkl-line ") == std::string::npos) continue;
      const auto text = event.find("text=");
      lines.push_back(text == std::string::npos ? event : event.substr(text + 5));
    }
    return lines;
  }
  static std::size_t mark() {
    EXPECT_TRUE(chain_->printer().mark().ok());
    return chain_->printer().events().size();
  }
  static std::string setting(const std::string& name) {
    auto answer = chain_->printer().ctl("GET setting." + name);
    return answer.ok() ? *answer : answer.message();
  }
  static bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  suitetest::TempRoot root_{"caretaker-405"};
  mutable int runs_ = 0;
};

// The test-print panel's acts up to a head alignment's first page guide.
const Acts kHeadAlignment = {"choose zep_popUpButton Test Print", "click ZEPUtilityHeadAlignment"};

// The manual alignment (the model's default: align the print head by hand):
// each page printed from its guide, its values typed into the value sheet
// and sent; the printer gets each page's print and one framed line per
// value, the page's number and the column's name before it.
TEST_F(Model405Utility, AManualAlignmentSendsTheTypedValuesOfEachPage) {
  const std::size_t from = mark();
  Acts acts = kHeadAlignment;
  acts.insert(acts.end(), {"click zep_okButton", "idle",                           // page 1
                           "enter zep_inputField0 -2", "click zep_okButton", "idle",  // its values
                           "click zep_okButton", "idle",                           // page 2
                           "enter zep_inputField0 3", "click zep_okButton", "idle"});
  const auto result = runOnQueue(acts);
  ASSERT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
  const auto lines = framedLinesSince(from);
  const std::string seen = testing::PrintToString(lines);
  const std::vector<std::string> expected = {
      "\"TESTPRINT=ALIGNMANUAL,GEN,PAGE1\" request=ZEPUtilityHeadAlignment",
      "\"ALIGNVALUE=1A-2\" request=ZEPUtilitySetHeadAlignment",
      "\"ALIGNVALUE=1B+0\" request=ZEPUtilitySetHeadAlignment",
      "\"ALIGNVALUE=1C+0\" request=ZEPUtilitySetHeadAlignment",
      "\"TESTPRINT=ALIGNMANUAL,GEN,PAGE2\" request=ZEPUtilityHeadAlignment",
      "\"ALIGNVALUE=2D+3\" request=ZEPUtilitySetHeadAlignment",
      "\"ALIGNVALUE=2E+0\" request=ZEPUtilitySetHeadAlignment"};
  for (const std::string& line : expected) EXPECT_TRUE(holds(lines, line)) << line << " in " << seen;
  // Page 1's values reach the printer before page 2 is printed.
  const auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at(expected[1]), at(expected[4])) << seen;
}

// With "align the print head by hand" turned off in the Custom Settings
// panel, the head alignment is the automatic one: one page, printed and
// read by the printer itself, without a value sheet.
TEST_F(Model405Utility, WithoutAlignmentByHandTheAlignmentIsTheAutomaticPrint) {
  const auto custom = runOnQueue({"choose zep_popUpButton Custom Settings", "idle",
                                  "click ZEPUtilitySetAlignHeadsManually", "click Send",
                                  "click zep_okButton", "idle"});
  ASSERT_EQ(custom.exitStatus, 0) << custom.err << chain_->diagnostics();

  const std::size_t from = mark();
  Acts acts = kHeadAlignment;
  acts.insert(acts.end(), {"click zep_okButton", "idle"});
  const auto result = run({"--queue", kQueue, "--do", acts[0], "--do", acts[1], "--do", acts[2],
                           "--do", acts[3], "--dump"});
  ASSERT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
  const auto lines = framedLinesSince(from);
  EXPECT_TRUE(holds(lines, "\"TESTPRINT=ALIGNAUTO,GEN,PAGE1\" request=ZEPUtilityHeadAlignment"))
      << testing::PrintToString(lines);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("ALIGNVALUE="), std::string::npos) << "no values: " << line;
  EXPECT_EQ(result.out.find("zep_inputField"), std::string::npos) << "no value sheet: " << result.out;

  // Back to the manual alignment for the other tests of this queue.
  const auto back = runOnQueue({"choose zep_popUpButton Custom Settings", "idle",
                                "click ZEPUtilitySetAlignHeadsManually", "click Send",
                                "click zep_okButton", "idle"});
  EXPECT_EQ(back.exitStatus, 0) << back.err;
}

// The master setup's manual alignment (launch request UMNR): the window
// opens on the test print, each page is printed from its guide and its
// values sent, and after the last page's values the window closes.
TEST_F(Model405Utility, TheManualMasterSetupRunsEveryPageAndClosesTheWindow) {
  const std::size_t from = mark();
  const std::string uri = chain_->printer().deviceURI("usb");
  const auto result =
      run({"--master-setup", uri, "UMNR", "--do", "click zep_okButton", "--do", "idle",  // page 1
           "--do", "enter zep_inputField1 2", "--do", "click zep_okButton", "--do", "idle",
           "--do", "click zep_okButton", "--do", "idle",  // page 2
           "--do", "click zep_okButton", "--do", "idle", "--dump"},
          false);  // no window is left to draw
  ASSERT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
  const auto lines = framedLinesSince(from);
  const std::string seen = testing::PrintToString(lines);
  for (const char* line :
       {"\"TESTPRINT=ALIGNMANUAL,GEN,PAGE1\" request=ZEPUtilityHeadAlignment",
        "\"ALIGNVALUE=1B+2\" request=ZEPUtilitySetHeadAlignment",
        "\"TESTPRINT=ALIGNMANUAL,GEN,PAGE2\" request=ZEPUtilityHeadAlignment",
        "\"ALIGNVALUE=2D+0\" request=ZEPUtilitySetHeadAlignment"})
    EXPECT_TRUE(holds(lines, line)) << line << " in " << seen;
  // The last page's values closed the window.
  EXPECT_EQ(result.out.find("main window:"), std::string::npos) << result.out;
}

// The roller cleaning: the one-sheet guide of the model's sheet feeder, then
// the framed roller cleaning; the platen cleaning after its guide.
TEST_F(Model405Utility, TheRollerAndPlatenCleaningsReachThePrinterAfterTheirGuides) {
  const auto shown = run({"--queue", kQueue, "--do", "click ZEPUtilityRollerCleaning", "--dump"});
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  EXPECT_NE(shown.out.find("Load one sheet of plain A4 paper in the sheet feeder."),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("Click Clean to feed the sheet past the rollers."), std::string::npos)
      << shown.out;

  const struct {
    const char* button;
    const char* line;
  } cleanings[] = {
      {"ZEPUtilityRollerCleaning", "\"ROLLERCLEAN=GEN\" request=ZEPUtilityRollerCleaning"},
      {"ZEPUtilityPlatenCleaning", "\"PLATENCLEAN=GEN\" request=ZEPUtilityPlatenCleaning"},
  };
  for (const auto& c : cleanings) {
    SCOPED_TRACE(c.button);
    const std::size_t from = mark();
    const auto result =
        runOnQueue({std::string("click ") + c.button, "click zep_okButton", "idle"});
    ASSERT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
    const auto lines = framedLinesSince(from);
    EXPECT_TRUE(holds(lines, c.line)) << testing::PrintToString(lines);
  }
}

// The Custom Settings panel, applied, sends every setting it shows as the
// framed lines of the printer's command table: the automatic power off of
// the model's own choices (up to 8 hours), the drying level as the panel
// read it from the printer (its 2), the paper gap, and the media detection
// (on by the model's default) unticked.
TEST_F(Model405Utility, TheCustomSettingsReachThePrinterAsFramedLines) {
  const std::size_t from = mark();
  const auto result = runOnQueue({"choose zep_popUpButton Custom Settings", "idle",
                                  "choose ZEPUtilitySetAutoPowerOff 8 hours",
                                  "click ZEPUtilitySetMediaDetection", "click Send",
                                  "click zep_okButton", "idle"});
  ASSERT_EQ(result.exitStatus, 0) << result.err << chain_->diagnostics();
  const auto lines = framedLinesSince(from);
  const std::string seen = testing::PrintToString(lines);
  for (const char* line : {"\"POWEROFF=480\" request=ZEPUtilitySetAutoPowerOff",
                           "\"DRYLEVEL=2\" request=ZEPUtilitySetDryLevel",
                           "\"MEDIADETECT=OFF\" request=ZEPUtilitySetMediaDetection"})
    EXPECT_TRUE(holds(lines, line)) << line << " in " << seen;
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.starts_with("\"PAPERGAP="); }),
            lines.end())
      << seen;
  EXPECT_EQ(setting("B"), "OK 480");
}

// The quiet-mode line of a cleaning job's framed lines when it comes before
// the platen cleaning's own line; what was read otherwise.
std::string quietLineBeforeTheCleaning(const std::vector<std::string>& lines) {
  const auto cleaning = std::find(lines.begin(), lines.end(),
                                  "\"PLATENCLEAN=GEN\" request=ZEPUtilityPlatenCleaning");
  const auto quiet = std::find_if(lines.begin(), cleaning, [](const std::string& line) {
    return line.starts_with("\"SETSILENT=");
  });
  if (cleaning == lines.end() || quiet == cleaning)
    return "no quiet line before the cleaning in " + testing::PrintToString(lines);
  return *quiet;
}

// A cleaning's job carries the queue's stored quiet mode before the
// cleaning line (the framed stream's silent block from the queue's PPD):
// quiet off while the PPD stores no mode, and the stored mode once the Quiet
// Mode panel has set one, so a cleaning never undoes the person's choice.
TEST_F(Model405Utility, ACleaningCarriesTheQuietModeTheQueueStores) {
  const Acts cleaning = {"click ZEPUtilityPlatenCleaning", "click zep_okButton", "idle"};
  const std::string ppdPath = chain_->cupsd().storedPpdPath(kQueue);
  ASSERT_EQ(suitetest::readTextFile(ppdPath).find("*KLVQUTILSilentMode:"), std::string::npos)
      << "the queue starts without a stored quiet mode";
  std::size_t from = mark();
  auto result = runOnQueue(cleaning);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(quietLineBeforeTheCleaning(framedLinesSince(from)), "\"SETSILENT=OFF\"");
  EXPECT_EQ(setting("J"), "OK 0");

  result = runOnQueue({"choose zep_popUpButton Quiet Mode", "idle",
                       "select ZEPUtilitySetSilentMode 1", "click Send", "click zep_okButton",
                       "idle"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(setting("J"), "OK 1");
  EXPECT_NE(suitetest::readTextFile(ppdPath).find("*KLVQUTILSilentMode: 2"), std::string::npos);

  from = mark();
  result = runOnQueue(cleaning);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(quietLineBeforeTheCleaning(framedLinesSince(from)), "\"SETSILENT=ON\"");
  EXPECT_EQ(setting("J"), "OK 1") << "the cleaning kept quiet mode on";

  // Quiet mode off again for the other tests of this printer.
  result = runOnQueue({"choose zep_popUpButton Quiet Mode", "idle",
                       "select ZEPUtilitySetSilentMode 0", "click Send", "click zep_okButton",
                       "idle"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
}

}  // namespace
