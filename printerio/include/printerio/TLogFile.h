// TLogFile: a diagnostic copy of the bytes that pass the printer link,
// written into the developer-aids folder ("MagicWords" under the printer
// cache, which lives in the suite's persistent state) with a time stamp in
// the file name, buffered 5,120 bytes at a time.
//
// Logs hold raw link bytes, so they are kept owner-only: a log is written
// only when the folder is owned by root and not writable by group or others,
// and each file is created fresh (O_EXCL|O_NOFOLLOW, mode 0600) after any
// older file of the same name is unlinked.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace printerio {

class TLogFile {
 public:
  static constexpr std::size_t kBufferCapacity = 5120;
  // The whole path is built in an area of this many bytes.
  static constexpr std::size_t kPathAreaSize = 255;

  // Logs into the developer-aids folder of the suite's state.
  TLogFile();
  // Logs into the given folder (tests, and hosts that keep their own).
  explicit TLogFile(std::filesystem::path folder);
  virtual ~TLogFile();
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  // Starts a file named <folder>/<name><yyyymmddhhmmss>. 0, 12 when the
  // buffer cannot be had, or an errno value (ENOENT when the folder is
  // missing, EACCES when it is not a root-owned folder closed to others).
  std::int32_t Open(std::string_view name);
  // -1 when no file is open or a file write falls short.
  std::int32_t Write(const std::uint8_t* data, std::uint64_t length);
  // Writes what is held and closes the file; 0.
  std::int32_t Close();

  // Appends the 14-digit local time to the zero-terminated text in an area
  // of size bytes, when at least 15 bytes are left and the clock answers.
  static void AppendTimeStampPStr(char* text, std::size_t size);

  // The file being written (empty when none).
  const std::filesystem::path& Path() const { return path_; }
  std::uint64_t HeldBytes() const { return held_; }

  // The owner a log folder must have. Root in the product; a test that does
  // not run as root may name its own user.
  static void SetRequiredFolderOwnerForTesting(uid_t owner);

 private:
  bool WriteAll(const std::uint8_t* data, std::size_t length);

  std::filesystem::path folder_;
  std::uint64_t capacity_ = kBufferCapacity;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::uint64_t held_ = 0;
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace printerio
