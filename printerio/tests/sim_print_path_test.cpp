// The session and the backend child-process transport against the
// simulated printer, through CUPS's own socket backend on its raw port.
#include <gtest/gtest.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOBackendUT.h>
#include <printerio/TZEPIOFactory.h>
#include <statuskit/Statuskit.h>
#include <suitetest/sim_printer.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "forked_child.h"
#include "sim_backend_fixture.h"

namespace printerio {
namespace {

using test::SimulatedPrinterBackend;

// Opens a session over the factory's "CUPS" / "Utility" transport, writes
// the bytes through its write buffer, flushes and closes (in this process).
void PrintThroughSession(const std::string& deviceURI, const std::string& bytes) {
  ZEPIORef<TQKPrinterIO> session;
  test::OpenUtilitySession(deviceURI, &session);
  // A failed ASSERT inside OpenUtilitySession returns only from that helper, so this check is what
  // keeps the writes below from running on a null or unopened session.
  ASSERT_TRUE(session && session->IsOpen());
  // Write takes the count on offer in length and gives back the count it accepted, which may be
  // smaller. The next round starts right behind the accepted bytes.
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint64_t length = bytes.size() - at;
    ASSERT_EQ(session->Write(bytes.data() + at, &length, 0), kZEPIONoErr);
    at += length;
  }
  // EXPECT, not ASSERT, so that a failed flush is recorded and the session is still closed and
  // terminated.
  EXPECT_EQ(session->WRFlushBufferSync(), kZEPIONoErr);
  EXPECT_EQ(session->Close2(0), kZEPIONoErr);
  EXPECT_EQ(session->Terminate(), kZEPIONoErr);
}

TEST(SimulatedPrinterPrintPath, TheSocketBackendCarriesACommandStreamByteForByte) {
  std::string backend;
  // Only the backend's path is wanted from this URI. Without an executable there, the test is
  // skipped, not failed.
  TZEPIOBackendUT::GetBackendPathFromDeviceURI("socket://x", &backend, 256);
  if (::access(backend.c_str(), X_OK) != 0) GTEST_SKIP() << "no CUPS socket backend";
  auto printer = suitetest::SimPrinter::start(PRINTERIO_SIM_SCENARIO);
  ASSERT_TRUE(printer.ok()) << printer.message();
  ASSERT_TRUE((*printer)->mark().ok());

  // A reset, then print data long enough to need many writes of the link.
  std::string stream = "\x1b\x40";
  // The numbered rows make a lost, repeated or swapped piece show up in the comparison. The size
  // is tested before each row is added, so the last row is whole: the stream ends with row 31110,
  // at 300002 bytes.
  for (int i = 0; stream.size() < 300000; ++i) stream += "row " + std::to_string(i) + ";";
  // The option tells CUPS's socket backend not to wait for the printer to close its side after the
  // data is sent. The stream is built before the fork, so the parent still holds the same bytes to
  // compare with.
  test::RunInForkedChild(
      [&] { PrintThroughSession((*printer)->deviceURI("socket") + "/?waiteof=false", stream); });

  auto closed = (*printer)->waitFor("ev=link-close");
  ASSERT_TRUE(closed.ok()) << closed.message();
  // The link number comes from the close event itself, so the bytes compared are those of the
  // connection that has just ended.
  const int link = suitetest::SimPrinter::eventLink(*closed);
  ASSERT_GE(link, 0) << *closed;
  EXPECT_EQ((*printer)->linkInput(link), stream);
}

// Reads once and cuts the result to the count Read gives back. The 65536 bytes hold any packet
// that a 16-bit length word can declare.
std::string ReadStatus(TZEPIOBackendUT& io) {
  std::string status(65536, '\0');
  std::uint64_t length = status.size();
  EXPECT_EQ(io.Read(status.data(), &length, nullptr), kZEPIONoErr);
  status.resize(length);
  return status;
}

TEST_F(SimulatedPrinterBackend, AUSBLinkGivesTheDeviceIDAndStatusPackets) {
  // An ASSERT that fails in the body leaves only the lambda, so WithTransport still closes and
  // terminates the transport.
  WithTransport("usb", [&](TZEPIOBackendUT& io) {
    platform::Value id;
    EXPECT_EQ(io.GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);
    EXPECT_EQ(id, platform::Value(deviceID_));
    const std::string status = ReadStatus(io);  // the back channel
    ASSERT_GE(status.size(), 2u);
    // The first two bytes are the packet's length, high byte first and counting themselves: 0x01
    // 0x06 would mean 262 bytes. A cut packet or two joined ones would not match. The casts keep
    // bytes from 0x80 up from turning negative where char is signed.
    EXPECT_EQ((static_cast<unsigned char>(status[0]) << 8) | static_cast<unsigned char>(status[1]),
              static_cast<int>(status.size()))
        << "one whole packet";
    EXPECT_NE(status.find("STS:"), std::string::npos);
  });
}

TEST_F(SimulatedPrinterBackend, TheNetworkBackendTellsStateAndSession) {
  WithTransport("kelvovqnetwork", [&](TZEPIOBackendUT& io) {
    platform::Value state;
    EXPECT_EQ(io.GetAttribute(kQKNPIOMGetStatusCFData, &state), kZEPIONoErr);
    ASSERT_TRUE(state.isData());
    const platform::Data& bytes = *state.asData();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ((bytes[0] << 8) | bytes[1], static_cast<int>(bytes.size()));
    platform::Value text;
    EXPECT_EQ(io.GetAttribute(kQKNPIOMGetStatus, &text), kZEPIONoErr);
    ASSERT_TRUE(text.isString());
    // Searching backwards from position 0 can match only at the very start, so the text form must
    // begin with the field itself, without the length word that the data form carries.
    EXPECT_EQ(text.asString()->rfind("STS:", 0), 0u) << *text.asString();
    platform::Value session;
    EXPECT_EQ(io.GetAttribute(kQKNPIOMGetDocumentInfo, &session), kZEPIONoErr);
    EXPECT_TRUE(session.isDictionary()) << "a whole 388-byte session record";
  });
}

TEST_F(SimulatedPrinterBackend, AnIPPPrinterIsReadThroughItsSNMPTables) {
  WithTransport("ipp", [&](TZEPIOBackendUT& io) {
    std::int16_t kind = 0;
    io.GetCommunicationInfo(&kind, nullptr);
    // Stops here if the transport chose another way to talk to the printer, as the checks below
    // would then not exercise the SNMP route.
    ASSERT_EQ(kind, kZEPIOCommIPPSNMP);
    platform::Value id;
    EXPECT_EQ(io.GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);
    EXPECT_EQ(id, platform::Value(deviceID_));
    const std::string status = ReadStatus(io);  // table A, then B, from the cache
    EXPECT_NE(status.find("JST:"), std::string::npos);
    platform::Value capability;
    EXPECT_EQ(io.GetAttribute(kZEPIOAttrTolmGetCapabilityMedia, nullptr, &capability), kZEPIONoErr);
    ASSERT_TRUE(capability.isString());
    EXPECT_NE(capability.asString()->find("GetCapability"), std::string::npos);
  });
}

TEST_F(SimulatedPrinterBackend, TheStatusInterpreterReadsWhatTheSessionHandsOver) {
  test::RunInForkedChild([&] {
    // Must come before the session is opened, since the transport finds the backend through this
    // environment. Set in the child, it leaves the test process's own environment alone.
    UseBackendFolder();
    ZEPIORef<TQKPrinterIO> session;
    test::OpenUtilitySession(printer_->deviceURI("usb"), &session);
    ASSERT_TRUE(session && session->IsOpen());

    auto interpreter = statuskit::Statuskit::initWithModelID(611);
    ASSERT_TRUE(interpreter);
    std::uint8_t id[1024];
    std::uint64_t idLength = sizeof id;
    ASSERT_EQ(session->GetDeviceID(id, &idLength), kZEPIONoErr);
    interpreter->setDeviceID(id, idLength);  // the session's form, prefix included
    std::string status(65536, '\0');
    std::uint64_t length = status.size();
    ASSERT_EQ(session->Read(status.data(), &length, nullptr), kZEPIONoErr);
    interpreter->setStatus(reinterpret_cast<const std::uint8_t*>(status.data()), length);

    EXPECT_TRUE(interpreter->isDeviceIDInfoAvailable());
    EXPECT_EQ(interpreter->printerSerialNumber(), platform::Value(printer_->serial()));
    EXPECT_EQ(interpreter->printerState().asInteger()->asSigned(), 0);
    EXPECT_EQ(interpreter->jobState().asInteger()->asSigned(), 255);
    EXPECT_EQ(session->Close2(0), kZEPIONoErr);
    EXPECT_EQ(session->Terminate(), kZEPIONoErr);
  });
}

}  // namespace
}  // namespace printerio
