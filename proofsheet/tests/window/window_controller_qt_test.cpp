// The preview window shown by the Qt renderer on the process's own X
// server, driven by real pointer and key events (XTest): a click on the
// toolbar's zoom-in item adds 50 percent, a ratio typed into the zoom box
// zooms the page container; a three-sheet job shows the model's page
// bitmaps and pages on when the wheel reaches a sheet's end; clicks on the
// side column's check boxes and rotation pop-up reach the job and the
// model; right to left the column's check boxes carry their boxes on the
// right of the window's right-hand column.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <optional>

#include "ZEPPVBundle.h"
#include "ZEPPVDocument.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/presenter.h"
#include "platform/ui_qt/view_renderer.h"
#include "platform/ui_qt/window_host.h"
#include "proofsheet/layout/ZEPPVPreviewSettings.h"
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
  }
  void TearDown() override {
    closeWindow();
    ui::Application::shared().setUserInterfaceLayoutDirection(ui::LayoutDirection::LeftToRight);
    ui::DocumentController::shared().reset();
    ui::ApplicationRun::shared().reset();
    platform::Bundle::setMainBundle(nullptr);
    uiqttest::QtPlatformTest::TearDown();
  }

  // The window of a roll job (as prepare leaves it) of `pages` portrait A4
  // pages, each black from 100 to 300 points across and up, fitted to the
  // whole page and shown as the document shows it: the key window, whose
  // responder chain takes the toolbar's actions.
  void open(const std::function<void(WindowJobSettings&)>& prepare, int pages = 1) {
    closeWindow();
    auto settings = std::make_unique<WindowJobSettings>();
    rollJob(settings->job);
    prepare(*settings);
    settings_ = settings.get();
    document_ = ZEPPVDocument::initWithCupsOption(std::move(settings));
    document_->makeWindowControllers();
    ASSERT_NE(document_->windowController(), nullptr);
    suitetest::PdfBuilder pdf;
    for (int i = 0; i < pages; ++i) pdf.page({0, 0, 595, 842}).greyRect({100, 100, 300, 300}, 0);
    document_->previewData().AddPDF(std::make_shared<const std::vector<std::uint8_t>>(pdf.build()),
                                    &settings_->job);
    document_->previewData().updateFromCupsOption(&settings_->job);
    controller().reloadView();
    controller().initializeZoomRatio();
    document_->showWindows();
    host_ = std::make_unique<platform::uiqt::WindowHost>(document_->previewWindow_);
    host_->show();
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
  }
  void closeWindow() {
    host_.reset();
    document_.reset();
  }
  ZEPPVWindowController& controller() const { return *document_->windowController(); }
  ZEPPVData& model() const { return document_->previewData(); }
  ZEPPVCupsOption& job() const { return settings_->job; }
  double ratio() const { return controller().baseView->zoomRatio(); }

  QWidget* widget(const ui::View* view) const { return host_->renderer().widgetFor(*view); }
  bool settle() const {
    host_->syncNow();
    return QTest::qWaitFor([this] { return !host_->renderer().syncPending(); }, 5000);
  }
  // A point of the window's content (y up from its lower-left corner) in
  // the host's pixels.
  QPoint hostPixel(ui::Point inWindow) const {
    QWidget* content = widget(document_->previewWindow_->contentView());
    return content->mapTo(host_.get(), QPoint(static_cast<int>(std::floor(inWindow.x)),
                                              static_cast<int>(std::floor(content->height() - inWindow.y))));
  }
  QPoint globalCentre(const ui::View* view) const {
    QWidget* shown = widget(view);
    return shown->mapToGlobal(shown->rect().center());
  }

  suitetest::TempRoot root_;
  WindowJobSettings* settings_ = nullptr;
  std::shared_ptr<ZEPPVDocument> document_;
  std::unique_ptr<platform::uiqt::WindowHost> host_;
};

// The grey of the model's page bitmap at a point of the window (y up from
// its content's lower-left corner), from the images of the page view's draw
// list: the image's top row lies at the top of the screen whichever way
// its view counts y (the renderer turns pictures upright).
std::optional<int> bitmapGrey(const ui::DrawList& list, ui::Point at) {
  for (const ui::DrawCommand& command : list) {
    const auto* image = std::get_if<ui::DrawImage>(&command.primitive);
    if (image == nullptr || image->pixels.empty()) continue;
    const ui::Rect d = image->destination;
    const ui::Point a = command.ctm.apply({d.minX(), d.minY()});
    const ui::Point b = command.ctm.apply({d.maxX(), d.maxY()});
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    if (at.x < left || at.x >= right || at.y < bottom || at.y >= top) continue;
    const ui::Rect s = image->source;
    const int column = static_cast<int>(s.minX() + (at.x - left) / (right - left) * s.width());
    const int row = static_cast<int>(image->pixels.height() - s.maxY() + (top - at.y) / (top - bottom) * s.height());
    const auto pixels = image->pixels.row(row);
    if (image->pixels.format() == platform::PixelFormat::Gray8) return pixels[column];
    const std::size_t i = static_cast<std::size_t>(column) * 4;
    return qGray(pixels[i], pixels[i + 1], pixels[i + 2]);
  }
  return std::nullopt;
}

TEST_F(QtPreviewWindow, AClickOnZoomInAddsFiftyPercentAndATypedRatioZooms) {
  open([](WindowJobSettings& s) { Access::cutStr(s.job) = "1"; });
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

TEST_F(QtPreviewWindow, ThreeSheetsShowTheModelsBitmapsAndTheWheelPagesOnAtASheetsEnd) {
  // Three cut sheets, as a 650 prints them (output type 1).
  open([](WindowJobSettings& s) { Access::cutStr(s.job) = "1"; }, 3);
  ASSERT_EQ(model().pageCount(), 3);
  const auto pages = controller().baseView->pageViews();
  ASSERT_EQ(pages.size(), 3u);
  ASSERT_TRUE(settle());

  // The first sheet, whole page fitted: a PDF point (x, y) lies at (x,
  // 842 - y) of its flipped page view. Inside the black square (100 to 300
  // both ways) the page is black, outside it white; the screen shows the
  // bitmap the model drew.
  const ui::DrawList drawn = pages[0]->display();
  const QImage shown = host_->grab().toImage();
  struct Probe {
    ui::Point pdf;
    bool black;
  };
  const Probe probes[] = {{{200, 200}, true}, {{120, 280}, true}, {{200, 400}, false},
                          {{450, 200}, false}, {{300, 700}, false}};
  for (const Probe& probe : probes) {
    SCOPED_TRACE(testing::Message() << "PDF point " << probe.pdf.x << ", " << probe.pdf.y);
    const ui::Point inWindow = pages[0]->convertPointToView({probe.pdf.x, 842 - probe.pdf.y}, nullptr);
    const std::optional<int> bitmap = bitmapGrey(drawn, inWindow);
    ASSERT_TRUE(bitmap.has_value()) << "no page image there";
    const int screen = qGray(shown.pixel(hostPixel(inWindow)));
    EXPECT_NEAR(screen, *bitmap, 3);
    if (probe.black)
      EXPECT_LT(*bitmap, 64);
    else
      EXPECT_GT(*bitmap, 240);
  }

  // The wheel turned over the pages until the scroller reaches the end:
  // the model's next page becomes current; back to the start, the first.
  suitetest::XInput input;
  const QPoint over = globalCentre(controller().scrollView->contentView());
  ui::Scroller& scroller = *controller().verticalScroll_;
  const auto turnUntil = [&](int notches, double value) {
    for (int turn = 0; turn < 100 && scroller.doubleValue() != value; ++turn) {
      const ui::Point before = controller().scrollView->contentView()->bounds().origin;
      input.turnWheel(over, notches);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return controller().scrollView->contentView()->bounds().origin != before; }, 5000))
          << "the wheel scrolls";
    }
    ASSERT_EQ(scroller.doubleValue(), value);
  };
  turnUntil(-3, 1);
  EXPECT_EQ(model().currentPage(), 1);
  ASSERT_TRUE(settle());
  // The last sheet's middle shows white on the screen.
  const QImage atEnd = host_->grab().toImage();
  const ui::Rect last = pages[2]->bounds();
  const ui::Point middle = pages[2]->convertPointToView(
      ui::Point{last.minX() + last.width() / 2, last.minY() + last.height() / 2 - 200}, nullptr);
  EXPECT_EQ(qGray(atEnd.pixel(hostPixel(middle))), 255);
  turnUntil(3, 0);
  EXPECT_EQ(model().currentPage(), 0);
}

TEST_F(QtPreviewWindow, ClicksOnTheSideColumnReachTheJobAndTheModel) {
  // A printer that centres; application colour matching with an output
  // profile, which soft proof hands back.
  open([](WindowJobSettings& s) {
    Access::printCentered(s.job) = "1";
    Access::colorSync(s.job) = "AP_ApplicationColorMatching";
    Access::profilePath(s.job) = SRGB_PROFILE_FILE;
  });
  ASSERT_TRUE(settle());
  suitetest::XInput input;
  ZEPPVWindowController& window = controller();
  const ZEPPVPreviewSettings& settings = *model().settings();

  // The check boxes, each clicked on and off.
  struct Box {
    const char* name;
    ui::Button* button;
    std::function<bool()> on;  // the job or the model holds the box's on state
    std::function<bool()> off;
  };
  const Box boxes[] = {
      {"centring", window.centerPrintButton, [&] { return settings.centerPrint() == 2; },
       [&] { return settings.centerPrint() == 1; }},
      {"soft proof", window.softProofButton, [&] { return job().getProfilePath() == SRGB_PROFILE_FILE; },
       [&] { return job().getProfilePath() == std::nullopt; }},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    ASSERT_FALSE(box.button->isHidden());
    ASSERT_EQ(box.button->state(), 0);
    input.click(globalCentre(box.button));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.button->state() == 1 && box.on(); }, 10000));
    input.click(globalCentre(box.button));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.button->state() == 0 && box.off(); }, 10000));
  }

  // The rotation pop-up opened by a click, its second item clicked: the
  // page turns (model direction 0) and the job's rotation becomes 2.
  ASSERT_EQ(window.rotatePopUpButton->indexOfSelectedItem(), 0);
  ASSERT_TRUE(window.rotatePopUpButton->itemAtIndex(1)->isEnabled());
  auto* popUp = qobject_cast<QComboBox*>(widget(window.rotatePopUpButton));
  ASSERT_NE(popUp, nullptr);
  input.click(popUp->mapToGlobal(popUp->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return popUp->view()->isVisible(); }, 10000));
  QAbstractItemView* list = popUp->view();
  const QRect item = list->visualRect(list->model()->index(1, 0));
  input.click(list->viewport()->mapToGlobal(item.center()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.rotatePopUpButton->indexOfSelectedItem() == 1; }, 10000));
  EXPECT_EQ(settings.direction(), 0);
  EXPECT_EQ(job().getRotate(), 2);
}

TEST_F(QtPreviewWindow, RightToLeftTheColumnStaysRightOfThePagesAndItsBoxesMoveToTheRight) {
  struct Case {
    ui::LayoutDirection direction;
    bool boxOnTheRight;
  };
  const Case cases[] = {{ui::LayoutDirection::LeftToRight, false}, {ui::LayoutDirection::RightToLeft, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxOnTheRight ? "right to left" : "left to right");
    ui::Application::shared().setUserInterfaceLayoutDirection(c.direction);
    open([](WindowJobSettings& s) { Access::printCentered(s.job) = "1"; });
    ASSERT_TRUE(settle());
    ZEPPVWindowController& window = controller();
    // The page scroll view at the window's left edge, the column right of
    // it (the scroll view 700 of the window's 900 points wide).
    QWidget* pages = widget(window.scrollView);
    QWidget* centring = widget(window.centerPrintButton);
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(centring, nullptr);
    EXPECT_EQ(pages->mapTo(host_.get(), QPoint(0, 0)).x(), 0);
    EXPECT_GE(centring->mapTo(host_.get(), QPoint(0, 0)).x(), 700);
    // The box's frame is drawn at the side the direction leads from: its
    // ink within the outer 4 pixels of that side, none within the other's.
    // Ink: clearly darker than the ground above the control's middle.
    const QImage box = centring->grab().toImage();
    const int ground = qGray(box.pixel(box.width() / 2, 0));
    const auto inkIn = [&](int fromColumn, int toColumn) {
      for (int x = fromColumn; x < toColumn; ++x)
        for (int y = 0; y < box.height(); ++y)
          if (qGray(box.pixel(x, y)) < ground - 40) return true;
      return false;
    };
    const bool left = inkIn(0, 4);
    const bool right = inkIn(box.width() - 4, box.width());
    EXPECT_EQ(right, c.boxOnTheRight);
    EXPECT_EQ(left, !c.boxOnTheRight);
  }
}

}  // namespace
}  // namespace proofsheet
