// The application: what every window and panel of the process shares. The
// dialog host and the dialog extension it loads use one Application (the
// platform libraries are shared objects), so the extension sees the host's
// layout direction, presenter and text measurer.
//
// Modality goes through the Presenter: Alert::runModal and
// runModalForWindow ask it for the answer. The headless ScriptedPresenter
// (presenter.h) answers from a script and throws on a presentation nobody
// expected, so a test never hangs; a renderer installs one that shows the
// window and waits.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text_measurer.h"

namespace platform::ui {

class Presenter;
class Window;
class ModalSession;
// --- actions, the main menu and windows (action_dispatch.cpp, window_order.cpp) ---
class Menu;
class Object;
class Responder;

// Modifier flags of the platform.
namespace ModifierFlag {
inline constexpr std::uint32_t Shift = 1u << 17;
inline constexpr std::uint32_t Control = 1u << 18;
inline constexpr std::uint32_t Option = 1u << 19;
inline constexpr std::uint32_t Command = 1u << 20;
}  // namespace ModifierFlag

// Event types and subtypes of the platform.
namespace EventType {
inline constexpr int LeftMouseDown = 1;
inline constexpr int LeftMouseUp = 2;
inline constexpr int RightMouseDown = 3;
inline constexpr int RightMouseUp = 4;
inline constexpr int MouseMoved = 5;
inline constexpr int LeftMouseDragged = 6;
inline constexpr int RightMouseDragged = 7;
inline constexpr int KeyDown = 10;
inline constexpr int KeyUp = 11;
inline constexpr int ScrollWheel = 22;
}  // namespace EventType
namespace EventSubtype {
inline constexpr short MouseEvent = 0;
inline constexpr short Touch = 3;
}  // namespace EventSubtype

// The event being handled: its type (EventType), modifiers (ModifierFlag)
// and subtype (EventSubtype; 3 for a touch-bar or tablet touch).
struct Event {
  int type = 0;
  std::uint32_t modifierFlags = 0;
  short subtype = EventSubtype::MouseEvent;

  // --- where and what (event.h names the rest of the types) ---
  // Mouse and wheel events: the pointer in the window's coordinates (y-up).
  Point locationInWindow{};
  // Key events: the UTF-8 text the key typed, the same as if no modifier
  // key were held (Shift kept), and the hardware code (event.h, KeyCode).
  std::string characters{};
  std::string charactersIgnoringModifiers{};
  unsigned short keyCode = 0;
  // Mouse presses and releases: 1 for a single click, 2 for a double.
  long clickCount = 0;
  // Wheel events: the distance turned, in lines (positive: up, left).
  double scrollingDeltaX = 0;
  double scrollingDeltaY = 0;
};

class Application {
 public:
  static Application& shared();

  LayoutDirection userInterfaceLayoutDirection() const { return direction_; }
  void setUserInterfaceLayoutDirection(LayoutDirection direction) { direction_ = direction; }

  // The system's alert sound; counted so tests can see each one.
  void beep() { ++beeps_; }
  int beepCount() const { return beeps_; }

  // Opens a web page in the user's browser: only https URLs; recorded (not
  // opened) while the application is headless, else handed to xdg-open as
  // one argument. True when recorded or started. With a screen, an address
  // that is not https, or no program that opens it, is explained in an
  // alert that shows the address.
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  bool isHeadless() const { return headless_; }
  void setHeadless(bool headless) { headless_ = headless; }

  // --- modality -------------------------------------------------------------
  Presenter& presenter() const { return *presenter_; }
  void setPresenter(std::shared_ptr<Presenter> presenter);
  // Runs window modally through the presenter; the code stopModalWithCode
  // gave. The run loop runs in the modal-panel mode meanwhile.
  long runModalForWindow(Window& window);
  // A modal session for window without the presenter (a print dialog shown
  // as a modal panel by its host): modalWindow() is window and the run loop
  // runs in the modal-panel mode until the session ends.
  [[nodiscard]] std::unique_ptr<ModalSession> beginModalSessionForWindow(Window& window);
  void stopModalWithCode(long code);
  // The window of the innermost modal run, or null.
  Window* modalWindow() const;
  // The code of the last stopModalWithCode of the innermost run (none yet).
  std::optional<long> pendingModalCode() const;

  // --- the run loop ---------------------------------------------------------------
  // The main thread's run loop (MainLoop::main() unless a test set one on a
  // manual clock); timers of the user interface and modal modes use it.
  platform::MainLoop& runLoop() const { return runLoop_ ? *runLoop_ : platform::MainLoop::main(); }
  void setRunLoop(std::shared_ptr<platform::MainLoop> loop) { runLoop_ = std::move(loop); }

  // --- measuring and events ---------------------------------------------------
  const TextMeasurer& textMeasurer() const { return *measurer_; }
  void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
  // The event being handled, or null.
  const Event* currentEvent() const { return currentEvent_ ? &*currentEvent_ : nullptr; }
  void setCurrentEvent(std::optional<Event> event) { currentEvent_ = event; }

  // Back to a new application's state (for tests).
  void reset();

 private:
  Application();
  struct ModalRun {
    Window* window;
    std::optional<long> code;
  };
  LayoutDirection direction_ = LayoutDirection::LeftToRight;
  int beeps_ = 0;
  bool headless_ = true;
  std::vector<std::string> openedURLs_;
  std::shared_ptr<Presenter> presenter_;
  std::vector<ModalRun> modalRuns_;
  std::shared_ptr<const TextMeasurer> measurer_;
  std::optional<Event> currentEvent_;
  std::shared_ptr<platform::MainLoop> runLoop_;
  friend class ModalSession;

  // --- actions, the main menu and windows (action_dispatch.cpp, window_order.cpp) ---
 public:
  // Sends the action to target (which asks its next responders when it has
  // not the action itself); with no target, to the first station of the
  // responder chain that has it: the key window's first responder, its
  // superviews, the window, the window's delegate, its window controller,
  // that controller's document, the application (responder()), the
  // application's delegate. One user act (user_act.h). False when nobody
  // performed it.
  bool sendAction(std::string_view selector, Responder* target, Object* sender);
  // The responder sendAction would send the action to, or null.
  Responder* targetForAction(std::string_view selector, Responder* target = nullptr,
                             Object* sender = nullptr) const;
  // The application's own station of the chain (actions of the whole
  // application: "terminate:" asks the application's run to quit).
  Responder& responder() const;

  // The menu bar's menu: its items hold the submenus shown in the bar.
  const std::shared_ptr<Menu>& mainMenu() const;
  void setMainMenu(std::shared_ptr<Menu> menu);
  // Offers a key to the main menu's key equivalents (Menu::
  // performKeyEquivalent); true when an item took it.
  bool performKeyEquivalent(std::string_view characters, std::uint32_t modifierFlags);

  // The visible windows, the front one first.
  std::vector<Window*> orderedWindows() const;
  Window* keyWindow() const;
  Window* windowWithWindowNumber(long number) const;
  // Every window's update (windowDidUpdate); run at the end of each user act.
  void updateWindows();
};

// A running modal session; ends when destroyed.
class ModalSession {
 public:
  ~ModalSession();
  ModalSession(const ModalSession&) = delete;
  ModalSession& operator=(const ModalSession&) = delete;

 private:
  friend class Application;
  explicit ModalSession(Window& window);
  platform::ScopedRunLoopMode mode_;
};

// Sets the current event for the time of a call (the synthetic events of
// testing.h).
class ScopedCurrentEvent {
 public:
  explicit ScopedCurrentEvent(Event event);
  ~ScopedCurrentEvent();
  ScopedCurrentEvent(const ScopedCurrentEvent&) = delete;
  ScopedCurrentEvent& operator=(const ScopedCurrentEvent&) = delete;

 private:
  std::optional<Event> previous_;
};

}  // namespace platform::ui
