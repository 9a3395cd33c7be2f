// Strings tables: the file forms (text in UTF-16 or UTF-8, or a property
// list) and lookup.
#include "platform/core/strings_table.h"

#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "platform/core/text_encoding.h"
#include "strings_text_parser.h"

namespace platform {
namespace {

std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Result<StringsTable> fromPropertyList(std::span<const std::uint8_t> bytes,
                                      std::string_view sourceName) {
  Result<Value> root = parsePropertyList(bytes, sourceName);
  if (!root) return root.status();
  if (!root->isDictionary()) {
    return Result<StringsTable>::failure(std::string(sourceName) +
                                         ": the property list is not a dictionary");
  }
  return StringsTable(std::move(*root->asDictionary()));
}

}  // namespace

Result<StringsTable> StringsTable::parse(std::span<const std::uint8_t> bytes,
                                         std::string_view sourceName) {
  if (propertyListFormatOf(bytes) == PlistFormat::Binary)
    return fromPropertyList(bytes, sourceName);

  // UTF-16 needs its byte order mark; anything else is read as UTF-8, whose
  // mark decodeText removes.
  const bool utf16 = bytes.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) ||
                                           (bytes[0] == 0xFF && bytes[1] == 0xFE));
  Result<std::string> text = decodeText(bytes, utf16 ? TextEncoding::Utf16 : TextEncoding::Utf8);
  if (!text) return Result<StringsTable>::failure(std::string(sourceName) + ": " + text.message());

  if (propertyListFormatOf(asBytes(*text)) == PlistFormat::Xml)
    return fromPropertyList(asBytes(*text), sourceName);

  Result<Dictionary> entries = strings::parseText(*text);
  if (!entries)
    return Result<StringsTable>::failure(std::string(sourceName) + ": " + entries.message());
  return StringsTable(std::move(entries).value());
}

Result<StringsTable> StringsTable::readFile(const std::filesystem::path& path) {
  Result<Data> bytes = platform::readFile(path, kMaxFileBytes);
  if (!bytes) return bytes.status();
  return parse(*bytes, path.string());
}

std::string StringsTable::lookup(std::string_view key) const {
  const Value* value = entries_.find(key);
  if (value != nullptr && value->isString()) return *value->asString();
  return std::string(key);
}

}  // namespace platform
