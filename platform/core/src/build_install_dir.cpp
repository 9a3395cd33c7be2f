// A program run from its build, not installed, reads the installed data of
// the sources it was built from: the build writes the file
// kelvo-install-dir beside such programs, and nothing installs it. The
// programs are found through their real path, so a link to one (build/bin)
// leads to the same file.
//
// The file decides where a program reads data from, so it counts only when
// whoever could have written it could also have written the program: a
// regular file (not a link) of the program file's owner that neither group
// nor others may write. An installed program's folders are root's; a file
// another user left in a shared folder above a staged install is not beside
// the program and would not be read either.
#include "build_install_dir.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <system_error>

namespace platform::detail {
namespace fs = std::filesystem;

namespace {

fs::path lookUp() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  struct stat programStat {};
  if (::stat(program.c_str(), &programStat) != 0) return {};
  const fs::path file = program.parent_path() / kBuildInstallDirFile;
  struct stat fileStat {};
  if (::lstat(file.c_str(), &fileStat) != 0 || !S_ISREG(fileStat.st_mode) ||
      fileStat.st_uid != programStat.st_uid || (fileStat.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return {};
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line) || line.empty()) return {};
  fs::path folder = fs::path(line).is_absolute() ? fs::path(line) : program.parent_path() / line;
  folder = folder.lexically_normal();
  if (!fs::is_directory(folder, error)) return {};
  return folder;
}

}  // namespace

fs::path buildInstallDir() {
  static const fs::path folder = lookUp();
  return folder;
}

}  // namespace platform::detail
