/*
 * Converts bytes to base64 text and back. Encoding cuts the input into groups of three bytes and
 * looks up four letters for each. Decoding reverses this through a table computed at compile time
 * from the same alphabet, so the two directions cannot disagree.
 */
#include "platform/core/base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotALetter = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  // Zero is the value of "A", so unused entries need a marker outside 0 to 63.
  for (auto& entry : table) entry = kNotALetter;
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    table[static_cast<unsigned char>(kLetters[i])] = static_cast<std::uint8_t>(i);
  return table;
}
constexpr std::array<std::uint8_t, 256> kDecodeTable = makeDecodeTable();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t bits = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kLetters[(bits >> 18) & 63];
    out += kLetters[(bits >> 12) & 63];
    out += kLetters[(bits >> 6) & 63];
    out += kLetters[bits & 63];
  }
  // One or two bytes remain; absent ones count as zero bits and "=" fills the group: the single
  // byte 0x4D gives "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const std::uint32_t bits = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
    out += kLetters[(bits >> 18) & 63];
    out += kLetters[(bits >> 12) & 63];
    out += two ? kLetters[(bits >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<Data> decodeBase64(std::string_view text, Base64Spaces spaces) {
  Data out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  int padding = 0;
  for (const char c : text) {
    if (spaces == Base64Spaces::Skipped && isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    // The cast keeps bytes above 0x7F from becoming negative indexes where char is signed.
    const std::uint8_t value = kDecodeTable[static_cast<unsigned char>(c)];
    // Once a "=" was seen, a further letter fails the whole text.
    if (value == kNotALetter || padding > 0) return std::nullopt;
    bits = (bits << 6) | value;
    if (++count == 4) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
      out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A group of one letter holds no whole byte.
  if (count == 1 || padding > 2) return std::nullopt;
  // Two letters carry 12 bits, of which the low 4 are dropped: "TQ" is 19 and 16, so 1232 >> 4
  // gives 0x4D. Padding may be missing.
  if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<std::uint8_t>(bits >> 10));
    out.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace platform
