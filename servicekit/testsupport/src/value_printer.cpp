#include "servicekit_test/value_printer.h"

#include <string>

#include "platform/core/plist.h"

namespace platform {

void PrintTo(const Value& value, std::ostream* out) {
  if (value.isNull()) {
    *out << "(null)";
    return;
  }
  // A property list holds no null inside containers; a value that cannot
  // be written shows its type.
  const auto text = serializePropertyList(value, PlistFormat::Xml);
  if (!text) {
    *out << "(value of type " << static_cast<int>(value.type()) << ")";
    return;
  }
  *out << "\n" << std::string(text->begin(), text->end());
}

void PrintTo(const Dictionary& dictionary, std::ostream* out) { PrintTo(Value(dictionary), out); }

}  // namespace platform
