// Opening a guidance sheet costs a few times what its controls and the
// measuring of their texts cost alone.
//
// The sheet: printer image, message, informative text and four buttons,
// built from its nib, laid out by constraints, sized and solved, shown on a
// main window and hidden again. Beside it, in the same run: the same
// controls made and their texts measured (the two texts' fitted heights at
// the message width, the four titles' widths), nothing laid out.
// BM_GuidanceSheetBesideControls runs both in turns, one of each per
// iteration, and reports each one's thread CPU time and their ratio (a busy
// shared machine disturbs them alike).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "caretaker/GuidanceSheetController.h"
#include "platform/core/bundle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "side_by_side.h"

namespace {

using caretaker::GuidanceSheetController;
namespace ui = platform::ui;

const std::string kMessage = "Clean the print heads?";
const std::string kInformative =
    "Cleaning uses some ink. It takes about a minute, during which the printer cannot print.";
const char* const kTitles[] = {"Clean", "Cancel", "Help", "Nozzle Check"};

// The sheet opened and closed again; its OK button's height (never 0).
double openSheet(ui::Window& mainWindow) {
  GuidanceSheetController sheet(false, ui::Size{480, 0}, kMessage, kInformative, kTitles[0],
                                kTitles[1], kTitles[2], 0, kTitles[3]);
  sheet.setZep_mainWindow(&mainWindow);
  sheet.okButtonSetDefault();
  sheet.setHiddenExtra2Button(false);
  sheet.showGuidance();
  sheet.hideGuidance();
  return sheet.zep_okButton()->frame().height();
}

// The same controls, their texts measured; the sum of the sizes.
double measureControls() {
  auto image = std::make_shared<ui::ImageView>(ui::makeRect(20, 92, 64, 64));
  image->setImage(ui::Image::named("Printer"));
  auto message = ui::TextField::labelWithString(kMessage);
  message->setFont(ui::Font::boldSystemFont(13));
  auto informative = ui::TextField::labelWithString(kInformative);
  double sum = message->fittedHeight(368) + informative->fittedHeight(368);
  for (const char* title : kTitles)
    sum += ui::Button::pushButton(title)->intrinsicContentSize().width;
  return sum;
}

void BM_GuidanceSheetBesideControls(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  ui::Window mainWindow(ui::Size{640, 480});
  double sheet = 0, controls = 0;
  for (auto _ : state) {
    double start = caretakerbench::threadSeconds();
    benchmark::DoNotOptimize(openSheet(mainWindow));
    sheet += caretakerbench::threadSeconds() - start;
    start = caretakerbench::threadSeconds();
    benchmark::DoNotOptimize(measureControls());
    controls += caretakerbench::threadSeconds() - start;
  }
  caretakerbench::reportSideBySide(state, "sheet", sheet, "controls", controls);
}
BENCHMARK(BM_GuidanceSheetBesideControls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
