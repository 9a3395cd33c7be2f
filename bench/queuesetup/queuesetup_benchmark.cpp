// Writing the PPD of model 611 costs no more than checking it: generation in
// process (the first run of the process, then warm runs), the whole program
// in generated mode, and cupstestppd on the PPD it writes, in one run. The
// two programs' runs also report their own CPU time (child_cpu_ms), which a
// busy shared machine disturbs less than the wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "queuesetup/context.h"

extern char** environ;

namespace {

const char* const kModel = "KLV-S1000 Pro";

// A scratch folder with the filters the PPD names (for CUPS_SERVERBIN) and a
// root of its own, set up before main so that even the cold run sees it.
struct Scratch {
  std::filesystem::path folder;
  Scratch() {
    char pattern[] = "/tmp/queuesetup-bench.XXXXXX";
    folder = ::mkdtemp(pattern);
    std::filesystem::create_directories(folder / "serverbin/filter");
    for (const char* filter : {"Dotpress2S", "Orderpress2"})
      std::filesystem::copy_file("/bin/true", folder / "serverbin/filter" / filter);
    ::setenv("KELVO_INSTALL_DIR", QUEUESETUP_INSTALL_DIR, 1);
    ::setenv("KELVO_ROOT", (folder / "root").c_str(), 1);
    ::setenv("CUPS_SERVERBIN", (folder / "serverbin").c_str(), 1);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};
const Scratch scratch;

// The PPD of model 611, written once.
const std::string& ppdPath() {
  static const std::string path = [] {
    const char* argv[] = {"Queuesetup", "-ppdgen", kModel};
    std::string text;
    queuesetup::AutoSetupRun(3, argv, &text);
    const auto file = scratch.folder / "model-611.ppd";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }();
  return path;
}

// Runs a program with its output discarded; its exit status, or -1. Adds the
// CPU time (user and system) the program used to *cpuSeconds.
int runProgram(const std::vector<std::string>& arguments, double* cpuSeconds) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  *cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void generateInProcess(benchmark::State& state) {
  const char* argv[] = {"Queuesetup", "-ppdgen", kModel};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    if (queuesetup::AutoSetupRun(3, argv, &text) != 0) state.SkipWithError("generation failed");
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["ppd_bytes"] = static_cast<double>(bytes);
}

// The first generation of the process: nothing read or cached before. It
// must stay the first benchmark registered.
void BM_GenerateInProcessCold(benchmark::State& state) { generateInProcess(state); }
BENCHMARK(BM_GenerateInProcessCold)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GenerateInProcessWarm(benchmark::State& state) { generateInProcess(state); }
BENCHMARK(BM_GenerateInProcessWarm)->Unit(benchmark::kMillisecond);

// The mean CPU time of one run of a program, in milliseconds.
void reportChildCpu(benchmark::State& state, double cpuSeconds) {
  state.counters["child_cpu_ms"] =
      benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_GenerateWholeProcess(benchmark::State& state) {
  double cpuSeconds = 0;
  for (auto _ : state)
    if (runProgram({QUEUESETUP_PROGRAM, "-ppdgen", kModel}, &cpuSeconds) != 0)
      state.SkipWithError("Queuesetup failed");
  reportChildCpu(state, cpuSeconds);
}
BENCHMARK(BM_GenerateWholeProcess)->Unit(benchmark::kMillisecond);

void BM_CupstestppdSamePPD(benchmark::State& state) {
  const std::string& ppd = ppdPath();
  double cpuSeconds = 0;
  for (auto _ : state)
    if (runProgram({"cupstestppd", "-q", ppd}, &cpuSeconds) != 0)
      state.SkipWithError("cupstestppd failed");
  reportChildCpu(state, cpuSeconds);
}
BENCHMARK(BM_CupstestppdSamePPD)->Unit(benchmark::kMillisecond);

}  // namespace
