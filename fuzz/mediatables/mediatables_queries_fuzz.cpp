// Fuzzes the table-file loader and every media query with one input: a
// 13-byte prefix (query type, then six 16-bit settings) and a table file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "mediatables/mediatables.h"
#include "qkvs/qkvs.h"

namespace {

constexpr size_t kPrefix = 13;
constexpr int16_t kChannels[6] = {5, 10, 35, 40, 107, 123};

FILE* fileWith(const uint8_t* data, size_t size) {
  int fd = ::memfd_create("mediatables-fuzz", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPrefix) return 0;
  FILE* file = fileWith(data + kPrefix, size - kPrefix);
  if (file == nullptr) return 0;

  std::vector<tagQkQuery> items(kMPILMaxItems);
  tagQKPaperSize paper{};
  tagRVAL record{0, items.data(), &paper};
  for (int i = 0; i < 6; ++i)
    items[record.wCount++] = {kChannels[i],
                              static_cast<uint16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8), 1};
  paper.paperWidth = 21000;
  paper.paperHeight = 29700;
  MPILGetInfoExt(static_cast<int16_t>(data[0] % 24), &record, file);

  // The loader on its own, for the tables the queries use.
  for (int32_t id : {1000, 1001, 1046}) {
    if (QKVSTableHandle* table = QKVSLoadTable(file, 12, id)) {
      QKVSLockTable(table);
      QKVSUnlockTable(table);
      QKVSFreeTable(table);
    }
  }
  std::fclose(file);
  return 0;
}
