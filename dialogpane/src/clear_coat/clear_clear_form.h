// ZEPClearForm2: one row of the clear coat panel's form table, a form the
// printer keeps (its name, registration time, paper size text, border
// text and page count). A field may be absent ("nil"): its setter then
// changes nothing for the three texts, which are edited in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

class ZEPClearForm2 {
 public:
  ZEPClearForm2(std::optional<std::string> name, std::optional<std::string> size,
                std::optional<std::string> border, std::optional<platform::Value> pages,
                std::optional<platform::Date> time);

  const std::optional<std::string>& formName() const { return formName_; }
  const std::optional<platform::Date>& registTime() const { return registTime_; }
  const std::optional<std::string>& registSize() const { return registSize_; }
  const std::optional<std::string>& registBorder() const { return registBorder_; }
  const std::optional<platform::Value>& registPages() const { return registPages_; }

  // Replace the text while the field holds one.
  void setFormName(std::string_view name);
  void setRegistSize(std::string_view size);
  void setRegistBorder(std::string_view border);
  void setRegistTime(std::optional<platform::Date> time) { registTime_ = time; }
  void setRegistPages(std::optional<platform::Value> pages) { registPages_ = std::move(pages); }

  // The field named key ("formName", "registTime", "registSize",
  // "registBorder", "registPages") for sorting by a column; null for an
  // absent field or another key.
  platform::Value valueForKey(std::string_view key) const;

 private:
  std::optional<std::string> formName_;
  std::optional<platform::Date> registTime_;
  std::optional<std::string> registSize_;
  std::optional<std::string> registBorder_;
  std::optional<platform::Value> registPages_;
};
