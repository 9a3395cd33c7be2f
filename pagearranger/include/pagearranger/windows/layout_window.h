// The layout window as code: the nibs "ZEPFLDocument" and "ZEPFLDocument2"
// (the one for systems before 10.12; both lay the window out alike) and the
// zoom dialog's "zoom", and the making of a layout document's window.
//
// The window holds a ZEPCMNScrollView filling it, whose document view is
// the layout's base view; the toolbar's zoom item shows a view of its own
// holding the zoom box, which sends "showZoom:" to no target. The base view
// comes from a factory: the plain layout view unless another is set (the
// editing view, which answers LayoutBaseViewHooks).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pagearranger/windows/ZEPFLWindowController.h"

namespace pagearranger::windows {

inline constexpr platform::ui::Size kLayoutWindowSize{960, 720};
inline constexpr platform::ui::Size kZoomItemSize{90, 26};

using LayoutBaseViewFactory = std::function<std::shared_ptr<proofsheet::ZEPCOMBaseView>()>;
// Null: the plain layout view.
void setLayoutBaseViewFactory(LayoutBaseViewFactory factory);

// Registers the three nibs in the table; once per table.
void registerLayoutWindowNibs(const std::string& table);

// The document's window: its nib (by the document's windowNibName) loaded
// from the application's nib table, the controller made the document's
// window controller, the document's commands put on the responder chain.
// Call before the document's set-up (makeWindowControllers).
std::shared_ptr<ZEPFLLayoutWindowController> makeLayoutWindow(ZEPFLLayoutDocument& document);

}  // namespace pagearranger::windows
