// The fields of a packet being built: one type byte (kind plus the obscured
// flag) and a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "st/Blob.h"

namespace relayd {

// The field type byte: the kind in bits 0 to 5, and two flags.
enum STComFieldType : std::uint8_t {
  kFieldInteger8 = 1,
  kFieldByte = 2,
  kFieldTwoBytes = 3,
  kFieldUInteger16 = 4,
  kFieldInteger32 = 5,
  kFieldUInteger32 = 6,
  kFieldFloat = 7,
  kFieldEightBytes = 8,
  kFieldEightBytesToo = 9,
  kFieldString = 10,
  kFieldBinary = 11,
  kFieldArrayLength = 12,
  kFieldFourBytes = 13,
};

inline constexpr std::uint8_t kFieldKindMask = 0x3F;
inline constexpr std::uint8_t kFieldObscured = 0x40;
inline constexpr std::uint8_t kFieldNoValue = 0x80;

// The value size of a kind that has a fixed size (0 for String and Binary,
// whose size is their length word plus their bytes), or -1 for an invalid kind.
int STComFixedValueSize(std::uint8_t kind);

class STComValue {
 public:
  virtual ~STComValue() = default;
  std::uint8_t GetType() const { return type_; }
  std::uint8_t GetKind() const { return type_ & kFieldKindMask; }
  bool IsObscured() const { return (type_ & kFieldObscured) != 0; }
  bool HasValue() const { return (type_ & kFieldNoValue) == 0; }

 protected:
  explicit STComValue(std::uint8_t type) : type_(type) {}

 private:
  std::uint8_t type_;
};

// A field written as its type byte alone.
class STComNoValue : public STComValue {
 public:
  explicit STComNoValue(std::uint8_t kind)
      : STComValue(static_cast<std::uint8_t>(kind | kFieldNoValue)) {}
};

// Integer kinds whose value is held as raw little-endian bits.
class STComNumber : public STComValue {
 public:
  std::uint32_t GetBits() const { return bits_; }

 protected:
  STComNumber(std::uint8_t kind, bool obscure, std::uint32_t bits)
      : STComValue(static_cast<std::uint8_t>(kind | (obscure ? kFieldObscured : 0))), bits_(bits) {}

 private:
  std::uint32_t bits_;
};

class STComInteger8 : public STComNumber {
 public:
  STComInteger8(std::int8_t value, bool obscure)
      : STComNumber(kFieldInteger8, obscure, static_cast<std::uint8_t>(value)) {}
};

class STComUInteger16 : public STComNumber {
 public:
  STComUInteger16(std::uint16_t value, bool obscure)
      : STComNumber(kFieldUInteger16, obscure, value) {}
};

class STComInteger32 : public STComNumber {
 public:
  STComInteger32(std::int32_t value, bool obscure)
      : STComNumber(kFieldInteger32, obscure, static_cast<std::uint32_t>(value)) {}
};

class STComUInteger32 : public STComNumber {
 public:
  STComUInteger32(std::uint32_t value, bool obscure)
      : STComNumber(kFieldUInteger32, obscure, value) {}
};

class STComFloat : public STComNumber {
 public:
  STComFloat(float value, bool obscure);
};

// ArrayLength takes no flags: its count is never obscured and always present.
class STComArrayLength : public STComNumber {
 public:
  explicit STComArrayLength(std::uint32_t count) : STComNumber(kFieldArrayLength, false, count) {}
};

// The bytes of a String field: the text as given (8-bit) and its terminating zero.
class STComString : public STComValue {
 public:
  STComString(std::string_view text, bool obscure)
      : STComValue(static_cast<std::uint8_t>(kFieldString | (obscure ? kFieldObscured : 0))),
        text_(text) {}
  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
};

class STComBinary : public STComValue {
 public:
  STComBinary(const STBlob& blob, bool obscure)
      : STComValue(static_cast<std::uint8_t>(kFieldBinary | (obscure ? kFieldObscured : 0))),
        blob_(blob) {}
  const STBlob& GetBlob() const { return blob_; }

 private:
  STBlob blob_;
};

}  // namespace relayd
