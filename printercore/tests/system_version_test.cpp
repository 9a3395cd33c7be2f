// Comparisons with the running (emulated) system version and with the
// version a PPD asks for.
#include <gtest/gtest.h>

#include "platform/core/system.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

// The emulated version is shared by the process. Resetting it in the destructor covers tests that
// stop at a failed assertion.
class SystemVersion : public ::testing::Test {
 protected:
  ~SystemVersion() override { platform::resetOSVersion(); }
};

TEST_F(SystemVersion, ComparesOnlyTheGivenParts) {
  struct Case {
    platform::OSVersion running;
    int major, minor, patch;
    int result;
  };
  // A part given as -1 is skipped, and 5 means that no part was left to compare. Otherwise 1 means
  // the running system is newer and -1 older. Parts compare as numbers, so 10.15 is above 10.5,
  // and the first difference decides: 11.0.0 is above 10.99.99.
  const Case cases[] = {
      {{10, 15, 0}, 10, 5, -1, 1},  {{10, 5, 8}, 10, 5, -1, 0},  {{10, 4, 11}, 10, 5, -1, -1},
      {{10, 15, 0}, -1, -1, -1, 5}, {{10, 6, 8}, 10, 6, 8, 0},   {{10, 6, 8}, 10, 6, 9, -1},
      {{10, 6, 8}, -1, -1, 7, 1},   {{11, 0, 0}, 10, 99, 99, 1},
  };
  for (const Case& c : cases) {
    platform::setOSVersion(c.running);
    EXPECT_EQ(ZEPUtilsCompareVersionWithGestaltVersion(c.major, c.minor, c.patch), c.result)
        << c.running.toString() << " vs " << c.major << "." << c.minor << "." << c.patch;
  }
  platform::setOSVersion({10, 7, 2});
  int major = 0, minor = 0, patch = 0;
  EXPECT_EQ(ZEPUtilsGetOSVersion(&major, &minor, &patch), 0);
  // Packs the three parts into one number: 100000 + 700 + 2.
  EXPECT_EQ(major * 10000 + minor * 100 + patch, 100702);
  EXPECT_EQ(ZEPUtilsGetGestaltVersion(&major, nullptr, &patch), kVQErrOSVersionUnreadable);
}

TEST_F(SystemVersion, ComparesWithTheVersionThePPDAsksFor) {
  suitetest::TempRoot root;
  struct Case {
    const char* value;  // null: no KLVQOSVer line
    int result;         // compared with 10.6.0
  };
  // The sign describes the PPD's version, so 10.15.0 against 10.6.0 gives 1. A leading "v" is
  // accepted, but anything other than three parts counts as unreadable and gives 5, as does a
  // missing line.
  const Case cases[] = {
      {"10.6.0", 0}, {"10.15.0", 1},  {"10.5.8", -1}, {"v10.6.0", 0},
      {"10.6", 5},   {"10.6.0.1", 5}, {nullptr, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string line = c.value ? "*KLVQOSVer: \"" + std::string(c.value) + "\"\n" : "";
    auto ppd = printercoretest::openPPDText(root.path(), "v" + std::to_string(n++) + ".ppd",
                                            printercoretest::minimalPPD(line));
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(ZEPUtilsCompareVersionWithPPD(10, 6, 0, ppd.get()), c.result)
        << (c.value ? c.value : "(none)");
  }
  EXPECT_EQ(ZEPUtilsCompareVersionWithPPD(10, 6, 0, nullptr), 5);
}

}  // namespace
