/*
 * Translates between stored preference values and the typed layout configuration, and decodes a
 * stored page format. Reading judges each key separately by type and, for lengths and the
 * subdivision count, by range, so an unusable entry leaves just its own field unset. Writing sets
 * every key and puts 0 or "NO" for an unset field. A round trip can thus turn unset into a real
 * value: an unset order comes back as 0, while a grid interval of 0 is refused and stays unset.
 */
#include "pagearranger/document/stored_configuration.h"

#include <cmath>

#include <suite/vendor.h>

namespace pagearranger {

namespace {

// What the preferences window can produce, in points, with the tolerance
// that either unit's rounding needs.
constexpr float kLengthTolerance = 0.01f;
constexpr float kSmallestGridInterval = 28.08f;   // 0.39 inch
constexpr float kLargestGridInterval = 566.93f;   // 200 mm
constexpr std::int64_t kFewestSubdivisions = 1;
constexpr std::int64_t kMostSubdivisions = 10;
constexpr float kLargestArrangementInterval = 283.68f;  // 3.94 inches

// Accepts values up to the tolerance outside either limit and returns them as they are, not
// clamped: 28.075 passes as a grid interval because the lower bound is 28.07. The finite check is
// needed since NaN would fail both range comparisons and so get through.
std::optional<float> lengthWithin(const platform::Value* stored, float smallest, float largest) {
  float value = 0;
  if (stored == nullptr || !cfnumberTofloat(*stored, &value) || !std::isfinite(value)) {
    return std::nullopt;
  }
  if (value < smallest - kLengthTolerance || value > largest + kLengthTolerance) return std::nullopt;
  return value;
}

// Reals are accepted too, but infinity and NaN are refused before the conversion, as they have no
// integer value.
std::optional<std::int64_t> integerOf(const platform::Value* stored) {
  if (stored == nullptr || !stored->isNumber()) return std::nullopt;
  if (const auto* real = stored->asReal(); real != nullptr && !std::isfinite(real->value)) {
    return std::nullopt;
  }
  return stored->intValue();
}

}  // namespace

std::string pagearrangerDefaultsDomain() { return std::string(suite::kVendorPrefix) + ".Pagearranger"; }

// The output is set to 0 first, so it is defined even when the value is not a number and the
// result is false.
bool cfnumberTofloat(const platform::Value& number, float* value) {
  *value = 0;
  if (const auto* real = number.asReal()) {
    *value = static_cast<float>(real->value);
    return true;
  }
  if (const auto* integer = number.asInteger()) {
    *value = static_cast<float>(integer->asDouble());
    return true;
  }
  return false;
}

// The result is in tenths of a millimetre: an inch is 72 points or 254 tenths, so 72 gives 254.
// Adding 0.5 before the truncating cast rounds non-negative lengths to the nearest tenth.
long pointToMillimeter(float points) {
  return static_cast<long>(static_cast<double>(points) * 254 / 72 + 0.5);
}

// Takes tenths of a millimetre and does not round: 2000 (200 mm) gives about 566.93, the largest
// grid interval accepted above.
float millimeterToPoint(long tenthsOfMillimetre) {
  return static_cast<float>(static_cast<double>(tenthsOfMillimetre) * 72 / 254);
}

LayoutConfiguration readLayoutConfiguration(const platform::Value& stored) {
  LayoutConfiguration read;
  const auto* dictionary = stored.asDictionary();
  if (dictionary == nullptr) return read;
  if (const auto unitMode = integerOf(dictionary->find("UnitMode"))) {
    read.unitMode = static_cast<std::int32_t>(*unitMode);
  }
  read.gridInterval =
      lengthWithin(dictionary->find("GridInterval"), kSmallestGridInterval, kLargestGridInterval);
  // A count outside 1 to 10 is dropped, not clamped: 0 or 11 leaves gridCount unset.
  if (const auto count = integerOf(dictionary->find("GridCount"));
      count && *count >= kFewestSubdivisions && *count <= kMostSubdivisions) {
    read.gridCount = *count;
  }
  if (const auto colour = integerOf(dictionary->find("GridColor"))) {
    read.gridColor = static_cast<std::int32_t>(*colour);
  }
  if (const auto* frameVisible = dictionary->find("FrameVisible")) {
    // The flag is stored as text. Exactly "YES" is true, any other string is false, and a value
    // that is not a string leaves the field unset.
    if (const auto* text = frameVisible->asString()) read.frameVisible = *text == "YES";
  }
  read.frameType = integerOf(dictionary->find("FrameType"));
  read.arrangementInterval =
      lengthWithin(dictionary->find("ArrangementInterval"), 0, kLargestArrangementInterval);
  read.order = integerOf(dictionary->find("Order"));
  return read;
}

// Keys and the "YES"/"NO" spelling must stay in step with readLayoutConfiguration.
platform::Dictionary layoutConfigurationDictionary(const LayoutConfiguration& c) {
  platform::Dictionary dictionary;
  dictionary.set("UnitMode", c.unitMode.value_or(0));
  dictionary.set("GridInterval", c.gridInterval.value_or(0));
  dictionary.set("GridCount", static_cast<long>(c.gridCount.value_or(0)));
  dictionary.set("GridColor", c.gridColor.value_or(0));
  dictionary.set("FrameVisible", c.frameVisible.value_or(false) ? "YES" : "NO");
  dictionary.set("FrameType", static_cast<long>(c.frameType.value_or(0)));
  dictionary.set("ArrangementInterval", c.arrangementInterval.value_or(0));
  dictionary.set("Order", static_cast<long>(c.order.value_or(0)));
  return dictionary;
}

std::optional<bool> readGridVisible(const platform::Value& stored) {
  const auto* text = stored.asString();
  if (text == nullptr) return std::nullopt;
  return *text == "YES";
}

// A format that decodes but has no paper is refused like a failed decode, so a non-null result has
// its paper set.
std::shared_ptr<platform::PageFormat> readStoredPageFormat(const platform::Value& stored) {
  const auto* data = stored.asData();
  if (data == nullptr) return nullptr;
  std::shared_ptr<platform::PageFormat> pageFormat;
  if (platform::PMPageFormatCreateWithDataRepresentation(*data, &pageFormat) != platform::kPMNoError ||
      !pageFormat || !pageFormat->paper) {
    return nullptr;
  }
  return pageFormat;
}

}  // namespace pagearranger
