// The visual format language: constraints written as a picture of a row or
// a column.
//
//   "H:|-(-3)-[mediaTypeTitle(==149)]-2-[mediaTypePopup(==268)]-4-|"
//   "V:|-12-[cartridgeTitle(==17)]-(11)-[mediaTypeTitle(==17)]-3-|"
//
// Supported: the orientation prefix "H:" / "V:" (H when absent), "|" for
// the container's edges, views by name ([name] from the views map), view
// sizes "(==149)", "(<=156)", "(>=10,<=20)", a size equal to another view's
// "(==other)", gaps "-8-", "-(>=119)-", negative gaps "-(-3)-", metric names
// ("-gap-" from the metrics map), priorities "@750", the standard spacing
// "-" between views (8) and to the container (20), and adjacent views
// "[a][b]" (gap 0). Horizontal formats run from leading to trailing.
// Options align every view of the format along one attribute (the
// platform's option numbers, e.g. kAlignAllTop = 8).
//
// Every constraint made keeps the whole format as its source.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/ui/layout_constraint.h"

namespace platform::ui {

class View;

namespace FormatOption {
inline constexpr unsigned long kAlignAllLeft = 1u << 1;
inline constexpr unsigned long kAlignAllRight = 1u << 2;
inline constexpr unsigned long kAlignAllTop = 1u << 3;
inline constexpr unsigned long kAlignAllBottom = 1u << 4;
inline constexpr unsigned long kAlignAllLeading = 1u << 5;
inline constexpr unsigned long kAlignAllTrailing = 1u << 6;
inline constexpr unsigned long kAlignAllCenterX = 1u << 9;
inline constexpr unsigned long kAlignAllCenterY = 1u << 10;
}  // namespace FormatOption

inline constexpr double kStandardSpacing = 8;
inline constexpr double kStandardMargin = 20;

using ViewsDictionary = std::map<std::string, View*, std::less<>>;
using MetricsDictionary = std::map<std::string, double, std::less<>>;

// The constraints of the format; a failure naming the position and the
// reason for a format that cannot be read or names an unknown view or
// metric. container is the view "|" stands for.
Result<std::vector<LayoutConstraint>> constraintsWithVisualFormat(
    std::string_view format, unsigned long options, const MetricsDictionary& metrics,
    const ViewsDictionary& views, View* container);

}  // namespace platform::ui
