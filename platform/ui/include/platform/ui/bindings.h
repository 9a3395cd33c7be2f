// Bindings: a control's value tied to a property both ways. The control
// shows the property's value from the start and whenever it changes; the
// user's act on the control (a click on a check box, Return in a text field,
// an arrow of a stepper) first sets the property and then sends the
// control's action as before.
//
//   checkBox->setTarget(controller);                      // target and selector first
//   Observation keep = bind(*checkBox, controller->purge); // then the binding
//
// Binding replaces the control's action function (its target and selector
// stay and still receive the action), so bind after wiring the action. The
// answered Observation keeps the property-to-control direction alive; the
// control's direction does nothing once the property has ended.
#pragma once

#include <cstdint>

#include "platform/ui/button.h"
#include "platform/ui/property.h"
#include "platform/ui/stepper.h"
#include "platform/ui/text_field.h"

namespace platform::ui {

// A check box: state 1 is true.
[[nodiscard]] Observation bind(Button& checkBox, Property<bool>& property);
// A text field showing an integer: the text's integer value (0 for text
// that is no number) when editing ends.
[[nodiscard]] Observation bind(TextField& field, Property<std::int32_t>& property);
// A stepper: its value (kept within its bounds) as an integer.
[[nodiscard]] Observation bind(Stepper& stepper, Property<std::int32_t>& property);

}  // namespace platform::ui
