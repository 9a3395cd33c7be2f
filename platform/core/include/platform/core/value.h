// platform::Value: the dynamically typed value that crosses the suite's
// interfaces where the original platform passed dictionaries, arrays, numbers
// and strings (and that property lists hold).
//
// A value is null, a Boolean, an integer that remembers its width and sign, a
// real that remembers whether it was a float or a double, a UTF-8 string, a
// byte string, a date, an array or a dictionary. Dictionaries keep the order
// in which keys were first inserted: several file formats and answers of the
// suite depend on key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Value;

using Array = std::vector<Value>;
using Data = std::vector<std::uint8_t>;

// A point in time as seconds since 2001-01-01 00:00:00 UTC, the epoch of
// property-list dates.
struct Date {
  double secondsSinceReferenceDate = 0;

  // Seconds between the Unix epoch and the property-list epoch.
  static constexpr double kUnixToReference = 978307200.0;
  static Date fromUnixTime(double seconds) { return Date{seconds - kUnixToReference}; }
  double unixTime() const { return secondsSinceReferenceDate + kUnixToReference; }
  static Date now();
  bool operator==(const Date&) const = default;
};

// An integer as it was made: its bits, its width in bytes and its signedness.
struct Integer {
  std::uint64_t bits = 0;  // two's complement for signed values
  std::uint8_t width = 8;  // 1, 2, 4 or 8 bytes
  bool isSigned = true;

  std::int64_t asSigned() const { return static_cast<std::int64_t>(bits); }
  std::uint64_t asUnsigned() const { return bits; }
  // The mathematical value as a double, exact for |v| < 2^53.
  double asDouble() const {
    return isSigned ? static_cast<double>(asSigned()) : static_cast<double>(asUnsigned());
  }
  // True when the value is negative (only signed integers can be).
  bool negative() const { return isSigned && asSigned() < 0; }
};

struct Real {
  double value = 0;
  bool isFloat = false;  // made from a 32-bit float
};

struct DictionaryEntry;

// An ordered dictionary with string keys. Setting an existing key keeps its
// position; a new key goes to the end.
class Dictionary {
 public:
  // The special members are defined where DictionaryEntry is complete:
  // some standard libraries (with clang) instantiate the vector's
  // destructor as soon as a Value holding a Dictionary is defined.
  Dictionary();
  Dictionary(const Dictionary&);
  Dictionary(Dictionary&&) noexcept;
  Dictionary& operator=(const Dictionary&);
  Dictionary& operator=(Dictionary&&) noexcept;
  ~Dictionary();
  Dictionary(std::initializer_list<std::pair<std::string, Value>> entries);

  std::size_t size() const;
  bool empty() const;
  bool contains(std::string_view key) const;

  // nullptr when the key is absent.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // A null value when the key is absent.
  const Value& get(std::string_view key) const;

  void set(std::string key, Value value);
  // Room for count entries, for a reader that knows how many it will set.
  void reserve(std::size_t count);
  bool erase(std::string_view key);
  void clear();

  std::vector<std::string> keys() const;

  // Entries in order. Keys must not be changed through the mutable
  // iterators.
  using const_iterator = std::vector<DictionaryEntry>::const_iterator;
  using iterator = std::vector<DictionaryEntry>::iterator;
  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();

  // Key order is part of equality only for ordered comparisons; == compares
  // contents regardless of order, as property-list dictionaries do.
  bool operator==(const Dictionary& other) const;
  bool sameOrder(const Dictionary& other) const;

 private:
  // Position of the entry with key, or -1.
  std::ptrdiff_t position(std::string_view key) const;
  void rebuildIndex(std::size_t forEntries);
  // Files the entry at position under hash in an empty slot.
  void fileInIndex(std::uint32_t hash, std::size_t position);
  void eraseFromIndex(std::size_t slot, std::size_t position);
  // The slot holding key, or the empty slot where it would be filed.
  std::size_t slotOf(std::string_view key, std::uint32_t hash) const;

  std::vector<DictionaryEntry> entries_;
  // Key to position, kept once a dictionary is large enough that linear
  // search would make filling it quadratic (files may hold many thousands of
  // keys). Not used while indexed_ is false: below the threshold, or after
  // mutable iterators have handed out the keys.
  //
  // An open-addressing table (linear probing, at most half full, a power of
  // two in size) of positions into entries_: the keys are not copied into
  // it, so copying or destroying a dictionary copies or frees the index in
  // one block. Settings are copied often; a table of nodes made that cost
  // an allocation and a key copy per entry.
  struct IndexSlot {
    std::uint32_t hash = 0;             // the key's hash, low 32 bits
    std::uint32_t positionPlusOne = 0;  // 0: an empty slot
  };
  std::vector<IndexSlot> index_;
  bool indexed_ = false;
};

class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(signed char i) : v_(make(i)) {}
  Value(unsigned char i) : v_(make(i)) {}
  Value(short i) : v_(make(i)) {}
  Value(unsigned short i) : v_(make(i)) {}
  Value(int i) : v_(make(i)) {}
  Value(unsigned i) : v_(make(i)) {}
  Value(long i) : v_(make(i)) {}
  Value(unsigned long i) : v_(make(i)) {}
  Value(long long i) : v_(make(i)) {}
  Value(unsigned long long i) : v_(make(i)) {}
  Value(Integer i) : v_(i) {}
  Value(float f) : v_(platform::Real{f, true}) {}
  Value(double d) : v_(platform::Real{d, false}) {}
  Value(platform::Real r) : v_(r) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(platform::Data d) : v_(std::move(d)) {}
  Value(platform::Date d) : v_(d) {}
  Value(platform::Array a) : v_(std::move(a)) {}
  Value(platform::Dictionary d) : v_(std::move(d)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isString() const { return type() == Type::String; }
  bool isData() const { return type() == Type::Data; }
  bool isDate() const { return type() == Type::Date; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // Typed access. Each returns a pointer to the held object, or nullptr when
  // the value is of another type.
  const bool* asBool() const { return std::get_if<bool>(&v_); }
  const Integer* asInteger() const { return std::get_if<Integer>(&v_); }
  const platform::Real* asReal() const { return std::get_if<platform::Real>(&v_); }
  const std::string* asString() const { return std::get_if<std::string>(&v_); }
  const platform::Data* asData() const { return std::get_if<platform::Data>(&v_); }
  const platform::Date* asDate() const { return std::get_if<platform::Date>(&v_); }
  const platform::Array* asArray() const { return std::get_if<platform::Array>(&v_); }
  platform::Array* asArray() { return std::get_if<platform::Array>(&v_); }
  const platform::Dictionary* asDictionary() const {
    return std::get_if<platform::Dictionary>(&v_);
  }
  platform::Dictionary* asDictionary() { return std::get_if<platform::Dictionary>(&v_); }

  // Lenient readings, as the original platform's number and string objects
  // answer them:
  //  - a number gives its value (a real is truncated toward zero for integers);
  //  - a Boolean gives 0 or 1;
  //  - a string gives its leading number: white space skipped, an optional
  //    sign, then digits (and for doubleValue a fraction and exponent); 0 when
  //    there is none; integers saturate at their type's limits;
  //  - anything else gives 0.
  std::int64_t intValue() const;
  std::int32_t int32Value() const;
  double doubleValue() const;
  // A string is true when, after white space, an optional sign and leading
  // zeros, its first character is one of "YyTt1-9"; a number when non-zero.
  bool boolValue() const;
  // The string itself, a number's decimal text, "1"/"0" for a Boolean
  // (as the platform's description of a Boolean number), empty otherwise.
  std::string stringValue() const;

  // Convenience for dictionaries: the value at key, or a null value.
  const Value& operator[](std::string_view key) const;
  // Convenience for arrays: the element at index, or a null value.
  const Value& operator[](std::size_t index) const;

  // Equality as the platform's isEqual: numbers (integers, reals and
  // Booleans) compare by numeric value across widths and signs; strings,
  // data, dates, arrays and dictionaries by contents.
  bool operator==(const Value& other) const;

  static const Value& null();

 private:
  template <class I>
  static Integer make(I i) {
    Integer r;
    r.bits = static_cast<std::uint64_t>(
        static_cast<std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>>(i));
    r.width = sizeof(I);
    r.isSigned = std::is_signed_v<I>;
    return r;
  }

  std::variant<std::monostate, bool, Integer, platform::Real, std::string, platform::Data,
               platform::Date, platform::Array, platform::Dictionary>
      v_;
};

struct DictionaryEntry {
  std::string key;
  Value value;
};

}  // namespace platform
