// IEEE 1284 device IDs: the "KEY:value;" text and the form in which the
// library hands one over (two bytes, high first, holding the text length plus
// 2, then the text).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simwire {

using DeviceIdPairs = std::vector<std::pair<std::string, std::string>>;

// The text with its two-byte length prefix (a text longer than 65,533 bytes
// is cut so that the prefix cannot overflow).
std::string deviceIdForm(std::string_view text);
// The text of a prefixed device ID: the bytes after the prefix, no more than
// the prefix announces.
std::string deviceIdTextOfForm(std::string_view form);

// The key-value pairs of a device-ID text, in order; keys and values are
// trimmed, a piece without ":" is skipped.
DeviceIdPairs parseDeviceId(std::string_view text);
// The value of the first pair whose key is one of the names (ignoring case),
// e.g. {"MFG", "MANUFACTURER"}.
std::optional<std::string> deviceIdValue(const DeviceIdPairs& pairs,
                                         std::initializer_list<std::string_view> names);

}  // namespace simwire
