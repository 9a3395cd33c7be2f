// The user's own folders below shared ones: the runtime folder, where one
// user's running programs keep their sockets and lock files, and the
// temporary folder, where they keep files they write for a moment (see
// paths.h).
//
// Both have well-known paths, so that every process of the user finds them.
// In a shared temporary folder anyone may take such a path first (a folder,
// a file or a link of their own). Such a path is never used: the user's
// processes move to a replacement folder with an unpredictable name (made as
// mkdtemp makes it) next to it, and note its path in the user's state folder
// (userStateDir(), which only the user may write), where every later process
// of the user finds the same replacement.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/core/system_log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

fs::path runtimeFolderPath() {
  if (fs::path root = rootDir(); !root.empty()) return root / "home" / "run";
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kelvo";
  return tempDir() / ("kelvo-run-" + std::to_string(::geteuid()));
}

// Why folder is not this user's own folder that nobody else may enter, or
// empty when it is. lstat, not stat: a link there may point at a folder
// someone else chose.
std::string unsafeFolderProblem(const fs::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    return std::string("cannot be examined: ") + std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "is not a folder";
  if (info.st_uid != ::geteuid()) return "belongs to another user";
  if ((info.st_mode & 077) != 0) return "is open to other users";
  return {};
}

// Makes `folder` with mode 0700 when missing and answers it when it is this
// user's own folder that nobody else may enter; `what` names it in refusals.
Result<fs::path> ownPrivateFolder(const fs::path& folder, const std::string& what) {
  const auto refused = [&](const std::string& why) {
    return Result<fs::path>::failure(what + " " + folder.string() + " " + why);
  };
  // Its parent is the system's (the XDG folder, the temporary folder) or,
  // under a test root, made like the root's other folders.
  if (Status parent = createDirectories(folder.parent_path()); !parent) return parent;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return refused(std::string("cannot be made: ") + std::strerror(errno));
  if (std::string problem = unsafeFolderProblem(folder); !problem.empty()) return refused(problem);
  return folder;
}

// The user's state folder, taken only when it is the user's and nobody else
// may write in it: a note there is the user's own. Made 0700 when missing
// and make is set.
Result<OpenFolder> noteFolder(bool make) {
  const fs::path folder = userStateDir();
  if (make) {
    if (Status made = createDirectories(folder, 0700); !made) return made;
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)
    return Result<OpenFolder>::failure("the state folder " + folder.string() +
                                       " is missing or not this user's own");
  return OpenFolder::open(folder);
}

std::string noteNameFor(const fs::path& wellKnown) {
  return wellKnown.filename().string() + ".replacement";
}

// The replacement the note names, when it is still this user's private
// folder beside the well-known one (a replacement is always made there).
std::optional<fs::path> notedReplacement(const OpenFolder& notes, const fs::path& wellKnown) {
  ReadFileFacts facts;
  auto bytes = readFileAt(notes, noteNameFor(wellKnown), 4096, &facts);
  if (!bytes || facts.info.st_uid != ::geteuid() || (facts.info.st_mode & 022) != 0)
    return std::nullopt;
  const fs::path noted(std::string(bytes->begin(), bytes->end()));
  if (noted.parent_path() != wellKnown.parent_path() ||
      !noted.filename().string().starts_with(wellKnown.filename().string() + "-") ||
      !unsafeFolderProblem(noted).empty())
    return std::nullopt;
  return noted;
}

// Says a line on stderr and in the system log, once per process: a program
// started detached has no one reading its stderr.
void sayOnce(const std::string& line) {
  static std::mutex lock;
  static std::set<std::string> told;
  std::lock_guard guard(lock);
  if (told.insert(line).second) logWarning(line);
}

// The replacement of a well-known folder that could not be used: the one
// the note names, or a new one, noted for the user's other processes. The
// note is read and written under a lock, so two processes that start at
// once agree on one replacement.
Result<fs::path> replacementFolder(const fs::path& wellKnown, const std::string& refusal) {
  const std::string noteName = noteNameFor(wellKnown);
  auto notes = noteFolder(true);
  if (!notes)
    return Result<fs::path>::failure(refusal +
                                     ", and no replacement can be noted: " + notes.message());
  auto lock = FileLock::acquireWithin(*notes, noteName + ".lock", 0600, std::chrono::seconds(10));
  if (!lock)
    return Result<fs::path>::failure(refusal +
                                     ", and no replacement can be noted: " + lock.message());
  if (auto noted = notedReplacement(*notes, wellKnown)) {
    sayOnce(refusal + "; using " + noted->string() + " instead");
    return *noted;
  }
  std::string pattern = wellKnown.string() + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)  // mode 0700, a name nobody could foresee
    return Result<fs::path>::failure(
        refusal + ", and no replacement can be made beside it: " + std::strerror(errno));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pattern.data());
  if (Status noted = writeFileAtomicallyAt(*notes, noteName, {bytes, pattern.size()}, 0600);
      !noted) {
    ::rmdir(pattern.c_str());
    return Result<fs::path>::failure(refusal +
                                     ", and no replacement can be noted: " + noted.message());
  }
  sayOnce(refusal + "; using " + pattern + " instead");
  return fs::path(pattern);
}

// The private folder: a replacement noted earlier while it lasts (so that
// processes started before and after the well-known path came free still
// agree), else the well-known folder, else a new replacement.
Result<fs::path> privateFolder(const fs::path& wellKnown, const std::string& what) {
  if (auto notes = noteFolder(false)) {
    if (auto noted = notedReplacement(*notes, wellKnown)) {
      sayOnce(what + " " + wellKnown.string() + " is replaced by " + noted->string() +
              " (noted in " + (notes->path() / noteNameFor(wellKnown)).string() + ")");
      return *noted;
    }
  }
  auto own = ownPrivateFolder(wellKnown, what);
  if (own) return own;
  return replacementFolder(wellKnown, own.message());
}

}  // namespace

Result<fs::path> userRuntimeDir() {
  return privateFolder(runtimeFolderPath(), "The runtime folder");
}

Result<fs::path> userTemporaryDir() {
  return privateFolder(tempDir() / ("kelvo-" + std::to_string(::geteuid())),
                       "The temporary folder");
}

}  // namespace platform
