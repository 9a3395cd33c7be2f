// A localized strings table: display texts by key, read from a ".strings"
// file.
//
// Two file forms are read. The text form is a list of
//     "key" = "value";
// entries with // and /* */ comments, backslash escapes (\n \t \r \" \\ \'
// \a \b \f \v, octal \ooo for a character code below 256, \UXXXX and \uXXXX
// for a UTF-16 unit, two of them for a surrogate pair, a lone half becoming
// U+FFFD), unquoted keys and values made
// of letters, digits and _ $ : . / -, and the short form "key"; which maps a
// key to itself. It is UTF-16 with a byte order mark, or UTF-8 with or without
// one. The other form is a property list (XML or binary) whose top level is a
// dictionary. When a key appears twice, the later value wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

class StringsTable {
 public:
  // The largest strings file that readFile accepts.
  static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

  StringsTable() = default;
  explicit StringsTable(Dictionary entries) : entries_(std::move(entries)) {}

  static Result<StringsTable> readFile(const std::filesystem::path& path);
  // sourceName names the bytes in failure messages (usually the file path).
  static Result<StringsTable> parse(std::span<const std::uint8_t> bytes,
                                    std::string_view sourceName);

  // The text for key; the key itself when the table has no string for it.
  std::string lookup(std::string_view key) const;
  bool contains(std::string_view key) const { return entries_.contains(key); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // All entries in file order (values are strings, except that a property
  // list form may hold other values, which lookup treats as missing).
  const Dictionary& entries() const { return entries_; }

 private:
  Dictionary entries_;
};

}  // namespace platform
