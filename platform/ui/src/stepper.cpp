// Steppers and edited number fields.
#include "platform/ui/stepper.h"

#include <algorithm>

namespace platform::ui {

void Stepper::setIntegerValue(long value) {
  value_ = std::clamp(static_cast<double>(value), min_, max_);
  setStringValue(std::to_string(static_cast<long>(value_)));
}

void Stepper::setDoubleValue(double value) {
  value_ = std::clamp(value, min_, max_);
  setStringValue(std::to_string(value_));
}

bool Stepper::step(double delta) {
  if (!isEnabled() || isHidden()) return false;
  value_ = std::clamp(value_ + delta, min_, max_);
  setStringValue(std::to_string(static_cast<long>(value_)));
  sendAction(this);
  return true;
}

bool EditedTextField::typeReplacing(std::string_view text) {
  if (!isEditable() || !isEnabled()) return false;
  setStringValue("");
  bool allAccepted = true;
  for (std::size_t i = 0; i < text.size();) {
    // One keystroke: one UTF-8 character.
    std::size_t length = 1;
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
      ++length;
    if (!insertText(text.substr(i, length))) allAccepted = false;
    i += length;
  }
  return allAccepted;
}

bool EditedTextField::insertText(std::string_view text) {
  if (!TextField::insertText(text)) return false;
  if (delegate_ != nullptr) delegate_->controlTextDidChange(*this, stringValue());
  return true;
}

bool EditedTextField::endEditing() {
  return delegate_ == nullptr || delegate_->controlTextShouldEndEditing(*this);
}

}  // namespace platform::ui
