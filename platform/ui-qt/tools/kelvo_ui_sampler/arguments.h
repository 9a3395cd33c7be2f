// kelvo-ui-sampler's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvosampler {

// Exit statuses.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;  // an act refused, a picture not written, no hand-over
inline constexpr int kUsage = 2;   // bad arguments or a FILE that cannot be opened
inline constexpr int kNoDisplay = 3;

struct Request {
  std::vector<std::string> acts;
  bool dump = false;
  std::optional<std::filesystem::path> screenshot;
  std::vector<std::string> files;
  // Acts, a dump or a picture: the run stands alone (no claim, no hand-over).
  bool standsAlone() const { return !acts.empty() || dump || screenshot.has_value(); }
};
struct HelpRequested {};

// The request, the help, or a message saying what is wrong.
std::variant<Request, HelpRequested, std::string> parseArguments(
    const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace kelvosampler
