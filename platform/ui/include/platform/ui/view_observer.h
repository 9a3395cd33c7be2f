// Observing the widget model: every change the model makes to a view, a
// control's state, a menu item or a modal run is reported to the observers
// as (object, kind of change), so a renderer can follow the model without
// polling.
//
//   class Renderer : public ViewObserver {
//     void changed(const Object& object, Change change) override;
//   };
//   ViewObserver::add(&renderer);   // ... ViewObserver::remove(&renderer)
//
// Observers are not owned and are called on the main thread, in the order
// they were added; with none, a change costs one test.
#pragma once

#include <string_view>

namespace platform::ui {

class Object;

// What changed. A renderer decides per kind what to redo (a switch without
// a default, so that a new kind is a compile error until every renderer has
// decided). Each kind has the model's own name (changeName), which dumps and
// tests print.
enum class Change {
  // The tree and the geometry of views.
  Subviews,         // "subviews": a subview added or removed
  Frame,            // "frame" (of a view or a window)
  Bounds,           // "bounds": scrolled or zoomed
  Hidden,           // "hidden" (of a view or a menu item)
  LayoutDirection,  // "layoutDirection"
  // What a view shows.
  NeedsDisplay,     // "needsDisplay": marked for drawing
  Title,            // "title"
  TitlePosition,    // "titlePosition"
  Image,            // "image"
  String,           // "string": a text view's text
  StringValue,      // "stringValue": a control's text
  DoubleValue,      // "doubleValue"
  Value,            // "value": a scroller's position
  State,            // "state": a button's or menu item's tick
  TextColor,        // "textColor"
  BackgroundColor,  // "backgroundColor"
  DrawsBackground,  // "drawsBackground"
  BoxType,          // "boxType"
  Transparent,      // "transparent"
  Animating,        // "animating": a progress indicator started or stopped
  ToolTip,          // "toolTip"
  RulersVisible,    // "rulersVisible"
  // What a control allows.
  Enabled,              // "enabled" (of a control, a menu or toolbar item)
  Editable,             // "editable"
  AllowedInputSources,  // "allowedInputSources"
  MinValue,             // "minValue"
  MaxValue,             // "maxValue"
  Increment,            // "increment"
  ValueWraps,           // "valueWraps"
  Vertical,             // "vertical": a slider's orientation
  // A control's cells.
  Cell,          // "cell": any visible change of a control's cell or a matrix's cells
  CellFrames,    // "cellFrames"
  SelectedCell,  // "selectedCell"
  // Items, choices and tables.
  Items,            // "items": a menu's, combo box's or toolbar's items
  SelectedItem,     // "selectedItem"
  Selection,        // "selection": a table's or combo box's
  Submenu,          // "submenu"
  Label,            // "label": a toolbar item's
  DisplayMode,      // "displayMode": a toolbar's
  Customizing,      // "customizing": a toolbar's customization sheet
  Columns,          // "columns"
  Rows,             // "rows"
  SortDescriptors,  // "sortDescriptors"
  AlternatingRows,  // "alternatingRows"
  // Windows.
  Visible,          // "visible" (of a window or a toolbar)
  Key,              // "key": made the key window
  Miniaturized,     // "miniaturized"
  Resizable,        // "resizable"
  Level,            // "level"
  Toolbar,          // "toolbar": a toolbar set
  AttachedSheet,    // "attachedSheet"
  DefaultButton,    // "defaultButton"
  FirstResponder,   // "firstResponder"
  ModalCode,        // "modalCode": a modal run got its code
  // Events.
  CursorRects,   // "cursorRects"
  ToolTipRects,  // "toolTipRects"
};

// The model's name of a kind of change ("frame", "subviews").
std::string_view changeName(Change change);

class ViewObserver {
 public:
  virtual ~ViewObserver() = default;
  virtual void changed(const Object& object, Change change) = 0;

  static void add(ViewObserver* observer);
  static void remove(ViewObserver* observer);
  // Tells every observer; called by the model's setters.
  static void notify(const Object& object, Change change);
};

}  // namespace platform::ui
