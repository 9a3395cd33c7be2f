// The preview window shown by the Qt renderer on the process's own X
// server, driven by real pointer and key events (XTest): a click on the
// toolbar's zoom-in item adds 50 percent, a ratio typed into the zoom box
// zooms the page container.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ZEPPVBundle.h"
#include "ZEPPVDocument.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/presenter.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"
#include "window_controller_test_support.h"

namespace proofsheet {
namespace {

class QtPreviewWindow : public uiqttest::QtPlatformTest {
 protected:
  void SetUp() override {
    uiqttest::QtPlatformTest::SetUp();
    ui::ApplicationRun::shared().reset();
    ui::DocumentController::shared().reset();
    ui::Application::shared().setPresenter(std::make_shared<ui::ScriptedPresenter>());
    auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    registerProofsheetNibs();
    auto settings = std::make_unique<WindowJobSettings>();
    rollJob(settings->job);
    Access::cutStr(settings->job) = "1";
    settings_ = settings.get();
    document_ = ZEPPVDocument::initWithCupsOption(std::move(settings));
    document_->makeWindowControllers();
    ASSERT_NE(document_->windowController(), nullptr);
    suitetest::PdfBuilder pdf;
    pdf.page({0, 0, 595, 842}).greyRect({100, 100, 300, 300}, 0);
    document_->previewData().AddPDF(std::make_shared<const std::vector<std::uint8_t>>(pdf.build()),
                                    &settings_->job);
    document_->previewData().updateFromCupsOption(&settings_->job);
    controller().reloadView();
    controller().initializeZoomRatio();
    // Shown as the document shows it: the key window, whose responder
    // chain takes the toolbar's actions.
    document_->showWindows();
    host_ = std::make_unique<platform::uiqt::WindowHost>(document_->previewWindow_);
    host_->show();
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
  }
  void TearDown() override {
    host_.reset();
    document_.reset();
    ui::DocumentController::shared().reset();
    ui::ApplicationRun::shared().reset();
    platform::Bundle::setMainBundle(nullptr);
    uiqttest::QtPlatformTest::TearDown();
  }
  ZEPPVWindowController& controller() const { return *document_->windowController(); }
  double ratio() const { return controller().baseView->zoomRatio(); }

  suitetest::TempRoot root_;
  WindowJobSettings* settings_ = nullptr;
  std::shared_ptr<ZEPPVDocument> document_;
  std::unique_ptr<platform::uiqt::WindowHost> host_;
};

TEST_F(QtPreviewWindow, AClickOnZoomInAddsFiftyPercentAndATypedRatioZooms) {
  suitetest::XInput input;
  auto* toolBar = host_->findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  QWidget* zoomIn = nullptr;
  for (QAction* action : toolBar->actions())
    if (action->text() == "Zoom In") zoomIn = toolBar->widgetForAction(action);
  ASSERT_NE(zoomIn, nullptr);
  const double before = ratio();
  input.click(zoomIn->mapToGlobal(zoomIn->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(ratio() - (before + 50)) < 1e-6; }, 10000))
      << "the ratio stayed " << ratio() << " after " << before;

  auto* box = toolBar->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->lineEdit(), nullptr);
  input.click(box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->hasFocus(); }, 10000));
  input.hold({"Control_L"});
  input.tap("a");
  input.release();
  input.type("250");
  input.tap("Return");
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(ratio() - 250) < 1e-6; }, 10000))
      << "the ratio is " << ratio();
}

}  // namespace
}  // namespace proofsheet
