// The media update through the media setting panel, end to end: the
// panel's sheets on a window, the window's own Servicekit2, the simulated
// printer behind a private scheduler, and the privileged helper stand-in
// saving the queue's new PPD. Model 611's printer holds a newer media
// database than the installed one (the matte media changed, a canvas
// added, model-611.plist), so its queue is offered the update and ends
// with the canvas among its media types; model 650's printer holds the
// installed database, so its check ends in the up-to-date sheet; model
// 462 lists no media functions, so a launch's update request does
// nothing there. Real time, so labelled slow.
#include <gtest/gtest.h>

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
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/privileged_helper.h"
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
    ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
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
    ASSERT_TRUE(ended) << chain_->diagnostics() << (helper_ ? helper_->errorOutput() : "");
    view_->update(platform::Notification{log_.name(), kit_.get(), log_.received().back()});
  }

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

}  // namespace media_update_e2e
}  // namespace
}  // namespace caretakertest
