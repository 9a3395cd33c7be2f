// Presenting modal alerts and windows.
//
// Every modal run goes to the application's Presenter. The ScriptedPresenter
// answers from a script a test (or the dialog host's harness) queued, in
// order, and records every presentation:
//
//   auto script = std::make_shared<ScriptedPresenter>();
//   Application::shared().setPresenter(script);
//   script->expectAlert().message("Paper jam").answer(1001).tickSuppression();
//   script->expectWindow("CustomAlert").run([](Window& w) {
//     click(*find<Button>(*w.contentView(), "defaultButton"));   // ends with stopModalWithCode
//   });
//
// A presentation with no script entry, or of another kind or name than the
// next entry, throws UnexpectedModal; a scripted window run that ends
// without stopModalWithCode throws too. Nothing ever waits.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {

class Alert;
class Window;
// --- context menus (context_menu.h) -----------------------------------------------
class Menu;
class MenuItem;
class View;

class UnexpectedModal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What was presented and how it ended.
struct Presentation {
  enum class Kind { Alert, Window, Menu };
  Kind kind = Kind::Alert;
  std::string name;  // a window's identifier or title; empty for alerts
  std::string message;
  std::string informative;
  std::vector<std::string> buttons;
  bool showsSuppression = false;
  bool suppressionTicked = false;
  bool showsHelp = false;
  std::string helpAnchor;
  std::string picture;  // the image name of a window's picture view, if it shows one
  long result = 0;  // for a menu: the chosen item's tag, -1 when none was chosen
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual long runAlert(Alert& alert) = 0;
  // Runs the window modally; the application's modal run is open meanwhile
  // and its code is the answer.
  virtual long runModalWindow(Window& window) = 0;

  // --- context menus (context_menu.h) ---------------------------------------------
  // Shows menu (validated already) over view and answers the item the
  // user chose, null when the menu was dismissed. The default shows nothing.
  virtual MenuItem* popUpContextMenu(Menu& /*menu*/, View& /*view*/) { return nullptr; }
};

class ScriptedPresenter : public Presenter {
 public:
  class AlertEntry {
   public:
    // Only an alert with this message matches (any message when not set).
    AlertEntry& message(std::string text) {
      message_ = std::move(text);
      return *this;
    }
    AlertEntry& answer(long code) {
      answer_ = code;
      return *this;
    }
    // Ticks the suppression check box before answering.
    AlertEntry& tickSuppression() {
      tick_ = true;
      return *this;
    }
    // Presses the help button (once) before answering.
    AlertEntry& pressHelp() {
      help_ = true;
      return *this;
    }
    // What happens while the alert is up, before it is answered (the run
    // loop turning in the modal-panel mode, say).
    AlertEntry& whileShown(std::function<void()> act) {
      whileShown_ = std::move(act);
      return *this;
    }

   private:
    friend class ScriptedPresenter;
    std::optional<std::string> message_;
    long answer_ = 1000;
    bool tick_ = false;
    bool help_ = false;
    std::function<void()> whileShown_;
  };

  class WindowEntry {
   public:
    // What the user does in the window; it must end the run with
    // Application::stopModalWithCode.
    WindowEntry& run(std::function<void(Window&)> act) {
      act_ = std::move(act);
      return *this;
    }

   private:
    friend class ScriptedPresenter;
    std::string name_;
    std::function<void(Window&)> act_;
  };

  AlertEntry& expectAlert();
  WindowEntry& expectWindow(std::string name);
  // Entries not used yet.
  std::size_t pending() const { return script_.size() + menus_.size(); }
  const std::vector<Presentation>& history() const { return history_; }

  long runAlert(Alert& alert) override;
  long runModalWindow(Window& window) override;

 private:
  struct Entry {
    bool isAlert = true;
    AlertEntry alert;
    WindowEntry window;
  };
  Entry take(bool alert, const std::string& what);
  std::deque<Entry> script_;
  std::vector<Presentation> history_;

  // --- context menus (context_menu.h) ---------------------------------------------
 public:
  class MenuEntry {
   public:
    // The user chooses the item with the tag (in the menu or a submenu).
    MenuEntry& choose(long tag) {
      tag_ = tag;
      return *this;
    }
    // The user dismisses the menu.
    MenuEntry& dismiss() {
      tag_.reset();
      return *this;
    }

   private:
    friend class ScriptedPresenter;
    std::optional<long> tag_;
  };
  // The next context menu shown; menus are answered in their own order. A
  // menu nobody expected throws UnexpectedModal; an item that is absent,
  // disabled or hidden cannot be chosen (nothing is chosen).
  MenuEntry& expectMenu();
  MenuItem* popUpContextMenu(Menu& menu, View& view) override;

 private:
  std::deque<MenuEntry> menus_;
};

}  // namespace platform::ui
