// The head-alignment value field (see AlignmentTextField.h).
#include "caretaker/testprint/AlignmentTextField.h"

#include "platform/core/notification_center.h"
#include "platform/ui/text_field_delegate.h"

namespace caretaker::testprint {

// Gives up focus unconditionally, after posting the end-of-editing notification itself with this
// field as sender and a dictionary entry by which observers can recognise this cause.
bool AlignmentTextField::resignFirstResponder() {
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::kControlTextDidEndEditingNotification, static_cast<platform::ui::TextField*>(this),
      platform::Dictionary{{kResignResponderKey, kResignResponderValue}});
  return true;
}

}  // namespace caretaker::testprint
