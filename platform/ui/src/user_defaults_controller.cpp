// The shared user-defaults controller.
#include "platform/ui/user_defaults_controller.h"

namespace platform::ui {

UserDefaultsController& UserDefaultsController::shared() {
  static UserDefaultsController controller(UserDefaults::standard());
  return controller;
}

// An edit not yet saved hides the stored value, so readers see it at once.
Value UserDefaultsController::value(std::string_view key) const {
  if (const Value* held = pending_.find(key)) return *held;
  return defaults_.object(key);
}

Status UserDefaultsController::setValue(std::string_view key, const Value& value) {
  if (appliesImmediately_) return defaults_.set(key, value);
  // Staging reports success; a refusal by the defaults only shows up in save().
  pending_.set(std::string(key), value);
  return Status::success();
}

Status UserDefaultsController::save() {
  Dictionary unwritten;
  std::string failure;
  // One failure does not stop the rest. Refused entries stay pending for the next save, and the
  // last failure's message is returned.
  for (const auto& entry : pending_) {
    if (Status written = defaults_.set(entry.key, entry.value); !written) {
      unwritten.set(entry.key, entry.value);
      failure = written.message();
    }
  }
  pending_ = std::move(unwritten);
  return failure.empty() ? Status::success() : Status::failure(failure);
}

}  // namespace platform::ui
