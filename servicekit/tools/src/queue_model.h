// Which printer model a queue serves, for the requests run without --model.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/result.h"

namespace servicekit::tools {

// The model ID that the Product of the queue's PPD (from the scheduler)
// names; a failure that says why when the queue has no PPD or its Product
// names no model of the suite.
platform::Result<std::int16_t> queueModelID(const std::string& queue);

}  // namespace servicekit::tools
