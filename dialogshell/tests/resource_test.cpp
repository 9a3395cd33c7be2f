// Per-model resource lists: the installed lists of the sample models, a
// model without a list, and lists that cannot be read.
#include "dialogshell/resource.h"

#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "suitetest/fixture_files.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

const std::filesystem::path kInstalled = DIALOGSHELL_INSTALL_DIR;
// Built from kInstalled, which must stay defined above it: constants in one source file are
// initialised in the order of their definitions.
const std::filesystem::path kExtension = kInstalled / "QKPrinter/PDEs/Dialogpane.bundle";

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function returning void. On failure the
// null bundle goes on to the caller, whose resource then has no list.
std::shared_ptr<const platform::Bundle> installedExtension() {
  auto bundle = platform::Bundle::open(kExtension);
  EXPECT_TRUE(bundle.ok()) << bundle.message();
  return bundle.ok() ? *bundle : nullptr;
}

// The expected keys show the order margin type, print mode, cartridge, with only the cartridge
// padded to two digits.
TEST(Resource, PrintModeKeyFormat) {
  EXPECT_EQ(dialogshell::printModeKey(0, 3, 12), "0312");
  EXPECT_EQ(dialogshell::printModeKey(1, 2, 5), "1205");
  EXPECT_EQ(dialogshell::printModeKey(-1, 2, 5), "-1205");  // as "%01d" prints it
}

// Each row goes through the real list of its model. For 611 with print mode 2, cartridge 1, margin
// 0 and media 51, the key is "0201" and the entry "51" below it holds quality 2 and pattern 2560.
TEST(Resource, SampleModelsMapPrintModesByMarginModeCartridgeAndMedia) {
  struct Case {
    int model, printMode, cartridge, marginType, mediaType;
    // Unset where the list has no entry for the combination, so the lookup must give null.
    std::optional<std::pair<int, int>> quality;  // PrintQuality, DitherPattern
  };
  const Case cases[] = {
      {352, 1, 0, 0, 0, {{5, 2560}}},   {352, 3, 0, 0, 50, {{15, 2595}}},
      {352, 2, 0, 1, 50, {{10, 2595}}}, {352, 2, 0, 1, 0, std::nullopt},  // no media
      {352, 5, 0, 0, 0, std::nullopt},                                    // no such print mode
      {611, 2, 0, 0, 50, {{3, 2595}}},  {611, 2, 1, 0, 51, {{2, 2560}}},
      {611, 3, 1, 0, 0, std::nullopt},  // no such cartridge key
  };
  const auto bundle = installedExtension();
  for (const auto& c : cases) {
    const auto resource = ZEPResource2::initWithPDEBundle(bundle, c.model);
    ASSERT_NE(resource, nullptr);
    const platform::Value entry =
        resource->printModeForIDs(c.printMode, c.cartridge, c.marginType, c.mediaType);
    if (!c.quality) {
      EXPECT_TRUE(entry.isNull()) << c.model << " " << c.printMode;
      continue;
    }
    // Fatal on purpose: the next lines dereference asDictionary(), which is null for a value of
    // another kind.
    ASSERT_TRUE(entry.isDictionary()) << c.model << " " << c.printMode;
    EXPECT_EQ(entry.asDictionary()->get("PrintQuality").intValue(), c.quality->first);
    EXPECT_EQ(entry.asDictionary()->get("DitherPattern").intValue(), c.quality->second);
  }
}

// Model 300 has no list in the extension. Without a list there is no help name, so the path and
// the bundle derived from it are empty as well.
TEST(Resource, ModelWithoutAListIsServedEmpty) {
  suitetest::TempRoot root;
  const auto resource = ZEPResource2::initWithPDEBundle(installedExtension(), 300);
  ASSERT_NE(resource, nullptr);  // never nil
  EXPECT_TRUE(resource->printerInfo().isNull());
  EXPECT_TRUE(resource->printModeForIDs(1, 0, 0, 0).isNull());
  EXPECT_EQ(resource->helpBundleName(), std::nullopt);
  EXPECT_EQ(resource->helpBundleURL(), std::nullopt);
  EXPECT_EQ(resource->helpBundle(), nullptr);
  EXPECT_FALSE(resource->isHelpBundledWithDriver());

  // Neither a missing bundle nor an unset model ID is an error.
  EXPECT_TRUE(ZEPResource2::initWithPDEBundle(nullptr, 352)->printerInfo().isNull());
  EXPECT_TRUE(ZEPResource2::initWithPDEBundle(installedExtension(), platform::Value())
                  ->printerInfo()
                  .isNull());
}

// The help folder is looked up below the install directory, which points into a temporary root
// here, while the extension itself is still opened from the fixed path in kExtension. Model 611's
// list therefore meets a help bundle made by the test.
TEST(Resource, HelpEntryAndHelpBundle) {
  suitetest::TempRoot root;
  // Must be in place before the first request for the help path, since the resource keeps the path
  // it worked out.
  suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                       (root.path() / "install").string());
  const auto help = root.path() / "install/QKPrinter/Resources/Help/KLV-S1000 Pro Help.help";
  suitetest::writeTextFile(
      help / "Contents/Info.plist",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>CFBundleIdentifier</key><string>org.kelvo.help.s1000</string>"
      "<key>CFBundleHelpBookName</key><string>S1000 Help</string>"
      "</dict></plist>\n");
  const auto resource = ZEPResource2::initWithPDEBundle(installedExtension(), 611);
  EXPECT_TRUE(resource->isHelpBundledWithDriver());
  EXPECT_EQ(resource->helpBundleName(), "KLV-S1000 Pro Help.help");
  EXPECT_EQ(resource->helpBundleStringPath(), help.string());
  // Runs the whole chain: name from the model's list, path in the help folder, bundle opened
  // there, book name from its Info.plist.
  EXPECT_EQ(resource->helpBookName(), "S1000 Help");

  const auto without = ZEPResource2::initWithPDEBundle(installedExtension(), 352);
  EXPECT_FALSE(without->isHelpBundledWithDriver());
  EXPECT_EQ(without->helpBookName(), std::nullopt);  // named, but not installed
}

// Spoils the list in three ways after a good read: text that does not parse, a valid property list
// that is an array, and no file at all. Each time updatePrinterInfo answers true and the resource
// goes on serving the first list.
TEST(Resource, UnreadableListKeepsWhatWasRead) {
  suitetest::TempRoot root;
  const auto bundlePath = root.path() / "Test.bundle";
  suitetest::writeTextFile(bundlePath / "Contents/Info.plist",
                           "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
  const auto list = bundlePath / "Contents/Resources/352.plist";
  suitetest::writeTextFile(list,
                           "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>PrintMode</key><dict><key>0100</key><dict><key>0</key><dict>"
                           "<key>PrintQuality</key><integer>5</integer></dict></dict></dict>"
                           "</dict></plist>\n");
  auto bundle = platform::Bundle::open(bundlePath);
  ASSERT_TRUE(bundle.ok()) << bundle.message();
  const auto resource = ZEPResource2::initWithPDEBundle(*bundle, 352);
  // Makes sure that the entry was there to begin with: the arguments give the key "0100" and media
  // "0", as written above. Without this the later checks would prove nothing about keeping it.
  ASSERT_FALSE(resource->printModeForIDs(1, 0, 0, 0).isNull());

  // The two texts reach the two halves of the check in readModelList, a failed read and a result
  // that is no dictionary.
  for (const char* broken : {"not a property list",
                             "<?xml version=\"1.0\"?>\n<plist "
                             "version=\"1.0\"><array/></plist>\n"}) {
    suitetest::writeTextFile(list, broken);
    EXPECT_TRUE(resource->updatePrinterInfo());
    EXPECT_FALSE(resource->printModeForIDs(1, 0, 0, 0).isNull()) << broken;
  }
  std::filesystem::remove(list);
  EXPECT_TRUE(resource->updatePrinterInfo());
  EXPECT_FALSE(resource->printModeForIDs(1, 0, 0, 0).isNull());
}

// The folder around the code is remembered for the whole process, but the installed path is
// resolved on every call. That is why changing the install directory twice within one test has an
// effect.
TEST(Resource, ExtensionClassesOutsideABundleUseTheInstalledExtension) {
  suitetest::TempRoot root;
  {
    suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                         kInstalled.string());
    const auto bundle = dialogshell::bundleHoldingExtensionClasses();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->identifier(), "org.kelvo.qk.dialogpane");
  }
  // Names a folder that is never created, so the fallback finds no bundle and the answer is null.
  suitetest::ScopedEnvironment nowhere(platform::kInstallDirEnvironmentVariable,
                                       (root.path() / "empty").string());
  EXPECT_EQ(dialogshell::bundleHoldingExtensionClasses(), nullptr);
}

}  // namespace
