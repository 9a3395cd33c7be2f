// The queues the utility's scheduler tests share, under a private
// scheduler against the simulated model 611: a queue set up in queue mode
// over usb, a model 352 queue over socket to the printer's raw port, and a
// queue made only by "lpadmin -m kelvo-queuesetup:///611", whose PPD has no
// device URI.
#pragma once

#include <filesystem>
#include <string>

#include "suitetest/sim_printer_queue.h"

namespace caretakertest {

inline constexpr const char* kQueueMode611 = "queuemode611";
inline constexpr const char* kRaw352 = "raw352";
inline constexpr const char* kDriver611 = "driver611";

// Starts the printer of scenario611 and the scheduler with the three queues;
// the 352 queue's PPD is written to ppdFolder. Call with
// ASSERT_NO_FATAL_FAILURE.
void startSchedulerWithQueues(suitetest::SimPrinterQueue& chain, const std::string& scenario611,
                              const std::filesystem::path& ppdFolder);

}  // namespace caretakertest
