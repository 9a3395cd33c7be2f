// Observing the widget model: every change the model makes to a view, a
// control's state, a menu item or a modal run is reported to the observers
// as (object, property), so a renderer can follow the model without polling.
//
//   class Renderer : public ViewObserver {
//     void changed(const Object& object, std::string_view property) override;
//   };
//   ViewObserver::add(&renderer);   // ... ViewObserver::remove(&renderer)
//
// Property names are the model's own ("frame", "hidden", "enabled", "title",
// "state", "stringValue", "selectedItem", "items", "subviews", "doubleValue",
// "animating", "string", "image", "toolTip", "layoutDirection",
// "modalCode", "minValue", "maxValue", "increment", "needsDisplay",
// "editable", "valueWraps", "textColor", "visible", "cellFrames", and
// "cell" for any visible change of a control's cell or a matrix's cells). Observers are not owned and are called on the
// main thread, in the order they were added; with none, a change costs one
// test.
#pragma once

#include <string_view>

namespace platform::ui {

class Object;

class ViewObserver {
 public:
  virtual ~ViewObserver() = default;
  virtual void changed(const Object& object, std::string_view property) = 0;

  static void add(ViewObserver* observer);
  static void remove(ViewObserver* observer);
  // Tells every observer; called by the model's setters.
  static void notify(const Object& object, std::string_view property);
};

}  // namespace platform::ui
