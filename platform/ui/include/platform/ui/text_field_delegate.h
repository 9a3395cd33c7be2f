// What a text field's delegate hears of the user's editing: the first
// edit, every edit, and the end, with how it ended ("NSTextMovement":
// TextMovement::Return 16, Tab 17, Backtab 18, Other 0). The field posts
// each on the default notification centre with itself as sender, and its
// delegate hears what is posted so (also an end a field posts itself).
#pragma once

#include "platform/core/value.h"

namespace platform::ui {

class TextField;

inline constexpr const char* kControlTextDidBeginEditingNotification =
    "NSControlTextDidBeginEditingNotification";
inline constexpr const char* kControlTextDidChangeNotification = "NSControlTextDidChangeNotification";
inline constexpr const char* kControlTextDidEndEditingNotification =
    "NSControlTextDidEndEditingNotification";
// The user-info key of the end's text movement.
inline constexpr const char* kTextMovementKey = "NSTextMovement";

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual void controlTextDidBeginEditing(TextField&) {}
  virtual void controlTextDidChange(TextField&) {}
  // Editing is about to end; false keeps it going (the field keeps the focus).
  virtual bool controlTextShouldEndEditing(TextField&) { return true; }
  // userInfo holds kTextMovementKey.
  virtual void controlTextDidEndEditing(TextField&, const platform::Dictionary& /*userInfo*/) {}
};

}  // namespace platform::ui
