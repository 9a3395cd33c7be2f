// kelvo-servicekit: runs one maintenance request on a print queue through
// Servicekit2 and prints each status notification as it arrives, then what
// the request left to read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "request_runner.h"
#include "request_table.h"

namespace {

// The first part of the help. helpText() puts the request list between this and kOptions, so the
// empty line at the end keeps the two apart.
constexpr const char* kUsage =
    "usage: kelvo-servicekit [options] <queue> <request> [arguments]\n"
    "       kelvo-servicekit isRunningHelperTool\n"
    "\n"
    "Runs one request of the maintenance framework on a print queue. A request\n"
    "that starts work is followed: each status notification (code, event,\n"
    "status, message, progress) is printed until the request ends, then the\n"
    "values it left. A value or list is printed at once. Arguments key=value\n"
    "make up a request's dictionary (settings, alignment values, options).\n"
    "\n";

constexpr const char* kOptions =
    "\n"
    "Options:\n"
    "  --model <id>       the printer model ID (default: the model the Product of\n"
    "                     the queue's PPD names)\n"
    "  --debug <mode>     the framework's debug mode 0-3 (default 0)\n"
    "  --title <text>     the command job's title\n"
    "  --to-ppd           the request's variant that also saves into the queue's PPD\n"
    "  --cancel-after <s> cancels the request after this many seconds (cancelJob)\n"
    "  --timeout <s>      give up (and cancel) after this many seconds (default 300)\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when the request ended as it should, 1 when it was refused,\n"
    "failed or timed out, 2 for a usage error.\n";

// Takes the request list from the table, so a new table entry appears here by itself.
// isRunningHelperTool is added by hand because main answers it without the table; its text is
// padded to the same column 30.
std::string helpText() {
  return std::string(kUsage) + servicekit::tools::toolRequestsHelp() +
         "  isRunningHelperTool         YES or NO (no queue)\n" + kOptions;
}

}  // namespace

int main(int argc, char** argv) {
  servicekit::tools::RunOptions options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Moves i on to the next word and returns it, or null when the option is the last word. Each
    // call consumes a word, so an option calls it once and keeps the result.
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (word == "--help" || word == "-h") {
      std::fputs(helpText().c_str(), stdout);
      return 0;
    } else if (word == "--model") {
      const char* text = value();
      if (text == nullptr) return servicekit::tools::usageError(helpText().c_str());
      options.modelID = static_cast<std::int16_t>(std::atoi(text));
    } else if (word == "--debug") {
      const char* text = value();
      if (text == nullptr) return servicekit::tools::usageError(helpText().c_str());
      options.debugMode = std::atoi(text);
    } else if (word == "--title") {
      const char* text = value();
      if (text == nullptr) return servicekit::tools::usageError(helpText().c_str());
      options.title = text;
    } else if (word == "--to-ppd") {
      options.toPPD = true;
    } else if (word == "--cancel-after") {
      const char* text = value();
      // Zero is accepted here: the cancel then follows the start of the request with no wait
      // between.
      if (text == nullptr || std::atoi(text) < 0) return servicekit::tools::usageError(helpText().c_str());
      options.cancelAfter = std::chrono::seconds(std::atoi(text));
    } else if (word == "--timeout") {
      const char* text = value();
      // Zero is refused, and with it a word without leading digits, which atoi reads as 0.
      if (text == nullptr || std::atoi(text) <= 0) return servicekit::tools::usageError(helpText().c_str());
      options.timeout = std::chrono::seconds(std::atoi(text));
    } else if (word.starts_with("--")) {
      // Only a double dash makes an unknown word an error, so an argument such as -1 passes
      // through as a plain word.
      return servicekit::tools::usageError(helpText().c_str());
    } else {
      words.push_back(word);
    }
  }
  // Tested before the two-word minimum below, because this request takes no queue.
  if (words.size() == 1 && words[0] == "isRunningHelperTool") {
    return servicekit::tools::printHelperRunning();
  }
  if (words.size() < 2) return servicekit::tools::usageError(helpText().c_str());
  // Plain words count by position alone, so options may stand before, between or after them. For
  // "q status 0x01" the arguments are just 0x01.
  options.queue = words[0];
  options.request = words[1];
  options.arguments.assign(words.begin() + 2, words.end());
  return servicekit::tools::runRequest(options);
}
