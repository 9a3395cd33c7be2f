// A model's full set of media queries, each from a cold open of its table
// file (as the media accessor asks them), and the same set on one open file.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "mediatables/mediatables.h"

namespace {

const std::string kFolder =
    std::string(MEDIATABLES_DATA_DIR) +
    "/install/QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources";
constexpr const char* kFile = "mpi_6110.tbl";

struct Step {
  int16_t type;
  std::vector<std::pair<int16_t, uint16_t>> settings;
};

// Each step pairs a query type with the channel and value pairs it asks about; an empty list sends
// a count of zero.
const std::vector<Step> kSteps = {
    {kMPILEnumAll, {}},
    {kMPILEnumDef, {}},
    {kMPILGetMargin, {{10, 3}, {35, 0}}},
    {kMPILGetOverMargin, {{10, 3}}},
    {kMPILGetMediaSupplyInfo, {{5, 72}}},
    {kMPILGetMarginInfo, {{35, 1}}},
    {kMPILGetTOLMSupplyCommandInfo, {{5, 73}}},
    {kMPILGetMarginRoll, {{107, 6}, {35, 0}}},
    {kMPILGetOverMarginRoll, {{107, 3}}},
    {kMPILGetPaperSizeInfo, {{10, 5}}},
    {kMPILGetOverSizeMargin, {{108, 2}}},
    {kMPILGetTOLMEjectCommandInfo, {{123, 2}}},
    {kMPILGetSupplyInfoEject, {{5, 72}}},
};

// Times one pass over kSteps per iteration. The run callable supplies the way of reaching the
// table and must return 0 on success.
template <typename Run>
void runAll(benchmark::State& state, Run run) {
  // Allocated once, outside the timed loop, and shared by all steps.
  std::vector<tagQkQuery> items(kMPILMaxItems);
  tagQKPaperSize paper{};
  for (auto _ : state) {
    for (const Step& step : kSteps) {
      // The count restarts at 0 for each step, so its settings overwrite the array from the front:
      // kMPILGetMargin fills items[0] with {10, 3, 1} and items[1] with {35, 0, 1}, leaving wCount
      // at 2.
      tagRVAL record{0, items.data(), &paper};
      for (auto [channel, value] : step.settings) items[record.wCount++] = {channel, value, 1};
      // Set again before each query because the record points at this one shared struct.
      paper.paperWidth = 21000;
      paper.paperHeight = 29700;
      // SkipWithError does not leave the loop itself, so the turn's remaining steps still run.
      if (run(step.type, record) != 0) state.SkipWithError("a query failed");
    }
    benchmark::DoNotOptimize(items.data());
  }
  // Counts single queries, 13 per iteration, so the reported rate is queries per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSteps.size()));
}

void BM_FullQuerySetColdOpen(benchmark::State& state) {
  runAll(state, [](int16_t type, tagRVAL& record) {
    return MPILGetInfo(type, &record, kFile, kFolder.c_str());
  });
}
BENCHMARK(BM_FullQuerySetColdOpen);

void BM_FullQuerySetOneOpenFile(benchmark::State& state) {
  FILE* file = nullptr;
  // Opened before the timed loop starts, so the cost of opening stays out of the result.
  if (MPILGetInfoExt_Open(&file, kFile, kFolder.c_str()) != 0) {
    state.SkipWithError("cannot open the table file");
    return;
  }
  runAll(state,
         [file](int16_t type, tagRVAL& record) { return MPILGetInfoExt(type, &record, file); });
  // The lambda holds a copy of the pointer, so closing must wait until runAll has returned.
  MPILGetInfoExt_Close(file);
}
BENCHMARK(BM_FullQuerySetOneOpenFile);

}  // namespace
