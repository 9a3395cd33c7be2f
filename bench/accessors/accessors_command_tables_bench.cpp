// The command-table accessor for the sample model 352: a full menu-link
// resolution (the values and default of every setting under the defaults of
// the others) and the available values of every item, from a cold factory
// call (a new accessor, its caches empty) and warm (one accessor reused).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int16_t kModel = 352;
// Every setting of the menu (item, settings-vector slot).
constexpr std::pair<std::int16_t, int> kSettings[] = {
    {1, accessors::kSlotMediaType},    {3, accessors::kSlotPrintQuality},
    {5, accessors::kSlotMediaSupply},  {17, accessors::kSlotHalftone},
    {19, accessors::kSlotBanner},      {20, accessors::kSlotCartridge},
    {21, accessors::kSlotGrayScale},   {35, accessors::kSlotMarginType},
    {46, accessors::kSlotSpecialMode}, {38, accessors::kSlotDuplexPrinting},
    {10, accessors::kSlotPaperSize}};
constexpr std::int16_t kAvailableItems[] = {1,  3,  5,  7,  8,  10, 17,  19,  20,  21,  29, 30,
                                            31, 35, 38, 39, 46, 49, 67,  68,  69,  70,  73, 74,
                                            75, 76, 77, 78, 82, 88, 103, 104, 110, 111, 125};

// The fixture PPD of model 352 with its table folder named by absolute path.
platform::ppd::File openModelPPD() {
  const fs::path data = SUITE_SOURCE_DATA_DIR;
  const fs::path ppd =
      fs::temp_directory_path() / ("kelvo-bench-352-" + std::to_string(::getpid()) + ".ppd");
  std::ifstream in(data / "../testing/fixtures/ppd/kelvo-klv-l6200.ppd");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string original = "*KLVQNameTblPath: \"/Library/Printers/Kelvo/QKPrinter";
  text.replace(text.find(original), original.size(),
               "*KLVQNameTblPath: \"" + (data / "install/QKPrinter").string());
  std::ofstream(ppd) << text;
  platform::ppd::File file = platform::ppd::open(ppd.c_str());
  fs::remove(ppd);  // read whole at open
  return file;
}

void resolveEverything(CommonAccessor& accessor, benchmark::State& state) {
  std::int16_t values[accessors::kSettingSlotCount] = {};
  accessors::SettingsVector settings{};
  for (const auto& [item, slot] : kSettings) {
    accessor.GetDefaultValue(item, &values[slot]);
    settings[slot] = &values[slot];
  }
  accessors::ValueList list;
  for (const auto& [item, slot] : kSettings) {
    std::int16_t value = 0;
    if (accessor.GetMenuLinkInfo(settings, item, item, list) != 0 ||
        accessor.GetMenuLinkInfoDefault(settings, item, item, &value) != 0) {
      state.SkipWithError(("menu-link query failed for item " + std::to_string(item)).c_str());
      return;
    }
  }
  for (std::int16_t item : kAvailableItems) {
    if (accessor.GetAvailableValues(item, list, nullptr) != 0) {
      state.SkipWithError("available-values query failed");
      return;
    }
    benchmark::DoNotOptimize(list[0]);
  }
}

void BM_ColdFactory(benchmark::State& state) {
  platform::ppd::File ppd = openModelPPD();
  for (auto _ : state) {
    auto accessor = CommonAccessorFactory::newInstance(kModel, ppd.get());
    if (!accessor) {
      state.SkipWithError("no accessor for model 352");
      return;
    }
    resolveEverything(*accessor, state);
  }
}
BENCHMARK(BM_ColdFactory)->Unit(benchmark::kMicrosecond);

void BM_Warm(benchmark::State& state) {
  platform::ppd::File ppd = openModelPPD();
  auto accessor = CommonAccessorFactory::newInstance(kModel, ppd.get());
  if (!accessor) {
    state.SkipWithError("no accessor for model 352");
    return;
  }
  for (auto _ : state) resolveEverything(*accessor, state);
}
BENCHMARK(BM_Warm)->Unit(benchmark::kMicrosecond);

}  // namespace
