// What programs that show the widget model check of the window system: is
// there a display at all, and has it shown a window yet (before its
// picture is taken).
#pragma once

#include <QWidget>
#include <chrono>

namespace platform::uiqt {

// True when a display ($DISPLAY, $WAYLAND_DISPLAY) or an explicitly chosen
// Qt platform ($QT_QPA_PLATFORM) is there.
bool hasDisplay();

// Runs Qt's events until the window system shows window (its first frame
// exposed), at most `limit`; false when it did not.
bool waitUntilExposed(QWidget& window,
                      std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace platform::uiqt
