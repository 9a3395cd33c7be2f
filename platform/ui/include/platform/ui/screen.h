// The screen windows are placed on, in the y-up screen coordinates of
// window frames (origin at the bottom left). Headless, the main screen is
// 1920 × 1080 with the top 25 points kept for the menu bar; a renderer sets
// the real one (Screen::setMain).
#pragma once

#include "platform/ui/geometry.h"

namespace platform::ui {

class Screen {
 public:
  static const Screen& main();
  // The renderer's screen, or a test's.
  static void setMain(Rect frame, Rect visibleFrame);
  // Back to the headless screen.
  static void reset();

  Rect frame() const { return frame_; }
  // The frame less the menu bar and docks: where windows go.
  Rect visibleFrame() const { return visibleFrame_; }

 private:
  Rect frame_{Point{0, 0}, Size{1920, 1080}};
  Rect visibleFrame_{Point{0, 0}, Size{1920, 1055}};
};

}  // namespace platform::ui
