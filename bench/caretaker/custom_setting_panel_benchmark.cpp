// Opening model 611's custom settings panel costs little more than reading
// its stored values from the queue's PPD.
//
// The panel is made as the view creator makes it: its layout and texts, its
// controls built and set from its current values (loadCustomSettingDictionary:
// the values the queue's PPD keeps, the model's defaults for the rest).
// Beside it, in the same run: savedNumberDicFromPPDWithKeys with the same
// PPD keywords alone. The PPD is model 611's installed fixture with the
// keywords the command filter writes after an apply. BM_PanelBesideRead
// runs both in turns, one of each per iteration, and reports each one's
// thread CPU time and their ratio (a busy shared machine disturbs them
// alike).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/core/bundle.h"
#include "platform/ui/view.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "printer_settings/register_views.h"
#include "side_by_side.h"

namespace {

namespace fs = std::filesystem;
using namespace caretaker;

// Model 611's PPD with the values an apply left (in a folder of its own).
fs::path writeQueuePPD(const fs::path& folder) {
  std::ifstream fixture(CARETAKER_FIXTURE_PPD_611);
  std::stringstream text;
  text << fixture.rdbuf();
  text << "*KLVQUTILAutoPowerOff: 60\n*KLVQUTILAutoPowerOn: 1\n*KLVQUTILDryLevel: 2\n"
          "*KLVQUTILPaperGap: 1\n*KLVQUTILPreventPaperJam: 0\n";
  fs::create_directories(folder);
  const fs::path path = folder / "custom611.ppd";
  std::ofstream(path) << text.str();
  return path;
}

std::shared_ptr<VQPrinterInformation> printer611(const fs::path& ppd) {
  VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  record.zep_queName = "custom611";
  record.zep_ppdFilePath = ppd.string();
  return std::make_shared<VQPrinterInformation>(record);
}

// The PPD keywords of the functions the model offers, as the panel asks.
std::vector<std::string> keywordsOf(const VQPrinterInformation& printer) {
  std::vector<std::string> keywords;
  if (const platform::Array* supported = printer.customSettingSupportFunctions())
    for (const platform::Value& entry : *supported)
      if (auto keyword = settings::ppdKeywordOfFunction(entry.stringValue()))
        keywords.push_back(std::move(*keyword));
  return keywords;
}

// The panel opened: made as the view creator makes it, which builds its
// controls and loads its values (loadCustomSettingDictionary) to set them.
// The number of values.
std::size_t openPanel(const std::shared_ptr<VQPrinterInformation>& printer,
                      platform::ui::View& mainView) {
  platform::Bundle::beginResourceCheckRound();
  auto view = std::dynamic_pointer_cast<settings::CustomSettingViewController>(
      VQUtilityViewCreator::viewControllerWithPanel(
          "CustomSetting", VQUtilityViewCreator::viewInformationWithPanel("CustomSetting", ""),
          printer, nullptr,
          VQUtilityViewCreator::localizeInformationWithPanel("CustomSetting", 611), &mainView));
  if (view == nullptr || view->zep_controlsDictionary().empty()) return 0;
  return view->zep_customSettingDictionary().size();
}

void BM_PanelBesideRead(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  registerPrinterSettingViews();
  const fs::path folder =
      fs::temp_directory_path() / ("caretaker-custom-bench-" + std::to_string(::getpid()));
  const fs::path ppd = writeQueuePPD(folder);
  const auto printer = printer611(ppd);
  const std::vector<std::string> keywords = keywordsOf(*printer);
  auto mainView = platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  if (keywords.empty() || openPanel(printer, *mainView) == 0) {
    state.SkipWithError("model 611's panel offers no stored values");
    fs::remove_all(folder);
    return;
  }
  double panel = 0, read = 0;
  for (auto _ : state) {
    double start = caretakerbench::threadSeconds();
    const std::size_t values = openPanel(printer, *mainView);
    panel += caretakerbench::threadSeconds() - start;
    start = caretakerbench::threadSeconds();
    const auto stored = VQUtilityPPDManager::savedNumberDicFromPPDWithKeys(keywords, ppd.string());
    read += caretakerbench::threadSeconds() - start;
    if (values == 0 || !stored || stored->empty()) state.SkipWithError("a value went missing");
  }
  fs::remove_all(folder);
  caretakerbench::reportSideBySide(state, "panel", panel, "read", read);
}
BENCHMARK(BM_PanelBesideRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
