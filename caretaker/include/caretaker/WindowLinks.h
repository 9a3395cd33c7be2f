// What the function views and the sheets they open ask of the main window
// they live in: the main window controller's default layout and its
// director's answers. The main window controller and the director
// implement these; tests implement them with fixed answers.
//
// A view is given its director (ViewController::setZep_director); a sheet
// reaches it through its main window's controller (directorOfWindow).
// Without a director the answers are model ID 0, not remote, debug mode 0
// and no other panel's view.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/notification_center.h"
#include "platform/ui/geometry.h"

namespace platform::ui {
class Window;
}

namespace caretaker {

class ViewController;

// The director of a print queue's main window as views and sheets see it.
class DirectorLink {
 public:
  virtual ~DirectorLink() = default;
  // A view reports a finished request (notifyEvent); event is null when the
  // view reports without a notification.
  virtual void notify(const platform::Notification* event, ViewController& sender) = 0;
  // The model ID of the director's printer information.
  virtual std::int32_t modelID() const = 0;
  // The queue is remote and the system is 10.7 or later.
  virtual bool printerIsRemote_10_7() const = 0;
  // Remote (as above) and not simplex: its status can be read back.
  virtual bool printerIsRemoteInteractive() const = 0;
  // The user cancelled the status sheet of the request that ended last.
  virtual bool isStatusRequestCancelled() const { return false; }
  // The main window's debug mode (0: none; kDebugModeUserInterfaceCheck
  // reads the check mode's override files).
  virtual std::int64_t debugMode() const { return 0; }
  // The model number of the window's printer model (the check mode's
  // override files are named by it).
  virtual std::int64_t modelNumber() const { return 0; }
  // The view of another panel of the same window (the cleaning view resets
  // the test print view's choices, the test print view reads the custom
  // settings); null when the window has no view for that panel.
  virtual ViewController* viewControllerOfPanel(std::string_view /*panel*/) const {
    return nullptr;
  }
};

// The main window controller, reached as the window controller of a
// function view's or a sheet's main window: the frames its window and the
// box that shows the function views had as first loaded, and its director.
class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;
  virtual platform::ui::Rect zep_defaultWindowRect() const = 0;
  virtual platform::ui::Rect zep_defaultViewRect() const = 0;
  // The window's director (not owned); null while it has none.
  virtual DirectorLink* zep_director() const = 0;
};

// The main window controller of window; null when the window or its
// controller is missing or the controller is no main window controller.
MainWindowLink* mainWindowLinkOf(const platform::ui::Window* window);
// The director of window's main window controller; null without one.
DirectorLink* directorOfWindow(const platform::ui::Window* window);

// The answers when there is no director: model ID 0, not remote.
inline std::int32_t modelIDOf(const DirectorLink* director) {
  return director != nullptr ? director->modelID() : 0;
}
inline bool printerIsRemote_10_7(const DirectorLink* director) {
  return director != nullptr && director->printerIsRemote_10_7();
}
inline bool printerIsRemoteInteractive(const DirectorLink* director) {
  return director != nullptr && director->printerIsRemoteInteractive();
}

}  // namespace caretaker
