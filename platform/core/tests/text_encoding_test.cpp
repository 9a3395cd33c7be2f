#include "platform/core/text_encoding.h"

#include <gtest/gtest.h>

#include "data_test_support.h"

namespace {

using datatest::bytes;
using datatest::text;
using platform::TextEncoding;

struct Conversion {
  TextEncoding encoding;
  std::string encoded;
  std::string utf8;
};

// Pairs that convert exactly in both directions.
const Conversion kExact[] = {
    // Mac OS Roman where the platform's table differs from the C library's.
    {TextEncoding::MacRoman, "\xDB", "\u20AC"},  // euro sign
    {TextEncoding::MacRoman, "\xC6", "\u2206"},  // increment
    {TextEncoding::MacRoman, "\xF0", "\uF8FF"},  // private-use logo
    {TextEncoding::MacRoman, "\x80\xBD\xA5 ok", "\u00C4\u03A9\u2022 ok"},
    // Windows-1252, including its five undefined bytes.
    {TextEncoding::Windows1252, "\x80\x9F", "\u20AC\u0178"},
    {TextEncoding::Windows1252, "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
    {TextEncoding::Utf16BE,
     std::string("\x00"
                 "A\xD8\x3D\xDE\x00",
                 6),
     "A\U0001F600"},
    {TextEncoding::Utf16LE, std::string("A\x00\x3D\xD8\x00\xDE", 6), "A\U0001F600"},
    {TextEncoding::Ascii, "plain", "plain"},
    {TextEncoding::Utf8, "\xC3\xA9", "\u00E9"},
};

TEST(TextEncoding, ConvertsBothWays) {
  for (const Conversion& c : kExact) {
    SCOPED_TRACE(std::string(platform::encodingName(c.encoding)) + " " + c.utf8);
    const auto decoded = platform::decodeText(bytes(c.encoded), c.encoding);
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    EXPECT_EQ(*decoded, c.utf8);
    const auto encoded = platform::encodeText(c.utf8, c.encoding);
    ASSERT_TRUE(encoded.ok()) << encoded.message();
    EXPECT_EQ(text(*encoded), c.encoded);
  }
}

// ASCII is decoded in blocks of four units: characters of every size and
// faults still come out right wherever they fall in or after a block.
TEST(TextEncoding, Utf16DecodesOtherCharactersAtAnyOffset) {
  for (TextEncoding encoding : {TextEncoding::Utf16BE, TextEncoding::Utf16LE}) {
    for (std::size_t lead = 0; lead < 8; ++lead) {
      SCOPED_TRACE(std::string(platform::encodingName(encoding)) + " lead " + std::to_string(lead));
      const std::string utf8 = std::string(lead, 'a') + "\u00E9 twelve ASCII\U0001F600\u20AC" +
                               std::string(lead, 'z') + "\x7F end";
      const auto encoded = platform::encodeText(utf8, encoding);
      ASSERT_TRUE(encoded.ok()) << encoded.message();
      const auto decoded = platform::decodeText(*encoded, encoding);
      ASSERT_TRUE(decoded.ok()) << decoded.message();
      EXPECT_EQ(*decoded, utf8);

      // A lone low surrogate after the ASCII run is refused at its offset.
      auto broken = *platform::encodeText(std::string(lead + 4, 'b'), encoding);
      const bool bigEndian = encoding == TextEncoding::Utf16BE;
      broken.push_back(bigEndian ? 0xDC : 0x00);
      broken.push_back(bigEndian ? 0x00 : 0xDC);
      const auto refused = platform::decodeText(broken, encoding);
      ASSERT_FALSE(refused.ok());
      EXPECT_NE(refused.message().find("at byte " + std::to_string((lead + 4) * 2) + " "),
                std::string::npos)
          << refused.message();
    }
    // ASCII is taken several units at a time: a run of any length, alone
    // or after another character, ends where the text ends.
    for (std::size_t length = 0; length <= 40; ++length) {
      for (const std::string& before : {std::string(), std::string("é")}) {
        std::string utf8 = before;
        for (std::size_t i = 0; i < length; ++i) utf8 += static_cast<char>('A' + i % 26);
        SCOPED_TRACE(std::string(platform::encodingName(encoding)) + " " + utf8);
        const auto decoded = platform::decodeText(*platform::encodeText(utf8, encoding), encoding);
        ASSERT_TRUE(decoded.ok()) << decoded.message();
        EXPECT_EQ(*decoded, utf8);
      }
    }
  }
}

// Every byte of the single-byte sets has a character, and that character
// goes back to the same byte.
TEST(TextEncoding, SingleByteSetsRoundTripEveryByte) {
  for (TextEncoding encoding : {TextEncoding::MacRoman, TextEncoding::Windows1252}) {
    SCOPED_TRACE(platform::encodingName(encoding));
    platform::Data all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    const auto decoded = platform::decodeText(all, encoding);
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    const auto encoded = platform::encodeText(*decoded, encoding);
    ASSERT_TRUE(encoded.ok()) << encoded.message();
    EXPECT_EQ(*encoded, all);
  }
}

TEST(TextEncoding, ByteOrderMarks) {
  struct Case {
    TextEncoding encoding;
    std::string encoded;
    std::string utf8;
  } cases[] = {
      {TextEncoding::Utf16,
       std::string("\xFE\xFF\x00"
                   "A",
                   4),
       "A"},
      {TextEncoding::Utf16,
       std::string("\xFF\xFE"
                   "A\x00",
                   4),
       "A"},
      {TextEncoding::Utf16,
       std::string("\x00"
                   "A",
                   2),
       "A"},  // big-endian without a mark
      {TextEncoding::Utf16LE,
       std::string("\xFF\xFE"
                   "A\x00",
                   4),
       "\uFEFFA"},  // explicit order keeps U+FEFF
      {TextEncoding::Utf8,
       "\xEF\xBB\xBF"
       "A",
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::encodingName(c.encoding)) + " " + c.utf8);
    const auto decoded = platform::decodeText(bytes(c.encoded), c.encoding);
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    EXPECT_EQ(*decoded, c.utf8);
  }

  const struct {
    TextEncoding encoding;
    std::string expected;
  } written[] = {
      {TextEncoding::Utf16, std::string("\xFE\xFF\x00"
                                        "A",
                                        4)},
      {TextEncoding::Utf16LE, std::string("\xFF\xFE"
                                          "A\x00",
                                          4)},
      {TextEncoding::Utf8,
       "\xEF\xBB\xBF"
       "A"},
      {TextEncoding::MacRoman, "A"},  // no mark for a single-byte set
  };
  for (const auto& w : written) {
    SCOPED_TRACE(platform::encodingName(w.encoding));
    const auto encoded = platform::encodeText("A", w.encoding, /*withBOM=*/true);
    ASSERT_TRUE(encoded.ok()) << encoded.message();
    EXPECT_EQ(text(*encoded), w.expected);
  }
}

TEST(TextEncoding, StrictDecodingRefusesInvalidInput) {
  const struct {
    TextEncoding encoding;
    std::string encoded;
  } cases[] = {
      {TextEncoding::Utf8, "ab\xC3"},        // cut sequence
      {TextEncoding::Utf8, "\xC0\xAF"},      // overlong
      {TextEncoding::Utf8, "\xED\xA0\x80"},  // surrogate
      {TextEncoding::Ascii, "caf\xE9"},
      {TextEncoding::Utf16BE, std::string("\x00"
                                          "A\x00",
                                          3)},  // odd length
      {TextEncoding::Utf16BE, std::string("\xD8\x3D\x00"
                                          "A",
                                          4)},                    // lone high surrogate
      {TextEncoding::Utf16, std::string("\xFF\xFE\x00\xDC", 4)},  // lone low surrogate
      {TextEncoding::Utf16LE, std::string("A\x00\x3D\xD8", 4)},   // high surrogate at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::encodingName(c.encoding));
    EXPECT_FALSE(platform::decodeText(bytes(c.encoded), c.encoding).ok());
  }
}

// Characters without a byte in the target set fail strict encoding and
// become "?" in lossy encoding.
TEST(TextEncoding, UnmappableCharacters) {
  const struct {
    TextEncoding encoding;
    std::string utf8;
    std::string lossy;
  } cases[] = {
      // The C library would write these; the platform's table has no byte for them.
      {TextEncoding::MacRoman, "\u0394x", "?x"},
      {TextEncoding::MacRoman, "\uE01E", "?"},
      {TextEncoding::MacRoman, "\u00A4", "?"},
      // The C library silently drops tag characters.
      {TextEncoding::MacRoman, "a\U000E0041b", "a?b"},
      {TextEncoding::Windows1252, "\u2206\u20AC", "?\x80"},
      {TextEncoding::Ascii, "h\u00E9llo", "h?llo"},
      {TextEncoding::MacRoman, "\U0001F600\u20AC", "?\xDB"},
      // Invalid UTF-8 input.
      {TextEncoding::MacRoman,
       "a\xFF"
       "b",
       "a?b"},
      {TextEncoding::Utf8, "a\xC3", "a?"},
      {TextEncoding::Utf16BE, "\xFF", std::string("\x00?", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(platform::encodingName(c.encoding)) + " " + c.utf8);
    EXPECT_FALSE(platform::encodeText(c.utf8, c.encoding).ok());
    EXPECT_EQ(text(platform::encodeTextLossy(c.utf8, c.encoding)), c.lossy);
  }
}

// Each writer keeps the set of entities its output has always had.
TEST(TextEncoding, XMLEscapingWritesTheEntitiesOfItsSet) {
  const struct {
    platform::XMLEscapes escapes;
    std::string expected;
  } cases[] = {
      {platform::XMLEscapes::ElementText, "a&amp;&lt;b&gt;\"'\xC3\xA9"},
      {platform::XMLEscapes::QuotedAttribute, "a&amp;&lt;b&gt;&quot;'\xC3\xA9"},
      {platform::XMLEscapes::All, "a&amp;&lt;b&gt;&quot;&apos;\xC3\xA9"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    platform::appendXMLEscaped(out, "a&<b>\"'\xC3\xA9", c.escapes);
    EXPECT_EQ(out, "<" + c.expected);
  }
}

}  // namespace
