// Standard base64 (RFC 4648 alphabet, "=" padding), shared by the property
// lists' data values, the PPD data blocks and the media database's answer
// documents.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace platform {

// The base64 text of bytes, padded, on one line.
std::string encodeBase64(std::span<const std::uint8_t> bytes);

enum class Base64Spaces {
  Refused,  // any character outside the alphabet and the final padding fails
  Skipped,  // spaces, tabs and line ends anywhere are ignored (XML text)
};

// Decodes base64 text. Padding may only end the text (at most two "="); a
// last group without its padding is accepted. Anything else gives none,
// never partial data.
std::optional<Data> decodeBase64(std::string_view text, Base64Spaces spaces);

}  // namespace platform
