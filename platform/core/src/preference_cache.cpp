// Parsed preference files by the state of the file and its folder.
#include "preference_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/file_stamp.h"

namespace platform::preferences_detail {
namespace fs = std::filesystem;

// The file's stamp, and beside it what a change of mode, owner or names
// changes (the change time, the mode and owners, the link count); the
// folder's the same way, as a folder's mode decides what the reader accepts.
// A missing file (or folder) is a state too: the store reads it as empty.
struct FileState {
  bool fileExists = false;
  bool folderExists = false;
  FileStamp file;
  struct stat fileInfo {};
  struct stat folderInfo {};

  static bool sameFacts(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode &&
           a.st_uid == b.st_uid && a.st_gid == b.st_gid && a.st_nlink == b.st_nlink &&
           a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }
  bool operator==(const FileState& other) const {
    return fileExists == other.fileExists && folderExists == other.folderExists &&
           file == other.file && sameFacts(fileInfo, other.fileInfo) &&
           sameFacts(folderInfo, other.folderInfo);
  }
};

namespace {

// Few files are read this way (a user's and the shared settings of a few
// applications): beyond this many the cache starts over.
constexpr std::size_t kMostFiles = 32;

struct Entry {
  std::shared_ptr<const FileState> state;
  std::shared_ptr<const Dictionary> contents;
};

std::mutex& cacheMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Entry>& entries() {
  static std::map<std::string, Entry> cached;
  return cached;
}

// Nothing when the file is there but not a regular file with one name (the
// reader has more to do than parse it) or a look fails for another reason
// than absence.
std::optional<FileState> currentState(const fs::path& file) {
  FileState state;
  if (::lstat(file.parent_path().c_str(), &state.folderInfo) == 0) {
    state.folderExists = true;
  } else if (errno != ENOENT) {
    return std::nullopt;
  }
  if (::lstat(file.c_str(), &state.fileInfo) != 0) {
    if (errno != ENOENT) return std::nullopt;
    state.fileInfo = {};
    return state;
  }
  const struct stat& info = state.fileInfo;
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return std::nullopt;
  state.fileExists = true;
  state.file = FileStamp{true,         info.st_dev,         info.st_ino,
                         info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  return state;
}

}  // namespace

std::shared_ptr<const Dictionary> ParsedFileCache::find(const fs::path& file) {
  const std::optional<FileState> now = currentState(file);
  if (!now) return nullptr;
  std::lock_guard lock(cacheMutex());
  const auto found = entries().find(file.string());
  if (found == entries().end() || !(*found->second.state == *now)) return nullptr;
  return found->second.contents;
}

std::shared_ptr<const FileState> ParsedFileCache::stateOf(const fs::path& file) {
  std::optional<FileState> state = currentState(file);
  return state ? std::make_shared<const FileState>(*state) : nullptr;
}

std::shared_ptr<const Dictionary> ParsedFileCache::keep(
    const fs::path& file, const std::shared_ptr<const FileState>& state, Dictionary contents) {
  auto kept = std::make_shared<const Dictionary>(std::move(contents));
  if (state == nullptr) return kept;
  std::lock_guard lock(cacheMutex());
  if (entries().size() >= kMostFiles) entries().clear();
  entries()[file.string()] = Entry{state, kept};
  return kept;
}

void ParsedFileCache::forget(const fs::path& file) {
  std::lock_guard lock(cacheMutex());
  entries().erase(file.string());
}

}  // namespace platform::preferences_detail
