// What the utility's benchmarks share: each one times a piece of the
// utility and, in the same run, the plain work it stands on, in turns (one
// of each per iteration), and reports both thread CPU times and their
// ratio; a busy shared machine disturbs both alike.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

namespace caretakerbench {

// This thread's CPU time so far, in seconds.
inline double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The counters "<whole>_us", "<part>_us" (per iteration) and
// "<whole>_per_<part>" of the seconds summed over the iterations.
inline void reportSideBySide(benchmark::State& state, const std::string& whole, double wholeSeconds,
                             const std::string& part, double partSeconds) {
  using benchmark::Counter;
  state.counters[whole + "_us"] = Counter(wholeSeconds * 1e6, Counter::kAvgIterations);
  state.counters[part + "_us"] = Counter(partSeconds * 1e6, Counter::kAvgIterations);
  state.counters[whole + "_per_" + part] = partSeconds > 0 ? wholeSeconds / partSeconds : 0;
}

}  // namespace caretakerbench
