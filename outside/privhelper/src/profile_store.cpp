// Writing a media update's ICC profiles (see profile_store.h).
#include "profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace privhelper {
namespace {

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

bool writeAll(int fd, const platform::Data& data) {
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces name in the folder with the data: a new file beside it, made
// without following a link, readable by all, synced, renamed over the name
// (a link at the name is replaced, not followed).
bool writeAtomically(int folder, const std::string& name, const platform::Data& data) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string temporary = "." + name + "." + std::to_string(random());
  {
    Descriptor file(::openat(folder, temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return false;
    const bool written =
        ::fchmod(file.get(), 0644) == 0 && writeAll(file.get(), data) && ::fsync(file.get()) == 0;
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

}  // namespace

bool isPlainName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
         name.front() != '.';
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

bool writeProfiles(const std::filesystem::path& iccFolder, const std::string& customDir,
                   const std::vector<Profile>& profiles) {
  // Confined by the paths' own text: the folder directly below the
  // installed one, each profile directly in it.
  const std::filesystem::path folder(customDir);
  const std::string folderName = folder.filename().string();
  if (iccFolder.empty() || folder.parent_path() != iccFolder || !isPlainName(folderName))
    return false;
  for (const Profile& profile : profiles) {
    const std::filesystem::path path(profile.path);
    if (path.parent_path() != folder || !isPlainName(path.filename().string())) return false;
  }

  Descriptor base(::open(iccFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!base) return false;
  if (::mkdirat(base.get(), folderName.c_str(), 0755) != 0 && errno != EEXIST) return false;
  // A link in place of the folder is refused.
  Descriptor target(
      ::openat(base.get(), folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!target) return false;
  for (const Profile& profile : profiles) {
    if (!writeAtomically(target.get(), std::filesystem::path(profile.path).filename().string(),
                         profile.data))
      return false;
  }
  return true;
}

}  // namespace privhelper
