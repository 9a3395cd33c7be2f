// The utility on every sample model and both maintenance paths, as a person
// uses it: the installed Caretaker, run alone with its acts on an X server
// of the test's own (Xvfb), against one private scheduler with a simulated
// printer of each sample model (611, 650, 352, 405, 462). Each printer sits
// behind two queues: one made with "lpadmin -m kelvo-queuesetup:///<model>"
// (the command-job path) and one of another driver (the same PPD under
// another PC file name: the direct path, the plug-in's own link).
//
// The table has one row per model and path. For every function the model's
// list shows, the row checks the utility against the printer:
// - reads: the values the panels show equal the printer's, taken from the
//   model's scenario file (ink levels and waste per ink, the feeders and
//   their media, the battery on the command-job path; the plug-in of the
//   direct path reads none) or set at the printer (quiet mode);
// - actions: the printer's log holds the command (a cleaning, a nozzle
//   check, the quiet mode set from its panel);
// - a printer stopped mid-cleaning: the window's sheet says the printer
//   does not answer within the bound (the command filter's give-up time,
//   shortened here, or the plug-in's), and `lpstat -o` shows no job left;
//   the printer, resumed, does not clean;
// - a function the model's list lacks is not offered in the window.
//
// The rows of one model share its printer, so they run one after the
// other; the models run side by side.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "caretaker_on_xvfb.h"
#include "ink_tank_dump.h"
#include "sample_queues.h"
#include "platform/core/plist.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Acts = std::vector<std::string>;
using Names = std::map<std::string, std::string>;
using caretakertest::linesOf;
using caretakertest::tanksOf;

// The command filter gives a silent printer up once it has not answered
// for this long (its KELVO_PRINTER_GIVE_UP_SECONDS), counted from its last
// answer; the plug-in's bound is a minute after its last status read.
// Longer than the half minute the printer manager takes to call the link
// lost, so that a give-up counted from then on misses the bound.
constexpr int kGiveUpSeconds = 40;
// How long the window may take to show that the printer does not answer:
// either bound with room for the job's start and the window's status read.
constexpr const char* kCommandPathBound = "60";
constexpr const char* kDirectPathBound = "100";

constexpr const char* kNotResponding = "The printer is not responding.";
const std::string kGivenUp = "The printer did not answer for " + std::to_string(kGiveUpSeconds) +
                             " seconds; the request was given up.";

using caretakertest::Path;
using caretakertest::queueOf;

// A feeder as the Media Information panel shows it: its name in the list
// and, selected, its paper size, media and what is left.
struct Feeder {
  const char* name;
  const char* size;
  const char* media;
  const char* remaining;
};

enum class Quiet {
  NotListed,   // the model's list has no quiet mode panel
  ReadAndSet,  // the panel shows the printer's mode and sets it
  // Its list gives the panel no layout type: the panel shows the choice
  // stored for the queue, never asking the printer, and sets it.
  SetOnly,
};

enum class Battery {
  NotListed,    // the model's list has no battery panel
  FromPrinter,  // the panel shows the printer's battery
  // The panel is offered, but the path reads no battery (the plug-in has
  // none): no charge is drawn, and the panel keeps its explanation.
  NoneOnThisPath,
};

using Functions = std::vector<std::string>;

struct SampleModel {
  int number;
  const char* scenario;
  const char* address;  // the simulated printer's loopback address
  // The model list's names of its inks by the printer's colour, and of its
  // waste inks by the tank model (none: the list has no waste ink).
  Names inks;
  Names waste;
  // The functions of its Cleaning and Test Print panels (the buttons
  // "ZEPUtility<function>"); the others of kCleanings and kTestPrints are
  // not offered.
  Functions cleanings;
  Functions testPrints;
  bool framedText = false;  // its commands are framed text, not XML documents
};

const Functions kCleanings = {"Cleaning",       "DeepCleaning",   "SystemCleaning",
                              "RollerCleaning", "PlatenCleaning", "SheetCleaning"};
const Functions kTestPrints = {"NozzleCheck", "HeadAlignment", "FeedAdjustment", "InkQuality"};

const Names kCMYK = {{"C", "Cyan"}, {"M", "Magenta"}, {"Y", "Yellow"}, {"K", "Black"}};
const Names kMaintenanceBox = {{"WT-01", "Maintenance Box"}};

// clang-format off
const SampleModel kModels[] = {
    {611, CARETAKER_SIM_SCENARIO_611, nullptr /* the chain's first */, kCMYK, kMaintenanceBox,
     {"Cleaning", "DeepCleaning"}, {"NozzleCheck", "HeadAlignment", "FeedAdjustment"}},
    {650, CARETAKER_SIM_SCENARIO_650, "127.0.0.2",
     {{"C", "Cyan"}, {"M", "Magenta"}, {"Y", "Yellow"}, {"PK", "Photo Black"}, {"MK", "Matte Black"}}, {},
     {"Cleaning", "RollerCleaning", "PlatenCleaning", "SheetCleaning"},
     {"NozzleCheck", "InkQuality", "HeadAlignment"}},
    {352, CARETAKER_SIM_SCENARIO_352, "127.0.0.3", kCMYK, {},
     {"Cleaning", "DeepCleaning", "SystemCleaning"}, {"NozzleCheck", "HeadAlignment"}},
    {405, CARETAKER_SIM_SCENARIO_405, "127.0.0.4", kCMYK, kMaintenanceBox,
     {"Cleaning", "DeepCleaning", "SystemCleaning", "RollerCleaning", "PlatenCleaning"},
     {"NozzleCheck", "HeadAlignment"}, /*framedText=*/true},
    {462, CARETAKER_SIM_SCENARIO_462, "127.0.0.5", kCMYK, {},
     {"Cleaning"}, {"NozzleCheck", "HeadAlignment"}},
};
// clang-format on

// Feeders worked out by hand from the scenarios and the models' media data:
// a length in 1/100000 m (4,500,000: 45 m), "Unknown" where the printer
// does not detect it; the glossy roll's TOLM ID names "Sample Glossy Roll",
// the matte one "Matte Paper"; a roll 61000/100 = 610 mm wide has no sheet
// size.
const std::vector<Feeder> k611Feeders = {{"Sheet Feeder", "A4", "Plain Paper", "Unknown"},
                                         {"Upper Roll", "610mm", "Sample Glossy Roll", "45m"}};
const std::vector<Feeder> k650Feeders = {{"Upper Roll", "610mm", "Sample Glossy Roll", "45m"},
                                         {"Lower Roll", "610mm", "Matte Paper", "Unknown"}};
const std::vector<Feeder> kNoMediaPanel = {};

// The printer's log lines.
constexpr const char* kXMLCleaningDone = "ev=op-end op=Cleaning result=OK";
constexpr const char* kXMLNozzleCheck = "op=TestPrint";
constexpr const char* kFramedNozzleCheck = "ev=qkl-line text=\"TESTPRINT=NOZZLE,GEN\"";
constexpr const char* kXMLStartJob = "ev=xml op=StartJob";
constexpr const char* kFramedBegin = "ev=qkl-begin";

struct Row {
  int model;
  Path path;
  std::vector<Feeder> feeders;  // Media Information; none: not offered
  Quiet quietMode;
  Battery battery;
  Acts nozzleCheck;                  // the acts after the Test Print panel's button
  const char* nozzleCheckAtPrinter;  // its line in the printer's log
  const char* stopAfter;             // the printer stops itself mid-cleaning at this log line
  const char* lacks;                 // in words, what the model's list does not offer
};

const Acts kGuidedCheck = {"click zep_okButton", "idle 120"};
const Acts kMediaSheetCheck = {"idle 120", "select zep_matrix Upper Roll", "click zep_okButton",
                               "idle 120"};

// clang-format off
const Row kRows[] = {
  // model path              media          quiet              battery              nozzle check                         stopped after   lacks
  {611, Path::CommandJobs, k611Feeders,   Quiet::ReadAndSet,  Battery::NotListed,   kMediaSheetCheck, kXMLNozzleCheck,    kXMLStartJob,   "battery"},
  {611, Path::Direct,      k611Feeders,   Quiet::ReadAndSet,  Battery::NotListed,   kMediaSheetCheck, kXMLNozzleCheck,    kXMLStartJob,   "battery"},
  {650, Path::CommandJobs, k650Feeders,   Quiet::ReadAndSet,  Battery::NotListed,   kGuidedCheck,     kXMLNozzleCheck,    kXMLStartJob,   "battery"},
  {650, Path::Direct,      k650Feeders,   Quiet::ReadAndSet,  Battery::NotListed,   kGuidedCheck,     kXMLNozzleCheck,    kXMLStartJob,   "battery"},
  {352, Path::CommandJobs, kNoMediaPanel, Quiet::SetOnly,     Battery::NotListed,   kGuidedCheck,     kXMLNozzleCheck,    kXMLStartJob,   "media information, battery"},
  {352, Path::Direct,      kNoMediaPanel, Quiet::SetOnly,     Battery::NotListed,   kGuidedCheck,     kXMLNozzleCheck,    kXMLStartJob,   "media information, battery"},
  {405, Path::CommandJobs, kNoMediaPanel, Quiet::ReadAndSet,  Battery::NotListed,   kGuidedCheck,     kFramedNozzleCheck, kFramedBegin,   "media information, battery"},
  {405, Path::Direct,      kNoMediaPanel, Quiet::ReadAndSet,  Battery::NotListed,   kGuidedCheck,     kFramedNozzleCheck, kFramedBegin,   "media information, battery"},
  {462, Path::CommandJobs, kNoMediaPanel, Quiet::NotListed,   Battery::FromPrinter, kGuidedCheck,     kXMLNozzleCheck,    kXMLStartJob,   "media information, quiet mode"},
  {462, Path::Direct,      kNoMediaPanel, Quiet::NotListed,   Battery::NoneOnThisPath, kGuidedCheck,  kXMLNozzleCheck,    kXMLStartJob,   "media information, quiet mode"},
};
// clang-format on

std::string nameOf(const Row& row) {
  return "model " + std::to_string(row.model) +
         (row.path == Path::Direct ? ", direct control" : ", command jobs");
}

// The battery panel's charge bar height for a level (8 points below 40 %,
// 32 up to 69 %, 56 up to 99 %, 80 when full).
int batteryBarHeight(long long level) {
  if (level >= 100) return 80;
  if (level >= 70) return 56;
  if (level >= 40) return 32;
  return 8;
}

// Whether a line of the dump that holds this piece is of a view that is
// not hidden.
bool shownLine(const std::string& dump, const std::string& piece) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.find(piece) != std::string::npos && line.find("hidden=true") == std::string::npos)
      return true;
  return false;
}

// Whether a view of the dump that is not hidden shows this text.
bool showsText(const std::string& dump, const std::string& text) {
  return shownLine(dump, "\"" + text + "\"");
}

// The titles of the window's function pop-up, as the dump lists its items.
std::vector<std::string> offeredPanels(const std::string& dump) {
  std::vector<std::string> titles;
  std::istringstream in(dump);
  std::string line;
  std::size_t indent = std::string::npos;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (indent == std::string::npos) {
      if (line.find("#zep_popUpButton ") != std::string::npos) indent = start;
      continue;
    }
    if (start == std::string::npos || start <= indent || line.compare(start, 3, "- \"") != 0) break;
    titles.push_back(line.substr(start + 3, line.find('"', start + 3) - start - 3));
  }
  return titles;
}

// Whether the dump has a view of this identifier that is not hidden.
bool showsView(const std::string& dump, const std::string& identifier) {
  return shownLine(dump, " #" + identifier + " ");
}

// The panel offers the model's functions of a kind and no other.
void expectFunctions(const std::string& dump, const Functions& all, const Functions& offered) {
  for (const std::string& function : all)
    EXPECT_EQ(showsView(dump, "ZEPUtility" + function),
              std::find(offered.begin(), offered.end(), function) != offered.end())
        << function << " in " << dump;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Rows of the picture holding the battery bar's green (37, 130, 0).
int greenRows(const fs::path& picture) {
  const QImage image(QString::fromStdString(picture.string()));
  int rows = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(37, 130, 0)) {
        ++rows;
        break;
      }
  return rows;
}

class SampleMatrix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new suitetest::XvfbDisplay("1280x1024x24");
    chain_ = new suitetest::SimPrinterQueue();
    ppdRoot_ = new suitetest::TempRoot("caretaker-matrix-ppd");
    std::vector<caretakertest::SampleModel> printed;
    for (const SampleModel& model : kModels)
      printed.push_back({model.number, model.scenario, model.address});
    ASSERT_NO_FATAL_FAILURE(caretakertest::startSampleQueues(
        *chain_, ppdRoot_->path(), printed,
        {{"KELVO_PRINTER_GIVE_UP_SECONDS", std::to_string(kGiveUpSeconds)}}, printers_));
  }
  static void TearDownTestSuite() {
    for (const auto& [number, printer] : printers_) ::kill(printer->pid(), SIGCONT);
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

  // The installed Caretaker on the queue's window, run alone to its end on
  // the test's X server with the acts, then its dump and, when asked, a
  // picture of the front window; a home of the model's own.
  static suitetest::ProcessResult caretaker(const std::string& queue, const fs::path& home,
                                            const Acts& acts, const fs::path& picture = {}) {
    std::vector<std::string> argv{
        (chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker")
            .string(),
        "--queue", queue};
    for (const std::string& act : acts) argv.insert(argv.end(), {"--do", act});
    argv.push_back("--dump");
    if (!picture.empty()) argv.insert(argv.end(), {"--screenshot", picture.string()});
    return suitetest::runProcess(
        argv, {.environment = caretakertest::caretakerOnXvfbEnvironment(*chain_, home, *display_),
               .timeLimit = 300s});
  }

  // The rows of one model, one after the other: the reads of both paths
  // first, while the printer holds its scenario's values (a cleaning uses
  // ink), then each row's actions and its stopped printer.
  static void checkModel(const SampleModel& model) {
    suitetest::TempRoot home("caretaker-matrix-" + std::to_string(model.number));
    for (const Row& row : kRows) {
      if (row.model != model.number) continue;
      SCOPED_TRACE(nameOf(row));
      checkReads(model, row, home.path());
    }
    for (const Row& row : kRows) {
      if (row.model != model.number) continue;
      SCOPED_TRACE(nameOf(row));
      checkActions(model, row, home.path());
      checkStoppedPrinter(model, row, home.path());
    }
  }

  static void checkReads(const SampleModel& model, const Row& row, const fs::path& home);
  static void checkInkLevels(const SampleModel& model, const Row& row, const fs::path& home,
                             const platform::Value& scenario);
  static void checkFeeders(const Row& row, const fs::path& home);
  static void checkQuietMode(const Row& row, const fs::path& home);
  static void checkBattery(const Row& row, const fs::path& home, const platform::Value& scenario);
  static void checkActions(const SampleModel& model, const Row& row, const fs::path& home);
  static void checkStoppedPrinter(const SampleModel& model, const Row& row, const fs::path& home);

  static suitetest::XvfbDisplay* display_;
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
  static std::map<int, suitetest::SimPrinter*> printers_;
};
suitetest::XvfbDisplay* SampleMatrix::display_ = nullptr;
suitetest::SimPrinterQueue* SampleMatrix::chain_ = nullptr;
suitetest::TempRoot* SampleMatrix::ppdRoot_ = nullptr;
std::map<int, suitetest::SimPrinter*> SampleMatrix::printers_;

void SampleMatrix::checkReads(const SampleModel& model, const Row& row, const fs::path& home) {
  const auto scenario = platform::readPropertyListFile(model.scenario);
  ASSERT_TRUE(scenario.ok()) << scenario.message();
  // Each read on its own, so that one failing leaves the others checked.
  checkInkLevels(model, row, home, *scenario);
  if (!row.feeders.empty()) checkFeeders(row, home);
  if (row.quietMode == Quiet::ReadAndSet) checkQuietMode(row, home);
  if (row.battery != Battery::NotListed) checkBattery(row, home, *scenario);
}

// Ink levels and waste, and which panels the window offers.
void SampleMatrix::checkInkLevels(const SampleModel& model, const Row& row, const fs::path& home,
                                  const platform::Value& scenario) {
  const auto inks = caretaker(queueOf(row.model, row.path), home,
                              {"choose zep_popUpButton Ink Levels", "idle 120"});
  ASSERT_EQ(inks.exitStatus, 0) << inks.err << chain_->diagnostics();
  const auto offered = offeredPanels(inks.out);
  EXPECT_TRUE(contains(offered, "Ink Levels")) << inks.out;
  EXPECT_EQ(contains(offered, "Media Information"), !row.feeders.empty()) << row.lacks;
  EXPECT_EQ(contains(offered, "Quiet Mode"), row.quietMode != Quiet::NotListed) << row.lacks;
  EXPECT_EQ(contains(offered, "Battery"), row.battery != Battery::NotListed) << row.lacks;
  const auto tanks = linesOf(inks.out, "InkLevelView");
  ASSERT_EQ(tanks.size(), model.waste.empty() ? 1u : 2u) << inks.out;
  EXPECT_NE(tanks[0].find(tanksOf(scenario["Inks"], model.inks, "Color")), std::string::npos)
      << tanks[0];
  if (!model.waste.empty()) {
    EXPECT_NE(tanks[1].find(tanksOf(scenario["WasteInks"], model.waste, "Model")),
              std::string::npos)
        << tanks[1];
  }
}

// The feeders: every one listed, the first selected with its media.
void SampleMatrix::checkFeeders(const Row& row, const fs::path& home) {
  const auto media = caretaker(queueOf(row.model, row.path), home,
                               {"choose zep_popUpButton Media Information", "idle 120"});
  ASSERT_EQ(media.exitStatus, 0) << media.err << chain_->diagnostics();
  for (const Feeder& feeder : row.feeders)
    EXPECT_TRUE(showsText(media.out, feeder.name)) << feeder.name << " in " << media.out;
  const Feeder& first = row.feeders.front();
  for (const char* text : {first.size, first.media, first.remaining})
    EXPECT_TRUE(showsText(media.out, text)) << text << " in " << media.out;
}

// Quiet mode: the printer's setting (J 1, on) is the one the panel shows.
void SampleMatrix::checkQuietMode(const Row& row, const fs::path& home) {
  ASSERT_TRUE(printers_.at(row.model)->ctl("SET setting.J 1").ok());
  const auto quiet = caretaker(queueOf(row.model, row.path), home,
                               {"choose zep_popUpButton Quiet Mode", "idle 120"});
  ASSERT_EQ(quiet.exitStatus, 0) << quiet.err << chain_->diagnostics();
  bool on = false;
  for (const std::string& line : linesOf(quiet.out, "Matrix"))
    if (line.find("#ZEPUtilitySetSilentMode ") != std::string::npos)
      on = std::regex_search(line, std::regex("\\{\"title\":\"On\"[^}]*\"state\":1[,}]"));
  EXPECT_TRUE(on) << quiet.out;
}

// The battery: the scenario's charge as the panel's bar, titled; or, on a
// path that reads no battery, no bar and no title, the explanation kept
// and never the no-battery message (nothing says the printer has none).
void SampleMatrix::checkBattery(const Row& row, const fs::path& home,
                                const platform::Value& scenario) {
  const std::string queue = queueOf(row.model, row.path);
  const fs::path picture = home / (queue + "-battery.png");
  const auto battery =
      caretaker(queue, home, {"choose zep_popUpButton Battery", "idle 120"}, picture);
  ASSERT_EQ(battery.exitStatus, 0) << battery.err << chain_->diagnostics();
  const platform::Dictionary* given = scenario["Battery"].asDictionary();
  const platform::Value* level = given != nullptr ? given->find("Level") : nullptr;
  ASSERT_NE(level, nullptr) << "the scenario gives the printer no battery";
  const bool read = row.battery == Battery::FromPrinter;
  EXPECT_EQ(greenRows(picture), read ? batteryBarHeight(level->asInteger()->asSigned()) : 0);
  EXPECT_EQ(showsText(battery.out, "Battery Charge"), read) << battery.out;
  EXPECT_TRUE(showsText(
      battery.out, "Shows the charge of the printer's battery. Click Update to read it again."))
      << battery.out;
  EXPECT_FALSE(
      showsText(battery.out, "The printer runs on its power adapter: no battery is in use."))
      << battery.out;
}

void SampleMatrix::checkActions(const SampleModel& model, const Row& row, const fs::path& home) {
  const std::string queue = queueOf(row.model, row.path);
  suitetest::SimPrinter& printer = *printers_.at(row.model);

  ASSERT_TRUE(printer.mark("cleaning-" + queue).ok());
  const auto cleaning =
      caretaker(queue, home, {"click ZEPUtilityCleaning", "click zep_okButton", "idle 120"});
  EXPECT_EQ(cleaning.exitStatus, 0) << cleaning.err << chain_->diagnostics();
  expectFunctions(cleaning.out, kCleanings, model.cleanings);
  const auto cleaned = printer.waitFor(kXMLCleaningDone, 60s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message() << "\n" << cleaning.err << chain_->diagnostics();

  ASSERT_TRUE(printer.mark("nozzle-check-" + queue).ok());
  Acts acts = {"choose zep_popUpButton Test Print", "click ZEPUtilityNozzleCheck"};
  acts.insert(acts.end(), row.nozzleCheck.begin(), row.nozzleCheck.end());
  const auto check = caretaker(queue, home, acts);
  EXPECT_EQ(check.exitStatus, 0) << check.err << chain_->diagnostics();
  expectFunctions(check.out, kTestPrints, model.testPrints);
  const auto printed = printer.waitFor(row.nozzleCheckAtPrinter, 60s);
  EXPECT_TRUE(printed.ok()) << printed.message() << "\n" << check.err << chain_->diagnostics();

  // Quiet mode set off from its panel, the printer's mode on before.
  if (row.quietMode != Quiet::NotListed) {
    ASSERT_TRUE(printer.ctl("SET setting.J 1").ok());
    const auto quiet = caretaker(
        queue, home,
        {"choose zep_popUpButton Quiet Mode", "idle 120", "select ZEPUtilitySetSilentMode 0",
         "click Send", "click zep_okButton", "idle 120"});
    EXPECT_EQ(quiet.exitStatus, 0) << quiet.err << chain_->diagnostics();
    const auto mode = printer.ctl("GET setting.J");
    EXPECT_TRUE(mode.ok() && *mode == "OK 0") << (mode.ok() ? *mode : mode.message());
  }
}

// The jobs of the queue not yet ended.
std::vector<int> activeJobs(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(jobs[i].id);
  cupsFreeJobs(count, jobs);
  return ids;
}

void SampleMatrix::checkStoppedPrinter(const SampleModel& model, const Row& row,
                                       const fs::path& home) {
  const std::string queue = queueOf(row.model, row.path);
  suitetest::SimPrinter& printer = *printers_.at(row.model);
  const bool direct = row.path == Path::Direct;
  ASSERT_TRUE(printer.mark("stopped-" + queue).ok());

  // The window waits, within the bound, for its sheet to say the printer
  // does not answer: the plug-in's words, or the command filter's.
  const std::string waitForSheet =
      direct ? std::string("wait zep_messageField ") + kDirectPathBound + " " + kNotResponding
             : std::string("wait zep_button ") + kCommandPathBound + " OK";
  // The printer stops itself once it has logged the row's event (and sent
  // what it had queued by then): a test that stopped it on seeing the
  // event raced it, and a busy machine's printer could have run the short
  // cleaning and ended its job by then.
  ASSERT_TRUE(printer.ctl(std::string("STOPAT ") + row.stopAfter).ok());
  const suitetest::ProcessResult shown =
      caretaker(queue, home, {"click ZEPUtilityCleaning", "click zep_okButton", waitForSheet});
  EXPECT_EQ(shown.exitStatus, 0) << shown.err << chain_->diagnostics();
  EXPECT_NE(shown.out.find(direct ? kNotResponding : kGivenUp), std::string::npos) << shown.out;

  // No job is left, while the printer is still stopped: each ends, and
  // then the scheduler lists none.
  for (const int job : activeJobs(queue)) {
    const auto ended = chain_->cupsd().waitForJobState(
        job, {IPP_JSTATE_COMPLETED, IPP_JSTATE_CANCELED, IPP_JSTATE_ABORTED}, 60s);
    EXPECT_TRUE(ended.ok()) << "job " << job << ": " << ended.message();
  }
  const auto listed = suitetest::runProcess(
      {"lpstat", "-o", queue},
      {.environment = caretakertest::caretakerOnXvfbEnvironment(*chain_, home, *display_)});
  EXPECT_EQ(listed.exitStatus, 0) << listed.err;
  EXPECT_EQ(listed.out, "") << "jobs left";

  // Resumed, the printer finds the request's link gone. An XML printer
  // holds the request in a job, which it cancels, so a cleaning it had
  // begun never finishes. A framed-text printer has no job to cancel: a
  // line it had read before it stopped runs its course.
  ASSERT_EQ(::kill(printer.pid(), SIGCONT), 0);
  const auto stoppedAt = printer.waitFor("ev=stopped", 60s);
  ASSERT_TRUE(stoppedAt.ok()) << stoppedAt.message() << chain_->diagnostics();
  const auto started = printer.waitFor(row.stopAfter, 60s);
  ASSERT_TRUE(started.ok()) << started.message() << chain_->diagnostics();
  const std::string link = std::to_string(suitetest::SimPrinter::eventLink(*started));
  const auto dropped = printer.waitFor("link=" + link + " ev=link-", 60s);
  EXPECT_TRUE(dropped.ok()) << dropped.message() << chain_->diagnostics();
  if (model.framedText) return;
  const auto cancelled = printer.waitFor(" new=2 why=", 60s);
  EXPECT_TRUE(cancelled.ok()) << cancelled.message() << chain_->diagnostics();
  bool afterMark = false;
  for (const std::string& event : printer.events()) {
    if (event.find("ev=mark") != std::string::npos)
      afterMark = event.find("stopped-" + queue) != std::string::npos;
    if (afterMark) {
      EXPECT_EQ(event.find(kXMLCleaningDone), std::string::npos) << event;
    }
  }
}

TEST_F(SampleMatrix, EveryModelAndPathShowsThePrintersValuesAndReachesIt) {
  std::vector<std::future<void>> models;
  for (const SampleModel& model : kModels)
    models.push_back(std::async(std::launch::async, [&model] { checkModel(model); }));
  for (auto& done : models) done.get();
}

}  // namespace
