// Property lists through libplist (2.2 series), with the checks and
// conversions that version lacks: binary files are checked structurally
// before libplist reads them, XML nesting is bounded, integers keep their
// sign, and values are mapped to and from platform::Value here.
#include "platform/core/plist.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binary_plist_check.h"
#include "platform/core/file_io.h"
#include "utf8.h"

namespace platform {
namespace {

struct PlistFree {
  void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Frees a key that libplist's dictionary iterator allocated.
struct CFree {
  void operator()(char* p) const { std::free(p); }
};

// Frees a buffer from plist_to_xml or plist_to_bin with its own function.
struct SerializedFree {
  void (*release)(char*);
  void operator()(char* p) const { release(p); }
};

std::string_view asChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The XML text without a UTF-8 byte order mark, which libplist does not
// skip.
std::string_view xmlText(std::span<const std::uint8_t> bytes) {
  std::string_view text = asChars(bytes);
  if (text.starts_with(utf8::kByteOrderMark)) text.remove_prefix(utf8::kByteOrderMark.size());
  return text;
}

// Checks the element structure of XML text before libplist reads it.
// libplist 2.2 walks elements recursively and accepts documents that end
// early (a missing </plist>) or hold more than one value, so this check
// requires: every element closed by its own name, one root element named
// "plist" holding at most one element, nothing but comments, processing
// instructions and white space around it, and no nesting deeper than
// kMaxNestingDepth. Comments, CDATA sections and declarations are skipped,
// so tags hidden in them cannot mislead the count. Returns an empty string
// when the structure is sound.
std::string checkXmlStructure(std::string_view text) {
  // XML has no NUL character, and a key with one makes libplist 2.2 abort.
  if (text.find('\0') != std::string_view::npos) return "a NUL character";
  std::vector<std::string_view> open;  // names of the elements enclosing pos
  std::size_t rootsSeen = 0;
  std::size_t plistChildren = 0;
  std::size_t pos = 0;

  const auto skipPast = [&](std::size_t from, std::string_view end) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? std::string_view::npos : at + end.size();
  };
  // The end of the tag that starts at pos: the '>' outside quoted
  // attribute values.
  const auto tagEnd = [&](std::size_t from) {
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return i;
      }
    }
    return std::string_view::npos;
  };
  const auto nameAt = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && !isXmlSpace(text[end]) && text[end] != '/' && text[end] != '>')
      ++end;
    return text.substr(from, end - from);
  };

  while (pos < text.size()) {
    const std::size_t found = text.find('<', pos);
    const std::size_t lt = found == std::string_view::npos ? text.size() : found;
    if (open.empty() &&
        text.substr(pos, lt - pos).find_first_not_of(" \t\r\n") != std::string_view::npos) {
      return "text outside the root element";
    }
    if (lt == text.size()) break;
    const std::string_view rest = text.substr(lt);
    std::size_t next;
    if (rest.starts_with("<!--")) {
      next = skipPast(lt + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      if (open.empty()) return "text outside the root element";
      next = skipPast(lt + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      next = skipPast(lt + 2, "?>");
    } else if (rest.starts_with("<!")) {
      next = skipPast(lt + 2, ">");
    } else if (rest.starts_with("</")) {
      const std::size_t end = tagEnd(lt + 2);
      if (end == std::string_view::npos) return "the document ends inside a tag";
      if (open.empty() || nameAt(lt + 2) != open.back()) return "mismatched closing tag";
      open.pop_back();
      next = end + 1;
    } else {
      const std::size_t end = tagEnd(lt + 1);
      if (end == std::string_view::npos) return "the document ends inside a tag";
      const std::string_view name = nameAt(lt + 1);
      if (open.empty()) {
        if (++rootsSeen > 1) return "more than one root element";
        if (name != "plist") return "the root element is not <plist>";
      } else if (open.size() == 1 && ++plistChildren > 1) {
        return "more than one value in <plist>";
      }
      if (text[end - 1] != '/') {
        if (open.size() >= bplist::kMaxNestingDepth) return "elements nested too deeply";
        open.push_back(name);
      }
      next = end + 1;
    }
    if (next == std::string_view::npos) return "the document ends inside a comment or declaration";
    pos = next;
  }
  if (!open.empty()) return "the document ends before </" + std::string(open.back()) + ">";
  if (rootsSeen == 0) return "no <plist> element";
  return {};
}

// --- libplist to Value -----------------------------------------------------

class Reader {
 public:
  Result<Value> read(plist_t node, std::size_t depth = 0) {
    if (depth > bplist::kMaxNestingDepth)
      return Result<Value>::failure("containers nested too deeply");
    switch (plist_get_node_type(node)) {
      case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
      }
      case PLIST_UINT:
        return Value(readInteger(node));
      case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
      }
      case PLIST_STRING:
      case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        const std::string_view s(text ? text : "", text ? length : 0);
        if (!utf8::isValid(s)) return Result<Value>::failure("a string is not valid UTF-8");
        // libplist writes strings as C strings, so a string with a NUL
        // could be read but never written back.
        if (s.find('\0') != std::string_view::npos)
          return Result<Value>::failure("a string holds a NUL character");
        return Value(std::string(s));
      }
      case PLIST_DATA: {
        std::uint64_t length = 0;
        const auto* bytes =
            reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
        return Value(bytes ? Data(bytes, bytes + length) : Data());
      }
      case PLIST_DATE:
        return readDate(node);
      case PLIST_UID: {
        // Written in XML as a dictionary with the single key "CF$UID".
        std::uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return Value(Dictionary{{"CF$UID", Value(static_cast<std::int64_t>(uid))}});
      }
      case PLIST_ARRAY: {
        Array array;
        const std::uint32_t size = plist_array_get_size(node);
        array.reserve(size);
        for (std::uint32_t i = 0; i < size; ++i) {
          Result<Value> item = read(plist_array_get_item(node, i), depth + 1);
          if (!item) return item;
          array.push_back(std::move(item).value());
        }
        return Value(std::move(array));
      }
      case PLIST_DICT:
        return readDictionary(node, depth);
      default:
        return Result<Value>::failure("an object of unknown type");
    }
  }

 private:
  // libplist keeps integers as 64 bits plus a width: 8 for values that fit a
  // signed 64-bit integer (negative ones in two's complement), 16 for
  // unsigned values above INT64_MAX. The width is not exposed, but node
  // comparison includes it: a node made from the same bits has width 8.
  static Integer readInteger(plist_t node) {
    std::uint64_t bits = 0;
    plist_get_uint_val(node, &bits);
    Integer integer{bits, 8, true};
    if (bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      PlistPtr sameBits(plist_new_uint(bits));
      if (!plist_compare_node_value(node, sameBits.get())) integer.isSigned = false;
    }
    return integer;
  }

  // libplist 2.2 hands dates out as whole seconds (truncated toward zero,
  // as a 32-bit number) and the microseconds of the fraction without its
  // sign.
  static Result<Value> readDate(plist_t node) {
    std::int32_t seconds = 0;
    std::int32_t micros = 0;
    plist_get_date_val(node, &seconds, &micros);
    // Dates beyond the 32-bit range come out as INT32_MIN; they cannot be
    // read faithfully through this interface.
    if (seconds == std::numeric_limits<std::int32_t>::min()) {
      return Result<Value>::failure("a date outside the years 1933 to 2069");
    }
    const double fraction = std::abs(micros) / 1e6;
    return Value(Date{seconds < 0 ? seconds - fraction : seconds + fraction});
  }

  Result<Value> readDictionary(plist_t node, std::size_t depth) {
    Dictionary dictionary;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    const std::unique_ptr<void, decltype(&std::free)> iterator(it, &std::free);
    for (;;) {
      char* rawKey = nullptr;
      plist_t item = nullptr;
      plist_dict_next_item(node, it, &rawKey, &item);
      const std::unique_ptr<char, CFree> key(rawKey);
      if (item == nullptr) break;
      if (rawKey == nullptr || !utf8::isValid(rawKey))
        return Result<Value>::failure("a key is not valid UTF-8");
      Result<Value> value = read(item, depth + 1);
      if (!value) return value;
      dictionary.set(rawKey, std::move(value).value());
    }
    return Value(std::move(dictionary));
  }
};

// --- Value to libplist -----------------------------------------------------

// Where a value sits in the tree being written, e.g. "root.jobs[2].name".
// The text is only made when a failure needs it.
struct Location {
  const Location* parent = nullptr;
  std::string_view key;   // inside a dictionary
  std::size_t index = 0;  // inside an array, when key is empty
  bool inArray = false;

  std::string describe() const {
    if (parent == nullptr) return "root";
    return parent->describe() +
           (inArray ? "[" + std::to_string(index) + "]" : "." + std::string(key));
  }
};

// Builds a libplist tree from a value. Failures name where in the value they
// are.
class Writer {
 public:
  Result<PlistPtr> build(const Value& value, const Location& where) {
    switch (value.type()) {
      case Value::Type::Null:
        return fail(where, "property lists cannot hold a null value");
      case Value::Type::Bool:
        return PlistPtr(plist_new_bool(*value.asBool() ? 1 : 0));
      case Value::Type::Integer:
        return buildInteger(*value.asInteger(), where);
      case Value::Type::Real:
        return PlistPtr(plist_new_real(value.asReal()->value));
      case Value::Type::String: {
        const std::string& s = *value.asString();
        if (s.find('\0') != std::string::npos) return fail(where, "a string holds a NUL character");
        if (!utf8::isValid(s)) return fail(where, "a string is not valid UTF-8");
        return PlistPtr(plist_new_string(s.c_str()));
      }
      case Value::Type::Data: {
        const Data& d = *value.asData();
        return PlistPtr(plist_new_data(reinterpret_cast<const char*>(d.data()), d.size()));
      }
      case Value::Type::Date:
        return buildDate(*value.asDate(), where);
      case Value::Type::Array: {
        PlistPtr array(plist_new_array());
        const Array& items = *value.asArray();
        for (std::size_t i = 0; i < items.size(); ++i) {
          Result<PlistPtr> item = build(items[i], Location{&where, {}, i, true});
          if (!item) return item;
          plist_array_append_item(array.get(), item->release());
        }
        return array;
      }
      case Value::Type::Dictionary: {
        PlistPtr dict(plist_new_dict());
        for (const auto& [key, item] : *value.asDictionary()) {
          const Location inner{&where, key};
          if (key.find('\0') != std::string::npos)
            return fail(inner, "a key holds a NUL character");
          if (!utf8::isValid(key)) return fail(inner, "a key is not valid UTF-8");
          Result<PlistPtr> node = build(item, inner);
          if (!node) return node;
          // Keys are unique in a Dictionary, so this appends: file order is
          // insertion order.
          plist_dict_set_item(dict.get(), key.c_str(), node->release());
        }
        return dict;
      }
    }
    return fail(where, "a value of unknown type");
  }

 private:
  static Result<PlistPtr> fail(const Location& where, const std::string& what) {
    return Result<PlistPtr>::failure(what + " (at " + where.describe() + ")");
  }

  // plist_new_uint makes 8-byte integers, which both writers treat as
  // signed; the 16-byte form for values above INT64_MAX is only made by the
  // XML reader, so such a value is made by reading it.
  static Result<PlistPtr> buildInteger(const Integer& integer, const Location& where) {
    const bool needsUnsigned =
        !integer.isSigned &&
        integer.bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!needsUnsigned) return PlistPtr(plist_new_uint(integer.bits));
    const std::string xml =
        "<plist version=\"1.0\"><integer>" + std::to_string(integer.bits) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &node);
    if (node == nullptr) return fail(where, "cannot represent an unsigned integer");
    return PlistPtr(node);
  }

  static Result<PlistPtr> buildDate(const Date& date, const Location& where) {
    const double t = date.secondsSinceReferenceDate;
    double whole = std::floor(t);
    if (!std::isfinite(t) || whole <= std::numeric_limits<std::int32_t>::min() ||
        whole >= std::numeric_limits<std::int32_t>::max()) {
      return fail(where, "a date outside the years 1933 to 2069");
    }
    auto micros = static_cast<std::int32_t>(std::lround((t - whole) * 1e6));
    if (micros >= 1000000) {
      whole += 1;
      micros -= 1000000;
    }
    return PlistPtr(plist_new_date(static_cast<std::int32_t>(whole), micros));
  }
};

std::string named(std::string_view sourceName, const std::string& problem) {
  return std::string(sourceName) + ": " + problem;
}

}  // namespace

std::optional<PlistFormat> propertyListFormatOf(std::span<const std::uint8_t> bytes) {
  const std::string_view raw = asChars(bytes);
  if (raw.starts_with("bplist00")) return PlistFormat::Binary;
  std::string_view text = xmlText(bytes);
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  if (text.starts_with("<?xml") || text.starts_with("<!DOCTYPE") || text.starts_with("<plist") ||
      text.starts_with("<!--")) {
    return PlistFormat::Xml;
  }
  return std::nullopt;
}

Result<Value> parsePropertyList(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    return Result<Value>::failure(named(sourceName, "too large for a property list"));
  }
  const std::optional<PlistFormat> format = propertyListFormatOf(bytes);
  if (!format) return Result<Value>::failure(named(sourceName, "not a property list"));

  plist_t root = nullptr;
  if (*format == PlistFormat::Binary) {
    if (std::string problem = bplist::check(bytes); !problem.empty()) {
      return Result<Value>::failure(named(sourceName, "damaged binary property list: " + problem));
    }
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::uint32_t>(bytes.size()), &root);
  } else {
    const std::string_view text = xmlText(bytes);
    if (std::string problem = checkXmlStructure(text); !problem.empty()) {
      return Result<Value>::failure(named(sourceName, "malformed XML property list: " + problem));
    }
    plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &root);
  }
  const PlistPtr owned(root);
  if (root == nullptr) {
    return Result<Value>::failure(named(sourceName, *format == PlistFormat::Binary
                                                        ? "damaged binary property list"
                                                        : "malformed XML property list"));
  }
  Result<Value> value = Reader().read(root);
  if (!value) return Result<Value>::failure(named(sourceName, value.message()));
  return value;
}

Result<Value> readPropertyListFile(const std::filesystem::path& path) {
  Result<Data> bytes = readFile(path, kMaxPropertyListFileBytes);
  if (!bytes) return bytes.status();
  return parsePropertyList(*bytes, path.string());
}

Result<Data> serializePropertyList(const Value& value, PlistFormat format) {
  Result<PlistPtr> root = Writer().build(value, Location{});
  if (!root) return Result<Data>::failure("cannot write a property list: " + root.message());
  char* raw = nullptr;
  std::uint32_t length = 0;
  if (format == PlistFormat::Binary) {
    plist_to_bin(root->get(), &raw, &length);
  } else {
    plist_to_xml(root->get(), &raw, &length);
  }
  const std::unique_ptr<char, SerializedFree> buffer(
      raw, SerializedFree{format == PlistFormat::Binary ? plist_to_bin_free : plist_to_xml_free});
  if (raw == nullptr)
    return Result<Data>::failure("cannot write a property list: libplist produced nothing");
  return Data(raw, raw + length);
}

Status writePropertyListFile(const std::filesystem::path& path, const Value& value,
                             PlistFormat format, mode_t mode) {
  Result<Data> bytes = serializePropertyList(value, format);
  if (!bytes) return Status::failure(path.string() + ": " + bytes.message());
  return writeFileAtomically(path, *bytes, mode);
}

}  // namespace platform
