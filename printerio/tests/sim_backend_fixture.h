// A simulated printer with its backend in a private CUPS program folder
// under the three names it answers to, for tests that reach the printer
// through the CUPS transports.
#pragma once

#include <gtest/gtest.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOBackendUT.h>
#include <printerio/TZEPIOFactory.h>
#include <suitetest/sim_printer.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "forked_child.h"

namespace printerio::test {

// Opens a session of model 611 over the factory's "CUPS" / "Utility"
// transport for the device URI (read mode 0: status as the link gives it).
inline void OpenUtilitySession(const std::string& deviceURI, ZEPIORef<TQKPrinterIO>* session) {
  ZEPIOFactoryParams params{platform::Value(deviceURI), nullptr};
  const std::string system = "CUPS", client = "Utility";
  auto transport = TZEPIOFactory().Create(&system, &client, &params);
  ASSERT_TRUE(transport);
  *session = ZEPIOMake<TQKPrinterIO>();
  ASSERT_EQ((*session)->InitWithParams(611, transport.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0),
            kZEPIONoErr);
  ASSERT_EQ((*session)->OpenBegin2(), kZEPIONoErr);
  std::uint8_t done = 0;
  while (!done) ASSERT_EQ((*session)->OpenEnd2(&done), kZEPIONoErr);
}

// The simulator's backend in a private CUPS program folder under the three
// names it answers to.
class SimulatedPrinterBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    auto printer = suitetest::SimPrinter::start(PRINTERIO_SIM_SCENARIO);
    ASSERT_TRUE(printer.ok()) << printer.message();
    printer_ = std::move(*printer);
    serverBin_ = printer_->workFolder() / "serverbin";
    std::filesystem::create_directories(serverBin_ / "backend");
    for (const char* scheme : {"usb", "kelvovqnetwork", "ipp"}) {
      std::filesystem::create_symlink(PRINTERIO_SIM_BACKEND, serverBin_ / "backend" / scheme);
    }
    auto id = printer_->ctl("DEVICEID");
    ASSERT_TRUE(id.ok()) << id.message();
    for (std::size_t i = 3; i + 1 < id->size(); i += 2) {
      deviceID_ += static_cast<char>(std::stoi(id->substr(i, 2), nullptr, 16));
    }
  }
  // In a child: the environment in which a transport finds the backend and
  // the backend finds the printer.
  void UseBackendFolder() const {
    ::setenv("CUPS_SERVERBIN", serverBin_.c_str(), 1);
    ::setenv("KELVO_SIM_BUS", printer_->busFolder().c_str(), 1);
  }
  // Runs body in a forked child with a started and opened child-process
  // transport for the printer's URI of that kind.
  void WithTransport(const char* kind, const std::function<void(TZEPIOBackendUT&)>& body) {
    test::RunInForkedChild([&] {
      UseBackendFolder();
      auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value(printer_->deviceURI(kind)));
      ASSERT_EQ(io->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIONoErr);
      ASSERT_EQ(io->Open(), kZEPIONoErr);
      body(*io);
      EXPECT_EQ(io->Close(0), kZEPIONoErr);
      EXPECT_EQ(io->Terminate(), kZEPIONoErr);
    });
  }

  std::unique_ptr<suitetest::SimPrinter> printer_;
  std::filesystem::path serverBin_;
  std::string deviceID_;
};

}  // namespace printerio::test
