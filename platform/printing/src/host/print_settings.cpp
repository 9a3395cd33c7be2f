// Print settings: a dictionary of values under checked keys.
#include "platform/printing/print_settings.h"

namespace platform {

bool isValidPrintSettingsKey(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

Result<std::optional<Value>> PrintSettings::getValue(std::string_view key) const {
  if (!isValidPrintSettingsKey(key)) {
    return Result<std::optional<Value>>::failure("not a print settings key");
  }
  const Value* value = values_.find(key);
  if (value == nullptr) return std::optional<Value>();
  return std::optional<Value>(*value);
}

Status PrintSettings::setValue(std::string_view key, Value value) {
  if (!isValidPrintSettingsKey(key)) return Status::failure("not a print settings key");
  if (value.isNull()) {
    values_.erase(key);
  } else {
    values_.set(std::string(key), std::move(value));
  }
  return Status::success();
}

}  // namespace platform
