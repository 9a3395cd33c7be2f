// The layout window shown by the Qt renderer under the test program's
// Xvfb: a layout document made with its window from the nib as code, the
// English strings table, no scheduler, and the window hosted on the X
// server once a job is in.
#pragma once

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "pagearranger/windows/layout_window.h"
#include "platform/core/bundle.h"
#include "platform/ui/nib.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace pagearranger::windows::test {

class QtLayoutWindow : public uiqttest::QtPlatformTest {
 protected:
  void SetUp() override {
    uiqttest::QtPlatformTest::SetUp();
    cupsSetServer((root_.path() / "no-scheduler.sock").c_str());
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    platform::ui::NibRegistry::shared().setMainTable("test.pagearranger.windows.qt");
  }
  void TearDown() override {
    host_.reset();
    controller_.reset();
    document_.reset();
    // A closed window's controller is let go on the main loop's next turn.
    bool turned = false;
    platform::ui::Application::shared().runLoop().post([&turned] { turned = true; });
    platform::ui::Application::shared().runLoop().runUntil([&turned] { return turned; },
                                                           std::chrono::seconds(10));
    platform::Bundle::setMainBundle(nullptr);
    cupsSetServer(nullptr);
    uiqttest::QtPlatformTest::TearDown();
  }

  // The document with its window (the application's menus and cursors
  // handed to the editing view), after the job.
  void open(const suitetest::PdfBuilder& job, ZEPFLApplicationParts parts = {}) {
    document_ = std::make_shared<ZEPFLLayoutDocument>();
    controller_ = makeLayoutWindow(*document_, std::move(parts));
    document_->makeWindowControllers();
    const auto path = root_.path() / "job.pdf";
    job.write(path);
    document_->addPDF(path.string());
  }
  // Shows the window and waits until the X server shows it, active.
  QWidget& show() {
    host_ = std::make_unique<platform::uiqt::WindowHost>(controller_->layoutWindow_);
    host_->show();
    host_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get(), 10000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
    return *host_;
  }
  // Waits (bounded) until the renderer has followed the model's changes.
  bool settle() const {
    return QTest::qWaitFor([this] { return !host_->renderer().syncPending(); }, 5000);
  }

  suitetest::TempRoot root_{"kelvo-layout-window-qt"};
  std::shared_ptr<ZEPFLLayoutDocument> document_;
  std::shared_ptr<ZEPFLLayoutWindowController> controller_;
  std::unique_ptr<platform::uiqt::WindowHost> host_;
};

}  // namespace pagearranger::windows::test
