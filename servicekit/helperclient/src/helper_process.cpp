// Whether the privileged helper process runs, read from /proc (or a folder
// laid out as it is, for tests).
//
// The kernel keeps the first 15 characters of a program's name as its
// command name (/proc/<pid>/comm). A process of another user (the helper
// runs as root) hides its executable link from a caller that is not root,
// so the program's path is taken from argument 0 of /proc/<pid>/cmdline,
// which every user may read.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "servicekit/helperclient/ZEPXPCServiceHandler.h"

namespace servicekit {
namespace {

constexpr std::size_t kKernelCommandNameLength = 15;

// The first line of a small /proc file; empty when it cannot be read.
std::string readProcFile(const std::string& path, std::size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::string text(limit, '\0');
  file.read(text.data(), static_cast<std::streamsize>(limit));
  text.resize(static_cast<std::size_t>(file.gcount()));
  return text;
}

}  // namespace

bool ZEPXPCServiceHandler::isRunningHelperTool() {
  return isRunningHelperTool("/proc", helperToolIdentifier());
}

bool ZEPXPCServiceHandler::isRunningHelperTool(const std::filesystem::path& processFolder,
                                               const std::string& identifier) {
  if (identifier.empty()) return false;
  const std::string commandName = identifier.substr(0, kKernelCommandNameLength);
  const std::string folder = processFolder.string();
  std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir(folder.c_str()), ::closedir);
  if (!proc) return false;
  while (const dirent* entry = ::readdir(proc.get())) {
    const std::string pid = entry->d_name;
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
      continue;
    std::string comm = readProcFile(folder + "/" + pid + "/comm", 64);
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm != commandName) continue;
    // Argument 0 ends at the first NUL.
    const std::string cmdline = readProcFile(folder + "/" + pid + "/cmdline", 4096);
    const std::string argument0 = cmdline.substr(0, cmdline.find('\0'));
    if (argument0.find(identifier) != std::string::npos) return true;
  }
  return false;
}

}  // namespace servicekit
