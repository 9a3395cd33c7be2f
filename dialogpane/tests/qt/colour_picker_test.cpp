// The colour panel's monochrome tone picker rendered under Xvfb: the wheel
// is painted pixel for pixel (its neutral centre grey), and a real pointer
// drag through the X server reaches the panel's requestMonochromePanel: as
// the headless tests' mouse events do, storing the point's axes.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>

#include "dialogpane/color_option_pde.h"
#include "dialogpane/monochrome_panel.h"
#include "suitetest/panel_fixture.h"
#include "platform/ui_qt/qt_platform.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace {

using namespace platform::ui;

const std::filesystem::path kGeneratedPPDs = UIQT_GENERATED_PPD_DIR;

// Model 611 with black adjustment 1 and the monochrome types: the colour
// panel's layout with the two-axis picker.
suitetest::PPDVariant withMonochromePicker() {
  suitetest::PPDVariant variant;
  variant.lines["DefaultKLVQBlackAdjustment"] = ": 1";
  variant.lines["KLVQBlackAdjustment 10/10"] = ": \"\"\n*KLVQBlackAdjustment 1/1: \"\"";
  variant.append = suitetest::pickOneOption("KLVQMonochromeType", {1, 2, 3, 4}, 2);
  return variant;
}

class QtColourPicker : public dialogpanetest::Panel {
 protected:
  void SetUp() override {
    suitetest::applicationOnXvfb();
    Panel::SetUp();
    qt_.emplace();
  }
  void TearDown() override {
    colour_.reset();
    qt_.reset();
    Panel::TearDown();
  }

  // The colour panel shown in grey scale, where the picker is in use.
  ColorOptionBPDE2* greyColourPanel() {
    for (const auto& made :
         open((kGeneratedPPDs / "611-queue.ppd").string(), withMonochromePicker(), "611.ppd"))
      if (auto found = std::dynamic_pointer_cast<ColorOptionBPDE2>(made)) colour_ = found;
    if (colour_ == nullptr || colour_->panelView() == nullptr) return nullptr;
    colour_->willShow();
    colour_->currentSettings()->setValue(platform::Value(std::int16_t{1}), "KLVQGrayScale");
    colour_->updateUI();
    return colour_.get();
  }
  std::int64_t stored(const char* key) const {
    return colour_->currentSettings()->valueForKey(key).intValue();
  }

  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<ColorOptionBPDE2> colour_;
};

TEST_F(QtColourPicker, TheWheelIsPaintedAndARealDragStoresThePointsAxes) {
  ColorOptionBPDE2* panel = greyColourPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isMonochromePanelEnabled());
  ZEPMonochromePanel2& picker = *panel->outlets().monochromePanel;
  ASSERT_EQ(picker.frame().width(), ZEPMonochromePanel2::kWheelWidth);
  ASSERT_EQ(picker.frame().height(), ZEPMonochromePanel2::kWheelHeight);
  uiqttest::ShownView shown(*panel->panelView());
  ASSERT_TRUE(shown.exposed);
  QWidget* widget = shown.widget(&picker);
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isVisible());

  // A drag from the centre (view (100, 50)) to view (160, 20): the widget's
  // y runs down from the top, 100 - 20 = 80. The value area is the bounds
  // with the neutral point at its centre, so X = 160 - 100 = 60 and
  // Y = 20 - 50 = -30; a point of the user's own is monochrome type 4.
  suitetest::XInput input;
  input.drag(widget->mapToGlobal(QPoint(100, 50)),
             {widget->mapToGlobal(QPoint(130, 65)), widget->mapToGlobal(QPoint(160, 80))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return stored("KLVQMonochromeXAxis") == 60; }, 5000));
  EXPECT_EQ(stored("KLVQMonochromeYAxis"), -30);
  EXPECT_EQ(stored("KLVQMonochromeType"), 4);
  EXPECT_EQ(picker.value(), (Point{160, 20}));

  // The cross-hair has left the centre: the wheel's centre pixel (column
  // 100, row 49 of the 200 x 100 wheel, drawn pixel for pixel) is the
  // neutral grey of the enabled picture, 128.
  ASSERT_TRUE(shown.settle());
  const QImage painted = widget->grab().toImage();
  const QRgb centre = painted.pixel(100, 49);
  EXPECT_LE(std::abs(qRed(centre) - 128), 2);
  EXPECT_LE(std::abs(qGreen(centre) - 128), 2);
  EXPECT_LE(std::abs(qBlue(centre) - 128), 2);
}

}  // namespace
