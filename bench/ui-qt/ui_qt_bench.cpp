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
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "model611_dialog.h"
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

}  // namespace
