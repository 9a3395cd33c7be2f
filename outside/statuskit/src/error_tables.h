// What Statuskit says about errors and requests: the printer's error codes,
// the errors the status library itself raises (module statuses), and the
// default message of each job type. The texts and codes are this stand-in's
// own; the status library only relies on the dictionary's shape.
#pragma once

#include <cstdint>

#include "platform/core/value.h"

namespace statuskit {

// Error information for a code the printer reports in its "ERR" field: an
// error the printer stops for (event code 1) or a warning whose reasons are
// set (event code 2). A code missing from the table is reported as a
// general printer error, so an unknown error still stops the job.
platform::Value printerErrorInfo(std::int64_t code);

// Error information for a module status of the status library (768 not
// responding, 774 communication error, 785, 25, 24); null for other codes.
platform::Value driverErrorInfo(std::int64_t code);

// {event code 0, state 0, message} for the job types that have a default
// message; null for the others.
platform::Value jobTypeInfo(std::uint16_t jobType);

}  // namespace statuskit
