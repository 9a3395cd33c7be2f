// Paths of the per-model database and ICC profile bundles.
#include "printercore/resource_paths.h"

#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "printercore/cstring.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

class ResourcePaths : public ::testing::Test {
 protected:
  // An install folder whose own name holds a hyphen and a space: only the
  // bundle's part of a path loses them.
  suitetest::TempRoot root_;
  std::filesystem::path install_ = root_.makeDirectory("kelvo-install dir");
  printercoretest::ScopedEnvironment installDir_{platform::kInstallDirEnvironmentVariable,
                                                 install_.string()};
  // The expected paths start from the install folder as it is, with its hyphen and space, so a
  // function that strips the whole path fails the comparison.
  std::string database_ = (install_ / "QKPrinter/Resources/Database").string();
  std::string profiles_ = (install_ / "QKPrinter/Resources/ICCProfiles").string();
};

// Takes ownership of the returned string and frees it after copying. Null becomes "(none)", which
// differs from any path expected here and can be compared like the rest.
std::string owned(char* path) {
  printercore::OwnedCString holder(path);
  return holder ? std::string(holder.get()) : std::string("(none)");
}

TEST_F(ResourcePaths, BundlesAreNamedByTheModelWithoutSpacesAndHyphens) {
  // Without a version the bundle gets the ZEP prefix. With one it loses the prefix and moves into
  // a folder named by the version, whose hyphen is removed and whose dot stays: "2.1-b" becomes
  // "2.1b".
  EXPECT_EQ(VQUtilsCreateNameTblPath("KLV-T1000 Pro", std::nullopt),
            database_ + "/ZEPKLVT1000Pro.db/Contents/Resources");
  EXPECT_EQ(VQUtilsCreateNameTblPath("KLV-T1000 Pro", "2.1-b"),
            database_ + "/2.1b/KLVT1000Pro.db/Contents/Resources");
  EXPECT_EQ(VQUtilsCreateDBGroupTblPathWithDeviceID("KLV-P1000"),
            database_ + "/ZEPKLVP1000.dbgrp/Contents/Resources");
  EXPECT_EQ(VQUtilsCreateICCProfilePathWithDeviceID("KLV-T1000 Pro"),
            profiles_ + "/KLVT1000Pro.kelvoicc");

  struct Case {
    const char* what;
    std::string path;
    std::string expected;
  };
  // IDs carry the model number plus an offset. 10650 is model 650 with 10000 added and gives the
  // same unified bundle as 650; 20462 is 462 with 20000 added and selects the "_unif" profiles.
  // Exactly 20000 leaves no known model. For an unknown model the group table gives no path, while
  // the unified table and the profiles fall back to their plain folder.
  const Case cases[] = {
      {"group by model", owned(VQUtilsCreateDBGroupTblPathWithModelID(650)),
       database_ + "/ZEPKLVT1000Pro.dbgrp/Contents/Resources"},
      {"group of unknown model", owned(VQUtilsCreateDBGroupTblPathWithModelID(664)), "(none)"},
      {"unified by model", owned(VQUtilsCreateNameTblPathWithDBGroupID(650)),
       database_ + "/ZEPKLVT1000Pro.unifdb/Contents/Resources"},
      {"unified by group", owned(VQUtilsCreateNameTblPathWithDBGroupID(10650)),
       database_ + "/ZEPKLVT1000Pro.unifdb/Contents/Resources"},
      {"unified of unknown model", owned(VQUtilsCreateNameTblPathWithDBGroupID(10664)), database_},
      {"profiles by model", owned(VQUtilsCreateICCProfilePathWithProfileGroupID(462)),
       profiles_ + "/KLVP1000.kelvoicc/Contents/Resources"},
      {"profiles at the boundary", owned(VQUtilsCreateICCProfilePathWithProfileGroupID(20000)),
       profiles_},
      {"unified profiles", owned(VQUtilsCreateICCProfilePathWithProfileGroupID(20462)),
       profiles_ + "/KLVP1000_unif.kelvoicc/Contents/Resources"},
      {"profiles of unknown model", owned(VQUtilsCreateICCProfilePathWithProfileGroupID(20664)),
       profiles_},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, c.expected) << c.what;
}

TEST_F(ResourcePaths, NamesThatWouldLeaveTheFolderGiveNone) {
  // Both the model name and the version are held to this rule. An empty version is refused, unlike
  // an omitted one, which selects the path without a version. "a..b" is refused too, although it
  // has no slash.
  for (const char* bad : {"", "..", "a/b", "../../etc", "x\ny", "a..b"}) {
    EXPECT_EQ(VQUtilsCreateNameTblPath(bad, std::nullopt), std::nullopt) << bad;
    EXPECT_EQ(VQUtilsCreateNameTblPath("KLV-P1000", std::string_view(bad)), std::nullopt) << bad;
    EXPECT_EQ(VQUtilsCreateDBGroupTblPathWithDeviceID(bad), std::nullopt) << bad;
    EXPECT_EQ(VQUtilsCreateICCProfilePathWithDeviceID(bad), std::nullopt) << bad;
  }
}

}  // namespace
