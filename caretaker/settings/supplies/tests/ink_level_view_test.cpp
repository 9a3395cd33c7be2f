// The tank column as a draw list: rows, stripes, bars and soft edges of
// both draw types, names and icons in both layout directions, and the
// tool-tip rectangles each drawing leaves.
#include <gtest/gtest.h>

#include <variant>

#include "caretaker/supplies/InkLevelView.h"
#include "platform/ui/application.h"

namespace {

using caretaker::Colour;
using caretaker::supplies::InkInformation;
using caretaker::supplies::InkLevelView;
using platform::ui::DrawList;
using platform::ui::FillRect;
using platform::ui::LinearGradient;
using platform::ui::makeRect;
using platform::ui::Rect;
using platform::ui::RGBAColour;

// The colour of an empty tank's background. The helper bars tells ink from background by it, so a
// test row must not use white as an ink colour.
constexpr RGBAColour kWhite{1, 1, 1, 1};
const Colour kCyan{0, 1, 1, 1};

// The view 400 wide, so the tanks start at 400 - 240 = 160 left to right.
constexpr double kViewWidth = 400;

// Makes an entry with name, level and colours only. Icon, marker and message stay unset, so a test
// that wants a picture or a tool tip adds them itself.
InkInformation row(std::string name, std::optional<std::int64_t> level,
                   std::vector<Colour> colours = {kCyan}) {
  InkInformation entry;
  entry.displayName = std::move(name);
  entry.level = level;
  entry.tankColours = std::move(colours);
  return entry;
}

// Makes a view exactly as high as its rows, which puts the last row at y = 0. The draw type also
// decides which of the two lists the entries go into. The height is worked out first, as the
// entries are moved away afterwards.
std::unique_ptr<InkLevelView> viewWith(std::vector<InkInformation> entries, int drawType) {
  const double height =
      InkLevelView::viewHeightWithInkCount(static_cast<std::int64_t>(entries.size()));
  auto view = std::make_unique<InkLevelView>(makeRect(0, 0, kViewWidth, height), drawType);
  if (drawType == InkLevelView::kInkTanks)
    view->setZep_inkTankInformationArray(std::move(entries));
  else
    view->setZep_wasteInkInformationArray(std::move(entries));
  return view;
}

// Picks the commands of one kind out of the draw list and keeps their drawing order, so front() is
// the one drawn first and lies under the later ones.
template <class Command>
std::vector<Command> commandsOf(const DrawList& list) {
  std::vector<Command> found;
  for (const auto& command : list)
    if (const auto* c = std::get_if<Command>(&command.primitive)) found.push_back(*c);
  return found;
}

// The coloured fills: every fill but the tanks' white backgrounds.
std::vector<FillRect> bars(const DrawList& list) {
  std::vector<FillRect> found;
  for (const FillRect& fill : commandsOf<FillRect>(list))
    if (fill.colour != kWhite) found.push_back(fill);
  return found;
}

class InkLevelViewTest : public ::testing::Test {
 protected:
  // The direction test ends right to left; the reset keeps later tests from inheriting that from
  // the shared application.
  void TearDown() override { platform::ui::Application::shared().reset(); }
};

TEST_F(InkLevelViewTest, TheHeightOfRowsIsEighteenPointsEachLessTheLastGap) {
  // Each row takes 15 for the tank and 3 for the gap, and the last gap is dropped: 4 x 18 - 3 = 69
  // and 11 x 18 - 3 = 195.
  const std::pair<std::int64_t, double> cases[] = {{1, 15}, {4, 69}, {11, 195}};
  for (const auto& [count, height] : cases)
    EXPECT_EQ(InkLevelView::viewHeightWithInkCount(count), height) << count;
}

// Bar = level x 234 / 100 truncated, starting 3 inside the tank; the soft
// edge is 10 wide (or what is left of the 234), for levels 0 to 99 in an
// ink view and 1 to 99 in a waste view.
TEST_F(InkLevelViewTest, BarsAndSoftEdgesFollowTheLevelInBothDrawTypes) {
  struct Case {
    std::optional<std::int64_t> level;
    int drawType;
    double bar;   // 0: none
    double edge;  // 0: none
  };
  // Worked values: 99 gives 231.66, cut to 231, which leaves 3 of the 234 for the edge; 90 gives
  // 210.6, cut to 210, with room for the full 10; 12 gives 28.08, so 28. In an ink view a missing
  // level draws like 0, an edge without a bar. A level above 100 draws a full bar and a negative
  // one nothing, even one too large for 32 bits.
  const Case cases[] = {
      {100, 0, 234, 0}, {99, 0, 231, 3},  {90, 0, 210, 10},          {0, 0, 0, 10},
      {-1, 0, 0, 0},    {250, 0, 234, 0}, {std::nullopt, 0, 0, 10},  {12, 0, 28, 10},
      {100, 1, 234, 0}, {99, 1, 231, 3},  {90, 1, 210, 10},          {0, 1, 0, 0},
      {-1, 1, 0, 0},    {1, 1, 2, 10},    {-2000000000000, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << c.level.value_or(-999) << " type " << c.drawType);
    auto view = viewWith({row("Cyan", c.level)}, c.drawType);
    const DrawList list = view->display();
    const auto fills = bars(list);
    const auto edges = commandsOf<LinearGradient>(list);
    if (c.bar > 0) {
      ASSERT_EQ(fills.size(), 1u);
      // The tank is 240 x 15 at x = 160. An inset of 3 on each side leaves a band of 234 x 9
      // starting at (163, 3).
      EXPECT_EQ(fills[0].rect, makeRect(163, 3, c.bar, 9));
      EXPECT_EQ(fills[0].colour, (RGBAColour{0, 1, 1, 1}));
    } else {
      EXPECT_TRUE(fills.empty());
    }
    if (c.edge > 0) {
      ASSERT_EQ(edges.size(), 1u);
      // The edge begins exactly where the bar ends, and without a bar at the start of the band.
      EXPECT_EQ(edges[0].rect, makeRect(163 + c.bar, 3, c.edge, 9));
      EXPECT_EQ(edges[0].angle, 0);
      ASSERT_EQ(edges[0].stops.size(), 2u);
      EXPECT_EQ(edges[0].stops.front().colour, (RGBAColour{0, 1, 1, 1}));
      // The last stop keeps the ink's red, green and blue and only drops alpha to 0, so the edge
      // fades out without shifting towards another colour.
      EXPECT_EQ(edges[0].stops.back().colour, (RGBAColour{0, 1, 1, 0}));
    } else {
      EXPECT_TRUE(edges.empty());
    }
    // The white tank with its grey frame in every case.
    const auto fillsAll = commandsOf<FillRect>(list);
    ASSERT_FALSE(fillsAll.empty());
    // The background has to be the first fill, otherwise it would cover the bar.
    EXPECT_EQ(fillsAll.front().rect, makeRect(160, 0, 240, 15));
    EXPECT_EQ(fillsAll.front().colour, kWhite);
    const auto frames = commandsOf<platform::ui::StrokePath>(list);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].colour, (RGBAColour{128.0 / 255, 128.0 / 255, 128.0 / 255, 1}));
  }
}

TEST_F(InkLevelViewTest, ThreeColoursShareTheBandInStripesOfThreePointsFirstOnTop) {
  const Colour red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  // Level 100 has no soft edge, so the three fills are the whole band.
  auto view = viewWith({row("Mix", 100, {red, green, blue})}, InkLevelView::kInkTanks);
  const auto fills = bars(view->display());
  ASSERT_EQ(fills.size(), 3u);
  // The band of 9 is split into three stripes of 3. With y running upwards, the first colour gets
  // the highest one: 3 + 2 x 3 = 9.
  const std::pair<Rect, RGBAColour> expected[] = {{makeRect(163, 9, 234, 3), {1, 0, 0, 1}},
                                                  {makeRect(163, 6, 234, 3), {0, 1, 0, 1}},
                                                  {makeRect(163, 3, 234, 3), {0, 0, 1, 1}}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fills[i].rect, expected[i].first) << i;
    EXPECT_EQ(fills[i].colour, expected[i].second) << i;
  }
}

// Row r's tank is at y = height - (15 r + 15) - 3 r: row 0 at the top (54
// in a view 69 high), row 2 at 18. An
// entry without a name takes no row; one without colours keeps its row
// but draws no tank.
TEST_F(InkLevelViewTest, RowsRunDownwardsAndSkipEntriesWithoutName) {
  InkInformation unnamed = row("", 50);
  // An absent name is what makes the view skip an entry, so it is reset here and not just left
  // empty.
  unnamed.displayName.reset();
  InkInformation colourless = row("Grey", 50);
  colourless.tankColours.reset();
  std::vector<InkInformation> entries = {row("Cyan", 80), unnamed, colourless, row("Black", 12)};
  // 69 has room for four rows though only three are taken. Rows are counted from the top, so the
  // free space is left at the bottom.
  auto view = std::make_unique<InkLevelView>(makeRect(0, 0, kViewWidth, 69));
  view->setZep_inkTankInformationArray(entries);
  const DrawList list = view->display();
  std::vector<double> tankYs;
  for (const FillRect& fill : commandsOf<FillRect>(list))
    if (fill.colour == kWhite) tankYs.push_back(fill.rect.minY());
  // Cyan is row 0 at 69 - 15 = 54. The unnamed entry uses no row, Grey is row 1 at 36 without a
  // tank, and Black, the fourth entry, is row 2 at 18.
  EXPECT_EQ(tankYs, (std::vector<double>{54, 18}));  // rows 0 and 2
  std::vector<std::string> names;
  for (const auto& text : commandsOf<platform::ui::DrawText>(list)) names.push_back(text.string);
  EXPECT_EQ(names, (std::vector<std::string>{"Cyan", "Grey", "Black"}));
}

// Names end 10 before the tank; icons (15 x 15) stand 10 before the name
// column, whose width is the widest name rounded to whole points.
TEST_F(InkLevelViewTest, NamesAndIconsStandBeforeTheTanksInBothDirections) {
  // The expected positions come from the shared application's measurer with the system font at 10
  // points, so they hold for whatever widths that font has here.
  const auto& measurer = platform::ui::Application::shared().textMeasurer();
  const platform::ui::Font font = platform::ui::Font::systemFont(10);
  const double shortWidth = measurer.measure("C", font, 0).width;
  const double longWidth = measurer.measure("Light Magenta", font, 0).width;
  const double column = std::floor(longWidth + 0.5);
  // The picture is 4 x 4 but is expected at 15 x 15, so the test also shows that icons are scaled
  // to the tank's height.
  auto icon = platform::ui::Image::fromPixels(
      platform::PixelBuffer(4, 4, platform::PixelFormat::RGBA8, 255));
  ASSERT_NE(icon, nullptr);
  InkInformation shortRow = row("C", 50);
  shortRow.icon = icon;
  std::vector<InkInformation> entries = {shortRow, row("Light Magenta", 50)};

  struct Case {
    platform::ui::LayoutDirection direction;
    double tankX, nameX0, nameX1, iconX, edgeX, angle;
  };
  // Level 50 gives a bar of 117. Left to right it runs from 163 to 280, where the edge starts.
  // Right to left the tank lies at 0 to 240 and the bar grows leftwards from 237 to 120, so the
  // edge covers 110 to 120 and its gradient is turned by 180 degrees. Names then start at 250, and
  // the icon stands 10 beyond the name column.
  const Case cases[] = {
      {platform::ui::LayoutDirection::LeftToRight, 160, 160 - (shortWidth + 10),
       160 - (longWidth + 10), 160 - (column + 10 + 10 + 15), 163 + 117, 0},
      {platform::ui::LayoutDirection::RightToLeft, 0, 250, 250, 240 + 10 + column + 10,
       240 - (117 + 3) - 10, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    platform::ui::Application::shared().setUserInterfaceLayoutDirection(c.direction);
    auto view = std::make_unique<InkLevelView>(makeRect(0, 0, kViewWidth, 33));
    view->setZep_inkTankInformationArray(entries);
    const DrawList list = view->display();
    const auto texts = commandsOf<platform::ui::DrawText>(list);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].origin.x, c.nameX0);
    EXPECT_EQ(texts[1].origin.x, c.nameX1);
    const auto images = commandsOf<platform::ui::DrawImage>(list);
    ASSERT_EQ(images.size(), 1u);
    // In a view 33 high the first row is at 33 - 15 = 18. The icon's x depends on the widest name,
    // not on the short name in its own row.
    EXPECT_EQ(images[0].destination, makeRect(c.iconX, 18, 15, 15));
    const auto edges = commandsOf<LinearGradient>(list);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].rect.minX(), c.edgeX);
    EXPECT_EQ(edges[0].angle, c.angle);
    EXPECT_EQ(commandsOf<FillRect>(list).front().rect.minX(), c.tankX);
  }
}

class Tips : public platform::ui::ToolTipOwner {
 public:
  std::string stringForToolTip(platform::ui::View&, long, platform::ui::Point,
                               const platform::Value& userData) override {
    return userData["InkMarkerName"].stringValue();
  }
};

// A tank with a marker or a message gets a tool tip; a waste tank with
// no message only when the inks carry markers. Each drawing replaces the
// tips of the one before.
TEST_F(InkLevelViewTest, ToolTipsFollowTheRowsDrawnLast) {
  Tips tips;
  InkInformation marked = row("Cyan", 80);
  marked.markerName = "T01C";
  InkInformation silent = row("Magenta", 65);
  InkInformation messaged = row("Black", 12);
  messaged.errorMessage = "Ink is low.";
  // 51 is the height of three rows, which puts their tanks at 36, 18 and 0.
  auto view = std::make_unique<InkLevelView>(makeRect(0, 0, kViewWidth, 51));
  view->setZep_inklevelController(&tips);
  view->setZep_inkTankInformationArray({marked, silent, messaged});
  (void)view->display();
  // The middle row has neither marker nor message and leaves no rectangle, so the second one
  // belongs to the third row at y = 0.
  ASSERT_EQ(view->toolTipRects().size(), 2u);
  EXPECT_EQ(view->toolTipRects()[0].rect, makeRect(160, 36, 240, 15));
  EXPECT_EQ(view->toolTipRects()[0].owner, &tips);
  EXPECT_EQ(view->toolTipRects()[1].rect, makeRect(160, 0, 240, 15));
  // The user data holds just what the row has: with no marker, its key is missing and not set to
  // an empty string.
  EXPECT_EQ(view->toolTipRects()[1].userData,
            platform::Value(platform::Dictionary{{"InkErrMessage", "Ink is low."}}));

  // Setting the list is followed by a drawing, because it is the drawing that throws the old
  // rectangles away and makes the new ones.
  view->setZep_inkTankInformationArray({});
  (void)view->display();
  EXPECT_TRUE(view->toolTipRects().empty());

  InkInformation waste = row("Box", 20);
  // The waste tank carries a marker in all three cases below, so a tip that comes or goes does so
  // because of the inks' markers.
  waste.markerName = "WT-01";
  struct Case {
    std::vector<InkInformation> inks;
    bool tip;
  };
  const Case cases[] = {{{marked}, true}, {{silent}, false}, {{}, false}};
  for (const Case& c : cases) {
    auto wasteView = viewWith({waste}, InkLevelView::kWasteInk);
    wasteView->setZep_inklevelController(&tips);
    // viewWith filled only the waste list; the inks are set beside it, as the waste view looks at
    // them to decide on its tip.
    wasteView->setZep_inkTankInformationArray(c.inks);
    (void)wasteView->display();
    EXPECT_EQ(wasteView->toolTipRects().size(), c.tip ? 1u : 0u) << c.inks.size();
  }
  InkInformation wasteWithMessage = waste;
  wasteWithMessage.errorMessage = "Nearly full.";
  // No ink list is set here: a message of its own is enough for the waste tank to get its tip.
  auto wasteView = viewWith({wasteWithMessage}, InkLevelView::kWasteInk);
  wasteView->setZep_inklevelController(&tips);
  (void)wasteView->display();
  EXPECT_EQ(wasteView->toolTipRects().size(), 1u);
}

}  // namespace
