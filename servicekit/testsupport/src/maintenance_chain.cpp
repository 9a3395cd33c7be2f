/*
 * Fills in the options that have the simulated printer queue install the suite, link both filters
 * and run this process against that install; backend and driver paths are build-time macros.
 */
#include "servicekit_test/maintenance_chain.h"

namespace servicekit::test {

suitetest::SimPrinterQueueOptions maintenanceChainOptions(const std::filesystem::path& scenario) {
  suitetest::SimPrinterQueueOptions options;
  options.scenario = scenario;
  options.backend = SERVICEKIT_SIM_BACKEND;
  options.installSuite = true;
  options.linkCommandFilter = true;
  options.linkRasterFilter = true;
  options.queueSetupDriver = SERVICEKIT_QUEUESETUP_DRIVER;
  options.thisProcessUsesTheInstall = true;
  return options;
}

}  // namespace servicekit::test
