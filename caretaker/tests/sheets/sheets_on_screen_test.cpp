// The utility's sheets under Xvfb: each comes up as a window-modal dialog
// over its main window (WindowHost), its widgets stand at the model's
// frames, every text fits its frame in the font Qt draws it with
// (fit_check.h), and its button ends it through the model. The sheets are
// laid out with Qt's fonts (QtPlatform's measurer). Their pictures are
// written to the build folder's "screenshots" for people.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "../test_bundle.h"
#include "caretaker/GuidanceSheetController.h"
#include "caretaker/NotificationSheetController.h"
#include "caretaker/SelectFeederSheetController.h"
#include "fit_check.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "sheet_test_support.h"
#include "suitetest/xvfb_application.h"

namespace caretakertest {
namespace {

using caretaker::GuidanceSheetController;
using caretaker::NotificationSheetController;
using caretaker::SelectFeederSheetController;
using platform::ui::Size;
using platform::uiqt::ViewRenderer;
using platform::uiqt::WindowHost;

// The build defines the folder; checkShownSheet creates it when the first picture is saved.
const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

class SheetsOnScreen : public ::testing::Test {
 protected:
  // Runs once for the whole suite, because Qt allows one application object in a process. The
  // screen is larger than the 640 x 480 main window and leaves room for the dialogs.
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  // The order matters: the Qt platform comes first so that the sheets made later are measured with
  // Qt's fonts, and the host needs the main window. Waiting until the host is exposed gives the
  // dialogs a parent that is really on screen.
  void SetUp() override {
    useInstalledBundle();
    qt_.emplace();
    mainWindow = std::make_shared<platform::ui::Window>(Size{640, 480});
    mainWindow->setTitle("Printer");
    host_ = std::make_unique<WindowHost>(mainWindow);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }
  // Runs after the test body, whose sheets are already destroyed. The host goes before the
  // platform it draws with, the reverse of SetUp.
  void TearDown() override {
    host_.reset();
    qt_.reset();
  }

  // The sheet attached to the main window, shown as a dialog: checked and
  // photographed as name.png; then its button `end` is clicked in Qt and
  // the dialog must go.
  void checkShownSheet(const char* name, const char* end) {
    // The dialog appears from Qt's event loop, not within showGuidance, so the events must run
    // until it is there, for 5000 ms at the longest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 5000));
    host_->syncNow();
    QDialog* dialog = host_->sheetDialog();
    ViewRenderer& renderer = *host_->sheetRenderer();
    // Geometry may be compared only when no sync is pending; before that the widgets can still
    // stand at older frames.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.syncPending(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), host_.get());

    platform::ui::Window& sheet = *mainWindow->attachedSheet();
    // Qt sizes are whole pixels, so fractions of the model's size are cut off: 217.5 would become
    // 217.
    const QSize size(static_cast<int>(sheet.contentSize().width),
                     static_cast<int>(sheet.contentSize().height));
    EXPECT_EQ(dialog->size(), size);
    // Only the content view's direct children are compared here. Hidden ones, such as a
    // switched-off extra button, are skipped.
    for (const auto& view : sheet.contentView()->subviews()) {
      if (view->isHidden()) continue;
      SCOPED_TRACE(view->identifier());
      QWidget* widget = renderer.widgetFor(*view);
      ASSERT_NE(widget, nullptr);
      // The model counts y from the bottom and Qt from the top, so the frame is converted before
      // the comparison.
      EXPECT_EQ(widget->geometry(), ViewRenderer::qtGeometry(*view));
    }
    // The check finds the widget of a view through this lambda. It holds the renderer by
    // reference, so it may be used only while the dialog exists.
    uiqttest::FitCheck check(
        [&renderer](const platform::ui::View& view) { return renderer.widgetFor(view); });
    check.checkTree(*sheet.contentView(), name);

    const QImage picture = dialog->grab().toImage();
    // Every third pixel in both directions is enough to tell a drawn dialog from a blank one: a
    // plain background with a single border colour would give at most two colours.
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
      for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);  // drawn controls and text, not an empty dialog
    std::filesystem::create_directories(kScreenshots);
    EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));

    // `end` must be the identifier of a view in this sheet. The cast then makes sure that its
    // widget is a push button, which the click needs.
    auto* button = qobject_cast<QPushButton*>(
        renderer.widgetFor(*sheet.contentView()->viewWithIdentifier(end)));
    ASSERT_NE(button, nullptr);
    // The click enters through Qt's own event path, so it also proves that the widget is wired to
    // the model's button. The dialog, renderer and button pointers must not be used after it.
    QTest::mouseClick(button, Qt::LeftButton);
    // The dialog goes away through the event loop as well, hence a second wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }, 5000));
  }

  // An optional, so that SetUp and TearDown decide how long the platform lives, not the fixture's
  // constructor and destructor.
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<platform::ui::Window> mainWindow;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(SheetsOnScreen, GuidanceSheetWithTheImageAndFourButtons) {
  GuidanceSheetController sheet(false, Size{}, "Clean the print heads?",
                                "Cleaning uses some ink. It takes about a minute, during which "
                                "the printer cannot print.",
                                "Clean", "Cancel", "Help", 0, "Nozzle Check");
  sheet.setZep_mainWindow(mainWindow.get());
  sheet.okButtonSetDefault();
  sheet.setHiddenExtra2Button(false);
  // Starts at a value other than the expected 1, so the last check fails if the callback does not
  // run.
  long code = 0;
  sheet.setEndGuidance(
      nullptr, [&](GuidanceSheetController& s, platform::Dictionary*) { code = s.returnCode(); });
  sheet.showGuidance();
  checkShownSheet("caretaker-guidance-image-four-buttons", "zep_okButton");
  EXPECT_EQ(code, 1);
}

TEST_F(SheetsOnScreen, GuidanceSheetWithoutTheImageWithACheckBox) {
  auto box = platform::ui::Button::checkBox("Do not show this message again");
  box->setIdentifier("checkBox");
  // The box is given its size before it goes to the sheet, from its title in the current font.
  box->sizeToFit();
  GuidanceSheetController sheet(true, Size{440, 0}, "The ink cartridge is nearly empty.",
                                "Have a new cartridge ready.", "OK", std::nullopt, box);
  sheet.setZep_mainWindow(mainWindow.get());
  sheet.okButtonSetDefault();
  // The sheet is given no title for an extra button, so that button is hidden.
  sheet.setHiddenExtraButton(true);
  sheet.showGuidance();
  checkShownSheet("caretaker-guidance-check-box", "zep_okButton");
}

// One controller is shown twice. The second showSheet may follow because checkShownSheet returns
// only when the first dialog is gone.
TEST_F(SheetsOnScreen, StatusSheetWithAndWithoutProgress) {
  NotificationSheetController sheet(mainWindow.get());
  sheet.showSheet("The printer is out of paper. Load paper and try again.", 3, platform::Value());
  checkShownSheet("caretaker-status", "zep_button");
  EXPECT_EQ(sheet.zep_resultCode(), 1);

  // The indicator is added between the two showings, while no sheet is up.
  sheet.addProgressIndicator();
  sheet.showSheet("Cleaning the print heads...", 1, platform::Value(true));
  checkShownSheet("caretaker-status-progress", "zep_button");
  EXPECT_EQ(sheet.zep_resultCode(), 1);
}

TEST_F(SheetsOnScreen, FeederSelectionSheet) {
  SelectFeederSheetController sheet(
      platform::Dictionary{{SelectFeederSheetController::kMessageKey, "Select the paper source."},
                           {SelectFeederSheetController::kInformativeKey,
                            "The rollers of the chosen source are cleaned."}},
      platform::Dictionary{{SelectFeederSheetController::kOKTitleKey, "Clean"},
                           {SelectFeederSheetController::kCancelTitleKey, "Cancel"}},
      {"Rear", "Cassette", "Manual"},
      platform::Dictionary{
          {"Rear", "Rear tray"}, {"Cassette", "Cassette"}, {"Manual", "Manual feed"}},
      "Cassette", "Feeder", "Paper source:");
  sheet.setZep_mainWindow(mainWindow.get());
  sheet.okButtonSetDefault();
  sheet.setHiddenExtraButton(true);
  // Outlives the callback and takes a copy of the item, as the context is only passed in by
  // pointer. It stays a non-string if the sheet ends without a "Feeder" entry.
  platform::Value chosen;
  sheet.setEndGuidance(nullptr, [&](GuidanceSheetController&, platform::Dictionary* context) {
    if (context != nullptr && context->find("Feeder") != nullptr) chosen = *context->find("Feeder");
  });
  sheet.showGuidance();
  // Only the OK button is clicked, so the item returned is the preselected default, "Cassette",
  // the second of the three.
  checkShownSheet("caretaker-feeder", "zep_okButton");
  // Fatal, because the next line dereferences the result of asString.
  ASSERT_TRUE(chosen.isString());
  EXPECT_EQ(*chosen.asString(), "Cassette");
}

}  // namespace
}  // namespace caretakertest
