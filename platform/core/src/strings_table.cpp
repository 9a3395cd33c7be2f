// Strings tables: the file forms (text in UTF-16 or UTF-8, or a property
// list), the storage and lookup.
#include "platform/core/strings_table.h"

#include <functional>
#include <stdexcept>

#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "platform/core/text_encoding.h"
#include "strings_text_parser.h"

namespace platform {
namespace {

// Turns the bytes of a strings file into a table of keys and texts and answers look-ups by key. A
// binary property list goes straight to the property list reader; other bytes are decoded to UTF-8
// first and then read as an XML property list or as the text form. The characters lie together in
// storage_, and entries_ refer to them by 32-bit offset and length, so storage_ may grow without
// breaking them. index_ is a hash table over entries_ that holds an entry's number plus one, with
// 0 for a free slot.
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
  return StringsTable(*root->asDictionary());
}

std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

}  // namespace

StringsTable::StringsTable(const Dictionary& entries) {
  // Entries whose value is not a string are left out without an error.
  for (const auto& entry : entries)
    if (const std::string* text = entry.value.asString()) set(entry.key, *text);
}

Result<StringsTable> StringsTable::parse(std::span<const std::uint8_t> bytes,
                                         std::string_view sourceName) {
  // The binary form has to be told from the raw bytes, before they are decoded as text.
  if (propertyListFormatOf(bytes) == PlistFormat::Binary)
    return fromPropertyList(bytes, sourceName);

  // UTF-16 needs its byte order mark; anything else is read as UTF-8, whose
  // mark decodeText removes.
  const bool utf16 = bytes.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) ||
                                           (bytes[0] == 0xFF && bytes[1] == 0xFE));
  Result<std::string> text = decodeText(bytes, utf16 ? TextEncoding::Utf16 : TextEncoding::Utf8);
  if (!text) return Result<StringsTable>::failure(std::string(sourceName) + ": " + text.message());

  // Tested on the decoded text, so an XML list stored as UTF-16 reaches the property list reader
  // as UTF-8.
  if (propertyListFormatOf(asBytes(*text)) == PlistFormat::Xml)
    return fromPropertyList(asBytes(*text), sourceName);

  Result<strings::ParsedText> parsed = strings::parseText(*text);
  if (!parsed)
    return Result<StringsTable>::failure(std::string(sourceName) + ": " + parsed.message());
  // Pieces are 32-bit offsets into the text and the unescaped strings joined together, so the sum
  // must fit, not just each part.
  if (text->size() + parsed->unescaped.size() > UINT32_MAX)
    return Result<StringsTable>::failure(std::string(sourceName) + ": the table is too large");

  // The decoded text becomes the table's storage; strings with escapes
  // follow it.
  StringsTable table;
  table.storage_ = std::move(text).value();
  const auto unescapedBase = static_cast<std::uint32_t>(table.storage_.size());
  table.storage_ += parsed->unescaped;
  // With 100 bytes of decoded text, an unescaped string at offset 5 is found at 105; a plain one
  // keeps its offset.
  const auto piece = [unescapedBase](const strings::ParsedString& s) {
    return Piece{s.unescaped ? unescapedBase + s.offset : s.offset, s.length};
  };
  table.reserve(parsed->entries.size());
  // A key that occurs twice keeps its first place in the order and takes the later text.
  for (const auto& [key, value] : parsed->entries) table.setPieces(piece(key), piece(value));
  return table;
}

Result<StringsTable> StringsTable::readFile(const std::filesystem::path& path) {
  Result<Data> bytes = platform::readFile(path, kMaxFileBytes);
  if (!bytes) return bytes.status();
  return parse(*bytes, path.string());
}

std::string StringsTable::lookup(std::string_view key) const {
  return std::string(find(key).value_or(key));
}

// The view points into the table's storage, so a later set(), which may move that storage, can
// invalidate it.
std::optional<std::string_view> StringsTable::find(std::string_view key) const {
  const std::size_t slot = indexSlot(key, hashOf(key));
  if (slot == kNotFound || index_[slot] == 0) return std::nullopt;
  return view(entries_[index_[slot] - 1].text);
}

StringsTable::Entry StringsTable::entry(std::size_t i) const {
  return {view(entries_.at(i).key), view(entries_.at(i).text)};
}

std::vector<StringsTable::Entry> StringsTable::entries() const {
  std::vector<Entry> all;
  all.reserve(entries_.size());
  for (const Slot& slot : entries_) all.push_back({view(slot.key), view(slot.text)});
  return all;
}

void StringsTable::set(std::string_view key, std::string_view text) {
  const std::size_t slot = indexSlot(key, hashOf(key));
  if (slot != kNotFound && index_[slot] != 0) {
    // The new text is appended; the bytes of the old one stay in storage_ unused.
    entries_[index_[slot] - 1].text = store(text);
    return;
  }
  const Piece keyPiece = store(key);
  addEntry(keyPiece, store(text), slot);
}

// Like set(), but for pieces that already lie in storage_, so no text is copied.
void StringsTable::setPieces(Piece key, Piece text) {
  const std::string_view keyText = view(key);
  const std::size_t slot = indexSlot(keyText, hashOf(keyText));
  if (slot != kNotFound && index_[slot] != 0) {
    entries_[index_[slot] - 1].text = text;
    return;
  }
  addEntry(key, text, slot);
}

StringsTable::Piece StringsTable::store(std::string_view bytes) {
  // Subtracting on the right keeps the test itself from overflowing.
  if (bytes.size() > UINT32_MAX - storage_.size())
    throw std::length_error("a strings table holds less than 4 GiB of text");
  const Piece piece{static_cast<std::uint32_t>(storage_.size()),
                    static_cast<std::uint32_t>(bytes.size())};
  storage_.append(bytes);
  return piece;
}

std::size_t StringsTable::indexSlot(std::string_view key, std::size_t hash) const {
  if (index_.empty()) return kNotFound;
  const std::size_t mask = index_.size() - 1;
  // Linear probing: with 16 slots a hash of 31 starts at slot 15 and goes on at 0. The loop ends
  // because at least half the slots are free.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t number = index_[i];
    if (number == 0 || view(entries_[number - 1].key) == key) return i;
  }
}

void StringsTable::addEntry(Piece key, Piece text, std::size_t emptySlot) {
  entries_.push_back({key, text});
  // At most half the slots are used: 16 slots take 8 entries, and the ninth (18 > 16) makes the
  // index grow to 32.
  if (emptySlot == kNotFound || entries_.size() * 2 > index_.size()) {
    growIndex(entries_.size());  // files every entry, the new one included
  } else {
    index_[emptySlot] = static_cast<std::uint32_t>(entries_.size());
  }
}

// Compares no keys: the entry must not be in the index yet, and a slot must be free.
void StringsTable::addToIndex(std::uint32_t entryNumber) {
  const std::size_t mask = index_.size() - 1;
  std::size_t i = hashOf(view(entries_[entryNumber].key)) & mask;
  while (index_[i] != 0) i = (i + 1) & mask;
  index_[i] = entryNumber + 1;
}

void StringsTable::reserve(std::size_t count) {
  entries_.reserve(count);
  if (count * 2 > index_.size()) growIndex(count);
}

void StringsTable::growIndex(std::size_t count) {
  // The slot count stays a power of two, since the probing masks the hash with slots - 1. A count
  // of 100 gives 256 slots.
  std::size_t slots = 16;
  while (slots < count * 2) slots *= 2;
  index_.assign(slots, 0);
  for (std::size_t n = 0; n < entries_.size(); ++n) addToIndex(static_cast<std::uint32_t>(n));
}

}  // namespace platform
