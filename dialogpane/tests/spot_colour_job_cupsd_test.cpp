// A job printed with the fluorescent spot colours chosen in the panel
// reaches the queue's filter with the colours as Booleans. In process, the
// purpose and the quality panel's check box are written into the shared
// store as that panel's actions write them (pde-host's print tests take
// the user's way through the quality/media panel).
#include <gtest/gtest.h>

#include "dialogpane/fluorescence_spot.h"
#include "dialogpane/panel_factory.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"
#include "platform/printing/job_submission.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/panel_lookup.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

class SpotColourJob : public suitetest::PrivateCupsdTest {
 protected:
  suitetest::TempRoot root_;
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        DIALOGPANE_INSTALL_DIR};
};

TEST_F(SpotColourJob, ChosenColoursReachTheFilterAsBooleans) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const suitetest::PPDVariant captured = suitetest::optionsCaptureVariant();
  const auto ppd = root_.path() / "611.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(
               suitetest::readTextFile(std::filesystem::path(DIALOGPANE_GENERATED_PPD_DIR) /
                                       "611-queue.ppd"),
               captured));
  ASSERT_TRUE(cupsd_->addQueue("klv_611", ppd, "file:///dev/null").ok());
  cupsd_->pointClientsHere();

  platform::ui::Application::shared().reset();
  auto host = platform::PrintDialogHost::openQueue("klv_611");
  ASSERT_TRUE(host.ok()) << host.message();
  std::shared_ptr<platform::PrintDialogHost> dialog = std::move(host).value();
  PDEPlugIn2 plugIn;
  auto panels = plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog);
  ASSERT_TRUE(panels.has_value());
  const auto spot = dialogpanetest::panelOfKind<FluorescenceSpot>(*panels);
  ASSERT_NE(spot, nullptr);
  ASSERT_NE(spot->panelView(), nullptr);
  spot->willShow();
  auto settings = spot->currentSettings();
  settings->setValue(platform::Value(std::int16_t{4}), "KLVQPrintPurpose");
  settings->setValue(platform::Value(std::int16_t{0}), "KLVQGrayScale");
  settings->setValue(platform::Value(std::int16_t{2}), "KLVQFluorescenceSpotColor");
  spot->ticket()->updateFromCurrentSettings();
  spot->updateUI();
  ASSERT_TRUE(spot->isFluorescentSpotEffective());
  // All off, then FF00FF and FF5500 on.
  const auto& o = spot->outlets();
  ASSERT_TRUE(platform::ui::click(*o.fSDeselectAllButton));
  ASSERT_TRUE(platform::ui::click(*o.colours[0].checkbox));
  ASSERT_TRUE(platform::ui::click(*o.colours[9].checkbox));

  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");
  auto job = platform::PMPrinterSubmitJob("klv_611", *dialog->printSettings(), nullptr, document,
                                          "application/pdf");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  // The choice "True" goes as an IPP Boolean; the other nine are false.
  EXPECT_EQ(arrived.at("KLVQFluorescentSpotColorFF00FF"), "true");
  EXPECT_EQ(arrived.at("KLVQFluorescentSpotColorFF5500"), "true");
  for (std::size_t i : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u})
    EXPECT_EQ(arrived.at(FluorescenceSpot::optionKey(FluorescenceSpot::kColours[i])), "false") << i;
}

}  // namespace
