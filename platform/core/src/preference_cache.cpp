// Parsed preference files by the state of the file and its folder.
#include "preference_cache.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/core/file_stamp.h"

namespace platform::preferences_detail {
namespace fs = std::filesystem;

// The file's stamp, and beside it what a change of mode, owner or names
// changes (the change time, the mode and owners, the link count); the
// folder's the same way, as a folder's mode decides what the reader accepts.
struct FileState {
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
    return file == other.file && sameFacts(fileInfo, other.fileInfo) &&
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

// Null when the file is not a regular file with one name (then the reader
// has more to do than parse it) or its folder cannot be looked at.
std::shared_ptr<FileState> currentState(const fs::path& file) {
  auto state = std::make_shared<FileState>();
  if (::lstat(file.c_str(), &state->fileInfo) != 0 || !S_ISREG(state->fileInfo.st_mode) ||
      state->fileInfo.st_nlink != 1)
    return nullptr;
  if (::lstat(file.parent_path().c_str(), &state->folderInfo) != 0) return nullptr;
  const struct stat& info = state->fileInfo;
  state->file = FileStamp{true,         info.st_dev,         info.st_ino,
                          info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  return state;
}

}  // namespace

std::shared_ptr<const Dictionary> ParsedFileCache::find(const fs::path& file) {
  const std::shared_ptr<const FileState> now = currentState(file);
  if (now == nullptr) return nullptr;
  std::lock_guard lock(cacheMutex());
  const auto found = entries().find(file.string());
  if (found == entries().end() || !(*found->second.state == *now)) return nullptr;
  return found->second.contents;
}

std::shared_ptr<const FileState> ParsedFileCache::stateOf(const fs::path& file) {
  return currentState(file);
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
