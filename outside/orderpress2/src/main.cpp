// Orderpress2: the print queue's command filter (application/vnd.cups-command).
#include <devicelink/UtilityNames.h>
#include <platform/core/bundle.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "command_filter.h"
#include "manager_target.h"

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
  // The filter's own bundle carries its control switches; opening it makes
  // it one of the bundles the printer manager finds by identifier.
  platform::Bundle::mainBundle();
  const char* deviceURI = std::getenv("DEVICE_URI");
  auto manager = devicelink::VQPrinterManager::initWithModelID(
      orderpress2::queueModelID(), deviceURI ? deviceURI : "", devicelink::kJobTypeCommandFilter,
      "", false);
  manager->setJobID(std::atoi(arguments->jobID.c_str()));
  const std::string host = orderpress2::originatingHost(arguments->options);
  manager->setHost(host.c_str());
  manager->setCancelFlag(&orderpress2::cancelFlag());
  orderpress2::PrinterManagerTarget target(manager);
  return orderpress2::runCommandFilter(*arguments, *text, target, std::cerr);
}
