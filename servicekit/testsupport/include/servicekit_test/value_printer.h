// Failure messages that show platform values as XML property lists instead
// of their bytes.
#pragma once

#include <ostream>

#include "platform/core/value.h"

namespace platform {

void PrintTo(const Value& value, std::ostream* out);
void PrintTo(const Dictionary& dictionary, std::ostream* out);

}  // namespace platform
