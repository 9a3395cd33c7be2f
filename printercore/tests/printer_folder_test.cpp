// Driver folders resolve through the platform path table and refuse file
// names that would leave their folder.
#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "printercore/folder.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

class PrinterFolder : public ::testing::Test {
 protected:
  // An install folder set in the tester's environment would win over the one under root_, so the
  // variable is emptied. It is declared before root_ and is therefore in force when root_ is made.
  printercoretest::ScopedEnvironment noInstallOverride_{platform::kInstallDirEnvironmentVariable,
                                                        ""};
  suitetest::TempRoot root_;
};

TEST_F(PrinterFolder, FolderTypesResolveIntoInstallAndStateFolders) {
  struct Case {
    int type;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {kQKFolderTypeDriver, platform::installDir() / "QKPrinter"},
      {kQKFolderTypeDatabase, platform::installDir() / "QKPrinter/Resources/Database"},
      {kQKFolderTypeICCProfiles, platform::installDir() / "QKPrinter/Resources/ICCProfiles"},
      // Shared device and colour information must survive: persistent state.
      {kQKFolderTypeColorInfo, platform::stateDir() / "QKPrinter/ColorInfo"},
      {kQKFolderTypeDeviceInfo, platform::stateDir() / "QKPrinter/DeviceInfo"},
      {kQKFolderTypeTemplate, platform::stateDir() / "preferences/Kelvo/QKPrinter/Template"},
  };
  for (const Case& c : cases) {
    // The plain path function and the folder object must give the same path for each type.
    EXPECT_EQ(QKUtilsCreateFolderPathWithFolderType(c.type), c.expected.string()) << c.type;
    const QKPrinterFolder folder = QKPrinterFolderCreateWithFolderType(c.type);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(*QKPrinterFolderGetPath(folder.get()), c.expected.string());
    // This proves that the expected paths themselves lie under the temporary root and not in
    // folders of the real system.
    EXPECT_TRUE(platform::isWithinFolder(c.expected, root_.path())) << c.expected;
  }
  // Valid types run from 0 up to the count, so these are the nearest values outside on either
  // side.
  for (const int outside : {-1, kQKFolderTypeCount}) {
    EXPECT_EQ(QKPrinterFolderCreateWithFolderType(outside), nullptr);
    EXPECT_EQ(QKUtilsCreateFolderPathWithFolderType(outside), std::nullopt);
    EXPECT_EQ(QKUtilsCreateFolderURLWithFolderType(outside), std::nullopt);
  }
}

TEST_F(PrinterFolder, FileNamesStayInsideTheirFolder) {
  // The folder object remembers a file name. Asking without a name returns the current URL, and
  // asking with one replaces it, which is why b.plist is still there on the third call.
  QKPrinterFolder folder = QKPrinterFolderCreateFileWithPath("/srv/forms", "a.plist");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(*QKPrinterFolderGetFileURL(folder.get(), std::nullopt), "/srv/forms/a.plist");
  EXPECT_EQ(*QKPrinterFolderGetFileURL(folder.get(), "b.plist"), "/srv/forms/b.plist");
  EXPECT_EQ(*QKPrinterFolderGetFileURL(folder.get(), std::nullopt), "/srv/forms/b.plist");

  // Refused are the empty name, the two dot names, names with a slash, and one with a tab
  // character. Both ways of giving a file name apply the same rule.
  for (const char* bad : {"", ".", "..", "../etc/passwd", "a/b", "tab\there"}) {
    EXPECT_EQ(QKPrinterFolderGetFileURL(folder.get(), bad), nullptr) << bad;
    EXPECT_EQ(QKPrinterFolderCreateFileWithFolderType(kQKFolderTypeDatabase, bad), nullptr) << bad;
  }
  // A refused name leaves the file URL as it was.
  EXPECT_EQ(*QKPrinterFolderGetFileURL(folder.get(), std::nullopt), "/srv/forms/b.plist");

  // A folder made without a file name has no file URL to return, and an empty path gives no folder
  // at all.
  const QKPrinterFolder noFile = QKPrinterFolderCreateWithPath("/srv/forms");
  EXPECT_EQ(QKPrinterFolderGetFileURL(noFile.get(), std::nullopt), nullptr);
  EXPECT_EQ(QKPrinterFolderCreateWithPath(""), nullptr);
}

TEST_F(PrinterFolder, TemplateOfAModelIsNamedByItsModelName) {
  const auto url = QKUtilsCreatePMTemplateURLForExtDDI(650);
  ASSERT_TRUE(url.has_value());
  // The file name keeps the model name's hyphen and space. Model 650 has a name; 664 has none, so
  // there is no template path for it.
  EXPECT_EQ(url->filename(), "KLV-T1000 Pro.xml");
  EXPECT_EQ(url->parent_path().string(),
            QKUtilsCreateFolderPathWithFolderType(kQKFolderTypeTemplate));
  EXPECT_EQ(QKUtilsCreatePMTemplateURLForExtDDI(664), std::nullopt);
}

}  // namespace
