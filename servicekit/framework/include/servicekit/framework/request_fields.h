// Building a request's parameter dictionary: arguments the caller may leave
// out become entries only when given.
#pragma once

#include <optional>
#include <string>

#include "platform/core/value.h"

namespace servicekit {

inline void setWhenGiven(platform::Dictionary& fields, const char* key,
                         const std::optional<std::string>& value) {
  if (value) fields.set(key, *value);
}

}  // namespace servicekit
