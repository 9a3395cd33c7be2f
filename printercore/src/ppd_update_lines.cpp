// "PPD:" update lines on standard error.
//
// The scheduler splits such a line into name=value assignments the way
// cupsParseOptions reads options: white space separates assignments, and a
// value may be quoted ('...' or "...") with backslash escapes. A value that
// holds a space, an apostrophe or a backslash written as it is could
// therefore set a second keyword; such values are written quoted and
// escaped. A value with a quotation mark is refused: the scheduler stores the
// value as "*<keyword>: <value>" without escaping it, and libcups then reads
// everything after the mark up to the next one as part of that value, so
// every later attribute of the PPD would vanish. Keywords are restricted to
// plain characters, control characters (which could end the line) are
// refused, and a line too long for the scheduler is refused rather than cut
// (a cut line loses its value and runs into the next one).
#include <unistd.h>

#include <cerrno>
#include <string>

#include "printercore/ppd.h"
#include "printercore/status.h"
#include "text.h"

namespace printercore {

namespace {

bool isKeywordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool needsQuoting(std::string_view value) {
  if (!value.empty() && value.front() == '{') return true;  // would be read as a collection
  return value.find_first_of(" '\\") != std::string_view::npos;
}

platform::Result<std::string> finishLine(std::string line) {
  if (line.size() > kMaxPPDUpdateLineLength)
    return platform::Result<std::string>::failure("PPD update line too long");
  line += '\n';
  return line;
}

platform::Status checkKeyword(std::string_view keyword) {
  if (keyword.empty()) return platform::Status::failure("empty PPD keyword");
  if (keyword.size() > kMaxPPDUpdateKeywordLength)
    return platform::Status::failure("PPD keyword too long");
  for (const char c : keyword) {
    if (!isKeywordCharacter(c))
      return platform::Status::failure("PPD keyword holds a character outside [A-Za-z0-9_-]");
  }
  return platform::Status::success();
}

}  // namespace

platform::Result<std::string> formatPPDUpdateLine(std::string_view keyword,
                                                  std::string_view value) {
  using R = platform::Result<std::string>;
  if (platform::Status usable = checkKeyword(keyword); !usable) return usable;
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return R::failure("PPD value holds a control character");
    if (c == '"') return R::failure("PPD value holds a quotation mark");
  }

  std::string line = "PPD: ";
  line += keyword;
  line += '=';
  if (needsQuoting(value)) {
    line += '"';
    for (const char c : value) {
      if (c == '\\') line += '\\';
      line += c;
    }
    line += '"';
  } else {
    line += value;
  }
  return finishLine(std::move(line));
}

platform::Result<std::string> formatPPDQuotedUpdateLine(std::string_view keyword,
                                                        std::string_view value) {
  using R = platform::Result<std::string>;
  if (platform::Status usable = checkKeyword(keyword); !usable) return usable;
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '\'')
      return R::failure("PPD value holds a character that cannot stand between quotation marks");
  }
  return finishLine("PPD: " + std::string(keyword) + "=\"" + std::string(value) + "\"");
}

}  // namespace printercore

namespace {

int writeLine(std::string_view keyword, std::string_view value) {
  auto line = printercore::formatPPDUpdateLine(keyword, value);
  if (!line) return kVQErrMissingArgument;
  return printercore::writeToStandardError(*line) ? kPCNoErr : kVQErrNotWritten;
}

}  // namespace

extern "C" {

int VQUtilsStoreLongValueSettingsInPPD(const char* keyword, long value) {
  if (keyword == nullptr || value == 0) return kVQErrMissingArgument;
  return writeLine(keyword, std::to_string(value));
}

int VQUtilsStoreCharValueSettingsInPPD(const char* keyword, const char* value) {
  if (keyword == nullptr || value == nullptr) return kVQErrMissingArgument;
  return writeLine(keyword, value);
}

}  // extern "C"

namespace printercore {

bool writeToStandardError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace printercore
