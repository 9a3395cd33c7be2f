/*
 * Reads a version text and a format number from database files. GetDataBaseVersion follows byte
 * offsets stored in the file itself, while GetQKDataBaseFormat goes through the table directory.
 * Both open the file themselves and leave closing to DatabaseFileCloser, which covers every later
 * return.
 */
#include "database_tables.h"

#include <cstring>
#include <string>
#include <vector>

#include "cm3_search.h"

namespace mediatables {
namespace {

constexpr int32_t kDatabaseType = 8;
constexpr int16_t kFileMissing = -138;
constexpr int16_t kFailure = -128;

struct DatabaseFileCloser {
  QKVSFile* file;
  ~DatabaseFileCloser() { QKVSCloseFile(file); }
};

bool readInt32At(QKVSFile* file, int64_t fileSize, int64_t offset, int32_t* value) {
  unsigned char bytes[4];
  // Comparing with fileSize - 4 avoids overflow in offset + 4, and a file under 4 bytes refuses
  // every offset. On success the file position is just past the value.
  if (offset < 0 || offset > fileSize - 4 || QKVSSeekFile(file, offset, 0) != 0 ||
      QKVSReadFile(file, bytes, 4) != 4)
    return false;
  *value = readInt32(bytes);
  return true;
}

}  // namespace

int16_t GetDataBaseVersion(const char* fileName, const char* directory, char* out,
                           int32_t outSize) {
  if (out == nullptr || outSize <= 0) return kFailure;
  QKVSFile* file = QKVSOpenFile(directory, fileName, 0);
  if (file == nullptr) return kFileMissing;
  DatabaseFileCloser closer{file};
  const int64_t fileSize = QKVSGetSizeOfFile(file);
  int32_t position = 0;
  int32_t length = 0;
  // The word at 4 gives a position; the length is 4 bytes after that and the text follows it.
  // Position 100 puts the length at 104 and the text at 108. A length equal to outSize is refused
  // to leave room for the terminating zero.
  if (!readInt32At(file, fileSize, 4, &position) ||
      !readInt32At(file, fileSize, int64_t{position} + 4, &length) || length < 0 ||
      length >= outSize || length > fileSize - 8 - position)
    return kFailure;
  // No seek is needed: reading the length left the file position at the text.
  if (QKVSReadFile(file, out, length) != length) return kFailure;
  out[length] = '\0';
  return 0;
}

int16_t GetQKDataBaseFormat(const QkParm& parameters) {
  const std::string fileName(parameters.tableName,
                             strnlen(parameters.tableName, sizeof parameters.tableName));
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." ||
      fileName == "..")
    return kFileMissing;
  QKVSFile* file = QKVSOpenFile(parameters.nameTablePath, fileName.c_str(), 0);
  if (file == nullptr) return kFileMissing;
  DatabaseFileCloser closer{file};

  int32_t size = 0;
  // The presence of table 2000 decides; its content is not looked at.
  if (void* table = QKVSLoadTablePTR(file, kDatabaseType, 2000, &size)) {
    QKVSFreeTablePTR(table);
    return 3;
  }
  int32_t count = 0;
  QKVSTag* tags = QKVSLoadTagListOfTable(file, kDatabaseType, &count);
  int16_t format = kFileMissing;
  // Going by ID first makes the lowest loadable ID win, whatever the order of the tag list.
  for (int32_t id = 1000; id <= 1999 && format == kFileMissing; ++id) {
    for (int32_t i = 0; i < count; ++i) {
      if (tags[i].type != kDatabaseType || tags[i].id != id) continue;
      auto* table =
          static_cast<unsigned char*>(QKVSLoadTablePTRByIndex(file, tags[i].position, &size));
      if (table == nullptr) break;  // only the directory's first entry counts
      const int32_t word = size >= 4 ? readInt32(table) : 0;
      QKVSFreeTablePTR(table);
      // A word of 0x0102 gives 258, while 0x0100 gives 0 because its low byte is 0. A table under
      // 4 bytes also gives 0, which ends the search.
      format = (word & 0xff) == 0 ? 0 : static_cast<int16_t>(word);
      break;
    }
  }
  QKVSFreeTagList(tags);
  return format;
}

}  // namespace mediatables
