// Property-list round trips of a settings dictionary shaped like the suite's
// per-printer settings: a few dozen printers, each with nested media and
// option dictionaries, numbers of every kind, dates and data.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/plist.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::PlistFormat;
using platform::Value;

// The tree depends only on the printer count, so the benchmarks given the same count work on equal
// content. Its size grows in step with that count: a printer adds 8 rolls, 24 options and a
// 256-byte data value.
Value makeSettings(int printers) {
  Dictionary byModel;
  for (int p = 0; p < printers; ++p) {
    Array rolls;
    for (int r = 0; r < 8; ++r) {
      rolls.emplace_back(Dictionary{{"MediaID", Value(100 + r)},
                                    {"Width", Value(609.6 + r)},
                                    {"Name", Value("Roll paper " + std::to_string(r))},
                                    {"Remaining", Value(static_cast<unsigned>(r * 1000))}});
    }
    Dictionary options;
    // Every third option is a boolean and the rest are integers: of the 24, options 0, 3, up to 21
    // make 8 booleans beside 16 numbers.
    for (int o = 0; o < 24; ++o)
      options.set("Option" + std::to_string(o), Value(o % 3 == 0 ? Value(true) : Value(o)));
    byModel.set(
        "Printer " + std::to_string(p),
        Value(Dictionary{{"Address", Value("usb://Kelvo/Model%20" + std::to_string(p))},
                         {"LastUsed", Value(platform::Date{7.0e8 + p})},
                         {"Profile", Value(platform::Data(256, static_cast<std::uint8_t>(p)))},
                         {"Rolls", Value(std::move(rolls))},
                         {"Options", Value(std::move(options))},
                         {"Offset", Value(-p)}}));
  }
  return Value(std::move(byModel));
}

// One pass writes the tree and parses the result back. The tree is built before the loop, so its
// construction is not timed.
void roundTrip(benchmark::State& state, PlistFormat format) {
  const Value settings = makeSettings(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto data = platform::serializePropertyList(settings, format);
    auto back = platform::parsePropertyList(*data, "bench");
    benchmark::DoNotOptimize(back);
    bytes += data->size();
  }
  // The sum over all passes goes in here, because the library expects a total and not a size per
  // pass. Each trip counts its serialized bytes once, though they are both written and read.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_XmlRoundTrip(benchmark::State& state) { roundTrip(state, PlistFormat::Xml); }
void BM_BinaryRoundTrip(benchmark::State& state) { roundTrip(state, PlistFormat::Binary); }

// Building and copying the value tree alone, for comparison.
void BM_ValueCopy(benchmark::State& state) {
  const Value settings = makeSettings(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The copy dies at the end of the pass, so its destruction is timed along with the copying.
    Value copy = settings;
    benchmark::DoNotOptimize(copy);
  }
}

BENCHMARK(BM_XmlRoundTrip)->Arg(4)->Arg(32);
BENCHMARK(BM_BinaryRoundTrip)->Arg(4)->Arg(32);
BENCHMARK(BM_ValueCopy)->Arg(32);

}  // namespace
