// The layout window as code: the nibs "ZEPFLDocument" and "ZEPFLDocument2"
// (the one for systems before 10.12; both lay the window out alike) and the
// zoom dialog's "zoom", and the making of a layout document's window.
//
// The window holds a ZEPCMNScrollView filling it, whose document view is
// the layout's base view; the toolbar's zoom item shows a view of its own
// holding the zoom box, which sends "showZoom:" to no target. The base view
// comes from a factory: the editing view (ZEPFLView answering
// LayoutBaseViewHooks) unless another is set.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pagearranger/windows/ZEPFLWindowController.h"

namespace pagearranger::windows {

inline constexpr platform::ui::Size kLayoutWindowSize{960, 720};
inline constexpr platform::ui::Size kZoomItemSize{90, 26};
// The editing view's identifier, by which the program's acts name it.
inline constexpr const char* kLayoutViewIdentifier = "layoutView";

using LayoutBaseViewFactory = std::function<std::shared_ptr<pagekit::ZEPCOMBaseView>()>;
// Null: the editing view.
void setLayoutBaseViewFactory(LayoutBaseViewFactory factory);

// Registers the three nibs in the table; once per table.
void registerLayoutWindowNibs(const std::string& table);

// The document's window: its nib (by the document's windowNibName) loaded
// from the application's nib table, the controller made the document's
// window controller, the document's commands put on the responder chain,
// the application's context menus and cursors handed to the base view.
// Call before the document's set-up (makeWindowControllers).
std::shared_ptr<ZEPFLLayoutWindowController> makeLayoutWindow(ZEPFLLayoutDocument& document,
                                                              ZEPFLApplicationParts parts = {});

}  // namespace pagearranger::windows
