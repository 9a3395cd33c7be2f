// The printer-settings panels under Xvfb: each function view in a window,
// every shown control drawn where the model puts it, a picture for people
// in the build folder's "screenshots", a real click on the quiet-mode
// time row, and the account fields' Latin-only input.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QtTest/QTest>
#include <filesystem>
#include <set>

#include "caretaker/VQUtilityViewCreator.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/matrix.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "printer_settings/AccountSettingViewController.h"
#include "printer_settings/PowerSettingViewController.h"
#include "printer_settings/SilentModeViewController.h"
#include "printer_settings/register_views.h"
#include "settings_test_support.h"
#include "suitetest/xvfb_application.h"
#include "test_bundle.h"

namespace {
namespace printer_settings_on_screen {

using platform::ui::Size;
using platform::uiqt::ViewRenderer;
using platform::uiqt::WindowHost;

const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

class PrinterSettingsOnScreen : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, since Qt can't create a widget before an application
  // object exists.
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    qt_.emplace();
    // Must come before show(), which asks the creator for a controller by panel name.
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override {
    // Taken down in the reverse of the order in which SetUp() and show() made them: the host
    // first, then the controller, and the Qt platform last.
    host_.reset();
    view_.reset();
    qt_.reset();
  }

  // The panel of the model in a window of its function view's size, shown.
  void show(const char* panel, std::int64_t model) {
    auto mainView = platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
    view_ = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        panel, caretaker::VQUtilityViewCreator::viewInformationWithPanel(panel, ""),
        printersettingstest::printerOfModel(model), nullptr,
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel(panel, model),
        mainView.get());
    // A fatal assertion leaves show() but not the test that called it, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on to use a null host_.
    ASSERT_NE(view_, nullptr);
    auto& functionView = view_->zep_functionView();
    window_ = std::make_shared<platform::ui::Window>(functionView->frame().size);
    window_->setContentView(functionView);
    // The controller gets a plain pointer, so window_ has to keep the window alive while the
    // controller uses it.
    view_->setZep_window(window_.get());
    host_ = std::make_unique<WindowHost>(window_);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    host_->syncNow();
  }
  // Every shown control drawn at its frame; the picture saved as name.png.
  void checkDrawn(const char* name) {
    ViewRenderer& renderer = host_->renderer();
    // Geometry is compared only once the renderer has no sync left to do; before that a widget
    // could still have an old frame. After five seconds the check fails instead of hanging.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.syncPending(); }, 5000));
    for (const auto& view : view_->zep_functionView()->subviews()) {
      // Hidden controls are passed over, so a layout may hide some without owing a widget for
      // them.
      if (view->isHidden()) continue;
      QWidget* widget = renderer.widgetFor(*view);
      ASSERT_NE(widget, nullptr) << view->className();
      EXPECT_EQ(widget->geometry(), ViewRenderer::qtGeometry(*view)) << view->className();
    }
    const QImage picture = host_->grab().toImage();
    std::set<QRgb> colours;
    // Reads every third pixel in both directions, enough to find text and frames at a ninth of the
    // work: a 520 by 300 picture gives 174 by 100 samples.
    for (int y = 0; y < picture.height(); y += 3)
      for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);  // drawn controls and text, not an empty window
    // QImage::save() doesn't create folders, and create_directories() accepts one that already
    // exists, so each test can run alone or after others.
    std::filesystem::create_directories(kScreenshots);
    EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));
  }

  // Optional, so that SetUp() can create the platform after the bundle is in place and TearDown()
  // can end it before the fixture itself is destroyed.
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<caretaker::ViewController> view_;
  std::shared_ptr<platform::ui::Window> window_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(PrinterSettingsOnScreen, CustomSettingPanelsOfTheTwoAutoPowerLayouts) {
  for (const auto& [model, name] : {std::pair{611, "caretaker-custom-setting-611"},
                                    std::pair{650, "caretaker-custom-setting-650"}}) {
    // Both passes fail on the same lines, so the trace tells which model's panel was shown.
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(show("CustomSetting", model));
    checkDrawn(name);
    // Closes this model's window before the next show() replaces the controller and window behind
    // it.
    host_.reset();
  }
}

TEST_F(PrinterSettingsOnScreen, QuietModeTimeRowClickedEnablesBothPickers) {
  ASSERT_NO_FATAL_FAILURE(show("SilentMode", 611));
  // A cast to a reference throws on a controller of another class, which fails the test here
  // without a null check.
  auto& silent = dynamic_cast<caretaker::settings::SilentModeViewController&>(*view_);
  ASSERT_FALSE(silent.zep_startTimePicker()->isEnabled());
  QWidget* matrix = host_->renderer().widgetFor(*silent.zep_radioButton());
  ASSERT_NE(matrix, nullptr);
  const auto radios = matrix->findChildren<QAbstractButton*>();
  ASSERT_EQ(radios.size(), 3);
  // Clicks the third button, row 2, six pixels from its left edge at half height, near the
  // indicator. The centre of a wide radio button may be blank and ignore the click.
  QTest::mouseClick(radios[2], Qt::LeftButton, {}, QPoint(6, radios[2]->height() / 2));
  // Modes count from 1 and rows from 0, so row 2 must arrive in the controller as mode 3.
  ASSERT_TRUE(QTest::qWaitFor([&] { return silent.zep_mSilentModeValue() == 3; }, 5000));
  EXPECT_TRUE(silent.zep_startTimePicker()->isEnabled());
  EXPECT_TRUE(silent.zep_endTimePicker()->isEnabled());
  host_->syncNow();
  checkDrawn("caretaker-silent-mode-611-range");
}

TEST_F(PrinterSettingsOnScreen, PaperSourceInkUsageAndICCProfilePanels) {
  for (const auto& [panel, model, name] :
       {std::tuple{"PaperSourceSetting", 352, "caretaker-paper-source-352"},
        std::tuple{"InkUsageControl", 352, "caretaker-ink-usage-352"},
        std::tuple{"ICCProfileDL", 611, "caretaker-icc-profile-611"}}) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(show(panel, model));
    checkDrawn(name);
    host_.reset();
  }
}

// The account fields ask the input methods for Latin text only.
TEST_F(PrinterSettingsOnScreen, AccountPanelsFieldsTakeLatinInputOnly) {
  ASSERT_NO_FATAL_FAILURE(show("AccountSetting", 611));
  checkDrawn("caretaker-account-setting-611");
  const auto& rows = dynamic_cast<caretaker::settings::AccountSettingViewController&>(*view_)
                         .zep_accountIDInfoArray();
  // Without this check an empty array would skip the loop and pass with no field looked at.
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    auto* edit = qobject_cast<QLineEdit*>(host_->renderer().widgetFor(*row.inputField));
    ASSERT_NE(edit, nullptr);
    // Asks the widget as an input method would; the flags come back as an integer in a QVariant
    // and have to be turned into hints again.
    const auto hints = Qt::InputMethodHints(edit->inputMethodQuery(Qt::ImHints).toInt());
    EXPECT_TRUE(hints.testFlag(Qt::ImhLatinOnly));
  }
}

TEST_F(PrinterSettingsOnScreen, QuietModeMessageLayout) {
  ASSERT_NO_FATAL_FAILURE(show("SilentMode", 650));
  checkDrawn("caretaker-silent-mode-650");
}

TEST_F(PrinterSettingsOnScreen, PowerPanelAndItsAutoPowerSheets) {
  ASSERT_NO_FATAL_FAILURE(show("PowerSetting", 611));
  checkDrawn("caretaker-power-setting-611");
  // The 611 panel stays open as the parent window while both sheets are shown on it in turn, the
  // one for model 462 included.
  for (const auto& [model, name] : {std::pair{611, "caretaker-auto-power-611"},
                                    std::pair{462, "caretaker-auto-power-462"}}) {
    SCOPED_TRACE(name);
    caretaker::settings::AutoPowerSheetController sheet(
        printersettingstest::printerOfModel(model),
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel("PowerSetting", model),
        platform::Dictionary{});
    // The sheet needs its parent before showGuidance(), because the test looks for the dialog on
    // the host of exactly this window.
    sheet.setZep_mainWindow(window_.get());
    sheet.showGuidance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 5000));
    host_->syncNow();
    // A sheet has a renderer of its own, fetched only after the dialog is known to be there. That
    // is why checkDrawn(), which uses the host's main renderer, can't do this check.
    ViewRenderer& renderer = *host_->sheetRenderer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.syncPending(); }, 5000));
    for (const auto& view : sheet.window()->contentView()->subviews()) {
      if (view->isHidden()) continue;
      QWidget* widget = renderer.widgetFor(*view);
      ASSERT_NE(widget, nullptr) << view->className();
      EXPECT_EQ(widget->geometry(), ViewRenderer::qtGeometry(*view)) << view->className();
    }
    const QImage picture = host_->sheetDialog()->grab().toImage();
    std::filesystem::create_directories(kScreenshots);
    EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));
    sheet.closeSheetWithCancel();
    // Waits until the dialog is gone before the sheet controller leaves scope. The next pass would
    // otherwise take the old dialog for its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }, 5000));
  }
}

}  // namespace printer_settings_on_screen
}  // namespace
