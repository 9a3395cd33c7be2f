// One user act (a click, a chosen menu item, a key equivalent, an action a
// control sends) as a scope. Work that belongs to the end of an act runs
// when the outermost act ends: the undo managers close the group the act's
// registrations went into, so that one undo takes the whole act back, and
// every visible window hears windowDidUpdate.
//
//   { UserAct act; item.sendAction(); }   // acts nest; only the outermost ends
#pragma once

#include <functional>

namespace platform::ui {

class UserAct {
 public:
  UserAct();
  ~UserAct();
  UserAct(const UserAct&) = delete;
  UserAct& operator=(const UserAct&) = delete;

  static bool inProgress();
  // Runs work when the outermost act in progress ends; at once when none is.
  static void atEnd(std::function<void()> work);
};

}  // namespace platform::ui
