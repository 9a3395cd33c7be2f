// The binary property-list writer ("bplist00"): every value becomes one
// object (nothing is shared), containers refer to their items by index, and
// an offset table and trailer follow. Linear in the size of the value.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plist_forms.h"
#include "utf8.h"

namespace platform::plistform {
namespace {

// The fewest bytes (1, 2, 4 or 8) that hold n.
std::size_t widthFor(std::uint64_t n) {
  // The limits are inclusive: 255 still fits one byte, while 256 takes two.
  if (n <= 0xFF) return 1;
  if (n <= 0xFFFF) return 2;
  if (n <= 0xFFFFFFFF) return 4;
  return 8;
}

// The shift counts down, so the most significant byte goes first: 0x0102 in two bytes gives 01 02.
// Bytes above width are dropped without notice, so callers must pass a width that holds the value.
void appendBigEndian(Data& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One object: a value, or a dictionary key (a string).
struct Object {
  // One of value and key is set, and finish tests key to tell the two apart. Both point into the
  // caller's value, which must stay alive and unchanged until finish returns.
  const Value* value = nullptr;
  const std::string* key = nullptr;
  std::size_t firstRef = 0;  // into refs, for containers
};

// Works in two passes: collect checks and numbers the objects depth first, then finish writes the
// bytes, since the width of a reference depends on the final number of objects. finish may run
// only after collect has succeeded, because a failed collect leaves its lists partly filled.
class BinaryWriter {
 public:
  // An object's index is the size of objects_ just before it is added. For an array holding true
  // and an inner array of false, the outer array is 0, true 1, the inner array 2 and false 3, and
  // refs_ becomes 1, 2, 3.
  Status collect(const Value& value, const Location& where) {
    // Checked here so that a failure names where it is.
    switch (value.type()) {
      case Value::Type::Null:
        return fail(where, "property lists cannot hold a null value");
      case Value::Type::String: {
        const std::string& s = *value.asString();
        if (s.find('\0') != std::string::npos) return fail(where, "a string holds a NUL character");
        if (!utf8::isValid(s)) return fail(where, "a string is not valid UTF-8");
        break;
      }
      case Value::Type::Date:
        if (!isWritableDate(value.asDate()->secondsSinceReferenceDate))
          return fail(where, "a date outside the years 1933 to 2069");
        break;
      default:
        break;
    }
    // Pushed before its contents, which puts the outermost value at index 0, where the trailer
    // says the top object is.
    objects_.push_back({&value, nullptr, 0});
    if (const Array* items = value.asArray()) {
      const std::size_t self = objects_.size() - 1;
      // The slots are reserved before any item is collected, so they stay side by side although
      // nested containers append their own slots in the meantime.
      const std::size_t first = reserveRefs(items->size());
      objects_[self].firstRef = first;
      for (std::size_t i = 0; i < items->size(); ++i) {
        // Taken before the call: afterwards the size would also count the item and whatever lies
        // inside it.
        refs_[first + i] = objects_.size();
        if (Status s = collect((*items)[i], Location{&where, {}, i, true}); !s) return s;
      }
    } else if (const Dictionary* entries = value.asDictionary()) {
      const std::size_t self = objects_.size() - 1;
      // Two slots for each entry, all the keys first and then the values in the same order. With a
      // = 1 and b = 2 the objects are the dictionary 0, a 1, its value 2, b 3 and its value 4, so
      // the slots read 1, 3, 2, 4.
      const std::size_t first = reserveRefs(2 * entries->size());
      objects_[self].firstRef = first;
      std::size_t i = 0;
      for (const auto& [key, item] : *entries) {
        const Location inner{&where, key};
        if (key.find('\0') != std::string::npos) return fail(inner, "a key holds a NUL character");
        if (!utf8::isValid(key)) return fail(inner, "a key is not valid UTF-8");
        refs_[first + i] = objects_.size();
        objects_.push_back({nullptr, &key, 0});
        refs_[first + entries->size() + i] = objects_.size();
        if (Status s = collect(item, inner); !s) return s;
        ++i;
      }
    }
    return Status::success();
  }

  Data finish() {
    Data out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    // Must be set before any container is written, since writeRefs uses it. The count is one more
    // than the greatest index, so each index fits; 300 objects give two-byte references.
    refWidth_ = widthFor(objects_.size());
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects_.size());
    for (const Object& object : objects_) {
      // Offsets count from the start of the output, header included, so the first one is 8.
      offsets.push_back(out.size());
      if (object.key != nullptr) {
        writeString(out, *object.key);
      } else {
        writeValue(out, object);
      }
    }
    const std::uint64_t tableOffset = out.size();
    // Each object starts before the table does, so a width that holds the table's position holds
    // the offsets too.
    const std::size_t offsetWidth = widthFor(tableOffset);
    for (const std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);
    // Trailer: six unused bytes, the two widths, object count, top object
    // (always the first) and the offset table's position.
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetWidth));
    out.push_back(static_cast<std::uint8_t>(refWidth_));
    appendBigEndian(out, objects_.size(), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
  }

 private:
  static Status fail(const Location& where, const std::string& what) {
    return Status::failure(what + " (at " + where.describe() + ")");
  }

  // Returns the position of the first of n new slots, which hold zero until collect fills them in.
  std::size_t reserveRefs(std::size_t n) {
    const std::size_t first = refs_.size();
    refs_.resize(first + n);
    return first;
  }

  // A marker with a count: in its low nibble when below 15, else as an
  // integer object after it.
  static void writeMarker(Data& out, std::uint8_t kind, std::uint64_t count) {
    if (count < 15) {
      out.push_back(static_cast<std::uint8_t>((kind << 4) | count));
      return;
    }
    // A low nibble of 15 says that the count follows, so a count of 15 itself needs the long form.
    // An array of 20 items starts AF 10 14, and one of 300 starts AF 11 01 2C.
    out.push_back(static_cast<std::uint8_t>((kind << 4) | 0x0F));
    const std::size_t width = widthFor(count);
    // The integer marker holds the width as a power of two: 1, 2, 4 and 8 bytes become 0, 1, 2 and
    // 3.
    out.push_back(static_cast<std::uint8_t>(0x10 | std::countr_zero(width)));
    appendBigEndian(out, count, width);
  }

  static void writeString(Data& out, const std::string& s) {
    // An empty string counts as ASCII and is written as the single byte 50.
    const bool ascii = std::all_of(s.begin(), s.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
      writeMarker(out, 0x5, s.size());
      out.insert(out.end(), s.begin(), s.end());
      return;
    }
    std::vector<char16_t> units;
    for (std::size_t pos = 0; pos < s.size();) {
      const utf8::Decoded decoded = utf8::decodeAt(s, pos);
      pos += decoded.length;
      char32_t cp = decoded.codePoint;
      // Code points beyond 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600, whose
      // upper bits give D83D and whose low ten bits give DE00.
      if (cp >= 0x10000) {
        cp -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      } else {
        units.push_back(static_cast<char16_t>(cp));
      }
    }
    // The count is of 16-bit units, not of characters or UTF-8 bytes, so the units have to be
    // gathered before the marker is written.
    writeMarker(out, 0x6, units.size());
    for (const char16_t unit : units) appendBigEndian(out, unit, 2);
  }

  void writeRefs(Data& out, std::size_t first, std::size_t n) const {
    for (std::size_t i = 0; i < n; ++i) appendBigEndian(out, refs_[first + i], refWidth_);
  }

  void writeValue(Data& out, const Object& object) const {
    const Value& value = *object.value;
    switch (value.type()) {
      case Value::Type::Bool:
        out.push_back(*value.asBool() ? 0x09 : 0x08);
        break;
      case Value::Type::Integer: {
        const Integer& i = *value.asInteger();
        if (!i.isSigned &&
            i.bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          out.push_back(0x14);  // 16 bytes: the unsigned value in the low half
          appendBigEndian(out, 0, 8);
          appendBigEndian(out, i.bits, 8);
        } else if (i.negative()) {
          // Negative numbers take all 8 bytes: -1 cut down to the single byte FF would be read
          // back as 255.
          out.push_back(0x13);
          appendBigEndian(out, i.bits, 8);
        } else {
          // Readers take 1, 2 and 4 bytes as unsigned, 8 as signed.
          const std::size_t width = widthFor(i.bits);
          out.push_back(static_cast<std::uint8_t>(0x10 | std::countr_zero(width)));
          appendBigEndian(out, i.bits, width);
        }
        break;
      }
      case Value::Type::Real:
        out.push_back(0x23);
        appendBigEndian(out, std::bit_cast<std::uint64_t>(value.asReal()->value), 8);
        break;
      case Value::Type::Date:
        out.push_back(0x33);
        // The double is stored bit for bit, so a fraction of a second survives here, while the XML
        // form keeps whole seconds only.
        appendBigEndian(out,
                        std::bit_cast<std::uint64_t>(value.asDate()->secondsSinceReferenceDate), 8);
        break;
      case Value::Type::String:
        writeString(out, *value.asString());
        break;
      case Value::Type::Data: {
        const Data& d = *value.asData();
        writeMarker(out, 0x4, d.size());
        out.insert(out.end(), d.begin(), d.end());
        break;
      }
      case Value::Type::Array:
        writeMarker(out, 0xA, value.asArray()->size());
        writeRefs(out, object.firstRef, value.asArray()->size());
        break;
      case Value::Type::Dictionary:
        // The marker counts entries, though twice as many references follow it.
        writeMarker(out, 0xD, value.asDictionary()->size());
        writeRefs(out, object.firstRef, 2 * value.asDictionary()->size());
        break;
      case Value::Type::Null:
        break;  // refused by collect
    }
  }

  std::vector<Object> objects_;
  std::vector<std::uint64_t> refs_;
  std::size_t refWidth_ = 1;
};

}  // namespace

Result<Data> writeBinary(const Value& value) {
  BinaryWriter writer;
  // The empty Location has no parent, so messages call the outermost value "root".
  if (Status collected = writer.collect(value, Location{}); !collected) return collected;
  return writer.finish();
}

}  // namespace platform::plistform
