/*
 * Binds the capability model's table of calls to the command-table component's own functions and
 * adds one local function, which stamps the tables file so that unchanged tables can be
 * recognised.
 */
#include "v1/model/command_tables.h"

#include <sys/stat.h>

#include <string>

namespace optionhub::v1 {

namespace {

// The component reads its tables from this file of the name-table folder.
constexpr const char* kTablesFileName = "Commandtables2.plist";

// Any rewrite or replacement of the file shows up in its device, inode, size or times. A null
// path, a failed stat or a non-regular file gives no stamp, and prepareContext then asks the
// component again.
std::optional<std::string> tablesFileStamp(const char* nameTablePath) {
  if (nameTablePath == nullptr) return std::nullopt;
  const std::string file = std::string(nameTablePath) + "/" + kTablesFileName;
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
         std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + ":" + std::to_string(info.st_ctim.tv_sec) + "." +
         std::to_string(info.st_ctim.tv_nsec);
}

}  // namespace

CommandTableEntryPoints CommandTableEntryPoints::library() {
  return CommandTableEntryPoints{GetDefaultQKNameData, GetComComTableFormatType, CommandComp2,
                                 QKCMGetProfileInfoC, tablesFileStamp};
}

}  // namespace optionhub::v1
