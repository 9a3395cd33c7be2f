// Print settings: a dictionary of values under checked keys.
#include "platform/printing/print_settings.h"

#include <atomic>
#include <bit>

namespace platform {

namespace {

// The next change number of any settings object (settings may be made and
// copied on more than one thread).
std::uint64_t nextPrintSettingsGeneration() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Whether storing value over stored leaves the settings exactly as they are:
// the same scalar of the same type and width (the value's equality calls a
// 16-bit 1 equal to a 32-bit 1, but the job would then keep the old width).
// Containers, data and dates count as a change.
bool isSameScalar(const Value& stored, const Value& value) {
  if (stored.type() != value.type()) return false;
  switch (value.type()) {
    case Value::Type::Bool:
      return *stored.asBool() == *value.asBool();
    case Value::Type::Integer: {
      const Integer& a = *stored.asInteger();
      const Integer& b = *value.asInteger();
      return a.bits == b.bits && a.width == b.width && a.isSigned == b.isSigned;
    }
    case Value::Type::Real:
      // Bit for bit: -0.0 is written differently from 0.0.
      return std::bit_cast<std::uint64_t>(stored.asReal()->value) ==
                 std::bit_cast<std::uint64_t>(value.asReal()->value) &&
             stored.asReal()->isFloat == value.asReal()->isFloat;
    case Value::Type::String:
      return *stored.asString() == *value.asString();
    default:
      return false;
  }
}

}  // namespace

PrintSettings::PrintSettings()
    : generation_(nextPrintSettingsGeneration()),
      relatedGeneration_(nextPrintSettingsGeneration()) {}

PrintSettings::PrintSettings(const PrintSettings& other)
    : values_(other.values_),
      generation_(nextPrintSettingsGeneration()),
      relatedGeneration_(nextPrintSettingsGeneration()) {}

PrintSettings::PrintSettings(PrintSettings&& other) noexcept
    : values_(std::move(other.values_)),
      generation_(nextPrintSettingsGeneration()),
      relatedGeneration_(nextPrintSettingsGeneration()) {
  other.generation_ = nextPrintSettingsGeneration();
  other.relatedGeneration_ = nextPrintSettingsGeneration();
}

PrintSettings& PrintSettings::operator=(const PrintSettings& other) {
  if (this != &other) {
    values_ = other.values_;
    generation_ = nextPrintSettingsGeneration();
    relatedGeneration_ = nextPrintSettingsGeneration();
  }
  return *this;
}

PrintSettings& PrintSettings::operator=(PrintSettings&& other) noexcept {
  if (this != &other) {
    values_ = std::move(other.values_);
    generation_ = nextPrintSettingsGeneration();
    relatedGeneration_ = nextPrintSettingsGeneration();
    other.generation_ = nextPrintSettingsGeneration();
    other.relatedGeneration_ = nextPrintSettingsGeneration();
  }
  return *this;
}

void PrintSettings::noteRelatedChange() {
  generation_ = nextPrintSettingsGeneration();
  relatedGeneration_ = nextPrintSettingsGeneration();
}

void PrintSettings::noteRelatedTouch() { relatedGeneration_ = nextPrintSettingsGeneration(); }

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
  const Value* stored = values_.find(key);
  if (value.isNull()) {
    if (stored == nullptr) return Status::success();
    values_.erase(key);
  } else {
    if (stored != nullptr && isSameScalar(*stored, value)) return Status::success();
    values_.set(std::string(key), std::move(value));
  }
  generation_ = nextPrintSettingsGeneration();
  return Status::success();
}

}  // namespace platform
