// How many objects a PDF holds and how large its cross-reference table is,
// read from the bytes before qpdf or Poppler parse a single object: both
// readers build an entry for every table slot and every object first, which
// for a file of millions of small objects costs seconds and gigabytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/result.h"
#include "platform/graphics/graphics_limits.h"

namespace platform::graphics_detail {

struct ObjectCensus {
  // Objects written as "n g obj", or the entries a cross-reference stream
  // declares (objects in object streams have no header of their own),
  // whichever is more.
  std::uint64_t objects = 0;
  // One above the highest object number the file names: in a header, a
  // cross-reference section or a trailer's /Size.
  std::uint64_t crossReferenceSize = 0;
};

ObjectCensus takeObjectCensus(std::string_view bytes);

// A failure naming the limit when the census passes one of the document
// limits on objects.
Status checkObjectLimits(std::string_view bytes, const GraphicsLimits& limits);

// Calls `header(number, generation)` for every "n g obj" in the bytes (the
// numbers capped at 2^40).
void forEachObjectHeader(std::string_view bytes,
                         const std::function<void(long long, long long)>& header);

}  // namespace platform::graphics_detail
