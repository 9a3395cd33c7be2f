// The layout window shown by the Qt renderer under Xvfb, driven through the
// X server: a click on the toolbar's Zoom In button and a percentage typed
// into the toolbar's zoom box with Return reach the window controller.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "qt_layout_window.h"
#include "suitetest/xvfb_application.h"

namespace pagearranger::windows {
namespace {

using test::QtLayoutWindow;

TEST_F(QtLayoutWindow, aToolbarClickAndATypedZoomReachTheController) {
  open(suitetest::PdfBuilder().page({0, 0, 595, 842}));
  controller_->setZoom(100);
  QWidget& window = show();
  auto* toolbar = window.findChild<QToolBar*>();
  ASSERT_NE(nullptr, toolbar);
  QToolButton* zoomIn = nullptr;
  for (auto* button : toolbar->findChildren<QToolButton*>())
    if (button->text() == "Zoom In") zoomIn = button;
  ASSERT_NE(nullptr, zoomIn);
  suitetest::XInput input;
  input.click(zoomIn->mapToGlobal(zoomIn->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->zoomRatio() > 149.9; }, 10000))
      << controller_->zoomRatio();
  EXPECT_NEAR(150, controller_->zoomRatio(), 1e-6);
  EXPECT_FALSE(document_->imageKeep());

  auto* box = toolbar->findChild<QComboBox*>();
  ASSERT_NE(nullptr, box);
  ASSERT_NE(nullptr, box->lineEdit());
  input.click(box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->hasFocus(); }, 10000));
  input.hold({"Control_L", "a"});
  input.release();
  for (const char* key : {"5", "0"}) {
    input.hold({key});
    input.release();
  }
  input.hold({"Return"});
  input.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->zoomRatio() < 50.1; }, 10000))
      << controller_->zoomRatio();
  EXPECT_NEAR(50, controller_->zoomRatio(), 1e-6);
  EXPECT_TRUE(document_->imageKeep());
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->text() == "50%"; }, 10000))
      << box->lineEdit()->text().toStdString();
}

}  // namespace
}  // namespace pagearranger::windows
