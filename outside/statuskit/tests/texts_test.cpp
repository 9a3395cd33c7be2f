// Reason and marker texts per localization, from the installed texts file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "statuskit/Statuskit.h"

namespace statuskit {
namespace {

// Gives an empty string when no texts are loaded or no entry matches, so a comparison with a real
// text fails instead of crashing. Entries that lack either key, or hold something other than text
// there, are passed over.
std::string markerText(const Statuskit& kit, std::string_view name) {
  const platform::Value set = kit.inkMarkerNameSet();
  if (set.asArray() == nullptr) return {};
  for (const platform::Value& entry : *set.asArray()) {
    const platform::Dictionary* d = entry.asDictionary();
    const platform::Value* n = d != nullptr ? d->find(kKelvoVQMarkerName) : nullptr;
    const platform::Value* t = d != nullptr ? d->find(kKelvoVQMarkerNameText) : nullptr;
    if (n != nullptr && t != nullptr && n->isString() && *n->asString() == name && t->isString())
      return *t->asString();
  }
  return {};
}

TEST(StatuskitTexts, ByLocalizationWithEnglishForTheOthers) {
  ::setenv("KELVO_INSTALL_DIR", STATUSKIT_INSTALL_DIR, 1);
  // The install directory is set before this kit's first lookup, because the texts file is read
  // once and the result kept.
  auto kit = Statuskit::initWithModelID(611);
  EXPECT_TRUE(kit->printerStateReasonSet().isNull()) << "nothing before a load";
  kit->loadLocalizableStrings("German");
  EXPECT_EQ(markerText(*kit, "Yellow"), "Gelb");
  ASSERT_NE(kit->printerStateReasonSet().asArray(), nullptr);
  EXPECT_FALSE(kit->printerStateReasonSet().asArray()->empty());
  // Replaces the German texts loaded above, so "Yellow" cannot be a leftover from them.
  kit->loadLocalizableStrings("nb");  // no Norwegian texts: English
  EXPECT_EQ(markerText(*kit, "Yellow"), "Yellow");
  kit->unloadLocalizableStrings();
  EXPECT_TRUE(kit->inkMarkerNameSet().isNull());

  EXPECT_TRUE(kit->printerSupportsSpecificError(0));
  // This kit reads the file itself while the directory is still set, so false comes from the
  // model's list, not from missing texts.
  EXPECT_FALSE(Statuskit::initWithModelID(352)->printerSupportsSpecificError(0));
  ::unsetenv("KELVO_INSTALL_DIR");
}

// The installed texts are their readable source in binary form.
TEST(StatuskitTexts, AreInstalledAsTheirSourceInBinaryForm) {
  const auto source = platform::readPropertyListFile(STATUSKIT_TEXTS_SOURCE);
  ASSERT_TRUE(source.ok()) << source.message();
  const auto installed = platform::readFile(
      std::string(STATUSKIT_INSTALL_DIR) + "/QKPrinter/Resources/Statuskit/StatuskitTexts.plist",
      platform::kMaxPropertyListFileBytes);
  ASSERT_TRUE(installed.ok()) << installed.message();
  EXPECT_EQ(platform::propertyListFormatOf(*installed), platform::PlistFormat::Binary);
  // The source is serialized again and compared byte for byte with the installed file, so any
  // change to the source fails here until the data is rebuilt. This relies on equal values
  // serializing to equal bytes.
  const auto expected = platform::serializePropertyList(*source, platform::PlistFormat::Binary);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(*installed, *expected) << "out of date: build statuskit-texts-data";
}

}  // namespace
}  // namespace statuskit
