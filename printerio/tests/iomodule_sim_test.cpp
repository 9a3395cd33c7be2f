// The I/O-module transport with the plug-in bundles of the build tree
// against the simulated printer: loading by scheme, status packets, the
// device ID, attributes of the network module, a printer held by another
// client and one that disappears.
#include <gtest/gtest.h>
#include <platform/core/plist.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOFactory.h>
#include <printerio/TZEPIOIOHybrid.h>
#include <printerio/TZEPIOIOModuleUT.h>
#include <stdlib.h>
#include <suitetest/sim_printer_test.h>

#include <cerrno>
#include <memory>
#include <string>

namespace printerio {
namespace {

platform::Value AddressOf(const std::string& uri) {
  platform::Dictionary root{{"Printer URI", uri}};
  return platform::Value(
      *platform::serializePropertyList(platform::Value(root), platform::PlistFormat::Binary));
}

class IOModuleAgainstSimulator : public suitetest::SimPrinterTest {
 protected:
  IOModuleAgainstSimulator()
      : SimPrinterTest(PRINTERIO_SIM_SCENARIO, PRINTERIO_PLUGIN_INSTALL_DIR) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimPrinterTest::SetUp());
    ASSERT_TRUE(printer_->mark().ok());
  }

  // A transport made as the utility's factory makes it.
  ZEPIORef<TZEPIOGenericIO> Make(const char* client, const std::string& uri) {
    ZEPIOFactoryParams params{AddressOf(uri), nullptr};
    const std::string system = "Tessera", clientKey = client;
    return TZEPIOFactory().Create(&system, &clientKey, &params);
  }

  // Reads until a status packet arrives; each read waits at most 100 ms in
  // the plug-in, and the simulator sends one at once on a new link.
  static std::string ReadPacket(TZEPIOGenericIO& io) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string buffer(4096, '\0');
      std::uint64_t length = buffer.size();
      std::uint8_t end = 0;
      if (io.Read(buffer.data(), &length, &end) != kZEPIONoErr) return {};
      if (length > 0) return buffer.substr(0, length);
    }
    return {};
  }
};

TEST_F(IOModuleAgainstSimulator, TheUSBModuleCarriesStatusDeviceIDAndCommands) {
  auto io = Make("Utility", printer_->deviceURI("usb"));
  ASSERT_TRUE(io);
  ASSERT_EQ(io->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIONoErr);
  std::string type;
  EXPECT_EQ(io->GetConnInfo(&type, nullptr), kZEPIONoErr);
  EXPECT_EQ(type, kZEPIOConnUSB);
  EXPECT_EQ(io->GetPreferredWriteSize(), 4096);
  ASSERT_EQ(io->Open(), kZEPIONoErr);
  ASSERT_TRUE(printer_->waitFor("ev=link-open kind=usb").ok());

  const std::string packet = ReadPacket(*io);
  ASSERT_GE(packet.size(), 2u);
  EXPECT_EQ((static_cast<unsigned char>(packet[0]) << 8) | static_cast<unsigned char>(packet[1]),
            static_cast<int>(packet.size()))
      << "whole packets only";
  EXPECT_NE(packet.find("STS:"), std::string::npos);

  platform::Value id;
  EXPECT_EQ(io->GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);
  ASSERT_TRUE(id.isString());
  EXPECT_EQ(id.asString()->rfind("MFG:Kelvo;", 0), 0u) << *id.asString();

  const std::string reset = "\x1b\x40";
  std::uint64_t length = reset.size();
  EXPECT_EQ(io->Write(reset.data(), &length, 0), kZEPIONoErr);
  EXPECT_EQ(length, reset.size());
  EXPECT_TRUE(printer_->waitFor("ev=reset").ok());
  EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, platform::Value()), kZEPIONoErr);

  std::optional<std::string> text;
  EXPECT_EQ(io->Status(&text), kZEPIONoErr);
  EXPECT_FALSE(text);
  EXPECT_EQ(io->Close(0), kZEPIONoErr);
  EXPECT_TRUE(printer_->waitFor("ev=link-close").ok());
  EXPECT_EQ(io->Terminate(), kZEPIONoErr);
}

TEST_F(IOModuleAgainstSimulator, ASecondUSBClientIsToldThePrinterIsHeld) {
  auto first = Make("Utility", printer_->deviceURI("usb"));
  auto second = Make("Utility", printer_->deviceURI("usb"));
  ASSERT_EQ(first->Initialize(), kZEPIONoErr);
  ASSERT_EQ(second->Initialize(), kZEPIONoErr);
  ASSERT_EQ(first->Open(), kZEPIONoErr);
  EXPECT_EQ(second->Open(), static_cast<ZEPIOStatus>(0xE00002C5u));
  first->Close(0);
  first->Terminate();
  second->Terminate();
}

TEST_F(IOModuleAgainstSimulator, TheNetworkModuleAnswersItsAttributes) {
  // The utility's hybrid does not take kelvovqnetwork; the module transport does.
  auto io = Make("Utility", printer_->deviceURI("kelvovqnetwork"));
  ASSERT_EQ(io->Initialize(), kZEPIONoErr);
  std::string type;
  io->GetConnInfo(&type, nullptr);
  EXPECT_EQ(type, kZEPIOConnNetwork);
  EXPECT_EQ(io->GetPreferredWriteSize(), 65536);
  EXPECT_EQ(io->GetPreferredReadInterval(), 1000000);
  ASSERT_EQ(io->Open(), kZEPIONoErr);

  platform::Value state;
  EXPECT_EQ(io->GetAttribute(kQKNPIOMGetStatusCFData, &state), kZEPIONoErr);
  ASSERT_TRUE(state.isData());
  const platform::Data& bytes = *state.asData();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ((bytes[0] << 8) | bytes[1], static_cast<int>(bytes.size()));

  platform::Dictionary names{{kQKNPIOMComputerName, "host"},
                             {kQKNPIOMUserName, "ana"},
                             {kQKNPIOMDocumentName, "a b;c\nd"}};
  EXPECT_EQ(io->SetAttribute(kQKNPIOMSetDocumentInfo, platform::Value(names)), kZEPIONoErr);
  auto logged = printer_->waitFor("request=docinfo");
  ASSERT_TRUE(logged.ok()) << logged.message();
  EXPECT_NE(logged->find("ana"), std::string::npos) << *logged;
  platform::Value session;
  EXPECT_EQ(io->GetAttribute(kQKNPIOMGetDocumentInfo, &session), kZEPIONoErr);
  EXPECT_TRUE(session.isDictionary());
  EXPECT_EQ(io->GetAttribute("NoSuchKey", &session), kZEPIONotSupported);
  io->Close(0);
  io->Terminate();
}

TEST_F(IOModuleAgainstSimulator, APrinterThatDisappearsIsNotResponding) {
  auto io = Make("Utility2", printer_->deviceURI("usb"));  // the hybrid's usb branch
  ASSERT_EQ(io->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIONoErr);
  ASSERT_EQ(io->Open(), kZEPIONoErr);
  ASSERT_FALSE(ReadPacket(*io).empty());
  ASSERT_TRUE(printer_->stop().ok());
  ZEPIOStatus status = kZEPIONoErr;
  for (int attempt = 0; attempt < 100 && status == kZEPIONoErr; ++attempt) {
    char buffer[4096];
    std::uint64_t length = sizeof buffer;
    status = io->Read(buffer, &length, nullptr);
  }
  EXPECT_NE(status, kZEPIONoErr);
  std::optional<std::string> text;
  EXPECT_EQ(io->Status(&text), kZEPIONoErr);
  EXPECT_EQ(text, "The printer is not responding.");
  // A new open finds no printer and says the same.
  io->Close(0);
  EXPECT_NE(io->Open(), kZEPIONoErr);
  io->Terminate();
}

// A network open that waits: another host holds the printer (every hello
// is answered BUSY), so the network module keeps asking.
class HeldNetworkPrinter : public IOModuleAgainstSimulator {
 protected:
  void SetUp() override {
    IOModuleAgainstSimulator::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(printer_->ctl("HOLD on").ok());
    io_ = Make("Utility", printer_->deviceURI("kelvovqnetwork"));
    ASSERT_TRUE(io_);
    session_ = ZEPIOMake<TQKPrinterIO>();
    ASSERT_EQ(session_->InitWithParams(611, io_.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0),
              kZEPIONoErr);
    ASSERT_EQ(session_->OpenBegin2(), kZEPIONoErr);
    auto refused = printer_->waitFor("line=\"LINK net");
    ASSERT_TRUE(refused.ok()) << refused.message();
    std::uint8_t done = 0;
    EXPECT_EQ(session_->OpenEnd2(&done), kZEPIONoErr);
    EXPECT_EQ(done, 0) << "the open waits while the printer is held";
  }
  void TearDown() override {
    if (session_) {
      EXPECT_EQ(session_->Terminate(), kZEPIONoErr);
    }
    IOModuleAgainstSimulator::TearDown();
  }

  // Polls the open until it has ended; its status.
  ZEPIOStatus OpenResult() {
    std::uint8_t done = 0;
    ZEPIOStatus status = kZEPIONoErr;
    while (!done && status == kZEPIONoErr) status = session_->OpenEnd2(&done);
    return status;
  }

  ZEPIORef<TZEPIOGenericIO> io_;
  ZEPIORef<TQKPrinterIO> session_;
};

TEST_F(HeldNetworkPrinter, ACancelEndsTheOpen) {
  // The session's cancel sets the network module's quit flag: the open
  // ends cancelled, not at the module's own time limit (held by another
  // client).
  EXPECT_EQ(session_->OpenCancel2(), kZEPIONoErr);
  EXPECT_EQ(OpenResult(), ECANCELED);
  EXPECT_FALSE(session_->IsOpen());
}

TEST_F(HeldNetworkPrinter, TheOpenCompletesOnceThePrinterIsReleased) {
  ASSERT_TRUE(printer_->ctl("HOLD off").ok());
  EXPECT_EQ(OpenResult(), kZEPIONoErr);
  EXPECT_TRUE(session_->IsOpen());
  EXPECT_TRUE(printer_->waitFor("ev=link-open kind=net").ok());
  EXPECT_EQ(session_->Close2(0), kZEPIONoErr);
}

}  // namespace
}  // namespace printerio
