// The layout settings kept in the application's user defaults (domain
// "<vendor prefix>.Pagearranger"): "LayoutConfiguration" (a dictionary),
// "LayoutGridVisible" ("YES" or "NO") and "pageFormat" (a page format's
// minimal XML). Reading is kept apart from the document so that what the
// store may hold is checked in one place.
//
// A stored value is taken only when it has the right type and is what the
// preferences window can produce in either unit (inches or millimetres),
// each length within 0.01 point: "GridInterval" 28.08 to 566.93 points
// (0.39 inch to 200 mm), "GridCount" 1 to 10, "ArrangementInterval" 0 to
// 283.68 points (3.94 inches); numbers that are not finite are ignored. A
// value that is ignored leaves its owner's default, so a damaged or foreign
// store can neither stop the grid from being drawn nor make it draw
// millions of lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"
#include "platform/printing/page_format.h"

namespace pagearranger {

inline constexpr const char* kLayoutConfigurationKey = "LayoutConfiguration";
inline constexpr const char* kLayoutGridVisibleKey = "LayoutGridVisible";
inline constexpr const char* kPageFormatKey = "pageFormat";

// The user-defaults domain of the application.
std::string pagearrangerDefaultsDomain();

struct LayoutConfiguration {
  std::optional<std::int32_t> unitMode;
  std::optional<float> gridInterval;
  std::optional<std::int64_t> gridCount;
  std::optional<std::int32_t> gridColor;
  std::optional<bool> frameVisible;
  std::optional<std::int64_t> frameType;
  std::optional<float> arrangementInterval;
  std::optional<std::int64_t> order;
};

// The usable entries of a stored "LayoutConfiguration" value.
LayoutConfiguration readLayoutConfiguration(const platform::Value& stored);
// The dictionary saveConfiguration writes (every entry present).
platform::Dictionary layoutConfigurationDictionary(const LayoutConfiguration& configuration);
// The grid visibility a stored "LayoutGridVisible" value gives, none when
// the key is absent or not text.
std::optional<bool> readGridVisible(const platform::Value& stored);
// The page format of stored "pageFormat" data; null when it is no page
// format with a paper.
std::shared_ptr<platform::PageFormat> readStoredPageFormat(const platform::Value& stored);

// A number as a 32-bit float: false (and 0) when it is not a number.
bool cfnumberTofloat(const platform::Value& number, float* value);

// Tenths of a millimetre and points.
long pointToMillimeter(float points);
float millimeterToPoint(long tenthsOfMillimetre);

}  // namespace pagearranger
