// "PPD:" update lines on standard error.
//
// The scheduler splits such a line into name=value assignments the way
// cupsParseOptions reads options: white space separates assignments, and a
// value may be quoted ('...' or "...") with backslash escapes. A value that
// holds a space, a quotation mark or a backslash written as it is could
// therefore set a second keyword; such values are written quoted and
// escaped. Keywords are restricted to plain characters, control characters
// (which could end the line) are refused, and a line too long for the
// scheduler is refused rather than cut (a cut line loses its value and runs
// into the next one).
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
  return value.find_first_of(" \"'\\") != std::string_view::npos;
}

}  // namespace

platform::Result<std::string> formatPPDUpdateLine(std::string_view keyword,
                                                  std::string_view value) {
  using R = platform::Result<std::string>;
  if (keyword.empty()) return R::failure("empty PPD keyword");
  if (keyword.size() > kMaxPPDUpdateKeywordLength) return R::failure("PPD keyword too long");
  for (const char c : keyword) {
    if (!isKeywordCharacter(c))
      return R::failure("PPD keyword holds a character outside [A-Za-z0-9_-]");
  }
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return R::failure("PPD value holds a control character");
  }

  std::string line = "PPD: ";
  line += keyword;
  line += '=';
  if (needsQuoting(value)) {
    line += '"';
    for (const char c : value) {
      if (c == '"' || c == '\\') line += '\\';
      line += c;
    }
    line += '"';
  } else {
    line += value;
  }
  if (line.size() > kMaxPPDUpdateLineLength) return R::failure("PPD update line too long");
  line += '\n';
  return line;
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
