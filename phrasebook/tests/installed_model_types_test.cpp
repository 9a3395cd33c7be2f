// The installed model-type databases: binary property lists, current with
// their readable XML sources, and none without a source.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "phrasebook_test_support.h"
#include "platform/core/file_io.h"
#include "platform/core/plist.h"

namespace {

using namespace phrasebooktest;

std::set<std::string> plistNamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".plist") names.insert(entry.path().filename().string());
  return names;
}

TEST(InstalledModelTypes, AreTheirSourcesInBinaryForm) {
  const std::filesystem::path sources = PHRASEBOOK_MODELTYPES_SOURCES;
  const std::filesystem::path resources = kInstalledData / kFrameworkPart / "Contents/Resources";
  const std::set<std::string> names = plistNamesIn(sources);
  ASSERT_TRUE(names.contains("0.plist"));  // the generic database every model falls back on
  // A database put into the install folder by hand would be left out of the
  // sources and so of every later rebuild.
  EXPECT_EQ(plistNamesIn(resources), names);
  for (const std::string& name : names) {
    auto source = platform::readPropertyListFile(sources / name);
    ASSERT_TRUE(source.ok()) << source.message();
    auto installed = platform::readFile(resources / name, platform::kMaxPropertyListFileBytes);
    ASSERT_TRUE(installed.ok()) << installed.message();
    EXPECT_EQ(platform::propertyListFormatOf(*installed), platform::PlistFormat::Binary) << name;
    auto expected = platform::serializePropertyList(*source, platform::PlistFormat::Binary);
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(*installed, *expected) << name << " is out of date: build modeltypes-data";
  }
}

}  // namespace
