// The names of the widget model's notifications, posted on the default
// notification centre (platform::NotificationCenter::defaultCenter()) with
// the pop-up button or menu as sender.
#pragma once

namespace platform::ui {

inline constexpr const char* kPopUpButtonWillPopUpNotification =
    "NSPopUpButtonWillPopUpNotification";
inline constexpr const char* kMenuWillSendActionNotification = "NSMenuWillSendActionNotification";
inline constexpr const char* kMenuDidChangeItemNotification = "NSMenuDidChangeItemNotification";
inline constexpr const char* kMenuDidEndTrackingNotification = "NSMenuDidEndTrackingNotification";

}  // namespace platform::ui
