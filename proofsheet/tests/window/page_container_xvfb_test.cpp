// The page container on the screen: jobs read from queues of a private
// scheduler (a 611 roll job, a three-page cut-sheet job on a 650) laid out
// by the preview model, shown in the page scroll view through the Qt
// renderer under the test's Xvfb. The widgets stand at the model's frames,
// the roll picture, paper, shadow and rulers show where the model draws
// them, and turning the wheel past a sheet's end brings the next sheet
// into view. Each test leaves a picture in PAGE_CONTAINER_PICTURES for a
// person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cups_option_test_access.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/view_renderer.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "proofsheet/proof_image.h"
#include "proofsheet/window/page_container.h"
#include "proofsheet/window/preview_page_source.h"
#include "shown_view.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_application.h"

namespace proofsheet {
namespace {

namespace fs = std::filesystem;
using platform::ui::makeRect;
using platform::ui::View;
using suitetest::PdfBox;

class NoDocument : public PreviewPageDocument {
 public:
  void updateView() override {}
  PMRect hwMarginSize() const override { return {0, 0, 0, 0}; }
  // With a template the pages' pictures are drawn, as in the application.
  const ZEPPVProofImage* imageProperty() const override { return pageTemplate.get(); }
  std::unique_ptr<ZEPPVProofImage> pageTemplate;
};

// The window's content: 900 x 700 points, the page scroll view filling it
// with both scrollers and both rulers.
constexpr double kWidth = 900;
constexpr double kHeight = 700;

class PageContainerOnScreen : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("r611", PPD_611);
    addQueue("r650", PPD_650);
    suitetest::applicationOnXvfb();
    platform::ui::Application::shared().reset();
    qt_.emplace();
    // The roll and marker pictures are the application's resources.
    auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(std::move(bundle).value());
  }
  void TearDown() override {
    shown_.reset();
    qt_.reset();
    platform::ui::Application::shared().reset();
  }

  void addQueue(const std::string& queue, const std::string& ppd) {
    auto added = cupsd_->addQueue(queue, ppd, "file:///dev/null");
    ASSERT_TRUE(added.ok()) << added.message();
  }

  // The job read as the application reads it, and laid out; each page
  // drawn by `draw` when given.
  void layOut(const std::string& optionString, int pages,
              const std::function<void(suitetest::PdfBuilder&)>& draw = {}) {
    const fs::path pdf = root_.path() / "job.pdf";
    suitetest::PdfBuilder builder;
    for (int i = 0; i < pages; ++i) {
      builder.page({0, 0, 595, 842});
      if (draw) draw(builder);
    }
    builder.write(pdf);
    JobOptionDictionary options = job_.cupsOptionToPrintSettings(optionString);
    job_.centerCheck(options);
    job_.rotateCheck(options);
    job_.noTBSpaceCheck(options);
    job_.initializeWithOptions(options, pdf);
    ASSERT_TRUE(host_.alerts.empty()) << host_.alerts.front().first;
    model_.initializeFromDocument(&document_);
    model_.AddPDF(std::make_shared<const std::vector<std::uint8_t>>(builder.build()), &job_);
    model_.updateFromCupsOption(&job_);
    ASSERT_EQ(model_.pageCount(), pages);
  }

  // The page window as the preview builds it, fitted to the whole page.
  void show() {
    root_view_ = View::make(makeRect(0, 0, kWidth, kHeight));
    scrollView_ = std::make_shared<ZEPCOMScrollView>(makeRect(0, 0, kWidth, kHeight));
    scrollView_->awakeFromNib();
    scrollView_->setHasVerticalScroller(true);
    scrollView_->setHasHorizontalScroller(true);
    root_view_->addSubview(scrollView_);
    scrollView_->setDocumentView(container_);
    container_->setDocData(std::make_shared<ZEPPVDataPageSource>(model_));
    container_->awakeFromNib();
    container_->setZoomModeFlag(2);
    container_->zoomUpdate();
    container_->setZoomModeFlag(0);
    container_->zoomUpdate();
    shown_.emplace(*root_view_);
    ASSERT_TRUE(shown_->exposed);
    ASSERT_TRUE(shown_->settle());
  }

  // A rectangle of view (its own coordinates) in the window's pixels (y
  // down from the top of the 700-point content).
  static QRectF pixelsOf(const View& view, platform::ui::Rect rect) {
    const platform::ui::Rect r = view.convertRectToView(rect, nullptr);
    return QRectF(r.minX(), kHeight - r.maxY(), r.width(), r.height());
  }
  QRect widgetRect(const View& view) const {
    const QWidget* widget = shown_->widget(&view);
    if (widget == nullptr) return {};
    return QRect(widget->mapTo(shown_->window.get(), QPoint(0, 0)), widget->size());
  }
  // The widget stands at the model's frame, to the pixel.
  void expectAtModelFrame(const View& view, const char* what) const {
    const QRectF expected = pixelsOf(view, view.bounds());
    const QRect actual = widgetRect(view);
    EXPECT_NEAR(actual.x(), expected.x(), 1) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1) << what;
  }
  QImage grab() const {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown_->window->grab().isNull(); }, 5000));
    return shown_->window->grab().toImage();
  }
  void savePicture(const QImage& image, const std::string& name) const {
    fs::create_directories(PAGE_CONTAINER_PICTURES);
    image.save(QString::fromStdString((fs::path(PAGE_CONTAINER_PICTURES) / name).string()));
  }
  // The grey of the pixel that holds the point.
  static int grey(const QImage& image, QPointF at) {
    return qGray(image.pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))));
  }

  suitetest::TempRoot root_{"kelvo-page-container"};
  suitetest::ScopedEnvironment installDir_{"KELVO_INSTALL_DIR", std::string(PROOFSHEET_INSTALL_DIR)};
  test::RecordingHost host_;
  ZEPPVCupsOption job_{&host_};
  NoDocument document_;
  ZEPPVData model_;
  std::shared_ptr<View> root_view_;
  std::shared_ptr<ZEPCOMScrollView> scrollView_;
  std::shared_ptr<ZEPPVBaseView> container_ = std::make_shared<ZEPPVBaseView>();
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::optional<uiqttest::ShownView> shown_;
};

TEST_F(PageContainerOnScreen, aRollJobOn611ComesOffTheRollPicture) {
  layOut("DestinationPrinterID=r611 media=A4 copies=1", 2);
  ASSERT_EQ(model_.paperType(), kRollPaper);
  show();
  ASSERT_EQ(container_->pageViews().size(), 1u);
  const ZEPPVPageView& page = *container_->pageViews().front();
  expectAtModelFrame(*scrollView_, "scroll view");
  expectAtModelFrame(*scrollView_->contentView(), "clip view");
  expectAtModelFrame(*scrollView_->horizontalRulerView(), "horizontal ruler");
  expectAtModelFrame(*scrollView_->verticalRulerView(), "vertical ruler");
  expectAtModelFrame(page, "the roll's page view");

  const QImage image = grab();
  savePicture(image, "roll-611.png");
  // The roll picture: 60 screen points above the clip view's bottom, the
  // body's middle row (24 of 48) in the picture's grey: F2 to 7A over 47
  // rows, 242 - 120 x 24 / 47 = 181.
  const QRectF picture = pixelsOf(*container_, container_->roolImageRect());
  const QRectF clip = pixelsOf(*scrollView_->contentView(), scrollView_->contentView()->bounds());
  EXPECT_NEAR(picture.top(), clip.bottom() - 60, 1);
  EXPECT_NEAR(grey(image, {picture.center().x(), picture.top() + 24.5}), 181, 4);
  // Above it the white paper, right of it (one point) the paper's shadow,
  // left of it the grey ground.
  const QRectF paper = pixelsOf(*container_, container_->roolContentRect());
  EXPECT_EQ(grey(image, {paper.center().x(), picture.top() - 3.5}), 255);
  EXPECT_NEAR(grey(image, {paper.right() + 0.5, picture.top() - 20.5}), 114, 2);
  EXPECT_NEAR(grey(image, {paper.left() - 28.5, picture.top() - 20.5}), 128, 2);

  // The horizontal ruler is shaded left of the paper, not over it.
  const QRectF ruler =
      pixelsOf(*scrollView_->horizontalRulerView(), scrollView_->horizontalRulerView()->bounds());
  const int beside = grey(image, {paper.left() - 10.5, ruler.top() + 0.5});
  const int over = grey(image, {paper.left() + 10.5, ruler.top() + 0.5});
  EXPECT_LT(beside + 50, over) << "shaded " << beside << ", over the paper " << over;

  // At 100 % (the whole roll fitted is shorter than the window) and
  // scrolled down by the wheel, the picture is drawn again where the
  // visible bottom now is: the same rows of the window, over other paper.
  container_->setZoomRatio(100);
  container_->zoomUpdate();
  ASSERT_TRUE(shown_->settle());
  ASSERT_GT(container_->frame().height(), scrollView_->contentView()->frame().height());
  suitetest::XInput input;
  const platform::ui::Point before = scrollView_->contentView()->bounds().origin;
  input.turnWheel(shown_->window->mapToGlobal(clip.center().toPoint()), -3);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return scrollView_->contentView()->bounds().origin.y > before.y; }, 5000));
  ASSERT_TRUE(shown_->settle());
  const QImage scrolled = grab();
  savePicture(scrolled, "roll-611-scrolled.png");
  const QRectF moved = pixelsOf(*container_, container_->roolImageRect());
  EXPECT_NEAR(moved.top(), picture.top(), 1);
  // The roll is wider than the window now: probed in the clip view's middle.
  EXPECT_NEAR(grey(scrolled, {clip.center().x(), moved.top() + 24.5}), 181, 4);
  EXPECT_EQ(grey(scrolled, {clip.center().x(), moved.top() - 3.5}), 255);
}

TEST_F(PageContainerOnScreen, aCutSheetJobOn650ShowsTheNextSheetWhenScrolledPastOne) {
  layOut("DestinationPrinterID=r650 media=A4 KLVQOutputType=1 copies=1", 3);
  ASSERT_EQ(model_.paperType(), kCutSheets);
  show();
  const auto pages = container_->pageViews();
  ASSERT_EQ(pages.size(), 3u);
  const double sheet = pages[0]->frame().height();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i]->frame().origin, (Point{0, static_cast<double>(i) * (sheet + 16)}));
    expectAtModelFrame(*pages[i], ("sheet " + std::to_string(i + 1)).c_str());
  }
  expectAtModelFrame(*scrollView_->verticalScroller(), "vertical scroller");

  QImage image = grab();
  savePicture(image, "cut-sheets-650-top.png");
  const QRectF first = pixelsOf(*pages[0], pages[0]->bounds());
  EXPECT_EQ(grey(image, first.center()), 255) << "the first sheet";

  // Wheel turns over the pages until the first sheet's end has passed the
  // top of the clip view.
  suitetest::XInput input;
  const QRectF clip = pixelsOf(*scrollView_->contentView(), scrollView_->contentView()->bounds());
  const QPoint over = shown_->window->mapToGlobal(clip.center().toPoint());
  const auto firstEndShown = [&] {
    return pages[0]->convertRectToView(pages[0]->bounds(), scrollView_->contentView()).maxY() >
           scrollView_->contentView()->bounds().minY();
  };
  for (int turn = 0; turn < 200 && firstEndShown(); ++turn) {
    const platform::ui::Point before = scrollView_->contentView()->bounds().origin;
    input.turnWheel(over, -1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return scrollView_->contentView()->bounds().origin != before; }, 5000))
        << "the wheel scrolls";
  }
  ASSERT_FALSE(firstEndShown());
  ASSERT_TRUE(shown_->settle());
  image = grab();
  savePicture(image, "cut-sheets-650-scrolled.png");
  // The second sheet shows in the clip view, white where it lies.
  const QRectF second = pixelsOf(*pages[1], pages[1]->bounds()).intersected(
      pixelsOf(*scrollView_->contentView(), scrollView_->contentView()->bounds()));
  ASSERT_FALSE(second.isEmpty());
  expectAtModelFrame(*pages[1], "sheet 2 after scrolling");
  EXPECT_EQ(grey(image, second.center()), 255) << "the second sheet";
  const QWidget* widget = QApplication::widgetAt(shown_->window->mapToGlobal(second.center().toPoint()));
  EXPECT_EQ(widget, shown_->widget(pages[1]));
}

// At 19 % the page's picture (made at 72 dpi) is drawn at a fifth of its
// pixels: a 2 pt frame round the page is 0.4 screen pixels wide. Drawn
// without filtering, the picture showed one pixel of every five or six and
// the frame vanished on three sides; averaged down, every side shows.
TEST_F(PageContainerOnScreen, aPagesThinFrameShowsOnEverySideAt19Percent) {
  // A red frame 2 pt wide, 60 pt inside the media box.
  const PdfBox sides[] = {{60, 60, 62, 782}, {533, 60, 535, 782}, {60, 60, 535, 62},
                          {60, 780, 535, 782}};
  document_.pageTemplate = std::make_unique<ZEPPVProofImage>();
  layOut("DestinationPrinterID=r650 media=A4 KLVQOutputType=1 copies=1", 1,
         [&](suitetest::PdfBuilder& page) {
           for (const PdfBox& side : sides) page.rgbRect(side, {255, 0, 0});
         });
  show();
  container_->setZoomRatio(19);
  container_->zoomUpdate();
  ASSERT_TRUE(shown_->settle());
  const auto pages = container_->pageViews();
  ASSERT_EQ(pages.size(), 1u);
  const QImage image = grab();
  savePicture(image, "frame-at-19-percent.png");

  // Across each half of the sheet's middle row and column, from its edge to
  // its centre: some pixel is reddish where the frame's side lies.
  const QRectF sheet = pixelsOf(*pages[0], pages[0]->bounds());
  ASSERT_GT(sheet.width(), 80);
  const auto reddest = [&](QPointF from, QPointF to) {
    int most = 0;
    const int steps = static_cast<int>(std::ceil(std::hypot(to.x() - from.x(), to.y() - from.y())));
    for (int i = 0; i <= steps; ++i) {
      const QPointF at = from + (to - from) * (static_cast<double>(i) / steps);
      const QRgb pixel = image.pixel(static_cast<int>(at.x()), static_cast<int>(at.y()));
      most = std::max(most, qRed(pixel) - qGreen(pixel));
    }
    return most;
  };
  const QPointF centre = sheet.center();
  const struct {
    const char* side;
    QPointF edge;
  } probes[] = {
      {"left", {sheet.left() + 2, centre.y()}},
      {"right", {sheet.right() - 2, centre.y()}},
      {"top", {centre.x(), sheet.top() + 2}},
      {"bottom", {centre.x(), sheet.bottom() - 2}},
  };
  for (const auto& probe : probes) {
    // A fifth of 2 pt of red over white: about 0.4 of full red on one
    // pixel, or that shared by two.
    EXPECT_GE(reddest(probe.edge, centre), 40) << probe.side;
  }
}

}  // namespace
}  // namespace proofsheet
