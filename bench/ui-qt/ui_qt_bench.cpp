// The Qt renderer beside the headless model, on Qt's offscreen platform,
// in turns iteration by iteration so both see the same load of a shared
// machine:
//  - showing model 611's quality/media panel (opened, its widgets made and
//    its first frame painted) beside opening it headless. Target: at most 2
//    times; the counter "headlessOpens" is that ratio.
//  - a media type change from a synthetic click on the grouped menu's item
//    to the widgets updated and repainted, beside the same change made
//    headless through testing.h. Target: at most 2 times; the counter
//    "headlessChanges" is that ratio.
//  - showing every panel of model 650's dialog in turn (the panel's view
//    made, shown, its widgets made and painted) beside the same panels made
//    and shown headless, their custom views' draw lists recorded. Target:
//    at most 2 times; the counter "headlessPanels" is that ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "model611_dialog.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/drawing.h"
#include "platform/ui/testing.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/view_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

QApplication& offscreenApplication() {
  // Made once and never destroyed: Qt's own statics are gone by the time a
  // static QApplication would be, and the process ends right after the
  // benchmarks (which the sanitizer build does not build).
  static QApplication* application = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "ui-qt-bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *application;
}

using Dialog = benchdialog::Model611Dialog;

// Model 611's dialog with the quality/media panel's media type pop-up.
bool openModel611(benchdialog::Model611Dialog& dialog) {
  return benchdialog::openModel611DialogWithMediaPopup(dialog, UIQT_BENCH_SOURCE_ROOT);
}

struct Shown {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  std::unique_ptr<platform::uiqt::ViewRenderer> renderer;
};

// Widgets made, shown, and the first frame painted into the window.
void show(Shown& shown, platform::ui::View& root) {
  shown.window->setFixedSize(platform::uiqt::ViewRenderer::qtGeometry(root).size());
  shown.renderer =
      std::make_unique<platform::uiqt::ViewRenderer>(root.shared_from_this(), shown.window.get());
  shown.window->show();
  shown.window->repaint();
}

void ShowDialogBesideHeadlessOpenInTurns(benchmark::State& state) {
  offscreenApplication();
  platform::uiqt::QtPlatform qt;
  Clock::duration headlessTime{}, shownTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      Dialog headless;
      if (!openModel611(headless)) {
        state.SkipWithError("the dialog did not open");
        break;
      }
    }
    const auto headlessDone = Clock::now();
    {
      Dialog dialog;
      if (!openModel611(dialog)) {
        state.SkipWithError("the dialog did not open");
        break;
      }
      Shown shown;
      show(shown, *dialog.qualityMedia->panelView());
      shownTime += Clock::now() - headlessDone;
    }
    headlessTime += headlessDone - start;
  }
  if (headlessTime.count() > 0)
    state.counters["headlessOpens"] = std::chrono::duration<double>(shownTime).count() /
                                      std::chrono::duration<double>(headlessTime).count();
}
BENCHMARK(ShowDialogBesideHeadlessOpenInTurns)->Unit(benchmark::kMillisecond);

// The action of the grouped menu's item that carries media.
QAction* mediaAction(QPushButton& button, const platform::Value& media,
                     platform::ui::PopUpButton& popup) {
  auto* menu = qobject_cast<QMenu*>(button.property("popUpMenu").value<QObject*>());
  if (menu == nullptr) return nullptr;
  for (long g = 0; g < popup.numberOfItems(); ++g) {
    const auto* holder = popup.itemAtIndex(g);
    if (!holder->hasSubmenu()) continue;
    const long i = holder->submenu()->indexOfItemWithRepresentedObject(media);
    if (i < 0) continue;
    QMenu* submenu = menu->actions().at(g)->menu();
    return submenu != nullptr ? submenu->actions().at(i) : nullptr;
  }
  return nullptr;
}

void MediaChangeFromAClickBesideHeadlessInTurns(benchmark::State& state) {
  offscreenApplication();
  platform::uiqt::QtPlatform qt;
  Dialog rendered, headless;
  if (!openModel611(rendered) || !openModel611(headless)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  Shown shown;
  show(shown, *rendered.qualityMedia->panelView());
  platform::ui::PopUpButton& popup = *rendered.qualityMedia->outlets().mediaTypePopup;
  platform::ui::PopUpButton& headlessPopup = *headless.qualityMedia->outlets().mediaTypePopup;
  auto* button = qobject_cast<QPushButton*>(shown.renderer->widgetFor(popup));
  if (button == nullptr) {
    state.SkipWithError("the media pop-up is not a grouped menu");
    return;
  }
  Clock::duration headlessTime{}, clickTime{};
  bool glossy = false;
  for (auto _ : state) {
    glossy = !glossy;
    const platform::Value media(glossy ? 50u : 0u);
    const auto start = Clock::now();
    if (!platform::ui::select(headlessPopup, media)) {
      state.SkipWithError("the headless pop-up refused the media type");
      break;
    }
    const auto headlessDone = Clock::now();
    QAction* action = mediaAction(*button, media, popup);
    if (action == nullptr) {
      state.SkipWithError("no menu item carries the media type");
      break;
    }
    action->trigger();          // the synthetic click
    shown.renderer->syncNow();  // the widgets follow the model
    shown.window->repaint();    // and are painted
    clickTime += Clock::now() - headlessDone;
    headlessTime += headlessDone - start;
  }
  if (headlessTime.count() > 0)
    state.counters["headlessChanges"] = std::chrono::duration<double>(clickTime).count() /
                                        std::chrono::duration<double>(headlessTime).count();
}
BENCHMARK(MediaChangeFromAClickBesideHeadlessInTurns)->Unit(benchmark::kMicrosecond);

// Model 650's dialog (the queue PPD the queue setup tool writes) with its
// panels, none made yet.
struct Model650Dialog {
  std::shared_ptr<platform::PrintDialogHost> host;
  PDEPlugIn2 plugIn;
  std::vector<std::shared_ptr<platform::PDEPanel>> panels;
};

bool openModel650(Model650Dialog& dialog) {
  const std::filesystem::path root = UIQT_BENCH_SOURCE_ROOT;
  ::setenv(platform::kInstallDirEnvironmentVariable, (root / "data/install").c_str(), 1);
  auto host = platform::PrintDialogHost::openLocalPPDFile(
      root / "queuesetup/tests/expected/650-queue.ppd");
  if (!host.ok()) return false;
  dialog.host = std::move(host).value();
  auto panels = dialog.plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog.host);
  if (!panels || panels->empty()) return false;
  dialog.panels = *panels;
  return true;
}

// The headless painting: every custom view of the tree records its draw list.
void recordDrawLists(platform::ui::View& view) {
  if (view.isHidden()) return;
  if (auto* custom = dynamic_cast<platform::ui::CustomView*>(&view))
    benchmark::DoNotOptimize(custom->display());
  for (const auto& subview : view.subviews()) recordDrawLists(*subview);
}

// Each panel made and shown, then painted: headless into draw lists, or
// as the print window shows panels, each on a page of its own in one shown
// window, the page before hidden (the renderers kept in renderers). False
// when a panel has no view.
bool showEveryPanel(Model650Dialog& dialog, QWidget* window,
                    std::vector<std::unique_ptr<platform::uiqt::ViewRenderer>>& renderers) {
  QWidget* previous = nullptr;
  for (const auto& panel : dialog.panels) {
    platform::ui::View* view = panel->panelView();
    if (view == nullptr) return false;
    panel->willShow();
    if (window == nullptr) {
      recordDrawLists(*view);
      continue;
    }
    auto* page = new QWidget(window);
    page->setFixedSize(platform::uiqt::ViewRenderer::qtGeometry(*view).size());
    renderers.push_back(
        std::make_unique<platform::uiqt::ViewRenderer>(view->shared_from_this(), page));
    if (previous != nullptr) previous->hide();
    page->show();
    window->repaint();
    previous = page;
  }
  return true;
}

void ShowEveryPanelBesideHeadlessInTurns(benchmark::State& state) {
  offscreenApplication();
  platform::uiqt::QtPlatform qt;
  Clock::duration headlessTime{}, shownTime{};
  for (auto _ : state) {
    state.PauseTiming();
    Model650Dialog headless, rendered;
    const bool opened = openModel650(headless) && openModel650(rendered);
    std::vector<std::unique_ptr<platform::uiqt::ViewRenderer>> renderers;
    QWidget window;
    window.resize(800, 800);
    window.show();
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("the dialog did not open");
      break;
    }
    const auto start = Clock::now();
    const bool headlessShown = showEveryPanel(headless, nullptr, renderers);
    const auto headlessDone = Clock::now();
    const bool renderedShown = showEveryPanel(rendered, &window, renderers);
    shownTime += Clock::now() - headlessDone;
    headlessTime += headlessDone - start;
    if (!headlessShown || !renderedShown) {
      state.SkipWithError("a panel has no view");
      break;
    }
    state.PauseTiming();  // the renderers, the window and the dialogs go
    renderers.clear();
    state.ResumeTiming();
  }
  if (headlessTime.count() > 0)
    state.counters["headlessPanels"] = std::chrono::duration<double>(shownTime).count() /
                                       std::chrono::duration<double>(headlessTime).count();
}
BENCHMARK(ShowEveryPanelBesideHeadlessInTurns)->Unit(benchmark::kMillisecond);

}  // namespace
