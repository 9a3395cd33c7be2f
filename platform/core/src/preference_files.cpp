// The file layer of the preference store: locked read-modify-write of one
// dictionary property-list file, shared folders, and corrupt files set aside.
#include "preference_files.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "platform/core/preferences.h"
#include "preference_cache.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::mutex& issueMutex() {
  static std::mutex mutex;
  return mutex;
}

PreferenceIssueHandler& issueHandler() {
  static PreferenceIssueHandler handler;
  return handler;
}

void reportIssue(const std::string& message) {
  PreferenceIssueHandler handler;
  {
    std::lock_guard lock(issueMutex());
    handler = issueHandler();
  }
  if (handler) {
    handler(message);
  } else {
    std::fprintf(stderr, "preferences: %s\n", message.c_str());
  }
}

std::optional<gid_t> groupID(const std::string& name) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return std::nullopt;
  }
  return found->gr_gid;
}

std::string groupName(gid_t gid) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return std::to_string(gid);
  }
  return found->gr_name;
}

// Gives a folder that this process owns the wanted mode and, for a shared
// (setgid) folder, the shared group. A folder owned by someone else is left
// as it is: its owner set it up. Failing to change the group (the process is
// not a member) is not an error; the folder then stays with its group.
void adjustFolder(const OpenFolder& folder, mode_t mode) {
  struct stat info {};
  if (fstat(folder.fd(), &info) != 0 || info.st_uid != geteuid()) return;
  if (mode & S_ISGID) {
    if (auto gid = groupID(Preferences::sharedGroupName()); gid && *gid != info.st_gid) {
      if (fchown(folder.fd(), static_cast<uid_t>(-1), *gid) == 0) info.st_gid = *gid;
    }
  }
  const mode_t wanted = mode & 07775;  // never world-writable
  if ((info.st_mode & 07777) != wanted) fchmod(folder.fd(), wanted);
}

// How long a reader that found a damaged file waits for the lock to set it
// aside.
constexpr std::chrono::seconds kReaderLockWait{2};

// The lock file may be opened by every user who may write the data file, and
// by no one else: anyone who can open it can hold it and stop every writer.
mode_t lockModeFor(mode_t fileMode) { return fileMode & 0660; }

Result<FileLock> lockFor(const OpenFolder& folder, const std::string& name, mode_t fileMode,
                         std::chrono::milliseconds wait) {
  return FileLock::acquireWithin(folder, name + ".lock", lockModeFor(fileMode), wait);
}

std::string utcTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

enum class FileState { Missing, Parsed, Corrupt };

struct FileContents {
  FileState state = FileState::Missing;
  Dictionary values;
  std::string problem;  // why a corrupt file was not parsed
};

// Whether the file is one that the store's writers made: a regular file with
// one link, with exactly their mode, owned by this process's user or, in a
// shared folder, by the folder's group. Anything else may have been put
// there by someone else to make a privileged writer read (and write back
// for all to see) a file it should not; it is treated as damaged.
std::string unexpectedFileProblem(const OpenFolder& folder, const struct stat& file,
                                  mode_t fileMode) {
  if (file.st_nlink != 1) return "the file has more than one name";
  struct stat folderInfo {};
  const bool shared = fstat(folder.fd(), &folderInfo) == 0 && (folderInfo.st_mode & S_ISGID);
  if ((file.st_mode & 07777) != fileMode) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "the file's mode is %04o, not %04o, the mode of files in this %s",
                  static_cast<unsigned>(file.st_mode & 07777), static_cast<unsigned>(fileMode),
                  shared ? "shared folder" : "private folder");
    return text;
  }
  if (file.st_uid == geteuid()) return {};
  if (shared && file.st_gid == folderInfo.st_gid) return {};
  return "the file belongs to another user";
}

// Reads and parses the file; fails only when it exists but cannot be read.
Result<FileContents> load(const OpenFolder& folder, const std::string& name, mode_t fileMode) {
  const std::string path = (folder.path() / name).string();
  ReadFileFacts facts;
  Result<Data> bytes = readFileAt(folder, name, kMaxPropertyListFileBytes, &facts);
  if (!bytes) {
    if (facts.missing) return FileContents{};
    // A link, a file that is not regular or too large: as unusable as bad
    // contents. A file that could not be opened at all is a read failure.
    if (facts.openError == EACCES) return bytes.status();
    return FileContents{FileState::Corrupt, {}, bytes.message()};
  }
  if (std::string problem = unexpectedFileProblem(folder, facts.info, fileMode); !problem.empty())
    return FileContents{FileState::Corrupt, {}, path + ": " + problem};
  Result<Value> parsed = parsePropertyList(*bytes, path);
  if (!parsed) return FileContents{FileState::Corrupt, {}, parsed.message()};
  if (!parsed->isDictionary()) {
    return FileContents{FileState::Corrupt, {}, path + ": the property list is not a dictionary"};
  }
  return FileContents{FileState::Parsed, std::move(*parsed->asDictionary()), {}};
}

// Renames a damaged file aside and reports it. The caller holds the lock.
Status setAside(const OpenFolder& folder, const std::string& name, const std::string& problem) {
  const std::string path = (folder.path() / name).string();
  const std::string aside = name + ".corrupt-" + utcTimeStamp() + "-" + std::to_string(getpid());
  if (renameat(folder.fd(), name.c_str(), folder.fd(), aside.c_str()) != 0) {
    std::string message = path + " cannot be used (" + problem +
                          ") and could not be set aside: " + std::strerror(errno);
    reportIssue(message);
    return Status::failure(message);
  }
  reportIssue(path + " cannot be used (" + problem + "); kept as " +
              (folder.path() / aside).string() + ", the domain starts empty");
  return Status::success();
}

// The mode that the store's writers give files in folder: shared (setgid)
// folders hold group-writable files, others private ones.
mode_t writersFileMode(const OpenFolder& folder) {
  struct stat info {};
  const bool shared = fstat(folder.fd(), &info) == 0 && (info.st_mode & S_ISGID);
  return shared ? 0664 : 0600;
}

Result<Dictionary> readFileUncached(const fs::path& file, bool& readAsItStood);

}  // namespace

Result<OpenFolder> preferences_detail::prepareFolder(const fs::path& folder, mode_t mode) {
  Result<OpenFolder> open =
      OpenFolder::create(folder, mode & 02775,
                         (mode & S_ISGID) ? groupID(Preferences::sharedGroupName()) : std::nullopt);
  if (!open) return open;
  adjustFolder(*open, mode);
  return open;
}

std::string Preferences::sharedGroupName() {
  if (const char* configured = std::getenv("KELVO_SHARED_GROUP"); configured && *configured) {
    return configured;
  }
  if (groupID("lpadmin")) return "lpadmin";
  return groupName(getegid());
}

PreferenceIssueHandler Preferences::setIssueHandler(PreferenceIssueHandler handler) {
  std::lock_guard lock(issueMutex());
  PreferenceIssueHandler previous = std::move(issueHandler());
  issueHandler() = std::move(handler);
  return previous;
}

Result<Dictionary> Preferences::readFile(const fs::path& file) {
  Result<std::shared_ptr<const Dictionary>> contents = preferences_detail::readParsedFile(file);
  if (!contents) return contents.status();
  return Dictionary(**contents);
}

Result<std::shared_ptr<const Dictionary>> preferences_detail::readParsedFile(const fs::path& file) {
  if (file.empty() || !file.has_filename())
    return Result<std::shared_ptr<const Dictionary>>::failure("preferences: no file named");
  if (auto cached = ParsedFileCache::find(file)) return cached;
  // Taken before the read: a change while it runs leaves a stale entry,
  // never a wrong one.
  const auto stateBefore = ParsedFileCache::stateOf(file);
  bool readAsItStood = false;
  Result<Dictionary> contents = readFileUncached(file, readAsItStood);
  if (!contents) return contents.status();
  return ParsedFileCache::keep(file, readAsItStood ? stateBefore : nullptr, std::move(*contents));
}

namespace {

// Reads the file as the store does; readAsItStood tells that it was parsed
// or found missing, and not found damaged or unexpected (which is reported
// and set aside).
Result<Dictionary> readFileUncached(const fs::path& file, bool& readAsItStood) {
  Result<OpenFolder> folder = OpenFolder::open(file.parent_path());
  if (!folder) {
    // No folder, no file; a folder that is a link is as unusable as a
    // damaged file, and is reported.
    std::error_code error;
    const fs::path parent = file.parent_path();
    if (!fs::exists(parent, error) && !fs::is_symlink(parent, error)) {
      readAsItStood = true;
      return Dictionary{};
    }
    reportIssue(folder.message() + "; read as empty");
    return Dictionary{};
  }
  const std::string name = file.filename().string();
  const mode_t fileMode = writersFileMode(*folder);
  Result<FileContents> contents = load(*folder, name, fileMode);
  if (!contents) return contents.status();
  readAsItStood = contents->state != FileState::Corrupt;
  if (contents->state != FileState::Corrupt) return std::move(contents->values);

  // Readers take no lock, so a damaged file is set aside only under the lock
  // and only when it is still damaged: a writer may have replaced it since.
  // A reader that may not lock or rename it just reports it.
  Result<FileLock> lock = lockFor(*folder, name, fileMode, kReaderLockWait);
  if (!lock) {
    reportIssue(file.string() + " cannot be used (" + contents->problem + "); read as empty");
    return Dictionary{};
  }
  Result<FileContents> again = load(*folder, name, fileMode);
  if (!again) return again.status();
  if (again->state == FileState::Corrupt) setAside(*folder, name, again->problem);
  return std::move(again->values);
}

}  // namespace

Result<Dictionary> Preferences::readFileAsItStands(const fs::path& file) {
  if (file.empty() || !file.has_filename())
    return Result<Dictionary>::failure("preferences: no file named");
  Result<OpenFolder> folder = OpenFolder::open(file.parent_path());
  if (!folder) {
    std::error_code error;
    const fs::path parent = file.parent_path();
    if (!fs::exists(parent, error) && !fs::is_symlink(parent, error)) return Dictionary{};
    return folder.status();
  }
  const std::string name = file.filename().string();
  Result<FileContents> contents = load(*folder, name, writersFileMode(*folder));
  if (!contents) return contents.status();
  // The problem names the file.
  if (contents->state == FileState::Corrupt) return Result<Dictionary>::failure(contents->problem);
  return std::move(contents->values);
}

Status Preferences::updateFile(const fs::path& file, const PreferenceFileOptions& options,
                               const std::function<bool(Dictionary&)>& change) {
  if (file.empty() || !file.has_filename()) return Status::failure("preferences: no file named");
  // Whatever this write leaves, the next read parses it.
  struct ForgetParsed {
    const fs::path& file;
    ~ForgetParsed() { preferences_detail::ParsedFileCache::forget(file); }
  } forgetParsed{file};
  preferences_detail::ParsedFileCache::forget(file);
  Result<OpenFolder> folder =
      preferences_detail::prepareFolder(file.parent_path(), options.folderMode);
  if (!folder) return folder.status();
  const std::string name = file.filename().string();
  Result<FileLock> lock = lockFor(*folder, name, options.fileMode, options.lockWait);
  if (!lock) return lock.status();
  // Every writer of the file holds this lock, so any temporary file of the
  // file's pattern belongs to a write that was interrupted.
  removeStaleTemporaryFiles(*folder, name);

  Result<FileContents> contents = load(*folder, name, options.fileMode);
  if (!contents) return contents.status();
  if (contents->state == FileState::Corrupt) {
    // Never overwrite what could not be read without keeping it.
    if (Status aside = setAside(*folder, name, contents->problem); !aside) return aside;
    contents->state = FileState::Missing;
  }
  const bool existed = contents->state == FileState::Parsed;
  Dictionary& values = contents->values;
  if (!change(values)) return Status::success();

  if (values.empty() && options.removeWhenEmpty) {
    if (existed && unlinkat(folder->fd(), name.c_str(), 0) != 0 && errno != ENOENT) {
      return Status::failure(file.string() + ": cannot be removed: " + std::strerror(errno));
    }
    return Status::success();
  }
  Result<Data> bytes = serializePropertyList(Value(std::move(values)), PlistFormat::Xml);
  if (!bytes) return Status::failure(file.string() + ": " + bytes.message());
  return writeFileAtomicallyAt(*folder, name, *bytes, options.fileMode);
}

}  // namespace platform
