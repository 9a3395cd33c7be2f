// The tests that run the installed Caretaker on both maintenance paths of
// several sample models share one scheduler: a simulated printer of each
// model, each behind two queues. "driver<model>" is made for the model as
// "lpadmin -m kelvo-queuesetup:///<model>" makes it (the command-job path);
// "direct<model>" has the same PPD under another driver's PC file name (the
// direct path: the utility control plug-in's own link to the printer).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <span>
#include <string>

#include "sample_model.h"
#include "servicekit_test/maintenance_chain.h"
#include "suitetest/fixture_files.h"
#include "suitetest/sim_printer_queue.h"

namespace caretakertest {

enum class Path { CommandJobs, Direct };

inline std::string queueOf(int model, Path path) {
  return (path == Path::Direct ? "direct" : "driver") + std::to_string(model);
}

// Starts chain's scheduler with the first model's printer (over the
// simulator's usb backend, with the variables of environment for the
// scheduler's children), the other models' printers at their addresses,
// and each printer's two queues; the PPDs of the other driver's queues go
// into ppdFolder. printers gets each model's printer. Call from SetUpTestSuite
// with ASSERT_NO_FATAL_FAILURE.
inline void startSampleQueues(suitetest::SimPrinterQueue& chain,
                              const std::filesystem::path& ppdFolder,
                              std::span<const SampleModel> models,
                              const std::map<std::string, std::string>& environment,
                              std::map<int, suitetest::SimPrinter*>& printers) {
  ASSERT_FALSE(models.empty());
  auto options = servicekit::test::maintenanceChainOptions(models.front().scenario);
  options.schemes = {"usb"};
  for (const auto& [name, value] : environment) options.environment[name] = value;
  ASSERT_NO_FATAL_FAILURE(chain.startPrinterAndScheduler(options));
  for (const SampleModel& model : models) {
    suitetest::SimPrinter* printer = model.address
                                         ? chain.startAnotherPrinter(model.scenario, model.address)
                                         : &chain.printer();
    ASSERT_NE(printer, nullptr) << model.number;
    printers[model.number] = printer;
    const std::string own = queueOf(model.number, Path::CommandJobs);
    ASSERT_NO_FATAL_FAILURE(chain.addDriverQueue(own, model.number, "usb", printer));
    const std::string direct = queueOf(model.number, Path::Direct);
    const std::filesystem::path foreign = ppdFolder / (direct + ".ppd");
    suitetest::writeTextFile(
        foreign, std::regex_replace(suitetest::readTextFile(chain.cupsd().storedPpdPath(own)),
                                    std::regex("\\*PCFileName: \"[^\"]*\""),
                                    "*PCFileName: \"GENKLV1.PPD\""));
    ASSERT_NO_FATAL_FAILURE(chain.addPrinterQueue(direct, foreign, "usb", printer));
  }
}

}  // namespace caretakertest
