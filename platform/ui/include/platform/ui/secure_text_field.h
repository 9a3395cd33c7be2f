// A secure text field: an edited text field whose text is secret (a PIN).
// Renderers show bullets in its place, and the model's dumps never carry
// it: they give only its length.
#pragma once

#include <string>

#include "platform/ui/stepper.h"

namespace platform::ui {

class SecureTextField : public EditedTextField {
 public:
  using EditedTextField::EditedTextField;
  std::string className() const override { return "SecureTextField"; }
  // What a dump or log may show of the text: one bullet per character.
  std::string maskedText() const;
  // The secret never reaches the pasteboard: copy and cut are refused.
  bool validateUserInterfaceItem(const UserInterfaceItem& item) override;
};

}  // namespace platform::ui
