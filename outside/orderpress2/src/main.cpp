// Orderpress2: the print queue's command filter (application/vnd.cups-command).
#include <cstring>
#include <iostream>

#include "command_filter.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << orderpress2::kUsage;
    return 0;
  }
  const auto arguments = orderpress2::parseArguments(argc, argv);
  if (!arguments) {
    std::cerr << orderpress2::kUsage;
    return 1;
  }
  orderpress2::installCancelHandler();
  const auto text =
      orderpress2::readCommandFile(arguments->file, orderpress2::kMaxCommandFileBytes);
  if (!text) {
    std::cerr << "ERROR: The command file cannot be read.\n";
    return 0;
  }
  // The printer manager is not part of this build yet: the file is checked
  // and its requests are refused as a whole.
  struct NoPrinterManager final : orderpress2::RequestTarget {
    bool run(const orderpress2::ManagerRequest&) override {
      std::cerr << "ERROR: The printer cannot be reached by this filter yet.\n";
      return false;
    }
  } target;
  return orderpress2::runCommandFilter(*arguments, *text, target, std::cerr);
}
