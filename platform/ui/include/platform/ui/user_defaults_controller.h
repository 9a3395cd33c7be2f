// The shared user-defaults controller: the values of the program's user
// defaults as controls edit them. Edits apply at once unless the controller
// is told to hold them; held edits are written by save() and dropped by
// revert(), which an application calls when it ends without saving.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/preferences.h"
#include "platform/core/value.h"

namespace platform::ui {

class UserDefaultsController {
 public:
  // The controller over UserDefaults::standard().
  static UserDefaultsController& shared();
  explicit UserDefaultsController(UserDefaults& defaults) : defaults_(defaults) {}

  UserDefaults& defaults() const { return defaults_; }
  bool appliesImmediately() const { return appliesImmediately_; }
  void setAppliesImmediately(bool applies) { appliesImmediately_ = applies; }

  // The held edit of key, else the stored (or registered) value.
  Value value(std::string_view key) const;
  // Writes value at once, or holds it when edits do not apply immediately.
  Status setValue(std::string_view key, const Value& value);
  bool hasUnappliedChanges() const { return !pending_.empty(); }
  // Writes the held edits; those that could not be written stay held.
  Status save();
  // Drops the held edits.
  void revert() { pending_ = Dictionary(); }

 private:
  UserDefaults& defaults_;
  bool appliesImmediately_ = true;
  Dictionary pending_;
};

}  // namespace platform::ui
