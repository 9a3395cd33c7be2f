// Orderpress2: the print queue's command filter (application/vnd.cups-command).
#include <devicelink/UtilityNames.h>
#include <platform/core/bundle.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "command_filter.h"
#include "job_outcome.h"
#include "manager_target.h"
#include "status_follower.h"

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
  const std::int32_t jobID = std::atoi(arguments->jobID.c_str());
  const auto markFailed = [jobID] { orderpress2::markJobFailed(jobID); };
  const auto text =
      orderpress2::readCommandFile(arguments->file, orderpress2::kMaxCommandFileBytes);
  if (!text) {
    std::cerr << "ERROR: The command file cannot be read.\n";
    markFailed();
    return 0;
  }
  // The filter's own bundle carries its control switches; opening it makes
  // it one of the bundles the printer manager finds by identifier.
  platform::Bundle::mainBundle();
  const char* deviceURI = std::getenv("DEVICE_URI");
  const std::int16_t modelID = orderpress2::queueModelID();
  // A printer that stops answering is given up as a cancel would end the
  // job; the time is a setting so that tests need not wait long.
  const auto giveUpTime = orderpress2::parseGiveUpTime(std::getenv("KELVO_PRINTER_GIVE_UP_SECONDS"))
                              .value_or(orderpress2::kDefaultGiveUpTime);
  orderpress2::StatusFollower status(modelID, deviceURI ? deviceURI : "", giveUpTime,
                                     [] { orderpress2::cancelFlag().store(1); });
  auto manager = devicelink::VQPrinterManager::initWithModelID(
      modelID, deviceURI ? deviceURI : "", devicelink::kJobTypeCommandFilter, "", false);
  manager->setJobID(jobID);
  const std::string host = orderpress2::originatingHost(arguments->options);
  manager->setHost(host.c_str());
  manager->setCancelFlag(&orderpress2::cancelFlag());
  // The give-up time counts from the printer's last answer: each status
  // read it answered.
  status.followAnswers([manager] { return manager->statusReadCount(); });
  orderpress2::PrinterManagerTarget target(manager);
  const int exitStatus =
      orderpress2::runCommandFilter(*arguments, *text, target, std::cerr, markFailed);
  status.followAnswers(nullptr);
  if (status.gaveUp()) {
    std::cerr << ("ERROR: " + orderpress2::giveUpMessage(giveUpTime, status.giveUpCause()) + "\n")
              << std::flush;
    status.clearGivenUpReasons();
    markFailed();
  }
  status.finish();
  return exitStatus;
}
