/*
 * Carries a job from its arguments to its requests: it takes the command line apart, reads the
 * command file from a named file or standard input, and runs the commands. runCommandFilter
 * parses, maps and checks every command before it runs the first request, so a refusal late in the
 * file still means that nothing is run. The cancel flag is shared state: the signal handler sets
 * it, and the run reads it before each request.
 */
#include "command_filter.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace orderpress2 {

std::optional<FilterArguments> parseArguments(int argc, const char* const* argv) {
  if (argc != 6 && argc != 7) return std::nullopt;
  // argv[4], the number of copies, is passed over.
  FilterArguments arguments{argv[1], argv[2], argv[3], argv[5], std::nullopt};
  if (argc == 7) arguments.file = argv[6];
  return arguments;
}

std::optional<std::string> readCommandFile(const std::optional<std::string>& file,
                                           std::size_t limit) {
  std::ifstream named;
  std::istream* in = &std::cin;
  if (file) {
    named.open(*file, std::ios::binary);
    if (!named) return std::nullopt;
    in = &named;
  }
  std::string text;
  char chunk[4096];
  // A short last chunk sets the stream's fail state, but gcount is still above 0, so its bytes are
  // kept; the read after it gives 0 and ends the loop.
  while (text.size() <= limit && in->read(chunk, sizeof chunk).gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in->gcount()));
  }
  if (in->bad()) return std::nullopt;
  return text;
}

std::atomic<std::int32_t>& cancelFlag() {
  // The constant initial value is in place before the program runs, so the handler never triggers
  // a first-use initialisation.
  static std::atomic<std::int32_t> flag{0};
  return flag;
}

namespace {
extern "C" void onTerminate(int) { cancelFlag().store(1, std::memory_order_relaxed); }
}  // namespace

void installCancelHandler() {
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  // SA_RESTART is not set, so SIGTERM can make a blocking system call return early with EINTR.
  sigaction(SIGTERM, &action, nullptr);
}

namespace {

// One "ERROR:" line in one piece: the backend writes to the same pipe, and a
// line written in parts could have one of its lines in the middle.
void writeErrorLine(std::ostream& errors, std::string_view text) {
  errors << ("ERROR: " + std::string(text) + "\n") << std::flush;
}

}  // namespace

int runCommandFilter(const FilterArguments& arguments, std::string_view commandFile,
                     RequestTarget& target, std::ostream& errors, const FailureMark& markFailed) {
  const auto refuse = [&](std::string_view why) {
    writeErrorLine(errors, why);
    markFailed();
    return 0;
  };
  const CommandFile file = parseCommandFile(commandFile);
  if (file.error) return refuse(*file.error);
  std::vector<ManagerRequest> requests;
  for (const CommandLine& command : file.commands) {
    RequestOrError mapped = managerRequestFor(command, arguments.user);
    if (!mapped.request) return refuse(mapped.error);
    requests.push_back(std::move(*mapped.request));
  }
  for (const ManagerRequest& request : requests) {
    if (const auto why = target.refusal(request)) return refuse(*why);
  }
  for (const ManagerRequest& request : requests) {
    if (cancelFlag().load() != 0) break;
    // A failed request does not end the loop; the ones after it still run. A failure during a
    // cancel is not reported.
    if (!target.run(request) && cancelFlag().load() == 0) {
      writeErrorLine(errors, "The printer did not complete the request (" + request.method + ").");
      markFailed();
    }
  }
  return 0;
}

}  // namespace orderpress2
