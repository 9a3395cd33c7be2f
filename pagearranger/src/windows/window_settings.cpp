// The layout window's stored frame and ruler visibility (window_settings.h).
#include "pagearranger/windows/window_settings.h"

#include <cmath>

namespace pagearranger::windows {

using platform::ui::Rect;

// All four entries must be finite numbers. One that is missing or unfit refuses the whole frame,
// so no half-read rectangle gets out.
std::optional<Rect> storedWindowFrame(const platform::Value& stored) {
  const platform::Dictionary* entries = stored.asDictionary();
  if (entries == nullptr) return std::nullopt;
  double values[4] = {};
  const char* const keys[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    const platform::Value* entry = entries->find(keys[i]);
    if (entry == nullptr || !entry->isNumber()) return std::nullopt;
    values[i] = entry->doubleValue();
    if (!std::isfinite(values[i])) return std::nullopt;
  }
  return platform::ui::makeRect(values[0], values[1], values[2], values[3]);
}

platform::Dictionary windowFrameValue(const Rect& frame) {
  return {{"width", platform::Value(static_cast<float>(frame.width()))},
          {"height", platform::Value(static_cast<float>(frame.height()))},
          {"x", platform::Value(static_cast<float>(frame.minX()))},
          {"y", platform::Value(static_cast<float>(frame.minY()))}};
}

// Anything stored that is not a bool, nothing included, counts as shown.
bool storedRulerVisible(const platform::Value& stored) {
  return stored.isBool() ? stored.boolValue() : true;
}

Rect fittedWindowFrame(const Rect& frame, const Rect& screen) {
  auto x = static_cast<float>(frame.minX());
  auto y = static_cast<float>(frame.minY());
  auto w = static_cast<float>(frame.width());
  auto h = static_cast<float>(frame.height());
  const auto sx = static_cast<float>(screen.minX());
  const auto sy = static_cast<float>(screen.minY());
  const auto sw = static_cast<float>(screen.width());
  const auto sh = static_cast<float>(screen.height());

  // The frame is moved before it is resized. On a screen from 0 to 1920, x 1800 and width 400
  // reach 280 too far, so x becomes 1520 and the width stays.
  if (x + w > sx + sw) {
    const float over = (x + w) - (sx + sw);
    if (over <= x) {
      x -= over;
    } else {
      x = 0;
      w = sw;
    }
  }
  if (x < sx) {
    const float need = sx - x;
    if (need <= (sx + sw) - (x + w)) {
      x += need;
    } else {
      x = 0;
      w = sw;
    }
  }

  bool fitted = false;
  // The same for the height. On a screen from 0 to 1055, y 900 and height 400 give y 655; y 10 and
  // height 1200 cannot be moved enough and become y 0 and height 1055.
  if (y + h > sy + sh) {
    const float over = (y + h) - (sy + sh);
    if (over <= y) {
      y -= over;
    } else {
      y = sy;
      h = sh;
      fitted = true;
    }
  }
  if (!fitted && y < sy) {
    const float need = sy - y;
    if (need <= (sy + sh) - (y + h)) {
      y += need;
    } else {
      y = sy;
      h = sh;
    }
  }
  return platform::ui::makeRect(x, y, w, h);
}

}  // namespace pagearranger::windows
