// What drawRect draws into. GraphicsContext is the interface; the draw
// list recorder is its implementation for screens (a PDF page may be
// another). The state (transform, clip, antialiasing) is saved and restored
// in a stack, as in every 2-D drawing library.
#pragma once

#include <vector>

#include "platform/ui/draw_list.h"

namespace platform::ui {

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;

  // How many device pixels one unit is high (1 headless; the device pixel
  // ratio on a screen).
  virtual double deviceScale() const = 0;

  virtual void save() = 0;
  // Back to the state of the matching save; without one, nothing changes.
  virtual void restore() = 0;
  // What is drawn next is mapped by transform, then by the current matrix.
  virtual void concatCTM(const AffineTransform& transform) = 0;
  virtual AffineTransform ctm() const = 0;
  // Narrows the clip to rect or path (in the current coordinates).
  virtual void clipToRect(Rect rect) = 0;
  virtual void clipToPath(const BezierPath& path, WindingRule rule) = 0;
  virtual void setShouldAntialias(bool antialias) = 0;

  virtual void fillRect(FillRect command) = 0;
  virtual void fillPath(FillPath command) = 0;
  virtual void strokePath(StrokePath command) = 0;
  virtual void drawImage(DrawImage command) = 0;
  virtual void drawText(DrawText command) = 0;
  virtual void drawLinearGradient(LinearGradient command) = 0;
};

// Records what is drawn as a draw list. Commands with a number that is not
// finite are dropped, as are those under a transform or clip that is not.
class DrawListRecorder : public GraphicsContext {
 public:
  explicit DrawListRecorder(double deviceScale = 1.0) : deviceScale_(deviceScale) {}

  // What follows is drawn by `view`, whose coordinates map into the list's
  // by `toList`, clipped to `clip` (the list's coordinates); the state stack
  // starts afresh.
  void beginView(const View* view, const AffineTransform& toList, Clip clip);

  double deviceScale() const override { return deviceScale_; }
  void save() override;
  void restore() override;
  void concatCTM(const AffineTransform& transform) override;
  AffineTransform ctm() const override { return state_.ctm; }
  void clipToRect(Rect rect) override;
  void clipToPath(const BezierPath& path, WindingRule rule) override;
  void setShouldAntialias(bool antialias) override { state_.antialias = antialias; }

  void fillRect(FillRect command) override { record(std::move(command)); }
  void fillPath(FillPath command) override { record(std::move(command)); }
  void strokePath(StrokePath command) override { record(std::move(command)); }
  void drawImage(DrawImage command) override { record(std::move(command)); }
  void drawText(DrawText command) override { record(std::move(command)); }
  void drawLinearGradient(LinearGradient command) override { record(std::move(command)); }

  const DrawList& drawList() const { return list_; }
  DrawList takeDrawList() { return std::move(list_); }
  // The clip of what is drawn now (null: none).
  const Clip& clip() const { return state_.clip; }

 private:
  struct State {
    AffineTransform ctm;
    Clip clip;
    bool antialias = true;
  };
  void record(DrawPrimitive primitive);
  void addClip(ClipPath path);

  double deviceScale_;
  const View* view_ = nullptr;
  State state_;
  std::vector<State> saved_;
  DrawList list_;
};

}  // namespace platform::ui
