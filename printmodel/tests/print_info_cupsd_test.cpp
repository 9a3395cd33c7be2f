// Printer information of a real queue: the device URI and queue name come
// from the scheduler, the PPD's own URI only when the scheduler cannot answer.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "suitetest/ppd_variants.h"
#include "printmodel/print_info.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"

namespace {

class PrintInfoQueue : public suitetest::PrivateCupsdTest {
 protected:
  suitetest::TempRoot root_;
};

TEST_F(PrintInfoQueue, DeviceURIAndQueueNameFromTheScheduler) {
  ASSERT_TRUE(cupsd_->addQueue("klv_p1000",
                               suitetest::ppdFixtureDirectory() / "kelvo-klv-p1000.ppd",
                               "ipps://printer.invalid/ipp/print"));
  auto opened = platform::PrintDialogHost::openQueue("klv_p1000");
  ASSERT_TRUE(opened.ok()) << opened.message();
  const std::shared_ptr<platform::PrintDialogHost> host = std::move(opened).value();
  const auto info = ZEPCupsPrintInfo2::initWithCallback(host);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->queueName(), "klv_p1000");
  EXPECT_EQ(info->deviceURI(), "ipps://printer.invalid/ipp/print");
  EXPECT_EQ(info->modelID(), printmodel::Number(462));

  ASSERT_TRUE(cupsd_->stop());  // the scheduler is gone: the PPD's own URI
  EXPECT_EQ(info->deviceURI(), "usb://Kelvo/KLV-P1000?serial=PA0042");
  EXPECT_EQ(info->queueName(), "klv_p1000");
}

}  // namespace
