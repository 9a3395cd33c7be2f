// Per-application user defaults over the current-user, any-host domain.
#include <errno.h>  // program_invocation_short_name

#include "platform/core/preferences.h"

namespace platform {

namespace {

// Answers settings from two layers: values stored through Preferences come first, and defaults
// registered in memory fill the gaps. Writes go to the stored layer alone. The mutex covers the
// application ID and the registered defaults, and is released before Preferences is called.
constexpr PreferenceUser kUser = PreferenceUser::Current;
constexpr PreferenceHost kHost = PreferenceHost::Any;

}  // namespace

UserDefaults::UserDefaults(std::string appID) : appID_(std::move(appID)) {}

UserDefaults& UserDefaults::standard() {
  // Built on the first call, with the program's name without its folder as the application ID.
  static UserDefaults defaults(program_invocation_short_name);
  return defaults;
}

std::string UserDefaults::applicationID() const {
  std::lock_guard lock(mutex_);
  return appID_;
}

// Copies the ID and the registered value under one lock, then falls back to that value when the
// stored one is null.
Value UserDefaults::object(std::string_view key) const {
  std::string appID;
  Value registered;
  {
    std::lock_guard lock(mutex_);
    appID = appID_;
    registered = registered_.get(key);
  }
  Value stored = Preferences::copyValue(key, appID, kUser, kHost);
  return stored.isNull() ? registered : stored;
}

Status UserDefaults::set(std::string_view key, const Value& value) {
  return Preferences::setValue(key, value, applicationID(), kUser, kHost);
}

// Passes a null Value, which object() treats as not stored.
Status UserDefaults::remove(std::string_view key) { return set(key, Value()); }

void UserDefaults::registerDefaults(const Dictionary& defaults) {
  std::lock_guard lock(mutex_);
  for (const DictionaryEntry& entry : defaults) registered_.set(entry.key, entry.value);
}

std::int64_t UserDefaults::integer(std::string_view key) const { return object(key).intValue(); }
double UserDefaults::real(std::string_view key) const { return object(key).doubleValue(); }
bool UserDefaults::boolean(std::string_view key) const { return object(key).boolValue(); }
std::string UserDefaults::string(std::string_view key) const { return object(key).stringValue(); }

Dictionary UserDefaults::dictionary(std::string_view key) const {
  Value value = object(key);
  const Dictionary* dictionary = value.asDictionary();
  // A value that is not a dictionary gives an empty one, so callers cannot tell the two apart.
  return dictionary ? *dictionary : Dictionary();
}

Dictionary UserDefaults::dictionaryRepresentation() const {
  Dictionary merged;
  std::string appID;
  {
    std::lock_guard lock(mutex_);
    merged = registered_;
    appID = appID_;
  }
  if (Result<Dictionary> stored = Preferences::copyDomain(appID, kUser, kHost)) {
    // Stored entries are set last so that they win over registered ones; if the domain cannot be
    // read, the registered defaults are returned alone.
    for (const DictionaryEntry& entry : *stored) merged.set(entry.key, entry.value);
  }
  return merged;
}

}  // namespace platform
