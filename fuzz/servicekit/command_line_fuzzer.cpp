// Command lines from any keys and values: a line that is not refused is one
// line of the filter's length, with exactly one blank and one "=" per field,
// so no value can start another field or another command.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servicekit/commandjob/command_line.h"

namespace {

// The input as fields: lines of "key=value" (split at the first "="; a
// line without one is a key with an empty value).
std::vector<std::pair<std::string, std::string>> fieldsOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      fields.emplace_back(std::string(line), std::string());
    else
      fields.emplace_back(std::string(line.substr(0, equals)),
                          std::string(line.substr(equals + 1)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fields;
}

std::size_t count(std::string_view text, char c) {
  std::size_t n = 0;
  for (char each : text) n += each == c ? 1 : 0;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = fieldsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  servicekit::CommandLine line("ZEPUtilityCleaning");
  for (const auto& [key, value] : fields) line.add(key, std::string_view(value));
  for (const bool debugField : {false, true}) {
    if (!line.valid(debugField)) continue;
    const std::string text = line.submittedText(debugField);
    if (text.size() > servicekit::kMaxCommandLineBytes) std::abort();
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) std::abort();
    const std::size_t fieldCount = fields.size() + (debugField ? 1 : 0);
    if (count(text, ' ') != fieldCount || count(text, '=') != fieldCount) std::abort();
  }
  return 0;
}
