// Refreshing model 611's ink levels through the ink level panel costs
// little beyond the status request it sends.
//
// The queue is model 611's, set up from the simulated printer (queue mode)
// under a private scheduler. The panel's refresh: showing the panel asks
// for inks and waste ink (request 17) through the scheduler, waits for its
// ending notification, and hands it to the panel, which converts the
// levels and draws both tank views (their draw lists recorded). Beside it,
// in the same run and on the same queue: the bare
// updatePrinterStatusWithRequests(17) to its ending notification.
// BM_InkLevelRefreshBesideRequest runs both in turns, one of each per
// iteration, and reports each one's wall time (the printer's answers are
// part of both) and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "caretaker/supplies/supply_views.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"
#include "servicekit_test/maintenance_chain.h"
#include "servicekit_test/notification_log.h"
#include "suitetest/sim_printer_queue.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kQueue = "refresh611";

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The printer, the scheduler and the queue, for the whole run.
struct Chain {
  std::unique_ptr<suitetest::SimPrinterQueue> queue;
  std::string problem;
};

Chain& chain() {
  static Chain made = [] {
    Chain c;
    c.queue = std::make_unique<suitetest::SimPrinterQueue>();
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    c.queue->startPrinterAndScheduler(options);
    c.queue->addGeneratedQueue(kQueue, "KLV-S1000 Pro");
    const auto queueMode = c.queue->setUpQueueFromPrinter(kQueue);
    if (queueMode.exitStatus != 0) c.problem = "the queue could not be set up: " + queueMode.err;
    return c;
  }();
  return made;
}

void BM_InkLevelRefreshBesideRequest(benchmark::State& state) {
  auto bundle = platform::Bundle::open(CARETAKER_BUNDLE_DIR);
  if (!bundle) {
    state.SkipWithError("the application bundle is missing");
    return;
  }
  platform::Bundle::setMainBundle(*bundle);
  if (!chain().problem.empty()) {
    state.SkipWithError(chain().problem.c_str());
    return;
  }
  const auto lookup = caretaker::printerModelWithQueName(kQueue);
  if (!lookup.model) {
    state.SkipWithError("the queue's record could not be made");
    return;
  }
  platform::ui::Application::shared().setHeadless(true);
  caretaker::registerSupplyViews();
  auto kit = servicekit::Servicekit2::initWithQueName(kQueue, 611, 0);
  servicekit::test::NotificationLog log;
  log.attach(*kit);
  auto window = std::make_shared<platform::ui::Window>(platform::ui::Size{480, 300});
  auto made = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
      "InkLevel", caretaker::VQUtilityViewCreator::viewInformationWithPanel("InkLevel", ""),
      std::make_shared<caretaker::VQPrinterInformation>(*lookup.model), kit,
      caretaker::VQUtilityViewCreator::localizeInformationWithPanel("InkLevel", 611),
      window->contentView());
  auto* panel = dynamic_cast<caretaker::supplies::InkLevelViewController*>(made.get());
  if (panel == nullptr || panel->zep_maintenanceView() == nullptr) {
    state.SkipWithError("model 611's panel has no tank and waste views");
    return;
  }
  window->contentView()->addSubview(panel->zep_functionView());

  double refresh = 0, request = 0;
  for (auto _ : state) {
    log.clear();
    auto start = Clock::now();
    panel->setupView();
    if (!log.waitForCode(servicekit::kZEPPMStatusEnded)) {
      state.SkipWithError("the panel's request did not end");
      break;
    }
    panel->update(platform::Notification{log.name(), kit.get(), log.received().back()});
    benchmark::DoNotOptimize(panel->zep_inkLevelView()->display().size());
    benchmark::DoNotOptimize(panel->zep_maintenanceView()->display().size());
    refresh += secondsSince(start);

    log.clear();
    start = Clock::now();
    kit->updatePrinterStatusWithRequests(17);
    if (!log.waitForCode(servicekit::kZEPPMStatusEnded)) {
      state.SkipWithError("the bare request did not end");
      break;
    }
    request += secondsSince(start);
  }
  using benchmark::Counter;
  state.counters["refresh_ms"] = Counter(refresh * 1e3, Counter::kAvgIterations);
  state.counters["request_ms"] = Counter(request * 1e3, Counter::kAvgIterations);
  state.counters["refresh_per_request"] = request > 0 ? refresh / request : 0;
}
// Ten refreshes (each waits for the printer); one in a smoke run.
BENCHMARK(BM_InkLevelRefreshBesideRequest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("SUITE_BENCHMARK_SMOKE") != nullptr ? 1 : 10)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
