// The printer list and model 611's main window under Xvfb, laid out with
// Qt's fonts: each comes up in its host with the model's controls as
// widgets, and its picture is written to the build folder's "screenshots".
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "../test_bundle.h"
#include "caretaker/windows/VQUtilityPrinterSelect.h"
#include "caretaker/windows/VQUtilityWindowController.h"
#include "platform/ui/application_run.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "suitetest/xvfb_application.h"

namespace {

using caretaker::VQUtilityPrinterModel;
using platform::uiqt::WindowHost;

// Shows real windows through Qt on a virtual screen, checks that named controls got widgets and
// saves a picture of each window. Each test builds its list or controller and passes the window to
// photograph, which does the showing, checking and saving. The fixture holds the Qt platform and
// the window host, and takes them down in reverse order after each test.
const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

class WindowsOnScreen : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before any SetUp: Qt allows one application object per process,
  // and widgets cannot exist without it.
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    qt_.emplace();
  }
  void TearDown() override {
    // The host goes first because it is a widget that shows a platform window; the Qt platform it
    // was made under goes last.
    host_.reset();
    platform::ui::ApplicationRun::shared().reset();
    qt_.reset();
  }

  // Shows the window, checks that the named views have widgets, and saves
  // its picture as name.png.
  void photograph(const std::shared_ptr<platform::ui::Window>& window, const char* name,
                  std::initializer_list<const char*> identifiers) {
    // Kept in the fixture, not in a local, so TearDown also removes it when an ASSERT below
    // returns early.
    host_ = std::make_unique<WindowHost>(window);
    host_->show();
    // Waits until the window is really on screen; a picture taken sooner could be blank.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    host_->syncNow();
    for (const char* identifier : identifiers) {
      platform::ui::View* view = window->contentView()->viewWithIdentifier(identifier);
      ASSERT_NE(view, nullptr) << identifier;
      EXPECT_NE(host_->renderer().widgetFor(*view), nullptr) << identifier;
    }
    const QImage picture = host_->grab().toImage();
    std::set<QRgb> colours;
    // Reads every third pixel both ways, about one in nine, which is enough to count colours.
    for (int y = 0; y < picture.height(); y += 3)
      for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);  // drawn controls and text, not an empty window
    std::filesystem::create_directories(kScreenshots);
    // The extension is added to the text of the path, "printer-list" becoming "printer-list.png",
    // and tells Qt which image format to write.
    EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));
  }

  std::optional<platform::uiqt::QtPlatform> qt_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(WindowsOnScreen, ThePrinterList) {
  caretaker::PrinterSelectEnvironment environment;
  environment.printers = [] {
    std::vector<platform::PrinterDescription> printers(2);
    printers[0].id = "q611";
    printers[0].info = "Studio 611";
    printers[0].makeAndModel = "Kelvo KLV-S1000";
    printers[1].id = "q352";
    printers[1].info = "Archive 352";
    printers[1].makeAndModel = "Kelvo KLV-L6200";
    return printers;
  };
  environment.printerModel = [](const platform::PrinterDescription& p) {
    VQUtilityPrinterModel model;
    model.zep_queName = p.id;
    model.zep_printerName = p.info;
    return std::optional<VQUtilityPrinterModel>(model);
  };
  environment.supportsFunction = [](const VQUtilityPrinterModel&) { return true; };
  environment.hasDeveloperFolder = [] { return false; };
  environment.modifierFlags = [] { return 0u; };
  auto list = caretaker::VQUtilityPrinterSelect::make(environment, {});
  // Selected before the picture is taken, so the picture shows a chosen row.
  list->selectTableView().selectRowIndexes({0}, false);
  photograph(list->window(), "printer-list", {"SelectTableView", "cancelButton", "maintenanceButton"});
  // "Studio 611" was given first, yet row 0 is "Archive 352": the list sorts by display name.
  EXPECT_EQ(list->selectTableView().displayText(0, 0), "Archive 352");
}

TEST_F(WindowsOnScreen, Model611sMainWindow) {
  VQUtilityPrinterModel model;
  model.zep_queName = "q611";
  model.zep_printerName = "Studio 611";
  model.zep_modelName = "KLV-S1000";
  model.zep_printerURI = "usb://Kelvo/S1000";
  model.zep_modelNumber = 611;
  caretaker::VQUtilityWindowController controller(model, std::nullopt, 0, {}, {});
  photograph(controller.window(), "main-window-611", {"zep_popUpButton", "zep_mainBox"});
  // No panel is chosen by the test, so this is the one the window selects by itself.
  EXPECT_EQ(controller.popUpButton().titleOfSelectedItem(), "Cleaning");
}

}  // namespace
