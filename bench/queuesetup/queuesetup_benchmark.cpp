// Writing the PPD of model 611 costs no more than checking it: generation in
// process (the first run of the process, then warm runs), the whole program
// as installed in generated mode, and cupstestppd on the PPD it writes, in
// one run; then the start-up of each program alone (the tool answering
// --help, a program that only loads libcups), so that the work of writing
// and of checking can be told from loading the programs. The programs' runs
// report their own CPU time, which a busy shared machine disturbs less than
// the wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "queuesetup/context.h"
#include "suitetest/suite_install.h"

extern char** environ;

namespace {

const char* const kModel = "KLV-S1000 Pro";
const char* const kInstalledProgram = "QKPrinter/Utilities/Queuesetup.app/Contents/Linux/Queuesetup";

// The suite installed as users have it (the tool then loads its libraries
// from one folder, not from the build tree's), a scratch folder with the
// filters the PPD names (for CUPS_SERVERBIN) and a root of its own, set up
// before main so that even the cold run sees them.
struct Scratch {
  std::unique_ptr<suitetest::SuiteInstall> install;
  std::filesystem::path folder;
  std::string program;
  Scratch() {
    auto staged = suitetest::SuiteInstall::stage();
    if (!staged) {
      std::fprintf(stderr, "%s\n", staged.message().c_str());
      std::exit(1);
    }
    install = std::move(*staged);
    program = (install->folder() / kInstalledProgram).string();
    char pattern[] = "/tmp/queuesetup-bench.XXXXXX";
    folder = ::mkdtemp(pattern);
    std::filesystem::create_directories(folder / "serverbin/filter");
    for (const char* filter : {"Dotpress2S", "Orderpress2"})
      std::filesystem::copy_file("/bin/true", folder / "serverbin/filter" / filter);
    ::setenv("KELVO_INSTALL_DIR", install->folder().c_str(), 1);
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

// Two programs run in turns, each iteration one run of each, so that a
// shared machine's changing load falls on both alike: the mean CPU time of
// one run of each (first_cpu_ms, second_cpu_ms) and their ratio. Iterations
// are counted in real time: this thread's own CPU time is next to nothing
// while a child runs. An exit status of -1 accepts any status.
void runInTurns(benchmark::State& state, const std::vector<std::string>& first, int firstStatus,
                const std::vector<std::string>& second) {
  double firstSeconds = 0, secondSeconds = 0;
  for (auto _ : state) {
    const int status = runProgram(first, &firstSeconds);
    if (status < 0 || (firstStatus >= 0 && status != firstStatus))
      state.SkipWithError("the first program failed");
    if (runProgram(second, &secondSeconds) != 0) state.SkipWithError("the second program failed");
  }
  using benchmark::Counter;
  state.counters["first_cpu_ms"] = Counter(firstSeconds * 1000, Counter::kAvgIterations);
  state.counters["second_cpu_ms"] = Counter(secondSeconds * 1000, Counter::kAvgIterations);
  state.counters["ratio"] = secondSeconds > 0 ? firstSeconds / secondSeconds : 0;
}

// The tool writing the PPD (first) beside cupstestppd checking it (second).
void BM_WholeProcessBesideCupstestppd(benchmark::State& state) {
  runInTurns(state, {scratch.program, "-ppdgen", kModel}, 0, {"cupstestppd", "-q", ppdPath()});
}
BENCHMARK(BM_WholeProcessBesideCupstestppd)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up alone: the tool loaded and stopped at its usage line (whose exit
// status is not 0; its libraries, nothing read), beside a program that only
// loads libcups, as cupstestppd does before it checks anything.
void BM_StartUpBesideLibcups(benchmark::State& state) {
  runInTurns(state, {scratch.program, "--help"}, -1, {LIBCUPS_STARTUP_PROGRAM});
}
BENCHMARK(BM_StartUpBesideLibcups)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
