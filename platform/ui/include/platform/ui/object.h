// The roots of the widget model: Object (an identifier for dumps and tests)
// and Responder (named actions that target-action and the responder chain
// reach).
//
// Every object of the model belongs to the main thread; entry points that
// change user-visible state assert it in debug builds (assertMainThread).
// Another thread hands work over with platform::MainLoop::main().post.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/ui/validation.h"

namespace platform::ui {

struct Event;
// --- validation of items (validation.h) ---------------------------------------
class MenuItem;

// Asserts, in builds without NDEBUG, that the caller runs on the main loop's
// thread (platform::MainLoop::main()).
void assertMainThread();

class Object {
 public:
  virtual ~Object() = default;

  // The outlet name a nib gives the object, or any name a program gives it;
  // tests and the dialog host's harness find views by it.
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  // The class name shown in dumps.
  virtual std::string className() const { return "Object"; }

  // Called by the nib loader once every object of the nib exists and every
  // outlet and action is wired.
  virtual void awakeFromNib() {}

 private:
  std::string identifier_;
};

// An object that can perform named actions ("requestNewMediaType:"). A class
// registers its actions in its constructor; a control's target receives its
// action through tryToPerform.
class Responder : public Object {
 public:
  using Action = std::function<void(Object* sender)>;

  std::string className() const override { return "Responder"; }

  void addAction(std::string selector, Action action);
  bool respondsTo(std::string_view selector) const;
  // Performs the action when this object has it, else asks the next
  // responder; false when nobody performed it.
  virtual bool tryToPerform(std::string_view selector, Object* sender);

  Responder* nextResponder() const { return nextResponder_; }
  void setNextResponder(Responder* next) { nextResponder_ = next; }

  // --- events and keyboard focus (event.h) ---
  // One handler per event type; each passes the event on to the responder
  // after this one (responderAfter) unless a subclass handles it.
  virtual void mouseDown(const Event& event);
  virtual void mouseDragged(const Event& event);
  virtual void mouseUp(const Event& event);
  virtual void rightMouseDown(const Event& event);
  virtual void rightMouseDragged(const Event& event);
  virtual void rightMouseUp(const Event& event);
  virtual void mouseMoved(const Event& event);
  virtual void keyDown(const Event& event);
  virtual void keyUp(const Event& event);
  virtual void scrollWheel(const Event& event);
  // Whether the responder takes the keyboard focus when clicked or tabbed to.
  virtual bool acceptsFirstResponder() const { return false; }
  // Asked as the responder gains or loses the focus; false refuses (a field
  // whose delegate keeps its editing going refuses to resign).
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }
  // The next responder when one is set, else a view's superview, and a
  // window's content view's window; null at the end of the chain.
  Responder* responderAfter() const;

  // --- validation of the items that send actions (validation.h) ---------------
  // Asked before a menu is shown, for each item whose action this responder
  // receives: whether it is enabled. It may also tick the item (setState).
  // By default the answer of validateUserInterfaceItem.
  virtual bool validateMenuItem(MenuItem& item);
  // Whether an item (menu or toolbar) sending item.action here is enabled;
  // yes by default.
  virtual bool validateUserInterfaceItem(const UserInterfaceItem& /*item*/) { return true; }

 private:
  std::map<std::string, Action, std::less<>> actions_;
  Responder* nextResponder_ = nullptr;  // not owned
};

}  // namespace platform::ui
