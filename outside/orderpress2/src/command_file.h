// The command file that the print system hands the command filter: a first
// line "#CUPS-COMMAND", then command lines. A line is a keyword followed by
// fields "key=value" separated by single spaces; a field is split at its
// first "=", and its value may be empty. Lines starting with "#" and empty
// lines are skipped; a line may end in CR LF.
//
// The file is refused whole (nothing is sent to the printer) when it lacks
// the first line, when it is too large, or when any line has a keyword this
// filter does not know, a token without "=", an empty key, a key outside
// [A-Za-z0-9_-] or a value outside [A-Za-z0-9_.,:@+-]. The refusal's text
// becomes the filter's "ERROR:" line, so it never quotes the input.
#pragma once

#include <platform/core/value.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orderpress2 {

inline constexpr std::size_t kMaxCommandFileBytes = 64 * 1024;
inline constexpr std::size_t kMaxCommandLineBytes = 4096;

struct CommandLine {
  std::string keyword;
  // The fields in the order of the line (a repeated key keeps its first
  // place and its last value), without the debug field.
  platform::Dictionary fields;
  // The line carried ZEPUtilityDebugMode=ZEPUtilityDebugModeOn.
  bool debug = false;
};

struct CommandFile {
  std::vector<CommandLine> commands;
  // Set when the file was refused: what was wrong, in the filter's words.
  std::optional<std::string> error;
};

CommandFile parseCommandFile(std::string_view text);

// Whether the filter knows the keyword (the utility's ZEPUtility... keywords
// and the print system's own ReportLevels and PrintSelfTestPage).
bool isKnownKeyword(std::string_view keyword);

}  // namespace orderpress2
