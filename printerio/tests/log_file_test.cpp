/*
 * Exercises the log file class on real files in a temporary folder: when bytes move from memory to
 * disk, how the file is named and protected, and which folders and names are refused. The fixture
 * builds a fresh folder for each test and sets the required folder owner, which is static state
 * that outlives a single log. A log is opened with a name prefix, written to and closed. Sizes are
 * read before Close to see the buffering and after it to see the complete file.
 */
#include <gtest/gtest.h>
#include <printerio/TLogFile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace printerio {
namespace {

namespace fs = std::filesystem;

// A log folder of our own: owned by this process's user (the owner the log
// requires is set to match), mode 0700.
class LogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the name has to be a writable array.
    char name[] = "/tmp/printerio-log-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root_ = name;
    folder_ = root_ / "MagicWords";
    fs::create_directory(folder_);
    // The mode given at creation depends on the process's umask; replacing it makes the folder
    // exactly 0700.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
    TLogFile::SetRequiredFolderOwnerForTesting(::geteuid());
  }
  void TearDown() override {
    // Puts the required owner back to user ID 0, so the test user's ID doesn't carry over into
    // later tests.
    TLogFile::SetRequiredFolderOwnerForTesting(0);
    fs::remove_all(root_);
  }
  // This overload throws when the file is missing, so a case that expects 0 bytes on disk also
  // proves that Open created the file.
  static std::uintmax_t fileSize(const fs::path& path) { return fs::file_size(path); }

  fs::path root_;
  fs::path folder_;
};

// The cases turn on a block of 5120 bytes: 52 writes of 100 make 5200, so one block goes out and
// 80 bytes stay held; 12,000 bytes make two blocks, 10240, and leave 1760.
TEST_F(LogFolder, BuffersUntilAWholeBlockIsCollected) {
  struct Case {
    const char* name;
    std::size_t writeSize;
    int writes;
    std::uintmax_t onDisk;
    std::uint64_t held;
  } cases[] = {
      {"51 writes of 100 bytes stay in memory", 100, 51, 0, 5100},
      {"the 52nd write fills the block", 100, 52, 5120, 80},
      {"one write of 12,000 bytes", 12000, 1, 10240, 1760},
      {"a write of exactly one block", 5120, 1, 5120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLogFile log(folder_);
    ASSERT_EQ(log.Open("LogUSBWrite"), 0);
    const std::vector<std::uint8_t> data(c.writeSize, 0xA5);
    for (int i = 0; i < c.writes; ++i) ASSERT_EQ(log.Write(data.data(), data.size()), 0);
    EXPECT_EQ(fileSize(log.Path()), c.onDisk);
    EXPECT_EQ(log.HeldBytes(), c.held);
    EXPECT_EQ(log.Close(), 0);
    // Close writes out the held remainder, so the file now has every byte.
    EXPECT_EQ(fileSize(log.Path()), c.writeSize * c.writes);
    fs::remove(log.Path());
  }
}

TEST_F(LogFolder, NamesTheFileWithTheTimeAndKeepsItPrivate) {
  TLogFile log(folder_);
  ASSERT_EQ(log.Open("LogUSBRead"), 0);
  const std::string name = log.Path().filename();
  ASSERT_EQ(name.size(), std::string("LogUSBRead").size() + 14);
  EXPECT_EQ(name.substr(0, 10), "LogUSBRead");
  EXPECT_EQ(name.find_first_not_of("0123456789", 10), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(log.Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  log.Close();
}

TEST_F(LogFolder, LoggingStaysOffUnlessTheFolderIsSafe) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& folder);
    int expected;
  } cases[] = {
      {"missing folder", [](const fs::path& f) { fs::remove(f); }, ENOENT},
      {"group-writable folder",
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_all | fs::perms::group_write); },
       EACCES},
      {"world-writable folder",
       [](const fs::path& f) {
         fs::permissions(f, fs::perms::owner_all | fs::perms::others_write);
       },
       EACCES},
      {"folder is a link",
       [](const fs::path& f) {
         // The link's target has the right owner and mode, so only the link itself can cause the
         // refusal.
         fs::remove(f);
         fs::create_directory(f.string() + "-real");
         fs::permissions(f.string() + "-real", fs::perms::owner_all, fs::perm_options::replace);
         fs::create_directory_symlink(f.string() + "-real", f);
       },
       ENOTDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    // remove_all deletes a link without following it, so the target of the link case needs its own
    // removal.
    fs::remove_all(folder_.string() + "-real");
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
    c.prepare(folder_);
    TLogFile log(folder_);
    EXPECT_EQ(log.Open("LogGetData"), c.expected);
    std::uint8_t byte = 1;
    EXPECT_EQ(log.Write(&byte, 1), -1);
    // exists follows links: the first test covers the missing folder, the second the link, the
    // third the writable folders.
    EXPECT_TRUE(!fs::exists(folder_) || fs::is_symlink(folder_) || fs::is_empty(folder_));
    if (fs::exists(folder_.string() + "-real")) {
      EXPECT_TRUE(fs::is_empty(folder_.string() + "-real"));
    }
  }
}

TEST_F(LogFolder, AFileOfTheSameNameIsReplacedNotFollowed) {
  // Links planted under the names the next few seconds would give.
  const fs::path victim = root_ / "victim";
  std::ofstream(victim) << "keep";
  const std::time_t now = std::time(nullptr);
  // Open takes its own time stamp, perhaps a second or more after this one, so several names are
  // covered.
  for (int second = 0; second < 3; ++second) {
    const std::time_t t = now + second;
    struct tm local {};
    localtime_r(&t, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    fs::create_symlink(victim, folder_ / (std::string("LogUSBWrite") + stamp));
  }
  TLogFile log(folder_);
  ASSERT_EQ(log.Open("LogUSBWrite"), 0);
  const std::uint8_t data[3] = {'n', 'e', 'w'};
  log.Write(data, sizeof data);
  log.Close();
  // Had the link been followed, the path would still be a link and the victim's text would have
  // changed.
  EXPECT_FALSE(fs::is_symlink(log.Path()));
  EXPECT_EQ(fs::file_size(log.Path()), 3u);
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
}

TEST_F(LogFolder, ANameThatWouldLeaveTheFolderOrDoesNotFitIsRefused) {
  struct Case {
    const char* what;
    std::string name;
    std::int32_t expected;
  } cases[] = {
      {"leaves the folder", "../escape", EINVAL},
      {"does not fit beside the folder", std::string(400, 'L'), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLogFile log(folder_);
    EXPECT_EQ(log.Open(c.name), c.expected);
    EXPECT_EQ(log.Write(reinterpret_cast<const std::uint8_t*>("x"), 1), -1);  // nothing open
    EXPECT_TRUE(fs::is_empty(folder_));
  }
}

TEST(LogFile, TheTimeStampNeedsFifteenBytes) {
  char small[20] = "123456";  // 6 used, 14 left: no room for 14 digits and the zero
  TLogFile::AppendTimeStampPStr(small, sizeof small);
  EXPECT_STREQ(small, "123456");
  char room[21] = "123456";
  // 6 characters, 14 digits and the final zero fill the 21 bytes exactly.
  TLogFile::AppendTimeStampPStr(room, sizeof room);
  EXPECT_EQ(std::string(room).size(), 20u);
}

}  // namespace
}  // namespace printerio
