/*
 * Masks a field's text with bullets and refuses validation of copy and cut, leaving every other
 * item to EditedTextField.
 */
#include "platform/ui/secure_text_field.h"

namespace platform::ui {

std::string SecureTextField::maskedText() const {
  std::string masked;
  // Continuation bytes are skipped: "é" is two bytes but one bullet.
  for (unsigned char c : stringValue())
    if ((c & 0xC0) != 0x80) masked += "\u2022";  // one per UTF-8 character
  return masked;
}

bool SecureTextField::validateUserInterfaceItem(const UserInterfaceItem& item) {
  if (item.action == "copy:" || item.action == "cut:") return false;
  return EditedTextField::validateUserInterfaceItem(item);
}

}  // namespace platform::ui
