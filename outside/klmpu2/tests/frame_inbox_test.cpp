/*
 * Feeds encoded frames to a FrameInbox and checks what each read then hands out, and that a bad
 * length stops the stream.
 */
#include <gtest/gtest.h>

#include "klmpu2_connection.h"

namespace klmpu2 {
namespace {

using simwire::encodeFrame;

struct ReadResult {
  std::int32_t status;
  std::string bytes;
  std::int32_t more;
  bool operator==(const ReadResult&) const = default;
};

// The length goes in as the capacity and comes back as the byte count, which trims the buffer.
ReadResult readOne(FrameInbox& inbox, std::uint64_t capacity) {
  std::string buffer(capacity, '\0');
  std::uint64_t length = capacity;
  std::int32_t more = 0;
  const std::int32_t status = inbox.read(buffer.data(), &length, &more);
  return {status, buffer.substr(0, length), more};
}

TEST(FrameInbox, HandsOutFramesAsTheTransportReadsThem) {
  FrameInbox inbox;
  const std::string stream =
      encodeFrame({simwire::kFrameMore, "MFG:Kelvo;"}) + encodeFrame({simwire::kFrameBusy, ""}) +
      encodeFrame({simwire::kFrameFault, "-11"}) + encodeFrame({simwire::kFrameFault, "garbage"}) +
      encodeFrame({0, ""}) + encodeFrame({0, "0123456789"});
  inbox.feed(stream.substr(0, 7));  // cut inside the first frame
  inbox.feed(stream.substr(7));
  const ReadResult expected[] = {
      {0, "MFG:Kelvo;", 1}, {kBusy, "", 0}, {-11, "", 0},         {kBroken, "", 0},
      {kNothingYet, "", 0}, {0, "0123", 1},  // larger than the read: handed out in pieces
      {0, "4567", 1},       {0, "89", 0},   {kNothingYet, "", 0},
  };
  // Only the first element's address equals the array's, so the first read has capacity 4 + 6 =
  // 10, just enough for "MFG:Kelvo;", and the later ones 4.
  for (const ReadResult& want : expected)
    EXPECT_EQ(readOne(inbox, 4 + 6 * (&want == expected)), want);
}

TEST(FrameInbox, AnOverLongLengthBreaksTheStream) {
  FrameInbox inbox;
  // The explicit 5 keeps the NUL bytes, at which a plain C string would end.
  inbox.feed(std::string("\x40\x00\x00\x00\x00", 5));
  EXPECT_TRUE(inbox.broken());
  EXPECT_TRUE(inbox.empty());
}

}  // namespace
}  // namespace klmpu2
