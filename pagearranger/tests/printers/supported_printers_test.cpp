// The supported-model table and the answers it gives without a scheduler:
// its counts per roll class, the widths before and from 10.10, the
// shortest prints and the system version code.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/core/system.h"

namespace {

using pagearranger::supportedPrinterTable;
using pagearranger::ZEPFLPrinterList;

// Sets the version for one scope and resets it at the end, so a case cannot leave its version
// behind for the next.
class SystemVersion {
 public:
  explicit SystemVersion(platform::OSVersion version) { platform::setOSVersion(version); }
  ~SystemVersion() { platform::resetOSVersion(); }
};

// Pins the table's contents by count. The four classes add up to the total: 18 + 14 + 14 + 8 = 54.
TEST(SupportedPrinterTable, HoldsFiftyFourModelsInFourRollClasses) {
  std::map<std::string, int> perLaterWidth;
  int withOlderWidth = 0;
  int fourInchPrints = 0;
  for (const auto& row : supportedPrinterTable()) {
    ++perLaterWidth[row.laterSystemWidth];
    // A null older width marks a model with no width before 10.10. With 38 filled in, 16 rows are
    // null.
    if (row.olderSystemWidth != nullptr) ++withOlderWidth;
    if (std::string(row.minimumHeight) == "288.00") ++fourInchPrints;
  }
  EXPECT_EQ(supportedPrinterTable().size(), 54u);
  // Comparing whole maps also fails when a row brings in a fifth width, which four separate checks
  // would miss.
  EXPECT_EQ(perLaterWidth, (std::map<std::string, int>{
                               {"1729.44", 18}, {"2599.38", 14}, {"3169.44", 14}, {"4320.00", 8}}));
  EXPECT_EQ(withOlderWidth, 38);
  EXPECT_EQ(fourInchPrints, 20);
}

TEST(SupportedPrinterTable, Holds650ButNot611Nor352Nor462) {
  EXPECT_TRUE(ZEPFLPrinterList::checkPrinterTypes({"Kelvo KLV-T1000 Pro"}));
  // Reads the rows directly, so the result depends on the table alone and not on queues that might
  // exist.
  for (const char* type : {"Kelvo KLV-S1000 Pro", "Kelvo KLV-L6200", "Kelvo KLV-P1000"}) {
    bool inTable = false;
    for (const auto& row : supportedPrinterTable()) inTable |= type == std::string(row.makeAndModel);
    EXPECT_FALSE(inTable) << type;
  }
}

// Widths of table rows, which never reach the scheduler. The rows: KLV-T4000
// Studio has no older-system width (24-inch class), KLV-T1700 is a 24-inch
// model, KLV-T1000 Pro a 44-inch, KLV-T1300 a 36-inch, KLV-T1200 a 60-inch.
TEST(SupportedPrinterTable, WidthsFollowTheSystemVersion) {
  struct Case {
    platform::OSVersion system;
    const char* type;
    double width;
  };
  // The Studio row shows what a null older width becomes: the call still returns true, but the
  // width is 0 on 10.9.5. The 36-inch and 60-inch models answer the same on both sides of 10.10.
  const Case cases[] = {
      {{10, 9, 5}, "Kelvo KLV-T4000 Studio", 0},     {{10, 10, 0}, "Kelvo KLV-T4000 Studio", 1729.44},
      {{10, 9, 5}, "Kelvo KLV-T1700", 1729.14},      {{10, 10, 0}, "Kelvo KLV-T1700", 1729.44},
      {{10, 9, 0}, "Kelvo KLV-T1000 Pro", 3169.14},  {{11, 0, 0}, "Kelvo KLV-T1000 Pro", 3169.44},
      {{10, 6, 8}, "Kelvo KLV-T1300", 2599.38},      {{10, 15, 0}, "Kelvo KLV-T1300", 2599.38},
      {{10, 9, 0}, "Kelvo KLV-T1200", 4320.00},      {{12, 1, 0}, "Kelvo KLV-T1200", 4320.00},
  };
  for (const auto& c : cases) {
    SystemVersion system(c.system);
    // Starting from -1 tells a width of 0 that was written apart from one that was never set.
    double width = -1;
    EXPECT_TRUE(ZEPFLPrinterList::widthMaxOnDevice(c.type, &width)) << c.type;
    EXPECT_DOUBLE_EQ(width, c.width) << c.type << " on " << c.system.toString();
  }
}

// Heights are in points, 72 to the inch: 288 / 72 = 4 and 576 / 72 = 8.
TEST(SupportedPrinterTable, ShortestPrintIsFourOrEightInches) {
  const std::pair<const char*, double> cases[] = {
      {"Kelvo KLV-T4000 Studio", 288.00}, {"Kelvo KLV-T1000 Pro", 576.00},
      {"Kelvo KLV-S4300", 288.00}};
  for (const auto& [type, height] : cases) {
    double heightMin = -1;
    EXPECT_TRUE(ZEPFLPrinterList::heightMinOnDevice(type, &heightMin));
    EXPECT_DOUBLE_EQ(heightMin, height) << type;
  }
}

// The major version keeps its decimal look, so 10 becomes the digits 10, while minor and patch
// take one hexadecimal digit each. 10.10.0 gives 0x10A0, which stays above the 0x1095 of 10.9.5,
// so codes compare in version order.
TEST(SystemVersionCode, PacksMajorMinorAndPatchInHexadecimalDigits) {
  const std::pair<platform::OSVersion, std::uint32_t> cases[] = {
      {{10, 9, 5}, 0x1095}, {{10, 10, 0}, 0x10A0}, {{10, 12, 0}, 0x10C0}, {{11, 0, 0}, 0x1100},
      {{12, 3, 1}, 0x1231}};
  for (const auto& [version, code] : cases) {
    SystemVersion system(version);
    EXPECT_EQ(ZEPFLPrinterList::osVersion(), code) << version.toString();
  }
}

}  // namespace
