// The two property-list forms, read straight into and written straight from
// platform::Value. Internal to platform_core; plist.cpp chooses the form and
// names the source in messages.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/plist.h"
#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform::plistform {

// XML's white space: space, tab, carriage return and line feed.
inline bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where a value sits in the tree being written, e.g. "root.jobs[2].name".
// The text is only made when a failure needs it.
struct Location {
  const Location* parent = nullptr;
  std::string_view key;   // inside a dictionary
  std::size_t index = 0;  // inside an array, when key is empty
  bool inArray = false;

  std::string describe() const;
};

// Dates are kept to the range other readers of the files accept: whole
// seconds within 32 bits of the reference date (the years 1933 to 2069).
bool isWritableDate(double secondsSinceReferenceDate);

// XML text (after any byte order mark) whose element structure has been
// checked; at most kMaxExpandedObjects values.
Result<Value> readXml(std::string_view text);
Result<Data> writeXml(const Value& value);

// Binary bytes; they are checked structurally first (binary_plist_check.h),
// within the bounds of limits.
Result<Value> readBinary(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits);
Result<Data> writeBinary(const Value& value);

}  // namespace platform::plistform
