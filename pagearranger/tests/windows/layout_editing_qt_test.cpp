// The layout window's editing on the screen: the Qt renderer shows it under
// Xvfb and the pointer and keys come through the X server (XTest), as a
// person's. The page previews show the model's renderings; a drag moves a
// placed page onto the grid; Shift- and Control-clicks (Control is the
// platform's Command) change the selection; a corner handle scales; the
// arrow keys step to the grid lines; a right click shows the object or the
// page menu; the pointer shows the resize cursors over the corners. The
// grey round the sheet takes presses too: a click or a right click there
// empties the selection, and a page sticking out of the sheet is picked
// beside it.
//
// The fixture's sheet is the document's default, 1728 x 2592 points in
// portrait, at 100 % (one layout point a pixel), scrolled to its top left
// corner. Its grid is the default: lines every 141.73 points (50 mm) with
// four divisions (35.433 points), counted from the left edge and from the
// top edge (y = 2592 - k x 35.433). Four placed pages of 200 x 150 points
// (layout coordinates, y upwards):
//
//   A (100, 2350)   B (400, 2350)   C (700, 2350)
//                   D (400, 2100)
//
// A's PDF page is red in its upper left quarter and blue in its lower
// right quarter, white elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "pagearranger/app/layout_menus.h"
#include "pagearranger/views/ZEPFLView.h"
#include "platform/ui/image.h"
#include "qt_layout_window.h"
#include "show_watch.h"
#include "suitetest/xvfb_application.h"

namespace pagearranger::windows {
namespace {

using platform::ui::makeRect;
using platform::ui::Point;
using platform::ui::Rect;

constexpr double kSheetHeight = 2592;
constexpr Point kOrigins[] = {{100, 2350}, {400, 2350}, {700, 2350}, {400, 2100}};
constexpr const char kNames[] = "ABCD";

class QtLayoutEditing : public test::QtLayoutWindow {
 protected:
  void SetUp() override {
    QtLayoutWindow::SetUp();
    input_.emplace();
    suitetest::PdfBuilder job;
    job.page({0, 0, 200, 150})
        .rgbRect({0, 75, 100, 150}, {255, 0, 0})
        .rgbRect({100, 0, 200, 75}, {0, 0, 255});
    for (int i = 0; i < 3; ++i) job.page({0, 0, 200, 150});
    const auto resizeCursor = [](const char* name) {
      return std::make_shared<platform::ui::Cursor>(platform::ui::Image::named(name), Point{8, 8});
    };
    parts_ = {makeObjectMenu(), makePageMenu(), platform::ui::Cursor::openHandCursor(),
              resizeCursor("CSR_ResizeULBR"), resizeCursor("CSR_ResizeURBL")};
    open(job, parts_);
    ASSERT_EQ(1u, document_->pageData().layoutPagesCount());
    placed_ = *document_->pageData().getPageArrayAtIndex(0);
    ASSERT_EQ(4u, placed_.size());
    for (std::size_t i = 0; i < placed_.size(); ++i)
      placed_[i]->setDrawRect(makeRect(kOrigins[i].x, kOrigins[i].y, 200, 150));
    editing_ = dynamic_cast<ZEPFLView*>(controller_->baseView_);
    ASSERT_NE(nullptr, editing_);
    ASSERT_EQ(kSheetHeight, sheet().bounds().height());
    showAt(100);
  }

  // The zoom, the sheet's top left corner at the visible part's, shown.
  void showAt(double zoom) {
    controller_->setZoom(zoom);
    if (host_ == nullptr) show();
    editing_->View::scrollPoint(Point{0, 0});
    ASSERT_TRUE(settle());
    // In view: every page and the bare sheet clicked at 100 %, A above.
    const Rect needed = zoom == 100 ? makeRect(90, 2090, 820, 420) : makeRect(90, 2340, 220, 170);
    const Rect visible = sheet().visibleRect();
    ASSERT_TRUE(visible.minX() <= needed.minX() && visible.maxX() >= needed.maxX() &&
                visible.minY() <= needed.minY() && visible.maxY() >= needed.maxY())
        << zoom << ": " << visible.minX() << ", " << visible.minY() << ", " << visible.width()
        << " x " << visible.height();
  }

  ZEPFLPageView& sheet() const { return *editing_->pageViews().front(); }
  // A layout point of the sheet on the screen: the sheet's widget counts
  // pixels from its top left corner, zoom / 100 of them a point.
  QPoint onScreen(Point layout) const {
    const double scale = editing_->zoomRatio() / 100;
    QWidget* widget = host_->renderer().widgetFor(sheet());
    return widget->mapToGlobal(QPoint(static_cast<int>(std::lround(layout.x * scale)),
                                      static_cast<int>(std::lround((kSheetHeight - layout.y) * scale))));
  }
  // The point of page i (0 = A) at (dx, dy) from its lower left corner.
  static Point on(std::size_t i, double dx, double dy) {
    return Point{kOrigins[i].x + dx, kOrigins[i].y + dy};
  }
  static Point centreOf(std::size_t i) { return on(i, 100, 75); }
  // The editing view's top left corner in view: the margins left of and
  // above the sheet show.
  void showMargins() {
    editing_->View::scrollPoint(editing_->bounds().origin);
    ASSERT_TRUE(settle());
  }
  // The view the window finds under a layout point of the sheet (which
  // may lie outside it); none when the point is scrolled out of view.
  platform::ui::View* onGrey(Point layout) const {
    const Point inWindow = sheet().convertPointToView(layout, nullptr);
    if (!platform::ui::isPointInRect(editing_->convertPoint(inWindow, nullptr), editing_->visibleRect()))
      return nullptr;
    return controller_->layoutWindow_->contentView()->hitTest(inWindow);
  }

  std::string selected() const {
    std::string names;
    for (std::size_t i = 0; i < placed_.size(); ++i)
      if (document_->handleManager().isSelectedObject(placed_[i].get())) names += kNames[i];
    return names;
  }
  // Waits (bounded) until the gesture is over and the selection is `names`.
  bool selectionBecomes(const std::string& names) const {
    return QTest::qWaitFor([&] { return !editing_->isHandleOperation() && selected() == names; },
                           5000);
  }
  bool originBecomes(std::size_t i, Point origin) const {
    return QTest::qWaitFor(
        [&] {
          const Rect r = placed_[i]->drawRect();
          return std::fabs(r.minX() - origin.x) < 0.01 && std::fabs(r.minY() - origin.y) < 0.01;
        },
        5000);
  }
  void clickOn(std::size_t i, const std::vector<std::string>& held = {}) {
    input_->hold(held);
    input_->click(onScreen(centreOf(i)));
    input_->release();
  }

  ZEPFLApplicationParts parts_;
  PageList placed_;
  ZEPFLView* editing_ = nullptr;
  // Made once the process's X server runs (the base fixture's set-up).
  std::optional<suitetest::XInput> input_;
};

// Where the pointer was at the last move Qt handed a widget.
class PointerWatch : public QObject {
 public:
  PointerWatch() { QApplication::instance()->installEventFilter(this); }
  ~PointerWatch() override { QApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove)
      last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return false;
  }
  QPoint last;
};

bool near(QRgb pixel, const std::array<std::uint8_t, 3>& rgb, int tolerance) {
  return std::abs(qRed(pixel) - rgb[0]) <= tolerance && std::abs(qGreen(pixel) - rgb[1]) <= tolerance &&
         std::abs(qBlue(pixel) - rgb[2]) <= tolerance;
}

// The screen shows page A's rendering as the model made it: at 100 % the
// document keeps a 72 pixels-per-inch rendering of the whole page, at 200 %
// one of 144 of the part in view. Probes at the middle of A's four
// quarters (page points 50 or 150 across, 37.5 or 112.5 up).
TEST_F(QtLayoutEditing, thePagePreviewsOnTheScreenAreTheModelsRenderings) {
  struct Probe {
    Point page;
    const char* colour;
  };
  const Probe probes[] = {{{50, 112.5}, "red"}, {{150, 37.5}, "blue"}, {{150, 112.5}, "white"},
                          {{50, 37.5}, "white"}};
  const auto looksLike = [](const std::array<std::uint8_t, 3>& rgb, const std::string& colour) {
    const auto high = [](int v) { return v > 200; };
    const auto low = [](int v) { return v < 60; };
    if (colour == "red") return high(rgb[0]) && low(rgb[1]) && low(rgb[2]);
    if (colour == "blue") return low(rgb[0]) && low(rgb[1]) && high(rgb[2]);
    return rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 240;
  };
  const struct {
    double zoom;
    std::int64_t resolution;
  } cases[] = {{100, 72}, {200, 144}};
  const ZEPFLPreviewImageData& preview = *placed_[0]->previewImage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    showAt(c.zoom);
    const QPoint red = onScreen(on(0, 50, 112.5));
    const auto shot = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    // Painted once the red quarter shows at the new scale's place.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return preview.imageResolution() == c.resolution && preview.pageImage() != nullptr &&
                 near(shot().pixel(red), {255, 0, 0}, 60);
        },
        10000));
    const platform::Bitmap& bitmap = preview.pageImage()->imageData();
    const Rect clip = preview.imageClipRect();
    const double perPoint = static_cast<double>(c.resolution) / 72;
    const QImage screen = shot();
    for (const Probe& probe : probes) {
      SCOPED_TRACE(probe.colour);
      const auto model = bitmap.rgbAt(static_cast<int>((probe.page.x - clip.minX()) * perPoint),
                                      static_cast<int>((probe.page.y - clip.minY()) * perPoint));
      EXPECT_TRUE(looksLike(model, probe.colour))
          << int(model[0]) << "," << int(model[1]) << "," << int(model[2]);
      const QRgb shown = screen.pixel(onScreen(on(0, probe.page.x, probe.page.y)));
      EXPECT_TRUE(near(shown, model, 3)) << qRed(shown) << "," << qGreen(shown) << "," << qBlue(shown);
    }
  }
}

// Pressed at A's middle and moved by (60, 40) pixels (60 right, 40 down):
// A's rectangle would be x 160 ... 360, y 2310 ... 2460. Across, its right
// edge is 5.669 from the grid line 354.331 (ten divisions), nearer than
// its left edge to any line and than B's left edge (400); along, its
// bottom edge is 1.465 above the line 2308.535 (2592 - 8 divisions). Both
// within the six points' reach at 100 %: A lands at (154.33, 2308.54).
TEST_F(QtLayoutEditing, aDragThroughTheXServerMovesThePageOntoTheGrid) {
  const QPoint from = onScreen(centreOf(0));
  input_->drag(from, {from + QPoint(30, 20), from + QPoint(60, 40)});
  ASSERT_TRUE(originBecomes(0, Point{154.331, 2308.535})) << placed_[0]->drawRect().minX() << ", "
                                                          << placed_[0]->drawRect().minY();
  EXPECT_EQ((platform::ui::Size{200, 150}), placed_[0]->drawRect().size);
  EXPECT_TRUE(selectionBecomes("A"));
  EXPECT_EQ(makeRect(400, 2350, 200, 150), placed_[1]->drawRect());
}

TEST_F(QtLayoutEditing, shiftAndControlClicksThroughTheXServerChangeTheSelection) {
  const struct {
    std::size_t page;
    std::vector<std::string> held;
    const char* selection;
  } cases[] = {
      {0, {}, "A"},
      // From A, the first selected, to C: B lies wholly between, D not.
      {2, {"Shift_L"}, "ABC"},
      {1, {"Control_L"}, "AC"},
      {3, {"Control_L"}, "ACD"},
      {0, {}, "ACD"},  // a selected page keeps the selection, to drag it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, kNames[c.page]) + " expecting " + c.selection);
    clickOn(c.page, c.held);
    EXPECT_TRUE(selectionBecomes(c.selection)) << selected();
  }
  // A click on bare sheet empties the selection.
  input_->click(onScreen(Point{800, 2200}));
  EXPECT_TRUE(selectionBecomes("")) << selected();
  for (std::size_t i = 0; i < placed_.size(); ++i)
    EXPECT_EQ(makeRect(kOrigins[i].x, kOrigins[i].y, 200, 150), placed_[i]->drawRect());
}

// The grey round the sheet: the editing view keeps margins of 30 points
// (30 pixels at 100 %) left of and above it, scrolled into view. (-15, 2200) lies 15 left of the
// sheet's left edge, level with D; (800, 2607) 15 above its top edge. B and
// C selected first, each press empties the selection.
TEST_F(QtLayoutEditing, aClickOrARightClickOnTheGreyRoundTheSheetEmptiesTheSelection) {
  const struct {
    Point at;
    bool right;
  } cases[] = {{{-15, 2200}, false}, {{800, 2607}, false}, {{-15, 2200}, true}};
  showMargins();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + (c.right ? " right" : " left"));
    ASSERT_EQ(editing_, onGrey(c.at));
    clickOn(1);
    clickOn(2, {"Control_L"});
    ASSERT_TRUE(selectionBecomes("BC")) << selected();
    if (c.right) {
      input_->rightClick(onScreen(c.at));
    } else {
      input_->click(onScreen(c.at));
    }
    EXPECT_TRUE(selectionBecomes("")) << selected();
  }
  for (std::size_t i = 0; i < placed_.size(); ++i)
    EXPECT_EQ(makeRect(kOrigins[i].x, kOrigins[i].y, 200, 150), placed_[i]->drawRect());
}

// A page may stick out of its sheet: a press on the part in the grey picks
// it. A moved to x -20 sticks out 20 points left of the sheet, pressed at
// (-10, 2425); A moved to y 2480 sticks out 38 points above its top edge
// (2592), pressed at (200, 2607). B selected before each press.
TEST_F(QtLayoutEditing, aPageStickingOutOfTheSheetIsPickedInTheGreyBesideIt) {
  const struct {
    Point origin;
    Point pressed;
  } cases[] = {{{-20, 2350}, {-10, 2425}}, {{100, 2480}, {200, 2607}}};
  showMargins();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pressed.x) + ", " + std::to_string(c.pressed.y));
    clickOn(1);
    ASSERT_TRUE(selectionBecomes("B")) << selected();
    placed_[0]->setDrawRect(makeRect(c.origin.x, c.origin.y, 200, 150));
    ASSERT_EQ(editing_, onGrey(c.pressed));
    input_->click(onScreen(c.pressed));
    EXPECT_TRUE(selectionBecomes("A")) << selected();
    EXPECT_EQ(makeRect(c.origin.x, c.origin.y, 200, 150), placed_[0]->drawRect());
  }
}

// A selected, its lower right handle (the square of four pixels round
// (300, 2350)) pressed at (299, 2351) and pulled to (399, 2301): 299
// points across are 149.5 % of the page's 200, 199 along 132.67 % of its
// 150; the larger, cut to a whole percent, scales both: 149 %, 298 x 223.5,
// the upper left corner (100, 2500) kept.
TEST_F(QtLayoutEditing, aCornerDragThroughTheXServerScalesThePage) {
  clickOn(0);
  ASSERT_TRUE(selectionBecomes("A"));
  const QPoint handle = onScreen(Point{299, 2351});
  input_->drag(handle, {onScreen(Point{349, 2326}), onScreen(Point{399, 2301})});
  ASSERT_TRUE(QTest::qWaitFor([&] { return placed_[0]->drawRect().width() > 200; }, 5000));
  ASSERT_TRUE(selectionBecomes("A"));
  EXPECT_EQ(makeRect(100, 2276.5, 298, 223.5), placed_[0]->drawRect());
}

// A selected, each arrow moves it to the next grid line (or page edge)
// that way: right, its right edge 300 to the line 318.898; up, its top
// 2500 to 2521.134 (2592 - 2 divisions); down, its bottom 2371.134 to
// 2343.969 (2592 - 7 divisions); left, its left edge 118.898 to 106.299
// (3 divisions). B's edge (400) is farther than the grid line each time.
TEST_F(QtLayoutEditing, arrowKeysThroughTheXServerStepToTheGridLines) {
  clickOn(0);
  ASSERT_TRUE(selectionBecomes("A"));
  const struct {
    const char* key;
    Point origin;
  } cases[] = {{"Right", {118.898, 2350}},
               {"Up", {118.898, 2371.134}},
               {"Down", {118.898, 2343.969}},
               {"Left", {106.299, 2343.969}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    input_->tap(c.key);
    EXPECT_TRUE(originBecomes(0, c.origin))
        << placed_[0]->drawRect().minX() << ", " << placed_[0]->drawRect().minY();
  }
  EXPECT_EQ("A", selected());
  EXPECT_EQ(makeRect(400, 2350, 200, 150), placed_[1]->drawRect());
}

// The menu Qt shows: its items' titles, read as it comes up; then it is
// closed without a choice.
TEST_F(QtLayoutEditing, aRightClickThroughTheXServerShowsTheObjectOrThePageMenu) {
  const auto titlesOf = [](const platform::ui::Menu& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items())
      if (!item->isSeparatorItem() && !item->isHidden()) titles.push_back(item->title());
    return titles;
  };
  std::vector<std::vector<std::string>> shown;
  uiqttest::ShowWatch<QMenu> watch([&shown](QMenu& menu) {
    std::vector<std::string> titles;
    for (QAction* action : menu.actions())
      if (!action->isSeparator() && action->isVisible())
        titles.push_back(action->text().remove('&').toStdString());
    shown.push_back(titles);
    menu.close();
  });
  clickOn(3);
  ASSERT_TRUE(selectionBecomes("D"));
  const struct {
    Point at;
    const platform::ui::Menu* menu;
    const char* selection;
  } cases[] = {
      {centreOf(1), parts_.objectMenu.get(), "B"},
      {Point{800, 2200}, parts_.pageMenu.get(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    shown.clear();
    input_->rightClick(onScreen(c.at));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 5000));
    EXPECT_EQ(titlesOf(*c.menu), shown.front());
    EXPECT_TRUE(selectionBecomes(c.selection)) << selected();
  }
  EXPECT_EQ(1u, shown.size());
}

// A selected: the open hand over it; on its corners (squares of four
// pixels) the resize cursors, one picture for the upper left and lower
// right corners, the other for the lower left and upper right ones.
TEST_F(QtLayoutEditing, overAHandleThePointerShowsTheResizeCursor) {
  clickOn(0);
  ASSERT_TRUE(selectionBecomes("A"));
  QWidget* widget = host_->renderer().widgetFor(sheet());
  // Each from bare sheet, where the widget shows its own arrow. Qt keeps
  // only the last of the moves it finds queued, and drops one to where the
  // pointer already was: each move is waited for.
  PointerWatch pointer;
  const auto moveTo = [&](Point at) {
    input_->moveTo(onScreen(at));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pointer.last == onScreen(at); }, 5000));
  };
  const auto cursorAt = [&](Point at, Qt::CursorShape shape) {
    moveTo(Point{800, 2200});
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->cursor().shape() == Qt::ArrowCursor; }, 5000));
    moveTo(at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->cursor().shape() == shape; }, 5000))
        << at.x << ", " << at.y << ": " << widget->cursor().shape();
    return widget->cursor().pixmap().toImage();
  };
  // Just outside A, inside the corner squares.
  const QImage upperLeft = cursorAt(Point{99, 2501}, Qt::BitmapCursor);
  EXPECT_EQ(QPoint(8, 8), widget->cursor().hotSpot());
  const QImage lowerRight = cursorAt(Point{301, 2349}, Qt::BitmapCursor);
  const QImage lowerLeft = cursorAt(Point{99, 2349}, Qt::BitmapCursor);
  const QImage upperRight = cursorAt(Point{301, 2501}, Qt::BitmapCursor);
  EXPECT_FALSE(upperLeft.isNull());
  EXPECT_EQ(upperLeft, lowerRight);
  EXPECT_EQ(lowerLeft, upperRight);
  EXPECT_NE(upperLeft, lowerLeft);
  cursorAt(centreOf(0), Qt::OpenHandCursor);
  // B is not selected: the arrow.
  cursorAt(centreOf(1), Qt::ArrowCursor);
}

}  // namespace
}  // namespace pagearranger::windows
