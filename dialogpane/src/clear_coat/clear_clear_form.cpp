// The clear coat panel's form rows.
#include "clear_clear_form.h"

namespace {

// The text goes only into a string that exists. A row made without a border thus ignores
// setRegistBorder("x") and still gives null for "registBorder".
void replaceFormText(std::optional<std::string>& field, std::string_view text) {
  if (field) field->assign(text);
}

platform::Value formTextValue(const std::optional<std::string>& text) {
  return text ? platform::Value(*text) : platform::Value();
}

}  // namespace

// The initialisers follow the order of the members, where the time is second, not that of the
// parameters, where it is last.
ZEPClearForm2::ZEPClearForm2(std::optional<std::string> name, std::optional<std::string> size,
                             std::optional<std::string> border,
                             std::optional<platform::Value> pages,
                             std::optional<platform::Date> time)
    : formName_(std::move(name)),
      registTime_(time),
      registSize_(std::move(size)),
      registBorder_(std::move(border)),
      registPages_(std::move(pages)) {}

void ZEPClearForm2::setFormName(std::string_view name) { replaceFormText(formName_, name); }
void ZEPClearForm2::setRegistSize(std::string_view size) { replaceFormText(registSize_, size); }
void ZEPClearForm2::setRegistBorder(std::string_view border) {
  replaceFormText(registBorder_, border);
}

// These are the sort keys of the table's columns, not the column identifiers: "formName" finds the
// name, while "name" gives null.
platform::Value ZEPClearForm2::valueForKey(std::string_view key) const {
  if (key == "formName") return formTextValue(formName_);
  if (key == "registSize") return formTextValue(registSize_);
  if (key == "registBorder") return formTextValue(registBorder_);
  if (key == "registTime") return registTime_ ? platform::Value(*registTime_) : platform::Value();
  if (key == "registPages") return registPages_.value_or(platform::Value());
  return {};
}
