// The layout's print panel shown by the Qt renderer as a sheet of the
// layout window under Xvfb, against a private scheduler: a real click in the
// sheet's printer menu on a printer of another model (352, which the layout
// does not support) reaches the accessory, which greys its check box out.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTest>

#include "pagearranger/print/layout_printing.h"
#include "platform/ui_qt/window_host.h"
#include "shown_view.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace pagearranger {
namespace {

namespace fs = std::filesystem;

class QtLayoutPrintPanel : public uiqttest::QtPlatformTest {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("kelvo-print-panel-qt");
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value().release();
    for (const char* model : {"611", "352"}) {
      const fs::path ppd = suitetest::sourceRoot() / "testing/fixtures/reviewed-queue-ppds" /
                           (std::string(model) + "-queue.ppd");
      ASSERT_TRUE(cupsd_->addQueue(std::string("q") + model, ppd, "file:///dev/null").ok());
    }
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "q611").ok());
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    delete root_;
  }
  void SetUp() override {
    uiqttest::QtPlatformTest::SetUp();
    document_ = std::make_shared<ZEPFLLayoutDocument>();
    document_->awakeFromNib();
    // Pages 700 long: long enough for either model's shortest print.
    const fs::path job = home_.path() / "job.pdf";
    suitetest::PdfBuilder().page({0, 0, 300, 700}).write(job);
    document_->addPDF(job.string());
    printing_ = std::make_unique<LayoutPrinting>(*document_, [](const std::string&) {});
  }
  void TearDown() override {
    host_.reset();
    printing_.reset();
    document_.reset();
    uiqttest::QtPlatformTest::TearDown();
  }

  static inline suitetest::TempRoot* root_ = nullptr;
  static inline suitetest::PrivateCupsd* cupsd_ = nullptr;
  suitetest::TempRoot home_{"kelvo-print-panel-qt-home"};
  std::shared_ptr<ZEPFLLayoutDocument> document_;
  std::unique_ptr<LayoutPrinting> printing_;
  std::shared_ptr<platform::ui::Window> window_ =
      std::make_shared<platform::ui::Window>(platform::ui::Size{960, 720});
  std::unique_ptr<platform::uiqt::WindowHost> host_;
};

TEST_F(QtLayoutPrintPanel, AClickOnAnotherModelsPrinterReEvaluatesTheAccessory) {
  host_ = std::make_unique<platform::uiqt::WindowHost>(window_);
  host_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get(), 10000));
  ASSERT_TRUE(printing_->printDocument(*window_));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 10000));
  QDialog& sheet = *host_->sheetDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, 10000));
  // The renderer's widgets are found by what they show: the layout's pane
  // (shown first) by its check box's title, the printer menu by its queues.
  const QString title = QString::fromStdString(printAccessoryText("PA_TITLE"));
  const auto shownBox = [&]() -> QCheckBox* {
    for (auto* box : sheet.findChildren<QCheckBox*>())
      if (box->text() == title && box->isVisible()) return box;
    return nullptr;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownBox() != nullptr; }, 5000));
  EXPECT_TRUE(shownBox()->isEnabled());
  auto accessory = printing_->accessory();
  ASSERT_TRUE(accessory->enabled());

  QComboBox* printers = nullptr;
  for (auto* combo : sheet.findChildren<QComboBox*>())
    if (combo->findText("q352") >= 0 && combo->findText("q611") >= 0) printers = combo;
  ASSERT_NE(printers, nullptr);
  const int row = printers->findText("q352");
  suitetest::XInput input;
  input.click(printers->mapToGlobal(printers->rect().center()));
  QAbstractItemView* list = printers->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), 5000));
  input.click(list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).center()));

  ASSERT_TRUE(QTest::qWaitFor([&] { return !accessory->isSupportPrinter(); }, 10000));
  // The print's print info (the panel's) follows the click.
  EXPECT_EQ(printing_->printOperation()->printInfo().printerID(),
            std::optional<std::string>("q352"));
  EXPECT_FALSE(accessory->enabled());
  // The pane is shown anew for the new printer's dialog: its box found again.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QCheckBox* shown = shownBox();
        return shown != nullptr && !shown->isEnabled();
      },
      5000));
  printing_->panel()->cancel();
}

}  // namespace
}  // namespace pagearranger
