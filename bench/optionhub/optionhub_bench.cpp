// The extended device-mode interface on a private scheduler with a queue of
// the queue setup tool's PPD for model 611, in one run:
//
//   Baseline     the capability model built once from the queue's PPD: the
//                printer information, the model and its first validation,
//                as bench/printmodel builds it;
//   FirstCall    the first exported call of a process (the controller and
//                its engine are made), timed in a new process per
//                iteration (this program run again), since a process has
//                only one first call;
//   Call         function codes 0, 1, 2, 4, 6 and 7 on every main item whose
//                gate the queue passes, each a warm call (the engine's
//                refresh from the job included);
//   Floor        item 1's get alone, the least a call costs.
//
// Targets: a warm call costs at most half the baseline, the first call at
// most three times it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exports/controller.h"
#include "optionhub/QKDeviceMode.h"
#include "platform/core/paths.h"
#include "platform/printing/pm_c_api.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/print_info.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kQueue = "klv_s1000_bench";

// The scheduler with the queue, for the whole run.
struct Scheduler {
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  fs::path ppd;  // the queue's PPD as the scheduler keeps it
  std::string problem;
};

Scheduler& scheduler() {
  static Scheduler made = [] {
    Scheduler s;
    const fs::path install = fs::path(OPTIONHUB_BENCH_SOURCE_ROOT) / "data/install";
    ::setenv(platform::kInstallDirEnvironmentVariable, install.c_str(), 1);
    auto cupsd = suitetest::PrivateCupsd::start();
    if (!cupsd.ok()) {
      s.problem = cupsd.message();
      return s;
    }
    s.cupsd = std::move(cupsd).value();
    suitetest::ProcessOptions options;
    options.environment[platform::kInstallDirEnvironmentVariable] = install.string();
    const auto tool =
        suitetest::runProcess({OPTIONHUB_BENCH_QUEUESETUP, "-ppdgen", "KLV-S1000 Pro"}, options);
    const fs::path written = s.cupsd->root() / "klv-s1000-pro.ppd";
    std::ofstream(written) << tool.out;
    if (tool.exitStatus != 0 || !s.cupsd->addQueue(kQueue, written, "file:///dev/null").ok()) {
      s.problem = "the queue could not be set up";
      return s;
    }
    s.ppd = s.cupsd->storedPpdPath(kQueue);
    return s;
  }();
  return made;
}

// A job's print objects for the queue, as an application makes them.
struct Job {
  PMPrintSession session = nullptr;
  PMPageFormat pageFormat = nullptr;
  PMPrintSettings settings = nullptr;
  Job() {
    PMCreateSession(&session);
    PMSessionSetCurrentPrinter(session, kQueue);
    PMSessionCreateDefaultPageFormat(session, &pageFormat);
    PMCreatePrintSettings(&settings);
  }
  ~Job() {
    PMRelease(settings);
    PMRelease(pageFormat);
    PMRelease(session);
  }
  std::int32_t call(std::uint32_t code, std::uint32_t item, void* area) {
    return QKDeviceMode(session, &pageFormat, &settings, code, item, area);
  }
};

void Baseline(benchmark::State& state) {
  if (!scheduler().problem.empty()) return state.SkipWithError(scheduler().problem.c_str());
  for (auto _ : state) {
    auto host = platform::PrintDialogHost::openPPDFile(scheduler().ppd);
    if (!host.ok()) return state.SkipWithError("no printer information");
    auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
    auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, scheduler().ppd.c_str());
    if (model == nullptr) return state.SkipWithError("no capability model");
    model->setPrintSettings(std::make_shared<ZEPPrintSettings2>());
    benchmark::DoNotOptimize(model->validatePrintSettingsWithUpdatedID(0, 0));
  }
}

// The first call is timed in a new process per iteration, since a process
// has only one: this program run again with kFirstCallChild. A fork of this
// process would not do: it inherits the controller the warm calls made (its
// call would be a warm one) and pays for copying the pages it shares with
// this one, which no application's first call does.
constexpr const char* kFirstCallChild = "--first-call-child";

// What the child runs: a job's print objects, then the first exported call,
// timed; "<wall ns> <cpu ns>" on standard output (-1 for a failed call).
// The processor time is the child's own: on a loaded machine the wall time
// also holds the waits for the scheduler process to be run.
int runFirstCallChild() {
  Job job;
  std::int32_t version = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  const std::int32_t status = job.call(QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version);
  const double cpuNs = static_cast<double>(std::clock() - cpuStart) * 1e9 / CLOCKS_PER_SEC;
  const std::int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  if (status != QDM_RET_OK)
    std::printf("-1 -1\n");
  else
    std::printf("%lld %.0f\n", static_cast<long long>(ns), cpuNs);
  std::fflush(stdout);
  std::_Exit(0);  // the controller is never freed; nothing is left to tear down
}

void FirstCall(benchmark::State& state) {
  if (!scheduler().problem.empty()) return state.SkipWithError(scheduler().problem.c_str());
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  double cpuNs = 0;
  for (auto _ : state) {
    // The child inherits this process's environment: the scheduler's
    // address and the install folder.
    const auto child = suitetest::runProcess({self, kFirstCallChild});
    long long ns = -1;
    double childCpuNs = -1;
    if (child.exitStatus != 0 ||
        std::sscanf(child.out.c_str(), "%lld %lf", &ns, &childCpuNs) != 2 || ns <= 0) {
      return state.SkipWithError(("the first call failed: " + child.err).c_str());
    }
    cpuNs += childCpuNs;
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
  }
  // The child's processor time per call, in microseconds.
  state.counters["child_cpu_us"] =
      benchmark::Counter(cpuNs / 1e3, benchmark::Counter::kAvgIterations);
}

// The benchmark process's own job: its first call made the engine, so every
// call measured here is warm.
Job& warmJob() {
  static Job job;
  static const bool made = [] {
    std::int32_t version = 0;
    return job.call(QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version) == QDM_RET_OK;
  }();
  (void)made;
  return job;
}

void Call(benchmark::State& state, std::uint32_t item, std::uint32_t code) {
  Job& job = warmJob();
  // Room for the largest answer: code 7 writes 128 bytes per name.
  std::vector<std::int32_t> area(8192);
  for (auto _ : state) {
    benchmark::DoNotOptimize(job.call(code, item, area.data()));
    if (item == QDM_ITEM_ICCPROFILEPATH && code == QDM_FUNC_GETITEM) {
      PMFileURL url = nullptr;  // a new object the caller owns
      std::memcpy(&url, area.data(), sizeof url);
      if (url != nullptr) PMRelease(url);
    }
  }
}

void Floor(benchmark::State& state) {
  Job& job = warmJob();
  std::int32_t version = 0;
  for (auto _ : state) benchmark::DoNotOptimize(job.call(QDM_FUNC_GETITEM, 1, &version));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kFirstCallChild) == 0) return runFirstCallChild();
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("Baseline", Baseline)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("FirstCall", FirstCall)
      ->UseManualTime()
      ->Iterations(10)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMicrosecond);
  if (scheduler().problem.empty()) {
    warmJob();
    auto* engine = OptionhubController2::sharedOptionhubController() != nullptr
                       ? OptionhubController2::sharedOptionhubController()->engine()
                       : nullptr;
    for (std::uint32_t item = 1; engine != nullptr && item <= 140; ++item) {
      if (!engine->isItemSupported(item)) continue;
      for (std::uint32_t code : {0u, 1u, 2u, 4u, 6u, 7u}) {
        const std::string name =
            "Call/item:" + std::to_string(item) + "/code:" + std::to_string(code);
        benchmark::RegisterBenchmark(name.c_str(), Call, item, code)
            ->MinTime(0.02)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
