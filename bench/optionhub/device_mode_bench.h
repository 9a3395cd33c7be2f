// What the device-mode libraries' benchmark programs share: a private
// scheduler with one queue of the queue setup tool's PPD for the program's
// model, a job's print objects for it, and the benchmarks that time the
// exported functions:
//
//   FirstCall    the first exported call of a process (the controller and
//                its engine are made), timed in a new process per
//                iteration (the program run again), since a process has
//                only one first call; also the child's own processor time;
//   Call         function codes 0, 1, 2, 4, 6 and 7 on every main item whose
//                gate the queue passes, each a warm call (the engine's
//                refresh from the job included);
//   Floor        item 1's get alone, the least a call costs.
//
// A smoke run (SUITE_BENCHMARK_SMOKE set, as CTest's smoke test does) runs
// FirstCall once and Call on the first offered item only, without a minimum
// time: it shows that every benchmark still runs, in about a second, while
// a run by hand measures as described above.
//
// A program first lets a first-call child run (runAsFirstCallChildWhenAsked),
// then times its own Baseline and registers these after it. The
// exported functions are those of the library core the program links.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "optionhub/QKDeviceMode.h"
#include "platform/core/paths.h"
#include "platform/printing/pm_c_api.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"

namespace devicemodebench {

namespace fs = std::filesystem;
inline constexpr const char* kQueue = "device_mode_bench";

// The scheduler with the queue, for the whole run.
struct Scheduler {
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  fs::path ppd;  // the queue's PPD as the scheduler keeps it
  std::string problem;
};

// The model's queue, made on first use for the whole run.
inline Scheduler& scheduler(const char* model) {
  static Scheduler made = [model] {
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
        suitetest::runProcess({OPTIONHUB_BENCH_QUEUESETUP, "-ppdgen", model}, options);
    const fs::path written = s.cupsd->root() / "bench.ppd";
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

// The first call is timed in a new process per iteration, since a process
// has only one: the program run again with kFirstCallChild. A fork of this
// process would not do: it inherits the controller the warm calls made (its
// call would be a warm one) and pays for copying the pages it shares with
// this one, which no application's first call does.
inline constexpr const char* kFirstCallChild = "--first-call-child";

// What the child runs: a job's print objects, then the first exported call,
// timed; "<wall ns> <cpu ns>" on standard output (-1 for a failed call).
// The processor time is the child's own: on a loaded machine the wall time
// also holds the waits for the scheduler process to be run.
[[noreturn]] inline void runFirstCallChild() {
  Job job;
  std::int32_t version = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  const std::int32_t status = job.call(QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version);
  const double cpuNs = static_cast<double>(std::clock() - cpuStart) * 1e9 / CLOCKS_PER_SEC;
  const std::int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  if (status != QDM_RET_OK) {
    std::printf("-1 -1\n");
  } else {
    std::printf("%lld %.0f\n", static_cast<long long>(ns), cpuNs);
  }
  std::fflush(stdout);
  std::_Exit(0);  // the controller is never freed; nothing is left to tear down
}

// Whether this run is a first-call child (then it never returns).
inline void runAsFirstCallChildWhenAsked(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kFirstCallChild) == 0) runFirstCallChild();
}

inline void FirstCall(benchmark::State& state, const Scheduler& queue) {
  if (!queue.problem.empty()) return state.SkipWithError(queue.problem.c_str());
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
inline Job& warmJob() {
  static Job job;
  static const bool made = [] {
    std::int32_t version = 0;
    return job.call(QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version) == QDM_RET_OK;
  }();
  (void)made;
  return job;
}

inline void Call(benchmark::State& state, std::uint32_t item, std::uint32_t code) {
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

inline void Floor(benchmark::State& state) {
  Job& job = warmJob();
  std::int32_t version = 0;
  for (auto _ : state) benchmark::DoNotOptimize(job.call(QDM_FUNC_GETITEM, 1, &version));
}

// Whether this run only shows that every benchmark runs.
inline bool smokeRun() {
  const char* smoke = std::getenv("SUITE_BENCHMARK_SMOKE");
  return smoke != nullptr && *smoke != '\0' && std::strcmp(smoke, "0") != 0;
}

// Registers the shared benchmarks; offered tells which main items the
// queue's engine answers (none without an engine).
inline void registerDeviceModeBenchmarks(const Scheduler& queue,
                                         const std::function<bool(std::uint32_t)>& offered) {
  const bool smoke = smokeRun();
  // Each iteration starts a new process that makes the engine.
  benchmark::RegisterBenchmark("FirstCall", FirstCall, std::cref(queue))
      ->UseManualTime()
      ->Iterations(smoke ? 1 : 10)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMicrosecond);
  if (!queue.problem.empty()) return;
  warmJob();
  for (std::uint32_t item = 1; item <= 140; ++item) {
    if (!offered(item)) continue;
    for (std::uint32_t code : {0u, 1u, 2u, 4u, 6u, 7u}) {
      const std::string name =
          "Call/item:" + std::to_string(item) + "/code:" + std::to_string(code);
      auto* call = benchmark::RegisterBenchmark(name.c_str(), Call, item, code);
      call->Unit(benchmark::kMicrosecond);
      if (!smoke) call->MinTime(0.02);
    }
    if (smoke) break;  // one item shows the sweep runs
  }
}

}  // namespace devicemodebench
