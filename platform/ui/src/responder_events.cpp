// The responder chain's default event handlers: each passes the event on.
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/object.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

Responder* Responder::responderAfter() const {
  if (nextResponder_ != nullptr) return nextResponder_;
  if (const auto* view = dynamic_cast<const View*>(this)) {
    if (view->superview() != nullptr) return view->superview();
    return view->window();
  }
  return nullptr;
}

namespace {

// Hands the event to the handler of its type of the responder after `from`;
// a key down nobody takes is answered with a beep.
void passOn(const Responder& from, const Event& event) {
  if (Responder* next = from.responderAfter())
    dispatchEvent(*next, event);
  else if (event.type == EventType::KeyDown)
    Application::shared().beep();
}

}  // namespace

void Responder::mouseDown(const Event& event) { passOn(*this, event); }
void Responder::mouseDragged(const Event& event) { passOn(*this, event); }
void Responder::mouseUp(const Event& event) { passOn(*this, event); }
void Responder::rightMouseDown(const Event& event) { passOn(*this, event); }
void Responder::rightMouseDragged(const Event& event) { passOn(*this, event); }
void Responder::rightMouseUp(const Event& event) { passOn(*this, event); }
void Responder::mouseMoved(const Event& event) { passOn(*this, event); }
void Responder::keyDown(const Event& event) { passOn(*this, event); }
void Responder::keyUp(const Event& event) { passOn(*this, event); }
void Responder::scrollWheel(const Event& event) { passOn(*this, event); }

}  // namespace platform::ui
