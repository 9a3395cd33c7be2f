// The list loading and the geometry texts shared by every information class.
#include "caretaker/VQUtilityInformation.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/bundle.h"
#include "platform/core/plist.h"

namespace caretaker {

// On success path and information are set together. unreadable names the first candidate that
// failed and stays set when a later one loads, so it does not by itself mean that the list is
// empty. Without a main bundle or a matching file the list comes back as constructed.
LoadedList loadMainBundleList(std::string_view resourceName) {
  LoadedList list;
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return list;
  // The user's localisation first; where that file cannot be read, the
  // development region's (English) or the one outside the localisation
  // folders, so that one damaged translation does not empty a panel.
  std::vector<std::filesystem::path> candidates;
  // Both lookups can yield the same path, for instance when the user already runs in the
  // development region; the search keeps that file from being read twice.
  for (auto found : {(*bundle)->resourcePath(resourceName, "plist"),
                     (*bundle)->resourcePath(resourceName, "plist", {},
                                             (*bundle)->developmentRegion())})
    if (found && std::find(candidates.begin(), candidates.end(), *found) == candidates.end())
      candidates.push_back(std::move(*found));
  for (const auto& candidate : candidates) {
    auto read = platform::readPropertyListFile(candidate);
    // A file that parses but has something other than a dictionary at its root counts as
    // unreadable too.
    if (read && read->isDictionary()) {
      list.path = candidate.string();
      list.information = std::move(*read->asDictionary());
      return list;
    }
    if (!list.unreadable) list.unreadable = candidate.string();
  }
  return list;
}

// Returns at least one component, even for empty text, and callers take the first without
// checking. Empty parts count as well: "10,,5" gives three components and "10," gives two.
std::vector<double> geometryComponents(std::string_view text) {
  std::vector<double> components;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view part =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Read in single precision, then widened, as the lists' numbers always were.
    const auto single = static_cast<float>(platform::Value(part).doubleValue());
    components.push_back(static_cast<double>(single));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return components;
}

namespace {
// Component 0 and the last later component (0 when there is none).
std::pair<double, double> firstAndLast(const std::optional<std::string_view>& text) {
  // The middle components are skipped: "10,20,30" gives 10 and 30, while "7" gives 7 and 0.
  if (!text || text->empty()) return {0, 0};
  const auto components = geometryComponents(*text);
  return {components.front(), components.size() > 1 ? components.back() : 0.0};
}
}  // namespace

Point pointFromString(const std::optional<std::string_view>& text) {
  const auto [x, y] = firstAndLast(text);
  return Point{x, y};
}

Size sizeFromString(const std::optional<std::string_view>& text) {
  const auto [w, h] = firstAndLast(text);
  return Size{w, h};
}

// Scales components from 0 to 255 down to 0 to 1, without clamping. "255,51" gives red 1, green
// 0.2 and blue 0, since missing components count as 0; absent or empty text gives a default
// Colour.
Colour colourFromString(const std::optional<std::string_view>& text) {
  Colour colour;
  if (!text || text->empty()) return colour;
  const auto components = geometryComponents(*text);
  auto at = [&components](std::size_t i) { return i < components.size() ? components[i] : 0.0; };
  colour.red = at(0) / 255.0;
  colour.green = at(1) / 255.0;
  colour.blue = at(2) / 255.0;
  return colour;
}

// The view borrows the value's own characters, so it must not outlive the value or a change to it.
std::optional<std::string_view> stringOf(const platform::Value* value) {
  if (value == nullptr || !value->isString()) return std::nullopt;
  return std::string_view(*value->asString());
}

const platform::Dictionary* dictionaryOf(const platform::Value* value) {
  return value == nullptr ? nullptr : value->asDictionary();
}

// Replaces all three members even when loading fails, so pointers handed out earlier by valueAt
// must not be used after a reload.
void VQUtilityInformation::loadList(std::string_view resourceName) {
  auto list = loadMainBundleList(resourceName);
  path_ = std::move(list.path);
  information_ = std::move(list.information);
  unreadable_ = std::move(list.unreadable);
}

// Follows the keys downwards from the root. Only the last key may lead to something other than a
// dictionary; an empty key list gives null.
const platform::Value* VQUtilityInformation::valueAt(
    std::initializer_list<std::string_view> keys) const {
  if (!information_) return nullptr;
  const platform::Dictionary* node = &*information_;
  const platform::Value* value = nullptr;
  for (auto key : keys) {
    if (node == nullptr) return nullptr;
    value = node->find(key);
    if (value == nullptr) return nullptr;
    // Becomes null at a leaf, which ends the walk only if another key follows.
    node = value->asDictionary();
  }
  return value;
}

const platform::Dictionary* VQUtilityInformation::dictionaryAt(
    std::initializer_list<std::string_view> keys) const {
  return dictionaryOf(valueAt(keys));
}

// Origin and Size are read independently, so a missing one leaves just its half at the default.
// Each takes its text's first and last components, unlike rectFromFirstTwo.
Rect rectFromDictionary(const platform::Dictionary* node) {
  Rect rect;
  if (node == nullptr) return rect;
  if (auto origin = stringOf(node->find("Origin"))) rect.origin = pointFromString(origin);
  if (auto size = stringOf(node->find("Size"))) rect.size = sizeFromString(size);
  return rect;
}

// For "10,20,30" this gives 10 and 20, where pointFromString gives 10 and 30.
Point pointFromFirstTwo(const platform::Value* text) {
  const auto string = stringOf(text);
  if (!string || string->empty()) return {};
  const auto components = geometryComponents(*string);
  return Point{components[0], components.size() > 1 ? components[1] : 0.0};
}

Size sizeFromFirstTwo(const platform::Value* text) {
  const Point both = pointFromFirstTwo(text);
  return Size{both.x, both.y};
}

Rect rectFromFirstTwo(const platform::Value* entry) {
  const auto* node = dictionaryOf(entry);
  if (node == nullptr) return {};
  return Rect{pointFromFirstTwo(node->find("Origin")), sizeFromFirstTwo(node->find("Size"))};
}

const platform::Value* elementAt(const platform::Value* array, std::size_t index) {
  const auto* items = array ? array->asArray() : nullptr;
  if (items == nullptr || index >= items->size()) return nullptr;
  return &(*items)[index];
}

// A key missing along the way ends the walk with whatever was read so far, which is normally the
// default rectangle.
Rect VQUtilityViewInformation::frameWithObjectKeyArray(
    const std::optional<std::vector<std::string>>& keys) const {
  Rect result;
  if (!keys || keys->empty() || !information()) return result;
  const platform::Dictionary* node = &*information();
  for (const auto& key : *keys) {
    node = dictionaryOf(node->find(key));
    if (node == nullptr) return result;
    // The key's text, not its position, decides: an earlier key equal to the
    // last one reads its node too, and the deepest such node wins.
    if (key == keys->back()) {
      // Origin and Size are overwritten separately: with keys A, B, A, a deepest node that has
      // only a Size keeps the Origin read at the first A.
      if (auto origin = stringOf(node->find("Origin"))) result.origin = pointFromString(origin);
      if (auto size = stringOf(node->find("Size"))) result.size = sizeFromString(size);
    }
  }
  return result;
}

}  // namespace caretaker
