// Structural check of a binary property list, made before its objects are
// read: hostile trailers, object extents, references and deep nesting are
// refused here, so the reader only converts. Internal to platform_core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/plist.h"

namespace platform::bplist {

// Containers nested deeper than this are refused, here and in the XML form,
// so that no recursive walk can exhaust the stack.
inline constexpr std::size_t kMaxNestingDepth = 512;

// The most objects a property list may hold, counting a shared object once
// per reference to it (the reader copies it each time).
inline constexpr std::uint64_t kMaxExpandedObjects = std::uint64_t{1} << 21;

// Checks the 32-byte trailer (offset and reference sizes 1 to 8, object count
// and top object in range, offset table inside the file), that every object
// lies between the header and the offset table, that every reference names an
// existing object, that no string holds a NUL character, that dictionary
// keys are strings, and that containers
// neither contain themselves nor nest deeper than kMaxNestingDepth nor
// expand to more than kMaxExpandedObjects objects, limits.maxExpandedBytes
// bytes of objects (each object's bytes in the object area, counted once per
// reference to it) or limits.maxBuiltBytes bytes of values once read.
// Returns an empty string when the bytes pass, otherwise what is wrong; when
// they pass, builtBytes (if given) is set to the memory their values would
// take once read.
std::string check(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits,
                  std::uint64_t* builtBytes = nullptr);

}  // namespace platform::bplist
