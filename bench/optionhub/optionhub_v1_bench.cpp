// The older device-mode interface (libOptionhub.so's core) on a private
// scheduler with a queue of the queue setup tool's PPD for model 352, in
// one run: the shared benchmarks of device_mode_bench.h and
//
//   Baseline     the older capability model made once for the queue: the
//                printer information of a session, the model with its
//                command context over the command tables, and its first
//                validation.
//
// Targets, as for the newer interface: a warm call costs at most half the
// baseline, the first call at most three times it.
#include "device_mode_bench.h"
#include "v1/exports/controller.h"

namespace {

using devicemodebench::scheduler;

constexpr const char* kModel = "KLV-L6200";

void Baseline(benchmark::State& state) {
  const auto& queue = scheduler(kModel);
  if (!queue.problem.empty()) return state.SkipWithError(queue.problem.c_str());
  devicemodebench::Job job;
  for (auto _ : state) {
    auto info = OptionhubPrintInfo_LSfw::initWithPMPrintSession(job.session);
    if (info == nullptr) return state.SkipWithError("no printer information");
    auto model = ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(info);
    if (model == nullptr) return state.SkipWithError("no capability model");
    model->setPrintSettings(std::make_shared<ZEPPrintSettings_ddi>());
    benchmark::DoNotOptimize(model->validatePrintSettingsWithUpdatedID(0, 1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  devicemodebench::runAsFirstCallChildWhenAsked(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("Baseline", Baseline)->Unit(benchmark::kMicrosecond);
  devicemodebench::registerDeviceModeBenchmarks(scheduler(kModel), [](std::uint32_t item) {
    auto* controller = OptionhubController::sharedOptionhubController();
    return controller != nullptr && controller->engine() != nullptr &&
           controller->engine()->isItemSupported(item);
  });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
