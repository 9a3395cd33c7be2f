// Parsing of messages from local peers (platform IPC): what a parse builds
// stays within the message's bound, and the measure a service takes from
// its budget before parsing is no less than what the parse then builds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/value.h"
#include "platform/ipc/message_stream.h"

namespace {

using platform::Value;

// A text's characters once they outgrow the space inside a std::string.
std::uint64_t textBytes(std::size_t length) { return length > 15 ? length + 1 : 0; }

// What a value holds, as PropertyListLimits::maxBuiltBytes counts it: each
// Value, the characters and bytes it holds, and its elements and entries
// (an entry as its key's Value and text and its value).
std::uint64_t builtBytes(const Value& value) {
  std::uint64_t bytes = sizeof(Value);
  if (const std::string* text = value.asString()) bytes += textBytes(text->size());
  if (const platform::Data* held = value.asData()) bytes += held->size();
  if (const platform::Array* items = value.asArray()) {
    for (const Value& item : *items) bytes += builtBytes(item);
  }
  if (const platform::Dictionary* entries = value.asDictionary()) {
    for (const auto& entry : *entries)
      bytes += sizeof(Value) + textBytes(entry.key.size()) + builtBytes(entry.value);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto value = platform::parseMessage(bytes);
  if (!value) return 0;
  const auto measured = platform::messageBuiltBytes(bytes);
  if (!measured) __builtin_trap();  // parsed, yet refused by the measure a service takes first
  const std::uint64_t built = builtBytes(*value);
  if (built > *measured) __builtin_trap();
  if (built > platform::kMostBuiltBytesPerMessageByte * size) __builtin_trap();
  return 0;
}
