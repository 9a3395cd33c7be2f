// The printer manager's queries: head regions, cartridge types and the
// media-resource getters with their developer overrides.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <gtest/gtest.h>
#include <platform/core/paths.h>
#include <suitetest/fixture_files.h>
#include <suitetest/temp_root.h>

#include <atomic>
#include <filesystem>

namespace devicelink {
namespace {

TEST(HeadRegionTest, CodesGiveTheirNamesAndNumbers) {
  struct Case {
    std::uint32_t code;
    const char* name;
    std::uint32_t number;
  };
  for (const Case& c :
       {Case{0, "ZEPUtilityHRI_DF", 0}, Case{0x30, "ZEPUtilityHRIID_Unknown", 0},
        Case{0x46, "ZEPUtilityHRIID_RGXT2", 15}, Case{0x3143, "ZEPUtilityHRIID_NoASIACN", 28},
        Case{0x4555, "ZEPUtilityHRI_EU", 12}, Case{0x4A50, "ZEPUtilityHRI_JP", 3},
        Case{0x50414D, "ZEPUtilityHRI_PAM", 9}, Case{0x5858, "ZEPUtilityHRI_UK", 0}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(headRegionName(c.code), c.name);
    EXPECT_EQ(headRegionNumber(c.code, {}), c.number);
  }
}

TEST(HeadRegionTest, AsiasNumberDependsOnWhetherChinaIsSupported) {
  EXPECT_EQ(headRegionName(0x415349), "ZEPUtilityHRI_ASI");
  EXPECT_EQ(headRegionNumber(0x415349, {0x43484E}), 7u);
  EXPECT_EQ(headRegionNumber(0x415349, {}), 10u);
  EXPECT_EQ(headRegionNumber(0x415349, {0x4555}), 10u);
}

TEST(CartridgeTypeTest, TypesGiveTheirNames) {
  EXPECT_EQ(cartridgeTypeName(-2), "ZEPUtilityCartridgeUK");
  EXPECT_EQ(cartridgeTypeName(-1), "ZEPUtilityCartridgeNO");
  EXPECT_EQ(cartridgeTypeName(4), "ZEPUtilityCartridgeBK_CL");
  EXPECT_EQ(cartridgeTypeName(7), "ZEPUtilityCartridgeUK");
}

// Developer overrides in the user's own developer-aids folder replace what
// the printer sent.
TEST(ResourceGetterTest, OverrideFilesReplaceThePrintersData) {
  suitetest::TempRoot root;
  const auto folder = platform::resolvePath("~/Library/Caches/Kelvo/QKPrinter/MagicWords/");
  std::filesystem::create_directories(folder);
  auto manager =
      VQPrinterManager::initWithModelID(611, "not a uri", kJobTypePrinterController, "", false);
  EXPECT_EQ(manager->popHeader(), std::nullopt);
  EXPECT_EQ(manager->hostMediaInfo(), platform::Dictionary{});

  suitetest::writeTextFile(folder / "Dummy_PopHeader", "pop");
  suitetest::writeTextFile(folder / "Dummy_MDX", "mdx");
  suitetest::writeTextFile(folder / "Dummy_MDN", "mdn");
  EXPECT_EQ(manager->popHeader(), (platform::Data{'p', 'o', 'p'}));
  EXPECT_EQ(manager->hostMediaInfo().get("ZEPUtilityHostMediaInfo"),
            platform::Value(platform::Data{'m', 'd', 'x'}));
  const platform::Dictionary names = manager->hostMediaName();
  EXPECT_EQ(names.get("ZEPUtilityHostMediaName"), platform::Value(platform::Data{'m', 'd', 'n'}));
  EXPECT_FALSE(names.contains("ZEPUtilityHostMediaInfo"));
  // Without a request the profile override names no profile.
  suitetest::writeTextFile(folder / "Dummy_ICC", "icc");
  EXPECT_EQ(manager->iccProfile(),
            (platform::Dictionary{{"ZEPUtilityICCProfile", platform::Dictionary{}}}));
}

// A profile request names the profiles; the getter answers with the
// request's paper types and what the printer sent, or with the override file
// under every requested name (also those the printer did not send). The
// request runs on a command-filter manager, whose worker runs on the
// caller's thread; its cancel flag is up, so the printer is never reached.
TEST(ResourceGetterTest, TheProfileOverrideAnswersEveryRequestedName) {
  suitetest::TempRoot root;
  const auto folder = platform::resolvePath("~/Library/Caches/Kelvo/QKPrinter/MagicWords/");
  std::filesystem::create_directories(folder);
  auto manager = VQPrinterManager::initWithModelID(352, "usb://Kelvo/KLV-L6200?serial=NONE",
                                                   kJobTypeCommandFilter, "", false);
  ASSERT_TRUE(manager->isUsable());
  const std::atomic<std::int32_t> cancelled{1};
  manager->setCancelFlag(&cancelled);
  manager->updateICCProfile({{ZEPUtilityPaperType, "glossy"},
                             {ZEPUtilityCustomPaperType, "C-12"},
                             {"ZEPUtilityICCProfileName", platform::Array{"a.icc", "b.icc"}}});
  EXPECT_EQ(manager->iccProfile(),
            (platform::Dictionary{{ZEPUtilityPaperType, "glossy"},
                                  {ZEPUtilityCustomPaperType, "C-12"},
                                  {"ZEPUtilityICCProfile", platform::Dictionary{}}}));

  suitetest::writeTextFile(folder / "Dummy_ICC", "icc");
  const platform::Data icc{'i', 'c', 'c'};
  EXPECT_EQ(manager->iccProfile(),
            (platform::Dictionary{
                {ZEPUtilityPaperType, "glossy"},
                {ZEPUtilityCustomPaperType, "C-12"},
                {"ZEPUtilityICCProfile", platform::Dictionary{{"a.icc", icc}, {"b.icc", icc}}}}));
  // The override is read at each call: without the file the getter is back
  // to the printer's data.
  std::filesystem::remove(folder / "Dummy_ICC");
  EXPECT_EQ(manager->iccProfile().get("ZEPUtilityICCProfile"),
            platform::Value(platform::Dictionary{}));
}

}  // namespace
}  // namespace devicelink
