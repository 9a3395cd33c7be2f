// Reading a request dictionary: values are texts; a non-text value reads as
// its description, as the platform's string formatting would give it.
#pragma once

#include <platform/core/value.h>

#include <optional>
#include <string>
#include <string_view>

namespace commandforge {

class RequestValues {
 public:
  explicit RequestValues(const platform::Dictionary* request) : request_(request) {}

  bool present() const { return request_ != nullptr; }
  bool has(std::string_view key) const { return request_ && request_->contains(key); }
  std::optional<std::string> get(std::string_view key) const {
    if (!request_) return std::nullopt;
    const platform::Value* value = request_->find(key);
    if (!value) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    return value->stringValue();
  }
  std::string getOr(std::string_view key, std::string_view fallback) const {
    auto value = get(key);
    return value ? *value : std::string(fallback);
  }
  const platform::Dictionary* dictionary() const { return request_; }

 private:
  const platform::Dictionary* request_;
};

}  // namespace commandforge
