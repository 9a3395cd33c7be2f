// A plain document view for the layout window: the layout pages one below
// the other on the shared page container, each white with its placed pages
// outlined. It stands where the editing view goes (layout_window.h's base
// view factory) until that view is swapped in.
#pragma once

#include <memory>
#include <string>

#include "pagearranger/windows/ZEPFLWindowController.h"
#include "proofsheet/window/page_container.h"

namespace pagearranger::windows {

// The placed pages' fill (their outline is the preview's frame line).
inline constexpr platform::ui::RGBAColour kPlacedPageFill{0.85, 0.88, 0.95, 1};

class PlainLayoutView : public proofsheet::ZEPPVBaseView, public LayoutBaseViewHooks {
 public:
  using ZEPPVBaseView::ZEPPVBaseView;
  std::string className() const override { return "PlainLayoutView"; }
  // The document's layout pages become the container's pages.
  void setParmWithDocument(ZEPFLLayoutDocument& document) override;
  void reloadData() override { ZEPPVBaseView::reloadData(); }
  std::int64_t handleOperationState() const override { return kNoHandleOperation; }
};

}  // namespace pagearranger::windows
