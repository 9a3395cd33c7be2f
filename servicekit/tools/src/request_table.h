// The requests kelvo-servicekit offers: every request of Servicekit2, each
// with its arguments, its help line and how the tool runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "servicekit/Servicekit2.h"

namespace servicekit::tools {

// A request's words after its name: positional words, and key=value words
// gathered into a dictionary (YES/NO as Booleans, digits as numbers).
struct RequestArguments {
  std::vector<std::string> words;
  platform::Dictionary entries;
  bool toPPD = false;  // --to-ppd: the flag variant of the request

  static RequestArguments parse(const std::vector<std::string>& all, bool toPPD);
  // Word i, or nothing when it is missing.
  Text word(std::size_t i) const;
  // Word i as a number (decimal or 0x...); `otherwise` when it is missing.
  std::int32_t number(std::size_t i, std::int32_t otherwise = 0) const;
  // Word i as YES/NO (also 1/0, true/false, on/off).
  bool flag(std::size_t i) const;
  // The key=value words; nil when there are none.
  platform::Value dictionary() const;
};

struct ToolRequest {
  enum class Kind {
    // Started, then followed through its notifications to its end.
    Followed,
    // Followed even though it answers NO: it only starts (the correction).
    FollowedWhateverItAnswers,
    // Answered at once: its value is printed.
    Answered,
  };
  const char* name;
  const char* arguments;  // for the help text
  const char* help;
  Kind kind;
  // Followed: whether it started. Answered: its value.
  std::function<platform::Value(Servicekit2&, const RequestArguments&)> run;
};

const std::vector<ToolRequest>& toolRequests();
const ToolRequest* findToolRequest(const std::string& name);
// The "Requests:" part of --help.
std::string toolRequestsHelp();

}  // namespace servicekit::tools
