// Opening the head alignment's value sheet costs a few times what drawing
// its pattern alone costs.
//
// The sheet: a page of six columns of 15 ticks each (slider types 0, 1 and
// 2, twice), built (box, sample views, sliders, rows of label, field and
// stepper), laid out and solved, shown on a main window, its picture drawn
// into a draw list, and hidden again. Beside it, in the same run: the same
// picture's patches (the six columns' patterns and the sheet box) worked out
// and recorded into a draw list, no views. BM_ValueSheetBesidePattern runs
// both in turns, one of each per iteration, and reports each one's thread
// CPU time and their ratio (a busy shared machine disturbs them alike).
//
// Measured on the shared 8-core machine (Release -O2, pinned to two cores,
// medians of 5 repetitions, three runs): the sheet 1.8 to 2.0 ms beside the
// pattern 0.73 to 0.87 ms, 2.5 to 2.6× (before the sheet stopped measuring
// its texts again, decoding its printer picture again and laying itself out
// a fourth time: 2.3 to 2.8 ms beside 0.45 to 0.50 ms, 5.2 to 5.9×). Counted
// in instructions (callgrind, per call) the sheet is 2.8 million beside the
// pattern's 0.23 million, 12× (before: 4.4 million, 20×): most of the
// pattern's time is the kernel's, giving the pages of its draw list's
// memory back and faulting them in again, and how much of that each
// iteration pays moves with how much the sheet leaves the allocator holding
// (the pattern itself did not change, yet takes 0.3 ms longer since).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/testprint/AlignmentFinishingSheetController.h"
#include "caretaker/testprint/alignment_patterns.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "platform/core/bundle.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/window.h"

namespace {

using caretaker::testprint::AlignmentFinishingSheetController;
namespace ui = platform::ui;
using platform::Dictionary;

constexpr int kColumns = 6;
constexpr int kMinimum = -7, kMaximum = 7;  // 15 ticks

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int sliderType(int column) { return column % 3; }
// Column c's sample view in the box: three columns a row, two rows.
ui::Rect sampleRect(int column) {
  return ui::makeRect(30 + 140 * (column % 3), 20 + 170 * (column / 3), 120, 150);
}

std::shared_ptr<caretaker::VQPrinterInformation> printerInformation() {
  Dictionary page{{"ControlSize", "small"}, {"Size", "760,470"},
                  {"Border", Dictionary{{"Origin", "20,60"}, {"Size", "440,360"}}}};
  std::string set;
  for (int c = 0; c < kColumns; ++c) {
    const std::string name(1, static_cast<char>('A' + c));
    set += (set.empty() ? "" : ",") + name;
    const ui::Rect r = sampleRect(c);
    page.set(name, Dictionary{
        {"SliderType", sliderType(c)}, {"Minimum", kMinimum}, {"Maximum", kMaximum}, {"Default", 0},
        {"Slider", Dictionary{{"Origin", std::to_string(20 + r.minX()) + "," + std::to_string(60 + r.minY())},
                              {"Size", "120,150"}}},
        {"TextField", Dictionary{{"Origin", "480," + std::to_string(380 - 40 * c)}, {"Size", "240,30"}}},
        {"Character", true}, {"Color", "0,160,230"}, {"CenterLine", 2}, {"AlphaPattern", 1},
        {"HeightMagnification", 1.0}});
  }
  page.set("Set", set);
  caretaker::VQUtilityPrinterModel model;
  model.zep_modelNumber = 611;
  auto info = std::make_shared<caretaker::VQPrinterInformation>(model);
  info->setInformation(Dictionary{
      {"ID", 611},
      {"TestPrint",
       Dictionary{{"ZEPUtilityHeadAlignment",
                   Dictionary{{caretaker::testprint::kManualAlignment,
                               Dictionary{{"Normal", platform::Array{page}}}}}}}}});
  return info;
}

// The sheet opened, drawn and hidden again; the number of drawn commands.
double openSheet(ui::Window& mainWindow, const std::shared_ptr<caretaker::VQPrinterInformation>& info,
                 const std::shared_ptr<caretaker::VQUtilityLocalizeTestPrint>& texts) {
  AlignmentFinishingSheetController sheet(1, nullptr, info, texts,
                                          std::string(caretaker::testprint::kManualAlignment),
                                          std::nullopt);
  sheet.setZep_mainWindow(&mainWindow);
  sheet.okButtonSetDefault();
  sheet.showGuidance();
  const double drawn = static_cast<double>(sheet.zep_boxView()->display().size());
  sheet.hideGuidance();
  return drawn;
}

// The same picture's patches recorded into a draw list; their number.
double drawPattern() {
  ui::DrawListRecorder recorder;
  for (const auto& patch : caretaker::testprint::alignmentBoxPatches(ui::makeRect(0, 0, 440, 360)))
    recorder.fillRect(patch);
  for (int c = 0; c < kColumns; ++c) {
    caretaker::testprint::ColumnPattern column;
    column.bounds = ui::Rect{{0, 0}, sampleRect(c).size};
    column.ticks = kMaximum - kMinimum + 1;
    column.knobThickness = 15;
    column.minimum = kMinimum;
    column.centreLines = 2;
    column.alphaPattern = 1;
    column.colour = ui::RGBAColour{0, 160.0 / 255, 230.0 / 255, 1};
    for (const auto& patch : caretaker::testprint::alignmentSamplePatches(sliderType(c), column))
      recorder.fillRect(patch);
  }
  return static_cast<double>(recorder.drawList().size());
}

void BM_ValueSheetBesidePattern(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  ui::Window mainWindow(ui::Size{900, 700});
  const auto info = printerInformation();
  const auto texts = std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(611);
  double sheet = 0, pattern = 0;
  for (auto _ : state) {
    double start = threadSeconds();
    benchmark::DoNotOptimize(openSheet(mainWindow, info, texts));
    sheet += threadSeconds() - start;
    start = threadSeconds();
    benchmark::DoNotOptimize(drawPattern());
    pattern += threadSeconds() - start;
  }
  using benchmark::Counter;
  state.counters["sheet_us"] = Counter(sheet * 1e6, Counter::kAvgIterations);
  state.counters["pattern_us"] = Counter(pattern * 1e6, Counter::kAvgIterations);
  state.counters["sheet_per_pattern"] = pattern > 0 ? sheet / pattern : 0;
}
BENCHMARK(BM_ValueSheetBesidePattern)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
