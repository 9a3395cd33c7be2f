// The system's cursors and the views' cursor and tool-tip rectangles.
#include "platform/ui/cursor.h"

#include <algorithm>
#include <map>

#include "platform/ui/key_view_loop.h"
#include "platform/ui/view.h"

namespace platform::ui {

// One shared cursor per system name.
std::shared_ptr<Cursor> Cursor::system(const char* name) {
  // Built on first use and kept until the program ends, so repeated calls with one name return the
  // same object and cursors can be compared by pointer.
  static std::map<std::string, std::shared_ptr<Cursor>, std::less<>> cursors;
  // Inserts an empty entry for a new name; the reference lets the code below fill it in place
  // without a second lookup.
  auto& cursor = cursors[name];
  if (cursor == nullptr) {
    cursor = std::make_shared<Cursor>(nullptr, Point{});
    cursor->systemName_ = name;
  }
  return cursor;
}

std::shared_ptr<Cursor> Cursor::arrowCursor() { return system("arrow"); }
std::shared_ptr<Cursor> Cursor::IBeamCursor() { return system("IBeam"); }
std::shared_ptr<Cursor> Cursor::crosshairCursor() { return system("crosshair"); }
std::shared_ptr<Cursor> Cursor::pointingHandCursor() { return system("pointingHand"); }
std::shared_ptr<Cursor> Cursor::openHandCursor() { return system("openHand"); }
std::shared_ptr<Cursor> Cursor::closedHandCursor() { return system("closedHand"); }
std::shared_ptr<Cursor> Cursor::resizeLeftRightCursor() { return system("resizeLeftRight"); }
std::shared_ptr<Cursor> Cursor::resizeUpDownCursor() { return system("resizeUpDown"); }

// --- View: focus, cursor and tool-tip rectangles ---------------------------------

bool View::acceptsFirstResponder() const { return acceptsKeyFocus(*this); }

void View::addCursorRect(Rect rect, std::shared_ptr<Cursor> cursor) {
  // A null cursor is ignored, so the stored rectangles always have one when they come through
  // here.
  if (cursor == nullptr) return;
  cursorRects_.push_back(CursorRect{rect, std::move(cursor)});
  ViewObserver::notify(*this, Change::CursorRects);
}

void View::discardCursorRects() {
  // Observers hear nothing if there was nothing to discard.
  if (cursorRects_.empty()) return;
  cursorRects_.clear();
  ViewObserver::notify(*this, Change::CursorRects);
}

// The rectangles are rebuilt on demand: once marked invalid, the next call discards the old ones
// and lets resetCursorRects add new ones.
const std::vector<CursorRect>& View::cursorRects() {
  if (!cursorRectsValid_) {
    // Set before the rebuild, so an observer or resetCursorRects that asks for the list meanwhile
    // gets it as it stands instead of starting the rebuild again.
    cursorRectsValid_ = true;
    discardCursorRects();
    resetCursorRects();
  }
  return cursorRects_;
}

long View::addToolTipRect(Rect rect, ToolTipOwner* owner, platform::Value userData) {
  // Tags come from a counter that removal doesn't turn back, so an old tag doesn't come to mean a
  // newer rectangle.
  const long tag = nextToolTipTag_++;
  toolTipRects_.push_back(ToolTipRect{tag, rect, owner, std::move(userData)});
  ViewObserver::notify(*this, Change::ToolTipRects);
  return tag;
}

void View::removeToolTip(long tag) {
  // An unknown tag removes nothing, though observers are still told.
  std::erase_if(toolTipRects_, [tag](const ToolTipRect& r) { return r.tag == tag; });
  ViewObserver::notify(*this, Change::ToolTipRects);
}

void View::removeAllToolTips() {
  toolTipRects_.clear();
  ViewObserver::notify(*this, Change::ToolTipRects);
}

}  // namespace platform::ui
