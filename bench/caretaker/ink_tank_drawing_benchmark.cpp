// Drawing the ink tank column costs a few times what converting the
// printer's status entries into its rows costs alone.
//
// The entries: the eleven inks of the simulated large model 611
// (large-611.plist), as the status reports them (colour, level, icon,
// marker name, message). Drawing: the entries converted by the ink level
// panel, handed to its tank view and the view's draw list recorded (rows,
// stripes, bars, soft edges, icons, tool-tip rectangles). Beside it, in the
// same run: the conversion alone. BM_InkTanksBesideConversion runs both in
// turns, one of each per iteration, and reports each one's thread CPU time
// and their ratio (a busy shared machine disturbs them alike).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "platform/core/bundle.h"
#include "platform/core/plist.h"
#include "platform/ui/window.h"

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
namespace ui = platform::ui;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The scenario's inks as status entries; a "none" message is no message.
Array statusEntries(const Value& scenario) {
  Array entries;
  const Array* inks = scenario["Inks"].asArray();
  for (std::size_t i = 0; inks != nullptr && i < inks->size(); ++i) {
    const Value& ink = (*inks)[i];
    Dictionary entry{{"color", ink["Color"]},
                     {"level", ink["Level"]},
                     {"icon", ink["Icon"]},
                     {"name", ink["Model"]}};
    if (ink["Message"].isString() && ink["Message"].stringValue() != "none")
      entry.set("msg", ink["Message"]);
    entries.push_back(Value(std::move(entry)));
  }
  return entries;
}

void BM_InkTanksBesideConversion(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  auto scenario = platform::readPropertyListFile(CARETAKER_LARGE_SCENARIO);
  if (!bundle || !scenario.ok()) {
    state.SkipWithError("the application bundle or the large scenario is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  const Array entries = statusEntries(*scenario);
  if (entries.size() != 11) {
    state.SkipWithError("the large scenario no longer lists eleven inks");
    return;
  }
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  record.zep_modelName = "KLV-S1000 Pro";
  ui::Window window(ui::Size{480, 300});
  caretaker::supplies::InkLevelViewController panel(
      std::make_shared<caretaker::VQUtilityInkInformation>(),
      std::make_shared<caretaker::VQPrinterInformation>(record),
      std::make_shared<caretaker::VQUtilityLocalizeInk>(611), nullptr, window.contentView());
  caretaker::supplies::InkLevelView* tanks = panel.zep_inkLevelView();
  if (tanks == nullptr) {
    state.SkipWithError("model 611's panel has no tank column");
    return;
  }
  double drawing = 0, converting = 0;
  for (auto _ : state) {
    double start = threadSeconds();
    tanks->setZep_inkTankInformationArray(panel.inkLevelInformationArray(entries));
    tanks->updateView();
    benchmark::DoNotOptimize(tanks->display().size());
    drawing += threadSeconds() - start;
    start = threadSeconds();
    benchmark::DoNotOptimize(panel.inkLevelInformationArray(entries).size());
    converting += threadSeconds() - start;
  }
  using benchmark::Counter;
  state.counters["drawing_us"] = Counter(drawing * 1e6, Counter::kAvgIterations);
  state.counters["converting_us"] = Counter(converting * 1e6, Counter::kAvgIterations);
  state.counters["drawing_per_converting"] = converting > 0 ? drawing / converting : 0;
}
BENCHMARK(BM_InkTanksBesideConversion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
