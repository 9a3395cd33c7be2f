// Arguments one program hands another off its command line. A command line
// is anyone's to read (/proc/<pid>/cmdline, ps), so what a job holds (its
// title, options, PIN, the path of its PDF) travels instead on the started
// program's standard input: a file that lives only in memory (memfd), which
// holds each value followed by a NUL byte, as the command line would, and
// which only the user (and root) may open through /proc. The program is
// told by the option kArgumentsOnStandardInput in place of the values.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/ipc/unix_socket.h"

namespace platform {

inline constexpr const char* kArgumentsOnStandardInput = "--arguments-on-stdin";

// The most the values may take in all (a command line takes 2 MB at most).
inline constexpr std::size_t kMostArgumentBytes = 1 << 20;

// A memory file holding values, read from its start, for a program's
// standard input; a value holding a NUL byte is refused.
Result<UniqueFd> fileHoldingArguments(const std::vector<std::string>& values);

// The count values on this process's standard input, as
// fileHoldingArguments wrote them; a failure says why (another count, more
// than kMostArgumentBytes, not readable).
Result<std::vector<std::string>> readArgumentsFromStandardInput(std::size_t count);

// The count values a program was handed: its arguments after its name, or,
// when that is kArgumentsOnStandardInput alone, those on its standard
// input. A failure says why (another count, or what the reading found).
Result<std::vector<std::string>> handedArguments(int argc, char** argv, std::size_t count);

}  // namespace platform
