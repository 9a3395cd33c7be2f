/*
 * Checks device IDs, the base64 and hex codings, link frames and the printer folder, mostly by
 * writing a value and reading it back, then by feeding input that must be refused. The folder test
 * works on real files in a temporary directory of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "simwire/bus.h"
#include "simwire/codings.h"
#include "simwire/device_id.h"
#include "simwire/frames.h"

namespace simwire {
namespace {
namespace fs = std::filesystem;

TEST(DeviceId, FormPrefixHoldsLengthPlusTwo) {
  const std::string form = deviceIdForm("MFG:Kelvo;MDL:KLV-S1000 Pro;");
  // The text has 28 bytes, and the prefix adds 2.
  ASSERT_EQ(form.size(), 30u);
  EXPECT_EQ(static_cast<unsigned char>(form[0]), 0);
  EXPECT_EQ(static_cast<unsigned char>(form[1]), 30);
  EXPECT_EQ(deviceIdTextOfForm(form), "MFG:Kelvo;MDL:KLV-S1000 Pro;");
  // A prefix announcing more than is there gives what is there.
  EXPECT_EQ(deviceIdTextOfForm(std::string("\x01\x00MFG:", 6)), "MFG:");
  // One byte is too short to hold a prefix.
  EXPECT_EQ(deviceIdTextOfForm("x"), "");
  // The prefix cannot overflow.
  EXPECT_EQ(deviceIdForm(std::string(70000, 'a')).size(), 65535u);
}

TEST(DeviceId, PairsAreTrimmedAndLongKeysAreFound) {
  const auto pairs = parseDeviceId(" MANUFACTURER: Kelvo ;MDL:KLV-L6200;junk;CMD:QKL,NMMP;");
  // "junk" has no ":" and gives no pair, which leaves three.
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(deviceIdValue(pairs, {"MFG", "MANUFACTURER"}), "Kelvo");
  // Keys are compared without regard to case.
  EXPECT_EQ(deviceIdValue(pairs, {"mdl"}), "KLV-L6200");
  EXPECT_EQ(deviceIdValue(pairs, {"SN"}), std::nullopt);
}

TEST(Codings, Base64AndHexRoundTripAndRefuseGarbage) {
  // Lengths 0 to 3 cover each padding case of base64: none, two "=" and one "=". The last value
  // has a zero byte and one above 127.
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                   std::string("abc"), std::string("\x00\xff\x10", 3)}) {
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    EXPECT_EQ(hexDecode(hexEncode(bytes)), bytes);
  }
  // The first text fails on its length, the second on "*", which is outside the alphabet.
  EXPECT_EQ(base64Decode("abc"), std::nullopt);
  EXPECT_EQ(base64Decode("a*c="), std::nullopt);
  EXPECT_EQ(hexDecode("0G"), std::nullopt);
  EXPECT_EQ(hexDecode("abc"), std::nullopt);
}

TEST(Frames, SplitStreamGivesWholeFramesAndHugeLengthBreaksTheReader) {
  const Frame a{kFrameMore, "first"}, b{kFramePoll, ""};
  const std::string stream = encodeFrame(a) + encodeFrame(b);
  // The stream has 15 bytes, 10 for the first frame and 5 for the empty one, so cuts fall within
  // headers, within the payload and between frames.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    FrameReader reader;
    auto frames = reader.feed(stream.substr(0, cut));
    for (auto& f : reader.feed(stream.substr(cut))) frames.push_back(f);
    EXPECT_EQ(frames, (std::vector<Frame>{a, b})) << "cut at " << cut;
  }
  FrameReader reader;
  // The length reads as 0x7fffffff, far above the limit, so the reader breaks on the header alone.
  EXPECT_TRUE(reader.feed(std::string("\x7f\xff\xff\xff\x00", 5)).empty());
  EXPECT_TRUE(reader.broken());
  // A well-formed frame gives nothing either once the reader is broken.
  EXPECT_TRUE(reader.feed(encodeFrame(a)).empty());
}

TEST(Bus, PublishedEntryIsFoundBySerialAndAddressAndGoneAfterRemoval) {
  // A writable array, since mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/simwire-bus.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // This subfolder does not exist yet, so publishing has to create it.
  const fs::path folder = fs::path(pattern) / "bus";
  const BusEntry entry{"SN611A", "611", "127.0.0.1", 40001, 40002, 1234};
  ASSERT_TRUE(publishBusEntry(folder, entry));
  // Comparing whole entries shows that all fields survive being written and read back.
  EXPECT_EQ(findBySerial(folder, "SN611A"), entry);
  EXPECT_EQ(findByAddress(folder, "127.0.0.1"), entry);
  EXPECT_EQ(findByAddress(folder, "127.0.0.2"), std::nullopt);
  EXPECT_FALSE(publishBusEntry(folder, BusEntry{"../x", "1", "127.0.0.1", 1, 2, 3}));
  removeBusEntry(folder, "SN611A");
  EXPECT_TRUE(readBus(folder).empty());
  fs::remove_all(pattern);
}

TEST(Bus, EntryWithoutPortsOrWithBadNumbersIsRefused) {
  // Here svc is missing, and in the next case raw is not a number. The last entry lacks a model
  // and a pid and is still accepted.
  EXPECT_EQ(parseBusEntry("serial=a\naddress=127.0.0.1\nraw=1\n"), std::nullopt);
  EXPECT_EQ(parseBusEntry("serial=a\naddress=127.0.0.1\nraw=x\nsvc=2\n"), std::nullopt);
  EXPECT_NE(parseBusEntry("serial=a\naddress=127.0.0.1\nraw=1\nsvc=2\n"), std::nullopt);
}

}  // namespace
}  // namespace simwire
