/*
 * Wraps one TCP connection whose reads and connection attempt wait in poll, so that they can be
 * given a time limit. connect hands back a socket in blocking mode, which sendAll relies on.
 * Received bytes pass through a buffer: readLine takes lines from it and leaves the rest there,
 * and readSome empties it before it reads from the connection again, so bytes keep their order
 * when the two are mixed.
 */
#include "simwire/line_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace simwire {
using platform::Result;
using platform::Status;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kMaxLine = 1 << 20;

int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped to 0 because poll takes a negative time limit as "wait forever".
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

LineSocket::~LineSocket() { close(); }

LineSocket::LineSocket(LineSocket&& other) noexcept
    : fd_(other.fd_), buffered_(std::move(other.buffered_)) {
  // The descriptor has exactly one owner; without this the destructor of the moved-from object
  // would close it too.
  other.fd_ = -1;
}

LineSocket& LineSocket::operator=(LineSocket&& other) noexcept {
  // Moving an object onto itself would otherwise close its own connection.
  if (this != &other) {
    close();
    fd_ = other.fd_;
    buffered_ = std::move(other.buffered_);
    other.fd_ = -1;
  }
  return *this;
}

void LineSocket::close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 here a second close does nothing, so the destructor may follow an explicit close.
  fd_ = -1;
  buffered_.clear();
}

Result<LineSocket> LineSocket::connect(const std::string& address, int port,
                                       std::chrono::milliseconds limit) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton takes only numeric IPv4 addresses; a host name such as "localhost" is refused.
  if (port <= 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
    return Result<LineSocket>::failure("not an IPv4 address and port: " + address + ":" +
                                       std::to_string(port));
  // Non-blocking, so that connect returns at once and the wait can be limited. The LineSocket owns
  // the descriptor from here on, so each early return closes it.
  LineSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket.isOpen()) return Result<LineSocket>::failure(std::strerror(errno));
  if (::connect(socket.fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS)
      return Result<LineSocket>::failure("cannot connect to " + address + ":" +
                                         std::to_string(port) + ": " + std::strerror(errno));
    pollfd waiting{socket.fd_, POLLOUT, 0};
    if (poll(&waiting, 1, static_cast<int>(limit.count())) != 1)
      return Result<LineSocket>::failure("no connection to " + address + " in time");
    // The socket also becomes writable when the attempt has failed, so SO_ERROR has to tell which
    // it was.
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(socket.fd_, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0)
      return Result<LineSocket>::failure("cannot connect to " + address + ":" +
                                         std::to_string(port) + ": " + std::strerror(error));
  }
  const int flags = fcntl(socket.fd_, F_GETFL);
  // Back to blocking mode: sendAll treats EAGAIN as a failure and would give up as soon as the
  // send buffer was full.
  fcntl(socket.fd_, F_SETFL, flags & ~O_NONBLOCK);
  const int one = 1;
  setsockopt(socket.fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return socket;
}

Status LineSocket::sendAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a connection closed by the peer into an error instead of a SIGPIPE that
    // ends the process. send may take only part of the bytes, hence the loop.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return Status::failure(std::string("send: ") + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return {};
}

Result<std::string> LineSocket::readLine(std::chrono::milliseconds limit) {
  // One deadline for the whole line, so a peer that sends single bytes cannot stretch the limit.
  // After a timeout the partial line stays buffered for the next call.
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (const std::size_t newline = buffered_.find('\n'); newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      // Lines ending in "\r\n" come out like those ending in "\n".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (buffered_.size() > kMaxLine) return Result<std::string>::failure("line too long");
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = poll(&waiting, 1, millisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Result<std::string>::failure("no line in time");
    char chunk[4096];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Result<std::string>::failure("connection closed");
    buffered_.append(chunk, static_cast<std::size_t>(got));
  }
}

Result<std::string> LineSocket::readSome(std::chrono::milliseconds limit) {
  if (!buffered_.empty()) return takeBuffered();
  pollfd waiting{fd_, POLLIN, 0};
  for (;;) {
    const int ready = poll(&waiting, 1, static_cast<int>(limit.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Result<std::string>::failure("nothing in time");
    char chunk[65536];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Result<std::string>::failure(std::strerror(errno));
    // At end of file got is 0, which makes the empty string that tells it from a timeout.
    return std::string(chunk, static_cast<std::size_t>(got));
  }
}

std::string LineSocket::takeBuffered() {
  std::string bytes = std::move(buffered_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  buffered_.clear();
  return bytes;
}

}  // namespace simwire
