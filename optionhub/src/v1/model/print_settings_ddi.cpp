/*
 * Copies a settings object and writes it out as text, both by expanding one shared field list, so
 * a field added there reaches both.
 */
#include "v1/model/print_settings_ddi.h"

std::shared_ptr<ZEPPrintSettings_ddi> ZEPPrintSettings_ddi::copyWithZone() const {
  auto copy = std::make_shared<ZEPPrintSettings_ddi>();
// Each value passes through its public getter and setter.
#define ZEP_DDI_COPY_FIELD(name, setter) copy->setter(name());
  ZEP_PRINT_SETTINGS_DDI_FIELDS(ZEP_DDI_COPY_FIELD)
#undef ZEP_DDI_COPY_FIELD
  return copy;
}

std::string ZEPPrintSettings_ddi::description() const {
  std::string text = "{\n";
#define ZEP_DDI_DESCRIBE_FIELD(name, setter) \
  text += "    " #name " = " + printmodel::describeValue(name##_) + ";\n";
  ZEP_PRINT_SETTINGS_DDI_FIELDS(ZEP_DDI_DESCRIBE_FIELD)
#undef ZEP_DDI_DESCRIBE_FIELD
  text += "}\n";
  return text;
}
