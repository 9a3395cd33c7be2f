// The layout window shown by the Qt renderer under Xvfb: its widgets stand
// at the model's frames; driven through the X server, a click on the
// toolbar's Zoom In button and a percentage typed into the toolbar's zoom
// box with Return reach the window controller; right to left, the zoom box
// reads from its right edge. With the window drawing in the background, as
// the application's screen has it, its menu opens within a second while a
// page that draws for ever is drawn, and the page then shows why it stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pagearranger/app/layout_menus.h"
#include "platform/graphics/background_drawing.h"
#include "platform/graphics/graphics_limits.h"
#include "failure_red.h"
#include "platform/ui/application.h"
#include "qt_layout_window.h"
#include "suitetest/hostile_pdf.h"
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

// Each control's frame turned into the window's coordinates (y up from the
// content's bottom edge), then into Qt's (y down from the content's top
// edge, which stands below the toolbar). Each level of views rounds its own
// edges: a pixel apart is allowed.
TEST_F(QtLayoutWindow, theWidgetsStandAtTheModelsFrames) {
  open(suitetest::PdfBuilder().page({0, 0, 595, 842}));
  ZEPCMNScrollView& scroll = *controller_->scrollView_;
  scroll.setRulersVisible(true);
  controller_->setZoom(100);
  QWidget& window = show();
  ASSERT_TRUE(settle());
  auto* content = window.findChild<QWidget*>("contentArea");
  auto* toolbar = window.findChild<QToolBar*>();
  ASSERT_NE(nullptr, content);
  ASSERT_NE(nullptr, toolbar);
  const platform::ui::Size size = controller_->layoutWindow_->contentSize();
  const auto pixels = [](double points) { return static_cast<int>(std::lround(points)); };

  // The toolbar across the window's width, the content right below it at
  // the model's content size.
  EXPECT_EQ(0, toolbar->x());
  EXPECT_EQ(pixels(size.width), toolbar->width());
  EXPECT_EQ(toolbar->geometry().bottom() + 1, content->y());
  EXPECT_EQ(QSize(pixels(size.width), pixels(size.height)), content->size());
  // The zoom box (a toolbar item's view, placed by the toolbar) at its
  // frame's size, wholly on the toolbar.
  auto* zoomBox = toolbar->findChild<QComboBox*>();
  ASSERT_NE(nullptr, zoomBox);
  const platform::ui::Rect zoomFrame = controller_->zoomComboBox_->frame();
  EXPECT_EQ(QSize(pixels(zoomFrame.width()), pixels(zoomFrame.height())), zoomBox->size());
  EXPECT_TRUE(zoomBox->isVisible());
  EXPECT_TRUE(toolbar->rect().contains(QRect(zoomBox->mapTo(toolbar, QPoint(0, 0)), zoomBox->size())));

  const struct {
    const char* name;
    const platform::ui::View* view;
  } views[] = {
      {"scroll view", &scroll},
      {"clip view", scroll.contentView()},
      {"horizontal ruler", scroll.horizontalRulerView()},
      {"vertical ruler", scroll.verticalRulerView()},
      {"vertical scroller", scroll.verticalScroller()},
      {"horizontal scroller", scroll.horizontalScroller()},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    ASSERT_NE(nullptr, v.view);
    ASSERT_FALSE(v.view->isHiddenOrHasHiddenAncestor());
    const platform::ui::Rect inWindow = v.view->superview()->convertRect(v.view->frame(), nullptr);
    const QRect expected(pixels(inWindow.minX()), pixels(size.height - inWindow.maxY()),
                         pixels(inWindow.width()), pixels(inWindow.height()));
    QWidget* widget = host_->renderer().widgetFor(*v.view);
    ASSERT_NE(nullptr, widget);
    EXPECT_TRUE(widget->isVisible());
    const QRect shown(widget->mapTo(content, QPoint(0, 0)), widget->size());
    EXPECT_LE(std::abs(shown.left() - expected.left()), 1) << shown.left() << " for " << expected.left();
    EXPECT_LE(std::abs(shown.top() - expected.top()), 1) << shown.top() << " for " << expected.top();
    EXPECT_LE(std::abs(shown.width() - expected.width()), 1) << shown.width() << " for " << expected.width();
    EXPECT_LE(std::abs(shown.height() - expected.height()), 1)
        << shown.height() << " for " << expected.height();
  }
}

// Right to left the zoom box turns: its widget runs right to left and its
// text stands at its right edge (the text's right end nearer the right
// edge than its left end is to the left edge).
TEST_F(QtLayoutWindow, rightToLeftTheZoomBoxReadsFromItsRightEdge) {
  platform::ui::Application::shared().setUserInterfaceLayoutDirection(
      platform::ui::LayoutDirection::RightToLeft);
  open(suitetest::PdfBuilder().page({0, 0, 595, 842}));
  controller_->setZoom(100);
  QWidget& window = show();
  ASSERT_TRUE(settle());
  auto* box = window.findChild<QToolBar*>()->findChild<QComboBox*>();
  ASSERT_NE(nullptr, box);
  ASSERT_NE(nullptr, box->lineEdit());
  EXPECT_EQ(Qt::RightToLeft, box->layoutDirection());
  ASSERT_EQ("100%", box->lineEdit()->text().toStdString());
  const QImage shown = box->lineEdit()->grab().toImage();
  int left = shown.width();
  int right = -1;
  for (int x = 0; x < shown.width(); ++x)
    for (int y = 0; y < shown.height(); ++y)
      if (qGray(shown.pixel(x, y)) < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left) << "no text drawn";
  EXPECT_LT(shown.width() - 1 - right, left) << left << " ... " << right << " of " << shown.width();
}

// A page that takes Poppler for ever to draw (a tiling pattern of a
// hundredth of a point, inside every declared limit) placed in the layout:
// the window with the application's menus shows while the job is opened,
// its menu opens within a second of a click while the page is drawn, and
// the page then shows the reason it stopped, the drawing budget, as the
// log keeps it.
TEST_F(QtLayoutWindow, theMenuOpensWhileAPageThatDrawsForEverIsDrawn) {
  platform::BackgroundDrawing::setEnabled(true);
  platform::ui::Application::shared().setMainMenu(makeMainMenu());
  document_ = std::make_shared<ZEPFLLayoutDocument>();
  controller_ = makeLayoutWindow(*document_, {});
  document_->makeWindowControllers();
  const auto path = root_.path() / "tiling.pdf";
  {
    const auto bytes = suitetest::hostile::finelyTiledPage(0.01);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  testing::internal::CaptureStderr();
  bool placed = false;
  document_->addPDF(path.string(), [&placed] { placed = true; });
  QWidget& window = show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return placed; }, 60000)) << "the page is placed";
  ASSERT_TRUE(settle());
  ASSERT_GT(platform::BackgroundDrawing::pending(), 0) << "the page is being drawn";

  auto* bar = window.findChild<QMenuBar*>();
  ASSERT_NE(nullptr, bar);
  ASSERT_FALSE(bar->actions().isEmpty());
  suitetest::XInput input;
  const auto clicked = std::chrono::steady_clock::now();
  input.click(bar->mapToGlobal(bar->actionGeometry(bar->actions().front()).center()));
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000) &&
              std::chrono::steady_clock::now() - clicked <= std::chrono::seconds(1))
      << "the menu opens within a second";
  EXPECT_GT(platform::BackgroundDrawing::pending(), 0) << "while the page is still drawn";
  input.tap("Escape");
  EXPECT_EQ(0, uiqttest::failureRedPixels(window.grab().toImage()))
      << "nothing is said before the drawing ends";

  const auto budget = platform::GraphicsLimits{}.drawingBudget;
  EXPECT_TRUE(platform::BackgroundDrawing::waitUntilDelivered(budget + std::chrono::minutes(1)));
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string reason =
      "page 1 took longer than " +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(budget).count()) +
      " s, the budget for drawing one page";
  EXPECT_NE(log.find(reason), std::string::npos) << log;
  // The page redrawn with the reason on it, in red.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return settle() && uiqttest::failureRedPixels(window.grab().toImage()) > 100; }, 10000))
      << "the page shows why it is not drawn";
  platform::BackgroundDrawing::finish();
  platform::BackgroundDrawing::setEnabled(false);
}

}  // namespace
}  // namespace pagearranger::windows
