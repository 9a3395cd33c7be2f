// The media update through the media setting panel, end to end: the
// panel's sheets on a window, the window's own Servicekit2, the simulated
// printer behind a private scheduler, and the privileged helper stand-in
// saving the queue's new PPD. Model 611's printer holds a newer media
// database than the installed one (the matte media changed, a canvas
// added, model-611.plist), so its queue is offered the update and ends
// with the canvas among its media types; model 650's printer holds the
// installed database, so its check ends in the up-to-date sheet; model
// 462 lists no media functions, so a launch's update request does
// nothing there. A caller outside the administrators' group is this test
// program run again as user nobody (setpriv), its panel on the queue the
// first run set up: the helper refuses it. Real time, so labelled slow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../../tests/test_bundle.h"
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/settings/MediaSettingViewController.h"
#include "caretaker/settings/media_views.h"
#include "platform/core/main_loop.h"
#include "platform/printing/printers.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"
#include "servicekit/servicekit_keys.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/privileged_helper.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"

namespace caretakertest {
namespace {
namespace media_update_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The installed English texts of the chain's sheets.
constexpr const char* kCheckText = "Check whether the printer holds newer media information?";
constexpr const char* kOfferText =
    "The printer holds newer media information. Update the print queue now?";
constexpr const char* kUpToDateText = "The media information of the print queue is up to date.";
constexpr const char* kFinishedText = "The media information has been updated.";
// The canvas the newer database adds, as a media-type choice of the PPD.
constexpr const char* kCanvasChoice = "*KLVQMediaType 18924766";
// Set in the run as another user: the queue its panel is on, and the
// socket of the first run's helper.
constexpr const char* kCallerQueueVariable = "CARETAKER_TEST_OTHER_CALLER_QUEUE";
constexpr const char* kCallerSocketVariable = "CARETAKER_TEST_OTHER_CALLER_HELPER";
// The user and group of that run: in no group but its own.
const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                            "--clear-groups"};

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MediaUpdateUnderCupsd : public ::testing::Test {
 protected:
  void SetUp() override {
    useInstalledBundle();
    caretaker::registerMediaViews();
    platform::ui::Application::shared().setHeadless(true);
    log_.setOnReceive([] { platform::MainLoop::main().post([] {}); });
  }
  void TearDown() override {
    view_.reset();
    window_.reset();
    kit_.reset();
    platform::ui::Application::shared().reset();
  }

  // The printer of `scenario` behind a scheduler with a queue set up from
  // the printer (queue mode); the client names the queue's PPD by the
  // scheduler's ServerRoot, as the helper checks it.
  void start(const char* scenario, const char* queue, const char* modelName) {
    chain_ = std::make_unique<suitetest::SimPrinterQueue>();
    auto options = servicekit::test::maintenanceChainOptions(scenario);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    serverRoot_ = std::make_unique<suitetest::ScopedEnvironment>(
        "CUPS_SERVERROOT",
        chain_->cupsd().storedPpdPath("any").parent_path().parent_path().string());
    ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(queue, modelName));
    const auto queueMode = chain_->setUpQueueFromPrinter(queue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  }
  void startHelper() {
    suitetest::PrivilegedHelperOptions options;
    options.program = PRIVHELPER_PROGRAM;
    options.environment = chain_->childEnvironment();
    options.environment["KELVO_ROOT"] = root_.path().string();
    options.environment["CUPS_SERVERROOT"] = std::getenv("CUPS_SERVERROOT");
    auto helper = suitetest::PrivilegedHelper::start(options);
    ASSERT_TRUE(helper.ok()) << helper.message();
    helper_ = std::move(*helper);
  }
  // The panel as the view creator makes it for the queue, on a window,
  // with the window's maintenance object.
  void makePanel(const char* queue, std::int16_t model) {
    const auto lookup = caretaker::printerModelWithQueName(queue);
    ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << diagnostics();
    kit_ = servicekit::Servicekit2::initWithQueName(queue, model, 0);
    log_.attach(*kit_);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
    view_ = std::dynamic_pointer_cast<caretaker::MediaSettingViewController>(
        caretaker::VQUtilityViewCreator::viewControllerWithPanel(
            "MediaSetting",
            caretaker::VQUtilityViewCreator::viewInformationWithPanel("MediaSetting", ""),
            std::make_shared<caretaker::VQPrinterInformation>(*lookup.model), kit_,
            caretaker::VQUtilityViewCreator::localizeInformationWithPanel("MediaSetting", model),
            window_->contentView()));
    ASSERT_NE(view_, nullptr);
    window_->contentView()->addSubview(view_->zep_functionView());
    view_->setZep_window(window_.get());
    view_->setZep_printerMaintenance(kit_);
  }
  // The sheet the panel shows now, by its message.
  std::optional<std::string> shownMessage() const {
    const auto& sheet = view_->zep_guidanceSheet();
    if (sheet == nullptr || !sheet->isShown()) return std::nullopt;
    return sheet->zep_messageString();
  }
  // OK on the shown sheet, then the request it started run to its end and
  // handed to the panel as the director hands it.
  void confirmAndRunToTheEnd() {
    log_.clear();
    view_->zep_guidanceSheet()->closeSheetWithOK();
    const bool ended = platform::MainLoop::main().runUntil(
                           [&] {
                             const auto codes = log_.codes();
                             return std::find(codes.begin(), codes.end(),
                                              servicekit::kZEPPMStatusEnded) != codes.end();
                           },
                           180s) == platform::MainLoop::RunResult::ConditionMet;
    ASSERT_TRUE(ended) << diagnostics() << (helper_ ? helper_->errorOutput() : "");
    view_->update(platform::Notification{log_.name(), kit_.get(), log_.received().back()});
  }

  // The scheduler's and printer's logs; the run as another user has none.
  std::string diagnostics() const { return chain_ ? chain_->diagnostics() : std::string(); }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  suitetest::TempRoot root_{"caretaker-media-update"};
  std::unique_ptr<suitetest::SimPrinterQueue> chain_;
  std::unique_ptr<suitetest::ScopedEnvironment> serverRoot_;
  std::unique_ptr<suitetest::PrivilegedHelper> helper_;
  servicekit::test::NotificationLog log_;
  std::shared_ptr<servicekit::Servicekit2> kit_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<caretaker::MediaSettingViewController> view_;
};

TEST_F(MediaUpdateUnderCupsd, ModelSixElevenTakesThePrintersNewerMediaIntoItsQueue) {
  constexpr const char* kQueue = "mediaupdate611";
  ASSERT_NO_FATAL_FAILURE(start(CARETAKER_SIM_SCENARIO_611, kQueue, "KLV-S1000 Pro"));
  ASSERT_NO_FATAL_FAILURE(startHelper());
  ASSERT_NO_FATAL_FAILURE(makePanel(kQueue, 611));
  auto before = platform::copyPrinterPPDPath(kQueue);
  ASSERT_TRUE(before.ok()) << before.message();
  ASSERT_EQ(fileText(*before).find(kCanvasChoice), std::string::npos)
      << "the installed database has no canvas";

  view_->zepCheckUpdateMediaSetting();
  ASSERT_EQ(shownMessage(), kCheckText);
  ASSERT_NO_FATAL_FAILURE(confirmAndRunToTheEnd());
  ASSERT_EQ(shownMessage(), kOfferText) << chain_->diagnostics();
  ASSERT_NO_FATAL_FAILURE(confirmAndRunToTheEnd());
  EXPECT_EQ(kit_->updateMediaResult(), 0u) << chain_->diagnostics() << helper_->errorOutput();
  EXPECT_EQ(shownMessage(), kFinishedText);

  auto after = platform::copyPrinterPPDPath(kQueue);
  ASSERT_TRUE(after.ok()) << after.message();
  EXPECT_NE(fileText(*after).find(kCanvasChoice), std::string::npos)
      << "the scheduler's PPD holds the printer's new media";
  view_->zep_guidanceSheet()->closeSheetWithOK();
  EXPECT_EQ(shownMessage(), std::nullopt);
}

TEST_F(MediaUpdateUnderCupsd, ModelSixFiftyIsUpToDate) {
  constexpr const char* kQueue = "mediaupdate650";
  ASSERT_NO_FATAL_FAILURE(start(CARETAKER_SIM_SCENARIO_650, kQueue, "KLV-T1000 Pro"));
  ASSERT_NO_FATAL_FAILURE(makePanel(kQueue, 650));
  EXPECT_EQ(view_->shownFunctions(),
            std::vector<std::string>{caretaker::MediaSettingViewController::kUpdateFunction})
      << "a local queue: the update row only";

  view_->zepCheckUpdateMediaSetting();
  ASSERT_EQ(shownMessage(), kCheckText);
  ASSERT_NO_FATAL_FAILURE(confirmAndRunToTheEnd());
  EXPECT_FALSE(kit_->isPopHeaderDifference());
  EXPECT_EQ(shownMessage(), kUpToDateText) << chain_->diagnostics();
}

TEST_F(MediaUpdateUnderCupsd, ModelFourSixtyTwoOffersNoMediaUpdate) {
  constexpr const char* kQueue = "mediaupdate462";
  ASSERT_NO_FATAL_FAILURE(start(CARETAKER_SIM_SCENARIO_462, kQueue, "KLV-P1000"));
  ASSERT_NO_FATAL_FAILURE(makePanel(kQueue, 462));
  EXPECT_TRUE(view_->shownFunctions().empty());
  EXPECT_EQ(view_->zep_helpButton(), nullptr);
  // An 'MDUP' launch that opened the window: no sheet, no request, and the
  // window is not the launch's to close.
  view_->startMediaUpdateWithIsNewLaunch(true);
  EXPECT_EQ(shownMessage(), std::nullopt);
  EXPECT_FALSE(view_->zep_isNewLaunch());
  EXPECT_TRUE(log_.received().empty());
}

// The administrators' check of the helper, through the panel: a caller in
// no group but its own (user nobody) confirms the check and the offered
// update; the helper refuses its authorization, so the update ends with
// result 1 and no sheet, and the queue keeps its PPD. That caller is this
// test run again through setpriv, on the queue and helper of this run.
TEST_F(MediaUpdateUnderCupsd, ACallerOutsideTheAdministratorsGetsResultOneAndNoSheet) {
  if (const char* queue = std::getenv(kCallerQueueVariable)) {
    // The run as the other user, with a suite root of its own (the first
    // run's is not its to write) and the first run's helper.
    const char* socket = std::getenv(kCallerSocketVariable);
    ASSERT_NE(socket, nullptr);
    ASSERT_NE(::getuid(), 0u) << "runs as another user than root";
    const auto installedSettings = servicekit::HelperClientSettings::defaults();
    auto settings = installedSettings;
    settings.socketPath = socket;
    servicekit::HelperClientSettings::setDefaults(settings);
    struct Restore {
      servicekit::HelperClientSettings settings;
      ~Restore() { servicekit::HelperClientSettings::setDefaults(settings); }
    } restore{installedSettings};
    ASSERT_NO_FATAL_FAILURE(makePanel(queue, 611));
    const auto clicked = platform::ui::performAct(*window_, "click ZEPUtilityUpdateMediaSetting");
    ASSERT_TRUE(clicked.ok()) << clicked.message();
    ASSERT_EQ(shownMessage(), kCheckText);
    ASSERT_NO_FATAL_FAILURE(confirmAndRunToTheEnd());
    ASSERT_EQ(shownMessage(), kOfferText);
    ASSERT_NO_FATAL_FAILURE(confirmAndRunToTheEnd());
    EXPECT_EQ(kit_->updateMediaResult(), 1u) << "the authorization was refused";
    EXPECT_EQ(shownMessage(), std::nullopt);
    return;
  }

  if (::geteuid() != 0) GTEST_SKIP() << "running a program as another user needs root";
  const fs::path program = fs::read_symlink("/proc/self/exe");
  std::vector<std::string> probe = kAsNobody;
  probe.insert(probe.end(), {"test", "-x", program.string()});
  if (const auto reachable = suitetest::runProcess(probe); reachable.exitStatus != 0)
    GTEST_SKIP() << "user nobody cannot run " << program << " here (setpriv: "
                 << (reachable.started ? reachable.err : "not installed") << ")";

  constexpr const char* kQueue = "mediaupdate611";
  ASSERT_NO_FATAL_FAILURE(start(CARETAKER_SIM_SCENARIO_611, kQueue, "KLV-S1000 Pro"));
  ASSERT_NO_FATAL_FAILURE(startHelper());
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::vector<std::string> command = kAsNobody;
  command.insert(command.end(), {program.string(), std::string("--gtest_filter=") +
                                                       test->test_suite_name() + "." + test->name()});
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_->childEnvironment()) options.environment[name] = value;
  options.environment["CUPS_SERVERROOT"] = std::getenv("CUPS_SERVERROOT");
  options.environment[kCallerQueueVariable] = kQueue;
  options.environment[kCallerSocketVariable] = helper_->socketPath().string();
  options.timeLimit = 300s;
  const auto run = suitetest::runProcess(command, options);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err << diagnostics() << helper_->errorOutput();
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;

  auto after = platform::copyPrinterPPDPath(kQueue);
  ASSERT_TRUE(after.ok()) << after.message();
  EXPECT_EQ(fileText(*after).find(kCanvasChoice), std::string::npos)
      << "the refused update saved nothing";
}

}  // namespace media_update_e2e
}  // namespace
}  // namespace caretakertest
