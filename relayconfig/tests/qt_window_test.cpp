// Relayconfig's window under Xvfb: the Qt widgets stand at the model's
// frames, the window stays on top, its picture is drawn, and quitting with
// changes brings the sheet up as a window-modal dialog whose buttons reach
// the model; every shown text fits its frame in the font Qt draws it with
// (fit_check.h). The test program runs on an Xvfb of its own
// (suitetest::applicationOnXvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>
#include <set>

#include "fit_check.h"
#include "platform/ui/application_run.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/window_host.h"
#include "relayconfig_fixture.h"
#include "suitetest/xvfb_application.h"

namespace relayconfig::testing {
namespace {

using platform::uiqt::ViewRenderer;
using platform::uiqt::WindowHost;

class RelayconfigOnScreen : public RelayconfigTest {
 protected:
  // The test program's one application on its own X server.
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    qt_.emplace();
    launch();
    host_ = std::make_unique<WindowHost>(app().window);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }
  void TearDown() override {
    host_.reset();
    RelayconfigTest::TearDown();
    qt_.reset();
  }
  QWidget* widget(const char* id) {
    return host_->renderer().widgetFor(*window().contentView()->viewWithIdentifier(id));
  }

  std::optional<platform::uiqt::QtPlatform> qt_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(RelayconfigOnScreen, EveryShownTextFitsItsFrameAndEveryWidgetStandsAtIt) {
  ASSERT_TRUE(QTest::qWaitFor([this] { return !host_->renderer().syncPending(); }, 5000));
  uiqttest::FitCheck check(
      [this](const platform::ui::View& view) { return host_->renderer().widgetFor(view); });
  check.checkTree(*window().contentView(), "Relayconfig");
}

TEST_F(RelayconfigOnScreen, ControlsStandAtTheModelsFramesOnTopOfOtherWindows) {
  for (const char* id :
       {"purgeLastAnswers", "changePurgeTime", "stepper", "purgeTimeUnit", "showNotifications",
        "applyAllUsers", "clearSavedAnswers", "statusText", "discardChanges", "saveChanges"}) {
    SCOPED_TRACE(id);
    QWidget* shown = widget(id);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->geometry(),
              ViewRenderer::qtGeometry(*window().contentView()->viewWithIdentifier(id)));
  }
  // Model y-up 192 + 18 high in 236 (its frame 20, 192, 244, 18): Qt's top at 236 - 210 = 26.
  EXPECT_EQ(widget("purgeLastAnswers")->geometry(), QRect(20, 26, 244, 18));
  EXPECT_TRUE(host_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(host_->size(), QSize(460, 236));

  const QImage picture = host_->grab().toImage();
  EXPECT_EQ(picture.size(), QSize(460, 236));
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 2u);  // drawn controls, not an empty window
}

TEST_F(RelayconfigOnScreen, QuittingWithChangesShowsTheSheetAsAWindowModalDialog) {
  QTest::mouseClick(widget("purgeLastAnswers"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app().purgeLastAnswers.get(); }));
  EXPECT_TRUE(static_cast<QCheckBox*>(widget("purgeLastAnswers"))->isChecked());

  // The window's close button asks to quit; the sheet comes up first.
  host_->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }));
  QDialog* sheet = host_->sheetDialog();
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->parentWidget(), host_.get());
  EXPECT_TRUE(host_->isVisible());

  const auto button = [&](const char* id) {
    return static_cast<QPushButton*>(host_->sheetRenderer()->widgetFor(
        *window().attachedSheet()->contentView()->viewWithIdentifier(id)));
  };
  EXPECT_EQ(button("alertButton1000")->text(), "Save");
  QTest::mouseClick(button("alertButton1002"), Qt::LeftButton);  // Cancel
  ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }));
  EXPECT_FALSE(hasQuit());

  platform::ui::ApplicationRun::shared().terminate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }));
  QTest::mouseClick(button("alertButton1001"), Qt::LeftButton);  // Don't Save
  ASSERT_TRUE(QTest::qWaitFor([&] { return hasQuit(); }));
  EXPECT_FALSE(userDomain().contains(kPurgeTimeKey));
}

}  // namespace
}  // namespace relayconfig::testing
