// Shows a window of the widget model as a top-level Qt window and keeps it
// in step: its content view through a ViewRenderer, its title, its level
// (a level above the normal one stays on top of ordinary windows), and its
// sheets as window-modal dialogs over it, each shown while the model's
// window holds it (platform/ui/sheet.h). The sheet's buttons are the
// model's buttons, so a click ends the sheet through the model.
//
// Closing the Qt window is the user's close of the model's window: it goes
// to the application's run (ApplicationRun::closeWindow), which may ask to
// quit first and keep the window (a sheet about unsaved changes comes up).
//
//   platform::uiqt::WindowHost host(delegate->window);
//   host.show();
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>
#include <string_view>

#include "platform/ui/view_observer.h"
#include "platform/ui/window.h"
#include "platform/ui_qt/view_renderer.h"

namespace platform::uiqt {

class WindowHost : public QWidget, private ui::ViewObserver {
 public:
  explicit WindowHost(std::shared_ptr<ui::Window> window, QWidget* parent = nullptr);
  ~WindowHost() override;

  ui::Window& window() const { return *window_; }
  ViewRenderer& renderer() const { return *renderer_; }
  // The dialog showing the attached sheet, or null.
  QDialog* sheetDialog() const { return sheetDialog_; }
  // The renderer of the attached sheet's content, or null.
  ViewRenderer* sheetRenderer() const { return sheetRenderer_.get(); }

  // Brings the Qt windows to the model's state now (tests call it instead of
  // waiting for the next turn of the event loop).
  void syncNow();

 protected:
  void closeEvent(QCloseEvent* event) override;

  // --- events and keyboard focus (window_host_events.cpp) ---
  // Tab and Shift-Tab go to the model's window (its key-view loop); Qt's
  // focus follows the model's first responder.
  bool focusNextPrevChild(bool next) override;
  // Return, Enter and Escape no widget took: the window's key equivalents
  // (default and cancel buttons).
  void keyPressEvent(QKeyEvent* event) override;
  // Tool tips and cursors over the window's widgets from the model's
  // tool-tip and cursor rectangles.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Watches Qt's focus and the widgets' tool-tip and pointer events.
  void connectEvents();
  // The model's first responder takes the focus Qt gave a widget of the
  // window (Qt's focus goes back when the model refuses).
  void followQtFocus(QWidget* now);
  // Qt's focus goes to the widget of the model's first responder.
  void showModelFocus();
  // A point of a widget of this window in the model window's coordinates.
  ui::Point modelPoint(const QWidget& widget, QPointF position) const;

 private:
  void syncWindowAndSheet();
  void changed(const ui::Object& object, std::string_view property) override;
  void syncWindow();
  void syncSheet();

  std::shared_ptr<ui::Window> window_;
  std::unique_ptr<ViewRenderer> renderer_;
  // The content of the sheet shown (kept alive by its renderer, so a later
  // sheet can never be taken for it).
  const ui::View* shownSheetContent_ = nullptr;
  QDialog* sheetDialog_ = nullptr;  // owned by this widget (its Qt parent)
  std::unique_ptr<ViewRenderer> sheetRenderer_;
  bool syncScheduled_ = false;
};

}  // namespace platform::uiqt
