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
// dictionary; only its string values are texts. When a key appears twice, the
// later value wins and the key keeps its first place.
//
// A table is read once and looked up many times, and a program may read a
// table for each of twenty languages: every key and text lives in one
// buffer (most of them where the decoded file already holds them), with an
// open-addressing index of entry numbers, so a table costs a few allocations
// however many entries it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

class StringsTable {
 public:
  // The largest strings file that readFile accepts.
  static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

  struct Entry {
    std::string_view key;
    std::string_view text;
    bool operator==(const Entry&) const = default;
  };

  StringsTable() = default;
  // The string values of a dictionary, in its order.
  explicit StringsTable(const Dictionary& entries);

  static Result<StringsTable> readFile(const std::filesystem::path& path);
  // sourceName names the bytes in failure messages (usually the file path).
  static Result<StringsTable> parse(std::span<const std::uint8_t> bytes,
                                    std::string_view sourceName);

  // The text for key; the key itself when the table has no string for it.
  std::string lookup(std::string_view key) const;
  // The text for key, if the table has one (the view lives as long as the
  // table and is not changed by later look-ups).
  std::optional<std::string_view> find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key).has_value(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Entry number i (below size()), in file order.
  Entry entry(std::size_t i) const;
  std::vector<Entry> entries() const;

  // Adds an entry, or gives an existing key its new text in its place.
  void set(std::string_view key, std::string_view text);

 private:
  // A piece of storage_: offset and length.
  struct Piece {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  struct Slot {
    Piece key;
    Piece text;
  };

  std::string_view view(Piece piece) const {
    return {storage_.data() + piece.offset, piece.length};
  }
  Piece store(std::string_view bytes);
  // The index slot that holds key's entry number, or the empty slot where it
  // would go (SIZE_MAX while the index has no slots); hash is the key's hash.
  std::size_t indexSlot(std::string_view key, std::size_t hash) const;
  // Files entry number entryNumber in the index (it is not there yet).
  void addToIndex(std::uint32_t entryNumber);
  // Appends an entry whose key indexSlot did not find, at emptySlot.
  void addEntry(Piece key, Piece text, std::size_t emptySlot);
  // Sizes the index for count entries and files every entry in it.
  void growIndex(std::size_t count);
  void reserve(std::size_t count);
  // Adds or replaces an entry whose pieces are already in storage_.
  void setPieces(Piece key, Piece text);

  std::string storage_;
  std::vector<Slot> entries_;
  // Entry number + 1 for each used slot, 0 for an empty one; the number of
  // slots is a power of two at least twice the number of entries.
  std::vector<std::uint32_t> index_;
};

}  // namespace platform
