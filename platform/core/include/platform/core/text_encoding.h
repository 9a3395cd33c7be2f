// Conversions between UTF-8, the suite's text representation, and the legacy
// encodings found in installed data, printer answers and settings files.
//
// Mac OS Roman follows the desktop platform's table (for example 0xDB is the
// euro sign), which differs in a few code points from the C library's
// MACINTOSH table. Windows-1252's five undefined bytes 0x81, 0x8D, 0x8F, 0x90
// and 0x9D stand for the C1 controls U+0081, U+008D, U+008F, U+0090 and
// U+009D in both directions, as on the platform, instead of failing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

enum class TextEncoding {
  Utf8,
  MacRoman,
  Utf16,  // byte order from a leading BOM (which is removed); big-endian without one
  Utf16BE,
  Utf16LE,
  Windows1252,
  Ascii,
};

// A readable name for messages, e.g. "Mac OS Roman".
std::string_view encodingName(TextEncoding encoding);

// Decodes bytes to UTF-8. Bytes that are not valid in the encoding (a broken
// UTF-8 or UTF-16 sequence, an odd UTF-16 length, a byte above 0x7F in ASCII)
// give a failure, never a partial string. A leading byte order mark is
// removed for Utf8 and Utf16; with an explicit byte order (Utf16BE, Utf16LE)
// a leading U+FEFF is kept as a character.
Result<std::string> decodeText(std::span<const std::uint8_t> bytes, TextEncoding encoding);

// Encodes UTF-8 text. Fails when utf8 is not valid UTF-8 or holds a character
// that the encoding cannot represent. withBOM prefixes a byte order mark for
// the UTF encodings (Utf16 is written big-endian) and is ignored otherwise.
Result<Data> encodeText(std::string_view utf8, TextEncoding encoding, bool withBOM = false);

// Encodes as encodeText without a BOM, but never fails: every character the
// encoding cannot represent, and every invalid UTF-8 sequence, becomes "?".
Data encodeTextLossy(std::string_view utf8, TextEncoding encoding);

// Which characters appendXMLEscaped writes as entities. Writers whose output
// is stored or compared byte for byte keep the set they have always written.
enum class XMLEscapes {
  ElementText,      // & < >: text between tags
  QuotedAttribute,  // & < > ": an attribute value in double quotes
  All,              // & < > " ': text that may stand anywhere
};

// Appends text with the characters of `escapes` written as XML's entities
// (&amp; &lt; &gt; &quot; &apos;); every other byte is copied unchanged.
void appendXMLEscaped(std::string& out, std::string_view text,
                      XMLEscapes escapes = XMLEscapes::All);

}  // namespace platform
