// The print settings model for the sample models 352 (command tables) and
// 611 (media database), from their local fixture PPDs: the printer
// information, and the creation of the whole capability model beside a bare
// ppdOpenFile and the accessor creation of the same PPD, measured in the
// same run. The model should cost at most 1.5 times the accessor plus the
// bare open. And the dependency cascade from updated-setting IDs 0 and 3 on
// a warm model (settings already validated once), run the way the
// quality/media panel runs it: through its settings category, which copies
// the store into the model's settings, picks the change-setting ID from the
// model's change-setting type and copies the result back. A full
// re-validation should take at most 1 ms, so a control change in a dialog
// is never felt.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "accessors/common_accessor_factory.h"
#include "platform/core/paths.h"
#include "printmodel/current_settings.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/settings_categories.h"

namespace {

namespace fs = std::filesystem;

// Installed data (name tables, media databases) from the source tree.
const bool kInstallDirSet = [] {
  ::setenv(platform::kInstallDirEnvironmentVariable,
           (fs::path(PRINTMODEL_BENCH_SOURCE_ROOT) / "data/install").c_str(), 1);
  return true;
}();

fs::path fixture(std::int64_t model) {
  return fs::path(PRINTMODEL_BENCH_SOURCE_ROOT) / "testing/fixtures/ppd" /
         (model == 352 ? "kelvo-klv-l6200.ppd" : "kelvo-klv-s1000-pro.ppd");
}

std::shared_ptr<ZEPCupsPrintInfo2> printInfo(const fs::path& ppd) {
  auto host = platform::PrintDialogHost::openPPDFile(ppd);
  if (!host.ok()) return nullptr;
  return ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
}

void PrinterInformation(benchmark::State& state) {
  const fs::path ppd = fixture(state.range(0));
  for (auto _ : state) {
    auto info = printInfo(ppd);
    if (info == nullptr) {
      state.SkipWithError("no printer information");
      break;
    }
    benchmark::DoNotOptimize(info->modelID());
    benchmark::DoNotOptimize(info->ioCapability());
    benchmark::DoNotOptimize(info->profilePaths());
    benchmark::DoNotOptimize(info->choicesForKey("KLVQMediaType"));
  }
}

void BarePPDOpen(benchmark::State& state) {
  const fs::path ppd = fixture(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(platform::ppd::open(ppd.c_str()));
}

void AccessorCreation(benchmark::State& state) {
  const fs::path ppd = fixture(state.range(0));
  const platform::ppd::File file = platform::ppd::open(ppd.c_str());
  const auto model = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    auto accessor = CommonAccessorFactory::newInstance(model, file.get());
    if (accessor == nullptr) {
      state.SkipWithError("no accessor");
      break;
    }
    benchmark::DoNotOptimize(accessor.get());
  }
}

void ModelCreation(benchmark::State& state) {
  const fs::path ppd = fixture(state.range(0));
  const auto info = printInfo(ppd);
  for (auto _ : state) {
    auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, ppd.c_str());
    if (model == nullptr) {
      state.SkipWithError("no capability model");
      break;
    }
    benchmark::DoNotOptimize(model.get());
  }
}

// The cascade for updated-setting ID state.range(1) on model state.range(0),
// as the panel calls it. The category chooses the change-setting ID: model
// 611's PPD has KLVQPreviewSampleType (change-setting type 1), so quality and
// halftone are always reset (ID 2); model 352 (type 0) passes 0 for a media
// change and 1 otherwise. The counter shows the type measured.
void Cascade(benchmark::State& state) {
  const fs::path ppd = fixture(state.range(0));
  auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(printInfo(ppd), ppd.c_str());
  if (model == nullptr) {
    state.SkipWithError("no capability model");
    return;
  }
  auto store = std::make_shared<ZEPStoreSettings2>();
  ZEPSettingsCategoryA2 category(store, model);
  const int updatedSettingID = static_cast<int>(state.range(1));
  category.validateSettingsWithUpdatedID(0);  // warm: a consistent start
  for (auto _ : state) category.validateSettingsWithUpdatedID(updatedSettingID);
  benchmark::DoNotOptimize(store.get());
  state.counters["changeSettingType"] = category.changeSettingType();
}

}  // namespace

BENCHMARK(PrinterInformation)->Arg(352)->Arg(611)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePPDOpen)->Arg(352)->Arg(611)->Unit(benchmark::kMicrosecond);
BENCHMARK(AccessorCreation)->Arg(352)->Arg(611)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelCreation)->Arg(352)->Arg(611)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cascade)
    ->ArgNames({"model", "updatedSettingID"})
    ->Args({352, 0})
    ->Args({352, 3})
    ->Args({611, 0})
    ->Args({611, 3})
    ->Unit(benchmark::kMicrosecond);
