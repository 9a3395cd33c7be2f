// The typed table files: directories, blocks, handles, and what a corrupt
// file does to them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "qkvs/qkvs.h"
#include "table_file.h"
#include "temp_dir.h"

namespace {

using namespace mediatablestest;
using mediatables::writer::encodeTableFile;
using mediatables::writer::TableEntry;
using mediatables::writer::TableFile;

// Loads tables by type and ID from a typed table file, first from a good file and then from
// damaged copies. The good file is encoded in memory, and the fixture writes the bytes to disk and
// opens them. A load goes from the directory of the type to the matching entry, and from there to
// the size and data of the table. The plain block load reports failures through its size argument,
// while the handle load just returns null. The damage is patched in at offsets read from the good
// file, so those checks depend on the encoder's layout.
std::vector<uint8_t> bytes(std::initializer_list<uint8_t> list) { return list; }

// Two database tables and two CM3 tables, one ID listed twice.
std::vector<uint8_t> sampleFile() {
  TableFile file;
  file.version = "sample 1.0";
  // An entry is type, ID and data. The two entries for {12, 5} differ in length and content, so a
  // test can tell which one was loaded.
  file.tables = {
      {8, 1000, bytes({1, 0, 0, 0})},
      {12, 5, bytes({10, 11, 12})},
      {12, 7, bytes({20})},
      {12, 5, bytes({30, 31})},  // a second entry for {12, 5}: never reached
  };
  return encodeTableFile(file);
}

class QkvsTables : public ::testing::Test {
 protected:
  OpenFile open(const std::vector<uint8_t>& contents) {
    return openBytes(dir_.path() / "t.tbl", contents);
  }
  TempDir dir_;
};

TEST_F(QkvsTables, DirectoryListsEntriesInFileOrder) {
  auto file = open(sampleFile());
  int32_t count = 0;
  QKVSTag* tags = QKVSLoadTagListOfTable(file.get(), 12, &count);
  ASSERT_EQ(count, 3);
  // The order 5, 7, 5 shows that the directory is neither sorted nor freed of duplicates.
  EXPECT_EQ(tags[0].id, 5);
  EXPECT_EQ(tags[1].id, 7);
  EXPECT_EQ(tags[2].id, 5);
  QKVSFreeTagList(tags);
  EXPECT_TRUE(ExistTagCheck(file.get(), 12));
  EXPECT_TRUE(ExistTagCheck(file.get(), 8));
}

TEST_F(QkvsTables, FirstEntryWinsAndMissingTablesAreReported) {
  auto file = open(sampleFile());
  int32_t size = 0;
  auto* block = static_cast<uint8_t*>(QKVSLoadTablePTR(file.get(), 12, 5, &size));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(block[0], 10);
  // The block belongs to the caller and goes back through this call, as the tag list does through
  // QKVSFreeTagList.
  QKVSFreeTablePTR(block);

  struct Case {
    QKVSFile* file;
    int32_t type, id, status;
  };
  // A well-formed request for a table that is not there gives -1; a negative type or ID or a null
  // file gives -128.
  const Case cases[] = {
      {file.get(), 12, 6, -1},  // not listed
      {file.get(), 8, 5, -1},   // listed under the other type only
      {file.get(), -12, 5, -128}, {file.get(), 12, -5, -128}, {nullptr, 12, 5, -128},
  };
  for (const Case& c : cases) {
    // Reset in each round, so a status left from the row before cannot pass for a fresh one.
    size = 0;
    EXPECT_EQ(QKVSLoadTablePTR(c.file, c.type, c.id, &size), nullptr);
    EXPECT_EQ(size, c.status) << c.type << "/" << c.id;
  }
}

TEST_F(QkvsTables, TableHandleFreesOnlyWhenUnlocked) {
  auto file = open(sampleFile());
  QKVSTableHandle* table = QKVSLoadTable(file.get(), 12, 7);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(QKVSGetSizeOfTable(table), 1);
  auto* data = static_cast<uint8_t*>(QKVSLockTable(table));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 20);
  EXPECT_EQ(QKVSLockTable(table), data);  // locking again gives the same data
  EXPECT_EQ(table->state, kQKVSTableLocked);

  QKVSFreeTable(table);  // locked: nothing happens
  EXPECT_EQ(table->state, kQKVSTableLocked);
  EXPECT_EQ(QKVSGetSizeOfTable(table), 1);

  // One unlock is enough after two locks, so locks are not counted: whoever unlocks first ends it
  // for other holders of the data pointer.
  QKVSUnlockTable(table);
  EXPECT_EQ(table->state, kQKVSTableLoaded);
  EXPECT_EQ(table->lockedData, nullptr);
  QKVSFreeTable(table);  // now freed (the sanitizer build checks the leak)

  // A zeroed handle that did not come from the loader is recognised and refused before its data is
  // used.
  QKVSTableHandle notATable{};
  EXPECT_EQ(QKVSLockTable(&notATable), nullptr);
  EXPECT_EQ(QKVSGetSizeOfTable(&notATable), -128);
}

TEST_F(QkvsTables, CorruptFilesFailWithStatusCodes) {
  const std::vector<uint8_t> good = sampleFile();
  // The header keeps the position of the directory for type 12 at byte 12, so the type number
  // doubles as the offset.
  const int32_t directory12 = get32(good, 12);
  // A directory starts with a four-byte entry count. The position of a table lies 8 bytes into its
  // entry, so for entry 0 that is directory12 + 12.
  const int32_t firstTable = get32(good, directory12 + 4 + 8);  // entry 0's position

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t status;
  };
  // A bad size gives -148 and reading outside the file -138, but a negative table position gives
  // -1, the same as a table that is not listed. The cut at firstTable + 5 leaves the four-byte
  // size and one of the three data bytes.
  const std::vector<Case> cases = {
      {"directory position past the end",
       [](auto& b) { put32(b, 12, static_cast<int32_t>(b.size()) + 100); }, -138},
      {"negative directory position", [](auto& b) { put32(b, 12, -8); }, -138},
      {"entry count beyond the file", [&](auto& b) { put32(b, directory12, 0x7fffffff); }, -138},
      {"negative entry count", [&](auto& b) { put32(b, directory12, -1); }, -138},
      {"negative table position", [&](auto& b) { put32(b, directory12 + 4 + 8, -4); }, -1},
      {"table position past the end", [&](auto& b) { put32(b, directory12 + 4 + 8, 0x7ffffff0); },
       -138},
      {"table size zero", [&](auto& b) { put32(b, firstTable, 0); }, -148},
      {"table size negative", [&](auto& b) { put32(b, firstTable, -3); }, -148},
      {"table size beyond the file", [&](auto& b) { put32(b, firstTable, 0x7fffffff); }, -138},
      {"file cut inside the table", [&](auto& b) { b.resize(static_cast<size_t>(firstTable) + 5); },
       -138},
      {"file cut inside the header", [](auto& b) { b.resize(10); }, -138},
  };
  for (const Case& c : cases) {
    // Damage is done to a fresh copy, so each row has a single fault.
    std::vector<uint8_t> damaged = good;
    c.damage(damaged);
    auto file = open(damaged);
    int32_t size = 0;
    EXPECT_EQ(QKVSLoadTablePTR(file.get(), 12, 5, &size), nullptr) << c.what;
    EXPECT_EQ(size, c.status) << c.what;
    EXPECT_EQ(QKVSLoadTable(file.get(), 12, 5), nullptr) << c.what;
  }
}

TEST_F(QkvsTables, EmptyFileHasNoDirectories) {
  auto file = open({});
  int32_t count = 0;
  EXPECT_EQ(QKVSLoadTagListOfTable(file.get(), 12, &count), nullptr);
  // The count carries the status here: -138 tells a directory that cannot be read from one that is
  // merely empty.
  EXPECT_EQ(count, -138);
  EXPECT_FALSE(ExistTagCheck(file.get(), 12));
}

}  // namespace
