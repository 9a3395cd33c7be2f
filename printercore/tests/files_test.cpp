// Property-list files, folders, permissions and deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace {

// The mask drops the file type but keeps the setgid bit, which the shared folder check needs. stat
// follows links, so a link reports the mode of its target. If stat fails, the zeroed structure
// yields 0.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class Files : public ::testing::Test {
 protected:
  suitetest::TempRoot root_;
};

TEST_F(Files, PlistFilesAreWrittenAtomicallyAndNeverThroughALink) {
  const platform::Value plist(platform::Dictionary{{"Key", platform::Value(42)}});
  const auto file = root_.path() / "settings.plist";
  ASSERT_EQ(QKUtilsCreatePlistFile(&plist, file.string()), kPCNoErr);
  const auto read = QKUtilsCreatePlistWithURL(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ((*read)["Key"].intValue(), 42);
  EXPECT_EQ(modeOf(file) & 0002, 0u);  // never world-writable

  // A symbolic link at the path is replaced; the file it points to is not written.
  const auto victim = root_.path() / "victim.txt";
  suitetest::writeTextFile(victim, "keep me");
  const auto link = root_.path() / "link.plist";
  std::filesystem::create_symlink(victim, link);
  // Opening the link's path for writing would overwrite the victim. Replacing the directory entry
  // leaves the victim alone and turns the link into an ordinary file.
  ASSERT_EQ(QKUtilsCreatePlistFile(&plist, link.string()), kPCNoErr);
  EXPECT_EQ(suitetest::readTextFile(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(link));

  // Absent arguments and an empty path have different codes: null and nullopt count as missing,
  // while "" is a path that names no file. A folder that does not exist is not created and shows
  // up as a failed write.
  EXPECT_EQ(QKUtilsCreatePlistFile(nullptr, file.string()), kVQErrMissingArgument);
  EXPECT_EQ(QKUtilsCreatePlistFile(&plist, std::nullopt), kVQErrMissingArgument);
  EXPECT_EQ(QKUtilsCreatePlistFile(&plist, ""), kVQErrNoFileURL);
  EXPECT_EQ(QKUtilsCreatePlistFile(&plist, (root_.path() / "no/such/folder/x.plist").string()),
            kVQErrNotWritten);
  const platform::Value unwritable;  // a null has no property-list form
  EXPECT_EQ(QKUtilsCreatePlistFile(&unwritable, file.string()), kVQErrNotWritten);

  // Malformed and missing files look the same to the caller: both come back without a value.
  suitetest::writeTextFile(root_.path() / "bad.plist", "<plist><dict><key>a</key>");
  EXPECT_FALSE(QKUtilsCreatePlistWithURL(root_.path() / "bad.plist").has_value());
  EXPECT_FALSE(QKUtilsCreatePlistWithURL(root_.path() / "missing.plist").has_value());
}

TEST_F(Files, FoldersAreCreatedWithoutOpeningThemToEveryone) {
  const auto base = root_.makeDirectory("base");
  ASSERT_EQ(ZEPUtilsCreateDirectoryIfAbsence(base.c_str(), "Kelvo/QKPrinter/FormFiles"), kPCNoErr);
  // Each level is checked, not just the last, because intermediate folders must get the same mode.
  for (const char* level : {"Kelvo", "Kelvo/QKPrinter", "Kelvo/QKPrinter/FormFiles"}) {
    EXPECT_EQ(modeOf(base / level), 0755u) << level;
  }

  // In the suite's shared state the folders are shared through the group.
  const auto state = platform::stateDir();
  std::filesystem::create_directories(state);
  // Leading, doubled and trailing slashes are accepted and add no levels.
  ASSERT_EQ(QKUtilsCreateDirectoryIfAbsence(state.c_str(), "/QKPrinter//FormFiles/"), kPCNoErr);
  // The 02000 bit makes new entries inherit the folder's group, and 0775 lets that group write, so
  // different users of the group can share the folder.
  EXPECT_EQ(modeOf(state / "QKPrinter/FormFiles"), 02775u);

  // Existing folders are left as they are.
  const auto existing = root_.makeDirectory("base/narrow");
  ::chmod(existing.c_str(), 0700);
  // The new inner folder is made beneath the narrow one without widening its 0700.
  ASSERT_EQ(ZEPUtilsCreateDirectoryIfAbsence(base.c_str(), "narrow/inner"), kPCNoErr);
  EXPECT_EQ(modeOf(existing), 0700u);

  // The base has to exist beforehand; only the levels below it are created.
  EXPECT_EQ(ZEPUtilsCreateDirectoryIfAbsence((root_.path() / "absent").c_str(), "a"),
            kVQErrBaseFolderMissing);
  EXPECT_EQ(ZEPUtilsCreateDirectoryIfAbsence(base.c_str(), nullptr), kVQErrPathNotUsable);
  // The whole relative path is checked before the first level is made. Going level by level would
  // leave "a" behind by the time the dots were met.
  EXPECT_EQ(ZEPUtilsCreateDirectoryIfAbsence(base.c_str(), "a/../../escape"), kVQErrPathNotUsable);
  EXPECT_FALSE(std::filesystem::exists(base / "a"));  // refused before anything was made
  // A plain file in the middle of the path is neither replaced nor passed over; the call fails.
  suitetest::writeTextFile(base / "file", "");
  EXPECT_EQ(ZEPUtilsCreateDirectoryIfAbsence(base.c_str(), "file/sub"), kVQErrNotWritten);

  // A link put in place of a shared folder is not followed: nothing is made
  // in its target.
  const auto target = root_.makeDirectory("elsewhere");
  std::filesystem::create_directory_symlink(target, state / "FormFiles");
  EXPECT_EQ(QKUtilsCreateDirectoryIfAbsence(state.c_str(), "FormFiles/inner"), kVQErrNotWritten);
  EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST_F(Files, PermissionsAreOnlyWidened) {
  struct Case {
    mode_t before;
    std::uint16_t wanted;
    mode_t after;
  };
  // The result is the old mode combined with the wanted bits: 0600 with 0044 gives 0644. Bits
  // missing from the request are kept, so 0777 stays 0777 and a request of 0 changes nothing.
  const Case cases[] = {
      {0644, 0666, 0666}, {0777, 0666, 0777}, {0600, 0044, 0644}, {0640, 0, 0640}};
  for (const Case& c : cases) {
    const auto file = root_.path() / "p";
    // The same file serves each case. The chmod after the write sets the exact starting mode,
    // since the umask can trim the mode of a new file and an existing file may keep its old one.
    suitetest::writeTextFile(file, "x", c.before);
    ::chmod(file.c_str(), c.before);
    EXPECT_EQ(ZEPUtilsChangePermission(file.c_str(), c.wanted, false), kPCNoErr);
    EXPECT_EQ(modeOf(file), c.after) << std::oct << c.before << " + " << c.wanted;
  }
  EXPECT_EQ(QKUtilsChangePermission((root_.path() / "missing").c_str(), 0644, false),
            kVQErrItemMissing);
  EXPECT_EQ(ZEPUtilsChangePermission(nullptr, 0644, false), kVQErrMissingArgument);
  EXPECT_EQ(ZEPUtilsChangePermission("", 0644, false), kVQErrPathNotUsable);
}

TEST_F(Files, ExistenceAndDeletion) {
  const auto file = root_.path() / "gone";
  suitetest::writeTextFile(file, "x");
  EXPECT_TRUE(ZEPUtilsDoesPathExist(file.c_str(), false));
  EXPECT_TRUE(VQUtilsDoesPathExist(root_.path().c_str(), true));
  EXPECT_EQ(ZEPUtilDeleteFile2(file.c_str()), kPCNoErr);
  EXPECT_FALSE(ZEPUtilsDoesPathExist(file.c_str(), false));
  // Deleting a file that is already gone is reported, not treated as success, so callers that do
  // not care must accept this code.
  EXPECT_EQ(ZEPUtilDeleteFile(file.c_str()), kVQErrItemMissing);
  EXPECT_EQ(ZEPUtilDeleteFile(nullptr), kVQErrMissingArgument);
  EXPECT_FALSE(ZEPUtilsDoesPathExist(nullptr, false));
}

}  // namespace
