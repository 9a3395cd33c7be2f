#include "platform/core/plist.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data_test_support.h"

namespace {

using datatest::bytes;
using platform::Array;
using platform::Data;
using platform::Date;
using platform::Dictionary;
using platform::Integer;
using platform::PlistFormat;
using platform::Value;

const char* nameOf(PlistFormat format) { return format == PlistFormat::Xml ? "XML" : "binary"; }

Value roundTrip(const Value& value, PlistFormat format) {
  const auto data = platform::serializePropertyList(value, format);
  EXPECT_TRUE(data.ok()) << data.message();
  if (!data.ok()) return {};
  EXPECT_EQ(platform::propertyListFormatOf(*data), format);
  auto read = platform::parsePropertyList(*data, "round trip");
  EXPECT_TRUE(read.ok()) << read.message();
  return read.ok() ? std::move(read).value() : Value();
}

class PropertyListFormats : public ::testing::TestWithParam<PlistFormat> {};

INSTANTIATE_TEST_SUITE_P(Both, PropertyListFormats,
                         ::testing::Values(PlistFormat::Xml, PlistFormat::Binary),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// Integers come back as signed 64-bit values unless they need an unsigned
// one; the sign is never lost on the way.
TEST_P(PropertyListFormats, IntegersKeepValueAndSign) {
  const struct {
    Value written;
    std::uint64_t bits;
    bool isSigned;
  } cases[] = {
      {Value(std::numeric_limits<std::int64_t>::min()), 0x8000000000000000u, true},
      {Value(-1), ~std::uint64_t{0}, true},
      {Value(static_cast<signed char>(-2)), ~std::uint64_t{1}, true},
      {Value(0), 0, true},
      {Value(static_cast<unsigned char>(255)), 255, true},
      {Value(std::numeric_limits<std::int64_t>::max()), 0x7FFFFFFFFFFFFFFFu, true},
      {Value(std::uint64_t{1} << 63), 0x8000000000000000u, false},
      {Value(std::numeric_limits<std::uint64_t>::max()), ~std::uint64_t{0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written.stringValue());
    const Value back = roundTrip(Array{c.written}, GetParam())[std::size_t{0}];
    ASSERT_TRUE(back.isInteger());
    EXPECT_EQ(back.asInteger()->bits, c.bits);
    EXPECT_EQ(back.asInteger()->isSigned, c.isSigned);
    EXPECT_EQ(back.asInteger()->width, 8);
  }
}

TEST_P(PropertyListFormats, ScalarsRoundTrip) {
  Data everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<std::uint8_t>(b));
  const Value cases[] = {
      Value(true),
      Value(false),
      Value(0.1),
      Value(-1e300),
      Value(1.0 / 3),
      Value(std::numeric_limits<double>::infinity()),
      Value(""),
      Value("plain"),
      Value("<&> \"quoted\" 'single'\n\ttabbed"),
      Value("\u00FC\u20AC \U0001F600"),
      Value(Data{}),
      Value(everyByte),
      Value(Date{0}),
      Value(Date{-100000000}),
      Value(Date{700000000}),
      Value(Array{}),
      Value(Dictionary{}),
  };
  for (const Value& v : cases) {
    SCOPED_TRACE(v.stringValue());
    const Value back = roundTrip(v, GetParam());
    EXPECT_EQ(back.type(), v.type());
    EXPECT_EQ(back, v);
  }
}

TEST_P(PropertyListFormats, DatesKeepSubsecondsInBinaryOnly) {
  const Value back = roundTrip(Value(Date{700000000.25}), GetParam());
  ASSERT_TRUE(back.isDate());
  // XML dates hold whole seconds.
  EXPECT_EQ(back.asDate()->secondsSinceReferenceDate,
            GetParam() == PlistFormat::Binary ? 700000000.25 : 700000000);
}

TEST_P(PropertyListFormats, NestedContainersKeepInsertionOrder) {
  Dictionary inner;
  for (const char* key : {"zeta", "alpha", "mu", "beta"}) inner.set(key, Value(key));
  const Value settings(Dictionary{
      {"Version", Value(3)},
      {"Printers",
       Value(Array{Value(Dictionary{{"Name", Value("Studio")}, {"Rolls", Value(Array{1.5, 2.25})}}),
                   Value(inner)})},
      {"Accounts", Value(Dictionary{})},
      {"Enabled", Value(true)},
  });
  const Value back = roundTrip(settings, GetParam());
  EXPECT_EQ(back, settings);
  ASSERT_TRUE(back.isDictionary());
  EXPECT_TRUE(back.asDictionary()->sameOrder(*settings.asDictionary()));
  EXPECT_TRUE(back["Printers"][1].asDictionary()->sameOrder(inner));
}

TEST_P(PropertyListFormats, ValuesWithoutAPropertyListFormAreRefused) {
  const struct {
    Value value;
    std::string where;
  } cases[] = {
      {Value(), "root"},
      {Value(Dictionary{{"a", Value(Array{Value(1), Value()})}}), "root.a[1]"},
      {Value(std::string("nul\0inside", 10)), "root"},
      {Value(Dictionary{{std::string("k\0", 2), Value(1)}}), "root.k"},
      {Value("\xC3"), "root"},     // invalid UTF-8
      {Value(Date{4e9}), "root"},  // beyond the dates the files keep
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const auto written = platform::serializePropertyList(c.value, GetParam());
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.message().find("(at " + c.where), std::string::npos) << written.message();
  }
}

TEST(PropertyList, ReadsDictionariesInFileOrder) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
  std::vector<std::string> keys;
  for (int i = 700; i > 0; i -= 7) keys.push_back("k" + std::to_string(i));
  for (const auto& k : keys) xml += "<key>" + k + "</key><true/>";
  xml += "</dict></plist>";
  const auto value = platform::parsePropertyList(bytes(xml), "order.plist");
  ASSERT_TRUE(value.ok()) << value.message();
  EXPECT_EQ(value->asDictionary()->keys(), keys);
}

TEST(PropertyList, ReadsTheXmlForms) {
  const struct {
    std::string xml;
    Value expected;
  } cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><string>bom</string></plist>", Value("bom")},
      {"  <plist version=\"1.0\"><integer>-42</integer></plist>", Value(-42)},
      {"<!-- note --><plist><array><!-- </array></plist> --><real>2.5</real></array></plist>",
       Value(Array{2.5})},
      {"<plist><dict><key>CF$UID</key><integer>7</integer></dict></plist>",
       Value(Dictionary{{"CF$UID", Value(7)}})},
      // A string's text in pieces: character data, CDATA, predefined and
      // numeric entities; comments inside it are not text; space is kept.
      {"<plist><array><string>a<![CDATA[<b>]]>c<!-- x -->&amp;&#65;</string>"
       "<string>  </string><data>\n  Zm9v\n  </data></array></plist>",
       Value(Array{Value("a<b>c&A"), Value("  "), Value(Data{'f', 'o', 'o'})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const auto value = platform::parsePropertyList(bytes(c.xml), "forms.plist");
    ASSERT_TRUE(value.ok()) << value.message();
    EXPECT_EQ(*value, c.expected);
  }
}

// A valid binary file to damage: a dictionary holding an array and strings.
Data sampleBinary() {
  const Value v(Dictionary{{"list", Value(Array{1, 2, 3})}, {"name", Value("x")}});
  return *platform::serializePropertyList(v, PlistFormat::Binary);
}

// Writes a big-endian number into the trailer at the given trailer offset.
Data withTrailerField(Data data, std::size_t fieldOffset, std::size_t width, std::uint64_t value) {
  std::uint8_t* field = data.data() + data.size() - 32 + fieldOffset;
  for (std::size_t i = 0; i < width; ++i)
    field[width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  return data;
}

TEST(PropertyList, RefusesDamagedBinaryTrailers) {
  const Data good = sampleBinary();
  ASSERT_TRUE(platform::parsePropertyList(good, "good").ok());
  const std::uint64_t size = good.size();
  const struct {
    const char* damage;
    std::size_t field;
    std::size_t width;
    std::uint64_t value;
  } cases[] = {
      {"offset size 0", 6, 1, 0},
      {"offset size 9", 6, 1, 9},
      {"reference size 0", 7, 1, 0},
      {"reference size 9", 7, 1, 9},
      {"no objects", 8, 8, 0},
      {"object count near 2^64", 8, 8, ~std::uint64_t{0}},
      {"object count past the offset table", 8, 8, 1000},
      {"top object out of range", 16, 8, 1000},
      {"offset table inside the header", 24, 8, 2},
      {"offset table inside the trailer", 24, 8, size - 8},
      {"offset table offset near 2^64", 24, 8, ~std::uint64_t{0} - 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    const auto read = platform::parsePropertyList(withTrailerField(good, c.field, c.width, c.value),
                                                  "damaged.plist");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.message().find("damaged.plist"), std::string::npos);
  }
}

TEST(PropertyList, RefusesDamagedBinaryObjects) {
  // Hand-made files: header, objects, offset table (1-byte offsets), trailer
  // (1-byte references).
  const auto file = [](std::string objects, std::string offsets, std::uint8_t top = 0) {
    std::string data = "bplist00" + objects + offsets;
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(offsets.size());
    trailer[23] = static_cast<char>(top);
    trailer[31] = static_cast<char>(8 + objects.size());
    return bytes(data + trailer);
  };
  ASSERT_TRUE(platform::parsePropertyList(file("\xA1\x01\x10\x05", "\x08\x0A"), "good").ok());

  const struct {
    const char* damage;
    Data data;
  } cases[] = {
      {"array that contains itself", file("\xA1\x00", "\x08")},
      {"reference to a missing object", file("\xA1\x07\x10\x05", "\x08\x0A")},
      {"string running into the offset table", file("\x5F\x10\x40"
                                                    "abc",
                                                    "\x08")},
      {"integer running into the offset table", file("\x13\x00\x00", "\x08")},
      {"offset into the trailer", file("\x09", "\x30")},
      {"unknown marker", file("\xE0", "\x08")},
      {"dictionary key that is not a string", file("\xD1\x01\x01\x10\x05", "\x08\x0B")},
      {"truncated to the header", bytes("bplist00")},
      {"key holding a NUL", file(std::string("\xD1\x01\x02\x52"
                                             "a\x00\x09",
                                             7),
                                 "\x08\x0B\x0E")},
      {"UTF-16 string holding a NUL", file(std::string("\x61\x00\x00", 3), "\x08")},
      {"integer beyond 64 bits", file(std::string("\x14\x00\x00\x00\x00\x00\x00\x00\x01"
                                                  "\x00\x00\x00\x00\x00\x00\x00\x00",
                                                  17),
                                      "\x08")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    EXPECT_FALSE(platform::parsePropertyList(c.data, "damaged.plist").ok());
  }
}

// Text in a declared encoding reads as the same characters in UTF-8.
TEST(PropertyList, XmlReadsTheEncodingItDeclares) {
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>Papierzuf\xFChrung</string>"
      "</plist>";
  const auto read = platform::parsePropertyList(bytes(latin1), "latin1.plist");
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, Value("Papierzuf\xC3\xBChrung"));
}

TEST(PropertyList, RefusesNestingThatWouldExhaustTheStack) {
  // 600 arrays, each holding the next, with 2-byte offsets and references.
  std::string data = "bplist00";
  std::string table;
  for (int i = 0; i < 600; ++i) {
    const int offset = 8 + i * 3;
    data += i + 1 < 600 ? std::string("\xA1") : std::string("\xA0\x00", 2);
    if (i + 1 < 600)
      data += std::string{static_cast<char>((i + 1) >> 8), static_cast<char>((i + 1) & 0xFF)};
    table += std::string{static_cast<char>(offset >> 8), static_cast<char>(offset & 0xFF)};
  }
  const std::size_t tableOffset = data.size();
  std::string trailer(32, '\0');
  trailer[6] = 2;
  trailer[7] = 2;
  trailer[14] = static_cast<char>(600 >> 8);
  trailer[15] = static_cast<char>(600 & 0xFF);
  trailer[30] = static_cast<char>(tableOffset >> 8);
  trailer[31] = static_cast<char>(tableOffset & 0xFF);
  EXPECT_FALSE(platform::parsePropertyList(bytes(data + table + trailer), "deep.plist").ok());

  // XML nests at most 257 elements: <plist> and 256 arrays.
  const auto arrays = [](int count) {
    std::string xml = "<plist>";
    for (int i = 0; i < count; ++i) xml += "<array>";
    for (int i = 0; i < count; ++i) xml += "</array>";
    return xml + "</plist>";
  };
  EXPECT_TRUE(platform::parsePropertyList(bytes(arrays(256)), "deep.plist").ok());
  EXPECT_FALSE(platform::parsePropertyList(bytes(arrays(257)), "deep.plist").ok());
  EXPECT_FALSE(platform::parsePropertyList(bytes(arrays(600)), "deep.plist").ok());
}

TEST(PropertyList, RefusesSharedObjectsThatExpandBeyondReason) {
  // Object i is an array referring twice to object i+1: 2^40 objects once
  // expanded, in a file of a few hundred bytes.
  std::string objects, offsets;
  const int levels = 40;
  for (int i = 0; i < levels; ++i) {
    offsets += static_cast<char>(8 + 3 * i);
    objects += std::string("\xA2") + static_cast<char>(i + 1) + static_cast<char>(i + 1);
  }
  offsets += static_cast<char>(8 + 3 * levels);
  objects += "\x09";
  std::string trailer(32, '\0');
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = static_cast<char>(levels + 1);
  trailer[31] = static_cast<char>(8 + objects.size());
  const auto read =
      platform::parsePropertyList(bytes("bplist00" + objects + offsets + trailer), "bomb.plist");
  EXPECT_FALSE(read.ok());
}

// A caller's bound on what a list may build: its objects' bytes, each
// shared object counted under every reference to it.
TEST(PropertyList, LimitsTheBytesSharedObjectsExpandTo) {
  // A binary list of the given objects (1-byte offsets and references), the
  // first being the top object.
  const auto binaryList = [](const std::vector<std::string>& objects) {
    std::string body = "bplist00";
    std::string offsets;
    for (const std::string& object : objects) {
      offsets += static_cast<char>(body.size());
      body += object;
    }
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = static_cast<char>(body.size());
    return bytes(body + offsets + trailer);
  };
  const struct {
    const char* name;
    Data list;
    std::uint64_t expandedBytes;  // by hand, below
  } cases[] = {
      // An array of 3 references to an array of 4 references to true:
      // A3 01 01 01 (4 bytes) + 3 x (A4 02 02 02 02 (5 bytes) + 4 x 09 (1 byte)) = 4 + 3 x 9 = 31.
      {"arrays sharing an array", binaryList({"\xA3\x01\x01\x01", "\xA4\x02\x02\x02\x02", "\x09"}),
       31},
      // An array of 2 references to a 10-character text:
      // A2 01 01 (3 bytes) + 2 x (5A and 10 characters, 11 bytes) = 25.
      {"array sharing a text",
       binaryList({"\xA2\x01\x01",
                   "\x5A"
                   "0123456789"}),
       25},
      // XML shares nothing: its bytes are its size.
      {"XML", bytes("<plist><array><true/></array></plist>"), 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(platform::parsePropertyList(c.list, "list").ok()) << "no limit";
    EXPECT_TRUE(
        platform::parsePropertyList(c.list, "list", platform::PropertyListLimits{c.expandedBytes})
            .ok());
    const auto over = platform::parsePropertyList(
        c.list, "list", platform::PropertyListLimits{c.expandedBytes - 1});
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.message().find("more than " + std::to_string(c.expandedBytes - 1) + " bytes"),
              std::string::npos)
        << over.message();
  }

  // The memory of the values read, each shared object counted under each
  // reference (V = sizeof(Value), 64 bytes with libstdc++).
  constexpr std::uint64_t V = sizeof(Value);
  const struct {
    const char* name;
    Data list;
    std::uint64_t builtBytes;  // by hand, below
  } built[] = {
      // The outer array, and 3 x (the inner array and its 4 trues).
      {"arrays sharing an array", binaryList({"\xA3\x01\x01\x01", "\xA4\x02\x02\x02\x02", "\x09"}),
       V + 3 * (V + 4 * V)},
      // The array and 2 x a text of 20 characters (21 bytes with its end,
      // too long to be held inside a std::string).
      {"array sharing a long text",
       binaryList({"\xA2\x01\x01",
                   "\x5F\x10\x14"
                   "01234567890123456789"}),
       V + 2 * (V + 21)},
      // The array and 2 x a key identifier, read as a dictionary of one
      // entry: its Value, its key's and its value's.
      {"array sharing a key identifier", binaryList({"\xA2\x01\x01", std::string("\x80\x07", 2)}),
       V + 2 * 3 * V},
  };
  for (const auto& c : built) {
    SCOPED_TRACE(c.name);
    const auto measured = platform::propertyListBuiltBytes(c.list, {});
    ASSERT_TRUE(measured.ok()) << measured.message();
    EXPECT_EQ(*measured, c.builtBytes);
    platform::PropertyListLimits limits;
    limits.maxBuiltBytes = c.builtBytes;
    EXPECT_TRUE(platform::parsePropertyList(c.list, "list", limits).ok());
    limits.maxBuiltBytes = c.builtBytes - 1;
    const auto over = platform::parsePropertyList(c.list, "list", limits);
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.message().find("values of more than " + std::to_string(c.builtBytes - 1)),
              std::string::npos)
        << over.message();
  }

  // What this library writes shares nothing, so its own size always holds it.
  const Value written(Dictionary{{"list", Array{true, true, "same", "same", 1, 1}},
                                 {"nested", Array{Array{Array{}}}}});
  const Data data = *platform::serializePropertyList(written, PlistFormat::Binary);
  const auto read =
      platform::parsePropertyList(data, "own", platform::PropertyListLimits{data.size()});
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, written);
}

TEST(PropertyList, RefusesTruncatedFiles) {
  const Value v(Dictionary{{"list", Value(Array{1, 2, 3})}, {"name", Value("a name")}});
  for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
    const Data whole = *platform::serializePropertyList(v, format);
    for (std::size_t cut : {whole.size() - 4, whole.size() / 2, std::size_t{9}}) {
      SCOPED_TRACE(std::string(nameOf(format)) + " cut to " + std::to_string(cut));
      const Data part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_FALSE(platform::parsePropertyList(part, "cut.plist").ok());
    }
  }
}

TEST(PropertyList, RefusesMalformedXml) {
  const std::string cases[] = {
      std::string("<plist><dict><key>a\0b</key><true/></dict></plist>", 49),
      "<plist><integer>1</integer>",                              // no </plist>
      "<plist><integer>1</integer><integer>2</integer></plist>",  // two values
      "<plist><integer>1</integer></plist><plist/>",
      "<plist><integer>1</integer></plist> trailing",
      "<plist><array><integer>1</integer></dict></plist>",
      "<plist><array><integer>1</integer></array><!-- open",
      "<?xml version=\"1.0\"?><dict></dict>",
      "<plist><integer>1</integer",
      "<plist><date>0571-05-01T12:00:00Z</date></plist>",  // could not be written back
      "<plist><array>text</array></plist>",
      "<plist><array><![CDATA[ ]]></array></plist>",
      "<plist><string>a<b/></string></plist>",
      "<plist><true><false/></true></plist>",
      "<plist><array><plist/></array></plist>",
      "<plist><dict><key>a</key></dict></plist>",
      "<plist><dict><integer>1</integer></dict></plist>",
      "<plist><unknown>1</unknown></plist>",
      // Entities other than the predefined ones are never expanded.
      "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>",
      "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist>&e;</plist>",
      "<plist><string>&undeclared;</string></plist>",
      "<!DOCTYPE plist SYSTEM \"http://example.invalid/plist.dtd\"><plist>&ext;</plist>",
      "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist version=\"&e;\"><true/></plist>",
      "<!DOCTYPE plist SYSTEM \"plist.dtd\"><plist version=\"&e;\"><true/></plist>",
      "<?xml version=\"2.0\"?><plist><true/></plist>",
  };
  for (const std::string& xml : cases) {
    SCOPED_TRACE(xml);
    const auto read = platform::parsePropertyList(bytes(xml), "bad.plist");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.message().find("bad.plist"), std::string::npos);
  }
}

// XML holds no more objects than the binary form may: a file of nothing but
// <true/> elements is refused at the limit instead of growing without
// bound. (Reading time at scale is measured in the benchmarks.)
TEST(PropertyList, XmlIsBoundedInObjectsLikeBinary) {
  const std::size_t limit = std::size_t{1} << 21;
  const auto array = [](std::size_t count) {
    std::string xml = "<plist><array>";
    xml.reserve(xml.size() + count * 7 + 20);
    for (std::size_t i = 0; i < count; ++i) xml += "<true/>";
    return xml + "</array></plist>";
  };
  // The array itself is one of the values.
  const auto refused = platform::parsePropertyList(bytes(array(limit)), "many.plist");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("too many objects"), std::string::npos) << refused.message();
}

TEST_P(PropertyListFormats, LargeDictionariesAndArraysReadWhole) {
  // Over 100,000 objects in a file of over a megabyte: the binary form needs
  // references and offsets wider than two bytes. (Reading time at scale is
  // measured in the benchmarks; a larger file only makes the test slow under
  // the sanitizers.)
  Dictionary entries;
  Array items;
  for (int i = 0; i < 40'000; ++i) {
    entries.set("key" + std::to_string(i), Value(i));
    items.emplace_back(-i);
  }
  const Value value(Dictionary{{"entries", Value(entries)}, {"items", Value(items)}});
  const Value back = roundTrip(value, GetParam());
  EXPECT_EQ(back, value);
  EXPECT_TRUE(back["entries"].asDictionary()->sameOrder(entries));
}

TEST(PropertyList, RecognisesFormatsByTheirFirstBytes) {
  const struct {
    std::string data;
    std::optional<PlistFormat> format;
  } cases[] = {
      {"bplist00", PlistFormat::Binary},
      {"<?xml version=\"1.0\"?>", PlistFormat::Xml},
      {"\xEF\xBB\xBF\n <plist>", PlistFormat::Xml},
      {"<!DOCTYPE plist>", PlistFormat::Xml},
      {"\"key\" = \"value\";", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(platform::propertyListFormatOf(bytes(c.data)), c.format);
  }
  EXPECT_FALSE(platform::parsePropertyList(bytes("{ a = b; }"), "old.plist").ok());
}

TEST(PropertyList, FilesAreWrittenAtomicallyAndFailuresNameThem) {
  datatest::TempFolder dir;
  const auto path = dir / "com.example.settings.plist";
  const Value v(Dictionary{{"Quality", Value(2)}});
  ASSERT_TRUE(platform::writePropertyListFile(path, v, PlistFormat::Binary, 0640).ok());
  struct stat info {};
  stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  const auto read = platform::readPropertyListFile(path);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, v);

  datatest::writeRaw(dir / "broken.plist", "<plist><dict><key>a</key></plist>");
  for (const char* name : {"broken.plist", "missing.plist"}) {
    const auto failed = platform::readPropertyListFile(dir / name);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.message().find(name), std::string::npos) << failed.message();
  }
  EXPECT_FALSE(platform::writePropertyListFile(dir / "null.plist", Value()).ok());
  EXPECT_FALSE(std::filesystem::exists(dir / "null.plist"));
}

}  // namespace
