// The utility-connection test against a real queue: a local queue answers
// YES whatever its scheme.
#include <gtest/gtest.h>

#include "dialogshell/shell_helpers.h"
#include "platform/core/system.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"

namespace {

class ConnectionWithQueue : public suitetest::PrivateCupsdTest {
 protected:
  suitetest::TempRoot root_;
};

// The lpd and ipp URIs carry the test, since "smb" would be accepted for a remote queue too.
TEST_F(ConnectionWithQueue, LocalQueueSupportsTheUtilityOverAnyScheme) {
  const std::filesystem::path fixtures = DIALOGSHELL_FIXTURE_PPD_DIR;
  ASSERT_TRUE(cupsd_->addQueue("local", fixtures / "kelvo-klv-p1000.ppd",
                               "ipp://printer.invalid/ipp/print"));
  const auto printer = platform::DialogPrinter::forQueue("local");
  // A remote flag that cannot be read also answers YES, so it is checked first that the flag is
  // readable.
  ASSERT_TRUE(printer->isRemote().ok());
  for (const platform::OSVersion version :
       {platform::OSVersion{10, 4, 11}, platform::OSVersion{}}) {
    platform::setOSVersion(version);
    for (const char* uri : {"ipp://printer.invalid/ipp/print", "lpd://host/q", "smb://s/q"}) {
      EXPECT_TRUE(IsConnectionSupportedCFFUtilityApp(uri, printer.get())) << uri;
    }
  }
  // Reached even after a failed EXPECT_TRUE, which does not leave the function, so the emulated
  // version does not leak into later tests.
  platform::resetOSVersion();
}

}  // namespace
