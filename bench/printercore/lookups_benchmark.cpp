// Paper, model and media look-ups.
#include <benchmark/benchmark.h>

#include <string>

#include "printercore/media_ids.h"
#include "printercore/model.h"
#include "printercore/paper.h"

namespace {

void PaperByRectangleWithTolerance(benchmark::State& state) {
  // A size no table row has: the whole table is walked.
  const PMRect rect{0, 0, 100.0, 100.0};
  // One result object serves all passes and is not cleared between them, so the loop times the
  // search without any setup.
  QKPaper paper{};
  for (auto _ : state) benchmark::DoNotOptimize(QKPaperFindBaseSizeWithPaperRect2(&rect, &paper));
}
BENCHMARK(PaperByRectangleWithTolerance);

void PaperByName(benchmark::State& state) {
  QKPaper paper{};
  for (auto _ : state)
    benchmark::DoNotOptimize(QKPaperFindWithPaperName("1534x2143.6mm", &paper, false));
}
BENCHMARK(PaperByName);

void ModelIDByName(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QKUtilsGetModelIDWithDeviceID("KLV-G1000"));
}
BENCHMARK(ModelIDByName);

void MediaIDOfCustomKeyword(benchmark::State& state) {
  // The record points into this string, which therefore has to outlive the loop and stay unchanged
  // in length. The size handed over includes the terminating null: 60 characters give 61.
  std::string keyword = "custom-media-type-kelvo-00000000-0000-0001-0000-00000000A001";
  ZEPMediaIDRecord record{keyword.data(), keyword.size() + 1, 0};
  for (auto _ : state) benchmark::DoNotOptimize(ZEPUtilsConvertMediaID(nullptr, &record, 0));
}
BENCHMARK(MediaIDOfCustomKeyword);

}  // namespace
