// The layout window's toolbar table (ZEPFLToolBarItem.h).
#include "pagearranger/windows/ZEPFLToolBarItem.h"

#include "platform/ui/toolbar.h"

namespace pagearranger::windows {

// Gives the identifier's position in the kinds table. The first kind gives 0, which still counts
// as found; test the optional, not the number.
std::optional<std::size_t> toolbarItemIndex(std::string_view identifier) {
  for (std::size_t i = 0; i < kToolbarItemKinds.size(); ++i)
    if (identifier == kToolbarItemKinds[i].identifier) return i;
  return std::nullopt;
}

// Written out by hand, so an identifier renamed in the kinds table has to be renamed here too.
std::vector<std::string> defaultToolbarItemIdentifiers() {
  return {"TBZoomInItem", "TBZoomOutItem", "TBZoomItem", "TBUndoItem", "TBRedoItem",
          "TBCutItem",    "TBCopyItem",    "TBPasteItem", "TBAutoLayoutItem", "TBHelpItem"};
}

// The kinds keep the table's order, and the platform's two spaces follow.
std::vector<std::string> allowedToolbarItemIdentifiers() {
  std::vector<std::string> identifiers;
  for (const ToolbarItemKind& kind : kToolbarItemKinds) identifiers.emplace_back(kind.identifier);
  identifiers.emplace_back(platform::ui::kToolbarSpaceItemIdentifier);
  identifiers.emplace_back(platform::ui::kToolbarFlexibleSpaceItemIdentifier);
  return identifiers;
}

}  // namespace pagearranger::windows
