// Rulers: the marks a unit's cycles give at a zoom ("Ruler_mm" of 72/25.4
// points, step-up 5, 2, step-down 0.5, 0.2), the zero moved by the origin
// offset, the client's zoom, refused units and what drawRect draws.
#include "platform/ui/ruler_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/scroll_view.h"
#include "ruler_label_check.h"

namespace {

using namespace platform::ui;

constexpr double kPointsPerMm = 72 / 25.4;

RulerUnit millimetres() {
  EXPECT_TRUE(RulerView::registerUnit("Ruler_mm", "mm", kPointsPerMm, {5, 2}, {0.5, 0.2}));
  return *RulerView::unitNamed("Ruler_mm");
}

struct Expected {
  double millimetres;  // the mark's value
  int rank;
  const char* label;
};

void expectMarks(const std::vector<RulerMark>& marks, double zoom, double offset,
                 const std::vector<Expected>& expected) {
  ASSERT_EQ(marks.size(), expected.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(marks[i].position, offset + expected[i].millimetres * kPointsPerMm * zoom, 1e-9);
    EXPECT_EQ(marks[i].rank, expected[i].rank);
    EXPECT_EQ(marks[i].label, expected[i].label);
  }
}

TEST(RulerMarks, MillimetresStepUpToReadableLabelsAndDownToMarksFourPointsApart) {
  const RulerUnit mm = millimetres();
  // At 100 %: 1 mm = 2.83 points, 5 mm 14.17, 10 mm 28.35 (>= 24: labels);
  // marks every 5 mm (14.17 >= 4), 1 mm (2.83) too close.
  expectMarks(rulerMarks(mm, 1, 0, 0, 60), 1, 0,
              {{0, 0, "0"}, {5, 1, ""}, {10, 0, "10"}, {15, 1, ""}, {20, 0, "20"}});
  // At 200 %: 5 mm = 28.35 points (labels), 1 mm 5.67 (marks), 0.5 mm 2.83.
  expectMarks(rulerMarks(mm, 2, 0, 0, 30), 2, 0,
              {{0, 0, "0"}, {1, 1, ""}, {2, 1, ""}, {3, 1, ""}, {4, 1, ""}, {5, 0, "5"}});
  // At 400 %: labels every 5 mm (56.7), 1 mm (11.3), 0.5 mm (5.67); 0.1 mm
  // (1.13) too close.
  expectMarks(rulerMarks(mm, 4, 0, 0, 12), 4, 0, {{0, 0, "0"}, {0.5, 2, ""}, {1, 1, ""}});
  // At 10 %: 10 mm = 2.83 points; labels every 100 mm (28.35), marks every
  // 50 mm (14.17).
  expectMarks(rulerMarks(mm, 0.1, 0, 0, 30), 0.1, 0, {{0, 0, "0"}, {50, 1, ""}, {100, 0, "100"}});
}

TEST(RulerMarks, TheOriginOffsetMovesTheZeroAndMarksBeforeItCountDown) {
  const RulerUnit mm = millimetres();
  // The zero 80 points in: from 0 to 60 points lie -28.2 … -7.1 mm.
  expectMarks(rulerMarks(mm, 1, 80, 0, 60), 1, 80,
              {{-25, 1, ""}, {-20, 0, "-20"}, {-15, 1, ""}, {-10, 0, "-10"}});
  // "Ruler_in": labels every inch (72), marks every half (36) and tenth
  // (7.2); twentieths (3.6) too close.
  ASSERT_TRUE(RulerView::registerUnit("Ruler_in", "in", 72, {5, 2}, {0.5, 0.2}));
  const RulerUnit inches = *RulerView::unitNamed("Ruler_in");
  const auto marks = rulerMarks(inches, 1, 10, 0, 90);
  ASSERT_EQ(marks.size(), 13u);  // -0.1 … 1.1 inches
  EXPECT_NEAR(marks.front().position, 2.8, 1e-9);
  EXPECT_EQ(marks[1].label, "0");
  EXPECT_EQ(marks[6].rank, 1);
  EXPECT_EQ(marks[11].label, "1");
}

TEST(RulerMarks, AtEveryZoomMarksStayFourPointsAndLabelsTwentyFourApart) {
  const RulerUnit mm = millimetres();
  for (double zoom : {0.01, 0.1, 0.37, 1.0, 1.5, 4.0, 16.0, 100.0}) {
    SCOPED_TRACE(zoom);
    const auto marks = rulerMarks(mm, zoom, 3.5, 0, 2000);
    ASSERT_GE(marks.size(), 2u);
    double lastLabel = -1e9;
    for (std::size_t i = 1; i < marks.size(); ++i)
      EXPECT_GE(marks[i].position - marks[i - 1].position, kMinimumMarkSpacing - 1e-9);
    for (const RulerMark& mark : marks) {
      if (mark.rank != 0) continue;
      EXPECT_GE(mark.position - lastLabel, kMinimumLabelSpacing - 1e-9);
      lastLabel = mark.position;
    }
  }
}

TEST(RulerMarks, NoMarksForAZoomOrRangeThatIsNoNumber) {
  const RulerUnit mm = millimetres();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(rulerMarks(mm, 0, 0, 0, 100).empty());
  EXPECT_TRUE(rulerMarks(mm, -1, 0, 0, 100).empty());
  EXPECT_TRUE(rulerMarks(mm, nan, 0, 0, 100).empty());
  EXPECT_TRUE(rulerMarks(mm, inf, 0, 0, 100).empty());
  EXPECT_TRUE(rulerMarks(mm, 1, nan, 0, 100).empty());
  EXPECT_TRUE(rulerMarks(mm, 1, 0, 0, inf).empty());
  EXPECT_TRUE(rulerMarks(mm, 1, 0, 100, 0).empty());
}

TEST(RulerView, UnitsWithBadScalesOrCyclesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::string name;
    double points;
    std::vector<double> up, down;
  } refused[] = {
      {"no name", "", 1, {2}, {0.5}},
      {"zero scale", "U", 0, {2}, {0.5}},
      {"negative scale", "U", -72, {2}, {0.5}},
      {"scale no number", "U", nan, {2}, {0.5}},
      {"no step up", "U", 1, {}, {0.5}},
      {"step up not above 1", "U", 1, {1}, {0.5}},
      {"step down not below 1", "U", 1, {2}, {1}},
      {"step down not above 0", "U", 1, {2}, {0}},
      {"step no number", "U", 1, {2, nan}, {0.5}},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(RulerView::registerUnit(r.name, "u", r.points, r.up, r.down));
    EXPECT_FALSE(RulerView::unitNamed("U").has_value());
  }
  RulerView ruler(RulerOrientation::Horizontal);
  EXPECT_FALSE(ruler.setMeasurementUnits("Furlongs"));
  EXPECT_FALSE(ruler.setOriginOffset(nan));
  EXPECT_FALSE(ruler.setRuleThickness(-1));
  EXPECT_FALSE(ruler.setReservedThicknessForMarkers(nan));
}

TEST(RulerView, MeasuresItsClientAtTheClientsZoomAndForgetsAClientThatIsGone) {
  millimetres();
  auto scrollView = make<ScrollView>(makeRect(0, 0, 300, 200));
  auto document = View::make(makeRect(0, 0, 1000, 1000));
  scrollView->setDocumentView(document);
  scrollView->setHasHorizontalRuler(true);
  RulerView& ruler = *scrollView->horizontalRulerView();
  ASSERT_TRUE(ruler.setMeasurementUnits("Ruler_mm"));
  EXPECT_EQ(ruler.zoom(), 1);  // the document's, without a client
  auto client = View::make(makeRect(0, 0, 500, 500));
  document->addSubview(client);
  ASSERT_TRUE(client->scaleUnitSquareToSize(Size{2, 2}));
  ruler.setClientView(client.get());
  EXPECT_EQ(ruler.zoom(), 2);
  // The ruler is 300 points long; at 200 % marks every 1 mm (5.67 points).
  const auto marks = ruler.marks();
  ASSERT_EQ(marks.size(), 53u);  // 0 … 52 mm: 52 x 5.67 = 294.8
  EXPECT_EQ(marks[5].label, "5");
  client->removeFromSuperview();
  client.reset();
  EXPECT_EQ(ruler.clientView(), nullptr);
  EXPECT_EQ(ruler.zoom(), 1);
}

// A 100 x 200 scroll view with a vertical ruler in millimetres, 16 points
// thick with no room for markers, whose zero lies at originOffset.
std::shared_ptr<ScrollView> millimetreRuledScrollView(double originOffset = 0) {
  millimetres();
  auto scrollView = make<ScrollView>(makeRect(0, 0, 100, 200));
  scrollView->setDocumentView(View::make(makeRect(0, 0, 1000, 1000)));
  scrollView->setHasVerticalRuler(true);
  RulerView& ruler = *scrollView->verticalRulerView();
  EXPECT_TRUE(ruler.setMeasurementUnits("Ruler_mm"));
  EXPECT_TRUE(ruler.setRuleThickness(16));
  EXPECT_TRUE(ruler.setReservedThicknessForMarkers(0));
  EXPECT_TRUE(ruler.setOriginOffset(originOffset));
  scrollView->setRulersVisible(true);
  return scrollView;
}

TEST(RulerView, DrawsTheRuleAlongTheClipViewAndAMarkPerTick) {
  auto scrollView = millimetreRuledScrollView();
  RulerView& ruler = *scrollView->verticalRulerView();
  ASSERT_EQ(ruler.frame().size, (Size{16, 200}));
  // 200 points: marks at 0, 5, … 70 mm (70 mm = 198.4 points).
  const DrawList list = ruler.display();
  // The rule, a mark per tick, then the labels of 0 to 70 mm every 10 mm.
  ASSERT_EQ(list.size(), 1u + 15u + 8u);
  const auto line = [&](std::size_t i) {
    const auto& elements = std::get<StrokePath>(list[i].primitive).path.elements();
    return std::pair{elements.front().points[0], elements.back().points[0]};
  };
  EXPECT_EQ(line(0), (std::pair{Point{16, 0}, Point{16, 200}}));
  // The label mark at 10 mm: three quarters of the rule, from the right edge.
  const auto [tenFrom, tenTo] = line(3);
  EXPECT_NEAR(tenFrom.y, 10 * kPointsPerMm, 1e-9);
  EXPECT_EQ(tenFrom.x, 16);
  EXPECT_EQ(tenTo.x, 4);
  // The 5 mm mark: half of it.
  EXPECT_EQ(line(2).second.x, 8);
  EXPECT_EQ(std::get<DrawText>(list[16].primitive).string, "0");
  EXPECT_EQ(std::get<DrawText>(list[17].primitive).string, "10");
}

// Digits of 0.6 em, as wide as a real sans-serif font's: "100" in the 9-point
// label font is 16.2 points, wider than the 14 points across a 16-point
// vertical ruler between one-point insets.
class WideDigitMeasurer : public FixedTextMeasurer {
 public:
  double lineWidth(std::string_view line, const Font& font) const override {
    return 0.6 * font.size * static_cast<double>(line.size());
  }
};

// A document view that may count downwards (a flipped view's rulers do).
class DocumentView : public View {
 public:
  DocumentView(Rect frame, bool flipped) : View(frame), flipped_(flipped) {}
  bool isFlipped() const override { return flipped_; }

 private:
  bool flipped_;
};

TEST(RulerView, LabelsOfEveryLengthKeepTheLabelSizeOffTheMarksInsideTheRuler) {
  Application::shared().setTextMeasurer(std::make_shared<WideDigitMeasurer>());
  millimetres();
  struct Case {
    const char* name;
    RulerOrientation orientation;
    bool flipped;
    double firstMillimetres;  // the value at the ruler's start
    double zoom;
  };
  const Case cases[] = {
      {"vertical, two and three digits", RulerOrientation::Vertical, false, 90, 1},
      {"vertical, four and five digits", RulerOrientation::Vertical, false, 9990, 1},
      {"vertical, flipped, three digits", RulerOrientation::Vertical, true, 990, 1},
      {"vertical at 10 %, five digits", RulerOrientation::Vertical, false, 17000, 0.1},
      {"vertical at 400 %, three digits", RulerOrientation::Vertical, true, 995, 4},
      {"horizontal, three and four digits", RulerOrientation::Horizontal, false, 990, 1},
      {"horizontal at 10 %, five digits", RulerOrientation::Horizontal, false, 17000, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool vertical = c.orientation == RulerOrientation::Vertical;
    auto scrollView = make<ScrollView>(makeRect(0, 0, 400, 400));
    auto document = std::make_shared<DocumentView>(makeRect(0, 0, 4000, 4000), c.flipped);
    ASSERT_TRUE(document->scaleUnitSquareToSize(Size{c.zoom, c.zoom}));
    scrollView->setDocumentView(document);
    vertical ? scrollView->setHasVerticalRuler(true) : scrollView->setHasHorizontalRuler(true);
    RulerView& ruler = vertical ? *scrollView->verticalRulerView() : *scrollView->horizontalRulerView();
    ASSERT_TRUE(ruler.setMeasurementUnits("Ruler_mm"));
    ASSERT_TRUE(ruler.setReservedThicknessForMarkers(0));
    ASSERT_TRUE(ruler.setOriginOffset(-c.firstMillimetres * kPointsPerMm * c.zoom));
    scrollView->setRulersVisible(true);
    const auto texts = rulertest::expectRulerLabelsReadable(ruler, c.name);
    ASSERT_GE(texts.size(), 2u);
  }
  Application::shared().setTextMeasurer(std::make_shared<FixedTextMeasurer>());
}

TEST(RulerView, AVerticalLabelReadsUpwardsPastItsMarkInTheOuterHalf) {
  Application::shared().setTextMeasurer(std::make_shared<WideDigitMeasurer>());
  // The ruler's top value is 90 mm: "100" is 10 mm (28.35 points) further.
  // 16.2 points long, it runs from 2 points past its mark; its digits
  // (0.72 x 9 = 6.48 high) stand on a baseline half a point short of the
  // finer marks (16 - 8 - 0.5 = 7.5) and reach 1.02 from the outer edge.
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "not flipped");
    auto scrollView = make<ScrollView>(makeRect(0, 0, 100, 200));
    scrollView->setDocumentView(std::make_shared<DocumentView>(makeRect(0, 0, 1000, 1000), flipped));
    scrollView->setHasVerticalRuler(true);
    RulerView& ruler = *scrollView->verticalRulerView();
    millimetres();
    ASSERT_TRUE(ruler.setMeasurementUnits("Ruler_mm"));
    ASSERT_TRUE(ruler.setReservedThicknessForMarkers(0));
    ASSERT_TRUE(ruler.setOriginOffset(-90 * kPointsPerMm));
    scrollView->setRulersVisible(true);
    const DrawList list = ruler.display();
    const auto labels = rulertest::rulerLabelBoxes(list);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[1].text, "100");
    EXPECT_EQ(labels[1].fontSize, 9);
    // In the ruler's own coordinates, where values grow along +y.
    const Rect expected = ruler.convertRectToView(makeRect(1.02, 10 * kPointsPerMm + 2, 6.48, 16.2),
                                                  &rulertest::rulerRoot(ruler));
    const Rect& box = labels[1].box;
    EXPECT_NEAR(box.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(box.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(box.width(), expected.width(), 1e-9);
    EXPECT_NEAR(box.height(), expected.height(), 1e-9);
    // The text turned a quarter: its baseline runs up the screen (the draw
    // list's +y) whichever way the ruler's values grow.
    const auto& turned = list[list.size() - labels.size() + 1].ctm;
    EXPECT_NEAR(turned.a, 0, 1e-12);
    EXPECT_NEAR(turned.b, 1, 1e-12);
  }
  Application::shared().setTextMeasurer(std::make_shared<FixedTextMeasurer>());
}

}  // namespace
