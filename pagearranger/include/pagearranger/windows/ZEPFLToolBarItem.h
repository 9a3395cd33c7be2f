// The layout window's toolbar: its 21 item kinds (identifier, label key,
// image and action, in the order the customisation palette shows them) and
// the item class (ZEPFLToolBarItem), whose zoom item validates the combo box
// it shows by the target of the box's action.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagekit/view_toolbar_item.h"

namespace pagearranger::windows {

inline constexpr const char* kLayoutToolbarIdentifier = "LayoutToolbar";
inline constexpr const char* kZoomItemIdentifier = "TBZoomItem";

struct ToolbarItemKind {
  const char* identifier;
  const char* labelKey;
  const char* image;   // empty for the zoom item, which shows the zoom box
  const char* action;  // empty for the zoom item
};

inline constexpr std::array<ToolbarItemKind, 21> kToolbarItemKinds{{
    {"TBZoomInItem", "TB_TXT_ZOOM_IN", "TB_ZoomPlus", "zoomIn:"},
    {"TBZoomOutItem", "TB_TXT_ZOOM_OUT", "TB_ZoomMinus", "zoomOut:"},
    {kZoomItemIdentifier, "TB_TXT_ZOOM", "", ""},
    {"TBZoomAllItem", "TB_TXT_ZOOM_ALL", "TB_ZoomWhole", "zoomPageAll:"},
    {"TBZoomWideItem", "TB_TXT_ZOOM_WIDE", "TB_ZoomRoll", "zoomMatchFormWidth:"},
    {"TBUndoItem", "TB_TXT_UNDO", "TB_Undo", "undoObject:"},
    {"TBRedoItem", "TB_TXT_REDO", "TB_Redo", "redoObject:"},
    {"TBCutItem", "TB_TXT_CUT", "TB_Cut", "cut:"},
    {"TBCopyItem", "TB_TXT_COPY", "TB_Copy", "copy:"},
    {"TBPasteItem", "TB_TXT_PASTE", "TB_Paste", "paste:"},
    {"TBDeleteItem", "TB_TXT_DELETE", "TB_Delete", "delete:"},
    {"TBAlignTopItem", "TB_TXT_ALIGN_TOP", "TB_AlignTop", "alignObjectToTop:"},
    {"TBAlignMiddleItem", "TB_TXT_ALIGN_MIDDLE", "TB_AlignMiddle", "alignObjectToMiddle:"},
    {"TBAlignBottomItem", "TB_TXT_ALIGN_BOTTOM", "TB_AlignBottom", "alignObjectToBottom:"},
    {"TBAlignLeftItem", "TB_TXT_ALIGN_LEFT", "TB_AlignLeft", "alignObjectToLeft:"},
    {"TBAlignCenterItem", "TB_TXT_ALIGN_CENTER", "TB_AlignCenter", "alignObjectToCenter:"},
    {"TBAlignRightItem", "TB_TXT_ALIGN_RIGHT", "TB_AlignRight", "alignObjectToRight:"},
    {"TBAutoLayoutItem", "TB_TXT_AUTO_LAYOUT", "TB_AutoLayout", "autoLayout:"},
    {"TBRotateLeftItem", "TB_TXT_ROTATE_LEFT", "TB_Rotate270", "rotateLeft:"},
    {"TBRotateRightItem", "TB_TXT_ROTATE_RIGHT", "TB_Rotate90", "rotateRight:"},
    {"TBHelpItem", "TB_TXT_HELP", "TB_Help", "zepFLShowHelp:"},
}};

// The index of an identifier in the table (exact comparison), if any.
std::optional<std::size_t> toolbarItemIndex(std::string_view identifier);

// The items a new toolbar shows.
std::vector<std::string> defaultToolbarItemIdentifiers();
// The 21 identifiers in table order, then the space and flexible space.
std::vector<std::string> allowedToolbarItemIdentifiers();

class ZEPFLToolBarItem : public pagekit::ZEPPVViewToolbarItem {
 public:
  using ZEPPVViewToolbarItem::ZEPPVViewToolbarItem;
  std::string className() const override { return "ZEPFLToolBarItem"; }
  // Each control in the item's view takes the enabling the target of its
  // action gives (the document of its window when no responder has it; no
  // such document: disabled).
  void customValidate() { viewItemValidate(); }
};

}  // namespace pagearranger::windows
