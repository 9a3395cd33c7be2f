// Number and value descriptions for logs.
#include "printmodel/number.h"

#include <cctype>

namespace printmodel {

namespace {

// An empty text needs quotes because it would otherwise leave nothing to see after the equals
// sign. "4x6" stays bare, while "a b" is quoted for its space.
bool needsQuotes(const std::string& text) {
  if (text.empty()) return true;
  for (const char c : text) {
    // The cast matters because isalnum is undefined for negative values, which the bytes of
    // non-ASCII text can have where char is signed.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') {
      return true;
    }
  }
  return false;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Quotes and backslashes are escaped so that the end of the text stays clear: a"b becomes
    // "a\"b". Line breaks pass through as they are.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// The indent is the column of the closing bracket, and entries stand four further in. A dictionary
// with a = 1 at indent 0 gives "{", then "    a = 1;", then "}".
std::string describeValue(const platform::Value& value, int indent) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  if (const platform::Dictionary* dict = value.asDictionary()) {
    std::string text = "{\n";
    for (const auto& key : dict->keys()) {
      text += pad + "    " + (needsQuotes(key) ? quoted(key) : key) + " = " +
              describeValue(dict->get(key), indent + 4) + ";\n";
    }
    return text + pad + "}";
  }
  if (const platform::Array* array = value.asArray()) {
    std::string text = "(\n";
    for (std::size_t i = 0; i < array->size(); ++i) {
      text += pad + "    " + describeValue((*array)[i], indent + 4) +
              (i + 1 < array->size() ? ",\n" : "\n");
    }
    return text + pad + ")";
  }
  if (const std::string* s = value.asString()) return needsQuotes(*s) ? quoted(*s) : *s;
  if (value.isNull()) return "(null)";
  if (const bool* b = value.asBool()) return *b ? "1" : "0";
  if (const platform::Integer* i = value.asInteger()) {
    // Reading by signedness keeps large unsigned values from printing as negative numbers.
    return i->isSigned ? std::to_string(i->asSigned()) : std::to_string(i->asUnsigned());
  }
  // std::to_string writes six decimals, so 0.5 appears as 0.500000.
  if (value.isReal()) return std::to_string(value.doubleValue());
  return "<data>";
}

}  // namespace printmodel
