// A shared queue of another computer never keeps the clear coat's
// user-defined area: opened on such a queue the panel moves a stored area 3
// to 1 and disables the area pop-up's third item, while a queue of this
// scheduler keeps area 3. Whether a queue is remote is the scheduler's own
// printer type (the remote bit of printer-type, which the dialog's printer
// reads from the scheduler), set by the private scheduler's
// markQueueRemote.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "clear_coat/clear_print_pde.h"
#include "dialogpane/maintenance.h"
#include "dialogpane/panel_factory.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"
#include "platform/printing/dialog_printer.h"
#include "platform/ui/application.h"
#include "suitetest/fixture_files.h"
#include "suitetest/panel_lookup.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

class ClearCoatOnARemoteQueue : public suitetest::PrivateCupsdTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().reset();
    dialogpane::setMaintenanceMaker(nullptr);
  }

  suitetest::TempRoot root_;
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        DIALOGPANE_INSTALL_DIR};
};

TEST_F(ClearCoatOnARemoteQueue, KeepsNoUserDefinedArea) {
  // Model 650's queue PPD with area 3 as the stored choice and the form
  // options the queue setup tool writes beside the clear coat's.
  suitetest::PPDVariant userDefined;
  userDefined.lines["DefaultKLVQClearCoatArea"] = ": 3";
  userDefined.append = suitetest::pickOneOption("KLVQClearCustomMode", {1, 2}, 1) +
                       suitetest::pickOneOption("KLVQClearFormInvert", {0, 1}, 0) +
                       suitetest::pickOneOption("KLVQClearFormApplyMode", {1, 2}, 1);
  const fs::path ppd = root_.path() / "650.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(
               suitetest::readTextFile(fs::path(DIALOGPANE_GENERATED_PPD_DIR) / "650-queue.ppd"),
               userDefined));
  ASSERT_TRUE(cupsd_->addQueue("klv_local", ppd, "file:///dev/null").ok());
  ASSERT_TRUE(cupsd_->addQueue("klv_shared", ppd, "file:///dev/null").ok());
  const auto shared = cupsd_->markQueueRemote("klv_shared");
  ASSERT_TRUE(shared.ok()) << shared.message() << cupsd_->errorLogText();
  // The panel asks no printer here.
  dialogpane::setMaintenanceMaker(nullptr);

  struct Case {
    const char* queue;
    bool remote;
    int area;
    bool userDefinedItemEnabled;
  };
  for (const Case& c : {Case{"klv_local", false, 3, true}, Case{"klv_shared", true, 1, false}}) {
    SCOPED_TRACE(c.queue);
    platform::ui::Application::shared().reset();
    auto host = platform::PrintDialogHost::openQueue(c.queue);
    ASSERT_TRUE(host.ok()) << host.message();
    std::shared_ptr<platform::PrintDialogHost> dialog = std::move(host).value();
    const auto remote = dialog->PMPrinter()->isRemote();
    ASSERT_TRUE(remote.ok()) << remote.message();
    EXPECT_EQ(*remote, c.remote);

    PDEPlugIn2 plugIn;
    auto panels = plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog);
    ASSERT_TRUE(panels.has_value());
    const auto panel = dialogpanetest::panelOfKind<ClearPrintPDE2>(*panels);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQClearCoatArea").intValue(), c.area);
    ASSERT_NE(panel->panelView(), nullptr);
    panel->willShow();
    const platform::ui::PopUpButton& area = *panel->outlets().clearCoatAreaPopup;
    ASSERT_EQ(area.numberOfItems(), 4);
    EXPECT_EQ(area.itemAtIndex(2)->representedObject().intValue(), 3);
    EXPECT_EQ(area.itemAtIndex(2)->isEnabled(), c.userDefinedItemEnabled);
    EXPECT_TRUE(area.itemAtIndex(0)->isEnabled());
    EXPECT_EQ(area.selectedItem()->representedObject().intValue(), c.area);
    EXPECT_EQ(panel->outlets().clearPrintView->frame().size.height, c.area == 3 ? 280 : 180);
  }
}

}  // namespace
