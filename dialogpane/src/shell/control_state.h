// Small helpers of the panels' enabling and choice comparisons.
#pragma once

#include "platform/ui/control.h"
#include "printmodel/number.h"

namespace dialogpane {

// A control the nib lacks (null) is left alone.
inline void setEnabledIfPresent(platform::ui::Control* control, bool enabled) {
  if (control != nullptr) control->setEnabled(enabled);
}

// Whether two choices are the same number (as 16-bit numbers); an unset
// value is never the same as anything.
inline bool isSameChoice(const platform::Value& a, const platform::Value& b) {
  return !a.isNull() && !b.isNull() && printmodel::shortValue(a) == printmodel::shortValue(b);
}

}  // namespace dialogpane
