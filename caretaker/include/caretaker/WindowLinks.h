// What the function views (and the sheets they open) ask of the main
// window they live in: the window controller's default layout and the
// director's answers. The main window controller and the director
// implement these; tests implement them with fixed answers.
#pragma once

#include <cstdint>

#include "platform/core/notification_center.h"
#include "platform/ui/geometry.h"

namespace caretaker {

class ViewController;

// The main window controller, reached as the window controller of a
// function view's window: the frames its window and the box that shows the
// function views had as first loaded.
class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;
  virtual platform::ui::Rect zep_defaultWindowRect() const = 0;
  virtual platform::ui::Rect zep_defaultViewRect() const = 0;
};

// The window's director as a view sees it.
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
};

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
