// Events: making them, handing them to their handlers, and the window
// coordinates they carry.
#include "platform/ui/event.h"

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

// Makes mouse, key and wheel events and brings them to the handler that fits their type. The mouse
// helpers take points in a view's coordinates and pass through sendMouse and deliverEvent, which
// goes by way of the window when there is one. Two further functions turn a character into UTF-8
// and back.
bool isMouseEventType(int type) {
  switch (type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::ScrollWheel:
      return true;
    default:
      return false;
  }
}

bool isKeyEventType(int type) { return type == EventType::KeyDown || type == EventType::KeyUp; }

// The lead byte tells the length and the following bytes carry six bits each. U+00E9 takes two:
// 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
std::string utf8Character(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Returns 0 when the text is empty, starts with a byte that cannot lead, or is cut short, so a
// real null character looks the same as a failure.
char32_t firstCharacter(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                             : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  // The shift leaves just the lead byte's own bits: length 2 gives the mask 0x1F, so 0xC3 yields
  // 3, and adding 0xA9 makes (3 << 6) | 0x29 = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

Event mouseEvent(int type, Point locationInWindow, std::uint32_t modifierFlags, long clickCount) {
  Event event{type, modifierFlags};
  event.locationInWindow = locationInWindow;
  // Moves and wheel turns are not clicks, so a count passed for them is ignored and the event's
  // initial value stays.
  if (type != EventType::MouseMoved && type != EventType::ScrollWheel) event.clickCount = clickCount;
  return event;
}

Event keyEvent(int type, char32_t character, unsigned short keyCode, std::uint32_t modifierFlags) {
  Event event{type, modifierFlags};
  event.characters = utf8Character(character);
  event.charactersIgnoringModifiers = event.characters;
  event.keyCode = keyCode;
  return event;
}

Event wheelEvent(Point locationInWindow, double deltaX, double deltaY,
                 std::uint32_t modifierFlags) {
  Event event = mouseEvent(EventType::ScrollWheel, locationInWindow, modifierFlags);
  event.scrollingDeltaX = deltaX;
  event.scrollingDeltaY = deltaY;
  return event;
}

void dispatchEvent(Responder& responder, const Event& event) {
  switch (event.type) {
    case EventType::LeftMouseDown: responder.mouseDown(event); break;
    case EventType::LeftMouseUp: responder.mouseUp(event); break;
    case EventType::LeftMouseDragged: responder.mouseDragged(event); break;
    case EventType::RightMouseDown: responder.rightMouseDown(event); break;
    case EventType::RightMouseUp: responder.rightMouseUp(event); break;
    case EventType::RightMouseDragged: responder.rightMouseDragged(event); break;
    case EventType::MouseMoved: responder.mouseMoved(event); break;
    case EventType::KeyDown: responder.keyDown(event); break;
    case EventType::KeyUp: responder.keyUp(event); break;
    case EventType::ScrollWheel: responder.scrollWheel(event); break;
    default: break;
  }
}

// The lower edges count as inside and the upper ones do not, so a point on the border of two
// adjoining rectangles lies in one only. For 0 to 10, 0 is in and 10 is out.
bool isPointInRect(Point p, const Rect& rect) {
  return p.x >= rect.minX() && p.x < rect.maxX() && p.y >= rect.minY() && p.y < rect.maxY();
}

void deliverEvent(View& view, const Event& event) {
  if (Window* window = view.window()) {
    window->sendEvent(event);
    return;
  }
  // Without a window the event is made current here, and it stays so until the handler has
  // returned.
  const ScopedCurrentEvent current(event);
  dispatchEvent(view, event);
}

void sendMouse(View& view, int type, Point inView, std::uint32_t modifierFlags) {
  // Converting to a null view gives window coordinates, which is what events carry.
  deliverEvent(view, mouseEvent(type, view.convertPointToView(inView, nullptr), modifierFlags));
}

void mouseDrag(View& view, Point down, const std::vector<Point>& drags,
               std::uint32_t modifierFlags) {
  sendMouse(view, EventType::LeftMouseDown, down, modifierFlags);
  for (const Point& p : drags) sendMouse(view, EventType::LeftMouseDragged, p, modifierFlags);
  // Without drags the button goes up where it went down, a plain click. Each point is converted as
  // it is sent, so a view that moves during the drag is followed.
  sendMouse(view, EventType::LeftMouseUp, drags.empty() ? down : drags.back(), modifierFlags);
}

}  // namespace platform::ui
