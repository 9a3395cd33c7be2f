// Text conversions. Legacy single-byte encodings go through iconv; UTF-8
// and ASCII are checked here, and UTF-16 is decoded here. The platform's Mac OS Roman and
// Windows-1252 tables differ from the C library's in a few places, so those
// bytes and characters are handled here before iconv sees them.
#include "platform/core/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "utf8.h"

namespace platform {
namespace {

// An iconv conversion descriptor, closed on destruction.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  struct Outcome {
    std::size_t consumed = 0;  // input bytes converted
    bool complete = false;     // false: stopped at an invalid or unmappable sequence
  };

  // Converts input, appending to out, up to the end or the first sequence
  // that cannot be converted.
  Outcome convert(std::string_view input, std::string& out) {
    char* in = const_cast<char*>(input.data());  // iconv's signature lacks const
    std::size_t inLeft = input.size();
    std::array<char, 4096> buffer;
    for (;;) {
      char* outPtr = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
      const std::size_t consumed = input.size() - inLeft;
      if (rc != static_cast<std::size_t>(-1)) return {consumed, true};
      if (error != E2BIG) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        return {consumed, false};
      }
    }
  }

 private:
  iconv_t cd_;
};

// A legacy single-byte character set and where the platform's table differs
// from iconv's.
struct SingleByteCharset {
  std::string_view displayName;
  const char* iconvName;
  // Bytes whose character is fixed here, in both directions.
  std::span<const std::pair<std::uint8_t, char32_t>> fixedBytes;
  // Characters iconv would encode but the platform's table has no byte for.
  std::span<const char32_t> refusedCharacters;
};

// The platform's Mac OS Roman versus glibc's MACINTOSH table:
//   0xC6  U+2206 INCREMENT         (glibc: U+0394 GREEK CAPITAL LETTER DELTA)
//   0xF0  U+F8FF private-use logo  (glibc: U+E01E)
//   0xDB  U+20AC EURO SIGN         (older glibc tables: U+00A4 CURRENCY SIGN)
constexpr std::pair<std::uint8_t, char32_t> kMacRomanFixed[] = {
    {0xC6, 0x2206}, {0xDB, 0x20AC}, {0xF0, 0xF8FF}};
constexpr char32_t kMacRomanRefused[] = {0x0394, 0xE01E, 0x00A4};

// Windows-1252 leaves five bytes undefined; the platform maps them to the C1
// controls of the same number, where iconv fails.
constexpr std::pair<std::uint8_t, char32_t> kWindows1252Fixed[] = {
    {0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D}};

constexpr SingleByteCharset kMacRoman{"Mac OS Roman", "MACINTOSH", kMacRomanFixed,
                                      kMacRomanRefused};
constexpr SingleByteCharset kWindows1252{"Windows-1252", "CP1252", kWindows1252Fixed, {}};

// glibc drops the Unicode tag characters without a trace when it converts to
// a single-byte set; they have no byte in any of them.
bool isTagCharacter(char32_t cp) { return cp >= 0xE0000 && cp <= 0xE007F; }

std::string describeCharacter(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

std::string describeOffset(std::string_view what, std::size_t offset, std::string_view encoding) {
  return std::string(what) + " at byte " + std::to_string(offset) + " is not valid " +
         std::string(encoding);
}

Data toData(std::string_view text) { return Data(text.begin(), text.end()); }

// --- Decoding --------------------------------------------------------------

Result<std::string> decodeUtf8(std::string_view text) {
  if (text.starts_with(utf8::kByteOrderMark)) text.remove_prefix(utf8::kByteOrderMark.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Decoded d = utf8::decodeAt(text, pos);
    if (d.length == 0)
      return Result<std::string>::failure(describeOffset("the byte", pos, "UTF-8"));
    pos += d.length;
  }
  return std::string(text);
}

Result<std::string> decodeAscii(std::string_view text) {
  const auto bad = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  if (bad != text.end()) {
    return Result<std::string>::failure(
        describeOffset("the byte", static_cast<std::size_t>(bad - text.begin()), "ASCII"));
  }
  return std::string(text);
}

Result<std::string> decodeSingleByte(std::string_view text, const SingleByteCharset& charset) {
  Iconv conv("UTF-8", charset.iconvName);
  if (!conv.ok())
    return Result<std::string>::failure("no converter for " + std::string(charset.displayName));
  std::string out;
  std::size_t runStart = 0;
  const auto flush = [&](std::size_t end) {
    const Iconv::Outcome o = conv.convert(text.substr(runStart, end - runStart), out);
    return o.complete ? std::size_t(-1) : runStart + o.consumed;
  };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool atEnd = i == text.size();
    const auto fixed = atEnd ? charset.fixedBytes.end()
                             : std::find_if(charset.fixedBytes.begin(), charset.fixedBytes.end(),
                                            [&](const auto& f) {
                                              return f.first == static_cast<std::uint8_t>(text[i]);
                                            });
    if (!atEnd && fixed == charset.fixedBytes.end()) continue;
    if (const std::size_t badAt = flush(i); badAt != std::size_t(-1)) {
      return Result<std::string>::failure(describeOffset("the byte", badAt, charset.displayName));
    }
    if (!atEnd) utf8::append(out, fixed->second);
    runStart = i + 1;
  }
  return out;
}

Result<std::string> decodeUtf16(std::string_view bytes, TextEncoding encoding) {
  if (bytes.size() % 2 != 0) {
    return Result<std::string>::failure("UTF-16 text of odd length (" +
                                        std::to_string(bytes.size()) + " bytes)");
  }
  bool bigEndian = encoding != TextEncoding::Utf16LE;
  if (encoding == TextEncoding::Utf16 && bytes.size() >= 2) {
    if (bytes.starts_with("\xFE\xFF")) {
      bytes.remove_prefix(2);
    } else if (bytes.starts_with("\xFF\xFE")) {
      bigEndian = false;
      bytes.remove_prefix(2);
    }
  }
  // Decoded here, not through iconv: iconv's UTF-16 converter costs several
  // times more per character, and large strings tables are read in UTF-16.
  // As iconv does, it stops at the first unit that starts no valid character
  // (an unpaired surrogate, or a high surrogate that ends the text).
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t highByte = bigEndian ? 0 : 1;  // where a unit's high byte is
  const auto unitAt = [data, highByte](std::size_t offset) -> char32_t {
    return static_cast<char32_t>(data[offset + highByte]) << 8 | data[offset + (highByte ^ 1)];
  };
  const auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  // The text is written in place into a buffer large enough for the worst
  // case (three bytes for a unit, four for a pair of two) and cut to size
  // once, instead of growing a byte at a time.
  std::string out(bytes.size() / 2 * 3, '\0');
  char* cursor = out.data();
  // Most units of a strings table are ASCII: they are taken four at a time
  // while a block of eight bytes has every high byte zero and every low byte
  // below 0x80 (the mask holds those bits of a block loaded in the
  // machine's byte order). The four low bytes are then gathered into the
  // block's first four by shifts, without a loop over the bytes.
  static_assert(std::endian::native == std::endian::little);
  const std::uint64_t nonASCIIBits = bigEndian ? 0x80FF80FF80FF80FFull : 0xFF80FF80FF80FF80ull;
  const unsigned lowByteShift = bigEndian ? 8 : 0;
  const auto gatherLowBytes = [lowByteShift](std::uint64_t block) {
    // Characters a b c d: 0a 0b 0c 0d in 16-bit lanes, then ab at bits 0
    // and 32, then abcd in the low 32 bits.
    std::uint64_t lanes = block >> lowByteShift;
    lanes = (lanes | lanes >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(lanes | lanes >> 16);
  };
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    // Long ASCII runs go sixteen bytes at a time.
    while (bytes.size() - offset >= 16) {
      std::uint64_t blocks[2];
      std::memcpy(blocks, data + offset, sizeof blocks);
      if (((blocks[0] | blocks[1]) & nonASCIIBits) != 0) break;
      const std::uint64_t eight =
          gatherLowBytes(blocks[0]) | std::uint64_t{gatherLowBytes(blocks[1])} << 32;
      std::memcpy(cursor, &eight, sizeof eight);
      cursor += 8;
      offset += 16;
    }
    if (offset == bytes.size()) break;
    if (bytes.size() - offset >= 8) {
      std::uint64_t block;
      std::memcpy(&block, data + offset, sizeof block);
      if ((block & nonASCIIBits) == 0) {
        const std::uint32_t four = gatherLowBytes(block);
        std::memcpy(cursor, &four, sizeof four);
        cursor += 4;
        offset += 8;
        continue;
      }
    }
    const char32_t unit = unitAt(offset);
    if (unit < 0x80) {
      *cursor++ = static_cast<char>(unit);
      offset += 2;
      continue;
    }
    if (isLow(unit))
      return Result<std::string>::failure(describeOffset("the unit", offset, "UTF-16"));
    if (!isHigh(unit)) {
      cursor += utf8::encode(unit, cursor);
      offset += 2;
      continue;
    }
    const char32_t low = offset + 2 < bytes.size() ? unitAt(offset + 2) : 0;
    if (!isLow(low))
      return Result<std::string>::failure(describeOffset("the unit", offset, "UTF-16"));
    cursor += utf8::encode(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), cursor);
    offset += 4;
  }
  out.resize(static_cast<std::size_t>(cursor - out.data()));
  return out;
}

// --- Encoding --------------------------------------------------------------

// Walks utf8 character by character. A character for which special(cp)
// gives a replacement text is written as that text; runs of the other
// characters are handed to conv. With lossy, invalid UTF-8 and characters
// that cannot be converted become questionMark (a "?" in the target
// encoding); without it they fail the conversion.
template <class Special>
Result<std::string> encodeWith(std::string_view utf8Text, Iconv* conv,
                               std::string_view encodingName, bool lossy,
                               std::string_view questionMark, Special special) {
  std::string out;
  std::size_t runStart = 0;
  std::string failure;

  const auto flush = [&](std::size_t end) {
    std::string_view run = utf8Text.substr(runStart, end - runStart);
    while (!run.empty()) {
      if (conv == nullptr) {  // no converter: the run is copied (UTF-8 to UTF-8)
        out.append(run);
        break;
      }
      const Iconv::Outcome o = conv->convert(run, out);
      if (o.complete) break;
      const utf8::Decoded d = utf8::decodeAt(run, o.consumed);
      if (!lossy) {
        failure = "the character " + describeCharacter(d.codePoint) + " cannot be represented in " +
                  std::string(encodingName);
        return false;
      }
      out += questionMark;
      run.remove_prefix(o.consumed + std::max<std::size_t>(d.length, 1));
    }
    return true;
  };

  for (std::size_t pos = 0; pos < utf8Text.size();) {
    const utf8::Decoded d = utf8::decodeAt(utf8Text, pos);
    std::optional<std::string> replacement;
    if (d.length == 0) {
      if (!lossy) return Result<std::string>::failure(describeOffset("the byte", pos, "UTF-8"));
      replacement = std::string(questionMark);
    } else {
      replacement = special(d.codePoint);
      if (replacement && replacement->empty()) {  // not representable
        if (!lossy) {
          return Result<std::string>::failure("the character " + describeCharacter(d.codePoint) +
                                              " cannot be represented in " +
                                              std::string(encodingName));
        }
        replacement = std::string(questionMark);
      }
    }
    const std::size_t next = pos + std::max<std::size_t>(d.length, 1);
    if (replacement) {
      if (!flush(pos)) return Result<std::string>::failure(failure);
      out += *replacement;
      runStart = next;
    }
    pos = next;
  }
  if (!flush(utf8Text.size())) return Result<std::string>::failure(failure);
  return out;
}

constexpr auto kNoSpecialCharacters = [](char32_t) -> std::optional<std::string> {
  return std::nullopt;
};

Result<std::string> encodeSingleByte(std::string_view text, const SingleByteCharset& charset,
                                     bool lossy) {
  Iconv conv(charset.iconvName, "UTF-8");
  if (!conv.ok())
    return Result<std::string>::failure("no converter for " + std::string(charset.displayName));
  return encodeWith(
      text, &conv, charset.displayName, lossy, "?", [&](char32_t cp) -> std::optional<std::string> {
        for (const auto& [byte, fixedCp] : charset.fixedBytes) {
          if (fixedCp == cp) return std::string(1, static_cast<char>(byte));
        }
        const auto& refused = charset.refusedCharacters;
        if (isTagCharacter(cp) || std::find(refused.begin(), refused.end(), cp) != refused.end()) {
          return std::string();
        }
        return std::nullopt;
      });
}

Result<std::string> encode(std::string_view text, TextEncoding encoding, bool lossy) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return encodeWith(text, nullptr, "UTF-8", lossy, "?", kNoSpecialCharacters);
    case TextEncoding::Ascii:
      return encodeWith(text, nullptr, "ASCII", lossy, "?",
                        [](char32_t cp) -> std::optional<std::string> {
                          if (cp < 0x80) return std::nullopt;
                          return std::string();
                        });
    case TextEncoding::MacRoman:
      return encodeSingleByte(text, kMacRoman, lossy);
    case TextEncoding::Windows1252:
      return encodeSingleByte(text, kWindows1252, lossy);
    case TextEncoding::Utf16:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE: {
      const bool littleEndian = encoding == TextEncoding::Utf16LE;
      Iconv conv(littleEndian ? "UTF-16LE" : "UTF-16BE", "UTF-8");
      if (!conv.ok()) return Result<std::string>::failure("no converter for UTF-16");
      const std::string_view questionMark =
          littleEndian ? std::string_view("?\0", 2) : std::string_view("\0?", 2);
      return encodeWith(text, &conv, "UTF-16", lossy, questionMark, kNoSpecialCharacters);
    }
  }
  return Result<std::string>::failure("unknown text encoding");
}

std::string_view byteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return utf8::kByteOrderMark;
    case TextEncoding::Utf16:
    case TextEncoding::Utf16BE:
      return "\xFE\xFF";
    case TextEncoding::Utf16LE:
      return "\xFF\xFE";
    default:
      return {};
  }
}

}  // namespace

std::string_view encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::MacRoman:
      return kMacRoman.displayName;
    case TextEncoding::Utf16:
      return "UTF-16";
    case TextEncoding::Utf16BE:
      return "UTF-16BE";
    case TextEncoding::Utf16LE:
      return "UTF-16LE";
    case TextEncoding::Windows1252:
      return kWindows1252.displayName;
    case TextEncoding::Ascii:
      return "ASCII";
  }
  return "unknown encoding";
}

Result<std::string> decodeText(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  const std::string_view text = utf8::asChars(bytes);
  switch (encoding) {
    case TextEncoding::Utf8:
      return decodeUtf8(text);
    case TextEncoding::Ascii:
      return decodeAscii(text);
    case TextEncoding::MacRoman:
      return decodeSingleByte(text, kMacRoman);
    case TextEncoding::Windows1252:
      return decodeSingleByte(text, kWindows1252);
    case TextEncoding::Utf16:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE:
      return decodeUtf16(text, encoding);
  }
  return Result<std::string>::failure("unknown text encoding");
}

Result<Data> encodeText(std::string_view utf8Text, TextEncoding encoding, bool withBOM) {
  Result<std::string> encoded = encode(utf8Text, encoding, /*lossy=*/false);
  if (!encoded) return encoded.status();
  Data out;
  if (withBOM) {
    const std::string_view bom = byteOrderMark(encoding);
    out.assign(bom.begin(), bom.end());
  }
  out.insert(out.end(), encoded->begin(), encoded->end());
  return out;
}

Data encodeTextLossy(std::string_view utf8Text, TextEncoding encoding) {
  Result<std::string> encoded = encode(utf8Text, encoding, /*lossy=*/true);
  // Lossy conversion fails only when the C library lacks a converter; an
  // empty result is then the only honest answer.
  return encoded ? toData(*encoded) : Data();
}

void appendXMLEscaped(std::string& out, std::string_view text, XMLEscapes escapes) {
  const bool quotes = escapes != XMLEscapes::ElementText;
  const bool apostrophes = escapes == XMLEscapes::All;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += quotes ? "&quot;" : "\"";
        break;
      case '\'':
        out += apostrophes ? "&apos;" : "'";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace platform
