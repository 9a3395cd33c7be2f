// kelvo-servicekit: runs one maintenance request on a print queue through
// Servicekit2 and prints each status notification as it arrives, then what
// the request left to read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "request_runner.h"

namespace {

constexpr const char* kHelp =
    "Usage: kelvo-servicekit [options] <queue> <request> [arguments]\n"
    "       kelvo-servicekit isRunningHelperTool\n"
    "\n"
    "Runs one request of the maintenance framework on a print queue and prints\n"
    "each status notification (code, event, status, message, progress) until\n"
    "the request ends, then the values it left.\n"
    "\n"
    "Requests:\n"
    "  cleaning [group]            a cleaning (ZEPUtilityCleaning_All, ...)\n"
    "  deepCleaning [group]        a deep cleaning\n"
    "  nozzleCheck [feeder]        a nozzle check print\n"
    "  status <bits>               updatePrinterStatusWithRequests: 0x01 ink levels,\n"
    "                              0x02 settings, 0x04 alignment, 0x08 battery,\n"
    "                              0x10 waste ink, 0x20 media; prints the values\n"
    "  checkMediaUpdate            whether the printer's media differ from the PPD's\n"
    "  updateMedia                 the media update (needs the privileged helper)\n"
    "  terminateHelperTool         asks the privileged helper to end\n"
    "  isRunningHelperTool         YES or NO (no queue)\n"
    "\n"
    "Options:\n"
    "  --model <id>       the printer model ID (default 611)\n"
    "  --debug <mode>     the framework's debug mode 0-3 (default 0)\n"
    "  --title <text>     the command job's title\n"
    "  --timeout <s>      give up (and cancel) after this many seconds (default 300)\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when the request ended as it should, 1 when it was refused,\n"
    "failed or timed out, 2 for a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
  servicekit::tools::RunOptions options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (word == "--help" || word == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (word == "--model") {
      const char* text = value();
      if (text == nullptr) return servicekit::tools::usageError(kHelp);
      options.modelID = static_cast<std::int16_t>(std::atoi(text));
    } else if (word == "--debug") {
      const char* text = value();
      if (text == nullptr) return servicekit::tools::usageError(kHelp);
      options.debugMode = std::atoi(text);
    } else if (word == "--title") {
      const char* text = value();
      if (text == nullptr) return servicekit::tools::usageError(kHelp);
      options.title = text;
    } else if (word == "--timeout") {
      const char* text = value();
      if (text == nullptr || std::atoi(text) <= 0) return servicekit::tools::usageError(kHelp);
      options.timeout = std::chrono::seconds(std::atoi(text));
    } else if (word.starts_with("--")) {
      return servicekit::tools::usageError(kHelp);
    } else {
      words.push_back(word);
    }
  }
  if (words.size() == 1 && words[0] == "isRunningHelperTool") {
    return servicekit::tools::printHelperRunning();
  }
  if (words.size() < 2) return servicekit::tools::usageError(kHelp);
  options.queue = words[0];
  options.request = words[1];
  options.arguments.assign(words.begin() + 2, words.end());
  return servicekit::tools::runRequest(options);
}
