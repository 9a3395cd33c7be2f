/*
 * Opens both ends of stream sockets that live in the file system, and guards the files and folders
 * around them. Paths pass through addressFor before a socket is made, so one that does not fit
 * fails early. A listener replaces only a socket of its own user, and is bound and listening
 * before its final name appears. The mode of the socket file comes from the umask, which the whole
 * process shares, so a lock covers the change, the bind and the restore. Failures come back as
 * results with the system's reason, where there is one, in the text.
 */
#include "platform/ipc/unix_socket.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "platform/core/file_io.h"

namespace platform {
namespace {

// Takes the error number as an argument, so a caller can save errno before its clean-up overwrites
// it.
std::string errorText(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

Result<sockaddr_un> addressFor(const std::filesystem::path& path) {
  const std::string& text = path.native();
  // A NUL inside the path would end the name early and bind or connect to some other file.
  if (text.empty() || text.size() > kMaxSocketPathBytes || text.find('\0') != std::string::npos) {
    return Result<sockaddr_un>::failure("Socket path is empty or longer than " +
                                        std::to_string(kMaxSocketPathBytes) + " bytes: " + text);
  }
  // Zero-filled, so the bytes after the copied path are NUL.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, text.data(), text.size());
  return address;
}

// count random bytes as hexadecimal digits.
std::string randomHex(std::size_t count) {
  std::random_device source;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // Two digits and the closing NUL; a byte of 10 gives "0a".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(source() & 0xff));
    text += digits;
  }
  return text;
}

// umask is process-wide; binds of this library take turns.
std::mutex& umaskLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // The other side gives up its descriptor before this one takes it, so two objects never both
  // close it.
  if (this != &other) reset(other.release());
  return *this;
}

// A negative fd means holding nothing. Do not pass the descriptor already held: it would be closed
// and then kept.
void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

Result<PeerCredentials> peerCredentials(int fd) {
  // For a connected stream socket the kernel recorded these when the connection was made; later
  // changes of user in the peer do not show.
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    return Result<PeerCredentials>::failure(errorText("Cannot read the peer's credentials", errno));
  }
  return PeerCredentials{credentials.pid, credentials.uid, credentials.gid};
}

std::string userNameForUid(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  // An entry too large for this buffer makes the lookup fail, and the result is then empty, as for
  // an unknown uid.
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return {};
  // pw_name points into buffer, so the text is copied out before the buffer goes.
  return found->pw_name;
}

void removeOwnSocket(const std::filesystem::path& path) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link to a socket is left in place.
  if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == geteuid()) {
    ::unlink(path.c_str());
  }
}

Result<UniqueFd> listenOnUnixSocket(const std::filesystem::path& path, mode_t mode, int backlog) {
  auto address = addressFor(path);
  if (!address) return address.status();

  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode) || info.st_uid != geteuid()) {
      return Result<UniqueFd>::failure("Refusing to replace " + path.string() +
                                       ": it is not a socket of this user");
    }
    // ENOENT means someone else removed it since the lstat, which serves as well.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return Result<UniqueFd>::failure(
          errorText("Cannot remove the old socket " + path.string(), errno));
    }
  }

  // The socket is bound under a passing name and renamed into place once it
  // listens: a peer that sees the file can connect (between bind and listen
  // it would be refused). Where the passing name would be too long, the
  // socket is bound in place.
  std::filesystem::path passing = path.parent_path() / (".s" + randomHex(4));
  // The passing name has ten characters. Beside a final name of three, such as "svc", it is seven
  // bytes longer, so a path near the limit falls back to binding in place.
  if (!addressFor(passing)) passing = path;
  auto passingAddress = addressFor(passing);
  if (!passingAddress) return passingAddress.status();

  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Result<UniqueFd>::failure(errorText("Cannot create a socket", errno));
  int bindResult = 0;
  int bindError = 0;
  {
    std::lock_guard lock(umaskLock());
    // bind creates the file with 0777 less the umask: a mode of 0600 gives a umask of 0177, and so
    // a file of 0600. A chmod after the bind would leave a moment with wider access.
    const mode_t previous = ::umask(static_cast<mode_t>(~mode & 0777));
    bindResult = ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&passingAddress.value()),
                        sizeof(sockaddr_un));
    // Saved at once, before the umask is restored and the lock released.
    bindError = errno;
    ::umask(previous);
  }
  if (bindResult != 0)
    return Result<UniqueFd>::failure(errorText("Cannot bind " + path.string(), bindError));
  if (::listen(fd.get(), backlog) != 0) {
    // Saved because removeOwnSocket makes system calls of its own.
    const int error = errno;
    removeOwnSocket(passing);
    return Result<UniqueFd>::failure(errorText("Cannot listen on " + path.string(), error));
  }
  // rename swaps the name in one step and the bound socket keeps listening. When bound in place
  // there is nothing to move.
  if (passing != path && ::rename(passing.c_str(), path.c_str()) != 0) {
    const int error = errno;
    removeOwnSocket(passing);
    return Result<UniqueFd>::failure(errorText("Cannot put the socket at " + path.string(), error));
  }
  return fd;
}

Result<UniqueFd> connectToUnixSocket(const std::filesystem::path& path) {
  auto address = addressFor(path);
  if (!address) return address.status();
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Result<UniqueFd>::failure(errorText("Cannot create a socket", errno));
  int result = 0;
  // A signal can interrupt connect while it waits; that is no refusal, so it tries again.
  do {
    result = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.value()),
                       sizeof(sockaddr_un));
  } while (result != 0 && errno == EINTR);
  if (result != 0)
    return Result<UniqueFd>::failure(errorText("Cannot connect to " + path.string(), errno));
  return fd;
}

Status prepareSocketFolder(const std::filesystem::path& folder, mode_t mode) {
  if (Status made = createDirectories(folder, mode); !made) return made;
  // Examine and fix the folder through one descriptor, so what is checked is
  // what is changed.
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!dir || ::fstat(dir.get(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Status::failure(folder.string() + " is not a folder");
  }
  // Checked before the mode is touched: root could otherwise change a folder that belongs to
  // someone else.
  if (info.st_uid != geteuid())
    return Status::failure(folder.string() + " belongs to another user");
  // 07777 takes in the set-id and sticky bits: a folder of 01700 is changed when 0700 is asked
  // for.
  if ((info.st_mode & 07777) != mode && ::fchmod(dir.get(), mode) != 0) {
    return Status::failure(errorText("Cannot set the mode of " + folder.string(), errno));
  }
  return {};
}

}  // namespace platform
