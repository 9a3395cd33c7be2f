// The grid's spacing at each zoom, its snapping answers, and the view-level
// snapping of drags and arrow-key steps.
#include <gtest/gtest.h>

#include "layout_test_support.h"
#include "pagearranger/layout/ZEPFLGridManager.h"
#include "pagearranger/layout/snapping.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

constexpr float kFiveMillimetres = 14.173228f;

TEST(GridSpacing, LinesStayAtLeastEightScreenPointsApart) {
  struct Case {
    float interval;
    std::int64_t count;
    float zoom;
    float mainLines, subLines;
    bool skipped;
  };
  const Case cases[] = {
      {ZEPFLGridManager::kDefaultGridInterval, 4, 100, 141.73228f, 35.43307f, false},
      // At 10 % the minimum is 80 points: subdivisions of 35.43 are skipped.
      {ZEPFLGridManager::kDefaultGridInterval, 4, 10, 141.73228f, 35.43307f, true},
      // 5 mm at 25 %: minimum 32 points, every third interval.
      {kFiveMillimetres, 4, 25, 42.519684f, 3.543307f, true},
      {kFiveMillimetres, 1, 100, 14.173228f, 14.173228f, true},
      {kFiveMillimetres, 2, 100, 14.173228f, 7.086614f, true},
      {kFiveMillimetres, 2, 200, 14.173228f, 7.086614f, false},
  };
  for (const auto& c : cases) {
    ZEPFLGridManager grid;
    grid.setGridInterval(c.interval);
    grid.setGridCount(c.count);
    grid.setViewScal(c.zoom);
    grid.updateGridSettings();
    EXPECT_NEAR(grid.scaledGridInterval(), c.mainLines, 1e-4) << c.interval << " at " << c.zoom;
    EXPECT_NEAR(grid.subGridInterval(), c.subLines, 1e-4) << c.interval << " at " << c.zoom;
    EXPECT_EQ(grid.isSubGridSkipped(), c.skipped) << c.interval << " at " << c.zoom;
  }
}

TEST(GridSnapping, NearestAndNextLines) {
  ZEPFLGridManager grid;  // 141.73 with sub lines every 35.43 at 100 %
  const Size sheet{1000, 1000};
  // Subdivision lines: 35.433, 70.866, 106.299, main 141.732.
  EXPECT_NEAR(grid.getAdjustValueToX(104.299f), 2.0f, 1e-3);    // onto the last sub line
  EXPECT_NEAR(grid.getAdjustValueToX(108.299f), -2.0f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueToX(140.0f), 1.732f, 1e-3);    // onto the main line
  EXPECT_NEAR(grid.getAdjustValueToX(53.1496f), -17.716f, 1e-3);  // a tie goes left
  // Lines counted down from the top 1000: 858.268, sub lines 964.567, 929.134, 893.701.
  EXPECT_NEAR(grid.getAdjustValueToY(960.0f, sheet), 4.567f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueToY(860.0f, sheet), -1.732f, 1e-3);
  // Next lines, a line the coordinate lies on excluded.
  EXPECT_NEAR(grid.getAdjustValueAtLeftGrid(70.866f), -35.433f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueAtRightGrid(70.866f), 35.433f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueAtRightGrid(100.0f), 6.299f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueAtUpperGrid(964.567f, sheet), 35.433f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueAtLowerGrid(964.567f, sheet), -35.433f, 1e-3);
  EXPECT_NEAR(grid.getAdjustValueAtLowerGrid(890.0f, sheet), -31.732f, 1e-3);
}

class ViewSnapping : public ::testing::Test {
 protected:
  SnapContext context(float zoom) {
    grid_.setViewScal(zoom);
    grid_.updateGridSettings();
    return {grid_, pages_, moving_, {1000, 1000}, zoom};
  }

  ZEPFLGridManager grid_;
  PageList pages_;
  PageList moving_;
  RecordingHost host_;
};

TEST_F(ViewSnapping, DraggedRectanglesSnapToGridPagesAndSheetWithinSixScreenPoints) {
  auto other = pageOfSize({100, 100}, &host_);
  other->setDrawRect({{520, 400}, {100, 100}});
  pages_ = {other};
  struct Case {
    const char* name;
    bool gridShown;
    float zoom;
    int adjustType;
    Rect rect;
    float expected;
  };
  const Case cases[] = {
      // Left edge 0.005 off the main line 141.73: on it, nothing snaps.
      {"on a line within the tolerance", true, 100, 0, {{141.73728, 600}, {50, 50}}, 0},
      {"last sub line", true, 100, 0, {{104.299, 600}, {10, 10}}, 2.0f},
      {"grid hidden", false, 100, 0, {{104.299, 600}, {10, 10}}, 0},
      // At 200 % six screen points are 3 layout points.
      {"too far at 200 %", true, 200, 0, {{38.933, 600}, {17, 10}}, 0},
      {"near enough at 200 %", true, 200, 0, {{37.933, 600}, {17, 10}}, -2.5f},
      // The other page's left edge 520 is nearer than the grid lines 496.06
      // and 531.50.
      {"onto another page", true, 100, 0, {{487, 420}, {30, 20}}, 3.0f},
      // The sheet's right edge 1000, nearer than the grid line 992.13.
      {"onto the sheet's edge", true, 100, 0, {{897, 600}, {101, 20}}, 2.0f},
  };
  for (const auto& c : cases) {
    grid_.setVisible(c.gridShown);
    EXPECT_NEAR(getAdjustValue(context(c.zoom), c.adjustType, c.rect), c.expected, 1e-3) << c.name;
  }
}

TEST_F(ViewSnapping, ArrowKeysStepToTheNextLineOrEdgeElseOneScreenPoint) {
  auto other = pageOfSize({100, 100}, &host_);
  other->setDrawRect({{103, 0}, {100, 100}});
  pages_ = {other};
  struct Case {
    const char* name;
    bool gridShown;
    float zoom;
    float interval;
    std::int64_t count;
    ArrowKey key;
    Rect rect;
    float expected;
  };
  const Case cases[] = {
      // Lines at 10 and -20 (from the top 1000 every 30): stop at the bottom edge.
      {"down to the sheet's bottom", true, 100, 30, 1, ArrowKey::Down, {{400, 3}, {50, 50}}, -3},
      {"down to the next line", true, 100, 30, 1, ArrowKey::Down, {{400, 25}, {50, 50}}, -15},
      {"up at the sheet's top", true, 100, 30, 1, ArrowKey::Up, {{400, 950}, {50, 50}}, 1},
      {"up at the top, zoom 50 %", true, 50, 30, 1, ArrowKey::Up, {{400, 950}, {50, 50}}, 2},
      {"up to the next line", true, 100, 30, 1, ArrowKey::Up, {{400, 900}, {50, 50}}, 20},
      {"hidden grid, left", false, 100, 30, 1, ArrowKey::Left, {{400, 900}, {50, 50}}, -1},
      {"hidden grid, right", false, 200, 30, 1, ArrowKey::Right, {{400, 900}, {50, 50}}, 0.5f},
      // The next sub line 106.3 is farther than the other page's edge at 103.
      {"right to another page", true, 100, ZEPFLGridManager::kDefaultGridInterval, 4,
       ArrowKey::Right, {{0, 0}, {100, 50}}, 3},
      {"right to the sheet's edge", true, 100, 30, 1, ArrowKey::Right, {{900, 500}, {95, 50}}, 5},
      {"left at the sheet's edge", true, 100, 30, 1, ArrowKey::Left, {{0, 500}, {95, 50}}, -1},
      {"left to the next line", true, 100, 30, 1, ArrowKey::Left, {{245, 500}, {50, 50}}, -5},
  };
  for (const auto& c : cases) {
    grid_.setVisible(c.gridShown);
    grid_.setGridInterval(c.interval);
    grid_.setGridCount(c.count);
    EXPECT_NEAR(arrowStep(context(c.zoom), c.key, c.rect), c.expected, 1e-3) << c.name;
  }
}

}  // namespace

namespace {

using namespace pagearranger;

// The lines of a drawn path: one per moveTo.
std::vector<std::pair<platform::ui::Point, platform::ui::Point>> linesOf(
    const platform::ui::BezierPath& path) {
  std::vector<std::pair<platform::ui::Point, platform::ui::Point>> lines;
  const auto& elements = path.elements();
  for (std::size_t i = 0; i + 1 < elements.size(); i += 2) {
    lines.push_back({elements[i].points[0], elements[i + 1].points[0]});
  }
  return lines;
}

TEST(GridDrawing, MainAndSubLinesOverTheDirtyRectangle) {
  ZEPFLGridManager grid;  // 141.73 with 4 subdivisions, grey, at 100 %
  platform::ui::DrawListRecorder recorder;
  grid.drawGrid(recorder, {{0, 0}, {300, 300}}, {1000, 1000});
  const auto& list = recorder.drawList();
  ASSERT_EQ(list.size(), 2u);
  const auto& main = std::get<platform::ui::StrokePath>(list[0].primitive);
  const auto& sub = std::get<platform::ui::StrokePath>(list[1].primitive);
  EXPECT_FALSE(list[0].antialias);
  EXPECT_EQ(main.width, 0);
  EXPECT_EQ(main.colour, (platform::ui::RGBAColour{0.5, 0.5, 0.5, 1}));
  EXPECT_EQ(main.dash, (std::vector<double>{18, 6}));
  EXPECT_EQ(sub.dash, (std::vector<double>{3, 3}));
  // Vertical at 141.73, 283.46, 425.20 (its left neighbour 283.46 is still
  // left of 300); horizontal counted down from the top 1000: 433.07,
  // 291.34, 149.61, 7.87 (the first at or above the dirty top 300).
  const auto mainLines = linesOf(main.path);
  ASSERT_EQ(mainLines.size(), 7u);
  EXPECT_NEAR(mainLines[0].first.x, 141.732, 1e-3);
  EXPECT_EQ(mainLines[0].first.y, 0);
  EXPECT_EQ(mainLines[0].second.y, 300);
  EXPECT_NEAR(mainLines[2].first.x, 425.197, 1e-3);
  EXPECT_NEAR(mainLines[3].first.y, 433.071, 1e-3);
  EXPECT_EQ(mainLines[3].second.x, 300);
  EXPECT_NEAR(mainLines[6].first.y, 7.874, 1e-3);
  EXPECT_EQ(linesOf(sub.path).size(), 21u);
  EXPECT_NEAR(linesOf(sub.path)[0].first.x, 106.299, 1e-3);
}

TEST(GridDrawing, SkippedSubdivisionsAndHiddenGrids) {
  ZEPFLGridManager grid;
  grid.setViewScal(10);  // subdivisions skipped, dashes ten times longer
  grid.updateGridSettings();
  platform::ui::DrawListRecorder recorder;
  grid.drawGrid(recorder, {{0, 0}, {300, 300}}, {1000, 1000});
  ASSERT_EQ(recorder.drawList().size(), 1u);
  EXPECT_EQ(std::get<platform::ui::StrokePath>(recorder.drawList()[0].primitive).dash,
            (std::vector<double>{30, 30}));

  // One subdivision and main lines at least 24 screen points apart keep
  // the long dashes.
  grid.setGridCount(1);
  grid.setViewScal(100);
  grid.updateGridSettings();
  platform::ui::DrawListRecorder single;
  grid.drawGrid(single, {{0, 0}, {300, 300}}, {1000, 1000});
  EXPECT_EQ(std::get<platform::ui::StrokePath>(single.drawList()[0].primitive).dash,
            (std::vector<double>{18, 6}));

  grid.setVisible(false);
  platform::ui::DrawListRecorder hidden;
  grid.drawGrid(hidden, {{0, 0}, {300, 300}}, {1000, 1000});
  EXPECT_TRUE(hidden.drawList().empty());
}

}  // namespace
