// The media information panel against the maintenance framework: a model
// 611 queue set up in queue mode under a private scheduler, the simulated
// printer behind it, and the panel's own status request read back from the
// printer's reply.
#include <gtest/gtest.h>

#include "../../../tests/test_bundle.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/settings/MediaInformationController.h"
#include "platform/ui/window.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/sim_printer_queue.h"

namespace caretakertest {
namespace {

constexpr const char* kQueue = "media611";

// The printer, scheduler and queue are built once and shared by the suite through the static
// pointer, while the bundle and the language are set up again for each test.
class MediaPanelsUnderCupsd : public ::testing::Test {
 protected:
  // The order matters: the scheduler must run before a queue can be added, and the queue must
  // exist before it can be set up from the printer. A fatal failure in one step returns here, so
  // later steps don't run on a half-built chain. The pointer is set first, so the teardown can
  // still delete the chain after such a return.
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(kQueue, "KLV-S1000 Pro"));
    const auto queueMode = chain_->setUpQueueFromPrinter(kQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  }
  static void TearDownTestSuite() { delete chain_; }
  void SetUp() override { useInstalledBundle(); }

  // Being a member, this takes effect when the fixture object is constructed, before SetUp and the
  // test body. The test compares English texts such as "Sheet Feeder".
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  static suitetest::SimPrinterQueue* chain_;
};
suitetest::SimPrinterQueue* MediaPanelsUnderCupsd::chain_ = nullptr;

TEST_F(MediaPanelsUnderCupsd, ThePanelListsTheFeedersThePrinterReports) {
  const auto lookup = caretaker::printerModelWithQueName(kQueue);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
  auto kit = servicekit::Servicekit2::initWithQueName(kQueue, 611, 0);
  servicekit::test::NotificationLog log;
  // Attached before setupView, so that no notification of the panel's request is missed by the
  // wait below.
  log.attach(*kit);

  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  // Declared after the window, so it is destroyed first, while the content view it was given still
  // exists.
  caretaker::MediaInformationController view(
      caretaker::VQUtilityViewCreator::viewInformationWithPanel("MediaInformation", ""),
      std::make_shared<caretaker::VQPrinterInformation>(*lookup.model),
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel("MediaInformation", 611),
      window->contentView());
  window->contentView()->addSubview(view.zep_functionView());
  view.setZep_printerMaintenance(kit);

  view.setupView();
  // Fatal on failure, because the update below takes the last received notification, and back() on
  // an empty list is undefined.
  ASSERT_TRUE(log.waitForCode(servicekit::kZEPPMStatusEnded)) << chain_->diagnostics();
  // The director hands the ending notification to the panel.
  view.update(platform::Notification{"ZEPUtilityWindowUpdate" + std::string(kQueue), kit.get(),
                                     log.received().back()});

  auto* table = view.zep_mediaTableView();
  ASSERT_EQ(table->numberOfRows(), 2) << chain_->diagnostics();
  EXPECT_EQ(table->displayText(0, 0), "Sheet Feeder");
  EXPECT_EQ(table->displayText(1, 0), "Upper Roll");
  // Nothing has been clicked yet, so the panel itself selected row 0, and the first set of fields
  // describes the sheet feeder.
  EXPECT_EQ(table->selectedRow(), 0);
  // The sheet feeder's remaining amount is not detected ("Err" 4).
  EXPECT_EQ(view.zep_mediaSizeField()->stringValue(), "A4");
  EXPECT_EQ(view.zep_mediaTypeField()->stringValue(), "Plain Paper");
  EXPECT_EQ(view.zep_mediaRemainField()->stringValue(), "Unknown");
  // No wait or update follows the click: the roll's values must come from the reply already handed
  // over.
  ASSERT_TRUE(table->clickRow(1));
  EXPECT_EQ(view.zep_mediaSizeField()->stringValue(), "610mm");
  EXPECT_EQ(view.zep_mediaTypeField()->stringValue(), "Sample Glossy Roll");
  EXPECT_EQ(view.zep_mediaRemainField()->stringValue(), "45m");
  EXPECT_FALSE(view.zep_mediaWidthLabelField()->isHidden());
}

}  // namespace
}  // namespace caretakertest
