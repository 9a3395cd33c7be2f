// The observers of the widget model.
#include "platform/ui/view_observer.h"

#include <algorithm>
#include <vector>

namespace platform::ui {
namespace {

// Keeps a single list of observers for the whole program and tells them when an object of the
// widget model changes. Code that changes an object calls notify with the object and the kind of
// change; each registered observer then gets changed() with both. The list holds plain pointers
// and owns nothing, so an observer has to be removed before it is destroyed. changeName turns a
// kind of change into fixed text.
std::vector<ViewObserver*>& observers() {
  static std::vector<ViewObserver*> list;
  return list;
}

}  // namespace

void ViewObserver::add(ViewObserver* observer) {
  auto& list = observers();
  // Null and repeated registrations are ignored, so an observer hears of a change once however
  // often it was added, and a single remove undoes all its adds.
  if (observer != nullptr && std::find(list.begin(), list.end(), observer) == list.end())
    list.push_back(observer);
}

// Removing an observer that was never added changes nothing.
void ViewObserver::remove(ViewObserver* observer) { std::erase(observers(), observer); }

void ViewObserver::notify(const Object& object, Change change) {
  // Spares the copy below when nobody listens.
  if (observers().empty()) return;
  // A copy: an observer may remove itself (or another) while being told.
  const auto list = observers();
  // The loop walks the copy: an observer added during the round is first told of the next change,
  // while one removed during it may still be called and must stay alive until the round ends.
  for (ViewObserver* observer : list) observer->changed(object, change);
}

// The views point at string literals, so callers may keep them without copying.
std::string_view changeName(Change change) {
  switch (change) {
    case Change::Subviews: return "subviews";
    case Change::Frame: return "frame";
    case Change::Bounds: return "bounds";
    case Change::Hidden: return "hidden";
    case Change::LayoutDirection: return "layoutDirection";
    case Change::NeedsDisplay: return "needsDisplay";
    case Change::Title: return "title";
    case Change::TitlePosition: return "titlePosition";
    case Change::Image: return "image";
    case Change::String: return "string";
    case Change::StringValue: return "stringValue";
    case Change::DoubleValue: return "doubleValue";
    case Change::Value: return "value";
    case Change::State: return "state";
    case Change::TextColor: return "textColor";
    case Change::BackgroundColor: return "backgroundColor";
    case Change::DrawsBackground: return "drawsBackground";
    case Change::BoxType: return "boxType";
    case Change::Transparent: return "transparent";
    case Change::Animating: return "animating";
    case Change::ToolTip: return "toolTip";
    case Change::RulersVisible: return "rulersVisible";
    case Change::Enabled: return "enabled";
    case Change::Editable: return "editable";
    case Change::AllowedInputSources: return "allowedInputSources";
    case Change::MinValue: return "minValue";
    case Change::MaxValue: return "maxValue";
    case Change::Increment: return "increment";
    case Change::ValueWraps: return "valueWraps";
    case Change::Vertical: return "vertical";
    case Change::Cell: return "cell";
    case Change::CellFrames: return "cellFrames";
    case Change::SelectedCell: return "selectedCell";
    case Change::Items: return "items";
    case Change::SelectedItem: return "selectedItem";
    case Change::Selection: return "selection";
    case Change::Submenu: return "submenu";
    case Change::Label: return "label";
    case Change::DisplayMode: return "displayMode";
    case Change::Customizing: return "customizing";
    case Change::Columns: return "columns";
    case Change::Rows: return "rows";
    case Change::SortDescriptors: return "sortDescriptors";
    case Change::AlternatingRows: return "alternatingRows";
    case Change::Visible: return "visible";
    case Change::Key: return "key";
    case Change::Miniaturized: return "miniaturized";
    case Change::Resizable: return "resizable";
    case Change::Level: return "level";
    case Change::Toolbar: return "toolbar";
    case Change::AttachedSheet: return "attachedSheet";
    case Change::DefaultButton: return "defaultButton";
    case Change::FirstResponder: return "firstResponder";
    case Change::ModalCode: return "modalCode";
    case Change::CursorRects: return "cursorRects";
    case Change::ToolTipRects: return "toolTipRects";
  }
  // Reached only by a value that matches no case; with no default label, a compiler can warn about
  // an enumerator left out above.
  return "";
}

}  // namespace platform::ui
