// The exported query interface: opening the model's table file and handing
// each query to runQuery. No exception leaves these functions.
#include <cstring>
#include <new>
#include <string>

#include "cm3_search.h"
#include "mediatables/mediatables.h"
#include "queries.h"

namespace mediatables {
namespace {

constexpr int16_t kTolmTagTable = 1064;
constexpr int kOpenReadOnly = 0;

// A table file name is one path component: a name from a parameter record or
// a caller never walks out of the table folder.
bool isPlainFileName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  // Control characters are refused too. The cast to unsigned keeps bytes from 0x80 up, as in UTF-8
  // names, from looking like negative control codes.
  for (const char* p = name; *p != '\0'; ++p)
    if (*p == '/' || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f) return false;
  return true;
}

QKVSFile* openTableFile(const char* fileName, const char* directory) {
  // A refused name or an empty directory gives null, which callers report like a file that failed
  // to open.
  if (!isPlainFileName(fileName) || directory == nullptr || directory[0] == '\0') return nullptr;
  return QKVSOpenFile(directory, fileName, kOpenReadOnly);
}

// Closes the file when it goes out of scope.
struct FileCloser {
  QKVSFile* file;
  ~FileCloser() { QKVSCloseFile(file); }
};

// Runs an entry point's body and turns exceptions into status codes: a failed allocation becomes
// kMPILNoMemory, anything else kMPILBadArgument.
template <typename Body>
int16_t guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kMPILNoMemory;
  } catch (...) {
    return kMPILBadArgument;
  }
}

}  // namespace
}  // namespace mediatables

using namespace mediatables;

extern "C" {

int16_t MPILGetInfoExt(int16_t queryType, tagRVAL* record, QKVSFile* file) {
  return guarded([&]() -> int16_t {
    // The file is tested before the record, so with both null the answer is kMPILFileNotOpened.
    // The file belongs to the caller and stays open.
    if (file == nullptr) return kMPILFileNotOpened;
    // The item array is required even for queries that take no keys from it.
    if (record == nullptr || record->lpQK == nullptr) return kMPILBadArgument;
    return runQuery(queryType, *record, file);
  });
}

int16_t MPILGetInfo(int16_t queryType, tagRVAL* record, const char* fileName,
                    const char* directory) {
  return guarded([&]() -> int16_t {
    // The file is opened before the record is looked at, so a bad file name is reported ahead of a
    // bad record. It is open for this one query; callers with many queries can keep one file open
    // through MPILGetInfoExt_Open.
    QKVSFile* file = openTableFile(fileName, directory);
    if (file == nullptr) return kMPILFileNotOpened;
    FileCloser closer{file};
    return MPILGetInfoExt(queryType, record, file);
  });
}

// On success the caller owns *file and must hand it to MPILGetInfoExt_Close; on a failed open
// *file is null.
int16_t MPILGetInfoExt_Open(QKVSFile** file, const char* fileName, const char* directory) {
  if (file == nullptr) return kMPILBadArgument;
  *file = openTableFile(fileName, directory);
  return *file == nullptr ? kMPILFileNotOpened : 0;
}

int16_t MPILGetInfoExt_Close(QKVSFile* file) {
  if (file == nullptr) return kMPILFileNotOpened;
  // The handle must not be used after this call.
  QKVSCloseFile(file);
  return 0;
}

int16_t MPILGetTableFormatType(const char* fileName, const char* directory) {
  return guarded([&]() -> int16_t {
    QKVSFile* file = openTableFile(fileName, directory);
    if (file == nullptr) return kMPILFileNotOpened;
    FileCloser closer{file};
    ModelInfo info;
    // Searched with every channel at 0, since there is no query record here.
    if (int16_t status = readModelInfo(file, CM3Keys{}, kMPILWrongKind, &info); status != 0)
      return status;
    return info.tableFormatType;
  });
}

int16_t MPILGetInfoWithQKParm(void* /*unused*/, const int16_t* queryType, tagRVAL* record,
                              const QkParm* parameters) {
  return guarded([&]() -> int16_t {
    if (queryType == nullptr || parameters == nullptr) return kMPILBadArgument;
    // The table name fills at most its 16 bytes.
    const std::string fileName(parameters->tableName,
                               strnlen(parameters->tableName, sizeof parameters->tableName));
    // The record is passed on unchecked; MPILGetInfoExt tests it once the file is open.
    return MPILGetInfo(*queryType, record, fileName.c_str(), parameters->nameTablePath);
  });
}

// The records array needs room for kMPILMaxTolmTags entries. *count is written only on success, so
// it means nothing after an error status.
int16_t MPILGetTOLMTagInfo(int16_t* count, tagMPILTolmTagInfo* records, const char* fileName,
                           const char* directory) {
  return guarded([&]() -> int16_t {
    if (count == nullptr || records == nullptr || directory == nullptr) return kMPILBadArgument;
    QKVSFile* file = openTableFile(fileName, directory);
    if (file == nullptr) return kMPILFileNotOpened;
    FileCloser closer{file};
    SearchResult result;
    searchTable(file, CM3Keys{}, kTolmTagTable, result);
    if (result.status != 0) return kMPILNoTagTable;
    if (result.kind != 0) return kMPILWrongKind;
    // A raw block leaves the count at -1, which is taken as no tags. Larger counts are cut to what
    // the caller's array holds.
    const int found = result.count < 0 ? 0 : std::min<int>(result.count, kMPILMaxTolmTags);
    for (int i = 0; i < found; ++i) {
      // An item is two 32-bit values, 8 bytes in all: for i = 2 the tag is at byte 16 and the
      // value at 20. The tag keeps its low 16 bits.
      records[i].tag = static_cast<int16_t>(readInt32(result.data + 8 * i));
      records[i].value = readInt32(result.data + 8 * i + 4);
    }
    *count = static_cast<int16_t>(found);
    return 0;
  });
}

}  // extern "C"
