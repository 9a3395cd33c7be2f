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
//    and shown headless, their views' draw lists recorded. Target:
//    at most 2 times; the counter "headlessPanels" is that ratio.
//  - a check-box click in one of two open windows (611's colour panel and
//    its quality/media panel), from the synthetic click to the changed
//    widgets synced and repainted, beside the same click headless. Target:
//    at most 2 times ("headlessClicks"). Counted per click and window: the
//    views the model reported changed ("reported"), the widgets synced and
//    the widgets repainted; the other window syncs and repaints none. The
//    Qt click's time is split into the act on the model ("actUs", the
//    headless click's work again), the renderer's pass ("syncUs") and the
//    paints ("paintUs"), beside the headless click ("headlessUs").
//  - 10,000 draw-list primitives of every kind (rectangles, paths filled
//    and stroked with dashes, images, text, gradients), in groups under a
//    transform and a clip, replayed with QPainter beside the same calls
//    made on QPainter directly, into an offscreen image. Target: at most
//    1.3 times ("bareCalls").
//  - 60 setNeedsDisplay(rect) on one view of a window of 1,000 views, to
//    that view repainted, beside repainting that view once. Target: at most
//    1.5 times ("singleRepaint").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>

#include "dialogpane/color_option_pde.h"
#include "model611_dialog.h"
#include "platform/core/paths.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/drawing.h"
#include "platform/ui/button.h"
#include "platform/ui/view_observer.h"
#include "platform/ui/testing.h"
#include "platform/ui_qt/qt_platform.h"
#include "platform/ui_qt/view_renderer.h"
// The draw-list benchmarks'.
#include <QLinearGradient>
#include <QPainter>

#include "platform/ui/graphics_context.h"
#include "platform/ui_qt/draw_list_painter.h"
#include "platform/ui_qt/qt_text_measurer.h"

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

// The dialog twice: one to render, one to drive headless; false (the
// benchmark skipped) when either did not open.
bool openBoth(benchmark::State& state, Dialog& rendered, Dialog& headless) {
  if (openModel611(rendered) && openModel611(headless)) return true;
  state.SkipWithError("the dialog did not open");
  return false;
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
QAction* mediaAction(QComboBox& button, const platform::Value& media,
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
  if (!openBoth(state, rendered, headless)) return;
  Shown shown;
  show(shown, *rendered.qualityMedia->panelView());
  platform::ui::PopUpButton& popup = *rendered.qualityMedia->outlets().mediaTypePopup;
  platform::ui::PopUpButton& headlessPopup = *headless.qualityMedia->outlets().mediaTypePopup;
  auto* button = qobject_cast<QComboBox*>(shown.renderer->widgetFor(popup));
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
    action->trigger();  // the synthetic click
    // The renderer's pass, then the paints it asked for.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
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
      root / "testing/fixtures/reviewed-queue-ppds/650-queue.ppd");
  if (!host.ok()) return false;
  dialog.host = std::move(host).value();
  auto panels = dialog.plugIn.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, dialog.host);
  if (!panels || panels->empty()) return false;
  dialog.panels = *panels;
  return true;
}

// The headless painting: every shown view of the tree records its draw list.
void recordDrawLists(platform::ui::View& view) {
  if (view.isHidden()) return;
  benchmark::DoNotOptimize(view.display());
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
    // Exposed before the timing starts: a window Qt has not exposed yet
    // paints nothing on repaint.
    for (int turn = 0; turn < 1000 && !window.windowHandle()->isExposed(); ++turn)
      QCoreApplication::processEvents();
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
// The first check box of the tree that is shown and enabled, or null.
platform::ui::Button* shownCheckBox(platform::ui::View& root) {
  auto* button = dynamic_cast<platform::ui::Button*>(&root);
  if (button != nullptr && button->buttonType() == platform::ui::ButtonType::Switch &&
      button->isEnabled() && !button->isHiddenOrHasHiddenAncestor())
    return button;
  for (const auto& subview : root.subviews())
    if (auto* found = shownCheckBox(*subview)) return found;
  return nullptr;
}

// Counts the paint events of the widgets of each of two windows.
class PaintCounter : public QObject {
 public:
  PaintCounter(QWidget& first, QWidget& second) : first_(first), second_(second) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  long first = 0;
  long second = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(object)->window();
    if (window == &first_) ++first;
    if (window == &second_) ++second;
    return false;
  }

 private:
  QWidget& first_;
  QWidget& second_;
};

// The distinct views of a tree the model reports changed.
class ReportedViews : public platform::ui::ViewObserver {
 public:
  explicit ReportedViews(platform::ui::View& root) : root_(root) { add(this); }
  ~ReportedViews() override { remove(this); }
  std::set<const platform::ui::Object*> views;

  void changed(const platform::ui::Object& object, platform::ui::Change) override {
    for (auto* view = dynamic_cast<const platform::ui::View*>(&object); view != nullptr;
         view = view->superview())
      if (view == &root_) views.insert(&object);
  }

 private:
  platform::ui::View& root_;
};

void CheckBoxClickInOneOfTwoWindowsBesideHeadlessInTurns(benchmark::State& state) {
  offscreenApplication();
  platform::uiqt::QtPlatform qt;
  Dialog rendered, headless;
  if (!openBoth(state, rendered, headless)) return;
  const auto colourPanel = [](Dialog& dialog) -> platform::ui::View* {
    for (const auto& panel : dialog.panels)
      if (auto colour = std::dynamic_pointer_cast<ColorOptionBPDE2>(panel)) {
        colour->willShow();
        return colour->panelView();
      }
    return nullptr;
  };
  platform::ui::View* colour = colourPanel(rendered);
  platform::ui::View* headlessColour = colourPanel(headless);
  if (colour == nullptr || headlessColour == nullptr) {
    state.SkipWithError("model 611 has no colour panel");
    return;
  }
  platform::ui::Button* box = shownCheckBox(*colour);
  platform::ui::Button* headlessBox = shownCheckBox(*headlessColour);
  if (box == nullptr || headlessBox == nullptr) {
    state.SkipWithError("the colour panel shows no check box");
    return;
  }
  Shown clickedWindow, otherWindow;
  show(clickedWindow, *colour);
  show(otherWindow, *rendered.qualityMedia->panelView());
  auto* widget = qobject_cast<QAbstractButton*>(clickedWindow.renderer->widgetFor(*box));
  if (widget == nullptr) {
    state.SkipWithError("the check box has no Qt button");
    return;
  }
  QCoreApplication::processEvents();  // the first frames painted
  PaintCounter paints(*clickedWindow.window, *otherWindow.window);
  ReportedViews reported(*colour);
  const long syncedBefore = clickedWindow.renderer->syncedViewCount();
  const long otherSyncedBefore = otherWindow.renderer->syncedViewCount();
  Clock::duration headlessTime{}, clickTime{};
  long clicks = 0, reportedViews = 0;
  // The Qt click's parts: the act on the model, the renderer's pass, the paints.
  Clock::duration actTime{}, syncTime{}, paintTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!platform::ui::click(*headlessBox)) {
      state.SkipWithError("the headless check box refused the click");
      break;
    }
    const auto headlessDone = Clock::now();
    reported.views.clear();
    widget->click();  // the synthetic click
    const auto clicked = Clock::now();
    // The renderer's pass, then the paints it asked for.
    clickedWindow.renderer->syncScheduledNow();
    const auto synced = Clock::now();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    const auto painted = Clock::now();
    actTime += clicked - headlessDone;
    syncTime += synced - clicked;
    paintTime += painted - synced;
    clickTime += painted - headlessDone;
    headlessTime += headlessDone - start;
    reportedViews += static_cast<long>(reported.views.size());
    ++clicks;
  }
  if (clicks == 0) return;
  const auto perClick = [clicks](long count) {
    return static_cast<double>(count) / static_cast<double>(clicks);
  };
  state.counters["reported"] = perClick(reportedViews);
  state.counters["synced"] = perClick(clickedWindow.renderer->syncedViewCount() - syncedBefore);
  state.counters["painted"] = perClick(paints.first);
  state.counters["otherSynced"] =
      perClick(otherWindow.renderer->syncedViewCount() - otherSyncedBefore);
  state.counters["otherPainted"] = perClick(paints.second);
  const auto microseconds = [clicks](Clock::duration time) {
    return std::chrono::duration<double, std::micro>(time).count() / static_cast<double>(clicks);
  };
  state.counters["headlessUs"] = microseconds(headlessTime);
  state.counters["actUs"] = microseconds(actTime);
  state.counters["syncUs"] = microseconds(syncTime);
  state.counters["paintUs"] = microseconds(paintTime);
  if (headlessTime.count() > 0)
    state.counters["headlessClicks"] = std::chrono::duration<double>(clickTime).count() /
                                       std::chrono::duration<double>(headlessTime).count();
}
BENCHMARK(CheckBoxClickInOneOfTwoWindowsBesideHeadlessInTurns)->Unit(benchmark::kMicrosecond);

// --- draw lists -------------------------------------------------------------

// One group of ten primitives: where it is drawn and clipped.
struct PrimitiveGroup {
  platform::ui::AffineTransform transform;
  platform::ui::Rect clip;
};
constexpr int kGroups = 1000;
constexpr int kPerGroup = 10;

PrimitiveGroup groupAt(int g) {
  const double x = 40.0 * (g % 20), y = 30.0 * ((g / 20) % 20);
  return {platform::ui::AffineTransform::rotation(g % 7).then(
              platform::ui::AffineTransform::translation(x, y)),
          platform::ui::makeRect(0, 0, 36, 26)};
}

platform::PixelBuffer benchPicture() {
  platform::PixelBuffer pixels(8, 8, platform::PixelFormat::RGBA8, 0x80);
  return pixels;
}

// The 10,000 primitives recorded: each group saved, transformed, clipped,
// its ten primitives (every kind), restored.
platform::ui::DrawList recordPrimitives(const platform::PixelBuffer& picture) {
  using namespace platform::ui;
  DrawListRecorder recorder;
  const RGBAColour colour{0.2, 0.4, 0.6, 0.8};
  const BezierPath ring = BezierPath::circle({12, 12}, 10).append(BezierPath::circle({12, 12}, 5));
  for (int g = 0; g < kGroups; ++g) {
    const PrimitiveGroup group = groupAt(g);
    recorder.save();
    recorder.concatCTM(group.transform);
    recorder.clipToRect(group.clip);
    recorder.fillRect(FillRect{makeRect(1, 1, 10, 8), colour});
    recorder.fillRect(FillRect{makeRect(12, 1, 10, 8), colour});
    recorder.fillPath(FillPath{ring, WindingRule::EvenOdd, colour});
    recorder.fillPath(
        FillPath{BezierPath::rect(makeRect(2, 2, 20, 12)), WindingRule::NonZero, colour});
    StrokePath stroke;
    stroke.path = BezierPath::line({0, 0}, {30, 20});
    stroke.width = 2;
    stroke.dash = {4, 2};
    stroke.colour = colour;
    recorder.strokePath(stroke);
    stroke.path = BezierPath::line({0, 20}, {30, 0});
    stroke.width = 0;
    recorder.strokePath(stroke);
    recorder.drawImage(DrawImage{picture, makeRect(0, 0, 8, 8), makeRect(20, 10, 12, 12)});
    recorder.drawImage(DrawImage{picture, makeRect(0, 0, 8, 8), makeRect(4, 14, 8, 8)});
    recorder.drawText(DrawText{"Ab", Point{2, 12}, Font{11, false, "system"}, colour});
    recorder.drawLinearGradient(
        LinearGradient{{GradientStop{0, colour}, GradientStop{1, RGBAColour{1, 1, 1, 0.5}}},
                       makeRect(0, 20, 36, 6),
                       90});
    recorder.restore();
  }
  return recorder.takeDrawList();
}

// The same primitives as bare QPainter calls, y-up into the image as the
// replay maps them.
void paintPrimitivesBare(QPainter& painter, const QTransform& toImage, const QImage& picture) {
  const QColor colour = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f);
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(QPointF(12, 12), 10, 10);
  ring.addEllipse(QPointF(12, 12), 5, 5);
  QPainterPath box;
  box.addRect(2, 2, 20, 12);
  QPen dashed(colour, 2);
  dashed.setDashPattern({2, 1});
  QPen hairline(colour, 0);
  hairline.setCosmetic(true);
  hairline.setDashPattern({4, 2});
  const QFont font = platform::uiqt::qtFont(platform::ui::Font{11, false, "system"});
  for (int g = 0; g < kGroups; ++g) {
    const PrimitiveGroup group = groupAt(g);
    const QTransform transform = platform::uiqt::qtTransform(group.transform) * toImage;
    painter.save();
    painter.setWorldTransform(transform);
    painter.setClipRect(QRectF(0, 0, 36, 26));
    painter.fillRect(QRectF(1, 1, 10, 8), colour);
    painter.fillRect(QRectF(12, 1, 10, 8), colour);
    painter.fillPath(ring, colour);
    painter.fillPath(box, colour);
    painter.strokePath(
        [] {
          QPainterPath p;
          p.moveTo(0, 0);
          p.lineTo(30, 20);
          return p;
        }(),
        dashed);
    painter.strokePath(
        [] {
          QPainterPath p;
          p.moveTo(0, 20);
          p.lineTo(30, 0);
          return p;
        }(),
        hairline);
    for (const QRectF& destination : {QRectF(20, 10, 12, 12), QRectF(4, 14, 8, 8)}) {
      painter.save();
      painter.translate(0, 2 * destination.center().y());
      painter.scale(1, -1);
      painter.drawImage(destination, picture, QRectF(0, 0, 8, 8));
      painter.restore();
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.translate(0, 24);
    painter.scale(1, -1);
    painter.drawText(QPointF(2, 12), QStringLiteral("Ab"));
    painter.restore();
    QLinearGradient gradient(QPointF(18, 20), QPointF(18, 26));
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.5));
    painter.fillRect(QRectF(0, 20, 36, 6), QBrush(gradient));
    painter.restore();
  }
}

void DrawListReplayBesideBareQPainterInTurns(benchmark::State& state) {
  offscreenApplication();
  const platform::PixelBuffer picture = benchPicture();
  const platform::ui::DrawList list = recordPrimitives(picture);
  const QImage qtPicture = platform::uiqt::qtImage(picture);
  QImage target(800, 600, QImage::Format_ARGB32_Premultiplied);
  const QTransform toImage(1, 0, 0, -1, 0, target.height());  // y-up
  Clock::duration bareTime{}, replayTime{};
  for (auto _ : state) {
    target.fill(Qt::white);
    const auto start = Clock::now();
    {
      QPainter painter(&target);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      paintPrimitivesBare(painter, toImage, qtPicture);
    }
    const auto bareDone = Clock::now();
    target.fill(Qt::white);
    const auto replayStart = Clock::now();
    {
      QPainter painter(&target);
      platform::uiqt::paintDrawList(painter, list, toImage);
    }
    replayTime += Clock::now() - replayStart;
    bareTime += bareDone - start;
  }
  state.counters["primitives"] = static_cast<double>(list.size());
  if (bareTime.count() > 0)
    state.counters["bareCalls"] = std::chrono::duration<double>(replayTime).count() /
                                  std::chrono::duration<double>(bareTime).count();
}
BENCHMARK(DrawListReplayBesideBareQPainterInTurns)->Unit(benchmark::kMillisecond);

// A view that fills its dirty part and counts its draws.
class CountingView : public platform::ui::View {
 public:
  using View::View;
  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override {
    context.fillRect(platform::ui::FillRect{dirty, {0.3, 0.5, 0.7, 1}});
    context.strokePath(platform::ui::StrokePath{platform::ui::BezierPath::oval(bounds()),
                                                1,
                                                platform::ui::LineCap::Butt,
                                                platform::ui::LineJoin::Miter,
                                                {},
                                                0,
                                                {}});
    ++draws;
  }
  int draws = 0;
};

void SixtyDirtyRectsOfOneViewAmongAThousandBesideOneRepaintInTurns(benchmark::State& state) {
  offscreenApplication();
  platform::uiqt::QtPlatform qt;
  // 1,000 views of 20 x 20 in 40 columns and 25 rows; the one marked is
  // in the middle, 200 x 200 (it covers 100 others' places, drawn over).
  auto root = platform::ui::View::make(platform::ui::makeRect(0, 0, 800, 500));
  for (int i = 0; i < 999; ++i)
    root->addSubview(std::make_shared<CountingView>(
        platform::ui::makeRect(20.0 * (i % 40), 20.0 * (i / 40), 20, 20)));
  auto marked = std::make_shared<CountingView>(platform::ui::makeRect(300, 150, 200, 200));
  root->addSubview(marked);
  Shown shown;
  show(shown, *root);
  QCoreApplication::processEvents();
  QWidget* widget = shown.renderer->widgetFor(*marked);
  if (widget == nullptr) {
    state.SkipWithError("the marked view has no widget");
    return;
  }
  // Waits (bounded by a count, never by time) until the view was drawn again.
  const auto repainted = [&](int before) {
    for (int turn = 0; turn < 10000 && marked->draws == before; ++turn) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    return marked->draws > before;
  };
  Clock::duration onceTime{}, marksTime{};
  long repaintsForMarks = 0, turns = 0;
  for (auto _ : state) {
    int before = marked->draws;
    const auto start = Clock::now();
    widget->repaint();
    const auto onceDone = Clock::now();
    if (marked->draws == before) {
      state.SkipWithError("the view was not repainted");
      break;
    }
    before = marked->draws;
    const auto marksStart = Clock::now();
    for (int k = 0; k < 60; ++k)
      marked->setNeedsDisplay(platform::ui::makeRect(10 + 3 * (k % 10), 10 + 3 * (k / 10), 4, 4));
    if (!repainted(before)) {
      state.SkipWithError("the marked view was not repainted");
      break;
    }
    marksTime += Clock::now() - marksStart;
    onceTime += onceDone - start;
    repaintsForMarks += marked->draws - before;
    ++turns;
  }
  if (turns == 0) return;
  state.counters["drawsFor60Marks"] =
      static_cast<double>(repaintsForMarks) / static_cast<double>(turns);
  if (onceTime.count() > 0)
    state.counters["singleRepaint"] = std::chrono::duration<double>(marksTime).count() /
                                      std::chrono::duration<double>(onceTime).count();
}
BENCHMARK(SixtyDirtyRectsOfOneViewAmongAThousandBesideOneRepaintInTurns)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
