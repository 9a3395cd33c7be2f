// What the layout's objects ask of the document that owns them: its undo
// manager, redraw requests and the display settings of the placed pages.
// The layout document answers; the model's tests use a small stand-in.
#pragma once

#include <cstdint>

#include "platform/ui/undo_manager.h"

namespace pagearranger {

class LayoutHost {
 public:
  virtual ~LayoutHost() = default;
  virtual platform::ui::UndoManager& undoManager() = 0;
  // The views redraw what they show.
  virtual void updateView() = 0;
  // The views are rebuilt (the sheet size or the number of layout pages
  // may have changed).
  virtual void reloadView() = 0;
  // -1 when placed pages are drawn without a frame, else the frame style
  // (0 solid, 1 dotted, 2 dashed).
  virtual std::int64_t frameType() const { return -1; }
};

}  // namespace pagearranger
