// The layout's print panel shown by the Qt renderer as a sheet of the
// layout window under Xvfb, against a private scheduler: a real click in the
// sheet's printer menu on a printer of another model (352, which the layout
// does not support) reaches the accessory, which greys its check box out.
// Without a default printer the panel opens on a queue the layout supports,
// and a print refused with an alert on the screen, answered by a click,
// ends the panel and leaves the layout; so does the refusal of the
// layout's own item chosen in the panel's PDF menu.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "pagearranger/app/ZEPFLAlert.h"
#include "pagearranger/print/layout_printing.h"
#include "pagearranger/print/print_completion.h"
#include "platform/core/paths.h"
#include "platform/ui_qt/window_host.h"
#include "show_watch.h"
#include "shown_view.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace pagearranger {
namespace {

namespace fs = std::filesystem;

class QtLayoutPrintPanel : public uiqttest::QtPlatformTest {
 protected:
  static void SetUpTestSuite() { startScheduler("q611"); }
  // Queues q611 and q352 (which the layout does not print to), the first
  // by name being q352; the default one when named.
  static void startScheduler(const char* defaultQueue) {
    root_ = new suitetest::TempRoot("kelvo-print-panel-qt");
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value().release();
    for (const char* model : {"611", "352"}) {
      const fs::path ppd = suitetest::sourceRoot() / "testing/fixtures/reviewed-queue-ppds" /
                           (std::string(model) + "-queue.ppd");
      ASSERT_TRUE(cupsd_->addQueue(std::string("q") + model, ppd, "file:///dev/null").ok());
    }
    if (defaultQueue != nullptr) {
      ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, defaultQueue).ok());
    }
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

  // The print panel shown as the window's sheet; null when it does not show.
  QDialog* shownSheet() {
    if (host_ == nullptr) {
      host_ = std::make_unique<platform::uiqt::WindowHost>(window_);
      host_->show();
      if (!QTest::qWaitForWindowExposed(host_.get(), 10000)) return nullptr;
    }
    if (!printing_->printDocument(*window_)) return nullptr;
    if (!QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 10000)) return nullptr;
    QDialog* sheet = host_->sheetDialog();
    return QTest::qWaitForWindowExposed(sheet, 10000) ? sheet : nullptr;
  }

  // Chooses the queue in the sheet's printer menu by two clicks.
  static void choosePrinter(QDialog& sheet, suitetest::XInput& input, const QString& queue) {
    chooseInMenuHolding(sheet, input, {"q352", "q611"}, queue);
  }
  // Chooses the item in the sheet's menu that offers every one of `offers`,
  // by two clicks: one opens the menu, one picks the item.
  static void chooseInMenuHolding(QDialog& sheet, suitetest::XInput& input, const QStringList& offers,
                                  const QString& item) {
    QComboBox* menu = nullptr;
    for (auto* combo : sheet.findChildren<QComboBox*>())
      if (std::all_of(offers.begin(), offers.end(), [&](const QString& text) { return combo->findText(text) >= 0; }))
        menu = combo;
    ASSERT_NE(menu, nullptr) << offers.join(", ").toStdString();
    const int row = menu->findText(item);
    ASSERT_GE(row, 0) << item.toStdString();
    input.click(menu->mapToGlobal(menu->rect().center()));
    QAbstractItemView* list = menu->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), 5000));
    input.click(list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).center()));
  }
  // Each alert that comes is answered by a click on its one button, as a
  // person answers it; its text is noted.
  static std::unique_ptr<uiqttest::ShowWatch<QMessageBox>> answerAlertsByClicks(suitetest::XInput& input,
                                                                                 std::vector<QString>& alerts) {
    return std::make_unique<uiqttest::ShowWatch<QMessageBox>>([&](QMessageBox& box) {
      alerts.push_back(box.informativeText());
      ASSERT_FALSE(box.buttons().empty());
      QAbstractButton* ok = box.buttons().front();
      input.click(ok->mapToGlobal(ok->rect().center()));
    });
  }
  // After a refused print: the panel's sheet is gone, the layout window
  // stays, and the layout prints again.
  void expectTheLayoutStaysAndPrintsAgain() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }, 10000));
    EXPECT_TRUE(host_->isVisible());
    EXPECT_EQ(window_->attachedSheet(), nullptr);
    ASSERT_NE(shownSheet(), nullptr);
    printing_->panel()->cancel();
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
  QDialog* shown = shownSheet();
  ASSERT_NE(shown, nullptr);
  QDialog& sheet = *shown;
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

  suitetest::XInput input;
  choosePrinter(sheet, input, "q352");
  ASSERT_FALSE(HasFatalFailure());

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

// The same queues without a default printer.
class QtLayoutPrintPanelWithoutDefault : public QtLayoutPrintPanel {
 protected:
  static void SetUpTestSuite() { startScheduler(nullptr); }
};

// The panel opens on q611, the first queue the layout prints to, not on
// q352, the first by name. Print on q352, chosen by clicks, is refused with
// "AL_MSG_UNSUPPORTED" in an alert on the screen; a click on its OK ends the
// print, and the layout and its window stay.
TEST_F(QtLayoutPrintPanelWithoutDefault, ThePanelOpensOnASupportedQueueAndARefusalAnsweredOnScreenLeavesTheLayout) {
  printing_ = std::make_unique<LayoutPrinting>(
      *document_, [](const std::string& key) { ZEPFLAlert::showAlert(key, false); });
  QDialog* shown = shownSheet();
  ASSERT_NE(shown, nullptr);
  QDialog& sheet = *shown;
  ASSERT_NE(printing_->panel(), nullptr);
  EXPECT_EQ(printing_->panel()->printInfo()->printerID(), std::optional<std::string>("q611"));

  suitetest::XInput input;
  choosePrinter(sheet, input, "q352");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return printing_->printOperation()->printInfo().printerID() == std::optional<std::string>("q352"); },
      10000));

  std::vector<QString> alerts;
  const auto answer = answerAlertsByClicks(input, alerts);
  QPushButton* print = nullptr;
  for (auto* button : sheet.findChildren<QPushButton*>())
    if (button->text() == "Print" && button->isVisible()) print = button;
  ASSERT_NE(print, nullptr);
  input.click(print->mapToGlobal(print->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return printing_->lastPrint().has_value(); }, 20000));
  EXPECT_EQ(alerts, std::vector<QString>{"AL_MSG_UNSUPPORTED"});
  EXPECT_EQ(printing_->lastPrint()->completion.refusal, std::optional<std::string>("AL_MSG_UNSUPPORTED"));
  expectTheLayoutStaysAndPrintsAgain();
}

// With a default printer, the PDF menu's item of the layout itself, chosen
// by clicks, is refused with "AL_MSG_DISABLEFUNCTION" in an alert on the
// screen (the layout cannot be handed back to itself); a click on its OK
// ends the print, the item never runs, and the layout and its window stay.
TEST_F(QtLayoutPrintPanel, TheLayoutsOwnItemInThePDFMenuIsRefusedOnScreenAndLeavesTheLayout) {
  const std::string ownItem = fs::path(kOwnWorkflowItemPath).filename().string();
  const fs::path items = home_.path() / "install" / "PDF Services";
  fs::create_directories(items);
  // Were the item run, it would leave a file beside itself.
  std::ofstream(items / ownItem) << "#!/bin/sh\ntouch \"$0.ran\"\n";
  fs::permissions(items / ownItem, fs::perms::owner_all);
  suitetest::ScopedEnvironment installed{platform::kInstallDirEnvironmentVariable,
                                         (home_.path() / "install").string()};
  printing_ = std::make_unique<LayoutPrinting>(
      *document_, [](const std::string& key) { ZEPFLAlert::showAlert(key, false); });
  QDialog* shown = shownSheet();
  ASSERT_NE(shown, nullptr);

  suitetest::XInput input;
  std::vector<QString> alerts;
  const auto answer = answerAlertsByClicks(input, alerts);
  chooseInMenuHolding(*shown, input, {"Save as PDF"}, QString::fromStdString(ownItem));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(QTest::qWaitFor([&] { return printing_->lastPrint().has_value(); }, 20000));
  EXPECT_EQ(alerts, std::vector<QString>{"AL_MSG_DISABLEFUNCTION"});
  EXPECT_EQ(printing_->lastPrint()->completion.refusal, std::optional<std::string>("AL_MSG_DISABLEFUNCTION"));
  EXPECT_FALSE(fs::exists(items / (ownItem + ".ran")));
  expectTheLayoutStaysAndPrintsAgain();
}

}  // namespace
}  // namespace pagearranger
