// Making a window's information objects costs little more than parsing their
// lists.
//
// The window is model 611's: its printer information, and for each of its
// panels the layout object and the localisation object the view creator
// makes. Beside it, in the same run: the same lists (the ones installed;
// a missing list costs the objects a look-up only) parsed with the
// platform's property-list reader alone. BM_WindowBesideReader runs both in
// turns, one of each per iteration, and reports each one's thread CPU time
// and their ratio (a busy shared machine disturbs them alike).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/core/bundle.h"
#include "platform/core/plist.h"
#include "side_by_side.h"

namespace {

namespace fs = std::filesystem;
using namespace caretaker;

// Every object of the window, as the view creator makes them; the lists
// they loaded (each object reads its own).
std::vector<fs::path> makeWindowObjects() {
  // A window opens: the bundle's kept resource answers are confirmed once.
  platform::Bundle::beginResourceCheckRound();
  VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  const VQPrinterInformation information(record);
  std::vector<fs::path> loaded;
  auto note = [&loaded](const VQUtilityInformation* object) {
    if (object != nullptr && object->information() && object->path())
      loaded.emplace_back(*object->path());
  };
  note(&information);
  const VQUtilityLocalize common(information.modelID());
  note(&common);
  if (const auto* panels = information.supportPanels()) {
    for (const auto& panel : *panels) {
      const std::string name = panel.stringValue();
      note(VQUtilityViewCreator::viewInformationWithPanel(name, "611").get());
      note(VQUtilityViewCreator::localizeInformationWithPanel(name, information.modelID()).get());
    }
  }
  return loaded;
}

std::size_t parseWithTheReader(const std::vector<fs::path>& lists) {
  std::size_t loaded = 0;
  for (const auto& list : lists) {
    auto value = platform::readPropertyListFile(list);
    loaded += value && value->isDictionary() ? 1 : 0;
  }
  return loaded;
}

void BM_WindowBesideReader(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  // The installed lists among those the window reads (a missing list costs
  // the objects a look-up only).
  const auto lists = makeWindowObjects();
  double window = 0, reader = 0;
  for (auto _ : state) {
    double start = caretakerbench::threadSeconds();
    const std::size_t objects = makeWindowObjects().size();
    window += caretakerbench::threadSeconds() - start;
    start = caretakerbench::threadSeconds();
    const std::size_t parsed = parseWithTheReader(lists);
    reader += caretakerbench::threadSeconds() - start;
    if (objects != parsed) state.SkipWithError("the objects loaded other lists than the reader");
  }
  caretakerbench::reportSideBySide(state, "window", window, "reader", reader);
}
BENCHMARK(BM_WindowBesideReader)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
