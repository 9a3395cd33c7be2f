// Events: the user's mouse, key and wheel input as the model receives it.
//
// One Event (application.h) carries every kind: its type (EventType), the
// modifier keys held (ModifierFlag), where the pointer was in the window's
// coordinates (y-up), the characters a key typed, its hardware key code
// and how many clicks a press makes. A window hands each event to the
// responder it is for (Window::sendEvent): a mouse event to the view under
// the pointer (drags and the release to the view that took the press), a
// key to the first responder; each Responder handler passes what it does
// not handle on to the next responder.
//
//   window.sendEvent(mouseEvent(EventType::LeftMouseDown, Point{40, 20}));
//   window.sendEvent(keyEvent(EventType::KeyDown, FunctionKey::DownArrow, KeyCode::DownArrow));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

class Responder;
class View;

// The characters of keys that type no text (the platform's private-use
// code points) and of the control keys.
namespace FunctionKey {
inline constexpr char32_t UpArrow = 0xF700;
inline constexpr char32_t DownArrow = 0xF701;
inline constexpr char32_t LeftArrow = 0xF702;
inline constexpr char32_t RightArrow = 0xF703;
inline constexpr char32_t ForwardDelete = 0xF728;  // the Delete key
inline constexpr char32_t Backspace = 127;         // delete backwards
inline constexpr char32_t Tab = 0x09;
inline constexpr char32_t Backtab = 0x19;  // Shift-Tab
inline constexpr char32_t Return = 0x0D;
inline constexpr char32_t Enter = 0x03;
inline constexpr char32_t Escape = 0x1B;
}  // namespace FunctionKey

// Hardware key codes of the keys the model tells apart by code.
namespace KeyCode {
inline constexpr unsigned short Return = 36;
inline constexpr unsigned short Tab = 48;
inline constexpr unsigned short Backspace = 51;
inline constexpr unsigned short Escape = 53;
inline constexpr unsigned short Enter = 76;
inline constexpr unsigned short ForwardDelete = 117;
inline constexpr unsigned short LeftArrow = 123;
inline constexpr unsigned short RightArrow = 124;
inline constexpr unsigned short DownArrow = 125;
inline constexpr unsigned short UpArrow = 126;
}  // namespace KeyCode

// How a text field's editing ended: the value of "NSTextMovement" in the
// end-of-editing notification's user info.
namespace TextMovement {
inline constexpr int Other = 0;
inline constexpr int Return = 16;
inline constexpr int Tab = 17;
inline constexpr int Backtab = 18;
}  // namespace TextMovement

bool isMouseEventType(int type);
bool isKeyEventType(int type);

// The UTF-8 text of one character.
std::string utf8Character(char32_t character);
// The first character of UTF-8 text (0 when empty or broken).
char32_t firstCharacter(std::string_view text);

// A mouse or wheel event at a point of the window; clickCount 1 for a
// press and its release.
Event mouseEvent(int type, Point locationInWindow, std::uint32_t modifierFlags = 0,
                 long clickCount = 1);
// A key event typing one character (the same ignoring modifiers).
Event keyEvent(int type, char32_t character, unsigned short keyCode = 0,
               std::uint32_t modifierFlags = 0);
// A wheel turn at a point of the window; positive deltaY scrolls up.
Event wheelEvent(Point locationInWindow, double deltaX, double deltaY,
                 std::uint32_t modifierFlags = 0);

// Calls responder's handler for the event's type (mouseDown for type 1,
// keyDown for 10, ...); events of other types are dropped.
void dispatchEvent(Responder& responder, const Event& event);

// Whether p lies in rect: a point on its lower edges is inside, one on its
// upper edges outside.
bool isPointInRect(Point p, const Rect& rect);

// Hands an event to view's window (Window::sendEvent), or, for a view in
// no window, straight to view's handler.
void deliverEvent(View& view, const Event& event);
// A mouse event of type at a point of view's own coordinates, delivered.
void sendMouse(View& view, int type, Point inView, std::uint32_t modifierFlags = 0);
// A press at `down`, drags through `drags`, the release at the last point
// (all in view's coordinates), delivered with the modifiers.
void mouseDrag(View& view, Point down, const std::vector<Point>& drags,
               std::uint32_t modifierFlags = 0);

}  // namespace platform::ui
