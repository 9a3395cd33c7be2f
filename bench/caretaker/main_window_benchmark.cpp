// Opening a queue's main window costs a few times what the maintenance
// object and one read of the queue's PPD cost.
//
// The queue is model 611's, under a private scheduler (its PPD the fixture's
// with KLVQDeviceURI set to the queue's device URI, as the queue setup tool
// writes it in queue mode). Opening its window is what the launcher does
// for a 'prdt' launch of the queue: the record (the queue looked up, its
// PPD fetched and read, its CD-R value), then the main window with its
// printer information, offered panels, director (its printer information,
// Servicekit2 and notifier) and pop-up, laid out. Beside it, in the same
// run: Servicekit2::initWithQueName for the queue and one read of the
// queue's PPD fetched from the scheduler, the least any window of the queue
// must do.
//
// The window offers only panels that get a function view, and this program
// builds none of the utility's own: each panel the queue's window offers
// gets a stand-in view (an empty one), so that the pop-up holds the same
// panels as in the utility while the panels' own views stay out of the
// figures, as the window's pop-up and box are what is measured.
//
// BM_MainWindowBesideMaintenance runs both in turns, one of each per
// iteration, and reports each one's wall time (the scheduler's answers are
// part of both), their ratio, and the window's split: the record, the
// window up to the pop-up, the layout.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/ViewController.h"
#include "caretaker/app/launch_events.h"
#include "caretaker/app/launch_information.h"
#include "caretaker/windows/offered_panels.h"
#include "caretaker/windows/window_director.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/ui/application_run.h"
#include "servicekit/Servicekit2.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kQueue = "bench611";
constexpr const char* kDeviceURI = "usb://Kelvo/KLV-S1000%20Pro?serial=611";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The scheduler with the queue, for the whole run.
struct Scheduler {
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  std::string problem;
};

Scheduler& scheduler() {
  static Scheduler made = [] {
    Scheduler s;
    ::setenv(platform::kInstallDirEnvironmentVariable, CARETAKER_INSTALL_DIR, 1);
    auto cupsd = suitetest::PrivateCupsd::start();
    if (!cupsd.ok()) {
      s.problem = cupsd.message();
      return s;
    }
    s.cupsd = std::move(cupsd).value();
    const fs::path ppd =
        suitetest::writePPDVariant(s.cupsd->root(), "bench611.ppd", "kelvo-klv-s1000-pro.ppd",
                                   {{{"KLVQDeviceURI", std::string(": \"") + kDeviceURI + "\""}}});
    if (!s.cupsd->addQueue(kQueue, ppd, kDeviceURI).ok())
      s.problem = "the queue could not be added";
    return s;
  }();
  return made;
}

caretaker::LaunchInformation recordOfTheQueue(caretaker::LaunchPrinters& printers) {
  const platform::AppEvent event{
      caretaker::kCoreEventClass,
      caretaker::kOpenApplicationEvent,
      {{caretaker::kPrinterKeyword, platform::EventDescriptor::text(kQueue)}}};
  return caretaker::launchInformationForEvent(event, printers, false);
}

// A panel's function view as the window sees it: an empty view the size of
// the window's box.
class StandInView : public caretaker::ViewController {
 public:
  explicit StandInView(platform::ui::View* mainView)
      : ViewController(nullptr, nullptr, nullptr, mainView) {
    setZep_functionView(platform::ui::View::make(mainView != nullptr
                                                     ? mainView->bounds()
                                                     : platform::ui::Rect{}));
  }
};

// Registers a stand-in view for each panel the queue's window offers on
// its connection (the window's own rule, before it drops panels without a
// view); returns the panels.
std::vector<std::string> registerStandInViews(const caretaker::VQUtilityPrinterModel& model) {
  const caretaker::VQPrinterInformation information(model);
  std::vector<std::string> panels = caretaker::offeredPanels(
      caretaker::supportPanelNames(information), caretaker::panelConnectionOf(model, information));
  for (const std::string& panel : panels)
    caretaker::VQUtilityViewCreator::registerViewController(
        panel, [](auto, auto, auto, auto, platform::ui::View* mainView) {
          return std::make_shared<StandInView>(mainView);
        });
  return panels;
}

void BM_MainWindowBesideMaintenance(benchmark::State& state) {
  Scheduler& s = scheduler();
  if (!s.problem.empty()) {
    state.SkipWithError(s.problem.c_str());
    return;
  }
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  auto printers = caretaker::makeSchedulerLaunchPrinters();
  std::vector<std::string> standIns;
  if (const auto first = recordOfTheQueue(*printers); first.printerModel)
    standIns = registerStandInViews(*first.printerModel);

  double record = 0, window = 0, layout = 0, baseline = 0;
  for (auto _ : state) {
    // The window, as the launcher opens it.
    Clock::time_point start = Clock::now();
    const caretaker::LaunchInformation information = recordOfTheQueue(*printers);
    record += secondsSince(start);
    if (!information.printerModel) {
      const std::string why =
          "the queue gave no record: " + caretaker::printerModelWithQueName(kQueue).reason;
      state.SkipWithError(why.c_str());
      return;
    }
    start = Clock::now();
    auto controller = std::make_unique<caretaker::VQUtilityWindowController>(
        *information.printerModel, std::nullopt, 0, caretaker::windowDirectorMaker(),
        [](const std::string&, const std::string&) {});
    window += secondsSince(start);
    start = Clock::now();
    controller->window()->contentView()->layoutSubtreeIfNeeded();
    layout += secondsSince(start);
    if (controller->popUpFunctions().empty() || controller->popUpFunctions() != standIns) {
      state.SkipWithError("the window offered no panel, or not each panel its queue offers");
      return;
    }
    controller.reset();

    // The maintenance object and one read of the queue's PPD.
    start = Clock::now();
    auto kit = servicekit::Servicekit2::initWithQueName(kQueue, 611, 0);
    const auto ppd = caretaker::zepPPDPathWithQueName(kQueue);
    const auto uri =
        ppd ? caretaker::VQUtilityPPDManager::stringValueWithPPDKey("KLVQDeviceURI", *ppd)
            : std::nullopt;
    baseline += secondsSince(start);
    if (!kit || !uri) {
      state.SkipWithError("the queue's PPD could not be read");
      return;
    }
  }
  platform::ui::ApplicationRun::shared().reset();
  for (const std::string& panel : standIns)
    caretaker::VQUtilityViewCreator::registerViewController(panel, nullptr);
  using benchmark::Counter;
  const double opening = record + window + layout;
  state.counters["window_ms"] = Counter(opening * 1e3, Counter::kAvgIterations);
  state.counters["record_ms"] = Counter(record * 1e3, Counter::kAvgIterations);
  state.counters["window_only_ms"] = Counter(window * 1e3, Counter::kAvgIterations);
  state.counters["layout_ms"] = Counter(layout * 1e3, Counter::kAvgIterations);
  state.counters["kit_and_ppd_ms"] = Counter(baseline * 1e3, Counter::kAvgIterations);
  state.counters["window_per_kit_and_ppd"] = baseline > 0 ? opening / baseline : 0;
}
BENCHMARK(BM_MainWindowBesideMaintenance)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
