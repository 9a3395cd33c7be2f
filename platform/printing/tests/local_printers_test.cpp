// A bare PPD opened by the print dialog host is a process-local printer:
// an ID no queue can have, through which its PPD file is found.
#include <gtest/gtest.h>

#include "platform/printing/dialog_host.h"
#include "platform/printing/local_printers.h"
#include "platform/printing/printers.h"

namespace {

const std::filesystem::path kFixture =
    std::filesystem::path(PLATFORM_PRINTING_FIXTURE_PPD_DIR) / "kelvo-klv-l6200.ppd";

TEST(LocalPrinter, HasAnIDNoQueueCanTakeAndItsPPDIsTheFile) {
  auto host = platform::PrintDialogHost::openLocalPPDFile(kFixture);
  ASSERT_TRUE(host.ok()) << host.message();
  const auto printer = (*host)->PMPrinter();
  ASSERT_TRUE(printer->printerID().has_value());
  const std::string id = *printer->printerID();
  EXPECT_EQ(id, "#kelvo-klv-l6200.ppd");
  EXPECT_FALSE(platform::isValidPrinterID(id));
  auto path = platform::copyPrinterPPDPath(id);
  ASSERT_TRUE(path.ok()) << path.message();
  EXPECT_EQ(*path, std::filesystem::absolute(kFixture).lexically_normal());
  // Nothing of it goes to a scheduler.
  EXPECT_FALSE(printer->copyDeviceURI().ok());
  EXPECT_FALSE(printer->isRemote().ok());
  EXPECT_EQ((*host)->printSession()->destinationType(), platform::kPMDestinationPrinter);
  EXPECT_EQ((*host)->printSession()->currentPrinter(), nullptr);
}

TEST(LocalPrinter, FilesOfTheSameNameGetTheirOwnIDs) {
  const std::string first = platform::registerLocalPrinter("/a/x.ppd");
  EXPECT_EQ(platform::registerLocalPrinter("/a/x.ppd"), first);
  const std::string second = platform::registerLocalPrinter("/b/x.ppd");
  EXPECT_EQ(first, "#x.ppd");
  EXPECT_EQ(second, "#x.ppd 2");
  EXPECT_EQ(platform::localPrinterPPDPath(second), std::filesystem::path("/b/x.ppd"));
  EXPECT_EQ(platform::localPrinterPPDPath("x.ppd"), std::nullopt);
  EXPECT_EQ(platform::localPrinterPPDPath("#unknown.ppd"), std::nullopt);
}

}  // namespace
