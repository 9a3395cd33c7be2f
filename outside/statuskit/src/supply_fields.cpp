/*
 * Parses the raw text of the ink, waste ink, settings, media and battery fields into the
 * dictionaries that the getters answer. Lists are cut at their separators first and
 * percent-decoded afterwards, so an encoded separator inside a name survives. A field is taken
 * whole or not at all: one malformed entry makes the result null, so a reader does not mistake a
 * partial list for the full one. The functions keep no state.
 */
#include "supply_fields.h"

#include <suite/vendor.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "simwire/vstc.h"
#include "statuskit/StatuskitKeys.h"

namespace statuskit {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Entries of a list field beyond this many are left out.
constexpr std::size_t kMaxEntries = 64;

// Follows the same rule as numberOf in Statuskit.cpp. The name differs because a unity build would
// put both into one unnamed namespace, where equal names clash.
std::optional<std::int64_t> supplyNumberOf(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The decoded components of each "/"-separated entry; an entry with another
// count of components makes the whole field unreadable.
std::optional<std::vector<std::vector<std::string>>> entriesOf(std::string_view value,
                                                               std::size_t components) {
  std::vector<std::vector<std::string>> entries;
  for (const auto& entry : simwire::splitList(value, '/')) {
    // Stops before the 65th entry is split, so a malformed entry past the limit does not spoil the
    // field.
    if (entries.size() == kMaxEntries) break;
    auto parts = simwire::splitList(entry, ',');
    if (parts.size() != components) return std::nullopt;
    // Decoded after the split: "Photo%2CBlack" stays one component and becomes "Photo,Black".
    // Decoding earlier would add a component and fail the count.
    for (auto& part : parts) part = simwire::percentDecode(part);
    entries.push_back(std::move(parts));
  }
  // An empty list is answered as unreadable, so callers give null and not an empty array.
  if (entries.empty()) return std::nullopt;
  return entries;
}

// One ink may have several colors, joined by "+"; a single color still gives an array, with one
// element.
Array colorsOf(std::string_view rgb) {
  Array colors;
  for (auto& color : simwire::splitList(rgb, '+')) colors.emplace_back(std::move(color));
  return colors;
}

// The printer names a message ("ink-low"); Statuskit answers it in the
// vendor's warning form. "none" and an empty name mean no message.
void setMessage(Dictionary& entry, const char* key, const std::string& name) {
  // The key is then left out of the dictionary, so readers must expect it to be missing.
  if (name.empty() || name == "none") return;
  // "ink-low" becomes the vendor prefix followed by "-ink-low-warning".
  entry.set(key, std::string(SUITE_VENDOR_PREFIX) + "-" + name + "-warning");
}

}  // namespace

Value inkInfoOfField(std::string_view value) {
  // The seven components are color, level, icon, lower threshold, RGB list, model and message
  // name, in that order.
  const auto entries = entriesOf(value, 7);
  if (!entries) return Value();
  Array inks;
  for (const auto& parts : *entries) {
    const auto level = supplyNumberOf(parts[1]), icon = supplyNumberOf(parts[2]),
               lower = supplyNumberOf(parts[3]);
    // One ink without a readable number drops the inks already gathered too.
    if (!level || !icon || !lower) return Value();
    Dictionary ink{{kStatuskitInkInfoColor, parts[0]},
                   {kStatuskitInkInfoLevel, *level},
                   {kStatuskitInkInfoIcon, *icon},
                   {kStatuskitInkInfoLowerThreshold, *lower},
                   {kStatuskitInkInfoRGB, colorsOf(parts[4])},
                   {kStatuskitInkInfoModel, parts[5]}};
    setMessage(ink, kStatuskitInkInfoMessage, parts[6]);
    inks.emplace_back(std::move(ink));
  }
  return Value(std::move(inks));
}

Value wasteInkInfoOfField(std::string_view value) {
  // Five components: level, icon, RGB list, model and message name. Unlike an ink there is no
  // color name in front, so the numbers start at index 0.
  const auto entries = entriesOf(value, 5);
  if (!entries) return Value();
  Array wastes;
  for (const auto& parts : *entries) {
    const auto level = supplyNumberOf(parts[0]), icon = supplyNumberOf(parts[1]);
    if (!level || !icon) return Value();
    Dictionary waste{{kStatuskitWasteInkInfoLevel, *level},
                     {kStatuskitWasteInkInfoIcon, *icon},
                     {kStatuskitWasteInkInfoRGB, colorsOf(parts[2])},
                     {kStatuskitWasteInkInfoModel, parts[3]}};
    setMessage(waste, kStatuskitWasteInkInfoMessage, parts[4]);
    wastes.emplace_back(std::move(waste));
  }
  return Value(std::move(wastes));
}

Value settingInfoOfField(std::string_view value) {
  Dictionary settings;
  for (const auto& pair : simwire::splitList(value, ',')) {
    if (settings.size() == kMaxEntries) break;
    const std::size_t equals = pair.find('=');
    // A pair needs a "=" with a key before it: "A" and "=5" make the whole field null, while "A="
    // is accepted and stores an empty text.
    if (equals == std::string::npos || equals == 0) return Value();
    // Key and value are decoded after the cut at the first "=", so an encoded "=" in a key does
    // not move the cut.
    const std::string key = simwire::percentDecode(pair.substr(0, equals));
    const std::string text = simwire::percentDecode(pair.substr(equals + 1));
    // The silent hours are times of day ("22:00"); every other setting is a
    // number, kept as text when the printer sent something else.
    const auto number = key == "KS" || key == "KE" ? std::nullopt : supplyNumberOf(text);
    settings.set(key, number ? Value(*number) : Value(text));
  }
  if (settings.size() == 0) return Value();
  return Value(std::move(settings));
}

Value mediaInfoOfField(std::string_view value) {
  // Eight components: input bin, custom paper type, paper type, paper size, detection, length,
  // width and option flag. Length comes before width.
  const auto entries = entriesOf(value, 8);
  if (!entries) return Value();
  Array media;
  for (const auto& parts : *entries) {
    const auto detection = supplyNumberOf(parts[4]), length = supplyNumberOf(parts[5]),
               width = supplyNumberOf(parts[6]), option = supplyNumberOf(parts[7]);
    if (!detection || !length || !width || !option) return Value();
    // The option flag is reduced to 0 or 1, so a component of 2 is answered as 1.
    media.emplace_back(Dictionary{{kStatuskitMediaInfoPhysicalInputbin, parts[0]},
                                  {kStatuskitMediaInfoCurrentCustomPapertype, parts[1]},
                                  {kStatuskitMediaInfoCurrentpapertype, parts[2]},
                                  {kStatuskitMediaInfoCurrentpapersize, parts[3]},
                                  {kStatuskitMediaInfoDetection, *detection},
                                  {kStatuskitMediaInfoLingerLength, *length},
                                  {kStatuskitMediaInfoCurrentPapersizeWidth, *width},
                                  {kZEPStatusMediaInfoIsOptionBin, *option != 0 ? 1 : 0}});
  }
  return Value(std::move(media));
}

Value batteryInfoOfField(std::string_view value) {
  const auto parts = simwire::splitList(value, ',');
  // "charging,80" gives state "charging" and level 80; an empty state or a missing level gives
  // null.
  if (parts.size() != 2 || parts[0].empty()) return Value();
  const auto level = supplyNumberOf(parts[1]);
  if (!level) return Value();
  return Value(Dictionary{{kStatuskitBatteryInfoState, simwire::percentDecode(parts[0])},
                          {kStatuskitBatteryInfoLevel, *level}});
}

}  // namespace statuskit
