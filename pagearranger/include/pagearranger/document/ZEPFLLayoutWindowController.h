// What the layout document asks of its window controller. The layout window
// (its views, rulers and zoom) comes with the editing view; until then these
// calls do nothing, and tests count them through a subclass.
#pragma once

#include <cstdint>

namespace pagearranger {

class ZEPFLLayoutDocument;

class ZEPFLLayoutWindowController {
 public:
  virtual ~ZEPFLLayoutWindowController() = default;
  virtual void initializeFromDocument(ZEPFLLayoutDocument& /*document*/) {}
  // Redraw what the views show.
  virtual void updateView() {}
  // Rebuild the views (sheet size or layout page count changed).
  virtual void reloadView() {}
  virtual void initializeZoomRatio() {}
  virtual void setRulerUnits(std::int32_t /*unitMode*/) {}
  // Whether the user is dragging a page or a handle.
  virtual bool isHandleOperation() const { return false; }
};

}  // namespace pagearranger
