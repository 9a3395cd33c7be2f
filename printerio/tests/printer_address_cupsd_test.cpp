// Printer addresses against the local print server: a printer ID (queue
// name) leads to the queue's device URI, and a device URI back to the name
// of the first queue that uses it.
#include <gtest/gtest.h>
#include <printerio/TZEPIOIOModuleUT.h>

#include <string>

#include "suitetest/private_cupsd_fixture.h"

namespace printerio {
namespace {

class PrinterAddressUnderCupsd : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("alpha", KELVO_STATUS_REPORT_PPD, "file:///dev/null"));
    ASSERT_TRUE(cupsd_->addQueue("beta", KELVO_STATUS_REPORT_PPD, "file:///dev/zero"));
    ASSERT_TRUE(cupsd_->addQueue("gamma", KELVO_STATUS_REPORT_PPD, "file:///dev/zero"));
  }
};

TEST_F(PrinterAddressUnderCupsd, QueueNamesAndDeviceURIsLeadToEachOther) {
  struct Case {
    const char* deviceURI;
    std::optional<std::string> queue;  // the first queue of that device URI
  } const cases[] = {
      {"file:///dev/null", "alpha"},
      {"file:///dev/zero", "beta"},
      {"file:///dev/random", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> queue = "stale";
    EXPECT_EQ(TZEPIOIOModuleUT::CopyPrintQueueNameOfDeviceURI(c.deviceURI, &queue), kZEPIONoErr);
    EXPECT_EQ(queue, c.queue) << c.deviceURI;
  }
  // The printer ID is compared without regard to case.
  std::string uri;
  EXPECT_EQ(ZEPIOResolvePrinterAddress(platform::Value("BETA"), &uri), kZEPIONoErr);
  EXPECT_EQ(uri, "file:///dev/zero");
  EXPECT_EQ(ZEPIOResolvePrinterAddress(platform::Value("delta"), &uri), kZEPIONoErr);
  EXPECT_EQ(uri, "");
}

}  // namespace
}  // namespace printerio
