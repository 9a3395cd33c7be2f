// Qt's input events as the model's (platform/ui/event.h), and the model's
// cursors as Qt's.
//
// Keys keep the platform's characters and codes: the arrows type
// 0xF700-0xF703 (codes 126 up, 125 down, 123 left, 124 right), Backspace
// 127 (code 51), Delete 0xF728 (117), Return "\r" (36), Enter 0x03 (76),
// Tab (48; Shift-Tab types 0x19), Escape 0x1B (53); other keys type their
// text with code 0. Modifiers map as user_events.h says.
#pragma once

#include <QCursor>
#include <QKeyEvent>

#include "platform/ui/cursor.h"
#include "platform/ui/event.h"

namespace platform::uiqt {

// A key press (KeyDown) or release (KeyUp).
ui::Event modelKeyEvent(const QKeyEvent& event);
// The key event of a Qt key with modifiers, as modelKeyEvent makes it.
ui::Event modelKeyEvent(int type, int qtKey, Qt::KeyboardModifiers modifiers,
                        const QString& text = {});

// The cursor as Qt shows it: the system's by shape, one from an image with
// its hot spot.
QCursor qtCursor(const ui::Cursor& cursor);

}  // namespace platform::uiqt
