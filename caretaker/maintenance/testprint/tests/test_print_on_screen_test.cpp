// The test-print panel under Xvfb, laid out with Qt's fonts: the view of
// model 611 in its main window, the media sheet, the feeder sheet and page
// guide of 352's alignment on a simplex printer, and both variants of the
// nozzle-check result sheet and the head alignment's value sheet as
// window-modal dialogs, each drawn (pictures in the build folder's
// "screenshots"), every text fitting its frame, and ended by a real click on
// its button; "+5" typed into a value field reaches the column's slider;
// model 405's two value pages keep the box's texts inside its border and
// give their rows labels of one size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <set>
#include <variant>

#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/AlignmentViews.h"
#include "caretaker/testprint/NozzleCheckFinishingSheetController.h"
#include "caretaker/testprint/SelectMediaTypeRadioSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "fit_check.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "platform/ui_qt/window_host.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/xvfb_application.h"
#include "test_bundle.h"
#include "test_print_fixture.h"

namespace testprinttest {
namespace {

using caretaker::GuidanceSheetController;
using caretaker::VQUtilityViewCreator;
using caretaker::testprint::NozzleCheckFinishingSheetController;
using caretaker::testprint::SelectMediaTypeRadioSheetController;
using caretaker::testprint::TestPrintViewController;
using platform::uiqt::ViewRenderer;
using platform::uiqt::WindowHost;

const std::filesystem::path kScreenshots = CARETAKER_SCREENSHOT_DIR;

std::shared_ptr<caretaker::VQPrinterInformation> installedModel(std::int64_t model) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = model;
  return std::make_shared<caretaker::VQPrinterInformation>(record);
}

// A picture with more than two colours: drawn controls and text.
void expectDrawnAndSave(const QImage& picture, const char* name) {
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 2u) << name;
  std::filesystem::create_directories(kScreenshots);
  EXPECT_TRUE(picture.save(QString::fromStdString((kScreenshots / name).string() + ".png")));
}

class TestPrintOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { suitetest::applicationOnXvfb("1024x768x24"); }
  void SetUp() override {
    caretakertest::useInstalledBundle();
    qt_.emplace();
    mainWindow = std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
    mainWindow->setTitle("Printer");
    host_ = std::make_unique<WindowHost>(mainWindow);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }
  void TearDown() override {
    host_.reset();
    qt_.reset();
  }

  // The attached sheet as a dialog: drawn, its texts fitting, photographed
  // as name.png; then `before` runs with the sheet's renderer and a click on
  // the button `end` must end it (and, with nextSheet, open another).
  void checkSheetAndClick(const char* name, const char* end,
                          const std::function<void(ViewRenderer&)>& before = {},
                          bool nextSheet = false) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() != nullptr; }, 5000));
    host_->syncNow();
    QDialog* dialog = host_->sheetDialog();
    ViewRenderer& renderer = *host_->sheetRenderer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renderer.syncPending(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    platform::ui::Window& sheet = *mainWindow->attachedSheet();
    uiqttest::FitCheck check(
        [&renderer](const platform::ui::View& view) { return renderer.widgetFor(view); });
    check.checkTree(*sheet.contentView(), name);
    expectDrawnAndSave(dialog->grab().toImage(), name);
    if (before) before(renderer);
    auto* button = qobject_cast<QPushButton*>(
        renderer.widgetFor(*sheet.contentView()->viewWithIdentifier(end)));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    if (nextSheet)
      ASSERT_NE(mainWindow->attachedSheet(), &sheet) << name << " was not followed";
    else
      ASSERT_TRUE(QTest::qWaitFor([&] { return host_->sheetDialog() == nullptr; }, 5000));
  }

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::shared_ptr<platform::ui::Window> mainWindow;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(TestPrintOnScreen, TheViewOfModel611) {
  auto view = std::make_shared<TestPrintViewController>(
      VQUtilityViewCreator::viewInformationWithPanel("TestPrint", ""), installedModel(611),
      VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 611),
      mainWindow->contentView());
  mainWindow->contentView()->addSubview(view->zep_functionView());
  view->zep_functionView()->layoutSubtreeIfNeeded();
  host_->syncNow();
  EXPECT_EQ(view->zep_functionView()->subviews().size(), 9u);
  uiqttest::FitCheck check([this](const platform::ui::View& v) {
    return host_->renderer().widgetFor(v);
  });
  check.checkTree(*view->zep_functionView(), "caretaker-testprint-611");
  expectDrawnAndSave(host_->grab().toImage(), "caretaker-testprint-611");
}

TEST_F(TestPrintOnScreen, TheMediaSheetReportsTheClickedInput) {
  const platform::Value media = platform::Array{
      platform::Dictionary{
          {"input", platform::Dictionary{{"Message", "Sheet Feeder"}, {"INPUTBINID", "1"},
                                         {"INPUTBINTYPE", 2}}},
          {"type", platform::Dictionary{{"Message", "Plain Paper"}, {"MediaID16", 0}}},
          {"size", platform::Dictionary{{"Message", "A4"}}}},
      platform::Dictionary{
          {"input", platform::Dictionary{{"Message", "Upper Roll"}, {"INPUTBINID", "2"},
                                         {"INPUTBINTYPE", 1}}},
          {"type", platform::Dictionary{{"Message", "Sample Glossy Roll"}, {"MediaID16", 50}}},
          {"wid", "610mm"}}};
  SelectMediaTypeRadioSheetController sheet(
      VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 611),
      "ZEPUtilityNozzleCheck", media);
  sheet.setZep_mainWindow(mainWindow.get());
  sheet.okButtonSetDefault();
  platform::Dictionary reported;
  sheet.setEndGuidance(nullptr, [&](GuidanceSheetController&, platform::Dictionary* context) {
    if (context != nullptr) reported = *context;
  });
  sheet.showGuidance();
  sheet.zep_matrix()->selectCellAtRow(1, 0);
  checkSheetAndClick("caretaker-testprint-media", "zep_okButton");
  EXPECT_EQ(reported.get("INPUTBINID"), platform::Value("2"));
  EXPECT_EQ(reported.get("MediaID16"), platform::Value(50));
}

// Model 352 on a local simplex printer: the head alignment asks for the
// feeder (its extra button would print the check instead), then shows the
// page guide for the chosen feeder, whose OK prints page 1 there.
TEST_F(TestPrintOnScreen, TheSimplexAlignmentsFeederSheetAndPageGuide) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 352;
  record.zep_isSimplex = true;
  auto view = std::make_shared<TestPrintViewController>(
      VQUtilityViewCreator::viewInformationWithPanel("TestPrint", ""),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 352),
      mainWindow->contentView());
  auto kit = std::make_shared<RecordingMaintenance>();
  view->setMaintenance(kit);
  view->setZep_window(mainWindow.get());
  view->headAlignment();
  checkSheetAndClick("caretaker-testprint-alignment-feeder-352", "zep_okButton", {}, true);
  checkSheetAndClick("caretaker-testprint-alignment-simplex-guide-352", "zep_okButton");
  EXPECT_EQ(kit->sent(), (std::vector<std::string>{
                             "headAlignment ZEPUtilityHeadAlignment_Manual 1 "
                             "ZEPUtilityFeeder_Rear - - 0"}));
}

TEST_F(TestPrintOnScreen, BothVariantsOfTheResultSheet) {
  struct Case {
    std::int64_t model;
    bool imageLess;
    std::int64_t printNumber;
    const char* name;
  };
  for (const Case& c : {Case{611, false, 51, "caretaker-testprint-result-pattern"},
                        Case{650, true, -1, "caretaker-testprint-result-imageless"}}) {
    NozzleCheckFinishingSheetController sheet(
        nullptr, installedModel(c.model),
        VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", c.model), std::nullopt,
        c.imageLess, c.printNumber);
    sheet.setZep_mainWindow(mainWindow.get());
    sheet.cancelButtonSetDefault();
    long code = 0;
    sheet.setEndGuidance(nullptr,
                         [&](GuidanceSheetController& s, platform::Dictionary*) { code = s.returnCode(); });
    sheet.showGuidance();
    checkSheetAndClick(c.name, "zep_cancelButton");
    EXPECT_EQ(code, 2) << c.name;
  }
}

TEST_F(TestPrintOnScreen, TheValueSheetTakesATypedValue) {
  auto sheet = std::make_shared<caretaker::testprint::AlignmentFinishingSheetController>(
      1, VQUtilityViewCreator::viewInformationWithPanel("TestPrint", ""), installedModel(611),
      VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 611),
      std::string(caretaker::testprint::kManualAlignment), std::nullopt);
  sheet->setZep_mainWindow(mainWindow.get());
  sheet->okButtonSetDefault();
  platform::Dictionary reported;
  sheet->setEndGuidance(nullptr, [&](GuidanceSheetController&, platform::Dictionary* context) {
    if (context != nullptr) reported = *context;
  });
  sheet->showGuidance();
  checkSheetAndClick("caretaker-testprint-values", "zep_okButton", [&](ViewRenderer& renderer) {
    platform::ui::View* field = sheet->window()->contentView()->viewWithIdentifier("zep_inputField0");
    ASSERT_NE(field, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(renderer.widgetFor(*field));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "+5");
    EXPECT_EQ(edit->text(), "+5");
    EXPECT_EQ(sheet->zep_sliderDic().at("0")->value(), 5);
    EXPECT_EQ(sheet->zep_stepperDic().at("0")->stepperValue(), 5);
  });
  EXPECT_EQ(reported.get("page"), platform::Value(1));
  EXPECT_EQ(reported.get("A"), platform::Value(5));
}

// Model 405's manual alignment has two value pages (columns A-C, then D with
// E hidden), laid out alike. On each, every text the box view draws (column
// names and scale numbers), measured in the Qt font it is drawn with, stands
// inside the box's frame lines (2 points on the left and top, 1 on the right
// and bottom; the box counts y up from its bottom and a text's origin is its
// baseline), and the rows' labels have one font size on both pages.
TEST_F(TestPrintOnScreen, Model405sValuePagesKeepTheBoxTextsInsideAndTheirLabelsAlike) {
  std::set<int> labelPixelSizes;
  for (const std::int64_t page : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    auto sheet = std::make_shared<caretaker::testprint::AlignmentFinishingSheetController>(
        page, VQUtilityViewCreator::viewInformationWithPanel("TestPrint", ""), installedModel(405),
        VQUtilityViewCreator::localizeInformationWithPanel("TestPrint", 405),
        std::string(caretaker::testprint::kManualAlignment), std::nullopt);
    sheet->setZep_mainWindow(mainWindow.get());
    sheet->okButtonSetDefault();
    sheet->showGuidance();
    const std::string name = "caretaker-testprint-values-405-page" + std::to_string(page);
    checkSheetAndClick(name.c_str(), "zep_cancelButton", [&](ViewRenderer& renderer) {
      caretaker::testprint::AlignmentBoxView& box = *sheet->zep_boxView();
      const platform::ui::Rect bounds = box.bounds();
      int texts = 0;
      for (const auto& command : box.displayRectIgnoringSubviews(bounds)) {
        const auto* text = std::get_if<platform::ui::DrawText>(&command.primitive);
        if (text == nullptr) continue;
        ++texts;
        const QFontMetricsF metrics(platform::uiqt::qtFont(text->font));
        const double left = text->origin.x;
        const double right = left + metrics.horizontalAdvance(QString::fromStdString(text->string));
        const double top = text->origin.y + metrics.ascent();
        const double bottom = text->origin.y - metrics.descent();
        EXPECT_TRUE(left >= 2 && right <= bounds.width() - 1 && bottom >= 1 &&
                    top <= bounds.height() - 2)
            << "\"" << text->string << "\" spans x " << left << "-" << right << ", y " << bottom
            << "-" << top << " in a box of " << bounds.width() << "x" << bounds.height();
      }
      EXPECT_GT(texts, 0) << "the box drew no text";
      for (int column = 0; column < 3; ++column) {
        platform::ui::View* label =
            sheet->window()->contentView()->viewWithIdentifier("zep_label" + std::to_string(column));
        if (label == nullptr) continue;
        QWidget* widget = renderer.widgetFor(*label);
        ASSERT_NE(widget, nullptr);
        labelPixelSizes.insert(QFontInfo(widget->font()).pixelSize());
      }
    });
  }
  EXPECT_EQ(labelPixelSizes.size(), 1u) << "label sizes: " << testing::PrintToString(labelPixelSizes);
}

}  // namespace
}  // namespace testprinttest
