// Custom drawing of views the widget model does not know: a CustomView's
// drawRect records what it draws into a GraphicsContext as a draw list
// (images from RGBA bitmaps, strokes, circles), which tests read and a
// renderer replays (the Qt renderer with QPainter). Its mouse input comes
// through the Responder handlers every view has (event.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace platform::ui {

// An 8-bit RGBA bitmap, rows top first, 4 bytes a pixel (R, G, B, A).
struct RGBABitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

enum class CompositingOperation : int { Copy = 1, SourceOver = 2 };

struct RGBAColour {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const RGBAColour&) const = default;
};

// The bitmap's source rectangle drawn into the destination rectangle.
struct DrawImage {
  std::shared_ptr<const RGBABitmap> bitmap;
  Rect source;
  Rect destination;
  CompositingOperation operation = CompositingOperation::SourceOver;
  double fraction = 1.0;
};
// A straight line.
struct StrokeLine {
  Point from;
  Point to;
  double width = 1;
  RGBAColour colour;
};
// A circle's outline.
struct StrokeCircle {
  Point centre;
  double radius = 0;
  double width = 1;
  RGBAColour colour;
};
using DrawCommand = std::variant<DrawImage, StrokeLine, StrokeCircle>;
using DrawList = std::vector<DrawCommand>;

// What a drawRect draws into; coordinates are the view's own.
class GraphicsContext {
 public:
  explicit GraphicsContext(double deviceScale = 1.0) : deviceScale_(deviceScale) {}
  // How many device pixels one unit is high (1 headless; the device pixel
  // ratio on a screen).
  double deviceScale() const { return deviceScale_; }

  void drawImage(DrawImage command) { list_.emplace_back(std::move(command)); }
  void strokeLine(StrokeLine command) { list_.emplace_back(command); }
  void strokeCircle(StrokeCircle command) { list_.emplace_back(command); }
  const DrawList& drawList() const { return list_; }

 private:
  double deviceScale_;
  DrawList list_;
};

class CustomView : public View {
 public:
  using View::View;
  std::string className() const override { return "CustomView"; }

  // Draws the view into context; the default draws nothing.
  virtual void drawRect(GraphicsContext& context, Rect dirty);
  // Runs drawRect over the bounds and answers what it drew; clears the
  // redisplay mark.
  DrawList display(double deviceScale = 1.0);
  // The view asks to be drawn again (a renderer repaints it).
  void setNeedsDisplay(bool needs);
  bool needsDisplay() const { return needsDisplay_; }
  // Told when the view asks to be drawn again (a renderer repaints).
  void setDisplayObserver(std::function<void()> observer) {
    displayObserver_ = std::move(observer);
  }

 private:
  bool needsDisplay_ = true;
  std::function<void()> displayObserver_;
};

}  // namespace platform::ui
