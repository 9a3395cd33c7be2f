#include <gtest/gtest.h>
#include <printerio/TZEPIOStatusBuffer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace printerio {
namespace {

std::string packet(const std::string& fields) {
  const std::size_t length = fields.size() + 2;
  return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} + fields;
}

struct Buffer {
  explicit Buffer(std::int64_t size = 1024) : object(ZEPIOMake<TZEPIOStatusBuffer>()) {
    EXPECT_EQ(object->Initialize(size), kZEPIONoErr);
  }
  // Puts a chunk and answers how many bytes were consumed.
  std::uint64_t Put(const std::string& chunk) {
    std::uint64_t length = chunk.size();
    EXPECT_EQ(object->PutData(reinterpret_cast<const std::uint8_t*>(chunk.data()), &length),
              kZEPIONoErr);
    return length;
  }
  std::string Current() {
    std::string out(object->GetDataSize(), '\0');
    std::uint64_t length = out.size();
    object->GetData(reinterpret_cast<std::uint8_t*>(out.data()), &length);
    return out.substr(0, length);
  }
  ZEPIORef<TZEPIOStatusBuffer> object;
};

struct MergeCase {
  const char* name;
  std::string before;  // fields of the current packet (put first as a packet)
  std::string chunk;   // the chunk put next, raw
  std::string after;   // fields of the merged packet
  std::uint64_t consumed;
};

TEST(StatusBuffer, MergesChunksIntoTheCurrentPacket) {
  const MergeCase cases[] = {
      {"newest value wins, new tags follow", "ABC:1;DEF:2;", packet("DEF:3;GHI:4;DEF:5;"),
       "ABC:1;DEF:5;GHI:4;", 20},
      {"two packets in one chunk", "ABC:1;", packet("DEF:2;") + packet("ABC:9;XYZ:7;"),
       "ABC:9;DEF:2;XYZ:7;", 22},
      {"new tags in order of their last occurrence", "", packet("AAA:1;BBB:2;AAA:3;"),
       "BBB:2;AAA:3;", 20},
      {"an empty value replaces an older one", "ABC:1;DEF:2;", packet("DEF:;"), "ABC:1;DEF:;", 7},
      {"a cut-off field is kept back", "", packet("ABC:1;") + "DE", "ABC:1;", 8},
      {"a chunk without a field is all consumed", "ABC:1;", "ABC", "ABC:1;", 3},
      {"an empty chunk changes nothing", "ABC:1;", "", "ABC:1;", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer;
    if (!c.before.empty()) buffer.Put(packet(c.before));
    EXPECT_EQ(buffer.Put(c.chunk), c.consumed);
    EXPECT_EQ(buffer.Current(), packet(c.after));
  }
}

TEST(StatusBuffer, TheTrailingFragmentIsKeptAside) {
  Buffer buffer;
  buffer.Put(packet("ABC:1;") + "DEF:12");
  const SimpleBuffer& tail = buffer.object->Tail();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail.data), tail.length), "DEF:12");
}

TEST(StatusBuffer, AFieldThatDoesNotFitIsLeftOutWhole) {
  // In 20 bytes: the length word and two fields take 14; a 10-byte field
  // does not fit and is left out, while a later 5-byte one still goes in.
  Buffer buffer(20);
  buffer.Put(packet("AAA:1;BBB:2;"));
  buffer.Put(packet("CCC:45678;DD0:;"));
  EXPECT_EQ(buffer.Current(), packet("AAA:1;BBB:2;DD0:;"));
}

TEST(StatusBuffer, TheMergedPacketStopsAtTheLimitOfItsLengthWord) {
  // 13,105 distinct five-byte fields and one of nine bytes would make a
  // packet of exactly 65,536 bytes: it fits the buffer but not the 16-bit
  // length word, so the last field is left out and the word stays true.
  Buffer buffer(65536);
  std::string fields;
  for (int i = 0; i < 13105; ++i) {
    fields += {static_cast<char>('A' + i / 676 % 26), static_cast<char>('A' + i / 26 % 26),
               static_cast<char>('A' + i % 26), ':', ';'};
  }
  fields += "zzz:abcd;";
  std::uint64_t length = fields.size();
  ASSERT_EQ(buffer.object->PutData(reinterpret_cast<const std::uint8_t*>(fields.data()), &length),
            kZEPIONoErr);
  const std::string current = buffer.Current();
  ASSERT_GE(current.size(), 2u);
  const std::size_t declared =
      (static_cast<std::size_t>(static_cast<unsigned char>(current[0])) << 8) |
      static_cast<unsigned char>(current[1]);
  EXPECT_EQ(current.size(), 2u + 13105u * 5u);
  EXPECT_EQ(declared, current.size());
}

TEST(StatusBuffer, GetDataGivesAtMostThePacket) {
  Buffer buffer;
  buffer.Put(packet("ABC:1;"));
  std::string out(100, '\0');
  std::uint64_t length = out.size();
  EXPECT_EQ(buffer.object->GetData(reinterpret_cast<std::uint8_t*>(out.data()), &length),
            kZEPIONoErr);
  EXPECT_EQ(length, 8u);
  length = 3;
  EXPECT_EQ(buffer.object->GetData(reinterpret_cast<std::uint8_t*>(out.data()), &length),
            kZEPIONoErr);
  EXPECT_EQ(length, 3u);
}

TEST(StatusBuffer, SingleField) {
  const std::string data = packet("ABC:12;XYZ:;ABC:3;");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  const std::uint8_t* field;
  const std::uint8_t* value;
  std::uint64_t valueLength;
  TZEPIOStatusBuffer::GetTaggedData(bytes, data.size(),
                                    reinterpret_cast<const std::uint8_t*>("ABC:"), &field, &value,
                                    &valueLength);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(value), valueLength), "12;");
  TZEPIOStatusBuffer::GetLastTaggedData(bytes, data.size(),
                                        reinterpret_cast<const std::uint8_t*>("ABC:"), &field,
                                        &value, &valueLength);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(value), valueLength), "3;");
  TZEPIOStatusBuffer::GetTaggedData(bytes, data.size(),
                                    reinterpret_cast<const std::uint8_t*>("QQQ:"), &field, &value,
                                    &valueLength);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(valueLength, 0u);

  const std::uint8_t* packetStart;
  std::uint64_t packetLength;
  TZEPIOStatusBuffer::GetFirstVSTCPacket(bytes, 5, &packetStart, &packetLength);
  EXPECT_EQ(packetLength, 5u);  // capped at what is there
}

// The length word is big-endian: the high byte first. Lengths whose two
// bytes differ tell the byte orders apart, and each available count lies
// between the true length and the swapped one, so that a swapped reading
// would show as the cap instead.
TEST(StatusBuffer, TheLengthWordIsReadHighByteFirst) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> start;  // the first bytes; the rest is 'x'
    std::uint64_t available;
    std::uint64_t length;  // hand-read: high * 256 + low, capped at available
  } const cases[] = {
      {"0x01 0x02 is 258 (not 513)", {0x01, 0x02}, 300, 258},
      {"0x00 0x0A is 10 (not 2560)", {0x00, 0x0A}, 20, 10},
      {"0x02 0x00 is 512 (not 2), capped", {0x02, 0x00}, 100, 100},
      {"0x00 0x00 is no packet", {0x00, 0x00}, 8, 0},
      {"one byte is no length word", {0x00}, 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data(c.available, 'x');
    std::copy(c.start.begin(), c.start.end(), data.begin());
    const std::uint8_t* packet = nullptr;
    std::uint64_t length = 99;
    TZEPIOStatusBuffer::GetFirstVSTCPacket(data.data(), c.available, &packet, &length);
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_EQ(packet, c.length ? data.data() : nullptr) << c.name;
  }
}

TEST(StatusBuffer, TheMergedPacketsLengthWordIsWrittenHighByteFirst) {
  // 52 fields of five bytes: 260 bytes behind the word, 262 = 0x0106 in all.
  std::string fields;
  for (int i = 0; i < 52; ++i)
    fields += {'F', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26), ':', ';'};
  Buffer buffer;
  std::uint64_t length = fields.size();
  ASSERT_EQ(buffer.object->PutData(reinterpret_cast<const std::uint8_t*>(fields.data()), &length),
            kZEPIONoErr);
  const std::string current = buffer.Current();
  ASSERT_EQ(current.size(), 262u);
  EXPECT_EQ(static_cast<unsigned char>(current[0]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(current[1]), 0x06);
}

TEST(StatusBuffer, RefusesWorkBeforeItIsReady) {
  auto buffer = ZEPIOMake<TZEPIOStatusBuffer>();
  const std::string chunk = packet("ABC:1;");
  std::uint64_t length = chunk.size();
  EXPECT_EQ(buffer->PutData(reinterpret_cast<const std::uint8_t*>(chunk.data()), &length),
            kZEPIOParamErr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(buffer->Initialize(1), kZEPIOParamErr);
}

}  // namespace
}  // namespace printerio
