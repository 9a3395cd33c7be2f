/*
 * Opens a bundle folder and sets it as the main bundle, which is state shared by the whole
 * process. A ScratchBundle first writes its files and then replaces the main bundle. Its
 * destructor puts back the installed bundle, not the one set before, so an outer scratch bundle is
 * no longer current after a nested one ends.
 */
#include "test_bundle.h"

#include <gtest/gtest.h>

#include "platform/core/bundle.h"
#include "platform/core/plist.h"
#include "suitetest/fixture_files.h"

namespace caretakertest {

void useInstalledBundle() {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  ASSERT_TRUE(bundle) << CARETAKER_BUNDLE_DIR;
  platform::Bundle::setMainBundle(*bundle);
}

ScratchBundle::ScratchBundle(const std::map<std::string, std::string>& files) {
  const auto contents = root_.path() / "Scratch.app" / "Contents";
  suitetest::writeTextFile(
      contents / "Info.plist",
      plistText(platform::Dictionary{{"CFBundleIdentifier", "org.kelvo.test.scratch"},
                                     {"CFBundleDevelopmentRegion", "English"}}));
  for (const auto& [name, text] : files) suitetest::writeTextFile(contents / "Resources" / name, text);
  auto bundle = platform::Bundle::open(root_.path() / "Scratch.app");
  // A constructor cannot use the fatal ASSERT macros, so the failure is recorded here and the
  // dereference guarded separately.
  EXPECT_TRUE(bundle);
  if (bundle) platform::Bundle::setMainBundle(*bundle);
}

ScratchBundle::~ScratchBundle() { useInstalledBundle(); }

std::string plistText(const platform::Value& value) {
  auto data = platform::serializePropertyList(value, platform::PlistFormat::Xml);
  EXPECT_TRUE(data);
  return data ? std::string(data->begin(), data->end()) : std::string();
}

}  // namespace caretakertest
