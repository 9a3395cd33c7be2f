// Whether a ruler's labels can be read: each is drawn in the ruler's label
// font, its digits lie whole inside the ruler, and no line of the ruler
// (the rule, a mark) crosses them. Shared by the rulers' own tests and the
// applications' windows that show rulers.
//
// A label's digits are taken as 0.72 em high, the height of the digits of
// the sans-serif fonts a renderer draws with (DejaVu Sans: 0.729 em), and
// as wide as the application's text measurer says. The ruler's draw list
// is in the coordinates of its tree's root (y-up), which the screen shows
// turned over (y-down); a label reads upright there, so its letters rise
// towards its own +y when its ctm keeps the root's turn and towards its -y
// when the ctm turns the plane over (a flipped ruler), whatever quarter
// turn the ctm adds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/ruler_view.h"
#include "platform/ui/text_measurer.h"

namespace rulertest {

inline constexpr double kDigitHeightEm = 0.72;

// Digits as wide as a renderer's sans-serif ones (DejaVu Sans: 0.636 em),
// for windows checked headless.
class SansDigitsMeasurer : public platform::ui::FixedTextMeasurer {
 public:
  double lineWidth(std::string_view line, const platform::ui::Font& font) const override {
    return 0.64 * font.size * static_cast<double>(line.size());
  }
};

struct LabelBox {
  std::string text;
  double fontSize = 0;
  platform::ui::Rect box;  // in the draw list's coordinates
};

// The ruler's tree's root, whose coordinates its draw list is in.
inline const platform::ui::View& rulerRoot(const platform::ui::View& ruler) {
  const platform::ui::View* root = &ruler;
  while (root->superview() != nullptr) root = root->superview();
  return *root;
}

// The labels of the ruler's draw list (display()), each with the box its
// digits cover in the list's coordinates.
inline std::vector<LabelBox> rulerLabelBoxes(const platform::ui::DrawList& list) {
  using namespace platform::ui;
  const TextMeasurer& measurer = Application::shared().textMeasurer();
  std::vector<LabelBox> labels;
  for (const DrawCommand& command : list) {
    const auto* text = std::get_if<DrawText>(&command.primitive);
    if (text == nullptr) continue;
    const double width = measurer.lineWidth(text->string, text->font);
    const double height = kDigitHeightEm * text->font.size;
    // Upright on the y-down screen: see above.
    const bool risesTowardsPlusY = command.ctm.determinant() > 0;
    const double rise = risesTowardsPlusY ? height : -height;
    const Point o = text->origin;
    const Point corners[] = {command.ctm.apply(o), command.ctm.apply(Point{o.x + width, o.y}),
                             command.ctm.apply(Point{o.x, o.y + rise}),
                             command.ctm.apply(Point{o.x + width, o.y + rise})};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    labels.push_back({text->string, text->font.size, makeRect(minX, minY, maxX - minX, maxY - minY)});
  }
  return labels;
}

// Checks every label of the ruler as it draws itself now; `where` names the
// ruler in failures. Answers the labels' texts, for the caller to look at.
inline std::vector<std::string> expectRulerLabelsReadable(platform::ui::RulerView& ruler,
                                                          const std::string& where) {
  using namespace platform::ui;
  // A hundredth of a point of rounding.
  constexpr double kSlack = 0.01;
  const DrawList list = ruler.display();
  std::vector<std::pair<Point, Point>> lines;
  for (const DrawCommand& command : list)
    if (const auto* stroke = std::get_if<StrokePath>(&command.primitive)) {
      const auto& elements = stroke->path.elements();
      if (elements.size() >= 2)
        lines.emplace_back(command.ctm.apply(elements.front().points[0]),
                           command.ctm.apply(elements.back().points[0]));
    }
  // The ruler in the list's coordinates. Along the ruler a label may run
  // past its end (the next scroll shows the rest); across, it must fit.
  const View& root = rulerRoot(ruler);
  const Rect bounds = ruler.convertRectToView(ruler.bounds(), &root);
  const bool horizontal = ruler.orientation() == RulerOrientation::Horizontal;
  std::vector<std::string> texts;
  for (const LabelBox& label : rulerLabelBoxes(list)) {
    texts.push_back(label.text);
    const std::string at = where + ": label \"" + label.text + "\"";
    EXPECT_EQ(label.fontSize, kRulerLabelFontSize) << at;
    const Rect& box = label.box;
    const bool acrossInside = horizontal ? box.minY() >= bounds.minY() - kSlack && box.maxY() <= bounds.maxY() + kSlack
                                         : box.minX() >= bounds.minX() - kSlack && box.maxX() <= bounds.maxX() + kSlack;
    const bool startsInside = horizontal ? box.minX() < bounds.maxX() && box.maxX() > bounds.minX()
                                         : box.minY() < bounds.maxY() && box.maxY() > bounds.minY();
    EXPECT_TRUE(acrossInside && startsInside)
        << at << " at " << box.minX() << "," << box.minY() << " " << box.width() << "x"
        << box.height() << " leaves the ruler " << bounds.width() << "x" << bounds.height();
    for (const auto& [a, b] : lines) {
      // The ruler's lines are axis-parallel: a line crosses the box when it
      // runs through the box's inside.
      const double lineMinX = std::min(a.x, b.x), lineMaxX = std::max(a.x, b.x);
      const double lineMinY = std::min(a.y, b.y), lineMaxY = std::max(a.y, b.y);
      const bool crosses = lineMaxX > box.minX() + kSlack && lineMinX < box.maxX() - kSlack &&
                           lineMaxY > box.minY() + kSlack && lineMinY < box.maxY() - kSlack;
      EXPECT_FALSE(crosses) << at << " is struck by the line " << a.x << "," << a.y << " - " << b.x
                            << "," << b.y;
    }
  }
  return texts;
}

}  // namespace rulertest
