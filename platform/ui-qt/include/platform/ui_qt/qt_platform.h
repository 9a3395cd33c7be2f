// The Qt side of the platform for a process that shows the widget model:
// while a QtPlatform lives, Qt's event loop drives the platform's main loop
// and its timers, alerts and modal windows are shown by Qt (QtPresenter),
// and text is measured with the real fonts (QtTextMeasurer).
//
//   QApplication app(argc, argv);
//   platform::uiqt::QtPlatform qt;      // after the QApplication
//   ... build the model, show it with a WindowRenderer, app.exec() ...
#pragma once

#include <memory>

class QTimer;

namespace platform::uiqt {

class QtPlatform {
 public:
  QtPlatform();
  // Gives the application a headless (scripted) presenter and the fixed
  // measurer again.
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

 private:
  std::unique_ptr<QTimer> loopDriver_;
};

}  // namespace platform::uiqt
