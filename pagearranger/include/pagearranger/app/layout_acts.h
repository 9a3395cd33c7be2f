// The program's view of its layout document for tests and scripts, until
// the layout window comes: the acts a user would do in the window (picking
// placed pages, the edit menu's commands, the arrangement, alignment,
// rotation and moving by arrow steps), given as text, and the layout as
// text or JSON.
//
// Placed pages are numbered from 1 in layout order: layout page by layout
// page, back to front within one. That number picks a page and names it in
// the dump.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "platform/core/value.h"

namespace pagearranger {

// One act: its words, e.g. {"align", "top"} or {"move", "10", "-5"}.
using LayoutAct = std::vector<std::string>;

// The words of an act given as one text ("pick 1 3"); nullopt, with the
// reason in *error, when it is no act the program knows.
std::optional<LayoutAct> parseLayoutAct(const std::string& text, std::string* error);

// Runs the act on the document as one user act (one undo group). Picking a
// number that names no placed page selects nothing for it.
void runLayoutAct(ZEPFLLayoutDocument& document, const LayoutAct& act);

// The placed pages in layout order, each with the index of its layout page.
struct PlacedPage {
  PageRef page;
  std::size_t layoutPage;
};
std::vector<PlacedPage> placedPagesInLayoutOrder(ZEPFLLayoutData& layout);

// The layout: the sheet (paper name, size, margins), the layout pages, each
// placed page's draw rectangle and rotation code, the selection (placed
// page numbers) and the grid. Lengths in points to 0.01.
platform::Value layoutDumpValue(ZEPFLLayoutDocument& document);
std::string layoutDumpText(ZEPFLLayoutDocument& document);

}  // namespace pagearranger
