// A GoogleTest fixture of the path a job takes to a printer
// (suitetest/sim_printer_queue.h): a simulated printer, a private scheduler
// whose backend reaches it, optionally the suite installed for user lp, and
// queues whose device URI names the printer.
//
//   class RasterQueue : public suitetest::SimPrinterQueueTest {
//    protected:
//     void SetUp() override {
//       ASSERT_NO_FATAL_FAILURE(startPrinterAndScheduler(
//           {.scenario = SCENARIO, .backend = KELVO_SIMBACKEND, .installSuite = true,
//            .linkRasterFilter = true}));
//       ASSERT_NO_FATAL_FAILURE(addPrinterQueue("raster", ppdPath));
//     }
//   };
#pragma once

#include <gtest/gtest.h>

#include "suitetest/sim_printer_queue.h"

namespace suitetest {

class SimPrinterQueueTest : public ::testing::Test, public SimPrinterQueue {};

}  // namespace suitetest
