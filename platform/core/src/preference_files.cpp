// The file layer of the preference store: locked read-modify-write of one
// dictionary property-list file, shared folders, and corrupt files set aside.
#include "preference_files.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
void adjustFolder(const fs::path& folder, mode_t mode) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
    return;
  if (mode & S_ISGID) {
    if (auto gid = groupID(Preferences::sharedGroupName()); gid && *gid != info.st_gid) {
      if (chown(folder.c_str(), static_cast<uid_t>(-1), *gid) == 0) info.st_gid = *gid;
    }
  }
  const mode_t wanted = mode & 07775;  // never world-writable
  if ((info.st_mode & 07777) != wanted) chmod(folder.c_str(), wanted);
}

// The lock file is made with the data file's mode, so that every user who may
// write the data file may also lock it; it is never replaced or removed.
Result<FileLock> lockFor(const fs::path& file, mode_t fileMode) {
  const fs::path lockFile = FileLock::lockFileFor(file);
  int fd =
      open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode & 0664);
  if (fd >= 0) {
    fchmod(fd, fileMode & 0664);  // the umask may have narrowed it
    close(fd);
  }
  return FileLock::acquire(lockFile, FileLock::Mode::Exclusive);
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

// Reads and parses the file; fails only when it exists but cannot be read.
Result<FileContents> load(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) {
    if (error && error != std::errc::no_such_file_or_directory) {
      return Result<FileContents>::failure(file.string() + ": " + error.message());
    }
    return FileContents{};
  }
  Result<Data> bytes = readFile(file, kMaxPropertyListFileBytes);
  if (!bytes) {
    // Too large or not a regular file: as unusable as bad contents. A file
    // that could not be opened at all is a read failure.
    if (access(file.c_str(), R_OK) != 0) return bytes.status();
    return FileContents{FileState::Corrupt, {}, bytes.message()};
  }
  Result<Value> parsed = parsePropertyList(*bytes, file.string());
  if (!parsed) return FileContents{FileState::Corrupt, {}, parsed.message()};
  if (!parsed->isDictionary()) {
    return FileContents{
        FileState::Corrupt, {}, file.string() + ": the property list is not a dictionary"};
  }
  return FileContents{FileState::Parsed, std::move(*parsed->asDictionary()), {}};
}

// Renames a corrupt file aside and reports it. The caller holds the lock.
Status setAside(const fs::path& file, const std::string& problem) {
  fs::path aside = file;
  aside += ".corrupt-" + utcTimeStamp() + "-" + std::to_string(getpid());
  if (std::rename(file.c_str(), aside.c_str()) != 0) {
    std::string message = file.string() + " cannot be parsed (" + problem +
                          ") and could not be set aside: " + std::strerror(errno);
    reportIssue(message);
    return Status::failure(message);
  }
  reportIssue(file.string() + " cannot be parsed (" + problem + "); kept as " + aside.string() +
              ", the domain starts empty");
  return Status::success();
}

}  // namespace

Status preferences_detail::prepareFolder(const fs::path& folder, mode_t mode) {
  if (Status created = createDirectories(folder, mode & 0775); !created) return created;
  adjustFolder(folder, mode);
  return Status::success();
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
  Result<FileContents> contents = load(file);
  if (!contents) return contents.status();
  if (contents->state != FileState::Corrupt) return std::move(contents->values);

  // Readers take no lock, so a corrupt file is set aside only under the lock
  // and only when it is still corrupt: a writer may have replaced it since.
  // A reader that may not lock or rename it just reports it.
  struct stat folder {};
  const bool shared = stat(file.parent_path().c_str(), &folder) == 0 && (folder.st_mode & S_ISGID);
  Result<FileLock> lock = lockFor(file, shared ? 0664 : 0600);
  if (!lock) {
    reportIssue(file.string() + " cannot be parsed (" + contents->problem + "); read as empty");
    return Dictionary{};
  }
  Result<FileContents> again = load(file);
  if (!again) return again.status();
  if (again->state == FileState::Corrupt) setAside(file, again->problem);
  return std::move(again->values);
}

Status Preferences::updateFile(const fs::path& file, const PreferenceFileOptions& options,
                               const std::function<bool(Dictionary&)>& change) {
  if (file.empty() || !file.has_filename()) return Status::failure("preferences: no file named");
  if (Status ready = preferences_detail::prepareFolder(file.parent_path(), options.folderMode);
      !ready)
    return ready;
  Result<FileLock> lock = lockFor(file, options.fileMode);
  if (!lock) return lock.status();

  Result<FileContents> contents = load(file);
  if (!contents) return contents.status();
  if (contents->state == FileState::Corrupt) {
    // Never overwrite what could not be read without keeping it.
    if (Status aside = setAside(file, contents->problem); !aside) return aside;
    contents->state = FileState::Missing;
  }
  const bool existed = contents->state == FileState::Parsed;
  Dictionary& values = contents->values;
  if (!change(values)) return Status::success();

  if (values.empty() && options.removeWhenEmpty) {
    if (existed && std::remove(file.c_str()) != 0 && errno != ENOENT) {
      return Status::failure(file.string() + ": cannot be removed: " + std::strerror(errno));
    }
    return Status::success();
  }
  return writePropertyListFile(file, Value(std::move(values)), PlistFormat::Xml, options.fileMode);
}

}  // namespace platform
