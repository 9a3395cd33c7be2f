// The printer query against the simulated printer over the USB I/O module of
// the build tree, in real time: what a full query and an identity-only query
// collect, and the two capability requests the printer sees.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <suitetest/sim_printer_test.h>

#include <string>

#include "queuesetup/query.h"

namespace {

using queuesetup::AutoSetupDeviceInfo;
using queuesetup::AutoSetupDeviceQueryResult;

class QueryAgainstSimulatedPrinter : public suitetest::SimPrinterTest {
 protected:
  QueryAgainstSimulatedPrinter()
      : SimPrinterTest(QUEUESETUP_SIM_SCENARIO, QUEUESETUP_PLUGIN_INSTALL_DIR) {}

  AutoSetupDeviceQueryResult result_;
  AutoSetupDeviceInfo info_;
  std::optional<platform::Data> media_;
};

TEST_F(QueryAgainstSimulatedPrinter, AFullQueryCollectsIdentityMediaDataAndTheHardDisk) {
  info_.hddSupported = 1;
  const std::string uri = printer_->deviceURI("usb");
  EXPECT_EQ(queuesetup::AutoSetupQueryDevice(uri.c_str(), &result_, 611, &info_, &media_, true,
                                             true, false),
            0);
  EXPECT_EQ(result_.serialNumber, printer_->serial());
  EXPECT_TRUE(result_.destinationKnown);
  EXPECT_EQ(result_.destination, 3);
  EXPECT_TRUE(result_.headRegionKnown);
  EXPECT_EQ(result_.headRegion, ('E' << 8) | 'U');
  EXPECT_FALSE(result_.hasOptionBin) << "no feeder of the printer is an option bin";
  EXPECT_TRUE(result_.managementProtocolSupported);
  EXPECT_EQ(info_.hddSupported, 0) << "the printer reports that it has no hard disk";
  ASSERT_TRUE(media_);
  const std::string document(media_->begin(), media_->end());
  EXPECT_EQ(document.rfind("<?xml", 0), 0u) << document;
  EXPECT_NE(document.find("GetCapability"), std::string::npos);
  EXPECT_NE(document.find("servicetype=\"media\""), std::string::npos);

  // Both requests reached the printer: the media one with its format, the
  // device one without.
  auto mediaRequest = printer_->waitFor("op=GetCapability service=media format=pop_header");
  EXPECT_TRUE(mediaRequest.ok()) << mediaRequest.message();
  auto deviceRequest = printer_->waitFor("op=GetCapability service=device");
  ASSERT_TRUE(deviceRequest.ok()) << deviceRequest.message();
  EXPECT_EQ(deviceRequest->find("format="), std::string::npos) << *deviceRequest;
}

TEST_F(QueryAgainstSimulatedPrinter, AnIdentityOnlyQueryTakesTheSerialNumberAlone) {
  info_.hddSupported = 0;
  const std::string uri = printer_->deviceURI("usb");
  queuesetup::AutoSetupQueryDevice(uri.c_str(), &result_, 611, &info_, &media_, false, true, true);
  EXPECT_EQ(result_.serialNumber, printer_->serial());
  EXPECT_FALSE(result_.destinationKnown);
  EXPECT_FALSE(result_.headRegionKnown);
  EXPECT_FALSE(result_.managementProtocolSupported);
  EXPECT_TRUE(result_.hasOptionBin) << "not asked: the initial value";
  EXPECT_FALSE(media_);
}

}  // namespace
