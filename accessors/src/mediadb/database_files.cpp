#include "database_files.h"

#include <map>
#include <string>
#include <vector>

#include "mdx_accessor.h"
#include "platform/core/file_stamp.h"

namespace accessors::mediadb {
namespace {

struct Opening {
  std::vector<platform::FileStamp> stamps;
  std::weak_ptr<MDXDatabase> database;
};

// Per thread: a Mediadex handle keeps the selections made through it, so one
// is never shared between threads. Keyed by the entries as given.
thread_local std::map<std::vector<std::string>, Opening> openings;

}  // namespace

SharedMediaDatabase openDatabaseWithFiles(const char** files, unsigned long count) {
  if (files == nullptr || count == 0) return nullptr;
  std::vector<std::string> entries;
  std::vector<platform::FileStamp> stamps;
  std::string folder;
  for (unsigned long i = 0; i < count; ++i) {
    const std::string entry = files[i] != nullptr ? files[i] : "";
    entries.push_back(entry);
    if (entry.empty()) continue;
    if (entry.back() == '/') {
      folder = entry;
      continue;
    }
    stamps.push_back(platform::fileStampOf(folder + entry));
  }

  // Openings no one uses any more are dropped as they are found.
  std::erase_if(openings, [](const auto& opening) { return opening.second.database.expired(); });
  if (auto found = openings.find(entries); found != openings.end()) {
    if (found->second.stamps == stamps) {
      if (SharedMediaDatabase database = found->second.database.lock()) return database;
    }
  }
  SharedMediaDatabase database = adoptDatabase(MDXOpenWithFiles(files, count));
  if (database != nullptr) openings[std::move(entries)] = Opening{std::move(stamps), database};
  return database;
}

}  // namespace accessors::mediadb
