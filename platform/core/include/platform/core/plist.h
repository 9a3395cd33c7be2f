// Property lists: reading and writing platform::Value trees in the XML and
// binary property-list formats.
//
// Reading accepts either format and yields the whole value or a failure whose
// message names the source; a malformed or truncated file never yields a part
// of its value. Dictionaries keep their file order on reading and are written
// in their insertion order. Integers come back as signed 64-bit values unless
// they need an unsigned one (above INT64_MAX). Property lists have no null, so
// a value holding a null anywhere is refused on writing.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

enum class PlistFormat { Xml, Binary };

// The largest property-list file that readPropertyListFile accepts.
inline constexpr std::size_t kMaxPropertyListFileBytes = 64u * 1024u * 1024u;

// The format that bytes claim by their first bytes ("bplist00" for binary,
// an XML declaration or <plist> tag, after an optional UTF-8 BOM and white
// space, for XML); nullopt when neither.
std::optional<PlistFormat> propertyListFormatOf(std::span<const std::uint8_t> bytes);

// Bounds on what reading may build, for bytes from someone who may not be
// trusted. A binary list may refer to one object from many places, and each
// reference is read as a copy of it: a list of a few kilobytes can stand for
// millions of values.
struct PropertyListLimits {
  // The most bytes the list's objects may take once every shared object is
  // counted under each reference to it (for XML, which shares nothing, the
  // text's size). A list that shares nothing, as this library writes them,
  // stays below its own size, so the size itself is a natural bound.
  std::uint64_t maxExpandedBytes = std::numeric_limits<std::uint64_t>::max();
  // The most memory a binary list's values may take once read: each Value,
  // with the characters, bytes, elements and entries it holds, a shared
  // object counted under each reference to it. The bytes above do not bound
  // it closely: a 2-byte reference to a 1-byte object builds a 64-byte
  // Value. (XML, which shares nothing, builds under ten bytes per byte of
  // its text: its shortest value, <true/>, takes 7.)
  std::uint64_t maxBuiltBytes = std::numeric_limits<std::uint64_t>::max();
};

// Parses a property list. sourceName names the bytes in failure messages
// (usually the file path).
Result<Value> parsePropertyList(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                                const PropertyListLimits& limits = {});

// The most memory parsePropertyList would build from bytes, within limits,
// without building it: for a binary list, its values counted as
// PropertyListLimits::maxBuiltBytes counts them; for XML, ten bytes per byte
// of its text. Fails where parsePropertyList would for the list's structure
// or limits.
Result<std::uint64_t> propertyListBuiltBytes(std::span<const std::uint8_t> bytes,
                                             const PropertyListLimits& limits);

// Reads and parses a property-list file of at most kMaxPropertyListFileBytes.
Result<Value> readPropertyListFile(const std::filesystem::path& path);

Result<Data> serializePropertyList(const Value& value, PlistFormat format);

// Serializes value and writes it with writeFileAtomically.
Status writePropertyListFile(const std::filesystem::path& path, const Value& value,
                             PlistFormat format = PlistFormat::Xml, mode_t mode = 0644);

}  // namespace platform
