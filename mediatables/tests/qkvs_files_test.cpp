// Files and paths of the portability layer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "qkvs/qkvs.h"
#include "temp_dir.h"

namespace {

using mediatablestest::TempDir;

// Runs the qkvs file calls on real files, in a temporary folder that each test makes for itself. A
// file is opened by folder, name and mode, used through the returned handle and closed by hand; a
// failed open gives null, and failed reads, writes and seeks on a handle give -138. Mode 0 reads
// existing files, mode 2 creates a file that can be written and read back, and mode 3 appends.
// Where stored bytes matter, readAll fetches them through a separate stream.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QkvsFiles, AppendModeCreatesAMissingFileAndWritesAtTheEnd) {
  TempDir dir;
  QKVSFile* file = QKVSOpenFile(dir.str().c_str(), "log", 3);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QKVSWriteFile(file, "one", 3), 3);
  QKVSCloseFile(file);

  file = QKVSOpenFile(dir.str().c_str(), "log", 3);
  ASSERT_NE(file, nullptr);
  // The position is 3 before anything is written, so opening for append already moves to the end
  // of the existing bytes.
  EXPECT_EQ(QKVSGetPosOfFile(file), 3);
  // The format is expanded first: "-%d" with 2 becomes "-2", and the result counts those two
  // characters.
  EXPECT_EQ(QKVSWriteFileAsString(file, "-%d", 2), 2);
  QKVSCloseFile(file);
  EXPECT_EQ(readAll(dir.path() / "log"), "one-2");
}

// The writing modes create files with the suite's modes, never open to
// everyone, and never write through a link planted at the name.
TEST(QkvsFiles, WritingModesFollowNoLinkAndKeepTheSuitesModes) {
  TempDir dir;
  // With a common mask such as 022, a file created with 0666 would also end up as 0644 and pass. A
  // mask of 0 lets the requested bits through unchanged, so the check sees what the open call
  // really asked for. The mask belongs to the whole process and is put back at the end.
  const mode_t previous = ::umask(0);
  for (const int mode : {2, 3}) {
    const std::string name = "new" + std::to_string(mode);
    QKVSFile* file = QKVSOpenFile(dir.str().c_str(), name.c_str(), mode);
    ASSERT_NE(file, nullptr) << mode;
    QKVSCloseFile(file);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / name).c_str(), &info), 0);
    // 07777 also covers the set-user, set-group and sticky bits, so none of those may be set
    // either.
    EXPECT_EQ(info.st_mode & 07777, 0644u) << mode;

    const auto target = dir.path() / ("target" + std::to_string(mode));
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, dir.path() / ("link" + std::to_string(mode)));
    EXPECT_EQ(QKVSOpenFile(dir.str().c_str(), ("link" + std::to_string(mode)).c_str(), mode),
              nullptr);
    // Opening could fail and still have emptied the target; the surviving text rules that out.
    EXPECT_EQ(readAll(target), "keep");
  }
  ::umask(previous);
}

TEST(QkvsFiles, ModesAndBadArguments) {
  TempDir dir;
  // Modes 0 and 1 need an existing file, 4 is not a mode, and an empty name is refused even by
  // mode 2, which creates files.
  EXPECT_EQ(QKVSOpenFile(dir.str().c_str(), "missing", 0), nullptr);
  EXPECT_EQ(QKVSOpenFile(dir.str().c_str(), "missing", 1), nullptr);
  EXPECT_EQ(QKVSOpenFile(dir.str().c_str(), "x", 4), nullptr);
  EXPECT_EQ(QKVSOpenFile(dir.str().c_str(), "", 2), nullptr);

  QKVSFile* file = QKVSOpenFile(dir.str().c_str(), "data", 2);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QKVSWriteFile(file, "abcdef", 6), 6);
  // The last argument is the origin: 0 counts from the start and 2 from the end. Origin 3 is
  // refused further down.
  EXPECT_EQ(QKVSSeekFile(file, 2, 0), 0);
  EXPECT_EQ(QKVSGetSizeOfFile(file), 6);
  EXPECT_EQ(QKVSGetPosOfFile(file), 2);  // the size query keeps the position
  char buffer[8] = {};
  // Eight bytes are asked for at position 2 of 6, so 4 come back. A short read is reported by its
  // count, not as an error.
  EXPECT_EQ(QKVSReadFile(file, buffer, 8), 4);
  EXPECT_STREQ(buffer, "cdef");
  EXPECT_EQ(QKVSSeekFile(file, 0, 3), -138);
  EXPECT_EQ(QKVSSeekFile(file, -1, 2), 0);
  EXPECT_EQ(QKVSReadFile(file, buffer, -1), -138);
  EXPECT_EQ(QKVSWriteFile(file, buffer, -1), -138);
  QKVSCloseFile(file);

  EXPECT_EQ(QKVSReadFile(nullptr, buffer, 1), -138);
  EXPECT_EQ(QKVSGetSizeOfFile(nullptr), -138);
  EXPECT_EQ(QKVSWriteFileAsString(nullptr, "x"), -138);
}

// Mode 0 serves a regular file from memory: positions, sizes and the end
// behave as on the file, later changes to the file are not seen, and
// nothing can be written.
TEST(QkvsFiles, ReadOnlyModeReadsTheFileOnceAndRefusesWrites) {
  TempDir dir;
  std::ofstream(dir.path() / "table", std::ios::binary) << "0123456789";
  QKVSFile* file = QKVSOpenFile(dir.str().c_str(), "table", 0);
  ASSERT_NE(file, nullptr);
  // Rewrites the same file with 7 bytes while the handle is open. The size of 10 and the digits
  // read below can only come from what was loaded at opening.
  std::ofstream(dir.path() / "table", std::ios::binary) << "changed";

  char buffer[16] = {};
  EXPECT_EQ(QKVSSeekFile(file, 7, 0), 0);
  EXPECT_EQ(QKVSGetSizeOfFile(file), 10);
  EXPECT_EQ(QKVSGetPosOfFile(file), 7);
  EXPECT_EQ(QKVSReadFile(file, buffer, 8), 3);
  EXPECT_STREQ(buffer, "789");
  // Four back from the end of 10 is position 6, so the next two bytes are 6 and 7.
  EXPECT_EQ(QKVSSeekFile(file, -4, 2), 0);
  EXPECT_EQ(QKVSReadFile(file, buffer, 2), 2);
  // Built from two bytes on purpose: the buffer still holds the 9 of the earlier read behind them.
  EXPECT_EQ(std::string(buffer, 2), "67");
  EXPECT_EQ(QKVSSeekFile(file, 20, 0), 0);  // past the end reads nothing
  EXPECT_EQ(QKVSReadFile(file, buffer, 1), 0);
  EXPECT_EQ(QKVSSeekFile(file, -1, 0), -138);
  EXPECT_EQ(QKVSSeekFile(file, 0, 0), 0);
  // Accepts 0 or a negative status, since the test only requires that nothing is written. The full
  // read after it shows that the digits in memory are unchanged too.
  EXPECT_LE(QKVSWriteFile(file, "xy", 2), 0);
  EXPECT_EQ(QKVSReadFile(file, buffer, 10), 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  QKVSCloseFile(file);

  // An empty file and a folder open too, and read nothing.
  std::ofstream(dir.path() / "empty", std::ios::binary).flush();
  file = QKVSOpenFile(dir.str().c_str(), "empty", 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QKVSGetSizeOfFile(file), 0);
  EXPECT_EQ(QKVSReadFile(file, buffer, 1), 0);
  QKVSCloseFile(file);
  std::filesystem::create_directory(dir.path() / "folder");
  file = QKVSOpenFile(dir.str().c_str(), "folder", 0);
  ASSERT_NE(file, nullptr);
  // Opening a folder works, and the read may then give either an error or 0 bytes.
  EXPECT_LE(QKVSReadFile(file, buffer, 1), 0);
  QKVSCloseFile(file);
}

TEST(QkvsFiles, APathOf288CharactersIsRefusedAndOf287Opened) {
  TempDir dir;
  // A long folder keeps the names below the file system's 255-byte limit.
  const std::filesystem::path folder = dir.path() / std::string(80, 'd');
  std::filesystem::create_directory(folder);
  const std::string directory = folder.string();
  // Works out a name that makes the whole path the wanted length, with 1 taken off for the slash.
  // If the folder path has 101 characters, a path of 288 needs a name of 288 - 101 - 1 = 186.
  const auto nameFor = [&](size_t pathLength) {
    return std::string(pathLength - directory.size() - 1, 'n');
  };
  // Makes sure that a refusal at 288 comes from the path limit and not from the file system's
  // limit on a single name.
  ASSERT_LT(nameFor(288).size(), 255u);

  QKVSFile* accepted = QKVSOpenFile(directory.c_str(), nameFor(287).c_str(), 2);
  EXPECT_NE(accepted, nullptr);
  QKVSCloseFile(accepted);
  EXPECT_EQ(QKVSOpenFile(directory.c_str(), nameFor(288).c_str(), 2), nullptr);
}

TEST(QkvsFiles, DeleteFileIgnoresMissingFiles) {
  TempDir dir;
  std::ofstream(dir.path() / "gone") << "x";
  EXPECT_EQ(QKVSDeleteFile(dir.str().c_str(), "gone"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  // Deleting a file that is already gone counts as success.
  EXPECT_EQ(QKVSDeleteFile(dir.str().c_str(), "gone"), 0);
  EXPECT_EQ(QKVSDeleteFile(dir.str().c_str(), ""), -128);
  std::filesystem::create_directory(dir.path() / "folder");
  // The file inside keeps the folder non-empty, so a call that can remove empty directories fails
  // on it as well.
  std::ofstream(dir.path() / "folder" / "inside") << "x";
  EXPECT_EQ(QKVSDeleteFile(dir.str().c_str(), "folder"), -138);
}

TEST(QkvsFiles, TempFileAppendsEightCharactersAndIsPrivate) {
  TempDir dir;
  char name[32] = "scratch";
  // The name buffer is input and output: eight characters are appended in place, so it needs room
  // for those and the closing zero.
  QKVSFile* file = QKVSOpenTempFile(dir.str().c_str(), name, 2);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::strlen(name), 7u + 8u);
  EXPECT_EQ(std::strncmp(name, "scratch", 7), 0);
  QKVSCloseFile(file);
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / name).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  char other[32] = "scratch";
  QKVSFile* second = QKVSOpenTempFile(dir.str().c_str(), other, 2);
  ASSERT_NE(second, nullptr);
  // The same starting name gives two different files, so the caller must use the name written
  // back.
  EXPECT_STRNE(name, other);
  QKVSCloseFile(second);

  char longName[40] = "abcdefghijklmnopqrstuvwx";  // 24 characters
  // 24 + 8 characters and a zero would fit in the 40 bytes, so the limit lies in the length of the
  // name and not in this buffer.
  EXPECT_EQ(QKVSOpenTempFile(dir.str().c_str(), longName, 2), nullptr);
  char wrongMode[32] = "scratch";
  EXPECT_EQ(QKVSOpenTempFile(dir.str().c_str(), wrongMode, 0), nullptr);
}

}  // namespace
