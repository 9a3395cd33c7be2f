// The platform's standard commands of an application's menus, received at
// the very end of the responder chain (after the application's delegate,
// so an application that has its own keeps it):
//
//   orderFrontStandardAboutPanel:  an alert naming the application (its
//                                  bundle's name) and its version
//   hide:, unhideAllApplications:  the application's shown windows
//                                  miniaturised, and those brought back
//                                  (Show All is enabled while some are)
//   hideOtherApplications:         disabled: this system hides no other
//                                  application's windows
//   performClose:, performMiniaturize:, performZoom:  the key window's
//                                  close, miniaturise and zoom (the screen's
//                                  visible frame, and back); enabled while
//                                  there is a key window
//   arrangeInFront:                the shown windows brought to the front in
//                                  their order
//
// A text field in the chain answers the Edit menu's cut:, copy:, paste:,
// delete: and selectAll: itself (text_field.h).
#pragma once

namespace platform::ui {

class Responder;

// The responder that holds them (one for the process).
Responder& standardCommands();

}  // namespace platform::ui
