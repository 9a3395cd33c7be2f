/*
 * Moves whole blobs over a blocking socket by repeating recv and send until the requested count is
 * reached. An optional read deadline lives in the handle beside the usual receive time-out;
 * readDataOfLength applies whichever is shorter to the socket before each recv, so a peer that
 * trickles bytes still runs out of time. Writes do not consult the deadline. Failures leave as
 * NFException carrying the reason.
 */
#include "daemon/socket_handle.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "daemon/exception.h"

namespace relayd {

NFSocketHandle::NFSocketHandle(int fileDescriptor, bool closeOnDealloc)
    : fd_(fileDescriptor), closeOnDealloc_(closeOnDealloc) {}

NFSocketHandle::~NFSocketHandle() {
  if (closeOnDealloc_ && fd_ >= 0) ::close(fd_);
}

timeval toTimeval(std::chrono::milliseconds duration) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(duration.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
  return tv;
}

void NFSocketHandle::setReadDeadline(std::chrono::steady_clock::time_point deadline,
                                     std::chrono::milliseconds receiveTimeout,
                                     const char* expired) {
  readDeadline_ = deadline;
  receiveTimeout_ = receiveTimeout;
  expired_ = expired;
}

void NFSocketHandle::clearReadDeadline() {
  if (!readDeadline_) return;
  readDeadline_.reset();
  // The last limited read may have left a shortened time-out on the socket, so the full one is put
  // back.
  const timeval tv = toTimeval(receiveTimeout_);
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void NFSocketHandle::limitReadToDeadline() {
  if (!readDeadline_) return;
  // Rounded up, because 0.4 ms cut down to 0 would become a zero timeval, which SO_RCVTIMEO takes
  // as no time-out at all.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*readDeadline_ -
                                                                 std::chrono::steady_clock::now());
  if (left.count() <= 0) {
    throw NFException(SocketFailureName(),
                      std::string("Cannot read from the connection: ") + expired_);
  }
  const timeval tv = toTimeval(std::min(left, receiveTimeout_));
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

STBlob NFSocketHandle::readDataOfLength(std::uint32_t length) {
  STBlob data;
  std::uint8_t* bytes = data.GetWritableData(length);
  std::uint32_t got = 0;
  while (got < length) {
    limitReadToDeadline();
    const ssize_t n = ::recv(fd_, bytes + got, length - got, 0);
    if (n == 0) break;  // the peer closed
    if (n < 0) {
      if (errno == EINTR) continue;
      const bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
      // The shortened time-out usually fires just as the deadline passes; the clock tells that
      // case from plain silence, so the error names the right cause.
      if (timedOut && readDeadline_ && std::chrono::steady_clock::now() >= *readDeadline_) {
        limitReadToDeadline();  // throws the conversation's time-out
      }
      const char* why = timedOut ? "Receive timed out" : std::strerror(errno);
      throw NFException(SocketFailureName(),
                        std::string("Cannot read from the connection: ") + why);
    }
    got += static_cast<std::uint32_t>(n);
  }
  // Until here the blob's size is still 0, although its storage holds the bytes received.
  data.SetSize(got);
  return data;
}

void NFSocketHandle::writeData(const STBlob& data) {
  const std::uint8_t* bytes = data.GetData();
  std::size_t left = data.GetSize();
  while (left > 0) {
    // With MSG_NOSIGNAL a closed peer gives an EPIPE error here instead of a SIGPIPE that would
    // end the process.
    const ssize_t n = ::send(fd_, bytes, left, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      const char* why =
          (errno == EAGAIN || errno == EWOULDBLOCK) ? "Send timed out" : std::strerror(errno);
      throw NFException(SocketFailureName(), std::string("Cannot write to the connection: ") + why);
    }
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace relayd
