// The quality/media panel lays its view out once when its controls are set
// up and is asked again on every refresh (willShow, a print mode change, a
// media change); it solves its constraints again only when something they
// read changed. Here: what must move the controls still moves them, and a
// solve repeated from the laid-out state moves nothing, which is what lets
// the panel skip it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/application.h"
#include "skeleton_fixture.h"

namespace {

using dialogpanetest::number;
using dialogpanetest::SkeletonPanel;
using platform::ui::Application;
using platform::ui::LayoutDirection;
using platform::ui::makeRect;
using platform::ui::Rect;
using platform::ui::View;

class QualityMediaRelayout : public SkeletonPanel {
 protected:
  std::shared_ptr<QualityMediaPDE2> shown(const std::string& model,
                                          const suitetest::PPDVariant& variant = {}) {
    auto panel = panelOf<QualityMediaPDE2>(model, variant);
    if (panel != nullptr) show(*panel);
    return panel;
  }
  static std::vector<Rect> framesOf(const View& view) {
    std::vector<Rect> frames{view.frame()};
    for (const auto& subview : view.subviews()) {
      const auto below = framesOf(*subview);
      frames.insert(frames.end(), below.begin(), below.end());
    }
    return frames;
  }
};

TEST_F(QualityMediaRelayout, WhatDecidesTheLayoutMovesTheControls) {
  // Model 650's queue PPD without the choices of its print purposes, a roll
  // model with one print purpose, takes variant E: three upper rows 12 + 3
  // * 17 + 2 * 11 = 85, the print-quality rows' room 70 (the 62 the panel
  // takes away and 8), three lower rows 17 + 8 + 17 + 8 + 18 = 68 and 12
  // below: 235 high, 173 without the rows.
  suitetest::PPDVariant onePurpose;
  onePurpose.lines["KLVQPrintPurpose"] = std::nullopt;
  auto panel = shown("650", onePurpose);
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  const View& view = *o.qualityMediaView;
  ASSERT_EQ(panel->layoutVariant(), "QualityMediaE");
  ASSERT_EQ(panel->panelViewMaxHeight(), 235);

  struct Step {
    const char* what;
    int printMode;  // 5 shows the print-quality rows
    LayoutDirection direction;
    double height;
    Rect mediaTypeTitle;
    Rect mediaTypePopup;  // x and width only: its height is the nib's
    Rect printQualitySlider, printPreviewCheckbox;
    bool sliderHidden;
  };
  // Upper rows hang from the top: the media type title 12 below it (y = H -
  // 12 - 17), its pop-up beside it at -3 + 149 + 2 = 148, 268 wide. The
  // slider hangs 17 below the print mode title, the third upper row (top
  // 12 + 2 * 28 = 68): its top at 68 + 17 + 17 = 102, y = H - 102 - 22, x =
  // -3 + 149 + 6 = 152. The print preview check box stands 12 above the
  // bottom at x 150. Right to left mirrors x in the 420 wide view: 420 - x
  // - width.
  constexpr auto LeftToRight = LayoutDirection::LeftToRight;
  constexpr auto RightToLeft = LayoutDirection::RightToLeft;
  const Step steps[] = {
      {"rows shown", 5, LeftToRight, 235, makeRect(-3, 206, 149, 17), makeRect(148, 0, 268, 0),
       makeRect(152, 111, 217, 22), makeRect(150, 12, 252, 18), false},
      {"rows hidden", 0, LeftToRight, 173, makeRect(-3, 144, 149, 17), makeRect(148, 0, 268, 0),
       makeRect(152, 49, 217, 22), makeRect(150, 12, 252, 18), true},
      {"rows shown again", 5, LeftToRight, 235, makeRect(-3, 206, 149, 17),
       makeRect(148, 0, 268, 0), makeRect(152, 111, 217, 22), makeRect(150, 12, 252, 18), false},
      {"right to left", 5, RightToLeft, 235, makeRect(274, 206, 149, 17), makeRect(4, 0, 268, 0),
       makeRect(51, 111, 217, 22), makeRect(18, 12, 252, 18), false},
      {"left to right again", 5, LeftToRight, 235, makeRect(-3, 206, 149, 17),
       makeRect(148, 0, 268, 0), makeRect(152, 111, 217, 22), makeRect(150, 12, 252, 18), false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Application::shared().setUserInterfaceLayoutDirection(step.direction);
    panel->showHideDetailPrintQuality(number(step.printMode), false);
    EXPECT_EQ(view.frame().height(), step.height);
    EXPECT_EQ(o.mediaTypeTitle->frame(), step.mediaTypeTitle);
    EXPECT_EQ(o.mediaTypePopup->frame().origin.x, step.mediaTypePopup.origin.x);
    EXPECT_EQ(o.mediaTypePopup->frame().size.width, step.mediaTypePopup.size.width);
    EXPECT_EQ(o.printQualitySlider->frame(), step.printQualitySlider);
    EXPECT_EQ(o.printQualitySlider->isHidden(), step.sliderHidden);
    EXPECT_EQ(o.printPreviewCheckbox->frame(), step.printPreviewCheckbox);
    EXPECT_TRUE(view.lastLayoutReport().unsatisfiable.empty());
  }
}

TEST_F(QualityMediaRelayout, SolvingAgainFromTheShownStateMovesNothing) {
  for (const char* model : {"352", "611", "650"}) {
    for (const auto direction : {LayoutDirection::LeftToRight, LayoutDirection::RightToLeft}) {
      SCOPED_TRACE(std::string(model) +
                   (direction == LayoutDirection::RightToLeft ? ", right to left" : ""));
      Application::shared().setUserInterfaceLayoutDirection(direction);
      auto panel = shown(model);
      ASSERT_NE(panel, nullptr);
      View& view = *panel->outlets().qualityMediaView;
      const auto laidOut = framesOf(view);
      view.layoutSubtreeIfNeeded();
      EXPECT_EQ(framesOf(view), laidOut);
    }
  }
}

}  // namespace
