// Pointer cursors and the rectangles of a view that show them.
//
// A view names the cursor over parts of itself in resetCursorRects
// (addCursorRect); the window asks it again after
// invalidateCursorRectsForView. Window::cursorAt answers the cursor for a
// point, which a renderer shows as the pointer moves.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace platform::ui {

class Image;

class Cursor {
 public:
  // A cursor drawn by image, whose hot spot (the point that points, from
  // the image's top-left corner, y down) is hotSpot.
  Cursor(std::shared_ptr<Image> image, Point hotSpot)
      : image_(std::move(image)), hotSpot_(hotSpot) {}

  // The system's cursors: no image, a name the renderer maps to its own.
  static std::shared_ptr<Cursor> arrowCursor();
  static std::shared_ptr<Cursor> IBeamCursor();
  static std::shared_ptr<Cursor> crosshairCursor();
  static std::shared_ptr<Cursor> pointingHandCursor();
  static std::shared_ptr<Cursor> openHandCursor();
  static std::shared_ptr<Cursor> closedHandCursor();
  static std::shared_ptr<Cursor> resizeLeftRightCursor();
  static std::shared_ptr<Cursor> resizeUpDownCursor();

  const std::shared_ptr<Image>& image() const { return image_; }
  Point hotSpot() const { return hotSpot_; }
  // "arrow", "IBeam", "crosshair", "pointingHand", "openHand", "closedHand",
  // "resizeLeftRight", "resizeUpDown"; empty for a cursor from an image.
  const std::string& systemName() const { return systemName_; }

 private:
  static std::shared_ptr<Cursor> system(const char* name);
  std::shared_ptr<Image> image_;
  Point hotSpot_;
  std::string systemName_;
};

// A rectangle of a view (its own coordinates) and the cursor over it.
struct CursorRect {
  Rect rect;
  std::shared_ptr<Cursor> cursor;
};

}  // namespace platform::ui
