// The back-end choice rule shared by the factories.
#include "accessors/backend_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "accessors/common_accessor_factory.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace {

using accessors::Backend;

// The name becomes the suffix of the generated test name, so it must be unique and use only
// characters that are valid there.
struct ModuleTypeCase {
  const char* name;
  const char* attributeLine;  // nullptr: no attribute at all
  Backend expected;
};

class BackendChoiceTest : public ::testing::TestWithParam<ModuleTypeCase> {};

// Writes a small PPD in which only the attribute line differs between cases, so the result depends
// on that line alone. The caller must check the returned file before using it.
platform::ppd::File writePPD(const std::filesystem::path& path, const char* attributeLine) {
  std::string text =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KLVQ352.PPD\"\n"
      "*Manufacturer: \"Kelvo\"\n*Product: \"(KLV-L6200)\"\n*ModelName: \"Kelvo KLV-L6200\"\n"
      "*ShortNickName: \"KLV-L6200\"\n*NickName: \"Kelvo KLV-L6200\"\n";
  // The test matters because building a std::string from a null pointer is undefined.
  if (attributeLine != nullptr) text += std::string(attributeLine) + "\n";
  suitetest::writeTextFile(path, text);
  return platform::ppd::open(path.c_str());
}

TEST_P(BackendChoiceTest, ModuleTypeAttributeSelectsTheBackEnd) {
  // Declared before the PPD, so the file handle is released before the directory object is
  // destroyed.
  suitetest::TempRoot root;
  const ModuleTypeCase& c = GetParam();
  platform::ppd::File ppd = writePPD(root.path() / "queue.ppd", c.attributeLine);
  ASSERT_TRUE(ppd);
  EXPECT_EQ(accessors::backendForPPD(ppd.get()), c.expected);
}

// The number is read as a whole: 2, quoted "2" and "2x" select the media database, but 20 does not
// although it begins with the same digit. A missing or empty value falls back to the command
// tables.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackendChoiceTest,
    ::testing::Values(
        ModuleTypeCase{"absent", nullptr, Backend::CommandTables},
        ModuleTypeCase{"one", "*KLVQParamModuleType: 1", Backend::CommandTables},
        ModuleTypeCase{"seven", "*KLVQParamModuleType: 7", Backend::CommandTables},
        ModuleTypeCase{"empty", "*KLVQParamModuleType: \"\"", Backend::CommandTables},
        ModuleTypeCase{"two", "*KLVQParamModuleType: 2", Backend::MediaDatabase},
        ModuleTypeCase{"twoQuoted", "*KLVQParamModuleType: \"2\"", Backend::MediaDatabase},
        ModuleTypeCase{"leadingDigits", "*KLVQParamModuleType: \"2x\"", Backend::MediaDatabase},
        ModuleTypeCase{"twenty", "*KLVQParamModuleType: 20", Backend::CommandTables}),
    [](const auto& info) { return std::string(info.param.name); });

// A file list selects the media database although its path does not exist, so the choice does not
// depend on opening the file. A null PPD or list gives the command tables.
TEST(BackendChoice, NoPPDAndFileListsFollowTheRule) {
  EXPECT_EQ(accessors::backendForPPD(nullptr), Backend::CommandTables);
  const char* files[] = {"/nowhere/pop-header.pop"};
  EXPECT_EQ(accessors::backendForFiles(files), Backend::MediaDatabase);
  EXPECT_EQ(accessors::backendForFiles(nullptr), Backend::CommandTables);
}

// A back end whose Initialize fails gives no accessor (here: a media-database
// file list whose only file does not exist).
TEST(CommonAccessorFactory, FailedInitializeGivesNoAccessor) {
  const char* files[] = {"/nowhere/pop-header.pop"};
  EXPECT_EQ(CommonAccessorFactory::newInstance(611, files, 1), nullptr);
}

}  // namespace
