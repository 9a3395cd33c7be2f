#include "platform/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data_test_support.h"
#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using datatest::bytes;
using datatest::readRaw;
using datatest::TempFolder;
using datatest::writeRaw;
using platform::FileLock;

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(ReadFile, ReadsWholeFilesUpToTheCap) {
  TempFolder dir;
  writeRaw(dir / "ten", "0123456789");
  writeRaw(dir / "empty", "");
  mkfifo((dir / "fifo").c_str(), 0600);

  const struct {
    const char* name;
    std::size_t cap;
    bool ok;
  } cases[] = {
      {"ten", 10, true},    {"ten", 9, false},                           // never cut short
      {"empty", 0, true},   {"missing", 100, false}, {".", 100, false},  // a folder
      {"fifo", 100, false},  // refused without waiting for a writer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
    const auto read = platform::readFile(dir / c.name, c.cap);
    EXPECT_EQ(read.ok(), c.ok) << read.message();
    if (read.ok()) {
      EXPECT_EQ(datatest::text(*read), readRaw(dir / c.name));
    } else {
      EXPECT_NE(read.message().find(c.name), std::string::npos) << read.message();
    }
  }
}

// Files of the kernel's process folder say they are empty and are not: the
// reader goes on to the real end, in pieces, and still keeps to its cap.
TEST(ReadFile, ReadsPastTheSizeTheFileGave) {
  const auto maps = platform::readFile("/proc/self/smaps", 16u << 20);
  ASSERT_TRUE(maps.ok()) << maps.message();
  EXPECT_GT(maps->size(), 3 * 4096u);
  EXPECT_NE(datatest::text(*maps).find("Size:"), std::string::npos);

  const auto capped = platform::readFile("/proc/self/smaps", 5000);
  ASSERT_FALSE(capped.ok());
  EXPECT_NE(capped.message().find("larger than 5000 bytes"), std::string::npos) << capped.message();
}

// Below the state folder no link is followed: not at the file, not at any
// folder between the state folder and it. Whoever may write a folder there
// could otherwise plant a link that makes the suite read, write, create or
// lock a file elsewhere (another user's, or one only root may change). Each
// operation that takes a path meets both kinds of link; the place they lead
// to must come out unread and unchanged. Outside the state folder the same
// links are followed (installed data may be reached through links), which
// shows that the links themselves lead where they should.
TEST(StateFolderFiles, NoOperationFollowsALinkBelowTheStateFolder) {
  settingstest::TemporaryRoot root;
  const fs::path state = root.path() / "state";
  const fs::path elsewhere = root.path() / "elsewhere";
  fs::create_directories(state / "folder");
  fs::create_directories(elsewhere);
  writeRaw(elsewhere / "file", "secret");
  const auto plantLinks = [&](const fs::path& at) {
    fs::create_directories(at / "folder");
    fs::create_directory_symlink(elsewhere, at / "linked-folder");
    fs::create_symlink(elsewhere / "file", at / "folder" / "linked-file");
  };
  plantLinks(state);
  // The two ways out: a linked folder on the way, and a linked file.
  const fs::path viaFolder = state / "linked-folder" / "file";
  const fs::path viaFile = state / "folder" / "linked-file";

  const struct {
    const char* operation;
    std::function<bool(const fs::path&)> succeeds;
  } operations[] = {
      {"readFile", [](const fs::path& p) { return platform::readFile(p, 100).ok(); }},
      {"openFileForWriting",
       [](const fs::path& p) {
         const auto fd = platform::openFileForWriting(p, 0600, /*truncate=*/true);
         if (fd.ok()) ::close(*fd);
         return fd.ok();
       }},
      {"OpenFolder::open of its folder",
       [](const fs::path& p) { return platform::OpenFolder::open(p.parent_path()).ok(); }},
      {"OpenFolder::create below its folder",
       [](const fs::path& p) {
         return platform::OpenFolder::create(p.parent_path() / "new", 0700).ok();
       }},
      {"FileLock::acquire", [](const fs::path& p) { return platform::FileLock::acquire(p).ok(); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.operation);
    EXPECT_FALSE(op.succeeds(viaFolder));
    // The folder of the linked file is a real one, which these may open.
    if (!std::string_view(op.operation).starts_with("OpenFolder")) {
      EXPECT_FALSE(op.succeeds(viaFile));
    }
  }
  // Writing at the linked file's name replaces the link; it never writes through.
  EXPECT_FALSE(platform::writeFileAtomically(viaFolder, bytes("x"), 0600).ok());
  EXPECT_TRUE(platform::writeFileAtomically(viaFile, bytes("x"), 0600).ok());
  EXPECT_FALSE(fs::is_symlink(viaFile));

  EXPECT_EQ(readRaw(elsewhere / "file"), "secret");
  std::vector<std::string> there;
  for (const auto& entry : fs::directory_iterator(elsewhere))
    there.push_back(entry.path().filename().string());
  EXPECT_EQ(there, std::vector<std::string>{"file"}) << "nothing made where a link leads";

  // However the path is spelt.
  for (const fs::path& way : {state / "." / "linked-folder" / "file",
                              root.path() / "install" / ".." / "state" / "linked-folder" / "file",
                              fs::path(state.string() + "//linked-folder/file")}) {
    EXPECT_FALSE(platform::readFile(way, 100).ok()) << way;
  }

  // Outside the state folder the same links lead to the file, also in a
  // folder whose name only begins with the state folder's.
  const fs::path outside = root.path() / "install";
  plantLinks(outside);
  const fs::path sibling = root.path() / "state-other";
  plantLinks(sibling);
  for (const fs::path& way :
       {outside / "linked-folder" / "file", outside / "folder" / "linked-file",
        sibling / "linked-folder" / "file"}) {
    const auto read = platform::readFile(way, 100);
    ASSERT_TRUE(read.ok()) << way << ": " << read.message();
    EXPECT_EQ(datatest::text(*read), "secret") << way;
  }
}

TEST(WriteFileAtomically, ReplacesContentsWithExactModeAndNoLeftovers) {
  TempFolder dir;
  const fs::path file = dir / "settings.plist";
  writeRaw(file, "old contents that are longer");
  const mode_t savedMask = umask(077);
  const auto status = platform::writeFileAtomically(file, bytes("new"), 0664);
  umask(savedMask);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(readRaw(file), "new");
  EXPECT_EQ(modeOf(file), 0664u);  // not narrowed by the umask
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, NeverMakesWorldWritableFiles) {
  TempFolder dir;
  ASSERT_TRUE(platform::writeFileAtomically(dir / "f", bytes("x"), 04777).ok());
  EXPECT_EQ(modeOf(dir / "f"), 0775u);
}

TEST(WriteFileAtomically, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
  TempFolder dir;
  writeRaw(dir / "target", "precious");
  fs::create_symlink(dir / "target", dir / "link");
  ASSERT_TRUE(platform::writeFileAtomically(dir / "link", bytes("new"), 0644).ok());
  EXPECT_EQ(readRaw(dir / "target"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(readRaw(dir / "link"), "new");
}

TEST(WriteFileAtomically, FailuresLeaveNothingBehind) {
  TempFolder dir;
  fs::create_directory(dir / "folder");
  const fs::path targets[] = {dir / "missing" / "f", dir / "folder", dir / ""};
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    EXPECT_FALSE(platform::writeFileAtomically(target, bytes("x"), 0644).ok());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(CreateDirectories, CreatesMissingFoldersWithTheirMode) {
  TempFolder dir;
  const mode_t savedMask = umask(077);
  const auto status = platform::createDirectories(dir / "a" / "b", 0775);
  umask(savedMask);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(modeOf(dir / "a"), 0775u);
  EXPECT_EQ(modeOf(dir / "a" / "b"), 0775u);
  EXPECT_TRUE(platform::createDirectories(dir / "a" / "b").ok());  // already there

  writeRaw(dir / "file", "");
  EXPECT_FALSE(platform::createDirectories(dir / "file" / "sub").ok());
}

TEST(FileLock, ExclusiveAndSharedHolders) {
  TempFolder dir;
  const fs::path lockFile = FileLock::lockFileFor(dir / "prefs.plist");
  EXPECT_EQ(lockFile, dir / "prefs.plist.lock");

  auto shared1 = FileLock::tryAcquire(lockFile, FileLock::Mode::Shared);
  ASSERT_TRUE(shared1.ok()) << shared1.message();
  EXPECT_TRUE(FileLock::tryAcquire(lockFile, FileLock::Mode::Shared).ok());
  EXPECT_FALSE(FileLock::tryAcquire(lockFile, FileLock::Mode::Exclusive).ok());

  shared1->release();
  auto exclusive = FileLock::tryAcquire(lockFile);
  ASSERT_TRUE(exclusive.ok()) << exclusive.message();
  EXPECT_FALSE(FileLock::tryAcquire(lockFile, FileLock::Mode::Shared).ok());

  // A moved lock is still held; the lock goes with the last owner.
  FileLock moved = std::move(exclusive).value();
  EXPECT_TRUE(moved.held());
  EXPECT_FALSE(FileLock::tryAcquire(lockFile).ok());
}

TEST(FileLock, BlockingAcquireWaitsForTheHolder) {
  TempFolder dir;
  const fs::path lockFile = dir / "x.lock";
  auto holder = FileLock::acquire(lockFile);
  ASSERT_TRUE(holder.ok());
  std::atomic<bool> released = false;
  std::thread waiter([&] {
    auto second = FileLock::acquire(lockFile);
    EXPECT_TRUE(second.ok());
    EXPECT_TRUE(released);
  });
  released = true;
  holder->release();
  waiter.join();
}

TEST(FileLock, LockFileIsKeptAndNeverFollowedThroughALink) {
  TempFolder dir;
  const fs::path lockFile = dir / "a.lock";
  {
    auto lock = FileLock::acquire(lockFile);
    ASSERT_TRUE(lock.ok());
  }
  EXPECT_TRUE(fs::exists(lockFile));

  fs::create_symlink(dir / "elsewhere", dir / "b.lock");
  const auto viaLink = FileLock::acquire(dir / "b.lock");
  EXPECT_FALSE(viaLink.ok());
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

}  // namespace
