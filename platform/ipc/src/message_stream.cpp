/*
 * Carries property-list messages over a connected socket, each as a four-byte big-endian length
 * followed by the serialized body. Writing builds the whole frame and then loops until it is sent;
 * reading checks the length before it takes the body, and parsing is a separate step that works on
 * bytes alone. One absolute deadline covers a whole frame, and Deadline::max() means blocking
 * without limit. A failed call can leave the stream in the middle of a frame, and nothing here
 * looks for the start of the next one.
 */
#include "platform/ipc/message_stream.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/core/plist.h"

namespace platform {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

// Waits until fd is ready for events (POLLIN or POLLOUT) or the deadline
// passes.
bool waitUntilReady(int fd, short events, Deadline deadline) {
  for (;;) {
    // Rounded up, so 0.3 ms left waits 1 ms; rounding down would give 0 and report a time-out too
    // early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, events, 0};
    const int count = ::poll(
        &ready, 1,
        static_cast<int>(std::min<std::int64_t>(left.count(), std::numeric_limits<int>::max())));
    if (count > 0) return true;  // ready, or an error the next call reports
    // An interrupted or capped wait goes round again with the time left worked out afresh, so
    // signals cannot stretch the deadline.
    if (count < 0 && errno != EINTR) return true;
  }
}

Status writeAll(int fd, const std::uint8_t* bytes, std::size_t length, Deadline deadline) {
  const bool bounded = deadline != Deadline::max();
  while (length > 0) {
    // MSG_DONTWAIT makes just this call non-blocking and leaves the descriptor's own mode alone.
    // MSG_NOSIGNAL turns a closed peer into EPIPE instead of a SIGPIPE.
    const ssize_t written = ::send(fd, bytes, length, MSG_NOSIGNAL | (bounded ? MSG_DONTWAIT : 0));
    if (written < 0) {
      if (errno == EINTR) continue;
      if (bounded && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (waitUntilReady(fd, POLLOUT, deadline)) continue;
        return Status::failure("Cannot send a message: the other end stopped reading");
      }
      return Status::failure(std::string("Cannot send a message: ") + std::strerror(errno));
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return {};
}

Status readAll(int fd, std::uint8_t* bytes, std::size_t length, Deadline deadline) {
  const bool bounded = deadline != Deadline::max();
  while (length > 0) {
    const ssize_t got = ::recv(fd, bytes, length, bounded ? MSG_DONTWAIT : 0);
    // length is above 0 here, so 0 means end of stream, whether between two messages or inside
    // one.
    if (got == 0) return Status::failure("The connection was closed");
    if (got < 0) {
      if (errno == EINTR) continue;
      if (bounded && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (waitUntilReady(fd, POLLIN, deadline)) continue;
        return Status::failure("Cannot receive a message: the other end sends it too slowly");
      }
      return Status::failure(std::string("Cannot receive a message: ") + std::strerror(errno));
    }
    bytes += got;
    length -= static_cast<std::size_t>(got);
  }
  return {};
}

}  // namespace

Status writeMessage(int fd, const Value& message) {
  return writeMessage(fd, message, Deadline::max());
}

Status writeMessage(int fd, const Value& message, Deadline deadline) {
  auto body = serializePropertyList(message, PlistFormat::Binary);
  if (!body) return body.status();
  if (body->size() > UINT32_MAX) return Status::failure("Message too large");
  const auto length = static_cast<std::uint32_t>(body->size());
  // A body of 300 bytes gets the header 0, 0, 1, 44.
  Data frame = {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  frame.insert(frame.end(), body->begin(), body->end());
  return writeAll(fd, frame.data(), frame.size(), deadline);
}

Result<Data> readMessageBytes(int fd, std::size_t maxBytes, Deadline deadline) {
  std::uint8_t header[4];
  if (Status status = readAll(fd, header, sizeof header, deadline); !status) return status;
  const std::uint32_t length = std::uint32_t{header[0]} << 24 | std::uint32_t{header[1]} << 16 |
                               std::uint32_t{header[2]} << 8 | header[3];
  // Checked before the allocation, so a header cannot claim more memory than maxBytes. The refused
  // body stays unread in the stream.
  if (length == 0 || length > maxBytes) {
    return Result<Data>::failure("Message length " + std::to_string(length) + " outside 1 to " +
                                 std::to_string(maxBytes));
  }
  Data body(length);
  if (Status status = readAll(fd, body.data(), body.size(), deadline); !status) return status;
  return body;
}

namespace {
// Both limits grow with the message, so a small one cannot expand into a huge value. Widening
// before the multiplication keeps the product from wrapping where size_t has 32 bits.
PropertyListLimits messageLimits(std::size_t messageBytes) {
  PropertyListLimits limits;
  limits.maxExpandedBytes = messageBytes;
  limits.maxBuiltBytes = std::uint64_t{messageBytes} * kMostBuiltBytesPerMessageByte;
  return limits;
}
}  // namespace

Result<Value> parseMessage(std::span<const std::uint8_t> bytes) {
  return parsePropertyList(bytes, "message", messageLimits(bytes.size()));
}

// Uses the same limits as parseMessage, so both judge the same bytes by the same bounds.
Result<std::uint64_t> messageBuiltBytes(std::span<const std::uint8_t> bytes) {
  auto built = propertyListBuiltBytes(bytes, messageLimits(bytes.size()));
  if (!built) return Result<std::uint64_t>::failure("message: " + built.message());
  return built;
}

Result<Value> readMessage(int fd, std::size_t maxBytes) {
  auto bytes = readMessageBytes(fd, maxBytes);
  if (!bytes) return bytes.status();
  return parseMessage(*bytes);
}

}  // namespace platform
