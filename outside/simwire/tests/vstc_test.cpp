/*
 * Checks the packet functions in both directions, the percent coding with list splitting, and the
 * stream reader on cut, garbled and empty input. Most tests build their packets with
 * encodeVstcPacket, so they check that writer and reader agree with each other.
 */
#include "simwire/vstc.h"

#include <gtest/gtest.h>

namespace simwire {
namespace {

const VstcFields kFields = {{"STS", "1"}, {"JST", "255"}, {"INK", "C,80,0,10,00FFFF,T01C,none"}};

TEST(VstcPackets, LengthWordCountsItselfAndFieldsComeBackInOrder) {
  const std::string packet = encodeVstcPacket(kFields);
  ASSERT_EQ(packet.size(),
            (static_cast<unsigned char>(packet[0]) << 8) | static_cast<unsigned char>(packet[1]));
  // The fields start at offset 2, behind the length word.
  EXPECT_EQ(packet.substr(2, 14), "STS:1;JST:255;");
  EXPECT_EQ(parseVstcFields(std::string_view(packet).substr(2)), kFields);
}

TEST(VstcPackets, ParserStepsOverBytesThatAreNoField) {
  // The length word of a following packet and a field without its ";" are
  // not fields.
  const VstcFields fields = parseVstcFields(std::string("STS:0;\x00\x0bJST:4;ERR:1", 20));
  // The parser steps over the two length bytes one at a time until ":" stands three characters
  // after "J". ERR has no ";", so parsing ends there.
  EXPECT_EQ(fields, (VstcFields{{"STS", "0"}, {"JST", "4"}}));
  EXPECT_EQ(findVstcField(fields, "JST"), "4");
  EXPECT_EQ(findVstcField(fields, "ERR"), std::nullopt);
}

TEST(VstcPackets, PercentEncodingKeepsListSeparatorsOutOfComponents) {
  const std::string text = "a,b/c=d+e;f%g\xc3\xa9 h";
  const std::string encoded = percentEncode(text);
  // "%" is not in this list because the escapes themselves contain it.
  EXPECT_EQ(encoded.find_first_of(",/=+;"), std::string::npos);
  EXPECT_EQ(percentDecode(encoded), text);
  EXPECT_EQ(percentDecode("%4"), "%4");  // cut-off escape stays as it is
  EXPECT_EQ(splitList("a/b//c", '/'), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(splitList("", '/').empty());
}

TEST(VstcStream, PacketsCutAtEveryPositionComeOutWhole) {
  const std::string first = encodeVstcPacket(kFields);
  const std::string second = encodeVstcPacket({{"PGI", "3,2"}});
  const std::string stream = first + second;
  // Both ends are included, so one of the two calls also gets an empty piece. Cuts inside a length
  // word or a tag are covered as well.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    VstcStreamReader reader;
    auto bodies = reader.feed(stream.substr(0, cut));
    for (auto& body : reader.feed(stream.substr(cut))) bodies.push_back(body);
    ASSERT_EQ(bodies.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(bodies[0], first.substr(2));
    EXPECT_EQ(bodies[1], second.substr(2));
    EXPECT_EQ(reader.pending(), 0u);
  }
}

TEST(VstcStream, GarbageBeforeAPacketIsSkipped) {
  struct Case {
    const char* name;
    // A std::string, because some of the garbage contains zero bytes that would end a C string.
    std::string garbage;
  };
  const Case cases[] = {
      {"text", "hello"},
      {"huge length word", std::string("\xff\xff", 2)},
      {"short length word", std::string("\x00\x03", 2)},
      {"zero run", std::string(32, '\0')},
  };
  const std::string packet = encodeVstcPacket(kFields);
  for (const auto& c : cases) {
    VstcStreamReader reader;
    // The packet follows directly, so the reader must find its start without losing any of it. In
    // the zero run each of the 32 positions reads as length 0 and is skipped singly.
    const auto bodies = reader.feed(c.garbage + packet);
    ASSERT_EQ(bodies.size(), 1u) << c.name;
    EXPECT_EQ(bodies[0], packet.substr(2)) << c.name;
    EXPECT_GT(reader.skipped(), 0u) << c.name;
  }
}

TEST(VstcStream, EmptyPacketIsAPacket) {
  VstcStreamReader reader;
  const auto bodies = reader.feed(std::string("\x00\x02", 2));
  ASSERT_EQ(bodies.size(), 1u);
  // Length 2 covers only the length word, so one body comes out and it is empty.
  EXPECT_TRUE(bodies[0].empty());
}

}  // namespace
}  // namespace simwire
