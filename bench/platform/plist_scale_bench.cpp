// Reading property lists at the sizes a hostile or overgrown file reaches:
// binary arrays of 50,000 to 200,000 elements and XML dictionaries of 400,000
// and 3,000,000 keys. Time per element must stay flat as the size grows
// (reading is linear); the counters report it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/plist.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::PlistFormat;
using platform::Value;

void readAndCount(benchmark::State& state, const platform::Data& bytes, std::int64_t elements) {
  for (auto _ : state) {
    auto value = platform::parsePropertyList(bytes, "bench");
    if (!value) state.SkipWithError(value.message().c_str());
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations() * elements);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_BinaryArray(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Array items;
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) items.emplace_back(static_cast<std::int64_t>(i));
  const auto bytes = platform::serializePropertyList(Value(std::move(items)), PlistFormat::Binary);
  readAndCount(state, *bytes, state.range(0));
}

void BM_XmlDictionary(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Dictionary entries;
  for (std::size_t i = 0; i < count; ++i) entries.set("key" + std::to_string(i), Value(true));
  const auto bytes = platform::serializePropertyList(Value(std::move(entries)), PlistFormat::Xml);
  readAndCount(state, *bytes, state.range(0));
}

void BM_XmlDictionaryWrite(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Dictionary entries;
  for (std::size_t i = 0; i < count; ++i) entries.set("key" + std::to_string(i), Value(true));
  const Value value(std::move(entries));
  for (auto _ : state) {
    auto bytes = platform::serializePropertyList(value, PlistFormat::Xml);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A smoke run (SUITE_BENCHMARK_SMOKE set, as CTest's smoke test does) only
// shows that each benchmark runs: one small size instead of the sweep.
bool smokeRun() {
  const char* smoke = std::getenv("SUITE_BENCHMARK_SMOKE");
  return smoke != nullptr && *smoke != '\0' && std::strcmp(smoke, "0") != 0;
}

constexpr std::int64_t kSmokeSize = 1'000;

BENCHMARK(BM_BinaryArray)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (smokeRun())
        b->Arg(kSmokeSize);
      else
        b->Arg(50'000)->Arg(100'000)->Arg(200'000);
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlDictionary)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (smokeRun())
        b->Arg(kSmokeSize);
      else
        b->Arg(400'000)->Arg(2'000'000);
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlDictionaryWrite)
    ->Apply([](benchmark::internal::Benchmark* b) { b->Arg(smokeRun() ? kSmokeSize : 400'000); })
    ->Unit(benchmark::kMillisecond);

}  // namespace
