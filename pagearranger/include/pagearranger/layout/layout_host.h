// What the layout's objects ask of the document that owns them: its undo
// manager, redraw requests and the display settings of the placed pages.
// The layout document answers; the model's tests use a small stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pagearranger/proof_image.h"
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
  // The colour settings the page previews are rendered with; none: no
  // preview is rendered (the page shows white).
  virtual std::unique_ptr<ZEPFLProofImage> imageProperty() const { return nullptr; }
  // "YES": previews keep their rendering at a fixed resolution; other
  // texts: they follow the zoom. None answers as "YES".
  virtual std::optional<std::string> isKeepImageStr() const { return std::nullopt; }
};

}  // namespace pagearranger
