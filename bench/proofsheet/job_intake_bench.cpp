// The preview's intake of a job for a queue of model 611 (the job's
// options, the queue's PPD with its defaults and the PPD stage, the
// geometry pass over a 100-page PDF) beside what it cannot do without:
// opening the same PPD and making its capability accessor, measured in the
// same run. Target: the intake at most 1.5× the baseline. What the intake
// adds is the scheduler's answers (the queue's check, a Get-Printer-
// Attributes of the eight attributes a printer's description reads, and
// its PPD's freshness, a conditional GET over a kept connection), the
// PDF's first page and the PPD's translations. Measured on the shared
// 8-core machine under a load of 12 to 26 (RelWithDebInfo -O1), processor
// time: 1.3 to 2.3× (4.3 to 5.9 ms against 2.1 to 3.8 ms; the baseline's
// own time moves by half between runs at that load); wall time 8 to 12 ms
// against 16 to 17 ms before the queue's check and the PPD's freshness
// were narrowed (they were cupsGetNamedDest, every attribute, and
// cupsGetPPD3, an IPP request and a new connection per fetch).
//
// In turns (IntakeBesidePPDAndAccessor below), Release -O2 pinned to two
// cores, medians of 5 repetitions: 1.49 to 1.54× (3.1 to 3.5 ms against 2.1
// to 2.3 ms), before the PPD's freshness check kept its connection: 1.57 to
// 1.61×; with the machine otherwise quiet (only a few jobs on the other
// six cores), three runs of 5 repetitions: 1.38× each (2.7 to 2.8 ms
// against 2.0 ms). In instructions (callgrind) the two sides are alike, some 30 to
// 36 million each, most of it the PPD's parsing; the intake's extra time is
// the kernel's and the waits on the scheduler: two exchanges with it, about
// 40 system calls (libcups reads the IPP answer a field at a time) and 9
// context switches an intake.
//
// IntakeBesidePPDAndAccessor runs the two in turns, one of each per
// iteration, and reports each one's processor time (the process's, as the
// CPU column counts it) and their ratio: a busy shared machine disturbs both
// alike, where two benchmarks run one after the other meet different loads.
// Report the median of repetitions (--benchmark_repetitions=5 or more).
//
// A private scheduler with one queue of the queue setup tool's PPD serves
// the whole run.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "accessors/common_accessor_factory.h"
#include "platform/core/paths.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"
#include "proofsheet/job_settings/cups_option.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "intake_bench";
constexpr std::int16_t kModel = 611;

struct Scheduler {
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  fs::path pdf;
  std::string problem;
};

Scheduler& scheduler() {
  static Scheduler made = [] {
    Scheduler s;
    const fs::path install = fs::path(PROOFSHEET_BENCH_SOURCE_ROOT) / "data/install";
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
        suitetest::runProcess({PROOFSHEET_BENCH_QUEUESETUP, "-ppdgen", "KLV-S1000 Pro"}, options);
    const fs::path written = s.cupsd->root() / "bench.ppd";
    std::ofstream(written) << tool.out;
    if (tool.exitStatus != 0 || !s.cupsd->addQueue(kQueue, written, "file:///dev/null").ok()) {
      s.problem = "the queue could not be set up";
      return s;
    }
    suitetest::PdfBuilder pages;
    for (int page = 0; page < 100; ++page)
      pages.page({0, 0, 595, 842}).text(72, 720, 12, "Page " + std::to_string(page + 1));
    s.pdf = s.cupsd->root() / "job.pdf";
    pages.write(s.pdf);
    return s;
  }();
  return made;
}

const std::string& optionString() {
  static const std::string options = std::string("DestinationPrinterID=") + kQueue +
                                     " media=A4 orientation-requested=3 KLVQMarginType=0 copies=1";
  return options;
}

// One intake of the job; false when it made no accessor. Not inlined, so
// that a profile (callgrind --toggle-collect) can pick out either side.
[[gnu::noinline]] bool intakeOnce(const Scheduler& s) {
  proofsheet::ZEPPVCupsOption settings;
  const auto options = settings.cupsOptionToPrintSettings(optionString());
  settings.centerCheck(options);
  settings.rotateCheck(options);
  settings.noTBSpaceCheck(options);
  settings.initializeWithOptions(options, s.pdf);
  benchmark::DoNotOptimize(settings.documentPageRect());
  return settings.hasAccessor();
}

// The queue's PPD opened and its capability accessor made; false when none.
[[gnu::noinline]] bool ppdAndAccessorOnce(const std::string& ppdPath) {
  platform::ppd::File ppd = platform::ppd::open(ppdPath.c_str());
  auto accessor = CommonAccessorFactory::newInstance(kModel, ppd.get());
  benchmark::DoNotOptimize(accessor.get());
  return accessor != nullptr;
}

void Intake(benchmark::State& state) {
  Scheduler& s = scheduler();
  if (s.cupsd == nullptr) return state.SkipWithError(s.problem.c_str());
  for (auto _ : state)
    if (!intakeOnce(s)) return state.SkipWithError("the intake made no accessor");
}

void PPDAndAccessor(benchmark::State& state) {
  Scheduler& s = scheduler();
  if (s.cupsd == nullptr) return state.SkipWithError(s.problem.c_str());
  auto path = platform::copyPrinterPPDPath(kQueue);
  if (!path.ok()) return state.SkipWithError(path.message().c_str());
  for (auto _ : state)
    if (!ppdAndAccessorOnce(*path)) return state.SkipWithError("no accessor");
}

// This process's processor time so far, in seconds.
double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void IntakeBesidePPDAndAccessor(benchmark::State& state) {
  Scheduler& s = scheduler();
  if (s.cupsd == nullptr) return state.SkipWithError(s.problem.c_str());
  auto path = platform::copyPrinterPPDPath(kQueue);
  if (!path.ok()) return state.SkipWithError(path.message().c_str());
  // One of each first, unmeasured: the first intake finds no connection to
  // the scheduler kept yet and no file in the page cache.
  if (!intakeOnce(s) || !ppdAndAccessorOnce(*path))
    return state.SkipWithError("no accessor");
  double intake = 0, baseline = 0;
  for (auto _ : state) {
    double start = processSeconds();
    if (!intakeOnce(s)) return state.SkipWithError("the intake made no accessor");
    intake += processSeconds() - start;
    start = processSeconds();
    if (!ppdAndAccessorOnce(*path)) return state.SkipWithError("no accessor");
    baseline += processSeconds() - start;
  }
  using benchmark::Counter;
  state.counters["intake_ms"] = Counter(intake * 1e3, Counter::kAvgIterations);
  state.counters["ppd_accessor_ms"] = Counter(baseline * 1e3, Counter::kAvgIterations);
  state.counters["intake_per_ppd_accessor"] = baseline > 0 ? intake / baseline : 0;
}

BENCHMARK(PPDAndAccessor)->Unit(benchmark::kMillisecond);
BENCHMARK(Intake)->Unit(benchmark::kMillisecond);
BENCHMARK(IntakeBesidePPDAndAccessor)->Unit(benchmark::kMillisecond);

}  // namespace
