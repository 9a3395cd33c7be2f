// The media flows end to end: Servicekit2's direct-control receiver with the
// installed utility control plug-in (Devicelink2) fetching from the
// simulated model 611 behind a private scheduler, and the privileged helper
// stand-in saving what the update and the correction made. model-611.plist
// is a printer whose media database is newer than the installed one (the
// matte media changed, a canvas added): it serves both media's names, data
// and profiles. Real time, so labelled slow.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <regex>
#include <thread>

#include "media_update_test_support.h"
#include "platform/core/main_loop.h"
#include "platform/core/plist.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"
#include "printercore/ppdx.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/mediaupdate/media_update_keys.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/value_printer.h"
#include "suitetest/fixture_files.h"
#include "suitetest/privileged_helper.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace servicekit {
namespace {
namespace media_flows {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using mediaupdatetest::kCanvasTOLMID;
using mediaupdatetest::kMatteTOLMID;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using test::NotificationLog;

constexpr const char* kModelName = "KLV-S1000 Pro";
constexpr int kModelID = 611;
const fs::path kNewerDatabasePrinter = SERVICEKIT_SIM_SCENARIO_611;

// The lines of a PPD text that name the canvas as a media-type choice (its
// choice, its translations, presets and constraints; not its TOLM lines,
// whose keywords differ).
std::vector<std::string> canvasChoiceLines(const std::string& ppd) {
  static const std::regex kNamesCanvas("KLVQMediaType 18924766\\b");
  std::vector<std::string> lines;
  std::istringstream in(ppd);
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, kNamesCanvas)) lines.push_back(line);
  return lines;
}

// The printer with the newer database, changed by `change` and written to
// `file` (it serves the media files beside the sample).
platform::Result<fs::path> printerLike(const fs::path& file,
                                       const std::function<void(Dictionary&)>& change) {
  if (auto written = suitetest::writeScenarioCopy(kNewerDatabasePrinter, file, change); !written)
    return platform::Result<fs::path>::failure(written.message());
  return file;
}

class MediaFlowsUnderCupsd : public ::testing::Test {
 protected:
  // The chain for a printer of `scenario` (a chain started before goes
  // first). The client names the queue's PPD by the scheduler's ServerRoot,
  // as the helper checks it.
  void start(const fs::path& scenario = kNewerDatabasePrinter) {
    kit_.reset();
    serverRoot_.reset();
    chain_.reset();
    chain_ = std::make_unique<suitetest::SimPrinterQueue>();
    ASSERT_NO_FATAL_FAILURE(
        chain_->startPrinterAndScheduler(test::maintenanceChainOptions(scenario)));
    serverRoot_ = std::make_unique<suitetest::ScopedEnvironment>(
        "CUPS_SERVERROOT",
        chain_->cupsd().storedPpdPath("any").parent_path().parent_path().string());
    log_.setOnReceive([] { platform::MainLoop::main().post([] {}); });
  }
  suitetest::SimPrinterQueue& chain() { return *chain_; }

  void makeKit(const std::string& queue) {
    kit_ = Servicekit2::initWithQueName(queue, kModelID, 0);
    log_.attach(*kit_);
  }
  VQPrinterRequestReceiverPC2& receiver() { return kit_->receiver().zep_receiverPC2(); }

  // The helper stand-in as root with this test's root and install.
  void startHelper() {
    suitetest::PrivilegedHelperOptions options;
    options.program = PRIVHELPER_PROGRAM;
    options.environment = chain().childEnvironment();
    options.environment["KELVO_ROOT"] = root_.path().string();
    options.environment["CUPS_SERVERROOT"] = std::getenv("CUPS_SERVERROOT");
    auto helper = suitetest::PrivilegedHelper::start(options);
    ASSERT_TRUE(helper.ok()) << helper.message();
    helper_ = std::move(*helper);
  }

  // Runs the main loop (the helper's replies) until `done`.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = 120s) {
    return platform::MainLoop::main().runUntil(done, limit) ==
           platform::MainLoop::RunResult::ConditionMet;
  }
  // Runs the main loop until the printer logs `pattern` (after its mark).
  bool runUntilPrinterLogs(const std::string& pattern) {
    std::atomic<bool> seen = false;
    std::thread watcher([&] {
      seen = chain().printer().waitFor(pattern, 120s).ok();
      platform::MainLoop::main().post([] {});
    });
    runUntil([&] { return seen.load(); });
    watcher.join();
    return seen;
  }
  bool runUntilCode(int code) {
    return runUntil([&] {
      const auto codes = log_.codes();
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    });
  }
  // A media check to its end: whether the printer's database differs.
  bool checkFindsADifference() {
    log_.clear();
    EXPECT_TRUE(kit_->checkMediaUpdate());
    EXPECT_TRUE(log_.waitForCode(kZEPPMStatusEnded, 120s)) << chain().diagnostics();
    return kit_->isPopHeaderDifference();
  }
  // The progress of the update's own steps (the plug-in's statuses during
  // them carry a message).
  std::vector<float> stepProgress() const {
    std::vector<float> values;
    for (const Dictionary& status : log_.received()) {
      const Value& custom = status.get(ZEPPMStatusCustomInfo);
      if (test::statusCodeOf(status) == kZEPPMStatusProgress && !custom.isNull() &&
          !status.contains(ZEPUtilityStatusMessage))
        values.push_back(static_cast<float>(custom[ZEPPMStatusCustomInfo_Progress].doubleValue()));
    }
    return values;
  }
  void expectProgress(const std::vector<float>& expected) {
    const auto steps = stepProgress();
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4) << i;
  }

  // The scheduler's copy of a queue's PPD, fetched with libcups.
  fs::path schedulersPPD(const std::string& queue) {
    auto path = platform::copyPrinterPPDPath(queue);
    EXPECT_TRUE(path.ok()) << path.message();
    return path.ok() ? *path : fs::path();
  }
  // It opens with libcups and has no cupstestppd FAIL.
  void expectCupsAccepts(const fs::path& ppd) {
    EXPECT_TRUE(platform::ppd::open(ppd.c_str()))
        << platform::ppd::errorString(platform::ppd::lastError(nullptr));
    const auto check = chain().cupsd().checkPPD(ppd);
    EXPECT_EQ(check.out.find("**FAIL**"), std::string::npos) << check.out;
    EXPECT_EQ(check.exitStatus, 0) << check.out;
  }

  suitetest::TempRoot root_;
  std::unique_ptr<suitetest::SimPrinterQueue> chain_;
  std::unique_ptr<suitetest::ScopedEnvironment> serverRoot_;
  std::unique_ptr<suitetest::PrivilegedHelper> helper_;
  NotificationLog log_;
  std::shared_ptr<Servicekit2> kit_;
};

// The check compares the printer's media-database header with the PPD's.
// The queue setup tool writes the installed header into a PPD it generates
// from the model's name; in queue mode it takes the printer's header only
// when it has the installed one's date and another media area, and keeps the
// installed header for a printer whose database has another date. So:
//  - the newer database (2024-06-15 against the installed 2024-03-01)
//    differs from either PPD;
//  - a printer with the installed date and media area 2 (the installed
//    header has 1) differs from the generated PPD (same date, areas 1 and
//    2), and not from the queue-mode PPD, which carries its own header.
TEST_F(MediaFlowsUnderCupsd, TheCheckComparesThePrintersDatabaseWithThePPDs) {
  auto sameDate = platform::readPropertyListFile(
      suitetest::sourceRoot() /
      "data/install/QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources/"
      "pop-header.pop");
  ASSERT_TRUE(sameDate.ok()) << sameDate.message();
  ASSERT_EQ((*sameDate)["MediaArea"], Value(1));
  sameDate->asDictionary()->set("MediaArea", 2);
  auto header = platform::serializePropertyList(*sameDate, platform::PlistFormat::Binary);
  ASSERT_TRUE(header.ok()) << header.message();
  const auto sameDatePrinter =
      printerLike(root_.path() / "model-611-installed-date-area-2.plist",
                  [&](Dictionary& printer) { printer.set("PopHeader", *header); });
  ASSERT_TRUE(sameDatePrinter.ok()) << sameDatePrinter.message();

  struct Case {
    const char* printer;
    fs::path scenario;
    bool generatedDiffers;
    bool queueModeDiffers;
  };
  for (const Case& c : {Case{"newer database", kNewerDatabasePrinter, true, true},
                        Case{"installed date, media area 2", *sameDatePrinter, true, false}}) {
    SCOPED_TRACE(c.printer);
    // A printer and scheduler of their own for each case.
    ASSERT_NO_FATAL_FAILURE(start(c.scenario));
    ASSERT_NO_FATAL_FAILURE(chain().addGeneratedQueue("generated611", kModelName));
    ASSERT_NO_FATAL_FAILURE(chain().addGeneratedQueue("queuemode611", kModelName));
    const auto queueMode = chain().setUpQueueFromPrinter("queuemode611");
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;

    makeKit("generated611");
    ASSERT_TRUE(chain().printer().mark("check").ok());
    EXPECT_EQ(checkFindsADifference(), c.generatedDiffers);
    EXPECT_TRUE(chain().printer().waitFor("op=GetCapability", 5s).ok()) << chain().diagnostics();
    makeKit("queuemode611");
    EXPECT_EQ(checkFindsADifference(), c.queueModeDiffers);
  }
}

// The whole update: a queue the queue setup tool's driver program
// set up for the printer with the newer database is updated through
// Servicekit2, checked again, updated again with nothing new, then
// corrected after profiles went missing, each save by the helper stand-in.
TEST_F(MediaFlowsUnderCupsd, AnUpdateASecondUpdateAndACorrectionOfADriverQueue) {
  ASSERT_NO_FATAL_FAILURE(start());
  constexpr const char* kQueue = "update611";
  ASSERT_NO_FATAL_FAILURE(chain().addDriverQueue(kQueue, kModelID));
  ASSERT_NO_FATAL_FAILURE(startHelper());
  makeKit(kQueue);
  EXPECT_TRUE(checkFindsADifference());
  // The printer's header as the plug-in downloads it (its answer document).
  const std::optional<platform::Data> downloaded = receiver().popHeader();
  ASSERT_TRUE(downloaded);

  // The update, without the "en" media names (the tool writes none), with
  // the photo presets.
  log_.clear();
  ASSERT_TRUE(kit_->updateMediaWithInformation(
      Dictionary{{kOptionIsSupportPreset, true}, {kOptionIsSupportLocalizedENMedia, false}}));
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded)) << chain().diagnostics() << helper_->errorOutput();
  EXPECT_EQ(kit_->updateMediaResult(), 0u) << chain().diagnostics() << helper_->errorOutput();
  // The printer's six media, in its header's order: the matte (third) and
  // the canvas (sixth) are fetched, the other four are unchanged. Each walk
  // of the list starts at 1 done of 6 + 2 and counts each unchanged media
  // off the total: up to the matte 1 of 8 - 2 (16.7 %), up to the canvas,
  // the matte done, 2 of 8 - 4 (50 %), then nothing left to fetch, 3 of 4
  // (75 %), which is posted as 90 %, and 100 % once the helper has the PPD.
  ASSERT_NO_FATAL_FAILURE(expectProgress({100.0f / 6.0f, 50.0f, 90.0f, 100.0f}));

  const fs::path path = schedulersPPD(kQueue);
  ASSERT_FALSE(path.empty());
  expectCupsAccepts(path);
  const std::string updated = mediaupdatetest::fileText(path);
  // The canvas is a media-type choice under its 32-bit ID (the hash of its
  // TOLM ID), with its English name, and its French one in French.
  EXPECT_NE(updated.find("*KLVQMediaType 18924766/Kelvo Canvas: \"\"\n"), std::string::npos);
  EXPECT_EQ(mediaupdatetest::localizedChoiceText(path, "fr_FR.UTF-8", "KLVQMediaType", "18924766"),
            "Toile Kelvo");
  EXPECT_EQ(mediaupdatetest::localizedChoiceText(path, "C", "KLVQMediaType", "18924766"),
            "Kelvo Canvas");
  // The printer's database: the header the plug-in downloaded, its date,
  // the fetched media's data (the changed matte's and the canvas's), the
  // canvas's relation lines, the folder number.
  {
    platform::ppd::File ppd = platform::ppd::open(path.c_str());
    ASSERT_TRUE(ppd);
    std::optional<platform::Data> header;
    ASSERT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), false, &header, "KLVQPOP", nullptr), 0);
    EXPECT_EQ(header, downloaded);
    for (const char* fetched : {kMatteTOLMID, kCanvasTOLMID}) {
      std::optional<platform::Data> mdx;
      ASSERT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), true, &mdx, "KLVQMDX", fetched), 0)
          << fetched;
      const std::string shortID =
          std::string(fetched).substr(std::strlen("custom-media-type-kelvo-"));
      EXPECT_EQ(mdx,
                mediaupdatetest::fileBytes(mediaupdatetest::printerDatabase() / (shortID + ".mdx")))
          << fetched;
    }
  }
  for (const std::string& line :
       {std::string("*KLVQPrinterPOPDBTime: 20240615090000\n"),
        std::string("*KLVQMediaTypeTOLM 18924766: \"") + kCanvasTOLMID + "\"\n",
        std::string("*KLVQMediaTypeTOLM2 1000: \"18924766\"\n"),
        std::string("*KLVQMediaUpdateID: 1\n")})
    EXPECT_NE(updated.find(line), std::string::npos) << line;
  // The fetched profiles: stored by the helper in the update's own folder
  // below the installed profiles, byte for byte, named there by the PPD.
  const fs::path folder =
      chain().install().folder() / "QKPrinter/Resources/ICCProfiles/KLV-S1000_Pro1";
  for (const char* name : {"Sample611_Canvas.icc", "Sample611_Matte.icc"}) {
    const fs::path file = folder / name;
    EXPECT_NE(updated.find("./" + std::string(name) + ": \"" + file.string() + "\"\n"),
              std::string::npos)
        << name;
    EXPECT_EQ(mediaupdatetest::fileBytes(file),
              mediaupdatetest::fileBytes(mediaupdatetest::printerDatabase() / "icc" / name))
        << name;
  }
  EXPECT_FALSE(checkFindsADifference()) << "nothing new after the update";

  // A second update: nothing to fetch (1 of 6 + 2 - 6, 50 %, posted as
  // 90 %, then 100 %), the same media, blocks and profile lines.
  log_.clear();
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded)) << chain().diagnostics() << helper_->errorOutput();
  EXPECT_EQ(kit_->updateMediaResult(), 0u);
  ASSERT_NO_FATAL_FAILURE(expectProgress({90.0f, 100.0f}));
  const std::string again = mediaupdatetest::fileText(schedulersPPD(kQueue));
  for (std::string_view prefix : {"*KLVQMediaType", "*fr.KLVQMediaType", "*KLVQMDX", "*KLVQPOP",
                                  "*KLVQMediaTypeTOLM", "*cupsICCProfile"})
    EXPECT_EQ(mediaupdatetest::linesStartingWith(again, prefix),
              mediaupdatetest::linesStartingWith(updated, prefix))
        << prefix;

  // The correction: the canvas's profile is gone; the matte's left the
  // update's folder, but the model's own profile folder has one.
  fs::remove(folder / "Sample611_Canvas.icc");
  fs::remove(folder / "Sample611_Matte.icc");
  const Value question = kit_->correctMediaDictionary();
  EXPECT_EQ(question[kCorrectionICCOrderNumber], Value(0)) << "media remain";
  std::map<std::string, std::int64_t> orders;
  for (const Value& entry : *question[kCorrectionICCOrderArray].asArray())
    orders[entry[kICCOrderName].stringValue()] = entry[kICCOrderOrder].intValue();
  EXPECT_EQ(orders["Sample611_Canvas.icc"], kICCOrderRemoved);
  EXPECT_EQ(orders["Sample611_Matte.icc"], kICCOrderMoved);
  log_.clear();
  ASSERT_TRUE(chain().printer().mark("correction").ok());
  kit_->correctMediaWithCorrectMediaDictionary(Dictionary{
      {kCorrectionMediaArray, question[kCorrectionICCOrderArray]}, {kOptionIsSupportPreset, true}});
  // It ends with the maintenance command job through the command filter.
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded)) << chain().diagnostics() << helper_->errorOutput();
  EXPECT_EQ(kit_->correctMediaResult(), 0u) << chain().diagnostics() << helper_->errorOutput();
  EXPECT_EQ(kit_->printerHistoryActionAtIndex(0), "ZEPUtilityCorrectMedia")
      << "the maintenance job records no history of its own";
  const auto job = chain().cupsd().waitForJobState(
      kit_->receiver().zep_receiverCF2().utilityJobID(), {IPP_JSTATE_COMPLETED}, 60s);
  EXPECT_TRUE(job.ok()) << job.message() << chain().diagnostics();

  const fs::path correctedPath = schedulersPPD(kQueue);
  expectCupsAccepts(correctedPath);
  const std::string corrected = mediaupdatetest::fileText(correctedPath);
  EXPECT_EQ(canvasChoiceLines(corrected), std::vector<std::string>{})
      << "the canvas is no choice, translation, preset or constraint any more";
  EXPECT_EQ(corrected.find("Sample611_Canvas.icc"), std::string::npos);
  const fs::path moved = chain().install().folder() /
                         "QKPrinter/Resources/ICCProfiles/KLVS1000Pro.kelvoicc/Contents/Resources/"
                         "Sample611_Matte.icc";
  EXPECT_NE(corrected.find("./Sample611_Matte.icc: \"" + moved.string() + "\"\n"),
            std::string::npos);
  EXPECT_NE(corrected.find("*DefaultKLVQMediaType: 200\n"), std::string::npos);
}

// A printer that gives no header has no media to update: 128.
TEST_F(MediaFlowsUnderCupsd, AnUpdateWithoutThePrintersHeaderHasNoMediaToUpdate) {
  const auto withoutHeader = printerLike(root_.path() / "model-611-without-header.plist",
                                         [](Dictionary& printer) { printer.erase("PopHeader"); });
  ASSERT_TRUE(withoutHeader.ok()) << withoutHeader.message();
  ASSERT_NO_FATAL_FAILURE(start(*withoutHeader));
  ASSERT_NO_FATAL_FAILURE(chain().addGeneratedQueue("update611", kModelName));
  ASSERT_NO_FATAL_FAILURE(startHelper());
  makeKit("update611");
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded)) << chain().diagnostics();
  EXPECT_EQ(kit_->updateMediaResult(), 128u) << chain().diagnostics();
}

// A caller the helper refuses (another user, through the driver program)
// gets 1.
TEST_F(MediaFlowsUnderCupsd, AnUpdateByAnotherUserIsRefused) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(chain().addGeneratedQueue("update611", kModelName));
  ASSERT_NO_FATAL_FAILURE(startHelper());
  std::vector<std::string> command = {"setpriv",
                                      "--reuid=nobody",
                                      "--regid=nogroup",
                                      "--clear-groups",
                                      SERVICEKIT_TOOL,
                                      "--timeout",
                                      "60",
                                      "update611",
                                      "updateMedia"};
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain().childEnvironment()) options.environment[name] = value;
  options.environment["KELVO_ROOT"] = root_.path().string();
  options.environment["CUPS_SERVERROOT"] = std::getenv("CUPS_SERVERROOT");
  const auto run = suitetest::runProcess(command, options);
  EXPECT_NE(run.out.find("updateMediaResult: 1\n"), std::string::npos) << run.out << run.err;
}

// Without a helper the update gives up at once; with one, a cancel while the
// plug-in fetches ends it.
TEST_F(MediaFlowsUnderCupsd, AnUpdateEndsWithoutAHelperOrWhenCancelled) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(chain().addGeneratedQueue("update611", kModelName));
  makeKit("update611");
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilCode(kZEPPMStatusEnded));
  EXPECT_EQ(log_.codes(), (std::vector<int>{kZEPPMStatusStarted, kZEPPMStatusEnded}));
  EXPECT_EQ(kit_->updateMediaResult(), 0xFFFFu);

  ASSERT_NO_FATAL_FAILURE(startHelper());
  log_.clear();
  ASSERT_TRUE(chain().printer().mark("update").ok());
  ASSERT_TRUE(kit_->updateMedia());
  ASSERT_TRUE(runUntilPrinterLogs("op=StartResource")) << chain().diagnostics();
  kit_->cancelJob();
  receiver().waitForRelay();
  ASSERT_TRUE(runUntil([&] { return !receiver().zep_xpcHandler()->hasAuthorizationTimer(); }));
  EXPECT_NE(kit_->updateMediaResult(), 0u);
  const auto codes = log_.codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), kZEPPMStatusCancelled), codes.end());
}

}  // namespace media_flows
}  // namespace
}  // namespace servicekit
