/*
 * Packs a device ID into a length-prefixed byte form: two length bytes, high byte first, then the
 * text in MacRoman.
 */
#include <platform/core/text_encoding.h>
#include <printerio/ZEPIODeviceID.h>

#include <algorithm>
#include <cstring>

namespace printerio {

ZEPIOStatus ZEPIOStoreDeviceID(std::string_view utf8Text, std::uint8_t* buffer,
                               std::uint64_t* length) {
  if (!length) return kZEPIOParamErr;
  if (!buffer || *length < 2) {
    *length = 0;
    return kZEPIOParamErr;
  }
  const platform::Data text = platform::encodeTextLossy(utf8Text, platform::TextEncoding::MacRoman);
  const std::uint64_t textLength = std::min<std::uint64_t>(text.size(), kZEPIODeviceIDMaxText);
  // The prefix counts its own two bytes, so 300 bytes of text give 302, stored as 0x01 0x2E.
  const std::uint64_t formLength = textLength + 2;
  buffer[0] = static_cast<std::uint8_t>(formLength >> 8);
  buffer[1] = static_cast<std::uint8_t>(formLength & 0xFF);
  // A small buffer cuts the text but not the prefix: with room for 10 bytes and a text of 20, the
  // prefix says 22, 8 bytes are copied and *length becomes 10.
  const std::uint64_t stored = std::min(textLength, *length - 2);
  if (stored > 0) std::memcpy(buffer + 2, text.data(), stored);
  *length = stored + 2;
  return kZEPIONoErr;
}

}  // namespace printerio
