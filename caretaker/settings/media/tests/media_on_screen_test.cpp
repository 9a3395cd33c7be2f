// The media panels under Xvfb, drawn by Qt: model 611's media information
// with the simulated printer's two feeders (the roll chosen), model 650's
// media setting on a local queue (the update row and the help button):
// every shown control drawn at the frame the model gives it, every text
// fitting its frame in the font Qt draws it with; the pictures go to the
// build folder's "screenshots".
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "../../../tests/test_bundle.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/settings/MediaInformationController.h"
#include "caretaker/settings/MediaSettingViewController.h"
#include "caretaker/settings/media_views.h"
#include "fit_check.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "suitetest/xvfb_application.h"

namespace caretakertest {
namespace {
namespace media_on_screen {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::uiqt::ViewRenderer;
using platform::uiqt::WindowHost;

const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

// The simulated model 611's feeders as its status reports them.
Array printer611() {
  return Array{
      Dictionary{{"input", Dictionary{{"Message", "Sheet Feeder"}, {"INPUTBINTYPE", 2}}},
                 {"type", Dictionary{{"MediaID16", 0}, {"Message", "Plain Paper"}}},
                 {"size", Dictionary{{"MediaSizeID", 3}, {"Message", "A4"}}},
                 {"len", Dictionary{{"Err", 4}}},
                 {"wid", "210mm"}},
      Dictionary{{"input", Dictionary{{"Message", "Upper Roll"}, {"INPUTBINTYPE", 1}}},
                 {"type", Dictionary{{"MediaID16", 50}, {"Message", "Sample Glossy Roll"}}},
                 {"size", Dictionary{{"Err", 16}}},
                 {"len", Dictionary{{"Message", "45m"}}},
                 {"wid", "610mm"}}};
}

// The printer's answer to the panel's status request.
class FeederStatus : public caretaker::MediaMaintenance {
 public:
  bool isPrinterIDValid() override { return true; }
  bool isPrinterDone() override { return true; }
  std::optional<std::string> lastAction() override { return "ZEPUtilityUpdatePrinterStatus"; }
  void updatePrinterStatusWithRequests(std::int32_t) override {}
  Value mediaParametersArray() override { return Value(printer611()); }
  bool checkMediaUpdate() override { return false; }
  bool isPopHeaderDifference() override { return false; }
  bool updateMediaWithInformation(const Value&) override { return false; }
  std::uint32_t updateMediaResult() override { return 0; }
  Value correctMediaDictionary() override { return {}; }
  bool correctMediaWithCorrectMediaDictionary(const Value&) override { return false; }
  std::uint32_t correctMediaResult() override { return 0; }
};

class MediaPanelsOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    useInstalledBundle();
    qt_.emplace();
    caretaker::registerMediaViews();
  }
  void TearDown() override {
    host_.reset();
    view_.reset();
    mainView_.reset();
    window_.reset();
    qt_.reset();
  }

  // The panel of the model as the view creator makes it, in a window the
  // size of the utility's function box (600 wide in its 640 window).
  caretaker::ViewController& make(const char* panel, std::int64_t model) {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = model;
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Size{600, 300});
    view_ = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        panel, caretaker::VQUtilityViewCreator::viewInformationWithPanel(panel, ""),
        std::make_shared<caretaker::VQPrinterInformation>(record), nullptr,
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel(panel, model),
        window_->contentView());
    EXPECT_NE(view_, nullptr) << panel;
    // The panel keeps the main view it was made with, as the utility's
    // window keeps its own: it outlives the content view's replacement.
    mainView_ = window_->contentView()->shared_from_this();
    // The window lays its content out when it takes its size, as the
    // utility's window does when it fits a panel.
    window_->setContentView(view_->zep_functionView());
    window_->setContentSize(view_->zep_functionView()->frame().size);
    view_->setZep_window(window_.get());
    return *view_;
  }
  void show() {
    host_ = std::make_unique<WindowHost>(window_);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    host_->syncNow();
  }
  // Every shown control at its frame and every text fitting; the picture
  // saved as name.png.
  void checkDrawn(const char* name) {
    ViewRenderer& renderer = host_->renderer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.syncPending(); }, 5000));
    checkFrames(renderer, *view_->zep_functionView());
    uiqttest::FitCheck check(
        [&renderer](const platform::ui::View& view) { return renderer.widgetFor(view); });
    check.checkTree(*view_->zep_functionView(), name);
    const QImage picture = host_->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
      for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 2u);  // drawn controls and text, not an empty window
    std::filesystem::create_directories(kScreenshots);
    EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));
  }
  static void checkFrames(ViewRenderer& renderer, const platform::ui::View& parent) {
    for (const auto& view : parent.subviews()) {
      if (view->isHidden()) continue;
      QWidget* widget = renderer.widgetFor(*view);
      ASSERT_NE(widget, nullptr) << view->className();
      EXPECT_EQ(widget->geometry(), ViewRenderer::qtGeometry(*view))
          << view->className() << " #" << view->identifier();
    }
  }

  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<caretaker::ViewController> view_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::View> mainView_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(MediaPanelsOnScreen, ModelSixElevensFeedersWithTheRollChosen) {
  auto& information = dynamic_cast<caretaker::MediaInformationController&>(make("MediaInformation", 611));
  information.setMediaMaintenance(std::make_unique<FeederStatus>());
  information.update(platform::Notification{"ZEPUtilityWindowUpdate", nullptr, {}});
  ASSERT_EQ(information.zep_mediaTableView()->numberOfRows(), 2);
  ASSERT_NO_FATAL_FAILURE(show());
  checkDrawn("caretaker-media-information-611-sheet");
  // Each feeder's name is drawn once: by its cell view, not again by the
  // table beneath it.
  auto* table = qobject_cast<QTableView*>(
      host_->renderer().widgetFor(*information.zep_mediaTableView()));
  ASSERT_NE(table, nullptr);
  for (int row = 0; row < 2; ++row) {
    const QModelIndex cell = table->model()->index(row, 0);
    EXPECT_NE(table->indexWidget(cell), nullptr) << row;
    EXPECT_TRUE(table->model()->data(cell, Qt::DisplayRole).toString().isEmpty()) << row;
  }
  ASSERT_TRUE(information.zep_mediaTableView()->clickRow(1));
  host_->syncNow();
  EXPECT_EQ(information.zep_mediaTypeField()->stringValue(), "Sample Glossy Roll");
  checkDrawn("caretaker-media-information-611-roll");
}

TEST_F(MediaPanelsOnScreen, ModelSixFiftysUpdateRowAndHelpButton) {
  auto& setting = dynamic_cast<caretaker::MediaSettingViewController&>(make("MediaSetting", 650));
  ASSERT_EQ(setting.shownFunctions().size(), 1u);
  ASSERT_NE(setting.zep_helpButton(), nullptr);
  ASSERT_NO_FATAL_FAILURE(show());
  checkDrawn("caretaker-media-setting-650");
}

}  // namespace media_on_screen
}  // namespace
}  // namespace caretakertest
