// The driver's-own test and attribute readers on the fixture PPDs.
#include <gtest/gtest.h>

#include "printercore/ppd.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using printercoretest::fixturePPD;

// Checks how a PPD is recognised as the driver's own, how single attributes are read by keyword,
// and that unusable files do not open. The first test writes small PPDs into a temporary folder,
// each with a different PCFileName, and then tries the fixtures. The attribute readers return true
// or false and hand the value back through a pointer, or answer with the bool alone.
TEST(DriverOwnPPD, IsDecidedByThePCFileName) {
  suitetest::TempRoot root;
  struct Case {
    const char* pcFileName;  // null: no PCFileName line
    bool own;
  };
  // Only a name that begins with "KLVQ" in capitals counts as own: lower case fails, and so does
  // "XKLVQ.PPD", where the letters come later. A PPD with no PCFileName line also counts as own.
  const Case cases[] = {
      {"KLVQ650.ppd", true},  {"KLVQ", true},       {"klvq650.ppd", false},
      {"GENKLV1.PPD", false}, {"XKLVQ.PPD", false}, {nullptr, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string line =
        c.pcFileName ? "*PCFileName: \"" + std::string(c.pcFileName) + "\"\n" : "";
    auto ppd = printercoretest::openPPDText(root.path(), "p" + std::to_string(n++) + ".ppd",
                                            printercoretest::minimalPPD(line));
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(VQUtilsIsCUPSPPD(ppd.get()), c.own) << (c.pcFileName ? c.pcFileName : "(none)");
  }
  // A null PPD gets the same answer as one without the line, so true does not prove that a PPD was
  // opened.
  EXPECT_TRUE(VQUtilsIsCUPSPPD(nullptr));

  // The opened PPD is a temporary that lives until the end of the full expression, so the pointer
  // from get() stays valid during the call but must not be kept.
  EXPECT_TRUE(VQUtilsIsCUPSPPD(
      platform::ppd::open(fixturePPD(printercoretest::kMediaDatabasePPD).c_str()).get()));
  EXPECT_TRUE(VQUtilsIsCUPSPPD(
      platform::ppd::open(fixturePPD(printercoretest::kCommandTablePPD).c_str()).get()));
  EXPECT_FALSE(VQUtilsIsCUPSPPD(
      platform::ppd::open(fixturePPD(printercoretest::kForeignPPD).c_str()).get()));
}

TEST(PPDAttributes, AreReadByKeyword) {
  auto ppd = platform::ppd::open(fixturePPD(printercoretest::kMediaDatabasePPD).c_str());
  ASSERT_NE(ppd, nullptr);

  long number = 0;
  EXPECT_TRUE(VQUtilsGetLongValueSettingsWithPPD(ppd.get(), "KLVQTableID", &number));
  EXPECT_EQ(number, 10650);
  EXPECT_TRUE(VQUtilsGetLongValueSettingsWithPPD(ppd.get(), "KLVQParamModuleType", &number));
  EXPECT_EQ(number, 2);
  // A missing keyword must leave the caller's number alone, so a default set beforehand survives.
  number = 77;
  EXPECT_FALSE(VQUtilsGetLongValueSettingsWithPPD(ppd.get(), "KLVQNoSuchKeyword", &number));
  EXPECT_EQ(number, 77);

  const char* text = nullptr;
  EXPECT_TRUE(VQUtilsGetCharPtrValueSettingsWithPPD(ppd.get(), "KLVQConvName", &text));
  EXPECT_STREQ(text, "KLVT1000");
  EXPECT_FALSE(VQUtilsGetCharPtrValueSettingsWithPPD(nullptr, "KLVQConvName", &text));
  EXPECT_FALSE(VQUtilsGetCharPtrValueSettingsWithPPD(ppd.get(), nullptr, &text));

  EXPECT_TRUE(VQUtilsGetCharValueSettingsWithPPD(ppd.get(), "KLVQDeviceURI"));
  EXPECT_FALSE(VQUtilsGetCharValueSettingsWithPPD(ppd.get(), "KLVQNoSuchKeyword"));
  auto commandTable = platform::ppd::open(fixturePPD(printercoretest::kCommandTablePPD).c_str());
  EXPECT_FALSE(VQUtilsGetCharValueSettingsWithPPD(commandTable.get(), "KLVQConvName"));  // ""
}

TEST(PPDFiles, MissingOrMalformedPPDsDoNotOpen) {
  suitetest::TempRoot root;
  EXPECT_EQ(platform::ppd::open((root.path() / "missing.ppd").c_str()), nullptr);
  EXPECT_EQ(printercoretest::openPPDText(root.path(), "junk.ppd", "not a PPD at all\n"), nullptr);
  EXPECT_EQ(platform::ppd::open(nullptr), nullptr);
}

}  // namespace
