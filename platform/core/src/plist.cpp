// Property lists: the form is chosen by the first bytes, the bytes are
// checked (binary structure, XML element structure and nesting) and then read
// straight into platform::Value (plist_xml.cpp, binary_plist_check.cpp);
// writing goes straight from the value (plist_xml.cpp, plist_binary.cpp).
// Reading and writing take time linear in the size of the list, and reading
// holds at most kMaxExpandedObjects values in either form.
#include "platform/core/plist.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binary_plist_check.h"
#include "platform/core/file_io.h"
#include "plist_forms.h"
#include "utf8.h"

namespace platform {
namespace {

using plistform::isXmlSpace;

// The XML text without a UTF-8 byte order mark.
std::string_view xmlText(std::span<const std::uint8_t> bytes) {
  std::string_view text = utf8::asChars(bytes);
  if (text.starts_with(utf8::kByteOrderMark)) text.remove_prefix(utf8::kByteOrderMark.size());
  return text;
}

// Checks the element structure of XML text before it is read. The check
// requires: every element closed by its own name, one root element named
// "plist" holding at most one element, nothing but comments, processing
// instructions and white space around it, and no nesting deeper than
// kMaxNestingDepth, and no more than kMaxExpandedObjects values. Comments, CDATA sections and
// declarations are skipped, so tags hidden in them cannot mislead the count. Returns an empty
// string when the structure is sound.
std::string checkXmlStructure(std::string_view text) {
  // XML has no NUL character.
  if (text.find('\0') != std::string_view::npos) return "a NUL character";
  std::vector<std::string_view> open;  // names of the elements enclosing pos
  std::size_t rootsSeen = 0;
  std::size_t plistChildren = 0;
  std::uint64_t values = 0;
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
      // Every element below <plist> but a key is a value: bounded as the
      // binary form's objects are, before any value is made.
      if (!open.empty() && name != "key" && ++values > bplist::kMaxExpandedObjects)
        return "too many objects";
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

std::string named(std::string_view sourceName, const std::string& problem) {
  return std::string(sourceName) + ": " + problem;
}

}  // namespace

std::optional<PlistFormat> propertyListFormatOf(std::span<const std::uint8_t> bytes) {
  const std::string_view raw = utf8::asChars(bytes);
  if (raw.starts_with("bplist00")) return PlistFormat::Binary;
  std::string_view text = xmlText(bytes);
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  if (text.starts_with("<?xml") || text.starts_with("<!DOCTYPE") || text.starts_with("<plist") ||
      text.starts_with("<!--")) {
    return PlistFormat::Xml;
  }
  return std::nullopt;
}

Result<std::uint64_t> propertyListBuiltBytes(std::span<const std::uint8_t> bytes,
                                             const PropertyListLimits& limits) {
  const std::optional<PlistFormat> format = propertyListFormatOf(bytes);
  if (!format) return Result<std::uint64_t>::failure("not a property list");
  if (*format == PlistFormat::Xml) {
    // Its shortest value, <true/>, takes 7 bytes and builds a Value of 64;
    // a dictionary entry, <key/><true/>, 13 bytes for 96 and its index.
    constexpr std::uint64_t kBuiltPerXmlByte = 10;
    return std::uint64_t{xmlText(bytes).size()} * kBuiltPerXmlByte;
  }
  std::uint64_t built = 0;
  if (std::string problem = bplist::check(bytes, limits, &built); !problem.empty())
    return Result<std::uint64_t>::failure("damaged binary property list: " + problem);
  return built;
}

Result<Value> parsePropertyList(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                                const PropertyListLimits& limits) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    return Result<Value>::failure(named(sourceName, "too large for a property list"));
  }
  const std::optional<PlistFormat> format = propertyListFormatOf(bytes);
  if (!format) return Result<Value>::failure(named(sourceName, "not a property list"));

  Result<Value> value = Result<Value>::failure("");
  if (*format == PlistFormat::Binary) {
    value = plistform::readBinary(bytes, limits);
  } else {
    const std::string_view text = xmlText(bytes);
    if (text.size() > limits.maxExpandedBytes) {
      return Result<Value>::failure(named(
          sourceName,
          "XML property list of more than " + std::to_string(limits.maxExpandedBytes) + " bytes"));
    }
    if (std::string problem = checkXmlStructure(text); !problem.empty()) {
      return Result<Value>::failure(named(sourceName, "malformed XML property list: " + problem));
    }
    value = plistform::readXml(text);
    if (!value)
      return Result<Value>::failure(
          named(sourceName, "malformed XML property list: " + value.message()));
  }
  if (!value) return Result<Value>::failure(named(sourceName, value.message()));
  return value;
}

Result<Value> readPropertyListFile(const std::filesystem::path& path) {
  Result<Data> bytes = readFile(path, kMaxPropertyListFileBytes);
  if (!bytes) return bytes.status();
  return parsePropertyList(*bytes, path.string());
}

Result<Data> serializePropertyList(const Value& value, PlistFormat format) {
  Result<Data> bytes =
      format == PlistFormat::Binary ? plistform::writeBinary(value) : plistform::writeXml(value);
  if (!bytes) return Result<Data>::failure("cannot write a property list: " + bytes.message());
  return bytes;
}

Status writePropertyListFile(const std::filesystem::path& path, const Value& value,
                             PlistFormat format, mode_t mode) {
  Result<Data> bytes = serializePropertyList(value, format);
  if (!bytes) return Status::failure(path.string() + ": " + bytes.message());
  return writeFileAtomically(path, *bytes, mode);
}

}  // namespace platform
