// Messages on a stream socket: each is a property-list value in the binary
// format, preceded by its length as a 4-byte big-endian number. A length
// above the reader's limit ends the stream instead of being allocated.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

inline constexpr std::size_t kDefaultMaxMessageBytes = 1u << 20;

// Writes one message completely (retrying short writes; no SIGPIPE).
Status writeMessage(int fd, const Value& message);
// The same, giving up at deadline: a reader that stops reading cannot hold
// the writer for ever. After a failure part of the message may have been
// sent, so the stream is of no further use.
Status writeMessage(int fd, const Value& message, std::chrono::steady_clock::time_point deadline);

// Reads one message. Fails at the end of the stream, on a read error, for a
// length above maxBytes and for bytes that are not a property list.
Result<Value> readMessage(int fd, std::size_t maxBytes = kDefaultMaxMessageBytes);

}  // namespace platform
