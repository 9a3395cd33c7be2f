// The one line a failed run says on standard error.
//
// A run that fails writes no PPD and exactly one line on standard error,
// "ERROR:Kelvo AutoSetup Tool:<why>": the step that failed with its status
// and, when the code that failed said more, the reason it gave (the first
// one: later failures only follow from it). Texts that came from outside
// (a model name, a path) go through AutoSetupQuoted, so that no byte of
// them reaches the terminal or log raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace queuesetup {

inline constexpr const char* kFailurePrefix = "ERROR:Kelvo AutoSetup Tool:";

// The reason of a failure; the first one noted in a run is kept.
void AutoSetupNoteFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The step that failed and its status; the first one noted is kept.
void AutoSetupNoteFailedStep(const char* step, int status);
// The line for a run that ended with status (prefix, step, reason, line
// end), and a fresh report for the next run.
std::string AutoSetupTakeFailureLine(int status);
void AutoSetupResetFailureReport();

// Text from outside, safe to show: printable ASCII stays, a quotation mark,
// a backslash and every other byte become \xNN, and the text is cut after
// limit bytes ("..." marks the cut): 64 for a name, more for a path a
// person needs whole.
inline constexpr std::size_t kQuotedNameBytes = 64;
inline constexpr std::size_t kQuotedPathBytes = 240;
std::string AutoSetupQuoted(std::string_view untrusted, std::size_t limit = kQuotedNameBytes);

}  // namespace queuesetup
