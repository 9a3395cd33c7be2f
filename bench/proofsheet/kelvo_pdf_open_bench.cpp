// Opening a file of a million objects (one page and unused objects)
// and one of two million pages with `kelvo-pdf info`, beside
// `pdfinfo` on the same file, as whole processes: the counters are the
// ratios of their wall-clock times ("time") and peak resident memories
// ("memory") to pdfinfo's. Both files are over the document limits
// (500,000 objects, 1,048,576 cross-reference entries, 10,000 pages), which
// are counted from the file's text before any object is parsed.
//   Target: time at most 1 × pdfinfo; memory at most the file's size and
//   20 MB (the layer holds a job's bytes whole, where pdfinfo reads what
//   it needs).
// Measured 2026-12-18 on the shared build machine under a load of about 27
// (RelWithDebInfo -O1): a million objects 0.73 × in time, 58 MB against
// pdfinfo's 46 MB (1.25 ×); two million pages 0.69 × in time, 217 MB
// against 132 MB (1.64 ×), both refused with the limit named.
// Before the object limits (the figures, kelvo-pdf info): a million
// objects 1.75 s and 228 MB against pdfinfo's 1.33 s and 48 MB; two million
// pages 20.6 s and 1.08 GB before "more than 10000 pages".
// With SUITE_BENCHMARK_SMOKE set the files are a tenth the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "suitetest/hostile_pdf.h"
#include "suitetest/temp_root.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool smoke() { return std::getenv("SUITE_BENCHMARK_SMOKE") != nullptr; }

struct Files {
  suitetest::TempRoot root;
  fs::path manyObjects = root.path() / "objects.pdf";
  fs::path manyPages = root.path() / "pages.pdf";
  // Made in a child process: a process started from this one counts this
  // one's peak memory as its own (the kernel carries it over the exec), so
  // this one must stay small.
  Files() {
    const pid_t maker = fork();
    if (maker == 0) {
      const int scale = smoke() ? 10 : 1;
      write(manyObjects, suitetest::hostile::manyObjects(1'000'000 / scale));
      write(manyPages, suitetest::hostile::manyPages(2'000'000 / scale, 2'000'000 / scale));
      _exit(0);
    }
    int status = 0;
    if (maker > 0) waitpid(maker, &status, 0);
  }
  static void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

Files& files() {
  static Files made;
  return made;
}

struct Run {
  double seconds = 0;
  double peakMegabytes = 0;
  bool started = false;
};

// The program run to its end, its output dropped; its wall-clock time and
// peak resident memory.
Run run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return result;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
  result.started = true;
  return result;
}

void openBeside(benchmark::State& state, const fs::path& file) {
  Run ours, theirs;
  for (auto _ : state) {
    const Run kelvo = run({KELVO_PDF_PROGRAM, "info", file.string()});
    const Run poppler = run({PDFINFO_PROGRAM, file.string()});
    if (!kelvo.started || !poppler.started) {
      state.SkipWithError("a program could not be started");
      return;
    }
    ours.seconds += kelvo.seconds;
    theirs.seconds += poppler.seconds;
    ours.peakMegabytes = std::max(ours.peakMegabytes, kelvo.peakMegabytes);
    theirs.peakMegabytes = std::max(theirs.peakMegabytes, poppler.peakMegabytes);
  }
  state.counters["time"] = theirs.seconds > 0 ? ours.seconds / theirs.seconds : 0;
  state.counters["memory"] =
      theirs.peakMegabytes > 0 ? ours.peakMegabytes / theirs.peakMegabytes : 0;
  state.counters["kelvo_MB"] = ours.peakMegabytes;
  state.counters["pdfinfo_MB"] = theirs.peakMegabytes;
}

void AMillionObjects(benchmark::State& state) { openBeside(state, files().manyObjects); }
void TwoMillionPages(benchmark::State& state) { openBeside(state, files().manyPages); }

BENCHMARK(AMillionObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TwoMillionPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
