// Unix-domain stream sockets: binding a listening socket safely, connecting,
// and asking who is on the other end.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/result.h"

namespace platform {

// The longest socket path accepted, in bytes, without its terminating zero.
// (The original platform's address record holds 104 bytes with the zero.)
inline constexpr std::size_t kMaxSocketPathBytes = 103;

// An owned file descriptor, closed on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The process on the other end of a connected Unix-domain socket, as the
// kernel recorded it when the connection was made.
struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

Result<PeerCredentials> peerCredentials(int fd);

// The login name of a user id; empty when the id has no password entry.
std::string userNameForUid(uid_t uid);

// Creates a listening stream socket at path whose file has exactly the
// permission bits of mode (the process umask is set around the bind, never a
// chmod by path). Anything already at path is removed only when it is a
// socket owned by this process's user; anything else makes the call fail.
// The folder must exist. Fails for a path of more than kMaxSocketPathBytes.
Result<UniqueFd> listenOnUnixSocket(const std::filesystem::path& path, mode_t mode,
                                    int backlog = 16);

// Removes the socket file at path when it is a socket owned by this user.
void removeOwnSocket(const std::filesystem::path& path);

// Connects a stream socket to path.
Result<UniqueFd> connectToUnixSocket(const std::filesystem::path& path);

// Makes folder (and its parents) when missing and checks that it is a real
// folder owned by this user with exactly the permission bits of mode, so a
// socket inside cannot be replaced by anyone else.
Status prepareSocketFolder(const std::filesystem::path& folder, mode_t mode);

}  // namespace platform
