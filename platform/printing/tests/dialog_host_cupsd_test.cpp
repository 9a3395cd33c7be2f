// The dialog host against a private scheduler: a queue's PPD, printer ID and
// device URI, and a bare PPD file that has no queue behind it.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "platform/printing/dialog_host.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(PLATFORM_PRINTING_FIXTURE_PPD_DIR);

class DialogHost : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("klv_p1000", kFixtures / "kelvo-klv-p1000.ppd",
                                 "ipps://printer.invalid/ipp/print"));
  }

  suitetest::TempRoot root_;
};

TEST_F(DialogHost, QueueGivesItsMarkedPPDAndTheSchedulersDeviceURI) {
  auto host = platform::PrintDialogHost::openQueue("klv_p1000");
  ASSERT_TRUE(host.ok()) << host.message();
  ppd_file_t* ppd = (*host)->ppdFile();
  ASSERT_NE(ppd, nullptr);
  EXPECT_EQ(ppd->model_number, 462);
  ppd_choice_t* marked = platform::ppd::findMarkedChoice(ppd, "PageSize");
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->choice, "na-letter");

  auto printer = (*host)->PMPrinter();
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->printerID(), "klv_p1000");
  auto uri = printer->copyDeviceURI();
  ASSERT_TRUE(uri.ok()) << uri.message();
  EXPECT_EQ(*uri, "ipps://printer.invalid/ipp/print");
  auto remote = printer->isRemote();
  ASSERT_TRUE(remote.ok()) << remote.message();
  EXPECT_FALSE(*remote);
  ASSERT_NE((*host)->printSettings(), nullptr);

  // The printer is asked on every call: a device changed by lpadmin shows at once,
  // and a queue that went away makes the read fail instead of answering stale data.
  ASSERT_TRUE(cupsd_->addQueue("klv_p1000", kFixtures / "kelvo-klv-p1000.ppd",
                               "ipp://other.invalid/ipp/print"));
  EXPECT_EQ(*printer->copyDeviceURI(), "ipp://other.invalid/ipp/print");
  ipp_t* remove = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
  ippAddString(remove, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               "ipp://localhost/printers/klv_p1000");
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, remove, "/admin/"));
  ASSERT_EQ(cupsLastError(), IPP_STATUS_OK) << cupsLastErrorString();
  EXPECT_FALSE(printer->copyDeviceURI().ok());
  EXPECT_FALSE(printer->isRemote().ok());
}

TEST_F(DialogHost, UnknownQueueDoesNotOpen) {
  EXPECT_FALSE(platform::PrintDialogHost::openQueue("no_such_queue").ok());
}

TEST(DialogHostBarePPD, HasNoIDNoDeviceURIAndNoRemoteFlag) {
  auto host = platform::PrintDialogHost::openPPDFile(kFixtures / "kelvo-klv-t1000-pro.ppd");
  ASSERT_TRUE(host.ok()) << host.message();
  EXPECT_EQ((*host)->ppdFile()->model_number, 650);
  auto printer = (*host)->PMPrinter();
  EXPECT_FALSE(printer->printerID().has_value());
  EXPECT_EQ(printer->ppdPath(), kFixtures / "kelvo-klv-t1000-pro.ppd");
  EXPECT_FALSE(printer->copyDeviceURI().ok());
  EXPECT_FALSE(printer->isRemote().ok());

  EXPECT_FALSE(platform::PrintDialogHost::openPPDFile(kFixtures / "missing.ppd").ok());
}

}  // namespace
