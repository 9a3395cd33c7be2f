// Layout constraints: linear relations between the edges and sizes of views,
// solved per container and axis by View::layoutSubtreeIfNeeded
// (layout_solver.cpp).
//
//   first.firstAttribute  relation  second.secondAttribute * multiplier + constant
//
// A null second view (or NotAnAttribute) makes the right side the constant
// alone. Leading and trailing follow the container's layout direction
// (left and right in a left-to-right interface, right and left in a
// right-to-left one). Priority 1000 is required; lower priorities are
// weighed against each other. Every constraint keeps the text it was made
// from (a visual format string), so tests can assert both the formats the
// panels use and the frames that result.
#pragma once

#include <string>

namespace platform::ui {

class View;

// The platform's attribute numbers.
enum class LayoutAttribute : int {
  NotAnAttribute = 0,
  Left = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  Leading = 5,
  Trailing = 6,
  Width = 7,
  Height = 8,
  CenterX = 9,
  CenterY = 10,
};

enum class LayoutRelation : int { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

inline constexpr float kLayoutPriorityRequired = 1000;
inline constexpr float kLayoutPriorityDefaultHigh = 750;  // compression resistance of text controls
inline constexpr float kLayoutPriorityDefaultLow = 250;   // content hugging of text controls

struct LayoutConstraint {
  View* first = nullptr;  // not owned; a view of the container or the container itself
  LayoutAttribute firstAttribute = LayoutAttribute::NotAnAttribute;
  LayoutRelation relation = LayoutRelation::Equal;
  View* second = nullptr;  // not owned; null for a constant
  LayoutAttribute secondAttribute = LayoutAttribute::NotAnAttribute;
  double multiplier = 1;
  double constant = 0;
  float priority = kLayoutPriorityRequired;
  std::string source;  // the visual format (or description) it came from
};

// "mediaTypeTitle.top == mediaTypePopup.top" (names are identifiers; "|"
// for the container).
std::string describe(const LayoutConstraint& constraint);

}  // namespace platform::ui
