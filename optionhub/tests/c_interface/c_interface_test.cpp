// The C interface from a C compiler's side: its codes are the platform's
// own, the records and function types compile as C (c_header_codes.c), and
// the shared library exports exactly the six functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printing/pm_status.h"
#include "platform/printing/print_settings_values.h"
#include "suitetest/process.h"

extern "C" {
int cInterfaceFunctionsPresent(void);
// Declared by hand to match the definitions in c_header_codes.c. With C linkage the linker
// compares names only, so a changed parameter or return type there must be repeated here.
size_t cInterfaceStatusCodes(int32_t* codes, size_t capacity);
}

namespace {

TEST(CInterface, CodesAreThePlatformsOwn) {
  std::vector<int32_t> fromC(16);
  // The C side returns its full number of codes, whatever the capacity, so the 16 slots shrink to
  // the 11 it filled. With more than 16 codes, resize would pad with zeros and the comparison
  // would fail.
  fromC.resize(cInterfaceStatusCodes(fromC.data(), fromC.size()));
  // Compared by position: a code added to the C array needs its counterpart at the same place
  // here.
  const std::vector<int32_t> platform = {platform::kPMNoError,
                                         platform::kPMInvalidParameter,
                                         platform::kPMKeyNotFound,
                                         platform::kPMGeneralError,
                                         platform::kPMInvalidPageFormat,
                                         platform::kPMValueOutOfRange,
                                         platform::kPMInvalidPrintSession,
                                         platform::kPMInvalidPrinter,
                                         platform::kPMDuplexNone,
                                         platform::kPMDuplexNoTumble,
                                         platform::kPMDuplexTumble};
  EXPECT_EQ(fromC, platform);
  EXPECT_EQ(cInterfaceFunctionsPresent(), 1);
}

// Both libraries, the newer and the older interface's.
TEST(CInterface, LibraryExportsExactlyTheSixFunctions) {
  for (const char* library : {OPTIONHUB2_LIBRARY, OPTIONHUB_LIBRARY}) {
    // The dynamic table holds what other programs can link to; --defined-only drops the symbols
    // the library itself imports.
    const auto listed =
        suitetest::runProcess({"nm", "-D", "--defined-only", "--format=just-symbols", library});
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    std::vector<std::string> symbols;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) symbols.push_back(line);
    }
    // The expected names are in byte order, so a new export must be inserted at its sorted place.
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols,
              (std::vector<std::string>{"QKDeviceMode", "QKDeviceModeEnablePDE",
                                        "QKDeviceModeIsSupported", "QKDeviceModeIsSupportedEx",
                                        "QKDeviceModeMac", "QKDeviceModeTerminate"}))
        << library;
  }
}

}  // namespace
