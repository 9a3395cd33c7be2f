/*
 * Turns a path into parsed tables or groups. loadTables compares the file's modification time and
 * size with the cached stamp, returns the stored result on a match, and otherwise parses the file
 * and stores the outcome, even a refusal. The cache map is shared by all threads, so it is used
 * only under cacheMutex. loadGroups has no cache and reads its file on each call.
 */
#include "table_files.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/core/plist.h"

namespace commandtables {
namespace {

struct CachedFile {
  struct timespec modified {};
  off_t size = 0;
  std::shared_ptr<const CommandTables> tables;  // null: the file was refused
};

std::mutex cacheMutex;
std::map<std::string, CachedFile>& cache() {
  static auto* files = new std::map<std::string, CachedFile>;  // lives until exit
  return *files;
}

bool sameStamp(const CachedFile& cached, const struct stat& info) {
  return cached.modified.tv_sec == info.st_mtim.tv_sec &&
         cached.modified.tv_nsec == info.st_mtim.tv_nsec && cached.size == info.st_size;
}

}  // namespace

std::shared_ptr<const CommandTables> loadTables(const std::string& folder) {
  if (folder.empty()) return nullptr;
  const std::string path = folder + "/" + kTablesFileName;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  {
    std::lock_guard lock(cacheMutex);
    auto found = cache().find(path);
    // A refused file gives null from here without being parsed again until its stamp changes.
    if (found != cache().end() && sameStamp(found->second, info)) return found->second.tables;
  }
  // Read outside the lock; a file changed meanwhile is simply read again next time.
  std::shared_ptr<const CommandTables> tables;
  if (auto root = platform::readPropertyListFile(path)) {
    if (auto parsed = readCommandTables(*root)) {
      tables = std::make_shared<const CommandTables>(std::move(*parsed));
    }
  }
  // Two threads may parse the same file at once, and the later store wins. Tables already handed
  // out stay alive through their shared_ptr.
  std::lock_guard lock(cacheMutex);
  cache()[path] = CachedFile{info.st_mtim, info.st_size, tables};
  return tables;
}

std::optional<std::map<std::int16_t, std::int16_t>> loadGroups(const std::string& path) {
  if (path.empty()) return std::nullopt;
  struct stat info {};
  std::string file = path;
  if (stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    file += std::string("/") + kGroupFileName;
  auto root = platform::readPropertyListFile(file);
  if (!root) return std::nullopt;
  auto groups = readGroupTable(*root);
  if (!groups) return std::nullopt;
  return std::move(*groups);
}

}  // namespace commandtables
