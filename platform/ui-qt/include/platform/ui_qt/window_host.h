// Shows a window of the widget model as a top-level Qt window and keeps it
// in step: its content view through a ViewRenderer, its title, its level
// (a level above the normal one stays on top of ordinary windows), and its
// sheets as window-modal dialogs over it, each shown while the model's
// window holds it (platform/ui/sheet.h). The sheet's buttons are the
// model's buttons, so a click ends the sheet through the model.
//
// The Qt window leaves the screen when the model orders its window out or
// closes it (and was shown until then); a miniaturized window stays.
//
// Closing the Qt window is the user's close of the model's window
// (Window::performClose): the window's delegate may refuse, then the
// application's run (ApplicationRun::closeWindow) may ask to quit first and
// keep the window (a sheet about unsaved changes comes up).
//
// The Qt window takes the model window's size, its position once the model
// placed it (Window::setFrame), and lets the user resize it only when the
// model window is resizable; a user's resize is the model's setFrame (the
// delegate hears windowDidResize). With an application main menu, the
// window carries it as a QMenuBar above the content (menu_bar.h), and the
// model window's toolbar as a QToolBar below that (tool_bar.h).
//
//   platform::uiqt::WindowHost host(delegate->window);
//   host.show();
#pragma once

#include <QDialog>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <memory>
#include <optional>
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
  // Tool tips and cursors over the window's widgets from the model's
  // tool-tip and cursor rectangles; a right click on any view's widget
  // shows the model's context menu.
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
  // Qt's context-menu request from a right click on widget: the model's
  // menu of the view under the pointer or one above it; false when the
  // model has none (the widget's own menu, a text field's, may show).
  bool showModelContextMenu(QWidget& widget, const QContextMenuEvent& event);

  // --- keys before the widgets, the key window (window_host_keys.cpp) -----------
  // The events of the window's widgets the model takes before they do:
  // Return, Enter and Escape (the window's key equivalents: the default and
  // cancel buttons come before a field's own Return), the Menu key and
  // Shift+F10 (the focused view's context menu); and Qt's activation of the
  // window, which makes the model's window key and puts Qt's focus where the
  // model's is. The event's outcome, or nullopt when it is none of these.
  std::optional<bool> filterKeysAndActivation(QObject* watched, QEvent* event);
  // The context menu of the model's first responder (or a view above it)
  // for a right press at its centre; false when none has a menu.
  bool showFocusedViewsMenu();
  // Qt's focus on the widget of the model's first responder, or on the
  // window itself when the model's window has the focus.
  void showModelFocusOrWindow();

 private:
  void syncWindowAndSheet();
  void changed(const ui::Object& object, ui::Change change) override;
  void syncWindow();
  void syncSheet();

  std::shared_ptr<ui::Window> window_;
  std::unique_ptr<ViewRenderer> renderer_;
  // The content of the sheet shown (kept alive by its renderer, so a later
  // sheet can never be taken for it).
  const ui::View* shownSheetContent_ = nullptr;
  QDialog* sheetDialog_ = nullptr;  // owned by this widget (its Qt parent)
  std::unique_ptr<ViewRenderer> sheetRenderer_;
  // The last sheet that ended, hidden: a sheet ends from within its own
  // button's act, whose end may show an alert whose loop runs this sync, so
  // its dialog and renderer stay until the next sheet ends or the window
  // goes, and the act returns through living objects.
  QDialog* endedSheetDialog_ = nullptr;
  std::unique_ptr<ViewRenderer> endedSheetRenderer_;
  bool syncScheduled_ = false;
  // Whether the model window was shown at the last sync: one the model
  // orders out or closes afterwards (a job printed from it) leaves the
  // screen.
  bool modelWindowVisible_ = false;

  // --- the model's frame, resizing and the menu bar (window_frame.cpp) -----------
 public:
  // The window's menu bar (the application's main menu), or null.
  QMenuBar* menuBar() const { return menuBar_; }
  // The window's tool bar (the model window's toolbar when it had one as
  // the host was made), or null.
  QToolBar* toolBar() const { return toolBar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The widget the content view's widgets are placed in: the window itself,
  // or below the menu bar when the application has a main menu.
  QWidget* contentParent();
  // Takes the model's size, resizability and (once placed) position.
  void applyModelFrame();
  // The height of the bars above the content.
  int barsHeight() const;
  QMenuBar* menuBar_ = nullptr;     // a child of this widget
  QToolBar* toolBar_ = nullptr;     // a child of this widget
  QWidget* contentArea_ = nullptr;  // a child of this widget, below the bar
  bool applyingFrame_ = false;
};

}  // namespace platform::uiqt
