/*
 * Gathers the cause of a failed run in one process-wide record and turns it into the line for
 * standard error. The two note functions fill the record, each keeping its first value, and taking
 * the line empties it again. Quoting shares no state with them.
 */
#include "failure_report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>

namespace queuesetup {

namespace {

// The tool runs on one thread and makes one run per process (tests make a
// run after another, each starting with a reset).
struct Report {
  std::optional<std::string> reason;
  std::optional<std::string> step;
  int stepStatus = 0;
};

Report& report() {
  static Report theReport;
  return theReport;
}

}  // namespace

void AutoSetupNoteFailure(const char* format, ...) {
  if (report().reason) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text past 1023 bytes is cut here, and the result still ends in a null byte.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  report().reason = text;
}

void AutoSetupNoteFailedStep(const char* step, int status) {
  if (report().step) return;
  report().step = step;
  report().stepStatus = status;
}

void AutoSetupResetFailureReport() { report() = Report{}; }

std::string AutoSetupTakeFailureLine(int status) {
  // A copy, not a reference: the reset on the next line clears the shared record.
  const Report taken = report();
  AutoSetupResetFailureReport();
  std::string line = kFailurePrefix;
  if (taken.step) {
    char head[160];
    std::snprintf(head, sizeof head, "%s failed (%d)", taken.step->c_str(), taken.stepStatus);
    line += head;
    if (taken.reason) line += ": " + *taken.reason;
  } else if (taken.reason) {
    line += *taken.reason;
  } else {
    // The caller's status shows up only when neither a step nor a reason was noted.
    char head[64];
    std::snprintf(head, sizeof head, "failed (%d)", status);
    line += head;
  }
  line.push_back('\n');
  return line;
}

std::string AutoSetupQuoted(std::string_view untrusted, std::size_t limit) {
  std::string quoted;
  const std::size_t shown = std::min(untrusted.size(), limit);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(untrusted[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      quoted.push_back(static_cast<char>(byte));
    } else {
      // Room for a backslash, "x", two hex digits and the null byte.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    }
  }
  if (shown < untrusted.size()) quoted += "...";
  return "\"" + quoted + "\"";
}

}  // namespace queuesetup
