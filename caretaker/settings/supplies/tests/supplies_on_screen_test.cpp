// Model 611's ink panel and model 462's battery under Xvfb, drawn by Qt:
// the tank column with the simulated printer's levels (C 80, M 65, Y 40,
// K 12 and the waste box 20) shows each ink's colour up to its bar's end and
// the low ink's tool tip where the pointer rests on its tank; model 352's
// remaining-ink rows drawn at their frames with their texts fitting; the
// pictures are written to the build folder's "screenshots".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/supplies/BatteryLevelViewController.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"
#include "caretaker/supplies/supply_views.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "fit_check.h"
#include "platform/ui/application_run.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "suitetest/xvfb_application.h"
#include "test_bundle.h"

namespace {

using caretaker::supplies::InkLevelView;
using platform::Array;
using platform::Dictionary;
using platform::uiqt::WindowHost;

const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

class SuppliesOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    qt_.emplace();
  }
  void TearDown() override {
    host_.reset();
    platform::ui::ApplicationRun::shared().reset();
    qt_.reset();
  }

  QImage photograph(const std::shared_ptr<platform::ui::Window>& window, const char* name) {
    host_ = std::make_unique<WindowHost>(window);
    host_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    host_->syncNow();
    QImage picture = host_->grab().toImage();
    std::filesystem::create_directories(kScreenshots);
    EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));
    return picture;
  }

  // The colour at a point of view (y up) in the picture of its window.
  static QColor colourAt(const QImage& picture, const platform::ui::Window& window,
                         const platform::ui::View& view, platform::ui::Point point) {
    const auto inWindow = view.convertPointToView(point, nullptr);
    const double scale = picture.devicePixelRatio();
    return picture.pixelColor(static_cast<int>(inWindow.x * scale),
                              static_cast<int>((window.contentSize().height - inWindow.y) * scale));
  }

  std::optional<platform::uiqt::QtPlatform> qt_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(SuppliesOnScreen, ModelSixElevensTanksShowTheirLevels) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  record.zep_modelName = "KLV-S1000 Pro";
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  caretaker::supplies::InkLevelViewController panel(
      std::make_shared<caretaker::VQUtilityInkInformation>(),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      std::make_shared<caretaker::VQUtilityLocalizeInk>(611), nullptr, window->contentView());
  window->setContentSize(panel.zep_functionView()->frame().size);
  window->contentView()->addSubview(panel.zep_functionView());
  InkLevelView& inks = *panel.zep_inkLevelView();
  InkLevelView& waste = *panel.zep_maintenanceView();
  const auto rows = panel.inkLevelInformationArray(
      Array{Dictionary{{"color", "C"}, {"level", 80}, {"name", "T01C"}},
            Dictionary{{"color", "M"}, {"level", 65}, {"name", "T01M"}},
            Dictionary{{"color", "Y"}, {"level", 40}, {"name", "T01Y"}},
            Dictionary{{"color", "K"},
                       {"level", 12},
                       {"icon", 1},
                       {"name", "T01K"},
                       {"msg", "Ink is running low. Prepare a new ink tank."}}});
  inks.setZep_inkTankInformationArray(rows);
  waste.setZep_wasteInkInformationArray(
      panel.wasteInkLevelInformationArray(Array{Dictionary{{"level", 20}}}));
  waste.setZep_inkTankInformationArray(rows);
  inks.updateView();
  waste.updateView();

  const QImage picture = photograph(window, "caretaker-ink-611");
  // Inside each bar (3 in from the tank, bars 187, 152, 93, 28 wide) the
  // ink's colour; 15 beyond the bar's end (past the soft edge) white.
  const double tankX = inks.frame().width() - 240;
  struct Row {
    double bar;
    QColor colour;
  };
  const Row expected[] = {{187, QColor(0, 255, 255)},
                          {152, QColor(255, 0, 255)},
                          {93, QColor(255, 255, 0)},
                          {28, QColor(0, 0, 0)}};
  for (std::size_t r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const double middle = inks.frame().height() - 18.0 * static_cast<double>(r) - 7.5;
    EXPECT_EQ(colourAt(picture, *window, inks, {tankX + 3 + expected[r].bar / 2, middle}),
              expected[r].colour);
    EXPECT_EQ(colourAt(picture, *window, inks, {tankX + 3 + expected[r].bar + 15, middle}),
              QColor(255, 255, 255));
  }
  EXPECT_EQ(colourAt(picture, *window, waste, {tankX + 3 + 23, 7.5}), QColor(96, 96, 96));

  // The pointer resting on K's tank (the last row: widget y = 69 - 7).
  QWidget* tanks = host_->renderer().widgetFor(inks);
  ASSERT_NE(tanks, nullptr);
  const QPoint onBlack(static_cast<int>(tankX) + 50, static_cast<int>(inks.frame().height()) - 7);
  QHelpEvent rest(QEvent::ToolTip, onBlack, tanks->mapToGlobal(onBlack));
  QApplication::sendEvent(tanks, &rest);
  EXPECT_TRUE(QTest::qWaitFor(
      [] { return QToolTip::text() == "T01K : Ink is running low. Prepare a new ink tank."; },
      5000))
      << QToolTip::text().toStdString();
}

TEST_F(SuppliesOnScreen, ModelFourSixtyTwosBatteryIsDrawn) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 462;
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  caretaker::supplies::BatteryLevelViewController panel(
      std::make_shared<caretaker::VQUtilityBatteryLevelInformation>(),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      std::make_shared<caretaker::VQUtilityLocalizeBatteryLevel>(462), window->contentView());
  window->contentView()->addSubview(panel.zep_functionView());
  panel.zepupdateMessageWithBatteryStatus(std::string("LOW"), 35);
  panel.batteryView()->setBatteryInformation(caretaker::supplies::BatteryInformation{
      "LOW", 35, panel.zepbatteryStatusImageWithStatus(std::string("LOW"))});
  panel.batteryView()->setNeedsDisplay(true);
  const QImage picture = photograph(window, "caretaker-battery-462");
  // The body at ((480 - 72) / 2, (300 - 100) / 2) = (204, 100); level 35
  // gives the 8-point green bar from y 110.
  const auto& view = *panel.batteryView();
  EXPECT_EQ(colourAt(picture, *window, view, {240, 114}), QColor(37, 130, 0));
  EXPECT_EQ(colourAt(picture, *window, view, {240, 150}), QColor(255, 255, 255));
  EXPECT_EQ(colourAt(picture, *window, view, {206, 150}), QColor(128, 128, 128));
}

TEST_F(SuppliesOnScreen, ModelThreeFiftyTwosRemainingInkRowsFitTheirFrames) {
  caretaker::registerSupplyViews();
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 352;
  const char* panelName = "RemainingInkLevelSetting";
  // As wide as the utility's function box.
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{600, 300});
  auto panel = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
      panelName, caretaker::VQUtilityViewCreator::viewInformationWithPanel(panelName, ""),
      std::make_shared<caretaker::VQPrinterInformation>(record), nullptr,
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel(panelName, 352),
      window->contentView());
  ASSERT_NE(panel, nullptr);
  // The panel keeps the main view it was made with: it outlives the
  // content view's replacement, as the utility's own main view does.
  const auto mainView = window->contentView()->shared_from_this();
  window->setContentView(panel->zep_functionView());
  window->setContentSize(panel->zep_functionView()->frame().size);
  photograph(window, "caretaker-remaining-ink-352");
  auto& renderer = host_->renderer();
  for (const auto& view : panel->zep_functionView()->subviews()) {
    if (view->isHidden()) continue;
    QWidget* widget = renderer.widgetFor(*view);
    ASSERT_NE(widget, nullptr) << view->className();
    EXPECT_EQ(widget->geometry(), platform::uiqt::ViewRenderer::qtGeometry(*view))
        << view->className() << " #" << view->identifier();
  }
  uiqttest::FitCheck check(
      [&renderer](const platform::ui::View& view) { return renderer.widgetFor(view); });
  check.checkTree(*panel->zep_functionView(), "caretaker-remaining-ink-352");
  // The rows' 48-point pictures fill their 48-point buttons.
  auto& remaining =
      dynamic_cast<caretaker::supplies::RemainingInkLevelSettingViewController&>(*panel);
  for (const auto* button : remaining.functionButtons()) {
    auto* shown = qobject_cast<QAbstractButton*>(renderer.widgetFor(*button));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->iconSize(), QSize(48, 48)) << button->identifier();
  }
}

}  // namespace
