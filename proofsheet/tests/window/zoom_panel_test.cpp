// The zoom panel headless: its presets and limits by job, its set-up from
// the English strings table, and runs answered through a scripted presenter.
#include "pagekit/zoom_panel.h"

#include <gtest/gtest.h>

#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {
namespace {

using platform::ui::Application;
using platform::ui::LayoutDirection;
using platform::ui::ScriptedPresenter;
using platform::ui::TextAlignment;
using platform::ui::Window;

// The same name goes to setMainTable and registerZoomNib, so the panel's nib is registered under
// the table set as the main one.
constexpr const char* kTable = "test.proofsheet.zoom";

// Application, main bundle and nib registry are shared by the whole process, so SetUp puts them in
// place before a test builds a ZEPPVZoom, and TearDown clears the bundle and resets the
// application.
class ZoomPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setPresenter(script_);
    auto bundle = platform::Bundle::open(PROOFSHEET_BUNDLE_DIR);
    // A fatal failure here skips the test body, and the bundle is dereferenced only once it has
    // opened.
    ASSERT_TRUE(bundle.ok()) << bundle.message();
    platform::Bundle::setMainBundle(*bundle);
    platform::ui::NibRegistry::shared().setMainTable(kTable);
    registerZoomNib(kTable);
  }
  void TearDown() override {
    platform::Bundle::setMainBundle(nullptr);
    Application::shared().reset();
  }
  // GoogleTest builds a new fixture for each test, so windows expected in one test never carry
  // over to another.
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

TEST_F(ZoomPanel, PresetsAndLimitsFollowSpotColoursAndTheResolution) {
  const std::vector<std::string> plain{"10", "25", "50", "75", "100", "150", "200", "400"};
  std::vector<std::string> with800 = plain;
  with800.push_back("800");
  // The limit does not simply grow with the resolution: with spot colours 300 and 1200 dpi both
  // give 416, and only 600 dpi, in either letter case, gives 833. That is also the only limit here
  // with room for the 800 preset. Without spot colours the limit is 400, even at 600 dpi.
  const struct {
    const char* resolution;
    bool spots;
    std::vector<std::string> presets;
    float limit;
  } cases[] = {
      {"600x600dpi", true, with800, 833},   {"600x600DPI", true, with800, 833},
      {"300x300dpi", true, plain, 416},     {"1200x1200dpi", true, plain, 416},
      {"600x600dpi", false, plain, 400},    {"", false, plain, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.resolution) + (c.spots ? " with spot colours" : ""));
    EXPECT_EQ(c.presets, ZEPPVZoom::zoomItemsWithResolution(c.resolution, c.spots));
    EXPECT_EQ(c.limit, ZEPPVZoom::zoomMaxRatioWithResolution(c.resolution, c.spots));
  }
}

TEST_F(ZoomPanel, ThePanelShowsTheRangeAndThePresetsOfTheJob) {
  ZEPPVZoom zoom("600x600DPI", true);
  ASSERT_TRUE(zoom.isLoaded());
  EXPECT_EQ("Zoom", zoom.panel->title());
  EXPECT_EQ("Scale:", zoom.scalingLabel_->stringValue());
  EXPECT_EQ("(10 - 833%)", zoom.scalingRange_->stringValue());
  EXPECT_EQ("Cancel", zoom.cancel_->title());
  EXPECT_EQ("OK", zoom.ok_->title());
  EXPECT_EQ(9, zoom.zoomComboBox->numberOfItems());
  EXPECT_EQ("10%", zoom.zoomComboBox->itemAtIndex(0));
  EXPECT_EQ("800%", zoom.zoomComboBox->itemAtIndex(8));
  EXPECT_EQ(TextAlignment::Right, zoom.scalingLabel_->alignment());
  // Before show has run, the scale is 0.
  EXPECT_EQ(0, zoom.scale());

  // With no arguments the panel has the range and preset count of a job without spot colours.
  ZEPPVZoom plain;
  EXPECT_EQ("(10 - 400%)", plain.scalingRange_->stringValue());
  EXPECT_EQ(8, plain.zoomComboBox->numberOfItems());
}

TEST_F(ZoomPanel, RightToLeftTheLabelsAndTheBoxTurn) {
  // The direction is set before the panel is built, because the alignments are checked without
  // calling show.
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  ZEPPVZoom zoom;
  EXPECT_EQ(TextAlignment::Left, zoom.scalingLabel_->alignment());
  EXPECT_EQ(TextAlignment::Right, zoom.scalingRange_->alignment());
  EXPECT_EQ(TextAlignment::Right, zoom.zoomComboBox->alignment());
  EXPECT_EQ(LayoutDirection::RightToLeft, zoom.zoomComboBox->userInterfaceLayoutDirection());
}

TEST_F(ZoomPanel, OKTakesTheTypedRatioUnclampedAndCancelTakesNothing) {
  struct {
    const char* name;
    float current;
    std::function<void(ZEPPVZoom&)> act;
    const char* shownAtStart;
    bool confirmed;
    float scale;
  } cases[] = {
      {"a typed ratio", 100,
       [](ZEPPVZoom& z) {
         platform::ui::typeOver(*z.zoomComboBox, "150");
         platform::ui::click(*z.ok_);
       },
       "100%", true, 150},
      // The box clamps what it shows when typing ends, but OK reads the text.
      {"the current ratio out of range", 5, [](ZEPPVZoom& z) { platform::ui::click(*z.ok_); },
       "5%", true, 5},
      {"a preset chosen", 100,
       [](ZEPPVZoom& z) {
         // Items count from 0, so item 1 of 10, 25, 50 and so on is 25, the scale expected below.
         z.zoomComboBox->chooseItem(1);
         platform::ui::click(*z.ok_);
       },
       "100%", true, 25},
      {"cancelled", 100,
       [](ZEPPVZoom& z) {
         platform::ui::typeOver(*z.zoomComboBox, "150");
         platform::ui::click(*z.cancel_);
       },
       "100%", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new panel for each case keeps an earlier scale out of the result; the cancelled case
    // expects the initial 0.
    ZEPPVZoom zoom;
    std::string shown;
    // The callback must be queued before show, which runs it while the panel is up. It reads the
    // box before acting, so shown holds the starting text, such as "100%", and not the typed 150.
    script_->expectWindow("panel").run([&](Window&) {
      shown = zoom.zoomComboBox->stringValue();
      c.act(zoom);
    });
    EXPECT_EQ(c.confirmed, zoom.show(c.current));
    EXPECT_EQ(c.shownAtStart, shown);
    // With a current ratio of 5 the scale stays 5, although the box's minimum is 10.
    EXPECT_EQ(c.scale, zoom.scale());
    EXPECT_EQ(400, zoom.zoomComboBox->numberMax());
    EXPECT_EQ(10, zoom.zoomComboBox->numberMin());
  }
  // A show that returned without presenting its window would leave an expectation pending.
  EXPECT_EQ(0u, script_->pending());
}

TEST_F(ZoomPanel, EveryKeyOfThePanelHasAnEnglishText) {
  auto bundle = platform::Bundle::mainBundle();
  ASSERT_TRUE(bundle.ok());
  for (const char* key : {"ZM_TITLE", "ZM_TXT_SCALING", "TITLE_COLON", "ZM_TXT_RANGE",
                          "ZM_BTN_CANCEL", "ZM_BTN_OK", "SCALING_FORMAT_STR", "SCALING_FORMAT_INT"}) {
    // A lookup that gives back the key itself counts as a missing text, so an English text must
    // differ from its key.
    EXPECT_NE(key, (*bundle)->localizedString(key)) << key;
  }
}

}  // namespace
}  // namespace proofsheet
