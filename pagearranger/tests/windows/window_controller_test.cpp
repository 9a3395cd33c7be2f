// The layout window headless: a layout document with its window made from
// the nib as code, the English strings table, a scripted presenter for the
// zoom dialog and the close question, and user defaults in a private root.
// Zoom, preview resolution, toolbar, rulers and the stored frame are driven
// as the user drives them (toolbar items, the zoom box, menu items).
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <set>

#include "pagearranger/views/ZEPFLView.h"
#include "pagearranger/windows/ZEPFLWindowController.h"
#include "pagearranger/windows/layout_window.h"
#include "pagearranger/windows/window_acts.h"
#include "pagearranger/windows/window_settings.h"
#include "pagearranger/windows/window_texts.h"
#include "platform/ui/image.h"
#include "platform/core/bundle.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/nib.h"
#include "platform/ui/presenter.h"
#include "platform/ui/screen.h"
#include "platform/ui/testing.h"
#include "ruler_label_check.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace pagearranger::windows {
namespace {

using platform::ui::Application;
using platform::ui::makeRect;
using platform::ui::Rect;
using platform::ui::ScriptedPresenter;

constexpr const char* kTable = "test.pagearranger.windows";

class LayoutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    cupsSetServer((root_.path() / "no-scheduler.sock").c_str());
    Application::shared().reset();
    Application::shared().setHeadless(true);
    Application::shared().setPresenter(presenter_);
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    platform::ui::NibRegistry::shared().setMainTable(kTable);
    platform::ui::Screen::setMain(makeRect(0, 0, 1920, 1080), makeRect(0, 0, 1920, 1055));
  }
  void TearDown() override {
    controller_.reset();
    document_.reset();
    // A closed window's controller is let go on the main loop's next turn.
    bool turned = false;
    Application::shared().runLoop().post([&turned] { turned = true; });
    Application::shared().runLoop().runUntil([&turned] { return turned; }, std::chrono::seconds(10));
    platform::ui::Screen::reset();
    platform::Bundle::setMainBundle(nullptr);
    Application::shared().reset();
    cupsSetServer(nullptr);
  }

  platform::UserDefaults defaults() { return platform::UserDefaults(pagearrangerDefaultsDomain()); }

  // The document with its window, shown, after a first job of two A4 pages.
  ZEPFLWindowController& open(bool withJob = true, ZEPFLApplicationParts parts = {}) {
    document_ = std::make_shared<ZEPFLLayoutDocument>();
    controller_ = makeLayoutWindow(*document_, std::move(parts));
    document_->makeWindowControllers();
    controller_->window()->makeKeyAndOrderFront();
    if (withJob) {
      suitetest::PdfBuilder builder;
      builder.page({0, 0, 595, 842});
      builder.page({0, 0, 595, 842});
      const auto path = root_.path() / "job.pdf";
      builder.write(path);
      document_->addPDF(path.string());
    }
    return *controller_;
  }

  platform::ui::ToolbarItem& toolbarItem(const std::string& identifier) {
    for (const auto& item : controller_->window()->toolbar()->items())
      if (item->itemIdentifier() == identifier) return *item;
    throw std::runtime_error("no toolbar item " + identifier);
  }
  // Clicks a toolbar item as the user does: validated, then sent when enabled.
  bool clickToolbar(const std::string& identifier) {
    auto& item = toolbarItem(identifier);
    item.validate();
    return item.isEnabled() && item.performAction();
  }

  // The rulers start in the locale's units: millimetres here, as in a
  // metric locale, whatever the machine's.
  suitetest::ScopedEnvironment allLocale_{"LC_ALL", std::nullopt};
  suitetest::ScopedEnvironment measurementLocale_{"LC_MEASUREMENT", "de_DE.UTF-8"};
  suitetest::TempRoot root_;
  std::shared_ptr<ScriptedPresenter> presenter_ = std::make_shared<ScriptedPresenter>();
  std::shared_ptr<ZEPFLLayoutDocument> document_;
  std::shared_ptr<ZEPFLLayoutWindowController> controller_;
};

TEST_F(LayoutWindow, theZoomCommandsStepBy50WithinTheLimitsAndDisableThemselvesThere) {
  auto& controller = open();
  const struct {
    const char* item;
    double from, to;
    bool enabledAfter;
  } cases[] = {
      // 425 is asked of the base view, which keeps its maximum.
      {"TBZoomInItem", 375, 400, false},
      // 40 - 50 would be -10: zoom out stops at 10.
      {"TBZoomOutItem", 40, 10, false},
      {"TBZoomInItem", 100, 150, true},
      {"TBZoomOutItem", 100, 50, true},
      {"TBZoomOutItem", 10.6, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " from " + std::to_string(c.from));
    controller.setZoom(c.from);
    ASSERT_TRUE(clickToolbar(c.item));
    EXPECT_NEAR(c.to, controller.zoomRatio(), 1e-6);
    toolbarItem(c.item).validate();
    EXPECT_EQ(c.enabledAfter, toolbarItem(c.item).isEnabled());
  }
  // The rounded ratio decides: 399.6 counts as 400.
  controller.setZoom(399.6);
  toolbarItem("TBZoomInItem").validate();
  EXPECT_FALSE(toolbarItem("TBZoomInItem").isEnabled());
}

TEST_F(LayoutWindow, theToolbarZoomBoxTakesTypedPercentagesFrom10) {
  auto& controller = open();
  auto& box = *controller.zoomComboBox_;
  const struct {
    const char* typed;
    double zoom;
    const char* shown;
  } cases[] = {{"5", 10, "10%"}, {"250", 250, "250%"}, {"1000", 400, "400%"}, {"75%", 75, "75%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    box.setStringValue("");
    ASSERT_TRUE(platform::ui::type(box, c.typed));
    ASSERT_TRUE(box.sendAction(&box));
    EXPECT_NEAR(c.zoom, controller.zoomRatio(), 1e-6);
    EXPECT_EQ(c.shown, box.stringValue());
  }
}

TEST_F(LayoutWindow, previewsGoHighResolutionAbove100Percent) {
  auto& controller = open();
  const struct {
    double zoom;
    bool keep;
  } steps[] = {{100, true}, {150, false}, {100, true}, {101, false}, {50, true}};
  for (const auto& step : steps) {
    controller.baseView_->setNeedsDisplay(false);
    const bool before = document_->imageKeep();
    controller.setZoom(step.zoom);
    EXPECT_EQ(step.keep, document_->imageKeep()) << step.zoom;
    // A change redraws the previews.
    if (before != step.keep) {
      EXPECT_TRUE(controller.baseView_->needsDisplay()) << step.zoom;
    }
  }
  // The menu command flips it until the next zoom change.
  controller.setZoom(100);
  ASSERT_TRUE(Application::shared().sendAction("toggleHighResolutionView:", nullptr, nullptr));
  EXPECT_FALSE(document_->imageKeep());
  platform::ui::MenuItem item("High Resolution");
  item.setAction("toggleHighResolutionView:");
  EXPECT_TRUE(controller.validateMenuItem(item));
  EXPECT_EQ(1, item.state());
  controller.setZoom(50);
  EXPECT_TRUE(document_->imageKeep());
}

TEST_F(LayoutWindow, theFirstJobFitsTheWholeLayoutAndTheFitModesKeepAPlainRatio) {
  auto& controller = open();
  // The 24 x 36 inch sheet (1728 x 2592 points) fitted into the clip view:
  // the height decides.
  const double ratio = controller.zoomRatio();
  EXPECT_GT(ratio, 1);
  EXPECT_LT(ratio, 100);
  EXPECT_TRUE(document_->imageKeep());
  EXPECT_EQ(controller.zoomComboBox_->displayText(static_cast<float>(ratio)),
            controller.zoomComboBox_->stringValue());
  EXPECT_EQ(0, controller.baseView_->zoomMode());
  controller.setZoom(300);
  controller.zoomPageAll();
  EXPECT_NEAR(ratio, controller.zoomRatio(), 1e-6);
  EXPECT_EQ(0, controller.baseView_->zoomMode());
  controller.zoomMatchFormWidth();
  EXPECT_GT(controller.zoomRatio(), ratio);
  controller.zoomActualSize();
  EXPECT_NEAR(100, controller.zoomRatio(), 1e-6);
}

// The grid's spacing and the handles' size follow every zoom change, the
// fit steps' too: a grid left at an earlier zoom's spacing paints a wide roll
// solid at 1 %.
TEST_F(LayoutWindow, theGridAndTheHandlesFollowTheZoomOfEveryFit) {
  auto& controller = open();
  const auto scalesFollow = [&](const char* step) {
    SCOPED_TRACE(step);
    const auto zoom = static_cast<float>(controller.zoomRatio());
    EXPECT_FLOAT_EQ(zoom, document_->gridManager().viewScal());
    EXPECT_FLOAT_EQ(zoom, document_->handleManager().viewScale());
  };
  scalesFollow("the first job's fit");
  controller.setZoom(300);
  scalesFollow("a typed zoom");
  controller.zoomMatchFormWidth();
  scalesFollow("fit width");
  controller.setZoom(300);
  controller.zoomPageAll();
  scalesFollow("whole page");
}

TEST_F(LayoutWindow, theZoomDialogTakesAPercentageAndCancelChangesNothing) {
  auto& controller = open();
  controller.setZoom(100);
  platform::ui::MenuItem menuItem("Zoom...");
  const struct {
    const char* typed;
    bool ok;
    double zoom;
  } cases[] = {{"250%", true, 250}, {"300", false, 250}, {"7", true, 10}, {"10", true, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    presenter_->expectWindow("panel").run([&](platform::ui::Window& panel) {
      auto* box = platform::ui::find<ZoomComboBox>(*panel.contentView(), "zoomComboBox");
      ASSERT_NE(nullptr, box);
      // The current percentage, the range and the presets of the layout.
      EXPECT_EQ("Zoom", panel.title());
      EXPECT_EQ(8, box->numberOfItems());
      EXPECT_EQ("(10 - 400%)",
                platform::ui::find<platform::ui::TextField>(*panel.contentView(), "scalingRange_")
                    ->stringValue());
      box->setStringValue(c.typed);
      auto* button = platform::ui::find<platform::ui::Button>(
          *panel.contentView(), c.ok ? "ok_" : "cancel_");
      platform::ui::click(*button);
    });
    controller.showZoom(&menuItem);
    EXPECT_NEAR(c.zoom, controller.zoomRatio(), 1e-6);
  }
  EXPECT_EQ(0u, presenter_->pending());
  // A sender of another kind changes nothing.
  controller.showZoom(nullptr);
  EXPECT_NEAR(10, controller.zoomRatio(), 1e-6);
}

TEST_F(LayoutWindow, theToolbarHasTenDefaultItemsOf21Kinds) {
  auto& controller = open();
  platform::ui::Toolbar& toolbar = *controller.window()->toolbar();
  EXPECT_EQ(kLayoutToolbarIdentifier, toolbar.toolbarIdentifier());
  EXPECT_TRUE(toolbar.allowsUserCustomization());
  EXPECT_TRUE(toolbar.autosavesConfiguration());
  EXPECT_EQ(platform::ui::ToolbarDisplayMode::IconAndLabel, toolbar.displayMode());
  EXPECT_EQ((std::vector<std::string>{"TBZoomInItem", "TBZoomOutItem", "TBZoomItem", "TBUndoItem",
                                      "TBRedoItem", "TBCutItem", "TBCopyItem", "TBPasteItem",
                                      "TBAutoLayoutItem", "TBHelpItem"}),
            toolbar.itemIdentifiers());
  const auto allowed = controller_->allowedItemIdentifiers(toolbar);
  ASSERT_EQ(23u, allowed.size());
  EXPECT_EQ("TBRotateRightItem", allowed[19]);
  EXPECT_EQ(platform::ui::kToolbarFlexibleSpaceItemIdentifier, allowed[22]);
  EXPECT_EQ(nullptr, controller_->itemForItemIdentifier(toolbar, "TBZoomitem", true));

  const auto rotate = controller_->itemForItemIdentifier(toolbar, "TBRotateLeftItem", true);
  ASSERT_NE(nullptr, rotate);
  EXPECT_EQ("ZEPFLToolBarItem", rotate->className());
  EXPECT_EQ("Rotate Left", rotate->label());
  EXPECT_EQ("Rotate Left", rotate->paletteLabel());
  EXPECT_EQ("Rotate Left", rotate->toolTip());
  EXPECT_EQ("rotateLeft:", rotate->action());
  EXPECT_EQ(nullptr, rotate->target());

  const auto zoom = controller_->itemForItemIdentifier(toolbar, "TBZoomItem", true);
  EXPECT_EQ(controller.zoomItemView_, zoom->view());
  EXPECT_EQ(kZoomItemSize, zoom->minSize());
  EXPECT_EQ(kZoomItemSize, zoom->maxSize());
  ASSERT_NE(nullptr, zoom->menuFormRepresentation());
  EXPECT_EQ("Zoom", zoom->menuFormRepresentation()->title());
  EXPECT_FALSE(zoom->menuFormRepresentation()->isEnabled());
  EXPECT_TRUE(zoom->menuFormRepresentation()->action().empty());
  // The zoom box's presets through "SCALING_FORMAT_STR".
  EXPECT_EQ((std::vector<std::string>{"10%", "25%", "50%", "75%", "100%", "150%", "200%", "400%"}),
            controller.zoomComboBox_->items());
}

TEST_F(LayoutWindow, bothNibsMakeTheWindowAndRightToLeftAlignsTheZoomBoxRight) {
  Application::shared().setUserInterfaceLayoutDirection(platform::ui::LayoutDirection::RightToLeft);
  auto& controller = open(false);
  EXPECT_EQ(platform::ui::TextAlignment::Right, controller.zoomComboBox_->alignment());
  EXPECT_EQ(platform::ui::LayoutDirection::RightToLeft,
            controller.zoomComboBox_->userInterfaceLayoutDirection());
  // The nib of systems before 10.12 lays out the same window.
  for (const char* nib : {"ZEPFLDocument", "ZEPFLDocument2"}) {
    ZEPFLLayoutWindowController other(nib, document_->userDefaults());
    ASSERT_NE(nullptr, other.window()) << nib;
    EXPECT_EQ(kLayoutWindowSize, other.window()->contentSize()) << nib;
    EXPECT_EQ("ZEPCMNScrollView", other.scrollView_->className()) << nib;
    EXPECT_EQ("ZEPFLView", other.baseView_->className()) << nib;
    EXPECT_EQ(1, other.baseView_->minZoomRatio()) << nib;
    EXPECT_EQ(400, other.baseView_->maxZoomRatio()) << nib;
    EXPECT_EQ(kLayoutToolbarIdentifier, other.window()->toolbar()->toolbarIdentifier()) << nib;
  }
}

TEST_F(LayoutWindow, documentCommandsInTheToolbarFollowTheDocumentsValidation) {
  open();
  // Nothing selected and nothing to undo after the first job.
  const struct {
    const char* item;
    bool enabled;
  } cases[] = {{"TBUndoItem", false}, {"TBRedoItem", false}, {"TBCutItem", false},
               {"TBCopyItem", false}, {"TBPasteItem", false}, {"TBAutoLayoutItem", true},
               {"TBHelpItem", true},  {"TBZoomInItem", true}};
  for (const auto& c : cases) {
    toolbarItem(c.item).validate();
    EXPECT_EQ(c.enabled, toolbarItem(c.item).isEnabled()) << c.item;
  }
  // The zoom item's box validates by its action's target, the controller.
  toolbarItem("TBZoomItem").validate();
  EXPECT_TRUE(controller_->zoomComboBox_->isEnabled());
  // A selection enables cut and copy; cut reaches the document.
  document_->selectAll();
  const std::size_t before = document_->pageData().getPageArrayAtIndex(0)->size();
  ASSERT_EQ(2u, before);
  ASSERT_TRUE(clickToolbar("TBCutItem"));
  EXPECT_EQ(0u, document_->pageData().getPageArrayAtIndex(0)->size());
  ASSERT_TRUE(clickToolbar("TBUndoItem"));
  EXPECT_EQ(2u, document_->pageData().getPageArrayAtIndex(0)->size());
}

// The window's base view is the editing view: a button held down on a
// placed page starts a drag, and until it comes up every command of the
// menus is disabled.
TEST_F(LayoutWindow, everyMenuCommandIsDisabledWhileAPlacedPageIsDragged) {
  auto& controller = open();
  auto* editing = dynamic_cast<ZEPFLView*>(controller.baseView_);
  ASSERT_NE(nullptr, editing);
  ASSERT_FALSE(editing->pageViews().empty());
  ZEPFLPageView& sheet = *editing->pageViews().front();
  const PageRef placed = document_->pageData().getPageArrayAtIndex(0)->front();
  const Rect r = placed->drawRect();
  const platform::ui::Point onPage =
      sheet.convertPointToView(platform::ui::Point{r.minX() + r.width() / 2, r.minY() + r.height() / 2}, nullptr);

  const auto enabledCommands = [&] {
    std::vector<int> enabled;
    for (int c = static_cast<int>(LayoutCommand::Undo); c <= static_cast<int>(LayoutCommand::ShowHelp); ++c)
      if (document_->validateMenuItem(static_cast<LayoutCommand>(c))) enabled.push_back(c);
    return enabled;
  };
  ASSERT_FALSE(enabledCommands().empty());
  EXPECT_FALSE(controller_->isHandleOperation());

  editing->mouseDown(platform::ui::mouseEvent(platform::ui::EventType::LeftMouseDown, onPage));
  EXPECT_TRUE(controller_->isHandleOperation());
  EXPECT_EQ(std::vector<int>{}, enabledCommands());

  editing->mouseUp(platform::ui::mouseEvent(platform::ui::EventType::LeftMouseUp, onPage));
  EXPECT_FALSE(controller_->isHandleOperation());
  EXPECT_FALSE(enabledCommands().empty());
}

// The editing view's acts as the program takes them (--do). Its points are
// layout points from the top left of the first sheet (2592 high): the first
// job's page 1 (595 x 842 at x 8.5, y 1741.5) covers 306,429 (sheet point
// 306, 2163); 306,1500 (sheet y 1092) is bare sheet below the pages; y -15
// lies in the margin above the sheet.
TEST_F(LayoutWindow, aRightClickActOnTheEditingViewShowsTheMenuOfTheSheetUnderIt) {
  std::vector<std::string> chosen;
  const auto menuOf = [&chosen](const std::string& item) {
    auto menu = std::make_shared<platform::ui::Menu>(item);
    auto entry = menu->addItemWithTitle(item + " item");
    entry->setTag(1);
    entry->setAction("choose:", [&chosen, item](platform::ui::Object*) { chosen.push_back(item); });
    return menu;
  };
  open(true, {menuOf("object"), menuOf("page"), platform::ui::Cursor::openHandCursor(),
              platform::ui::Cursor::crosshairCursor(), platform::ui::Cursor::pointingHandCursor()});
  ZEPFLHandleManager& selection = document_->handleManager();
  const PageList& placed = *document_->pageData().getPageArrayAtIndex(0);
  ASSERT_EQ(2u, placed.size());
  const auto selected = [&] {
    std::string which;
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (selection.isSelectedObject(placed[i].get())) which += std::to_string(i + 1);
    return which;
  };
  const struct {
    const char* act;
    const char* selectedBefore;  // placed pages, by number
    const char* menu;            // "" when none shows
    const char* selectedAfter;
  } cases[] = {
      {"rightclick layoutView 306,429", "2", "object", "1"},
      // Shift asks by the selection alone, which stays.
      {"rightclick layoutView 306,429 shift", "2", "object", "2"},
      {"rightclick layoutView 306,1500", "12", "page", ""},
      {"rightclick layoutView 306,-15", "1", "", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    selection.releaseAllObjects();
    for (const char digit : std::string(c.selectedBefore))
      selection.selectObject(placed[static_cast<std::size_t>(digit - '1')], 1);
    chosen.clear();
    if (*c.menu != '\0') presenter_->expectMenu().choose(1);
    std::string error;
    const auto act = parseWindowAct(c.act, &error);
    ASSERT_TRUE(act) << error;
    const platform::Status done = runWindowAct(*controller_, *act);
    EXPECT_EQ(*c.menu != '\0', done.ok()) << done.message();
    EXPECT_EQ(*c.menu != '\0' ? std::vector<std::string>{c.menu} : std::vector<std::string>{},
              chosen);
    EXPECT_EQ(std::string(c.selectedAfter), selected());
  }
}

// A mouse that does not move sends no drag: a drag act to the point it
// pressed at is a click, which selects the page and leaves it where it
// was, although snapping would pull its edges (x 8.5 and 603.5) onto the
// grid at this zoom.
TEST_F(LayoutWindow, aDragActThatDoesNotMoveSelectsThePageAndLeavesItInPlace) {
  open();
  const PageRef first = document_->pageData().getPageArrayAtIndex(0)->front();
  const Rect before = first->drawRect();
  ASSERT_NEAR(8.5, before.minX(), 1e-3);
  ASSERT_NEAR(2592 - 8.5 - 842, before.minY(), 1e-3);
  for (const char* still : {"drag layoutView 306,429 306,429", "drag layoutView 306,429 306,429 306,429"}) {
    SCOPED_TRACE(still);
    document_->handleManager().releaseAllObjects();
    std::string error;
    const auto act = parseWindowAct(still, &error);
    ASSERT_TRUE(act) << error;
    ASSERT_TRUE(runWindowAct(*controller_, *act));
    EXPECT_EQ(before, first->drawRect());
    EXPECT_TRUE(document_->handleManager().isSelectedObject(first.get()));
    EXPECT_FALSE(controller_->isHandleOperation());
  }
  // A move of one point is a drag, and snaps.
  const auto moved = parseWindowAct("drag layoutView 306,429 307,429", nullptr);
  ASSERT_TRUE(moved);
  ASSERT_TRUE(runWindowAct(*controller_, *moved));
  EXPECT_NE(before, first->drawRect());
}

TEST_F(LayoutWindow, rulersShowUnlessStoredHiddenAndMeasureMillimetresOrInches) {
  const struct {
    const char* what;
    platform::Value stored;
    bool shown;
  } cases[] = {{"absent", platform::Value(), true},
               {"NO", platform::Value(false), false},
               {"YES", platform::Value(true), true},
               {"a number", platform::Value(0), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (void)defaults().set(kRulerVisibleKey, c.stored);
    auto& controller = open(false);
    EXPECT_EQ(c.shown, controller.scrollView_->rulersVisible());
  }
  auto& controller = *controller_;
  ASSERT_TRUE(Application::shared().sendAction("toggleRulerShown:", nullptr, nullptr));
  EXPECT_FALSE(controller.scrollView_->rulersVisible());
  EXPECT_EQ(platform::Value(false), defaults().object(kRulerVisibleKey));

  auto* ruler = controller.scrollView_->horizontalRulerView();
  EXPECT_EQ("ZEPCMNRulerView", ruler->className());
  EXPECT_EQ("ZEPCMNScrollView", controller.scrollView_->className());
  EXPECT_EQ(pagekit::kRulerMillimetres, ruler->measurementUnits());
  EXPECT_DOUBLE_EQ(2.8346457, platform::ui::RulerView::unitNamed("Ruler_mm")->pointsPerUnit);
  EXPECT_EQ("mm", platform::ui::RulerView::unitNamed("Ruler_mm")->abbreviation);
  EXPECT_DOUBLE_EQ(72, platform::ui::RulerView::unitNamed("Ruler_in")->pointsPerUnit);
  controller.setRulerUnits(kInchUnitMode);
  EXPECT_EQ(pagekit::kRulerInches, ruler->measurementUnits());
  EXPECT_EQ(pagekit::kRulerInches, controller.scrollView_->verticalRulerView()->measurementUnits());
  controller.setRulerUnits(0);
  EXPECT_EQ(pagekit::kRulerMillimetres, ruler->measurementUnits());
}

TEST_F(LayoutWindow, theFrameIsKeptAndFittedOntoTheScreenNextTime) {
  const Rect nibFrame = open(false).window()->frame();
  const struct {
    const char* what;
    platform::Value stored;
    Rect frame;
  } cases[] = {
      {"wider than the screen", platform::Value(windowFrameValue(makeRect(100, 100, 2500, 800))),
       makeRect(0, 100, 1920, 800)},
      {"past the right edge", platform::Value(windowFrameValue(makeRect(1000, 100, 1200, 800))),
       makeRect(720, 100, 1200, 800)},
      {"no height",
       platform::Value(platform::Dictionary{{"x", 1.0f}, {"y", 2.0f}, {"width", 300.0f}}),
       nibFrame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    (void)defaults().set(kWindowFrameKey, c.stored);
    EXPECT_EQ(c.frame, open(false).window()->frame());
  }
  // Closing asks first; Cancel keeps the window and stores nothing.
  (void)defaults().remove(kWindowFrameKey);
  auto& controller = open(false);
  controller.window()->setFrame(makeRect(200, 150, 1000, 700), false);
  presenter_->expectAlert().message("Free Layout").answer(platform::ui::Alert::SecondButton);
  EXPECT_FALSE(controller.window()->performClose());
  EXPECT_TRUE(defaults().object(kWindowFrameKey).isNull());
  presenter_->expectAlert().answer(platform::ui::Alert::FirstButton);
  EXPECT_TRUE(controller.window()->performClose());
  EXPECT_EQ(makeRect(200, 150, 1000, 700), *storedWindowFrame(defaults().object(kWindowFrameKey)));
}

TEST_F(LayoutWindow, theToolbarMenuItemIsRetitledAndNeverTicked) {
  auto& controller = open(false);
  platform::ui::MenuItem item("Hide Toolbar");
  item.setAction("toggleToolbar:");
  item.setState(1);
  EXPECT_TRUE(controller.validateMenuItem(item));
  EXPECT_EQ(0, item.state());
  controller.toggleToolbar(&item);
  EXPECT_FALSE(controller.window()->toolbar()->isVisible());
  EXPECT_EQ("Show Toolbar", item.title());
  controller.toggleToolbar(&item);
  EXPECT_TRUE(controller.window()->toolbar()->isVisible());
  EXPECT_EQ("Hide Toolbar", item.title());
}

}  // namespace
}  // namespace pagearranger::windows

namespace pagearranger::windows {
namespace {

// Every key the layout window shows has an English text in the strings
// table, and every toolbar picture is in the bundle, 32 x 32.
class LayoutWindowResources : public ::testing::Test {
 protected:
  void SetUp() override {
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
  }
  void TearDown() override { platform::Bundle::setMainBundle(nullptr); }
};

TEST_F(LayoutWindowResources, everyKeyHasAnEnglishText) {
  std::vector<std::string> keys{"SCALING_FORMAT_STR", "SCALING_FORMAT_INT", "ZM_TITLE",
                                "ZM_TXT_SCALING",     "TITLE_COLON",        "ZM_TXT_RANGE",
                                "ZM_BTN_CANCEL",      "ZM_BTN_OK",          "UNIT_MM",
                                "UNIT_IN",            "MB_408",             "MB_409",
                                "AL_TITLE",           "AL_MSG_QUIT",        "AL_BTN_OK",
                                "AL_BTN_CANCEL"};
  for (const ToolbarItemKind& kind : kToolbarItemKinds) keys.emplace_back(kind.labelKey);
  for (const std::string& key : keys) {
    const std::string text = windowText(key);
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_NE(key, text) << key << " has no text";
  }
}

TEST_F(LayoutWindowResources, everyToolbarPictureIsThere) {
  std::set<std::string> names;
  for (const ToolbarItemKind& kind : kToolbarItemKinds) {
    if (*kind.image == '\0') continue;
    names.insert(kind.image);
    const auto image = platform::ui::Image::named(kind.image);
    ASSERT_NE(nullptr, image) << kind.image;
    EXPECT_EQ((platform::ui::Size{32, 32}), image->size()) << kind.image;
  }
  EXPECT_EQ(20u, names.size());
}

// Both rulers over the arch-d sheet at the zoom's ends and in the middle,
// in both units: every label in the label font, whole across the ruler and
// clear of its marks.
TEST_F(LayoutWindow, bothRulersLabelsReadWholeAtTenHundredAndFourHundredPercent) {
  Application::shared().setTextMeasurer(std::make_shared<rulertest::SansDigitsMeasurer>());
  ZEPFLWindowController& controller = open();
  for (std::int32_t unitMode : {0, 1}) {
    controller.setRulerUnits(unitMode);
    for (double zoom : {10.0, 100.0, 400.0}) {
      controller.setZoom(zoom);
      for (platform::ui::RulerView* ruler :
           {controller.scrollView_->horizontalRulerView(), controller.scrollView_->verticalRulerView()}) {
        ASSERT_NE(ruler, nullptr);
        const std::string where = std::string(unitMode == 1 ? "inches" : "millimetres") + " at " +
                                  std::to_string(static_cast<int>(zoom)) + " %, " +
                                  (ruler == controller.scrollView_->verticalRulerView() ? "vertical" : "horizontal");
        EXPECT_FALSE(rulertest::expectRulerLabelsReadable(*ruler, where).empty()) << where;
      }
    }
  }
  Application::shared().setTextMeasurer(std::make_shared<platform::ui::FixedTextMeasurer>());
}

}  // namespace
}  // namespace pagearranger::windows
