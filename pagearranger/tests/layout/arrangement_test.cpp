// The automatic arrangement on the test layout of 1000 x 910 points with
// margins 10 (L = 10, R = 990, T = 900, B = 10); expected positions worked
// by hand.
#include <gtest/gtest.h>

#include "layout_test_support.h"

namespace {

using namespace pagearranger;
using namespace pagearranger::test;

struct Placement {
  std::size_t layoutPage;
  Point origin;
  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "page " << p.layoutPage << " at (" << p.origin.x << ", " << p.origin.y << ")";
}

std::vector<Placement> placements(const ZEPFLLayoutData& layout, const PageList& pages) {
  std::vector<Placement> found;
  for (const auto& page : pages) {
    const auto location = layout.getObjectPageAndIndex(page.get());
    found.push_back({location ? location->page : 99, page->drawOrigin()});
  }
  return found;
}

TEST(Arrangement, PlacesEachReceivedPageAtTheNextFreePlace) {
  struct Case {
    const char* name;
    std::int64_t direction;
    float interval;
    std::vector<Size> sizes;
    std::vector<Placement> expected;
  };
  const Case cases[] = {
      {"rows", 0, 0, {{100, 50}, {100, 50}}, {{0, {10, 850}}, {0, {110, 850}}}},
      {"rows with interval 5", 0, 5, {{100, 50}, {100, 50}}, {{0, {10, 850}}, {0, {115, 850}}}},
      // The new row's top is the lowest bottom so far less the interval.
      {"rows of unequal height",
       0,
       0,
       {{400, 100}, {400, 200}, {400, 50}},
       {{0, {10, 800}}, {0, {410, 700}}, {0, {10, 650}}}},
      {"rows of unequal height, interval 5",
       0,
       5,
       {{400, 100}, {400, 200}, {400, 50}},
       {{0, {10, 800}}, {0, {415, 700}}, {0, {10, 645}}}},
      // A row that would reach below B goes to the top left of a new layout page.
      {"rows onto new layout pages",
       0,
       0,
       {{500, 500}, {500, 500}, {500, 500}},
       {{0, {10, 400}}, {1, {10, 400}}, {2, {10, 400}}}},
      {"columns", 1, 0, {{100, 500}, {100, 500}}, {{0, {10, 400}}, {0, {110, 400}}}},
      {"columns with interval 5", 1, 5, {{100, 500}, {100, 200}, {100, 500}},
       {{0, {10, 400}}, {0, {10, 195}}, {0, {115, 400}}}},
      // The next column starts right of the widest page placed so far.
      {"columns of unequal width", 1, 0, {{300, 600}, {100, 200}, {100, 200}},
       {{0, {10, 300}}, {0, {10, 100}}, {0, {310, 700}}}},
      {"columns onto new layout pages", 1, 0, {{600, 600}, {600, 600}},
       {{0, {10, 300}}, {1, {10, 300}}}},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    auto layout = testLayout(&host);
    layout->setLayoutDirection(c.direction);
    layout->setArrangementInterval(c.interval);
    auto pages = pagesOfSizes(c.sizes, &host);
    host.act([&] { layout->pastePagesFromArray(pages); });
    EXPECT_EQ(placements(*layout, pages), c.expected) << c.name;
    // One undo takes the placement back whole.
    host.undo.undo();
    EXPECT_EQ(layout->layoutPagesCount(), 0u) << c.name;
  }
}

TEST(Arrangement, ContinuesAfterWhatIsAlreadyPlaced) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto first = pagesOfSizes({{100, 50}, {100, 80}}, &host);
  layout->pastePagesFromArray(first);  // (10, 850) and (110, 820)
  auto next = pagesOfSizes({{100, 50}}, &host);
  layout->pastePagesFromArray(next);
  // Right of everything reaching into the last row, on the row's top line.
  EXPECT_EQ(placements(*layout, next), (std::vector<Placement>{{0, {210, 850}}}));
}

TEST(Arrangement, APageDraggedAboveTheTopLineStartsANewRowBelowIt) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto dragged = pageOfSize({100, 50}, &host);
  layout->addLayoutPage();
  layout->addObject(dragged, 0);
  dragged->setDrawOrigin({10, 905});  // its top 955 lies above T = 900
  auto next = pagesOfSizes({{100, 50}}, &host);
  layout->pastePagesFromArray(next);
  EXPECT_EQ(placements(*layout, next), (std::vector<Placement>{{0, {10, 855}}}));

  // Columns: the page with the largest right edge lies left of L.
  RecordingHost columnsHost;
  auto columns = testLayout(&columnsHost);
  columns->setLayoutDirection(1);
  auto left = pageOfSize({100, 50}, &columnsHost);
  columns->addLayoutPage();
  columns->addObject(left, 0);
  left->setDrawOrigin({-95, 500});  // right edge 5
  auto after = pagesOfSizes({{100, 50}}, &columnsHost);
  columns->pastePagesFromArray(after);
  EXPECT_EQ(placements(*columns, after), (std::vector<Placement>{{0, {5, 850}}}));
}

TEST(Arrangement, RelocationStartsOnTheFirstLayoutPageAndDropsEmptyOnes) {
  RecordingHost host;
  auto layout = testLayout(&host);
  auto pages = pagesOfSizes({{100, 50}, {100, 50}}, &host);
  for (int i = 0; i < 3; ++i) layout->addLayoutPage();
  layout->addObjectsFromArray(pages, 2);
  pages[0]->setDrawOrigin({500, 300});
  pages[1]->setDrawOrigin({40, 20});
  host.act([&] { layout->relocationPages(); });
  EXPECT_EQ(layout->layoutPagesCount(), 1u);
  EXPECT_EQ(placements(*layout, pages),
            (std::vector<Placement>{{0, {10, 850}}, {0, {110, 850}}}));
  host.undo.undo();
  EXPECT_EQ(layout->layoutPagesCount(), 3u);
  EXPECT_EQ(placements(*layout, pages),
            (std::vector<Placement>{{2, {500, 300}}, {2, {40, 20}}}));
}

TEST(Arrangement, PlacementBeginsOnTheFirstOfTheEmptyLayoutPages) {
  RecordingHost host;
  auto layout = testLayout(&host);
  layout->addLayoutPage();
  layout->addLayoutPage();
  auto pages = pagesOfSizes({{100, 50}}, &host);
  layout->pastePagesFromArray(pages);
  EXPECT_EQ(layout->layoutPagesCount(), 2u);
  EXPECT_EQ(placements(*layout, pages), (std::vector<Placement>{{0, {10, 850}}}));
}

}  // namespace
