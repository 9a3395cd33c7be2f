// The layout window shown by the Qt renderer under Xvfb, driven through the
// X server: a click on the toolbar's Zoom In button and a percentage typed
// into the toolbar's zoom box with Return reach the window controller.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "pagearranger/windows/layout_window.h"
#include "platform/core/bundle.h"
#include "platform/ui/nib.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace pagearranger::windows {
namespace {

constexpr const char* kTable = "test.pagearranger.windows.qt";

class QtLayoutWindow : public uiqttest::QtPlatformTest {
 protected:
  void SetUp() override {
    uiqttest::QtPlatformTest::SetUp();
    cupsSetServer((root_.path() / "no-scheduler.sock").c_str());
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    platform::ui::NibRegistry::shared().setMainTable(kTable);
    document_ = std::make_shared<ZEPFLLayoutDocument>();
    controller_ = makeLayoutWindow(*document_);
    document_->makeWindowControllers();
    const auto path = root_.path() / "job.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).write(path);
    document_->addPDF(path.string());
  }
  void TearDown() override {
    host_.reset();
    controller_.reset();
    document_.reset();
    bool turned = false;
    platform::ui::Application::shared().runLoop().post([&turned] { turned = true; });
    platform::ui::Application::shared().runLoop().runUntil([&turned] { return turned; },
                                                           std::chrono::seconds(10));
    platform::Bundle::setMainBundle(nullptr);
    cupsSetServer(nullptr);
    uiqttest::QtPlatformTest::TearDown();
  }
  QWidget& show() {
    host_ = std::make_unique<platform::uiqt::WindowHost>(controller_->layoutWindow_);
    host_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get(), 10000));
    return *host_;
  }

  suitetest::TempRoot root_{"kelvo-layout-window-qt"};
  std::shared_ptr<ZEPFLLayoutDocument> document_;
  std::shared_ptr<ZEPFLLayoutWindowController> controller_;
  std::unique_ptr<platform::uiqt::WindowHost> host_;
};

TEST_F(QtLayoutWindow, aToolbarClickAndATypedZoomReachTheController) {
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
