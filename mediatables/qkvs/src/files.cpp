// Files and paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/file_io.h"
#include "qkvs/qkvs.h"

namespace {

// Builds directory + name into a path buffer of kQKVSMaxPathSize; false when
// QKVSMakeFullPath refuses the parts.
bool buildPath(const char* directory, const char* name, char (&path)[kQKVSMaxPathSize]) {
  return QKVSMakeFullPath(directory, name, path, kQKVSMaxPathSize) > 0;
}

// A FILE over a newly created file: O_EXCL so an existing file (or a symbolic
// link planted in its place) is never opened, owner-only permissions.
QKVSFile* createExclusive(const char* path) {
  int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) ::close(fd);
  return file;
}

// Opens path for writing in place through the platform's writer: no link
// followed, created with the suite's mode for its place.
QKVSFile* openForWriting(const char* path, bool truncate) {
  auto fd = platform::openFileForWriting(path, platform::suiteFileMode(path), truncate);
  if (!fd) return nullptr;
  FILE* file = ::fdopen(*fd, "w+b");
  if (file == nullptr) ::close(*fd);
  return file;
}

// A table file is read at many positions, a few bytes at a time: read-only
// files up to this size are read once and served from memory.
constexpr off_t kInMemoryLimit = 4 << 20;

// A read-only stream over bytes held in memory, freed when it is closed.
struct MemoryFile {
  std::vector<char> bytes;
  std::size_t position = 0;
};

ssize_t readMemory(void* cookie, char* out, size_t size) {
  auto* file = static_cast<MemoryFile*>(cookie);
  const std::size_t count = std::min(size, file->bytes.size() - file->position);
  if (count == 0) return 0;  // an empty file has no bytes to copy from
  std::memcpy(out, file->bytes.data() + file->position, count);
  file->position += count;
  return static_cast<ssize_t>(count);
}

int seekMemory(void* cookie, off64_t* offset, int whence) {
  auto* file = static_cast<MemoryFile*>(cookie);
  const off64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off64_t>(file->position)
                                            : static_cast<off64_t>(file->bytes.size());
  const off64_t target = base + *offset;
  if (target < 0) return -1;
  // Past the end reads nothing, as with a file.
  file->position = std::min(static_cast<std::size_t>(target), file->bytes.size());
  *offset = target;
  return 0;
}

int closeMemory(void* cookie) {
  delete static_cast<MemoryFile*>(cookie);
  return 0;
}

// Mode 0: the file's bytes in a memory stream, or the file itself when it
// is not a regular file or larger than kInMemoryLimit.
QKVSFile* openForReading(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kInMemoryLimit) {
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
  }
  auto memory = std::make_unique<MemoryFile>();
  memory->bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < memory->bytes.size()) {
    const ssize_t n = ::read(fd, memory->bytes.data() + done, memory->bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  memory->bytes.resize(done);  // a file that shrank meanwhile
  FILE* file = ::fopencookie(memory.get(), "rb", {readMemory, nullptr, seekMemory, closeMemory});
  if (file != nullptr) memory.release();
  return file;
}

}  // namespace

extern "C" {

int32_t QKVSMakeFullPath(const char* directory, const char* name, char* out, int32_t outSize) {
  if (name == nullptr || out == nullptr || outSize <= 0) return kQKVSParamError;
  size_t nameLength = std::strlen(name);
  if (nameLength == 0) return kQKVSParamError;
  size_t directoryLength = 0;
  bool needsSlash = false;
  if (directory != nullptr) {
    directoryLength = std::strlen(directory);
    if (directoryLength == 0) return kQKVSParamError;
    needsSlash = directory[directoryLength - 1] != '/';
  }
  size_t total = directoryLength + (needsSlash ? 1 : 0) + nameLength;
  if (total >= static_cast<size_t>(outSize)) return kQKVSParamError;
  char* p = out;
  if (directory != nullptr) {
    std::memcpy(p, directory, directoryLength);
    p += directoryLength;
    if (needsSlash) *p++ = '/';
  }
  std::memcpy(p, name, nameLength + 1);
  return static_cast<int32_t>(total);
}

QKVSFile* QKVSOpenFile(const char* directory, const char* name, int32_t mode) {
  char path[kQKVSMaxPathSize];
  if (mode < 0 || mode > 3 || !buildPath(directory, name, path)) return nullptr;
  switch (mode) {
    case 0:
      return openForReading(path);
    case 1:
      return std::fopen(path, "r+b");
    case 2:
      return openForWriting(path, true);
    default: {
      FILE* file = openForWriting(path, false);
      if (file != nullptr && std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
      }
      return file;
    }
  }
}

void QKVSCloseFile(QKVSFile* file) {
  if (file != nullptr) std::fclose(file);
}

int32_t QKVSReadFile(QKVSFile* file, void* buf, int32_t length) {
  if (file == nullptr || buf == nullptr || length < 0) return kQKVSFileError;
  return static_cast<int32_t>(std::fread(buf, 1, static_cast<size_t>(length), file));
}

int32_t QKVSWriteFile(QKVSFile* file, const void* data, int32_t length) {
  if (file == nullptr || data == nullptr || length < 0) return kQKVSFileError;
  return static_cast<int32_t>(std::fwrite(data, 1, static_cast<size_t>(length), file));
}

int32_t QKVSSeekFile(QKVSFile* file, int64_t offset, int32_t origin) {
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (file == nullptr || origin < 0 || origin > 2) return kQKVSFileError;
  return ::fseeko(file, static_cast<off_t>(offset), whence[origin]) == 0 ? kQKVSNoError
                                                                         : kQKVSFileError;
}

int64_t QKVSGetPosOfFile(QKVSFile* file) {
  if (file == nullptr) return kQKVSFileError;
  off_t position = ::ftello(file);
  return position < 0 ? int64_t{kQKVSFileError} : static_cast<int64_t>(position);
}

int64_t QKVSGetSizeOfFile(QKVSFile* file) {
  if (file == nullptr) return kQKVSFileError;
  // The size of what fstat sees plus anything still buffered for writing.
  if (std::fflush(file) != 0) return kQKVSFileError;
  const int fd = ::fileno(file);
  if (fd < 0) {
    // A file read into memory: its end, and back.
    const off_t position = ::ftello(file);
    if (position < 0 || ::fseeko(file, 0, SEEK_END) != 0) return kQKVSFileError;
    const off_t end = ::ftello(file);
    if (::fseeko(file, position, SEEK_SET) != 0 || end < 0) return kQKVSFileError;
    return static_cast<int64_t>(end);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return kQKVSFileError;
  return static_cast<int64_t>(info.st_size);
}

int32_t QKVSGetPathDescSize(const char* path) {
  if (path == nullptr) return kQKVSParamError;
  return static_cast<int32_t>(std::strlen(path) + 1);
}

int32_t QKVSDeleteFile(const char* directory, const char* name) {
  char path[kQKVSMaxPathSize];
  if (!buildPath(directory, name, path)) return kQKVSParamError;
  if (::unlink(path) == 0 || errno == ENOENT) return kQKVSNoError;
  return kQKVSFileError;
}

QKVSFile* QKVSOpenTempFile(const char* directory, char* name, int32_t mode) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kGenerated = 8;
  constexpr size_t kMaxName = 23;
  if (mode != 2 || name == nullptr) return nullptr;
  size_t nameLength = std::strlen(name);
  if (nameLength > kMaxName) return nullptr;
  std::random_device entropy;
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char candidate[kMaxName + kGenerated + 1];
    std::memcpy(candidate, name, nameLength);
    for (size_t i = 0; i < kGenerated; ++i) candidate[nameLength + i] = kAlphabet[pick(entropy)];
    candidate[nameLength + kGenerated] = '\0';
    char path[kQKVSMaxPathSize];
    if (!buildPath(directory, candidate, path)) return nullptr;
    if (QKVSFile* file = createExclusive(path)) {
      std::memcpy(name, candidate, nameLength + kGenerated + 1);
      return file;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

int32_t QKVSWriteFileAsString(QKVSFile* file, const char* format, ...) {
  if (file == nullptr || format == nullptr) return kQKVSFileError;
  va_list arguments;
  va_start(arguments, format);
  int written = std::vfprintf(file, format, arguments);
  va_end(arguments);
  return written < 0 ? kQKVSFileError : written;
}

}  // extern "C"
