// The sizes of the buffers that accessors fill. Every back end writes at
// most this much and every caller allocates at least this much: a back end
// whose source yields more answers an error and writes nothing past the
// buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace accessors {

// Value lists: element 0 is the count, elements 1..count the values.
inline constexpr std::size_t kValueListCapacity = 3361;
inline constexpr std::size_t kValueListElements = kValueListCapacity + 1;
using ValueList = std::int16_t[kValueListElements];

// The ICC profile name of GetProfileInfoC, with its terminating zero.
inline constexpr std::size_t kProfileNameBufferSize = 128;

// Names in lists (profile names, TOLM media IDs): 64 characters and a zero.
inline constexpr std::size_t kListNameSize = 65;
using ListName = char[kListNameSize];
// Checksums: 32 characters and a zero.
inline constexpr std::size_t kChecksumSize = 33;
using Checksum = char[kChecksumSize];

// TOLM media-ID lists (and their tag lists): at most this many entries.
inline constexpr std::size_t kTOLMListCapacity = 255;
// Profile-name lists of GetProfileInfoList and GetProfileInfoByMedia.
inline constexpr std::size_t kProfileListCapacity = 255;

}  // namespace accessors
