// A text field's keys, its focus and what its delegate hears of editing.
#include "platform/core/notification_center.h"
#include "platform/ui/event.h"
#include "platform/ui/text_field.h"

namespace platform::ui {

namespace {

// How the key being handled moves the focus out of a field.
int movementOfCurrentKey() {
  // Only a key-down can name a movement; focus lost through a click, or with no current event at
  // all, reports Other.
  const Event* event = Application::shared().currentEvent();
  if (event == nullptr || event->type != EventType::KeyDown) return TextMovement::Other;
  const char32_t key = firstCharacter(event->charactersIgnoringModifiers);
  if (key == FunctionKey::Backtab) return TextMovement::Backtab;
  // Shift with Tab may arrive as the Backtab character or as Tab with the Shift flag; both give
  // Backtab.
  if (key == FunctionKey::Tab)
    return (event->modifierFlags & ModifierFlag::Shift) != 0 ? TextMovement::Backtab
                                                              : TextMovement::Tab;
  if (key == FunctionKey::Return || key == FunctionKey::Enter) return TextMovement::Return;
  return TextMovement::Other;
}

// The byte where the last UTF-8 character of text starts.
std::size_t lastCharacterStart(const std::string& text) {
  // Steps back over continuation bytes (10xxxxxx) until another kind of byte is met. For "aé",
  // bytes 61 C3 A9, start goes from 3 to 2, passes A9, and stops at 1 on C3. Empty text gives 0.
  std::size_t start = text.size();
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  return start;
}

}  // namespace

bool TextField::endEditingWithMovement(int movement) {
  // The movement is held only while endEditing runs, and the earlier value is put back, so nested
  // calls do not disturb each other.
  const int before = std::exchange(endingMovement_, movement);
  const bool ended = endEditing();
  endingMovement_ = before;
  return ended;
}

void TextField::keyDown(const Event& event) {
  const char32_t key = firstCharacter(event.charactersIgnoringModifiers);
  // Keys with Command or Control held are not typing and go on to Control::keyDown, as do all keys
  // of a field that is disabled or not editable.
  const bool typing = isEditable() && isEnabled() &&
                      (event.modifierFlags & (ModifierFlag::Command | ModifierFlag::Control)) == 0;
  if (typing && (key == FunctionKey::Return || key == FunctionKey::Enter)) {
    // When the field refuses to end editing, the action is not sent.
    if (endEditingWithMovement(TextMovement::Return)) sendAction();
  } else if (typing && key == FunctionKey::Backspace) {
    const std::string& text = stringValue();
    if (text.empty()) {
      Application::shared().beep();
    } else {
      const std::size_t start = lastCharacterStart(text);
      replaceText(TextRange{start, text.size() - start}, "");
    }
  } else if (typing && key >= 0x20 && key != 0x7F && (key < 0xF700 || key > 0xF8FF)) {
    // Control characters, 0x7F and the function key range 0xF700 to 0xF8FF never get here. The
    // test uses the character without modifiers, but the text typed is event.characters.
    if (!typeKeystrokes(event.characters)) Application::shared().beep();
  } else {
    Control::keyDown(event);
  }
}

bool TextField::resignFirstResponder() {
  // A field that is not being edited gives up the focus at once; otherwise it keeps the focus if
  // editing will not end.
  return !isBeingEdited() || endEditingWithMovement(movementOfCurrentKey());
}

TextField::~TextField() {
  // The observer blocks capture this, so they must be gone before the field is.
  platform::NotificationCenter::defaultCenter().removeObservers(&textDelegate_);
}

void TextField::setDelegate(TextFieldDelegate* delegate) {
  auto& centre = platform::NotificationCenter::defaultCenter();
  // The observations are the field's, grouped under its delegate member.
  centre.removeObservers(&textDelegate_);
  // Set after the old observers are removed, so a second delegate does not get each notification
  // twice. A null delegate leaves no observers, and the blocks never meet a null pointer.
  textDelegate_ = delegate;
  if (delegate == nullptr) return;
  centre.addObserver(
      kControlTextDidBeginEditingNotification, this,
      [this](const platform::Notification&) { textDelegate_->controlTextDidBeginEditing(*this); },
      &textDelegate_);
  centre.addObserver(
      kControlTextDidChangeNotification, this,
      [this](const platform::Notification&) { textDelegate_->controlTextDidChange(*this); },
      &textDelegate_);
  centre.addObserver(
      kControlTextDidEndEditingNotification, this,
      [this](const platform::Notification& n) {
        textDelegate_->controlTextDidEndEditing(*this, n.userInfo);
      },
      &textDelegate_);
}

void TextField::textDidBeginEditing() {
  platform::NotificationCenter::defaultCenter().post(kControlTextDidBeginEditingNotification, this);
}

void TextField::textDidChange() {
  platform::NotificationCenter::defaultCenter().post(kControlTextDidChangeNotification, this);
}

bool TextField::textShouldEndEditing() {
  // Asked directly rather than posted, because an answer is needed; without a delegate, editing
  // may end.
  return textDelegate_ == nullptr || textDelegate_->controlTextShouldEndEditing(*this);
}

void TextField::textDidEndEditing(int movement) {
  // The movement travels in the user info, which the observer hands on to
  // controlTextDidEndEditing.
  platform::NotificationCenter::defaultCenter().post(
      kControlTextDidEndEditingNotification, this,
      platform::Dictionary{{kTextMovementKey, platform::Value(movement)}});
}

}  // namespace platform::ui
