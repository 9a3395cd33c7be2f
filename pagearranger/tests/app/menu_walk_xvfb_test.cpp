// Every item of the free layout's menu bar chosen as a person chooses it:
// the application wired as the program wires it, its layout window on the
// test's own X server against a private scheduler with one queue, each
// menu opened by a click on its title and each item clicked, every alert
// answered by a click on its button. After each item the window's picture
// (as the X server shows it) or what came up shows what the item's title
// promises; the editing items change the layout as the same act does on a
// twin layout without a window. The table lists the items in the order a
// person can reach them (Redo after an Undo, Align with pages selected),
// and every enabled item the opened menus showed must be in it.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "menu_clicks.h"
#include "pagearranger/app/ZEPFLAPPController.h"
#include "pagearranger/app/ZEPFLAlert.h"
#include "pagearranger/app/layout_acts.h"
#include "pagearranger/print/layout_printing.h"
#include "pagearranger/print/page_setup_sheet.h"
#include "pagearranger/windows/layout_window.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/graphics/background_drawing.h"
#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/nib.h"
#include "platform/ui/ruler_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/testing.h"
#include "platform/ui/user_act.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/qt_presenter.h"
#include "platform/ui_qt/screen_windows.h"
#include "platform/ui_qt/window_host.h"
#include "fit_check.h"
#include "show_watch.h"
#include "suitetest/fixture_files.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "suitetest/url_opener_stand_in.h"
#include "suitetest/xvfb_application.h"

namespace pagearranger {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// The job's two pages, 144 x 100 points each: the first red all over, the
// second blue, so that the picture tells them and their size apart.
constexpr double kPageWidth = 144, kPageHeight = 100;
// The first start's sheet (arch-d) and its margins.
constexpr double kSheetWidth = 1728, kSheetHeight = 2592, kSheetMargin = 8.5;

bool isRed(QRgb pixel) { return qRed(pixel) >= 215 && qGreen(pixel) <= 40 && qBlue(pixel) <= 40; }
bool isBlue(QRgb pixel) { return qBlue(pixel) >= 215 && qRed(pixel) <= 40 && qGreen(pixel) <= 40; }
// A grid line's pixel: a dark grey (the grid's colour is black, its finer
// lines lighter).
bool isGridGrey(QRgb pixel) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  return r < 235 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
}

// The smallest rectangle of the picture's area holding every pixel that
// the predicate accepts (empty when none does).
QRect boundsOf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& accepts) {
  QRect found;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (accepts(image.pixel(x, y))) found |= QRect(x, y, 1, 1);
  return found;
}

// The layout window as the X server shows it: where each page lies in
// the editing area, and the sheet's scale in pixels a point.
struct Picture {
  QImage image;
  QRect area;  // the scroll view's clip, in the picture's pixels
  QRect red, blue;
  // Pixels a point, from the first page's width.
  double scale() const { return red.width() / kPageWidth; }
  // The empty part of the sheet right of the pages and below their top,
  // inside the area: where only the grid draws.
  QRect emptySheet() const {
    const double s = scale();
    const double sheetLeft = red.left() - kSheetMargin * s;
    const QRect sheet(static_cast<int>(sheetLeft), static_cast<int>(red.top() - kSheetMargin * s),
                      static_cast<int>(kSheetWidth * s), static_cast<int>(kSheetHeight * s));
    const int left = std::max(red.right(), blue.right()) + 6;
    return QRect(QPoint(left, red.top()), sheet.adjusted(0, 0, -4, -4).bottomRight()).intersected(area);
  }
  long gridPixels() const {
    const QRect empty = emptySheet();
    long count = 0;
    for (int y = empty.top(); y <= empty.bottom(); ++y)
      for (int x = empty.left(); x <= empty.right(); ++x) count += isGridGrey(image.pixel(x, y));
    return count;
  }
};

class LayoutMenuWalkOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value();
    const fs::path ppd = suitetest::sourceRoot() / "testing/fixtures/reviewed-queue-ppds/611-queue.ppd";
    ASSERT_TRUE(cupsd_->addQueue("q611", ppd, "file:///dev/null").ok());
    ASSERT_TRUE(cupsd_->queueOperation(IPP_OP_CUPS_SET_DEFAULT, "q611").ok());

    suitetest::applicationOnXvfb();
    input_ = std::make_unique<suitetest::XInput>();
    ui::Application::shared().reset();
    qt_.emplace();
    ui::ApplicationRun::shared().reset();
    ui::DocumentController::shared().reset();
    // Alerts come up on the screen, to be answered there.
    ui::Application::shared().setPresenter(std::make_shared<platform::uiqt::QtPresenter>());
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    ui::NibRegistry::shared().setMainTable("test.pagearranger.menuwalk.xvfb");
    // As the program's screen has it: pages drawn in the background.
    platform::BackgroundDrawing::setEnabled(true);
  }
  void TearDown() override {
    menus_.reset();
    host_.reset();
    screen_.reset();
    controller_.reset();
    ui::DocumentController::shared().reset();
    twinWindow_.reset();
    twin_.reset();
    window_.reset();
    platform::BackgroundDrawing::finish();
    ui::ApplicationRun::shared().reset();
    platform::Bundle::setMainBundle(nullptr);
    qt_.reset();
    ui::Application::shared().reset();
    input_.reset();
  }

  fs::path writeJob(const fs::path& folder) const {
    const fs::path job = folder / "menu-walk.pdf";
    suitetest::PdfBuilder()
        .page({0, 0, kPageWidth, kPageHeight})
        .rgbRect({0, 0, kPageWidth, kPageHeight}, {255, 0, 0})
        .page({0, 0, kPageWidth, kPageHeight})
        .rgbRect({0, 0, kPageWidth, kPageHeight}, {0, 0, 255})
        .write(job);
    return job;
  }

  // The application as the program wires it, launched with the job from
  // the hand-over folder, its layout window shown and active; then the
  // twin layout of the same job, with a window that is never shown.
  void launch() {
    ControllerOptions options;
    options.launchFiles = {writeJob(platform::userTemporaryDir().value()).string()};
    options.makeLayoutDocument = [this] {
      auto made = std::make_shared<ZEPFLLayoutDocument>();
      ZEPFLApplicationParts parts;
      if (controller_ != nullptr)
        parts = {controller_->objectMenu(), controller_->pageMenu(), controller_->myOpenHandCursor(),
                 controller_->resizeCursorA(), controller_->resizeCursorB()};
      window_ = windows::makeLayoutWindow(*made, std::move(parts));
      const auto layoutWindow = [this] { return window_ != nullptr ? window_->layoutWindow_.get() : nullptr; };
      installLayoutPrintCommand(*made, layoutWindow,
                                [](const std::string& key) { ZEPFLAlert::showAlert(key, false); });
      installLayoutPageSetupCommand(*made, layoutWindow,
                                    [](const std::string& problem) { ADD_FAILURE() << problem; });
      return made;
    };
    options.showWindow = [this](const std::shared_ptr<ui::Window>& shown) {
      if (shown != nullptr) screen_->show(shown);
    };
    options.endAtOnce = [] { ADD_FAILURE() << "the job was not taken"; };
    bool taken = false;
    options.jobTaken = [&taken](const std::string&) { taken = true; };
    controller_ = std::make_unique<ZEPFLAPPController>(std::move(options));
    ui::ApplicationRun::shared().setQuitHandler([this] { quit_ = true; });
    ASSERT_EQ(controller_->launch(), ZEPFLAPPController::Launch::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken; }, 20000)) << "the job is taken";
    document_ = dynamic_cast<ZEPFLLayoutDocument*>(controller_->searchLayoutDocument());
    ASSERT_NE(document_, nullptr);

    twin_ = std::make_shared<ZEPFLLayoutDocument>();
    twinWindow_ = windows::makeLayoutWindow(*twin_, {});
    twin_->makeWindowControllers();
    bool twinPlaced = false;
    twin_->addPDF(writeJob(home_.path()).string(), [&twinPlaced] { twinPlaced = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return twinPlaced; }, 20000)) << "the twin's job is placed";
    ASSERT_EQ(layoutDumpText(*twin_), layoutDumpText(*document_));
    // The twin's window is off the screen's list: never key, never
    // brought front.
    twinWindow_->layoutWindow_->orderOut();
    window_->layoutWindow_->makeKeyAndOrderFront();

    host_ = std::make_unique<platform::uiqt::WindowHost>(window_->layoutWindow_);
    host_->show();
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
    ASSERT_NE(host_->menuBar(), nullptr);
    menus_.emplace(*host_->menuBar(), *input_);
  }

  // Waits until the window shows the model as it is now, every page's
  // picture drawn.
  bool settle() const {
    // A turn of the application's loop, where an item's later work runs.
    bool turned = false;
    ui::Application::shared().runLoop().post([&turned] { turned = true; });
    if (!QTest::qWaitFor([&turned] { return turned; }, 10000)) return false;
    // The window drawn once asks for every shown page's picture, as the
    // program's screenshot does.
    (void)window_->layoutWindow_->contentView()->display();
    if (!platform::BackgroundDrawing::waitUntilDelivered(std::chrono::seconds(60))) return false;
    host_->syncNow();
    return QTest::qWaitFor([this] { return !host_->renderer().syncPending(); }, 5000);
  }
  ui::View& layoutView() const {
    auto* view = ui::find<ui::View>(*window_->layoutWindow_->contentView(), windows::kLayoutViewIdentifier);
    EXPECT_NE(view, nullptr);
    return *view;
  }
  ui::ScrollView* scrollView() const {
    for (ui::View* view = &layoutView(); view != nullptr; view = view->superview())
      if (auto* scroll = dynamic_cast<ui::ScrollView*>(view)) return scroll;
    return nullptr;
  }
  QWidget* widget(const ui::View* view) const {
    return view != nullptr ? host_->renderer().widgetFor(*view) : nullptr;
  }
  // The window's picture as the X server shows it.
  Picture picture() const {
    EXPECT_TRUE(settle());
    Picture shown;
    shown.image = host_->grab().toImage();
    QWidget* clip = widget(scrollView()->contentView());
    shown.area = QRect(clip->mapTo(host_.get(), QPoint(0, 0)), clip->size()).intersected(shown.image.rect());
    shown.red = boundsOf(shown.image, shown.area, isRed);
    shown.blue = boundsOf(shown.image, shown.area, isBlue);
    return shown;
  }
  // The zoom box's value, in percent.
  double zoomBoxPercent() const {
    auto* box = host_->toolBar() != nullptr ? host_->toolBar()->findChild<QComboBox*>() : nullptr;
    if (box == nullptr) return 0;
    return box->currentText().remove('%').trimmed().toDouble();
  }
  // The same act on the twin, as one user act.
  void onTwin(const std::function<void(ZEPFLLayoutDocument&)>& act) const {
    ui::UserAct userAct;
    act(*twin_);
  }
  static std::function<void(ZEPFLLayoutDocument&)> act(const std::string& text) {
    return [text](ZEPFLLayoutDocument& twin) {
      std::string why;
      const auto parsed = parseLayoutAct(text, &why);
      ASSERT_TRUE(parsed) << why;
      runLayoutAct(twin, *parsed);
    };
  }
  static std::function<void(ZEPFLLayoutDocument&)> command(LayoutCommand item,
                                                          void (ZEPFLLayoutDocument::*run)()) {
    return [item, run](ZEPFLLayoutDocument& twin) {
      if (twin.validateMenuItem(item)) (twin.*run)();
    };
  }

  // A top-level window shown with this title, or null.
  static QWidget* shownWindowTitled(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == title) return top;
    return nullptr;
  }
  static QAbstractButton* buttonTitled(QWidget& window, const QString& title) {
    for (auto* button : window.findChildren<QAbstractButton*>())
      if (button->text() == title && button->isVisible()) return button;
    return nullptr;
  }
  void click(QWidget& widget) { input_->click(widget.mapToGlobal(widget.rect().center())); }
  // The sheet the window shows, its texts fitting their frames: null
  // when none comes up.
  QDialog* shownSheet() const {
    if (!QTest::qWaitFor([this] { return host_->sheetDialog() != nullptr; }, 10000)) return nullptr;
    QDialog* sheet = host_->sheetDialog();
    if (!QTest::qWaitForWindowExposed(sheet, 10000)) return nullptr;
    host_->syncNow();
    ui::Window* model = window_->layoutWindow_->attachedSheet();
    if (model != nullptr && host_->sheetRenderer() != nullptr) {
      uiqttest::FitCheck fits([this](const ui::View& view) { return host_->sheetRenderer()->widgetFor(view); });
      fits.checkTree(*model->contentView(), model->title());
    }
    return sheet;
  }
  // Ends the shown sheet by a click on its button of that title.
  void endSheetBy(const QString& title) {
    QDialog* sheet = host_->sheetDialog();
    ASSERT_NE(sheet, nullptr);
    QAbstractButton* button = buttonTitled(*sheet, title);
    ASSERT_NE(button, nullptr) << title.toStdString();
    click(*button);
    ASSERT_TRUE(QTest::qWaitFor([this] { return host_->sheetDialog() == nullptr; }, 10000));
  }

  suitetest::TempRoot home_{"kelvo-layout-menu-walk-xvfb"};
  suitetest::ScopedEnvironment config_{"XDG_CONFIG_HOME", (home_.path() / "config").string()};
  // The build's install, where the print panel finds the dialog extension.
  suitetest::ScopedEnvironment installDir_{platform::kInstallDirEnvironmentVariable, PAGEARRANGER_INSTALL_DIR};
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  std::optional<platform::uiqt::QtPlatform> qt_;
  std::optional<platform::uiqt::ScreenWindows> screen_{std::in_place};
  std::unique_ptr<ZEPFLAPPController> controller_;
  std::shared_ptr<windows::ZEPFLLayoutWindowController> window_;
  ZEPFLLayoutDocument* document_ = nullptr;
  std::shared_ptr<ZEPFLLayoutDocument> twin_;
  std::shared_ptr<windows::ZEPFLLayoutWindowController> twinWindow_;
  std::unique_ptr<platform::uiqt::WindowHost> host_;
  std::unique_ptr<suitetest::XInput> input_;
  std::optional<uiqttest::MenuClicks> menus_;
  bool quit_ = false;
};

// The alerts and modal windows that come up while an item is chosen,
// each answered by a click on its button of the given title; what they
// said is noted.
class Answers {
 public:
  Answers(suitetest::XInput& input, QString alertButton, QString windowTitle = {}, QString windowButton = {})
      : alerts_([this, &input, alertButton](QMessageBox& box) {
          said_.push_back(box.informativeText().isEmpty() ? box.text() : box.informativeText());
          for (QAbstractButton* button : box.buttons())
            if (button->text() == alertButton) input.click(button->mapToGlobal(button->rect().center()));
        }),
        windows_(
            [this, &input, windowButton](QWidget& window) {
              said_.push_back(window.windowTitle());
              for (auto* button : window.findChildren<QPushButton*>())
                if (button->text() == windowButton && button->isVisible())
                  input.click(button->mapToGlobal(button->rect().center()));
            },
            [windowTitle](const QWidget& window) {
              return !windowTitle.isEmpty() && window.windowTitle() == windowTitle;
            }) {}
  const std::vector<QString>& said() const { return said_; }

 private:
  std::vector<QString> said_;
  uiqttest::ShowWatch<QMessageBox> alerts_;
  uiqttest::ShowWatch<QWidget> windows_;
};

// One item of the table: the menu and the item as the menu bar titles them;
// what is answered while it acts (an alert's button, a modal window's
// title and button); the same act on the twin layout, for the editing
// items; and what must show afterwards.
struct Item {
  const char* menu;
  const char* item;
  std::function<void()> check;
  std::function<void(ZEPFLLayoutDocument&)> onTwin = nullptr;
  const char* alertButton = "";
  const char* modalWindow = "";
  const char* modalButton = "";
};

TEST_F(LayoutMenuWalkOnScreen, EveryItemOfTheMenuBarDoesWhatItsTitleSays) {
  // Help opens the manual's web page through xdg-open: here a stand-in
  // that notes the address.
  const suitetest::UrlOpenerStandIn urlOpener(home_.path());

  launch();
  ASSERT_FALSE(HasFatalFailure());
  const auto bundleText = [](const char* key) {
    return QString::fromStdString((*platform::Bundle::mainBundle())->localizedString(key));
  };
  const QString ok = bundleText("AL_BTN_OK"), cancel = bundleText("AL_BTN_CANCEL");
  platform::ui::Window& layout = *window_->layoutWindow_;
  const auto checked = [this](const char* menu, const char* item) {
    QAction* action = menus_->look(menu, item);
    return action != nullptr && action->isChecked();
  };
  const auto sameAsTwin = [this] { EXPECT_EQ(layoutDumpText(*document_), layoutDumpText(*twin_)); };
  const auto selection = [this] {
    const std::string dump = layoutDumpText(*document_);
    const std::size_t at = dump.find("selection ");
    return dump.substr(at + 10, dump.find('\n', at) - at - 10);
  };
  const auto zoomShown = [&](double percent) {
    EXPECT_TRUE(settle());
    EXPECT_NEAR(zoomBoxPercent(), percent, 0.5);
    const Picture shown = picture();
    EXPECT_NEAR(shown.scale(), percent / 100, 0.03) << "the first page is " << shown.red.width() << " pixels wide";
  };
  std::string dumpBefore;
  QRect clipWithRulers;

  const std::vector<Item> items = {
      // --- View ---
      {"View", "Fit Width",
       [&] {
         const Picture shown = picture();
         EXPECT_NEAR(kSheetWidth * shown.scale(), shown.area.width(), shown.area.width() * 0.1);
       }},
      {"View", "Whole Page",
       [&] {
         const Picture shown = picture();
         EXPECT_LE(kSheetHeight * shown.scale(), shown.area.height() + 2);
         EXPECT_GE(kSheetHeight * shown.scale(), shown.area.height() * 0.8);
       }},
      {"View", "Show Grid",
       [&] {
         EXPECT_FALSE(checked("View", "Show Grid"));
         const Picture shown = picture();
         EXPECT_GT(shown.emptySheet().width() * shown.emptySheet().height(), 10000);
         EXPECT_EQ(shown.gridPixels(), 0) << "the grid is hidden";
       }},
      {"View", "Show Grid",
       [&] {
         EXPECT_TRUE(checked("View", "Show Grid"));
         EXPECT_GT(picture().gridPixels(), 200) << "the grid shows";
       }},
      {"View", "Actual Size", [&] { zoomShown(100); }},
      {"View", "Zoom In",
       [&] {
         EXPECT_TRUE(settle());
         EXPECT_GT(zoomBoxPercent(), 100);
         zoomShown(zoomBoxPercent());
       }},
      {"View", "Zoom Out", [&] { zoomShown(100); }},
      {"View", "Zoom…", [&] { zoomShown(100); }, nullptr, "", "Zoom", "Cancel"},
      {"View", "Show Rulers",
       [&] {
         EXPECT_FALSE(checked("View", "Show Rulers"));
         QWidget* ruler = widget(scrollView()->horizontalRulerView());
         EXPECT_TRUE(ruler == nullptr || !ruler->isVisible());
         clipWithRulers = picture().area;
       }},
      {"View", "Show Rulers",
       [&] {
         EXPECT_TRUE(checked("View", "Show Rulers"));
         QWidget* ruler = widget(scrollView()->horizontalRulerView());
         ASSERT_NE(ruler, nullptr);
         EXPECT_TRUE(ruler->isVisible());
         // The clip gave the rulers their room back.
         EXPECT_LT(picture().area.height(), clipWithRulers.height());
       }},
      {"View", "High Resolution View",
       [&] {
         EXPECT_TRUE(checked("View", "High Resolution View"));
         zoomShown(100);
       }},
      {"View", "High Resolution View",
       [&] {
         EXPECT_FALSE(checked("View", "High Resolution View"));
         zoomShown(100);
       }},
      {"View", "Hide Toolbar",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([this] { return !host_->toolBar()->isVisible(); }, 5000));
         EXPECT_NE(menus_->look("View", "Show Toolbar"), nullptr);
       }},
      {"View", "Show Toolbar",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([this] { return host_->toolBar()->isVisible(); }, 5000));
         EXPECT_NE(menus_->look("View", "Hide Toolbar"), nullptr);
       }},
      {"View", "Customize Toolbar…",
       [&] {
         ASSERT_NE(shownSheet(), nullptr) << "no customization sheet";
         endSheetBy("Done");
       }},
      // --- Edit and Layout, each as the same act on the twin ---
      {"Edit", "Select All",
       [&] {
         sameAsTwin();
         EXPECT_EQ(selection(), "1 2");
       },
       command(LayoutCommand::SelectAll, &ZEPFLLayoutDocument::selectAll)},
      {"Layout", "Align Top", sameAsTwin, act("align top")},
      {"Layout", "Align Middle", sameAsTwin, act("align middle")},
      {"Layout", "Align Bottom", sameAsTwin, act("align bottom")},
      {"Layout", "Align Right",
       [&] {
         sameAsTwin();
         // One page over the other: the picture shows only the one in front.
         const Picture shown = picture();
         EXPECT_TRUE(shown.red.isEmpty() || shown.blue.isEmpty());
       },
       act("align right")},
      {"Layout", "Align Left", sameAsTwin, act("align left")},
      {"Layout", "Align Center", sameAsTwin, act("align center")},
      {"Layout", "Bring Forward", sameAsTwin,
       command(LayoutCommand::BringForward, &ZEPFLLayoutDocument::bringForward)},
      {"Layout", "Send Backward", sameAsTwin,
       command(LayoutCommand::SendBackward, &ZEPFLLayoutDocument::sendBackward)},
      {"Layout", "Automatic Layout",
       [&] {
         sameAsTwin();
         const Picture shown = picture();
         EXPECT_FALSE(shown.red.isEmpty());
         EXPECT_FALSE(shown.blue.isEmpty());
         EXPECT_FALSE(shown.red.intersects(shown.blue));
       },
       act("autolayout")},
      {"Layout", "Format…", [&] { sameAsTwin(); }, nullptr, "", "Format", "Cancel"},
      {"Edit", "Copy", sameAsTwin, act("copy")},
      {"Edit", "Cut",
       [&] {
         sameAsTwin();
         const Picture shown = picture();
         EXPECT_TRUE(shown.red.isEmpty() && shown.blue.isEmpty());
       },
       act("cut")},
      {"Edit", "Paste",
       [&] {
         sameAsTwin();
         const Picture shown = picture();
         EXPECT_FALSE(shown.red.isEmpty() || shown.blue.isEmpty());
       },
       act("paste")},
      {"Edit", "Select All", sameAsTwin, command(LayoutCommand::SelectAll, &ZEPFLLayoutDocument::selectAll)},
      {"Edit", "Delete",
       [&] {
         sameAsTwin();
         const Picture shown = picture();
         EXPECT_TRUE(shown.red.isEmpty() && shown.blue.isEmpty());
       },
       act("delete")},
      {"Edit", "Undo", sameAsTwin, act("undo")},
      {"Edit", "Redo", sameAsTwin, act("redo")},
      {"Edit", "Undo",
       [&] {
         sameAsTwin();
         // The red page alone picked by clicks, for the rotations: one on
         // the empty sheet lets the selection go, one on the page picks it.
         const Picture shown = picture();
         ASSERT_FALSE(shown.red.isEmpty());
         input_->click(host_->mapToGlobal(shown.emptySheet().center()));
         ASSERT_TRUE(QTest::qWaitFor([&] { return selection() == "none"; }, 10000)) << selection();
         input_->click(host_->mapToGlobal(shown.red.center()));
         ASSERT_TRUE(QTest::qWaitFor([&] { return selection().find(' ') == std::string::npos && selection() != "none"; },
                                     10000))
             << selection();
         onTwin(act("pick " + selection()));
         sameAsTwin();
       },
       act("undo")},
      {"Layout", "Rotate Right",
       [&] {
         sameAsTwin();
         const Picture shown = picture();
         EXPECT_GT(shown.red.height(), shown.red.width()) << "the page stands upright";
       },
       act("rotate right")},
      {"Layout", "Rotate Left",
       [&] {
         sameAsTwin();
         const Picture shown = picture();
         EXPECT_GT(shown.red.width(), shown.red.height()) << "the page lies on its side again";
       },
       act("rotate left")},
      // --- File ---
      {"File", "Page Setup…",
       [&] {
         dumpBefore = layoutDumpText(*document_);
         QDialog* sheet = shownSheet();
         ASSERT_NE(sheet, nullptr) << "no page setup sheet";
         EXPECT_EQ(sheet->windowTitle(), "Page Setup");
         endSheetBy("Cancel");
         EXPECT_EQ(layoutDumpText(*document_), dumpBefore);
       }},
      {"File", "Print…",
       [&] {
         QDialog* sheet = shownSheet();
         ASSERT_NE(sheet, nullptr) << "no print panel";
         EXPECT_NE(buttonTitled(*sheet, "Print"), nullptr);
         bool onTheQueue = false;
         for (auto* printers : sheet->findChildren<QComboBox*>()) onTheQueue |= printers->currentText() == "q611";
         EXPECT_TRUE(onTheQueue) << "the panel opens on the default queue";
         endSheetBy("Cancel");
       }},
      // --- the application's menu ---
      {"Pagearranger", "About Pagearranger",
       [&] {
         ASSERT_TRUE(QTest::qWaitFor([] { return shownWindowTitled("About Pagearranger") != nullptr; }, 10000));
         controller_->aboutPanel()->close();
         EXPECT_TRUE(QTest::qWaitFor([] { return shownWindowTitled("About Pagearranger") == nullptr; }, 10000));
       }},
      {"Pagearranger", "Preferences…",
       [&] {
         ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindowTitled(bundleText("PR_TITLE")) != nullptr; }, 10000));
         document_->preferences().window()->close();
         EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindowTitled(bundleText("PR_TITLE")) == nullptr; }, 10000));
       }},
      // --- Window ---
      {"Window", "Zoom",
       [&] {
         // The window fills the screen's visible area, its menu bar on the
         // screen.
         const ui::Rect screen = ui::Screen::main().visibleFrame();
         EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(host_->width() - screen.size.width) <= 1; }, 5000))
             << host_->width() << " wide, the screen's visible area " << screen.size.width;
         EXPECT_GE(host_->menuBar()->mapToGlobal(QPoint(0, 0)).y(), 0);
         EXPECT_LE(host_->frameGeometry().height(), screen.size.height + 1);
       }},
      {"Window", "Zoom",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor(
             [&] { return std::abs(host_->width() - windows::kLayoutWindowSize.width) <= 1; }, 5000))
             << host_->width();
         EXPECT_EQ(layout.frame().size, windows::kLayoutWindowSize);
       }},
      {"Window", "Bring All to Front",
       [&] { EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get(), 5000)); }},
      {"Pagearranger", "Hide Pagearranger",
       [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return layout.isMiniaturized(); }, 5000)); }},
      {"Pagearranger", "Show All",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([&] { return !layout.isMiniaturized() && host_->isVisible(); }, 5000));
       }},
      {"Window", "Minimize",
       [&] {
         EXPECT_TRUE(QTest::qWaitFor([&] { return layout.isMiniaturized(); }, 5000));
         // Brought back as from the window list, which the X server here
         // has not.
         layout.deminiaturize();
       }},
      // --- Help ---
      {"Help", "Pagearranger Help",
       [&] {
         ASSERT_TRUE(QTest::qWaitFor([&] { return urlOpener.opened(); }, 10000));
         EXPECT_EQ(urlOpener.address().rfind("https://", 0), 0u);
         EXPECT_NE(urlOpener.address().find("FNC=FLO"), std::string::npos);
       }},
      // --- the ends: Close answered Cancel keeps the layout, Quit answered
      // OK ends the program ---
      {"File", "Close",
       [&] {
         EXPECT_TRUE(host_->isVisible());
         EXPECT_FALSE(quit_);
       },
       nullptr, "Cancel"},
      {"Pagearranger", "Quit Pagearranger", [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return quit_; }, 10000)); },
       nullptr, "OK"},
  };

  std::set<uiqttest::MenuClicks::ItemName> listed;
  for (const Item& item : items) {
    SCOPED_TRACE(std::string(item.menu) + " > " + item.item);
    listed.insert({item.menu, item.item});
    if (!host_->isActiveWindow()) {
      host_->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get(), 10000));
    }
    const QString alertButton = std::string_view(item.alertButton) == "OK"       ? ok
                                : std::string_view(item.alertButton) == "Cancel" ? cancel
                                                                                 : QString();
    Answers answers(*input_, alertButton, item.modalWindow, item.modalButton);
    ASSERT_TRUE(menus_->choose(item.menu, item.item));
    if (*item.alertButton != '\0') {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.said().empty(); }, 10000)) << "no alert";
      EXPECT_EQ(answers.said(), std::vector<QString>{bundleText("AL_MSG_QUIT")});
    }
    if (*item.modalWindow != '\0') {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.said().empty(); }, 10000)) << "no window";
      EXPECT_EQ(answers.said(), std::vector<QString>{item.modalWindow});
      EXPECT_TRUE(QTest::qWaitFor([] { return ui::Application::shared().modalWindow() == nullptr; }, 10000));
    }
    if (item.onTwin) onTwin(item.onTwin);
    item.check();
    if (HasFatalFailure()) return;
  }
  // Nothing the menus showed enabled is left out of the table.
  for (const auto& [menu, item] : menus_->offered())
    EXPECT_TRUE(listed.contains({menu, item})) << menu << " > " << item << " is not walked";
}

// The vertical ruler at 400 %, in millimetres and in inches, as the X
// server shows it: no mark runs into a label. Counted from the rule (the
// ruler's right edge) in each row of pixels, a mark's dark run ends at a
// finer mark's length (at most half the rule's thickness) or a labelled
// one's (three quarters), and a pixel of the ground follows it; a mark
// touching a label's text would run on into the text.
TEST_F(LayoutMenuWalkOnScreen, AtTheHighestZoomNoMarkOfTheVerticalRulerRunsIntoALabel) {
  launch();
  ASSERT_FALSE(HasFatalFailure());
  auto* box = host_->toolBar()->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  for (const char* unit : {"mm", "inch"}) {
    SCOPED_TRACE(unit);
    runLayoutAct(*document_, {"preferences", std::string("unit=") + unit});
    // 400 typed into the zoom box, as a person types it.
    input_->click(box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->lineEdit()->hasFocus(); }, 10000));
    input_->hold({"Control_L"});
    input_->tap("a");
    input_->release();
    input_->type("400");
    input_->tap("Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoomBoxPercent() == 400; }, 10000)) << zoomBoxPercent();
    ASSERT_TRUE(settle());

    ui::RulerView* ruler = scrollView()->verticalRulerView();
    ASSERT_NE(ruler, nullptr);
    QWidget* shown = widget(ruler);
    ASSERT_NE(shown, nullptr);
    const QImage image = shown->grab().toImage();
    // Marks reach a quarter, a half or (labelled) three quarters of the
    // rule's thickness from the rule; labels stand in the outer half.
    const double thickness = ruler->ruleThickness();
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const int labelBand = image.width() - static_cast<int>(thickness / 2) - 1;
    int marks = 0, labelPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
      // The rule itself is the last column or two.
      int x = image.width() - 1;
      while (x >= 0 && dark(x, y) && image.width() - x <= 2) --x;
      int run = 0;
      while (x >= 0 && dark(x, y)) {
        ++run;
        --x;
      }
      const bool finer = run <= thickness / 2 + 1;
      const bool labelled = std::abs(run - 0.75 * thickness) <= 2;
      EXPECT_TRUE(finer || labelled) << "row " << y << ": a mark runs " << run << " pixels from the rule, into a label";
      marks += run > 1;
      if (!finer) continue;
      for (int left = 0; left < labelBand; ++left) labelPixels += dark(left, y);
    }
    EXPECT_GT(marks, 10) << "the ruler shows its marks";
    EXPECT_GT(labelPixels, 40) << "the ruler shows labels";
    if (HasFailure()) image.save(QString::fromStdString((home_.path() / (std::string("ruler-") + unit + ".png")).string()));
  }
}

}  // namespace
}  // namespace pagearranger
