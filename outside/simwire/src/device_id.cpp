/*
 * Builds and takes apart device IDs: one pair of functions adds and removes the length prefix, the
 * other splits the bare text into pairs and searches them. A prefixed ID must go through
 * deviceIdTextOfForm before parseDeviceId, or its two length bytes would end up in the first key.
 */
#include "simwire/device_id.h"

#include <strings.h>

#include <algorithm>

namespace simwire {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The end is trimmed of more than the front: line ends and zero bytes go too.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\0'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string deviceIdForm(std::string_view text) {
  text = text.substr(0, std::min<std::size_t>(text.size(), 65533));
  const std::size_t total = text.size() + 2;
  std::string form;
  form += static_cast<char>(total >> 8);
  form += static_cast<char>(total & 0xff);
  form += text;
  return form;
}

std::string deviceIdTextOfForm(std::string_view form) {
  if (form.size() < 2) return {};
  const std::size_t total =
      (static_cast<unsigned char>(form[0]) << 8) | static_cast<unsigned char>(form[1]);
  // A prefix below 2 does not even cover itself, and subtracting 2 from it would wrap around, so
  // it counts as no text.
  const std::size_t length = total < 2 ? 0 : std::min(total - 2, form.size() - 2);
  return std::string(form.substr(2, length));
}

DeviceIdPairs parseDeviceId(std::string_view text) {
  DeviceIdPairs pairs;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    const std::size_t colon = piece.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view key = trim(piece.substr(0, colon));
      // Only the first ":" splits, so a value may contain others. An empty value is kept, an empty
      // key is not.
      if (!key.empty()) pairs.emplace_back(key, trim(piece.substr(colon + 1)));
    }
    start = end + 1;
  }
  return pairs;
}

std::optional<std::string> deviceIdValue(const DeviceIdPairs& pairs,
                                         std::initializer_list<std::string_view> names) {
  for (const auto& [key, value] : pairs) {
    for (std::string_view name : names) {
      // The sizes must match first, since strncasecmp alone would accept a longer name that merely
      // begins with the key.
      if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0)
        return value;
    }
  }
  return std::nullopt;
}

}  // namespace simwire
