// The whole chain a maintenance request takes, for the end-to-end tests: a
// simulated printer, the suite installed as on a real system (filters,
// plug-ins, data, the queue setup tool and its driver program), and a
// private scheduler whose queues reach the printer through the simulator's
// backend ("usb") and run the installed filters.
//
//   suitetest::SimPrinterQueue chain;
//   ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(maintenanceChainOptions(scenario)));
//   ASSERT_NO_FATAL_FAILURE(chain.addGeneratedQueue("kelvo611", "KLV-S1000 Pro"));
//   auto kit = Servicekit2::initWithQueName("kelvo611", 611, 0);
//
// This process talks to that scheduler (CUPS_SERVER) and finds the plug-in
// below the staged install folder (KELVO_INSTALL_DIR) and the printer on its
// bus, as the utility would on a system where the suite is installed; its
// own files stay below the test's root (KELVO_ROOT, set by the test).
#pragma once

#include <filesystem>

#include "suitetest/sim_printer_queue.h"

namespace servicekit::test {

suitetest::SimPrinterQueueOptions maintenanceChainOptions(const std::filesystem::path& scenario);

}  // namespace servicekit::test
