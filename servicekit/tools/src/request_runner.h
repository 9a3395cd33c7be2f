// What kelvo-servicekit runs: one request on a queue, followed to its end
// through the status notifications, which are printed as they arrive.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace servicekit::tools {

struct RunOptions {
  std::string queue;
  std::string request;
  std::vector<std::string> arguments;
  // None: the model the Product of the queue's PPD names.
  std::optional<std::int16_t> modelID;
  std::int32_t debugMode = 0;
  std::optional<std::string> title;
  std::chrono::seconds timeout{300};
  // Cancels the request after this long, then follows it to its end.
  std::optional<std::chrono::seconds> cancelAfter;
  bool toPPD = false;  // the flag variant of the request
};

// Runs the request; the program's exit status.
int runRequest(const RunOptions& options);
// Prints YES or NO; exit status 0.
int printHelperRunning();
int usageError(const char* help);

// One notification as a line: its code by name, event, status, message and
// progress.
std::string notificationLine(const platform::Dictionary& status);
// A value on one line: {key: value, ...}, [a, b], "text", numbers.
std::string valueText(const platform::Value& value);

}  // namespace servicekit::tools
