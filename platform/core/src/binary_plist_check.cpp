#include "binary_plist_check.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "plist_forms.h"
#include "utf8.h"

namespace platform::bplist {
namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

// Big-endian unsigned integer of 1 to 8 bytes.
std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | p[i];
  return value;
}

struct Trailer {
  std::size_t offsetIntSize = 0;
  std::size_t objectRefSize = 0;
  std::uint64_t objectCount = 0;
  std::uint64_t topObject = 0;
  std::uint64_t offsetTableOffset = 0;
};

// What the walk needs to know of one object. A container's references start
// at refsStart; a dictionary has its key references followed by its value
// references.
struct ObjectInfo {
  bool isString = false;
  bool holdsNul = false;  // a string with a NUL character
  bool isContainer = false;
  std::size_t refsStart = 0;
  std::size_t refCount = 0;
  std::size_t keyCount = 0;  // leading references that must name strings
  std::uint64_t extent = 0;  // its bytes in the object area, references included
  // The memory its value takes once read, without what its references name.
  std::uint64_t built = 0;
};

// The memory a read value takes (see PropertyListLimits::maxBuiltBytes):
// the Value itself, and a text's characters once they outgrow the space
// inside a std::string. A dictionary entry is counted as its key's Value
// and its value's: the key's 64 bytes cover the entry's string (32) and
// the dictionary's index (at most four 8-byte slots per entry). A key
// identifier (UID) reads as a dictionary of one entry.
constexpr std::uint64_t kValueBytes = sizeof(Value);
constexpr std::uint64_t kTextInPlace = 15;  // characters a std::string holds without allocating
std::uint64_t textBytes(std::uint64_t utf8Bytes) {
  return utf8Bytes > kTextInPlace ? utf8Bytes + 1 : 0;
}

// Objects are described on demand from the bytes rather than stored, so the
// check needs about one byte per object whatever the file holds.
class Checker {
 public:
  Checker(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits)
      : bytes_(bytes), limits_(limits) {}

  // After a run() that passed: what the values take once read.
  std::uint64_t builtBytes() const { return top_.built; }

  std::string run() {
    if (bytes_.size() < kHeaderSize + kTrailerSize) return "too short for a binary property list";
    if (std::string_view(reinterpret_cast<const char*>(bytes_.data()), kHeaderSize) != kMagic) {
      return "no binary property-list header";
    }
    if (std::string error = readTrailer(); !error.empty()) return error;
    for (std::uint64_t i = 0; i < trailer_.objectCount; ++i) {
      const std::uint64_t offset = offsetOf(i);
      if (offset < kHeaderSize || offset >= trailer_.offsetTableOffset) {
        return "object " + std::to_string(i) + " lies outside the object area";
      }
      ObjectInfo info;
      if (!describe(offset, info))
        return "object " + std::to_string(i) + " is malformed or runs past its area";
      // Strings with a NUL could be read but never written back.
      if (info.holdsNul) return "a string holds a NUL character";
    }
    return checkNesting();
  }

 protected:
  std::string readTrailer() {
    const std::uint8_t* t = bytes_.data() + bytes_.size() - kTrailerSize;
    trailer_.offsetIntSize = t[6];
    trailer_.objectRefSize = t[7];
    trailer_.objectCount = readBigEndian(t + 8, 8);
    trailer_.topObject = readBigEndian(t + 16, 8);
    trailer_.offsetTableOffset = readBigEndian(t + 24, 8);

    if (trailer_.offsetIntSize < 1 || trailer_.offsetIntSize > 8) return "offset size out of range";
    if (trailer_.objectRefSize < 1 || trailer_.objectRefSize > 8)
      return "object reference size out of range";
    if (trailer_.objectCount == 0) return "no objects";
    if (trailer_.objectCount > kMaxExpandedObjects) return "too many objects";
    if (trailer_.topObject >= trailer_.objectCount) return "top object out of range";
    if (trailer_.objectRefSize < 8 &&
        trailer_.objectCount - 1 > (std::uint64_t{1} << (8 * trailer_.objectRefSize)) - 1) {
      return "more objects than references can name";
    }
    const std::uint64_t tableEnd = bytes_.size() - kTrailerSize;
    if (trailer_.offsetTableOffset < kHeaderSize + 1 || trailer_.offsetTableOffset > tableEnd) {
      return "offset table out of range";
    }
    // objectCount * offsetIntSize <= tableEnd - offsetTableOffset, without overflow.
    if (trailer_.objectCount > (tableEnd - trailer_.offsetTableOffset) / trailer_.offsetIntSize) {
      return "offset table runs past the trailer";
    }
    return {};
  }

  std::uint64_t offsetOf(std::uint64_t object) const {
    return readBigEndian(
        bytes_.data() + trailer_.offsetTableOffset + object * trailer_.offsetIntSize,
        trailer_.offsetIntSize);
  }

  // Bytes from pos to the end of the object area.
  std::uint64_t room(std::uint64_t pos) const { return trailer_.offsetTableOffset - pos; }

  // The count that follows a marker whose low nibble is 0xF: an integer
  // object of 1, 2, 4 or 8 bytes. Advances pos past it.
  bool readExtendedCount(std::uint64_t& pos, std::uint64_t& count) const {
    if (room(pos) < 1) return false;
    const std::uint8_t marker = bytes_[pos];
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
    const std::size_t width = std::size_t{1} << (marker & 0x0F);
    if (room(pos + 1) < width) return false;
    count = readBigEndian(bytes_.data() + pos + 1, width);
    pos += 1 + width;
    return true;
  }

  // Describes the object at offset (which lies in the object area); false
  // when its marker is unknown or its bytes run past the object area.
  bool describe(std::uint64_t offset, ObjectInfo& info) const {
    std::uint64_t pos = offset;
    const std::uint8_t marker = bytes_[pos];
    const std::uint8_t kind = marker >> 4;
    const std::uint8_t low = marker & 0x0F;
    pos += 1;

    // Kinds whose low nibble counts items (0xF: the count follows).
    std::uint64_t items = low;
    const bool counted = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0x7 || kind == 0xA ||
                         kind == 0xB || kind == 0xC || kind == 0xD;
    if (counted && low == 0x0F && !readExtendedCount(pos, items)) return false;

    info.built = kValueBytes;
    const auto fits = [&](std::uint64_t units, std::uint64_t unitSize) {
      if (units > room(pos) / unitSize) return false;  // units * unitSize > room, without overflow
      info.extent = pos + units * unitSize - offset;
      return true;
    };

    switch (kind) {
      case 0x0:
        info.extent = 1;
        return marker == 0x00 || marker == 0x08 || marker == 0x09 || marker == 0x0F;
      case 0x1:  // integer of 2^low bytes
        if (low > 4 || !fits(std::uint64_t{1} << low, 1)) return false;
        // A 16-byte integer holds an unsigned 64-bit value in its low half;
        // a non-zero high half would be dropped without a word.
        return low < 4 || std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(pos),
                                      bytes_.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                                      [](std::uint8_t b) { return b == 0; });
      case 0x2:  // real of 4 or 8 bytes
        return (low == 2 || low == 3) && fits(std::uint64_t{1} << low, 1);
      case 0x3:  // date: 8-byte real
        return marker == 0x33 && fits(8, 1);
      case 0x4:  // data
        info.built += items;
        return fits(items, 1);
      case 0x5:    // ASCII string
      case 0x7:    // UTF-8 string
      case 0x6: {  // UTF-16 string
        const std::uint64_t unitSize = kind == 0x6 ? 2 : 1;
        if (!fits(items, unitSize)) return false;
        // A UTF-16 unit becomes up to 3 bytes of UTF-8.
        info.built += textBytes(kind == 0x6 ? 3 * items : items);
        info.isString = true;
        info.holdsNul = holdsZeroUnit(pos, items, unitSize);
        return true;
      }
      case 0x8:  // UID of low+1 bytes, read as a dictionary of one entry
        info.built += 2 * kValueBytes;  // its key and its value
        return fits(std::uint64_t{low} + 1, 1);
      case 0xA:    // array
      case 0xB:    // ordered set
      case 0xC:    // set
      case 0xD: {  // dictionary: keys, then values
        if (kind == 0xD && items > std::numeric_limits<std::uint64_t>::max() / 2) return false;
        const std::uint64_t refs = kind == 0xD ? items * 2 : items;
        if (!fits(refs, trailer_.objectRefSize)) return false;
        info.isContainer = true;
        info.refsStart = static_cast<std::size_t>(pos);
        info.refCount = static_cast<std::size_t>(refs);
        info.keyCount = kind == 0xD ? static_cast<std::size_t>(items) : 0;
        return true;
      }
      default:
        return false;
    }
  }

  // Whether the string payload at pos holds a unit of value zero.
  bool holdsZeroUnit(std::uint64_t pos, std::uint64_t units, std::uint64_t unitSize) const {
    const std::uint8_t* p = bytes_.data() + pos;
    for (std::uint64_t i = 0; i < units; ++i, p += unitSize) {
      if (p[0] == 0 && (unitSize == 1 || p[1] == 0)) return true;
    }
    return false;
  }

  ObjectInfo describeObject(std::uint64_t object) const {
    ObjectInfo info;
    describe(offsetOf(object), info);  // every object was checked by run()
    return info;
  }

  std::uint64_t reference(const ObjectInfo& c, std::size_t i) const {
    return readBigEndian(bytes_.data() + c.refsStart + i * trailer_.objectRefSize,
                         trailer_.objectRefSize);
  }

  // Depth-first walk from the top object with an explicit stack: every
  // reference in range, keys are strings, no container inside itself. A
  // shared object is read again under every reference to it, so the depth,
  // object count and bytes are measured as the objects would be expanded;
  // each container is still walked only once (its height and expanded size
  // are remembered).
  std::string checkNesting() {
    const std::size_t count = static_cast<std::size_t>(trailer_.objectCount);
    enum class Mark : std::uint8_t { Unvisited, OnPath, Done };
    std::vector<Mark> marks(count, Mark::Unvisited);
    std::vector<std::uint16_t> heights(count, 0);  // of Done containers
    std::vector<Expansion> expanded(count);        // of Done containers, saturated
    struct Frame {
      std::uint64_t object;
      ObjectInfo info;
      std::size_t nextRef = 0;
      std::size_t height = 1;
      Expansion size;
    };
    std::vector<Frame> path;

    // Adds a finished child's height and size to the frame above it (or to
    // the totals when it was the top object).
    const auto account = [&](std::size_t childHeight, Expansion child) -> std::string {
      if (path.empty()) {
        top_ = child;
        return {};
      }
      Frame& parent = path.back();
      parent.height = std::max(parent.height, childHeight + 1);
      parent.size.add(child, limits_);
      if (path.size() - 1 + parent.height > kMaxNestingDepth) return "containers nested too deeply";
      return {};
    };

    const auto enter = [&](std::uint64_t object) -> std::string {
      if (marks[object] == Mark::OnPath) return "a container contains itself";
      if (marks[object] == Mark::Done) return account(heights[object], expanded[object]);
      const ObjectInfo info = describeObject(object);
      if (!info.isContainer) return account(0, Expansion{1, info.extent, info.built});
      if (path.size() >= kMaxNestingDepth) return "containers nested too deeply";
      marks[object] = Mark::OnPath;
      path.push_back({object, info, 0, 1, Expansion{1, info.extent, info.built}});
      return {};
    };

    if (std::string error = enter(trailer_.topObject); !error.empty()) return error;
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.nextRef == frame.info.refCount) {
        const Frame done = frame;
        path.pop_back();
        marks[done.object] = Mark::Done;
        heights[done.object] = static_cast<std::uint16_t>(done.height);
        expanded[done.object] = done.size;
        if (std::string error = account(done.height, done.size); !error.empty()) return error;
        if (std::string error = done.size.excess(limits_); !error.empty()) return error;
        continue;
      }
      const std::size_t i = frame.nextRef++;
      const std::uint64_t ref = reference(frame.info, i);
      if (ref >= trailer_.objectCount) return "reference to a missing object";
      if (i < frame.info.keyCount && !describeObject(ref).isString)
        return "a dictionary key is not a string";
      if (std::string error = enter(ref); !error.empty()) return error;
    }
    return top_.excess(limits_);
  }

  std::span<const std::uint8_t> bytes_;
  const PropertyListLimits limits_;
  Trailer trailer_;

 private:
  // What (part of) a list builds when every shared object is copied under
  // each reference to it: objects, their bytes in the object area, and the
  // memory of their values. Each saturates just above its limit, so sums
  // never overflow.
  struct Expansion {
    std::uint64_t objects = 0;
    std::uint64_t bytes = 0;
    std::uint64_t built = 0;

    void add(const Expansion& other, const PropertyListLimits& limits) {
      objects = std::min(objects + other.objects, kMaxExpandedObjects + 1);
      bytes = saturatedSum(bytes, other.bytes, limits.maxExpandedBytes);
      built = saturatedSum(built, other.built, limits.maxBuiltBytes);
    }
    std::string excess(const PropertyListLimits& limits) const {
      if (objects > kMaxExpandedObjects) return "too many objects once shared objects are expanded";
      if (bytes > limits.maxExpandedBytes) {
        return "more than " + std::to_string(limits.maxExpandedBytes) +
               " bytes of objects once shared objects are expanded";
      }
      if (built > limits.maxBuiltBytes) {
        return "values of more than " + std::to_string(limits.maxBuiltBytes) +
               " bytes once shared objects are expanded";
      }
      return {};
    }

   private:
    // a + b, or just above limit when that is more.
    static std::uint64_t saturatedSum(std::uint64_t a, std::uint64_t b, std::uint64_t limit) {
      const std::uint64_t cap =
          limit == std::numeric_limits<std::uint64_t>::max() ? limit : limit + 1;
      return b > cap - std::min(a, cap) ? cap : a + b;
    }
  };
  Expansion top_;  // the whole list's, once checkNesting has run
};

// Builds the value of a checked file. Every reference, extent, key type and
// the nesting depth were checked, so the walk only converts; a shared object
// is converted under every reference to it, as the check counted.
class Reader : public Checker {
 public:
  using Checker::Checker;

  Result<Value> value(std::uint64_t object, std::size_t depth = 0) {
    std::uint64_t pos = offsetOf(object);
    const std::uint8_t marker = bytes_[pos];
    const std::uint8_t kind = marker >> 4;
    const std::uint8_t low = marker & 0x0F;
    ++pos;
    std::uint64_t items = low;
    if (low == 0x0F && kind >= 0x4 && kind != 0x8) readExtendedCount(pos, items);
    const std::uint8_t* p = bytes_.data() + pos;
    switch (kind) {
      case 0x0:
        if (marker == 0x08 || marker == 0x09) return Value(marker == 0x09);
        return Result<Value>::failure("a null or fill object");
      case 0x1: {
        if (low == 4) {  // 16 bytes: an unsigned value in the low half
          const std::uint64_t bits = readBigEndian(p + 8, 8);
          return Value(Integer{
              bits, 8,
              bits <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())});
        }
        // 1, 2 and 4 bytes are unsigned, 8 bytes signed (two's complement).
        return Value(Integer{readBigEndian(p, std::size_t{1} << low), 8, true});
      }
      case 0x2:
        return Value(readReal(p, low));
      case 0x3: {
        const double t = readReal(p, 3);
        if (!plistform::isWritableDate(t))
          return Result<Value>::failure("a date outside the years 1933 to 2069");
        return Value(Date{t});
      }
      case 0x4:
        return Value(Data(p, p + items));
      case 0x5:
      case 0x7: {
        std::string text(reinterpret_cast<const char*>(p), static_cast<std::size_t>(items));
        if (!utf8::isValid(text)) return Result<Value>::failure("a string is not valid UTF-8");
        return Value(std::move(text));
      }
      case 0x6: {
        auto text = utf16(p, items);
        if (!text) return Result<Value>::failure("a string is not valid UTF-16");
        return Value(std::move(*text));
      }
      case 0x8: {
        // Written in XML as a dictionary with the single key "CF$UID".
        const std::uint64_t uid = readBigEndian(p, std::size_t{low} + 1);
        return Value(Dictionary{{"CF$UID", Value(static_cast<std::int64_t>(uid))}});
      }
      case 0xA:
      case 0xB:
      case 0xC: {
        Array array;
        array.reserve(static_cast<std::size_t>(items));
        for (std::uint64_t i = 0; i < items; ++i) {
          Result<Value> item = value(ref(p, i), depth + 1);
          if (!item) return item;
          array.push_back(std::move(item).value());
        }
        return Value(std::move(array));
      }
      case 0xD: {
        Dictionary dictionary;
        dictionary.reserve(static_cast<std::size_t>(items));
        for (std::uint64_t i = 0; i < items; ++i) {
          Result<Value> key = value(ref(p, i), depth + 1);
          if (!key) return key;
          Result<Value> item = value(ref(p, items + i), depth + 1);
          if (!item) return item;
          dictionary.set(*key->asString(), std::move(item).value());
        }
        return Value(std::move(dictionary));
      }
      default:
        return Result<Value>::failure("an object of unknown type");
    }
  }

  // Reads the trailer of bytes that passed the check.
  void prepare() { readTrailer(); }
  std::uint64_t top() const { return trailer_.topObject; }

 private:
  std::uint64_t ref(const std::uint8_t* refs, std::uint64_t i) const {
    return readBigEndian(refs + i * trailer_.objectRefSize, trailer_.objectRefSize);
  }

  static double readReal(const std::uint8_t* p, std::uint8_t sizeLog2) {
    if (sizeLog2 == 2) {
      const auto bits = static_cast<std::uint32_t>(readBigEndian(p, 4));
      return static_cast<double>(std::bit_cast<float>(bits));
    }
    return std::bit_cast<double>(readBigEndian(p, 8));
  }

  static std::optional<std::string> utf16(const std::uint8_t* p, std::uint64_t units) {
    std::string text;
    text.reserve(static_cast<std::size_t>(units));
    for (std::uint64_t i = 0; i < units; ++i) {
      char32_t unit = static_cast<char32_t>((p[2 * i] << 8) | p[2 * i + 1]);
      if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i + 1 >= units) return std::nullopt;
        const char32_t low = static_cast<char32_t>((p[2 * i + 2] << 8) | p[2 * i + 3]);
        if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
      utf8::append(text, unit);
    }
    return text;
  }
};

}  // namespace

std::string check(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits,
                  std::uint64_t* builtBytes) {
  Checker checker(bytes, limits);
  std::string problem = checker.run();
  if (problem.empty() && builtBytes != nullptr) *builtBytes = checker.builtBytes();
  return problem;
}

}  // namespace platform::bplist

namespace platform::plistform {

Result<Value> readBinary(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits) {
  if (std::string problem = bplist::check(bytes, limits); !problem.empty())
    return Result<Value>::failure("damaged binary property list: " + problem);
  bplist::Reader reader(bytes, limits);
  reader.prepare();
  return reader.value(reader.top());
}

}  // namespace platform::plistform
