// Writing a media update's ICC profiles (see profile_store.h).
#include "profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "platform/core/text_encoding.h"

namespace privhelper {
namespace {

// The names the helper wrote into a folder, one a line: only what it wrote
// may be replaced. Hidden, so no profile can be named so.
constexpr const char* kWrittenList = ".written-by-helper";

// A descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces name in the folder with the data: a new file beside it, made
// without following a link, readable by all, synced, renamed over the name
// (a link at the name is replaced, not followed).
bool writeAtomically(int folder, const std::string& name, const char* data, std::size_t size) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string temporary = "." + name + "." + std::to_string(random());
  {
    Descriptor file(::openat(folder, temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return false;
    const bool written = ::fchmod(file.get(), 0644) == 0 && writeAll(file.get(), data, size) &&
                         ::fsync(file.get()) == 0;
    if (!written) {
      ::unlinkat(folder, temporary.c_str(), 0);
      return false;
    }
  }
  if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return ::fsync(folder) == 0;
}

// The names the helper wrote into the folder; none listed when it wrote
// nothing there yet.
std::set<std::string> writtenNames(int folder) {
  std::set<std::string> names;
  Descriptor list(::openat(folder, kWrittenList, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!list || ::fstat(list.get(), &info) != 0 || !S_ISREG(info.st_mode)) return names;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(list.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool writeWrittenNames(int folder, const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + '\n';
  return writeAtomically(folder, kWrittenList, text.data(), text.size());
}

// What a file the helper wrote counts against the bound; 0 when it is not
// there (or no longer a plain file).
std::uintmax_t chargeOf(int folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
    return 0;
  return std::max<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), kSmallestFileCharge);
}

std::uintmax_t chargeOf(const platform::Data& data) {
  return std::max<std::uintmax_t>(data.size(), kSmallestFileCharge);
}

// What the helper keeps in all the folders below the ICC folder.
std::uintmax_t storedBytes(int iccFolder) {
  std::uintmax_t total = 0;
  const int listing = ::dup(iccFolder);
  if (listing < 0) return total;
  std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listing), ::closedir);
  if (!entries) {
    ::close(listing);
    return total;
  }
  ::rewinddir(entries.get());
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    Descriptor folder(
        ::openat(iccFolder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) continue;
    for (const std::string& written : writtenNames(folder.get()))
      total += chargeOf(folder.get(), written);
  }
  return total;
}

bool exists(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  const auto bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  if (!platform::decodeText(std::span(bytes, name.size()), platform::TextEncoding::Utf8)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/') return false;
    // The C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F)
      return false;
  }
  return true;
}

std::string profileFolderPrefix(std::string makeAndModel) {
  constexpr std::string_view kMaker = "Kelvo ";
  if (const std::size_t at = makeAndModel.find(kMaker); at != std::string::npos)
    makeAndModel.erase(at, kMaker.size());
  std::replace(makeAndModel.begin(), makeAndModel.end(), ' ', '_');
  return makeAndModel;
}

bool isProfileFolderName(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view number = std::string_view(name).substr(prefix.size());
  return !number.empty() && number.front() != '0' &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::vector<Profile>> profilesOfSaveDictionary(const platform::Dictionary& saved) {
  std::vector<Profile> profiles;
  const platform::Value& icc = saved.get("icc");
  if (icc.isNull()) return profiles;
  const platform::Array* entries = icc.asArray();
  if (entries == nullptr) return std::nullopt;
  for (const platform::Value& entry : *entries) {
    if (!entry.isDictionary()) return std::nullopt;
    const platform::Value& name = entry["requestICC_info_iccName"];
    const platform::Value& path = entry["requestICC_info_iccPATH"];
    const platform::Value& data = entry["requestICC_info_iccdata"];
    if (!name.isString() || (!path.isNull() && !path.isString()) ||
        (!data.isNull() && !data.isData()))
      return std::nullopt;
    if (data.isNull()) continue;  // not fetched: nothing to write
    if (!path.isString()) return std::nullopt;
    profiles.push_back({name.stringValue(), path.stringValue(), *data.asData()});
  }
  return profiles;
}

bool writeProfiles(const ProfileStore& store, const std::string& folderPrefix,
                   const std::string& customDir, const std::vector<Profile>& profiles) {
  // Confined by the paths' own text: the queue's folder directly below the
  // installed one, each profile directly in it.
  const std::filesystem::path folder(customDir);
  const std::string folderName = folder.filename().string();
  if (store.iccFolder.empty() || folder.parent_path() != store.iccFolder ||
      !isPlainName(folderName) || !isProfileFolderName(folderName, folderPrefix))
    return false;
  std::set<std::string> names;
  for (const Profile& profile : profiles) {
    const std::filesystem::path path(profile.path);
    const std::string name = path.filename().string();
    if (path.parent_path() != folder || !isPlainName(name)) return false;
    names.insert(name);
  }

  Descriptor base(::open(store.iccFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!base) return false;
  // One save at a time decides and writes (the bound spans all folders).
  if (::flock(base.get(), LOCK_EX) != 0) return false;
  if (::mkdirat(base.get(), folderName.c_str(), 0755) != 0 && errno != EEXIST) return false;
  // A link in place of the folder is refused.
  Descriptor target(::openat(base.get(), folderName.c_str(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!target) return false;

  std::set<std::string> written = writtenNames(target.get());
  std::uintmax_t stored = storedBytes(base.get());
  for (const std::string& name : names) {
    // What is there and not the helper's (an installed profile, a link) stays.
    if (exists(target.get(), name) && !written.contains(name)) return false;
    stored -= std::min(stored, chargeOf(target.get(), name));
  }
  // A name given twice is written twice; the last one stays.
  std::map<std::string, std::uintmax_t> charges;
  for (const Profile& profile : profiles)
    charges[std::filesystem::path(profile.path).filename().string()] = chargeOf(profile.data);
  for (const auto& [name, charge] : charges) stored += charge;
  if (stored > store.maxStoredBytes) return false;

  // The names are listed before their files are written: a write cut short
  // leaves a name the helper may write again, never a file it may not.
  written.insert(names.begin(), names.end());
  if (!writeWrittenNames(target.get(), written)) return false;
  for (const Profile& profile : profiles) {
    const auto& data = profile.data;
    if (!writeAtomically(target.get(), std::filesystem::path(profile.path).filename().string(),
                         reinterpret_cast<const char*>(data.data()), data.size()))
      return false;
  }
  return true;
}

}  // namespace privhelper
