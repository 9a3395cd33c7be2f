// The Qt side of the platform for a process that shows the widget model:
// while a QtPlatform lives, Qt's event loop drives the platform's main loop
// and its timers, alerts and modal windows are shown by Qt (QtPresenter),
// and text is measured with the real fonts (QtTextMeasurer). Qt's own
// controls (a window's buttons and lists beside the model's views) use the
// model's 13-pixel system font.
//
//   QApplication app(argc, argv);
//   platform::uiqt::QtPlatform qt;      // after the QApplication
//   ... build the model, show it with a WindowRenderer, app.exec() ...
#pragma once

#include <QFont>
#include <memory>

class QTimer;

namespace platform::uiqt {

class QtPlatform {
 public:
  QtPlatform();
  // Gives the application a headless (scripted) presenter, the fixed
  // measurer and Qt's font of before again.
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

 private:
  std::unique_ptr<QTimer> loopDriver_;
  QFont qtFontBefore_;
};

}  // namespace platform::uiqt
