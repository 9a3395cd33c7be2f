// The cleaning view and its opening sheet under Xvfb: the view's buttons,
// titles and texts stand at the model's frames in the main window, the
// sheet comes up as a window-modal dialog, a real click on its check box
// reaches the sheet's action (the group boxes become enabled), and its
// Cancel button ends it. Laid out with Qt's fonts; the pictures go to the
// build folder's "screenshots".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "fit_check.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/xvfb_application.h"
#include "test_bundle.h"

namespace {
namespace cleaning_on_screen {

using caretaker::CleaningOpeningSheetController;
using caretaker::CleaningViewController;
using platform::ui::Size;
using platform::uiqt::ViewRenderer;
using platform::uiqt::WindowHost;

const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

// More than two colours: drawn controls and text, not an empty widget.
std::size_t coloursOf(const QImage& picture) {
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  return colours.size();
}

class CleaningOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    qt_.emplace();
    mainWindow_ = std::make_shared<platform::ui::Window>(Size{640, 480});
    mainWindow_->setTitle("Cleaning");
  }
  void TearDown() override {
    host_.reset();
    view_.reset();
    qt_.reset();
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<platform::ui::Window> mainWindow_;
  std::unique_ptr<CleaningViewController> view_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(CleaningOnScreen, Model352sPanelAndItsCleaningSheetAnswerRealClicks) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 352;
  record.zep_controlType = "PrinterControlTypeCommandFilter";
  view_ = std::make_unique<CleaningViewController>(
      std::make_shared<caretaker::VQUtilityCleaningInformation>(),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      std::make_shared<caretaker::VQUtilityLocalizeCleaning>(352), mainWindow_->contentView());
  view_->setZep_window(mainWindow_.get());
  // As the main window's box shows it: at the top, laid out.
  auto& panelView = *view_->zep_functionView();
  mainWindow_->contentView()->addSubview(view_->zep_functionView());
  panelView.setFrameOrigin({0, 480 - panelView.frame().height()});
  panelView.layoutSubtreeIfNeeded();
  EXPECT_TRUE(panelView.lastLayoutReport().unsatisfiable.empty());
  host_ = std::make_unique<WindowHost>(mainWindow_);
  host_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  host_->syncNow();
  ViewRenderer& renderer = host_->renderer();

  // Three functions of 352: each button, title and text at its frame.
  ASSERT_EQ(view_->functionButtons().size(), 3u);
  for (const auto& view : view_->zep_functionView()->subviews()) {
    SCOPED_TRACE(view->className());
    QWidget* widget = renderer.widgetFor(*view);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), ViewRenderer::qtGeometry(*view));
  }
  uiqttest::FitCheck panelCheck(
      [&renderer](const platform::ui::View& view) { return renderer.widgetFor(view); });
  panelCheck.checkTree(*view_->zep_functionView(), "cleaning-panel-352");
  const QImage panel = host_->grab().toImage();
  EXPECT_GT(coloursOf(panel), 2u);
  std::filesystem::create_directories(kScreenshots);
  EXPECT_TRUE(panel.save(QString::fromStdString((kScreenshots / "cleaning-panel-352.png").string())));

  // The cleaning button, clicked in Qt, opens the opening sheet.
  auto* cleaningButton = qobject_cast<QAbstractButton*>(renderer.widgetFor(*view_->functionButtons()[0]));
  ASSERT_NE(cleaningButton, nullptr);
  QTest::mouseClick(cleaningButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 5000));
  host_->syncNow();
  QDialog* dialog = host_->sheetDialog();
  ViewRenderer& sheetRenderer = *host_->sheetRenderer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetRenderer.syncPending(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  auto* sheet = dynamic_cast<CleaningOpeningSheetController*>(view_->zep_guidanceSheet().get());
  ASSERT_NE(sheet, nullptr);
  uiqttest::FitCheck sheetCheck(
      [&sheetRenderer](const platform::ui::View& view) { return sheetRenderer.widgetFor(view); });
  sheetCheck.checkTree(*sheet->window()->contentView(), "cleaning-sheet-352");

  // A real click on the all-groups box: the single groups can be chosen,
  // OK waits for one.
  auto* all = qobject_cast<QAbstractButton*>(sheetRenderer.widgetFor(*sheet->zep_buttonGroupAll()));
  ASSERT_NE(all, nullptr);
  EXPECT_FALSE(sheetRenderer.widgetFor(*sheet->zep_buttonGroup1())->isEnabled());
  QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
  EXPECT_EQ(sheet->zep_buttonGroupAll()->state(), 0);
  EXPECT_TRUE(sheet->zep_buttonGroup1()->isEnabled());
  EXPECT_FALSE(sheet->zep_okButton()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return sheetRenderer.widgetFor(*sheet->zep_buttonGroup1())->isEnabled(); }, 5000));

  const QImage picture = dialog->grab().toImage();
  EXPECT_GT(coloursOf(picture), 2u);
  EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / "cleaning-sheet-352.png").string())));

  auto* cancel = qobject_cast<QPushButton*>(sheetRenderer.widgetFor(*sheet->zep_cancelButton()));
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }, 5000));
  EXPECT_EQ(view_->zep_guidanceSheet(), nullptr);
}

}  // namespace cleaning_on_screen
}  // namespace
