// Diagnostic log files of the printer link.
#include <fcntl.h>
#include <printerio/TLogFile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "service_folder.h"

namespace printerio {

void TLogFile::SetRequiredFolderOwnerForTesting(uid_t owner) {
  SetRequiredServiceFolderOwner(owner);
}

TLogFile::TLogFile() : folder_(serviceFolder()) {}

TLogFile::TLogFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

TLogFile::~TLogFile() {
  // Owners close a log before they destroy it; a file still open is closed
  // here without its held bytes, so that no descriptor leaks.
  if (fd_ >= 0) ::close(fd_);
}

void TLogFile::AppendTimeStampPStr(char* text, std::size_t size) {
  const std::size_t used = ::strnlen(text, size);
  if (size - used < 15) return;
  const std::time_t now = std::time(nullptr);
  if (now == 0 || now == static_cast<std::time_t>(-1)) return;
  struct tm local {};
  if (!::localtime_r(&now, &local)) return;
  std::snprintf(text + used, size - used, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::int32_t TLogFile::Open(std::string_view name) {
  if (fd_ >= 0) Close();
  buffer_.reset(new (std::nothrow) std::uint8_t[capacity_]);
  if (!buffer_) return 12;
  held_ = 0;

  if (const int folderError = CheckServiceFolder(folder_); folderError != 0) {
    buffer_.reset();
    return folderError;
  }
  // A name that could leave the folder is not a log name.
  if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
      name == "." || name == "..") {
    buffer_.reset();
    return EINVAL;
  }

  std::array<char, kPathAreaSize> area{};
  std::string folderText = folder_.string();
  if (folderText.empty() || folderText.back() != '/') folderText += '/';
  if (folderText.size() >= area.size()) {
    buffer_.reset();
    return ENAMETOOLONG;
  }
  // A name that does not fit beside the folder is refused rather than
  // dropped: a log named by its time stamp alone tells nobody what it holds.
  if (folderText.size() + name.size() > area.size() - 1) {
    buffer_.reset();
    return ENAMETOOLONG;
  }
  std::memcpy(area.data(), folderText.data(), folderText.size());
  std::memcpy(area.data() + folderText.size(), name.data(), name.size());
  AppendTimeStampPStr(area.data(), area.size());
  const std::filesystem::path path(area.data());

  // A file of the same name (two logs in the same second) is replaced: it is
  // unlinked and the new one created fresh, never opened through a link.
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) ::unlink(path.c_str());
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    const int error = errno;
    buffer_.reset();
    return error;
  }
  path_ = path;
  return 0;
}

bool TLogFile::WriteAll(const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd_, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

std::int32_t TLogFile::Write(const std::uint8_t* data, std::uint64_t length) {
  if (fd_ < 0 || !buffer_) return -1;
  if (held_ + length < capacity_) {
    std::memcpy(buffer_.get() + held_, data, length);
    held_ += length;
    return 0;
  }
  // Fill the buffer and write it whole, then whole blocks straight from the
  // data; the remainder waits in the buffer.
  const std::uint64_t fill = capacity_ - held_;
  std::memcpy(buffer_.get() + held_, data, fill);
  held_ = 0;
  if (!WriteAll(buffer_.get(), capacity_)) return -1;
  data += fill;
  length -= fill;
  const std::uint64_t direct = length - length % capacity_;
  if (direct > 0 && !WriteAll(data, direct)) return -1;
  data += direct;
  length -= direct;
  std::memcpy(buffer_.get(), data, length);
  held_ = length;
  return 0;
}

std::int32_t TLogFile::Close() {
  if (fd_ >= 0) {
    if (buffer_ && held_ > 0) WriteAll(buffer_.get(), held_);
    ::close(fd_);
    fd_ = -1;
  }
  held_ = 0;
  buffer_.reset();
  return 0;
}

}  // namespace printerio
