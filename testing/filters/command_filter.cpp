// kelvo-test-command-filter: a CUPS filter for tests of command jobs.
//
// It reads a command file ("#CUPS-COMMAND" and one command per line), copies
// it unchanged to standard output for the backend, and acts on each line:
//   STATE: ... / ATTR: ... / PPD: ... / INFO: ...   passed to cupsd as they stand,
//                                                   so a test scripts what the
//                                                   scheduler sees;
//   Exit N                                          the filter's exit status;
//   anything else                                   logged as "INFO: command <line>".
// At the end it reports "STATE: +org.kelvo-test-done", so a test can see that
// the filter ran to completion.
//
// Usage (by cupsd): kelvo-test-command-filter job-id user title copies options [file]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHeader = "#CUPS-COMMAND";
constexpr std::string_view kStatusPrefixes[] = {"STATE: ", "ATTR: ", "PPD: ", "INFO: "};
// A command file is a few lines; anything longer is not one.
constexpr std::size_t kMaxLine = 4096;

bool isStatusLine(std::string_view line) {
  for (std::string_view prefix : kStatusPrefixes) {
    if (line.starts_with(prefix)) return true;
  }
  return false;
}

// "Exit N" with 0 <= N <= 255; other text after "Exit " is not a command of ours.
bool parseExit(std::string_view line, int& status) {
  constexpr std::string_view kExit = "Exit ";
  if (!line.starts_with(kExit)) return false;
  std::string_view digits = line.substr(kExit.size());
  if (digits.empty() || digits.size() > 3) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return false;
  status = value;
  return true;
}

int run(std::istream& in) {
  int exitStatus = 0;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    std::cout << line << '\n';
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first && line == kHeader) {
      first = false;
      continue;
    }
    first = false;
    if (line.empty() || line.front() == '#') continue;
    if (line.size() > kMaxLine) {
      std::cerr << "ERROR: command line longer than " << kMaxLine << " bytes\n";
      return 1;
    }
    if (isStatusLine(line)) {
      std::cerr << line << '\n';
    } else if (!parseExit(line, exitStatus)) {
      std::cerr << "INFO: command " << line << '\n';
    }
    std::cerr.flush();
  }
  std::cout.flush();
  std::cerr << "STATE: +org.kelvo-test-done\n";
  return exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: kelvo-test-command-filter job-id user title copies options [file]\n";
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage
              << "A test filter: runs the CUPS command file of its input the way the\n"
                 "suite's command filter does.\n";
    return 0;
  }
  if (argc < 6 || argc > 7) {
    std::cerr << kUsage;
    return 1;
  }
  if (argc == 7) {
    std::ifstream file(argv[6], std::ios::binary);
    if (!file) {
      std::cerr << "ERROR: cannot open " << argv[6] << ": " << std::strerror(errno) << '\n';
      return 1;
    }
    return run(file);
  }
  return run(std::cin);
}
