/*
 * Implements the ordered dictionary and the forgiving conversions and comparisons of a dynamically
 * typed value. A dictionary keeps its entries in a plain sequence, and beside it an
 * open-addressing hash index of positions into that sequence. Both must change together, or the
 * index must be marked unusable through indexed_; look-ups then fall back to a linear search. The
 * index appears once a non-const find or a set meets enough entries, and const look-ups use it
 * only if it is already there. Value's readings turn unsuitable content into zero, false, empty
 * text or a shared null instead of failing, and equality recurses through nested arrays and
 * dictionaries.
 */
#include "platform/core/value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace platform {

Date Date::now() {
  using namespace std::chrono;
  // Not named "unix": that is a predefined macro in the GNU dialects.
  const double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return fromUnixTime(unixSeconds);
}

// ---- Dictionary -------------------------------------------------------------

Dictionary::Dictionary() = default;
// The index refers to entries by position, not by address, so a memberwise copy of it fits the
// copied entries too.
Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary&) = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

// Goes through set, so a repeated key keeps its first place and takes its last value.
Dictionary::Dictionary(std::initializer_list<std::pair<std::string, Value>> entries) {
  for (const auto& [key, value] : entries) set(key, value);
}

std::size_t Dictionary::size() const { return entries_.size(); }
bool Dictionary::empty() const { return entries_.empty(); }
bool Dictionary::contains(std::string_view key) const { return find(key) != nullptr; }

namespace {
// Below this size a linear search is as fast as hashing.
constexpr std::size_t kIndexThreshold = 16;

// Cutting the hash to 32 bits is harmless: slotOf also compares the keys, so a collision costs
// time, not correctness.
std::uint32_t keyHash(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

// The index's size for count entries: a power of two at least twice count,
// so that probe runs stay short.
std::size_t indexSizeFor(std::size_t count) {
  // For example, 16 entries get 32 slots and 17 get 64.
  std::size_t size = 2 * kIndexThreshold;
  while (size < 2 * count) size *= 2;
  return size;
}
}  // namespace

// Returns the slot holding key or, when it is absent, the free slot where its probe run ends,
// which is where set files a new entry. The index must not be empty, and the loop ends only
// because at least half of the slots are free.
std::size_t Dictionary::slotOf(std::string_view key, std::uint32_t hash) const {
  // Works as a modulo because the size is a power of two: with 32 slots, hash 100 starts at slot
  // 4, and slot 31 is followed by slot 0.
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const IndexSlot& at = index_[slot];
    if (at.positionPlusOne == 0) return slot;
    // The stored hash is compared first, so most slots of other keys are passed without a string
    // comparison.
    if (at.hash == hash && entries_[at.positionPlusOne - 1].key == key) return slot;
  }
}

std::ptrdiff_t Dictionary::position(std::string_view key) const {
  if (indexed_) {
    const IndexSlot& at = index_[slotOf(key, keyHash(key))];
    // A free slot holds 0, so the subtraction gives -1, the same "not found" as the linear search;
    // the cast to a signed type has to come first.
    return static_cast<std::ptrdiff_t>(at.positionPlusOne) - 1;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == key) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// Takes the first free slot of the run without looking for the key, so the caller must know that
// it is not filed yet and that a slot is free.
void Dictionary::fileInIndex(std::uint32_t hash, std::size_t position) {
  const std::size_t mask = index_.size() - 1;
  std::size_t slot = hash & mask;
  while (index_[slot].positionPlusOne != 0) slot = (slot + 1) & mask;
  // Stored one higher, since 0 marks a free slot.
  index_[slot] = IndexSlot{hash, static_cast<std::uint32_t>(position + 1)};
}

void Dictionary::rebuildIndex(std::size_t forEntries) {
  // forEntries can ask for room ahead of growth, but the size never falls below what the present
  // entries need.
  index_.assign(indexSizeFor(std::max(forEntries, entries_.size())), IndexSlot{});
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::uint32_t hash = keyHash(entries_[i].key);
    // The first of equal keys is kept, as the linear search finds it.
    if (index_[slotOf(entries_[i].key, hash)].positionPlusOne == 0) fileInIndex(hash, i);
  }
  indexed_ = true;
}

// Works from the stored hashes alone, as the entry itself has already left entries_ when erase
// calls it. The closing pass visits the whole index: after erasing position 3, a stored 5
// (position 4) becomes 4.
void Dictionary::eraseFromIndex(std::size_t slot, std::size_t position) {
  // Backward-shift deletion: each later slot of the probe run that may
  // live in the emptied slot moves into it, so no run is broken.
  const std::size_t mask = index_.size() - 1;
  std::size_t empty = slot;
  for (std::size_t next = (slot + 1) & mask; index_[next].positionPlusOne != 0;
       next = (next + 1) & mask) {
    // With the gap at 4 and next at 6, an entry with home 3 moves back to 4, since its look-up
    // would stop at the gap; one with home 6 stays. Around the end of 32 slots, with the gap at 30
    // and next at 1, home 31 stays and home 29 moves.
    const std::size_t home = index_[next].hash & mask;
    // The entry stays when its home lies cyclically in (empty, next].
    const bool stays = empty <= next ? (empty < home && home <= next) : (empty < home || home <= next);
    if (stays) continue;
    index_[empty] = index_[next];
    empty = next;
  }
  index_[empty] = IndexSlot{};
  // Later positions moved one down: the index follows them rather than
  // being dropped, so read-only look-ups stay hashed.
  for (IndexSlot& at : index_)
    if (at.positionPlusOne > position + 1) --at.positionPlusOne;
}

// Being const, it never builds the index, so a large dictionary without one is searched linearly.
// The pointer leads into entries_, so adding or erasing entries may invalidate it.
const Value* Dictionary::find(std::string_view key) const {
  const std::ptrdiff_t at = position(key);
  return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].value;
}

Value* Dictionary::find(std::string_view key) {
  if (!indexed_ && entries_.size() >= kIndexThreshold) rebuildIndex(entries_.size());
  const std::ptrdiff_t at = position(key);
  return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].value;
}

// A missing key and a stored null look the same here; find or contains tells them apart.
const Value& Dictionary::get(std::string_view key) const {
  const Value* v = find(key);
  return v ? *v : Value::null();
}

// Replacing the value of an existing key leaves the entry at its place in the order.
void Dictionary::set(std::string key, Value value) {
  if (!indexed_ && entries_.size() >= kIndexThreshold) rebuildIndex(entries_.size() + 1);
  if (indexed_) {
    // One probe both finds an existing key and the slot for a new one.
    const std::uint32_t hash = keyHash(key);
    // The slot remains right after the push_back below, which changes entries_ but not the index.
    const std::size_t slot = slotOf(key, hash);
    if (const std::uint32_t at = index_[slot].positionPlusOne; at != 0) {
      entries_[at - 1].value = std::move(value);
      return;
    }
    entries_.push_back(DictionaryEntry{std::move(key), std::move(value)});
    // Checked with the new entry counted, to keep half the slots free. The 33rd entry in 64 slots
    // gives 66 > 64, and asking for room for 66 entries makes 256 slots, so rebuilds stay rare.
    // The rebuild files the new entry as well.
    if (2 * entries_.size() > index_.size()) {
      rebuildIndex(2 * entries_.size());
    } else {
      // After the append, size() is the new entry's position plus one, just the form the index
      // stores.
      index_[slot] = IndexSlot{hash, static_cast<std::uint32_t>(entries_.size())};
    }
    return;
  }
  if (const std::ptrdiff_t at = position(key); at >= 0) {
    entries_[static_cast<std::size_t>(at)].value = std::move(value);
    return;
  }
  entries_.push_back(DictionaryEntry{std::move(key), std::move(value)});
}

bool Dictionary::erase(std::string_view key) {
  if (indexed_) {
    // Has to run before the entry is removed: slotOf compares keys through the stored positions,
    // which are out of step until eraseFromIndex has finished. Nor is key read after the removal,
    // so it may view the erased entry's own key.
    const std::size_t slot = slotOf(key, keyHash(key));
    const std::uint32_t at = index_[slot].positionPlusOne;
    if (at == 0) return false;
    entries_.erase(entries_.begin() + (at - 1));
    eraseFromIndex(slot, at - 1);
    return true;
  }
  const std::ptrdiff_t at = position(key);
  if (at < 0) return false;
  entries_.erase(entries_.begin() + at);
  return true;
}

void Dictionary::reserve(std::size_t count) {
  entries_.reserve(count);
  // Without an index only the entry storage is reserved; find or set builds the index later.
  if (indexed_ && indexSizeFor(count) > index_.size()) rebuildIndex(count);
}

void Dictionary::clear() {
  entries_.clear();
  index_.clear();
  indexed_ = false;
}

std::vector<std::string> Dictionary::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back(entry.key);
  return out;
}

// Iterating through a const reference keeps the index, whereas a range-for over a non-const
// dictionary sets it aside even if it only reads.
Dictionary::const_iterator Dictionary::begin() const { return entries_.begin(); }
Dictionary::const_iterator Dictionary::end() const { return entries_.end(); }
// Mutable iteration could change keys, so the index is set aside until the
// next non-const lookup rebuilds it.
Dictionary::iterator Dictionary::begin() {
  indexed_ = false;
  return entries_.begin();
}
Dictionary::iterator Dictionary::end() {
  indexed_ = false;
  return entries_.end();
}

// Order does not matter: with equal sizes, each entry here needs a counterpart with an equal value
// there.
bool Dictionary::operator==(const Dictionary& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const DictionaryEntry& entry = entries_[i];
    // Copies keep their order: the entry at the same place is the one to
    // compare, without a search (a linear one in unindexed dictionaries).
    const DictionaryEntry& samePlace = other.entries_[i];
    const Value* theirs = samePlace.key == entry.key ? &samePlace.value : other.find(entry.key);
    if (!theirs || !(*theirs == entry.value)) return false;
  }
  return true;
}

// Compares the keys and their places only, not the values.
bool Dictionary::sameOrder(const Dictionary& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key != other.entries_[i].key) return false;
  return true;
}

// ---- lenient readings -----------------------------------------------------

namespace {

// The cast matters because isspace is undefined for negative char values, which bytes above 0x7F
// can be.
std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The leading integer of a text, saturating at the 64-bit limits.
std::int64_t leadingInteger(std::string_view s) {
  // Reads " -12abc" as -12; a text with no digits after the optional single sign gives 0.
  std::size_t i = skipSpace(s, 0);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    const unsigned digit = static_cast<unsigned>(s[i] - '0');
    // Tests before multiplying, so the product cannot wrap. At magnitude 1844674407370955161,
    // digit 5 still fits (the 64-bit maximum ends in 5) and digit 6 does not.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
  }
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // The minimum's magnitude is one more than kMax, so it is returned directly instead of
    // negating a value int64_t cannot hold.
    if (overflow || magnitude > kMax) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
  }
  if (overflow || magnitude > kMax) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(magnitude);
}

// The leading decimal number of a text (no hexadecimal, no "inf"/"nan").
double leadingDouble(std::string_view s) {
  std::size_t start = skipSpace(s, 0);
  std::size_t i = start;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  // Without a digit, as in "", "-" or ".", there is no number; ".5" and "5." do pass. It also
  // ensures that s[start] exists below.
  if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.')) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // The exponent counts only if it has a digit, so "2e" and "2e+" read as 2.
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  // from_chars reads in the C locale whatever the process's locale (strtod
  // would stop at the "." under a decimal-comma locale); it takes no "+".
  if (s[start] == '+') ++start;
  // from_chars leaves this 0 in place when the number is out of double's range.
  double value = 0;
  std::from_chars(s.data() + start, s.data() + i, value);
  return value;
}

std::int64_t doubleToInt(double d) {
  if (std::isnan(d)) return 0;
  // The literal is 2^63, as a double cannot hold the exact int64_t maximum. Out-of-range values
  // must be caught here because casting them is undefined; the rest truncate toward zero, so -2.7
  // gives -2.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::string formatReal(const Real& r) {
  // Shortest text that reads back as the same value of the original width.
  char buffer[64];
  // The cast to float picks the shorter text: 0.1f prints as "0.1", while the same value as a
  // double needs "0.10000000149011612".
  std::to_chars_result res =
      r.isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(r.value))
                : std::to_chars(buffer, buffer + sizeof buffer, r.value);
  return std::string(buffer, res.ptr);
}

// A number's value for comparison, or nothing for non-numbers.
struct NumericView {
  // Selects which of the two fields below counts; the other is only a filler.
  bool isInteger;
  Integer integer;
  double real;
};

// Booleans count as the integers 0 and 1, so true equals 1 and 1.0. When it returns false, out is
// left untouched.
bool numericView(const Value& v, NumericView& out) {
  if (const bool* b = v.asBool()) {
    out = {true, Integer{*b ? 1u : 0u, 1, true}, 0};
    return true;
  }
  if (const Integer* i = v.asInteger()) {
    out = {true, *i, 0};
    return true;
  }
  if (const Real* r = v.asReal()) {
    out = {false, {}, r->value};
    return true;
  }
  return false;
}

bool numbersEqual(const NumericView& a, const NumericView& b) {
  if (a.isInteger && b.isInteger) {
    // The same 64 bits can mean -1 signed and 18446744073709551615 unsigned, so equal bits alone
    // do not suffice.
    if (a.integer.negative() != b.integer.negative()) return false;
    return a.integer.bits == b.integer.bits;
  }
  // A mixed pair is compared as doubles, where integers beyond 2^53 may be rounded. A NaN equals
  // nothing, so a value holding one differs even from its own copy.
  const double x = a.isInteger ? a.integer.asDouble() : a.real;
  const double y = b.isInteger ? b.integer.asDouble() : b.real;
  return x == y;
}

}  // namespace

std::int64_t Value::intValue() const {
  switch (type()) {
    case Type::Bool:
      return *asBool() ? 1 : 0;
    case Type::Integer: {
      const Integer& i = *asInteger();
      if (!i.isSigned &&
          i.bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(i.bits);  // wraps as the platform's longLongValue does
      return i.asSigned();
    }
    case Type::Real:
      return doubleToInt(asReal()->value);
    case Type::String:
      return leadingInteger(*asString());
    default:
      return 0;
  }
}

// Text is clamped while other types keep their low 32 bits: the string "4294967297" gives
// 2147483647, the integer 4294967297 gives 1.
std::int32_t Value::int32Value() const {
  if (isString()) {
    const std::int64_t v = intValue();
    if (v > std::numeric_limits<std::int32_t>::max())
      return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
      return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
  }
  return static_cast<std::int32_t>(intValue());
}

double Value::doubleValue() const {
  switch (type()) {
    case Type::Bool:
      return *asBool() ? 1.0 : 0.0;
    case Type::Integer:
      return asInteger()->asDouble();
    case Type::Real:
      return asReal()->value;
    case Type::String:
      return leadingDouble(*asString());
    default:
      return 0;
  }
}

// Text is judged by its first character after spaces, one sign and zeros: "-0012" and "Yes" are
// true, "no" is false, and so is "0.5", although its doubleValue is not zero.
bool Value::boolValue() const {
  switch (type()) {
    case Type::Bool:
      return *asBool();
    case Type::Integer:
      return asInteger()->bits != 0;
    case Type::Real:
      return asReal()->value != 0;
    case Type::String: {
      const std::string& s = *asString();
      std::size_t i = skipSpace(s, 0);
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && s[i] == '0') ++i;
      if (i >= s.size()) return false;
      const char c = s[i];
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
      return false;
  }
}

std::string Value::stringValue() const {
  switch (type()) {
    case Type::String:
      return *asString();
    case Type::Bool:
      return *asBool() ? "1" : "0";
    case Type::Integer: {
      const Integer& i = *asInteger();
      return i.isSigned ? std::to_string(i.asSigned()) : std::to_string(i.asUnsigned());
    }
    case Type::Real:
      return formatReal(*asReal());
    default:
      return {};
  }
}

// Gives the shared null for a missing key or a value that is no dictionary, so look-ups can be
// chained without checks between them.
const Value& Value::operator[](std::string_view key) const {
  if (const Dictionary* d = asDictionary()) return d->get(key);
  return null();
}

const Value& Value::operator[](std::size_t index) const {
  if (const Array* a = asArray(); a && index < a->size()) return (*a)[index];
  return null();
}

bool Value::operator==(const Value& other) const {
  NumericView a{}, b{};
  const bool aNumeric = numericView(*this, a);
  const bool bNumeric = numericView(other, b);
  // Numbers compare across types, but a number never equals a non-number: 1 and the string "1"
  // differ.
  if (aNumeric || bNumeric) return aNumeric && bNumeric && numbersEqual(a, b);
  if (type() != other.type()) return false;
  switch (type()) {
    case Type::Null:
      return true;
    case Type::String:
      return *asString() == *other.asString();
    case Type::Data:
      return *asData() == *other.asData();
    case Type::Date:
      return *asDate() == *other.asDate();
    case Type::Array:
      return *asArray() == *other.asArray();
    case Type::Dictionary:
      return *asDictionary() == *other.asDictionary();
    default:
      return false;
  }
}

// The static object outlives the callers, so get and the subscript operators can return references
// to it.
const Value& Value::null() {
  static const Value kNull;
  return kNull;
}

}  // namespace platform
