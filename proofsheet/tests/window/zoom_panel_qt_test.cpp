// The zoom panel shown by the Qt renderer under Xvfb: its widgets stand at
// the model's frames, the box shows the current ratio and the presets, and
// a ratio typed through the X server and OK clicked there reach the model.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "pagekit/zoom_panel.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "proofsheet/page_kit.h"
#include "show_watch.h"
#include "shown_view.h"
#include "suitetest/xvfb_application.h"

namespace proofsheet {
namespace {

constexpr const char* kTable = "test.proofsheet.zoom.qt";

class QtZoomPanel : public uiqttest::QtPlatformTest {
 protected:
  void SetUp() override {
    uiqttest::QtPlatformTest::SetUp();
    auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    platform::ui::NibRegistry::shared().setMainTable(kTable);
    registerZoomNib(kTable);
  }
  void TearDown() override {
    platform::Bundle::setMainBundle(nullptr);
    uiqttest::QtPlatformTest::TearDown();
  }
};

void tap(suitetest::XInput& input, const std::string& key) {
  input.hold({key});
  input.release();
}

TEST_F(QtZoomPanel, ARatioTypedThroughTheServerAndOKReachTheModel) {
  ZEPPVZoom zoom("600x600dpi", true);
  ASSERT_TRUE(zoom.isLoaded());
  suitetest::XInput input;
  QString shownText;
  int shownItems = 0;
  QRect comboGeometry, okGeometry;
  uiqttest::ShowWatch<QWidget> watch([&](QWidget& panel) {
    // A step that fails ends the run, so the test fails instead of waiting
    // for a click that never comes.
    bool clicked = false;
    struct EndUnlessClicked {
      bool& clicked;
      ~EndUnlessClicked() {
        if (!clicked) platform::ui::Application::shared().stopModalWithCode(0);
      }
    } guard{clicked};
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel, 10000));
    auto* combo = panel.findChild<QComboBox*>();
    ASSERT_NE(nullptr, combo);
    shownText = combo->lineEdit()->text();
    shownItems = combo->count();
    comboGeometry = combo->geometry();
    QPushButton* ok = nullptr;
    for (auto* button : panel.findChildren<QPushButton*>())
      if (button->text() == "OK") ok = button;
    ASSERT_NE(nullptr, ok);
    okGeometry = ok->geometry();
    // Into the box, select its text and type over it, then click OK.
    input.click(combo->lineEdit()->mapToGlobal(combo->lineEdit()->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); }, 10000));
    // Ctrl-A selects the text; the keys come in the server's order, after
    // the click.
    input.hold({"Control_L", "a"});
    input.release();
    for (const char* key : {"2", "5", "0"}) tap(input, key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoom.zoomComboBox->stringValue() == "250"; }, 10000))
        << zoom.zoomComboBox->stringValue();
    input.click(ok->mapToGlobal(ok->rect().center()));
    clicked = true;
  });
  EXPECT_TRUE(zoom.show(100));
  EXPECT_EQ("100%", shownText.toStdString());
  EXPECT_EQ(9, shownItems);
  EXPECT_EQ(250, zoom.scale());
  // The model's frames, y-up in a 110-point-high panel: the box at (115, 62,
  // 90, 26) is at the top 110 - 88 = 22; OK at (220, 14, 85, 32) at 64.
  EXPECT_EQ(QRect(115, 22, 90, 26), comboGeometry);
  EXPECT_EQ(QRect(220, 64, 85, 32), okGeometry);
}

}  // namespace
}  // namespace proofsheet
