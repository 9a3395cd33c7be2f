// The session and the backend child-process transport against the
// simulated printer, through CUPS's own socket backend on its raw port.
#include <gtest/gtest.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOBackendUT.h>
#include <printerio/TZEPIOFactory.h>
#include <suitetest/sim_printer.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "forked_child.h"

namespace printerio {
namespace {

// Opens a session over the factory's "CUPS" / "Utility" transport, writes
// the bytes through its write buffer, flushes and closes (in this process).
void PrintThroughSession(const std::string& deviceURI, const std::string& bytes) {
  ZEPIOFactoryParams params{platform::Value(deviceURI), nullptr};
  const std::string system = "CUPS", client = "Utility";
  auto transport = TZEPIOFactory().Create(&system, &client, &params);
  ASSERT_TRUE(transport);
  auto session = ZEPIOMake<TQKPrinterIO>();
  ASSERT_EQ(session->InitWithParams(611, transport.get(), nullptr, nullptr, nullptr, 0, 1, 0, 0),
            kZEPIONoErr);
  ASSERT_EQ(session->OpenBegin2(), kZEPIONoErr);
  std::uint8_t done = 0;
  while (!done) ASSERT_EQ(session->OpenEnd2(&done), kZEPIONoErr);
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint64_t length = bytes.size() - at;
    ASSERT_EQ(session->Write(bytes.data() + at, &length, 0), kZEPIONoErr);
    at += length;
  }
  EXPECT_EQ(session->WRFlushBufferSync(), kZEPIONoErr);
  EXPECT_EQ(session->Close2(0), kZEPIONoErr);
  EXPECT_EQ(session->Terminate(), kZEPIONoErr);
}

TEST(SimulatedPrinterPrintPath, TheSocketBackendCarriesACommandStreamByteForByte) {
  std::string backend;
  TZEPIOBackendUT::GetBackendPathFromDeviceURI("socket://x", &backend, 256);
  if (::access(backend.c_str(), X_OK) != 0) GTEST_SKIP() << "no CUPS socket backend";
  auto printer = suitetest::SimPrinter::start(PRINTERIO_SIM_SCENARIO);
  ASSERT_TRUE(printer.ok()) << printer.message();
  ASSERT_TRUE((*printer)->mark().ok());

  // A reset, then print data long enough to need many writes of the link.
  std::string stream = "\x1b\x40";
  for (int i = 0; stream.size() < 300000; ++i) stream += "row " + std::to_string(i) + ";";
  test::RunInForkedChild(
      [&] { PrintThroughSession((*printer)->deviceURI("socket") + "/?waiteof=false", stream); });

  auto closed = (*printer)->waitFor("ev=link-close");
  ASSERT_TRUE(closed.ok()) << closed.message();
  std::smatch link;
  ASSERT_TRUE(std::regex_search(*closed, link, std::regex(R"(link=(\d+))"))) << *closed;
  EXPECT_EQ((*printer)->linkInput(std::stoi(link[1])), stream);
}

}  // namespace
}  // namespace printerio
