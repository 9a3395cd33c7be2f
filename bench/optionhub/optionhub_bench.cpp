// The newer device-mode interface (libOptionhub2.so's core) on a private
// scheduler with a queue of the queue setup tool's PPD for model 611, in
// one run: the shared benchmarks of device_mode_bench.h and
//
//   Baseline     the capability model built once from the queue's PPD: the
//                printer information, the model and its first validation,
//                as bench/printmodel builds it.
//
// Targets: a warm call costs at most half the baseline, the first call at
// most three times it.
#include "device_mode_bench.h"
#include "exports/controller.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/print_info.h"

namespace {

using devicemodebench::scheduler;

constexpr const char* kModel = "KLV-S1000 Pro";

void Baseline(benchmark::State& state) {
  if (!scheduler(kModel).problem.empty())
    return state.SkipWithError(scheduler(kModel).problem.c_str());
  for (auto _ : state) {
    auto host = platform::PrintDialogHost::openPPDFile(scheduler(kModel).ppd);
    if (!host.ok()) return state.SkipWithError("no printer information");
    auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
    auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, scheduler(kModel).ppd.c_str());
    if (model == nullptr) return state.SkipWithError("no capability model");
    model->setPrintSettings(std::make_shared<ZEPPrintSettings2>());
    benchmark::DoNotOptimize(model->validatePrintSettingsWithUpdatedID(0, 0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  devicemodebench::runAsFirstCallChildWhenAsked(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("Baseline", Baseline)->Unit(benchmark::kMicrosecond);
  devicemodebench::registerDeviceModeBenchmarks(scheduler(kModel), [](std::uint32_t item) {
    auto* controller = OptionhubController2::sharedOptionhubController();
    return controller != nullptr && controller->engine() != nullptr &&
           controller->engine()->isItemSupported(item);
  });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
