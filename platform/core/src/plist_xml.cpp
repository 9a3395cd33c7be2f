// The XML property-list form: a reader on libxml2's SAX parser and a
// writer that lays the text out as the platform's tools do (tabs, 60-column
// base64, 17 significant digits for reals).
//
// Both take time linear in the document: values go straight into
// platform::Value, whose dictionaries index their keys, so a dictionary of
// millions of keys is read and written in one pass.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "binary_plist_check.h"
#include "platform/core/base64.h"
#include "platform/core/text_encoding.h"
#include "plist_forms.h"
#include "utf8.h"

namespace platform::plistform {
namespace {

constexpr std::size_t kBase64LineLength = 60;

// --- reading -----------------------------------------------------------------

std::optional<Integer> parseInteger(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  constexpr std::uint64_t kSignedMax = std::numeric_limits<std::int64_t>::max();
  if (negative) {
    if (magnitude > kSignedMax + 1) return std::nullopt;
    return Integer{~magnitude + 1, 8, true};
  }
  return Integer{magnitude, 8, magnitude <= kSignedMax};
}

std::optional<double> parseReal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 2001-01-01 (UTC).
std::optional<double> parseDate(const std::string& text) {
  std::tm parts{};
  char zone = 0;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon,
                  &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone,
                  &consumed) != 7 ||
      zone != 'Z' || static_cast<std::size_t>(consumed) != text.size())
    return std::nullopt;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  const std::time_t unix = ::timegm(&parts);
  return Date::fromUnixTime(static_cast<double>(unix)).secondsSinceReferenceDate;
}

// A container being filled, with the key that waits for its value.
struct Open {
  bool isDictionary = false;
  Array array;
  Dictionary dictionary;
  std::optional<std::string> key;
};

// libxml2 sets up its global tables on first use; two threads doing that at
// once race and lose one table. Setting them up once, before any parse, is
// what libxml2 asks of threaded programs.
// libxml2 also prints some problems (bad encodings) to standard error through
// its per-thread generic handler, whatever the parse options say; standard
// error of a filter is a control channel, so the parsing thread stays quiet.
void ignoreXmlMessage(void*, const char*, ...) {}

void prepareLibxml2() {
  static std::once_flag initialized;
  std::call_once(initialized, xmlInitParser);
  xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
}

// Builds the value from libxml2's SAX events, making no tree. Only elements
// and text are handled: declarations are skipped, and an entity other than
// the five predefined ones is never looked up, so a reference to one ends
// the parse (as an undeclared entity, or through reference()) without its
// text ever being expanded.
class Builder {
 public:
  Result<Value> run(std::string_view text) {
    prepareLibxml2();
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
    if (context == nullptr || context->sax == nullptr) {
      if (context != nullptr) xmlFreeParserCtxt(context);
      return fail("cannot start the XML parser");
    }
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = startElement;
    handler.endElementNs = endElement;
    handler.characters = characters;
    handler.ignorableWhitespace = characters;
    handler.cdataBlock = cdataBlock;
    handler.reference = reference;
    *context->sax = handler;  // the context frees its own copy
    context->userData = this;
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    context_ = context;
    const int parsed = xmlParseDocument(context);
    const bool wellFormed = parsed == 0 && context->wellFormed != 0;
    xmlFreeParserCtxt(context);  // no document was made: no startDocument handler
    context_ = nullptr;
    if (!problem_.empty()) return fail(problem_);
    if (!wellFormed) return fail("not well-formed XML");
    if (!root_) return fail("no value in <plist>");
    return std::move(*root_);
  }

 private:
  static Result<Value> fail(const std::string& problem) { return Result<Value>::failure(problem); }

  static Builder& of(void* self) { return *static_cast<Builder*>(self); }

  // The element's name as written, prefix included.
  static std::string qualifiedName(const xmlChar* localName, const xmlChar* prefix) {
    std::string name;
    if (prefix != nullptr) {
      name = reinterpret_cast<const char*>(prefix);
      name += ':';
    }
    name += reinterpret_cast<const char*>(localName);
    return name;
  }

  // The first problem ends the parse.
  void stop(std::string problem) {
    if (!problem_.empty() || problem.empty()) return;
    problem_ = std::move(problem);
    xmlStopParser(context_);
  }

  static void startElement(void* self, const xmlChar* localName, const xmlChar* prefix,
                           const xmlChar*, int, const xmlChar**, int, int, const xmlChar**) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    builder.stop(builder.start(qualifiedName(localName, prefix)));
  }

  static void endElement(void* self, const xmlChar* localName, const xmlChar* prefix,
                         const xmlChar*) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    builder.stop(builder.end(qualifiedName(localName, prefix)));
  }

  static void characters(void* self, const xmlChar* text, int length) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    const std::string_view piece(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(length));
    if (builder.scalar_) {
      builder.text_ += piece;
      return;
    }
    // Space between values is layout; other text there is not a value.
    for (const char c : piece) {
      if (!isXmlSpace(c)) {
        if (!builder.open_.empty() || builder.inPlist_) builder.stop("text between values");
        return;
      }
    }
  }

  static void cdataBlock(void* self, const xmlChar* text, int length) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    if (builder.scalar_) {
      builder.text_.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
      return;
    }
    if (!builder.open_.empty() || builder.inPlist_) builder.stop("text between values");
  }

  static void reference(void* self, const xmlChar*) {
    Builder& builder = of(self);
    builder.stop(builder.scalar_ ? builder.inScalarProblem() : "an entity reference");
  }

  // What an element or entity inside the scalar being read means.
  std::string inScalarProblem() const {
    if (*scalar_ == "true" || *scalar_ == "false") return "a Boolean with contents";
    return "<" + *scalar_ + "> holds more than text";
  }

  std::string add(Value value) {
    if (++objects_ > bplist::kMaxExpandedObjects) return "too many objects";
    if (open_.empty()) {
      if (root_) return "more than one value in <plist>";
      root_ = std::move(value);
      return {};
    }
    Open& top = open_.back();
    if (!top.isDictionary) {
      top.array.push_back(std::move(value));
      return {};
    }
    if (!top.key) return "a dictionary value without its key";
    top.dictionary.set(std::move(*top.key), std::move(value));
    top.key.reset();
    return {};
  }

  std::string start(std::string n) {
    const std::size_t depth = depth_++;
    if (scalar_) return inScalarProblem();
    if (n == "plist") {
      if (depth != 0) return "<plist> inside a value";
      inPlist_ = true;
      return {};
    }
    if (n == "array" || n == "dict") {
      if (open_.size() >= bplist::kMaxNestingDepth) return "containers nested too deeply";
      open_.emplace_back().isDictionary = n == "dict";
      return {};
    }
    // Every other element holds only text, read up to its end tag.
    scalar_ = std::move(n);
    text_.clear();
    return {};
  }

  std::string end(const std::string& n) {
    --depth_;
    if (scalar_) {
      std::string problem = endScalar();
      scalar_.reset();
      return problem;
    }
    if (n == "plist") {
      inPlist_ = false;
      return {};
    }
    if (open_.empty()) return "mismatched closing tag";
    Open done = std::move(open_.back());
    open_.pop_back();
    if (done.isDictionary != (n == "dict")) return "mismatched closing tag";
    if (done.key) return "a key without its value";
    return add(done.isDictionary ? Value(std::move(done.dictionary))
                                 : Value(std::move(done.array)));
  }

  std::string endScalar() {
    const std::string& n = *scalar_;
    if (n == "true" || n == "false") return add(Value(n == "true"));
    if (n == "key") {
      if (open_.empty() || !open_.back().isDictionary || open_.back().key)
        return "a key outside a dictionary's key position";
      if (text_.find('\0') != std::string::npos || !utf8::isValid(text_))
        return "a key is not valid UTF-8";
      open_.back().key = std::move(text_);
      return {};
    }
    if (open_.size() > 0 && open_.back().isDictionary && !open_.back().key)
      return "a dictionary value without its key";
    if (n == "string") {
      if (text_.find('\0') != std::string::npos) return "a string holds a NUL character";
      if (!utf8::isValid(text_)) return "a string is not valid UTF-8";
      return add(Value(std::move(text_)));
    }
    if (n == "integer") {
      const auto integer = parseInteger(text_);
      if (!integer) return "an integer that cannot be read";
      return add(Value(*integer));
    }
    if (n == "real") {
      const auto real = parseReal(text_);
      if (!real) return "a real that cannot be read";
      return add(Value(*real));
    }
    if (n == "date") {
      const auto date = parseDate(text_);
      if (!date) return "a date that cannot be read";
      // As the binary reader: a date that could not be written back is
      // refused.
      if (!isWritableDate(*date)) return "a date outside the years 1933 to 2069";
      return add(Value(Date{*date}));
    }
    if (n == "data") {
      auto data = decodeBase64(text_, Base64Spaces::Skipped);
      if (!data) return "data that is not base64";
      return add(Value(std::move(*data)));
    }
    return "an unknown element <" + n + ">";
  }

  xmlParserCtxtPtr context_ = nullptr;
  std::string problem_;
  std::vector<Open> open_;
  std::optional<Value> root_;
  std::optional<std::string> scalar_;  // the text-only element being read
  std::string text_;                   // its text so far
  std::size_t depth_ = 0;
  bool inPlist_ = false;
  std::uint64_t objects_ = 0;
};

// --- writing -----------------------------------------------------------------

class XmlWriter {
 public:
  std::string text;

  Status write(const Value& value, std::size_t depth, const Location& where) {
    switch (value.type()) {
      case Value::Type::Null:
        return fail(where, "property lists cannot hold a null value");
      case Value::Type::Bool:
        line(depth, *value.asBool() ? "<true/>" : "<false/>");
        return Status::success();
      case Value::Type::Integer: {
        const Integer& i = *value.asInteger();
        const bool asUnsigned =
            !i.isSigned &&
            i.bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        element(depth, "integer",
                asUnsigned ? std::to_string(i.bits) : std::to_string(i.asSigned()));
        return Status::success();
      }
      case Value::Type::Real: {
        const double d = value.asReal()->value;
        char buffer[40];
        if (std::isnan(d)) {
          std::snprintf(buffer, sizeof buffer, "nan");
        } else if (std::isinf(d)) {
          std::snprintf(buffer, sizeof buffer, d > 0 ? "+infinity" : "-infinity");
        } else {
          std::snprintf(buffer, sizeof buffer, "%.17g", d);
        }
        element(depth, "real", buffer);
        return Status::success();
      }
      case Value::Type::String: {
        const std::string& s = *value.asString();
        if (s.find('\0') != std::string::npos) return fail(where, "a string holds a NUL character");
        if (!utf8::isValid(s)) return fail(where, "a string is not valid UTF-8");
        indent(depth);
        text += "<string>";
        appendXMLEscaped(text, s, XMLEscapes::ElementText);
        text += "</string>\n";
        return Status::success();
      }
      case Value::Type::Data: {
        line(depth, "<data>");
        const std::string encoded = encodeBase64(*value.asData());
        for (std::size_t at = 0; at < encoded.size(); at += kBase64LineLength)
          line(depth, encoded.substr(at, kBase64LineLength));
        line(depth, "</data>");
        return Status::success();
      }
      case Value::Type::Date: {
        const double t = value.asDate()->secondsSinceReferenceDate;
        if (!isWritableDate(t)) return fail(where, "a date outside the years 1933 to 2069");
        const auto unix = static_cast<std::time_t>(std::floor(Date{t}.unixTime()));
        std::tm parts{};
        ::gmtime_r(&unix, &parts);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
        element(depth, "date", buffer);
        return Status::success();
      }
      case Value::Type::Array: {
        const Array& items = *value.asArray();
        if (items.empty()) {
          line(depth, "<array/>");
          return Status::success();
        }
        line(depth, "<array>");
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (Status s = write(items[i], depth + 1, Location{&where, {}, i, true}); !s) return s;
        }
        line(depth, "</array>");
        return Status::success();
      }
      case Value::Type::Dictionary: {
        const Dictionary& entries = *value.asDictionary();
        if (entries.empty()) {
          line(depth, "<dict/>");
          return Status::success();
        }
        line(depth, "<dict>");
        for (const auto& [key, item] : entries) {
          const Location inner{&where, key};
          if (key.find('\0') != std::string::npos)
            return fail(inner, "a key holds a NUL character");
          if (!utf8::isValid(key)) return fail(inner, "a key is not valid UTF-8");
          indent(depth + 1);
          text += "<key>";
          appendXMLEscaped(text, key, XMLEscapes::ElementText);
          text += "</key>\n";
          if (Status s = write(item, depth + 1, inner); !s) return s;
        }
        line(depth, "</dict>");
        return Status::success();
      }
    }
    return fail(where, "a value of unknown type");
  }

 private:
  static Status fail(const Location& where, const std::string& what) {
    return Status::failure(what + " (at " + where.describe() + ")");
  }
  void indent(std::size_t depth) { text.append(depth, '\t'); }
  void line(std::size_t depth, std::string_view content) {
    indent(depth);
    text += content;
    text += '\n';
  }
  void element(std::size_t depth, std::string_view tag, std::string_view content) {
    indent(depth);
    text += '<';
    text += tag;
    text += '>';
    text += content;
    text += "</";
    text += tag;
    text += ">\n";
  }
};

}  // namespace

Result<Value> readXml(std::string_view text) {
  // libxml2 counts in int.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Result<Value>::failure("too large");
  return Builder().run(text);
}

Result<Data> writeXml(const Value& value) {
  XmlWriter writer;
  writer.text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  if (Status written = writer.write(value, 0, Location{}); !written) return written;
  writer.text += "</plist>\n";
  return Data(writer.text.begin(), writer.text.end());
}

bool isWritableDate(double secondsSinceReferenceDate) {
  const double whole = std::floor(secondsSinceReferenceDate);
  return std::isfinite(secondsSinceReferenceDate) &&
         whole > std::numeric_limits<std::int32_t>::min() &&
         whole < std::numeric_limits<std::int32_t>::max();
}

std::string Location::describe() const {
  if (parent == nullptr) return "root";
  return parent->describe() +
         (inArray ? "[" + std::to_string(index) + "]" : "." + std::string(key));
}

}  // namespace platform::plistform
