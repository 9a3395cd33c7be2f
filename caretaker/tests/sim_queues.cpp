#include "sim_queues.h"

#include <gtest/gtest.h>

#include "servicekit_test/maintenance_chain.h"
#include "suitetest/ppd_variants.h"

namespace caretakertest {

void startSchedulerWithQueues(suitetest::SimPrinterQueue& chain, const std::string& scenario611,
                              const std::filesystem::path& ppdFolder) {
  auto options = servicekit::test::maintenanceChainOptions(scenario611);
  options.schemes = {"usb"};
  ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(options));
  ASSERT_NO_FATAL_FAILURE(chain.addGeneratedQueue(kQueueMode611, "KLV-S1000 Pro"));
  const auto queueMode = chain.setUpQueueFromPrinter(kQueueMode611);
  ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  // Model 352 over the real socket backend to the printer's raw port: its
  // PPD names that connection, as the queue setup tool writes it.
  const auto ppd352 = suitetest::writePPDVariant(
      ppdFolder, "raw352.ppd", "kelvo-klv-l6200.ppd",
      {{{"KLVQDeviceURI", ": \"" + chain.printer().deviceURI("socket") + "\""}},
       "*KLVQDEVCDRInfo: -1\n"});
  ASSERT_NO_FATAL_FAILURE(chain.addPrinterQueue(kRaw352, ppd352, "socket"));
  ASSERT_NO_FATAL_FAILURE(chain.addDriverQueue(kDriver611, 611));
}

}  // namespace caretakertest
