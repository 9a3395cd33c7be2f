// Messages on a stream socket: each is a property-list value in the binary
// format, preceded by its length as a 4-byte big-endian number. A length
// above the reader's limit ends the stream instead of being allocated.
//
// A binary property list may refer to one object from many places, and the
// reader copies it under each reference. A message may build no more than
// it would if nothing in it were shared (as writeMessage writes them): its
// objects, counted under each reference, may not take more bytes than the
// message itself, and the values built from them (each Value, with the
// characters, bytes, elements and entries it holds) no more than
// kMostBuiltBytesPerMessageByte bytes per byte of it. A message as
// writeMessage writes it builds fewer: each value costs at least three
// bytes (its object, a reference and an offset) and builds 64 (a dictionary
// entry, seven bytes for a key, a value, two references and two offsets,
// counts 128: its key's 64 cover the entry's string and index).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

inline constexpr std::size_t kDefaultMaxMessageBytes = 1u << 20;
inline constexpr std::size_t kMostBuiltBytesPerMessageByte = 32;

// Writes one message completely (retrying short writes; no SIGPIPE).
Status writeMessage(int fd, const Value& message);
// The same, giving up at deadline: a reader that stops reading cannot hold
// the writer for ever. After a failure part of the message may have been
// sent, so the stream is of no further use.
Status writeMessage(int fd, const Value& message, std::chrono::steady_clock::time_point deadline);

// Reads one message. Fails at the end of the stream, on a read error, for a
// length above maxBytes and for bytes that are not a property list or that
// would build more than their size allows.
Result<Value> readMessage(int fd, std::size_t maxBytes = kDefaultMaxMessageBytes);

// The two halves of readMessage. The bytes of one message (without its
// length word), all of them by deadline: a peer that sends a message too
// slowly cannot hold the reader.
Result<Data> readMessageBytes(
    int fd, std::size_t maxBytes,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
// The value of a message's bytes, within the bounds above.
Result<Value> parseMessage(std::span<const std::uint8_t> bytes);
// The memory parseMessage would build from a message's bytes, without
// building it (see platform::propertyListBuiltBytes); fails where
// parseMessage would for the message's structure or bounds.
Result<std::uint64_t> messageBuiltBytes(std::span<const std::uint8_t> bytes);

}  // namespace platform
