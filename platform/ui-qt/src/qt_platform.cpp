// Qt's event loop driving the platform's main loop, and the Qt presenter and
// measurer installed for the time a QtPlatform lives.
#include "platform/ui_qt/qt_platform.h"

#include <QApplication>
#include <QTimer>

#include "platform/core/main_loop.h"
#include "platform/ui/application.h"
#include "platform/ui_qt/qt_presenter.h"
#include "platform/ui_qt/qt_text_measurer.h"
#include "text_caching_style.h"

namespace platform::uiqt {
namespace {

// How often Qt's loop gives the platform's loop a turn. Qt cannot wait on
// the platform loop's own wake-up, and a zero interval would keep a core
// busy; 10 ms keeps timers and posted work prompt for a person.
constexpr int kLoopTurnMilliseconds = 10;

}  // namespace

QtPlatform::QtPlatform()
    : loopDriver_(std::make_unique<QTimer>()), qtFontBefore_(QApplication::font()) {
  // Qt's default is 12 pixels at 96 dpi; the model's text is 13.
  QFont systemFont = qtFontBefore_;
  systemFont.setPixelSize(kSystemFontPixelSize);
  QApplication::setFont(systemFont);
  // A control repainted (a click, a changed state) draws its title from a
  // kept layout instead of shaping it again.
  installTextCachingStyle();
  auto& application = ui::Application::shared();
  application.setHeadless(false);
  application.setPresenter(std::make_shared<QtPresenter>());
  application.setTextMeasurer(std::make_shared<QtTextMeasurer>());
  // The timer fires in nested Qt loops too (an alert's exec), so the
  // platform's loop turns while an alert is up, in the mode the model set
  // for the modal run (timers added in the modal-panel mode fire).
  QObject::connect(loopDriver_.get(), &QTimer::timeout,
                   [] { ui::Application::shared().runLoop().runPending(); });
  loopDriver_->start(kLoopTurnMilliseconds);
}

QtPlatform::~QtPlatform() {
  loopDriver_->stop();
  auto& application = ui::Application::shared();
  application.setHeadless(true);
  application.setPresenter(std::make_shared<ui::ScriptedPresenter>());
  application.setTextMeasurer(std::make_shared<ui::FixedTextMeasurer>());
  QApplication::setFont(qtFontBefore_);
}

}  // namespace platform::uiqt
