// What the device-mode libraries' benchmark programs share: a private
// scheduler with one queue of the queue setup tool's PPD for the program's
// model, a job's print objects for it, and the benchmarks that time the
// exported functions:
//
//   FirstCall    the first exported call of a process (the controller and
//                its engine are made), timed in a child process per
//                iteration, since a process has only one first call;
//   Call         function codes 0, 1, 2, 4, 6 and 7 on every main item whose
//                gate the queue passes, each a warm call (the engine's
//                refresh from the job included);
//   Floor        item 1's get alone, the least a call costs.
//
// A program times its own Baseline and registers these after it. The
// exported functions are those of the library core the program links.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

// Each iteration forks a process whose first exported call is timed; the
// child sends its nanoseconds through a pipe.
inline void FirstCall(benchmark::State& state, const Scheduler& queue) {
  if (!queue.problem.empty()) return state.SkipWithError(queue.problem.c_str());
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) return state.SkipWithError("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      Job job;
      std::int32_t version = 0;
      const auto start = std::chrono::steady_clock::now();
      const std::int32_t status = job.call(QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version);
      const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
      const std::int64_t answer = status == QDM_RET_OK ? ns : -1;
      (void)!::write(fds[1], &answer, sizeof answer);
      ::_exit(0);
    }
    ::close(fds[1]);
    std::int64_t ns = -1;
    const bool read = ::read(fds[0], &ns, sizeof ns) == static_cast<ssize_t>(sizeof ns);
    ::close(fds[0]);
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    if (!read || ns < 0) return state.SkipWithError("the first call failed");
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
  }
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

// Registers the shared benchmarks; offered tells which main items the
// queue's engine answers (none without an engine).
inline void registerDeviceModeBenchmarks(const Scheduler& queue,
                                         const std::function<bool(std::uint32_t)>& offered) {
  benchmark::RegisterBenchmark("FirstCall", FirstCall, std::cref(queue))
      ->UseManualTime()
      ->Iterations(10)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMicrosecond);
  if (!queue.problem.empty()) return;
  warmJob();
  for (std::uint32_t item = 1; item <= 140; ++item) {
    if (!offered(item)) continue;
    for (std::uint32_t code : {0u, 1u, 2u, 4u, 6u, 7u}) {
      const std::string name =
          "Call/item:" + std::to_string(item) + "/code:" + std::to_string(code);
      benchmark::RegisterBenchmark(name.c_str(), Call, item, code)
          ->MinTime(0.02)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace devicemodebench
