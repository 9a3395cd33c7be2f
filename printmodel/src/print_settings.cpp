/*
 * Builds the settings' log text by expanding the shared field list into one line per field.
 */
#include "printmodel/print_settings.h"

std::string ZEPPrintSettings2::description() const {
  std::string text = "{\n";
#define ZEP_DESCRIBE_FIELD(name, setter, key) \
  text += "    " #name " = " + printmodel::describeValue(name##_) + ";\n";
  ZEP_PRINT_SETTINGS_FIELDS(ZEP_DESCRIBE_FIELD)
#undef ZEP_DESCRIBE_FIELD
  text += "}";
  return text;
}
