/*
 * Checks the parts of the module link that need no printer: the packet queue, the two steps from
 * an address to a bus target, and the decoding of the names record. Packets come from simwire's
 * encoder, so the expected output is the very string that was fed in. No String address is tried,
 * since that would ask the local print server.
 */
#include "iomodule_link.h"

#include <gtest/gtest.h>

#include "platform/core/plist.h"
#include "platform/core/text_encoding.h"
#include "simwire/vstc.h"

namespace iomodules {
namespace {

// Includes the length word, which is the form in which UnitQueue hands packets out.
std::string packet(const std::string& status) {
  return simwire::encodeVstcPacket({{"STS", status}});
}

TEST(UnitQueue, HandsOutWholePacketsThatFitAndKeepsTheRest) {
  UnitQueue queue;
  const std::string a = packet("0"), b = packet("1"), c = packet("16");
  const std::string stream = a + b + c;
  // Cut anywhere: the pieces make whole packets once the rest arrives.
  queue.feed(stream.substr(0, 3));
  // Three bytes are not yet a packet, so nothing may show.
  EXPECT_TRUE(queue.empty());
  queue.feed(stream.substr(3));
  // The spare byte of capacity must stay unused rather than carry the start of c.
  EXPECT_EQ(queue.take(a.size() + b.size() + 1), a + b);  // c does not fit now
  EXPECT_EQ(queue.take(4096), c);
  EXPECT_EQ(queue.take(4096), "");
}

TEST(UnitQueue, DropsAPacketThatCanNeverFitAndGarbageBetweenPackets) {
  UnitQueue queue;
  const std::string big = simwire::encodeVstcPacket({{"MST", std::string(100, 'A')}});
  const std::string small = packet("0");
  // The two leading bytes belong to no packet, and the reader has to find its way past them.
  queue.feed(std::string("\xff\xff", 2) + big + small);
  // A single call drops big and goes on to small, because nothing had been collected before big.
  EXPECT_EQ(queue.take(small.size() + 10), small);
  EXPECT_TRUE(queue.empty());
}

TEST(DeviceURIOfAddress, ReadsPrinterURIFromAPropertyList) {
  platform::Dictionary root{{"Printer URI", "usb://Kelvo/KV-100?serial=SIM0001"}};
  auto data = platform::serializePropertyList(platform::Value(root), platform::PlistFormat::Xml);
  ASSERT_TRUE(data);
  EXPECT_EQ(deviceURIOfAddress(platform::Value(*data)), "usb://Kelvo/KV-100?serial=SIM0001");

  struct Case {
    const char* why;
    platform::Value address;
  };
  const Case bad[] = {
      {"not a property list", platform::Value(platform::Data{'x', 'y'})},
      {"no Printer URI",
       platform::Value(*platform::serializePropertyList(
           platform::Value(platform::Dictionary{{"Other", "x"}}), platform::PlistFormat::Xml))},
      {"neither Data nor String", platform::Value(42)},
  };
  // The text names the row that failed.
  for (const Case& c : bad) EXPECT_FALSE(deviceURIOfAddress(c.address)) << c.why;
}

TEST(BusTargetOfURI, SerialOfUSBAndHostOfNetworkURIs) {
  // The serial has to stop at the ampersand.
  auto usb = busTargetOfURI("usb://Kelvo/Model%20611?serial=SIM0042&interface=1");
  ASSERT_TRUE(usb);
  EXPECT_EQ(usb->serial, "SIM0042");
  auto net = busTargetOfURI("kelvovqnetwork://127.0.0.2/");
  ASSERT_TRUE(net);
  EXPECT_EQ(net->host, "127.0.0.2");
  EXPECT_TRUE(net->serial.empty());
  EXPECT_FALSE(busTargetOfURI("not a uri"));
}

TEST(DocumentInfoOfRecord, ReadsTheThreeUTF16Names) {
  // All zeros, so whatever follows a name in its field ends it.
  std::string record(388, '\0');
  auto put = [&](std::size_t at, const std::string& text) {
    // Overwrites as many bytes as it writes, which keeps the later offsets in place: "host" takes
    // 8 bytes, 4 to 11.
    const platform::Data bytes = *platform::encodeText(text, platform::TextEncoding::Utf16BE);
    record.replace(at, bytes.size(), std::string(bytes.begin(), bytes.end()));
  };
  put(4, "host");
  put(68, "Jürgen");
  put(132, "A3 poster.pdf");
  const platform::Value info = documentInfoOfRecord(record);
  ASSERT_TRUE(info.asDictionary());
  EXPECT_EQ(info.asDictionary()->get("QKNPIOMComputerName"), platform::Value("host"));
  EXPECT_EQ(info.asDictionary()->get("QKNPIOMUserName"), platform::Value("Jürgen"));
  EXPECT_EQ(info.asDictionary()->get("QKNPIOMDocumentName"), platform::Value("A3 poster.pdf"));
  // A short record gives no names.
  EXPECT_TRUE(
      documentInfoOfRecord(record.substr(0, 100)).asDictionary()->get("QKNPIOMUserName").isNull());
}

}  // namespace
}  // namespace iomodules
