// Typed table files: directories, tables as blocks, handles and table handles.
//
// Positions, counts and sizes come from the file and are never trusted: each
// is checked against the file's size in 64-bit arithmetic before it is used
// to seek, read or allocate.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qkvs/qkvs.h"

namespace {

// Turns a table file into memory blocks: the type leads to a directory, the directory to a
// position, and the position to the table's size and bytes. QKVSLoadTable works down through
// QKVSLoadTableHNDL and QKVSLoadTablePTR, which searches the directory and passes the position to
// QKVSLoadTablePTRByIndex. File bytes arrive through readAt, which needs the file size obtained at
// the start of each load. Nothing is cached, so a lookup by type and ID reads the directory again.
// The caller owns what is returned, and a table handle has to be unlocked before it can be freed.
constexpr int64_t kEntryBytes = 12;

// Assembles the value from single bytes, so the host's byte order and the alignment don't matter:
// 2C 01 00 00 gives 300. The shifts are done unsigned because the top byte may reach the sign bit.
int32_t decodeInt32(const unsigned char* bytes) {
  uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int32_t>(value);
}

// Reads length bytes at offset; false when they do not all lie in the file.
bool readAt(QKVSFile* file, int64_t fileSize, int64_t offset, void* out, int64_t length) {
  // Comparing length with fileSize - offset, rather than adding offset and length, cannot overflow
  // once offset is known to lie within the file.
  if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset) return false;
  // pread leaves the stream's buffer alone: seeking a FILE drops its buffer,
  // and a table load reads at several positions.
  const int fd = ::fileno(file);
  // The flush hands buffered writes to the descriptor so that pread sees them. A stream held in
  // memory has no descriptor, so fileno is negative and the seek and read below serve it instead;
  // that route moves the stream's position.
  if (fd >= 0 && std::fflush(file) == 0) {
    auto* bytes = static_cast<unsigned char*>(out);
    int64_t done = 0;
    while (done < length) {
      // pread may deliver less than asked, so the loop continues from what has arrived. Zero bytes
      // means the file ended early and counts as failure.
      const ssize_t n = ::pread(fd, bytes + done, static_cast<size_t>(length - done),
                                static_cast<off_t>(offset + done));
      if (n <= 0) return false;
      done += n;
    }
    return true;
  }
  if (QKVSSeekFile(file, offset, 0) != kQKVSNoError) return false;
  return std::fread(out, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
}

bool readInt32At(QKVSFile* file, int64_t fileSize, int64_t offset, int32_t* value) {
  unsigned char bytes[4];
  if (!readAt(file, fileSize, offset, bytes, 4)) return false;
  *value = decodeInt32(bytes);
  return true;
}

void report(int32_t* out, int32_t status) {
  if (out != nullptr) *out = status;
}

}  // namespace

extern "C" {

// The type itself is the byte offset of the directory's position, so type 8 reads the integer at
// offset 8. A null result alone doesn't mean failure: an empty directory also gives null, with
// *count 0, so callers check for a negative count.
QKVSTag* QKVSLoadTagListOfTable(QKVSFile* file, int32_t type, int32_t* count) {
  if (file == nullptr || type < 0 || count == nullptr) {
    report(count, kQKVSParamError);
    return nullptr;
  }
  int64_t fileSize = QKVSGetSizeOfFile(file);
  int32_t directory = 0;
  int32_t entries = 0;
  // The order of the tests matters: the directory position is proved to lie in the file before the
  // room after it is computed. With a file of 100 bytes and a directory at 40, (100 - 4 - 40) / 12
  // allows at most 4 entries.
  if (fileSize < 0 || !readInt32At(file, fileSize, type, &directory) ||
      !readInt32At(file, fileSize, directory, &entries) || entries < 0 ||
      entries > (fileSize - 4 - directory) / kEntryBytes) {
    *count = kQKVSFileError;
    return nullptr;
  }
  *count = 0;
  if (entries == 0) return nullptr;
  const int64_t bytes = entries * kEntryBytes;
  auto* raw = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bytes)));
  auto* list = static_cast<QKVSTag*>(std::calloc(static_cast<size_t>(entries), sizeof(QKVSTag)));
  // Either allocation may have failed alone, so both are freed; free accepts null.
  if (raw == nullptr || list == nullptr) {
    std::free(raw);
    std::free(list);
    *count = kQKVSMemoryError;
    return nullptr;
  }
  if (!readAt(file, fileSize, int64_t{directory} + 4, raw, bytes)) {
    std::free(raw);
    std::free(list);
    *count = kQKVSFileError;
    return nullptr;
  }
  for (int32_t i = 0; i < entries; ++i) {
    const unsigned char* entry = raw + i * kEntryBytes;
    list[i] = {decodeInt32(entry), decodeInt32(entry + 4), decodeInt32(entry + 8)};
  }
  std::free(raw);
  *count = entries;
  return list;
}

void QKVSFreeTagList(QKVSTag* list) { std::free(list); }

// Needs no directory, so it also serves a caller that already holds a position from a tag list.
// The size argument may be null, in which case a failure shows only as the null result.
void* QKVSLoadTablePTRByIndex(QKVSFile* file, int32_t position, int32_t* size) {
  if (file == nullptr || position < 0) {
    report(size, kQKVSParamError);
    return nullptr;
  }
  int64_t fileSize = QKVSGetSizeOfFile(file);
  int32_t tableSize = 0;
  if (fileSize < 0 || !readInt32At(file, fileSize, position, &tableSize)) {
    report(size, kQKVSFileError);
    return nullptr;
  }
  if (tableSize <= 0) {
    report(size, kQKVSTableSizeError);
    return nullptr;
  }
  // A size the file cannot hold is a short read: refuse it before allocating.
  if (tableSize > fileSize - 4 - position) {
    report(size, kQKVSFileError);
    return nullptr;
  }
  void* block = std::calloc(1, static_cast<size_t>(tableSize));
  if (block == nullptr) {
    report(size, kQKVSMemoryError);
    return nullptr;
  }
  // The data begins 4 bytes after the position, past the size field. The sum is made in 64 bits
  // because a position near the 32-bit limit would overflow.
  if (!readAt(file, fileSize, int64_t{position} + 4, block, tableSize)) {
    std::free(block);
    report(size, kQKVSFileError);
    return nullptr;
  }
  report(size, tableSize);
  return block;
}

void* QKVSLoadTablePTR(QKVSFile* file, int32_t type, int32_t id, int32_t* size) {
  if (file == nullptr || type < 0 || id < 0) {
    report(size, kQKVSParamError);
    return nullptr;
  }
  int32_t count = 0;
  QKVSTag* list = QKVSLoadTagListOfTable(file, type, &count);
  // A negative count is the directory's failure status and is passed on unchanged. A count of 0
  // goes on with a null list, which the loop skips, and ends as not found.
  if (count < 0) {
    report(size, count);
    return nullptr;
  }
  int32_t position = -1;
  for (int32_t i = 0; i < count; ++i) {
    // The entry's own type is compared too, not just its ID. The first match ends the search, so a
    // later duplicate is never loaded.
    if (list[i].type == type && list[i].id == id) {
      position = list[i].position;
      break;
    }
  }
  QKVSFreeTagList(list);
  if (position < 0) {
    report(size, kQKVSTableNotFound);
    return nullptr;
  }
  return QKVSLoadTablePTRByIndex(file, position, size);
}

void QKVSFreeTablePTR(void* block) { std::free(block); }

// A handle is a plain block, so the loaded block serves as the handle itself.
QKVSHandle QKVSLoadTableHNDL(QKVSFile* file, int32_t type, int32_t id, int32_t* size) {
  return QKVSLoadTablePTR(file, type, id, size);
}

void QKVSFreeTableHNDL(QKVSHandle* handle) { QKVSDisposeHNDL(handle); }

// On success the new table handle owns the data block, and QKVSFreeTable releases both. The
// failure status stays in the local size, so callers see only null and need QKVSLoadTablePTR to
// learn the reason.
QKVSTableHandle* QKVSLoadTable(QKVSFile* file, int32_t type, int32_t id) {
  int32_t size = 0;
  QKVSHandle data = QKVSLoadTableHNDL(file, type, id, &size);
  if (data == nullptr) return nullptr;
  auto* table = static_cast<QKVSTableHandle*>(std::calloc(1, sizeof(QKVSTableHandle)));
  if (table == nullptr) {
    QKVSFreeTableHNDL(&data);
    return nullptr;
  }
  table->size = size;
  table->data = data;
  table->lockedData = nullptr;
  table->state = kQKVSTableLoaded;
  return table;
}

void* QKVSLockTable(QKVSTableHandle* table) {
  if (table == nullptr) return nullptr;
  // Locks aren't counted: locking again returns the same pointer, and a single unlock ends them
  // all.
  if (table->state == kQKVSTableLocked) return table->lockedData;
  if (table->state != kQKVSTableLoaded) return nullptr;
  table->lockedData = QKVSLockHNDL(table->data);
  table->state = kQKVSTableLocked;
  return table->lockedData;
}

void QKVSUnlockTable(QKVSTableHandle* table) {
  if (table == nullptr || table->state != kQKVSTableLocked) return;
  QKVSUnlockHNDL();
  table->lockedData = nullptr;
  table->state = kQKVSTableLoaded;
}

void QKVSFreeTable(QKVSTableHandle* table) {
  // A locked table is left untouched, so its data pointer stays valid; the caller must unlock it
  // first or the memory stays allocated.
  if (table == nullptr || table->state != kQKVSTableLoaded) return;
  QKVSFreeTableHNDL(&table->data);
  table->state = 0;
  std::free(table);
}

int32_t QKVSGetSizeOfTable(const QKVSTableHandle* table) {
  if (table == nullptr || (table->state != kQKVSTableLoaded && table->state != kQKVSTableLocked))
    return kQKVSParamError;
  return table->size;
}

bool ExistTagCheck(QKVSFile* file, int32_t type) {
  int32_t count = 0;
  QKVSTag* list = QKVSLoadTagListOfTable(file, type, &count);
  // The count is tested first because the list is null when the directory is empty or fails to
  // load.
  bool exists = count > 0 && list[0].type == type;
  QKVSFreeTagList(list);
  return exists;
}

}  // extern "C"
