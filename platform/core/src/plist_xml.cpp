// The XML property-list form: a reader on expat's event parser and a
// writer that lays the text out as the platform's tools do (tabs, 60-column
// base64, 17 significant digits for reals).
//
// Both take time linear in the document: values go straight into
// platform::Value, whose dictionaries index their keys, so a dictionary of
// millions of keys is read and written in one pass.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binary_plist_check.h"
#include "platform/core/base64.h"
#include "platform/core/text_encoding.h"
#include "plist_forms.h"
#include "utf8.h"
#include "xml_parser.h"

namespace platform::plistform {
namespace {

// A multiple of four, so each full line is a whole number of base64 groups: 60 characters carry 45
// bytes.
constexpr std::size_t kBase64LineLength = 60;

// --- reading -----------------------------------------------------------------

std::optional<Integer> parseInteger(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  // One sign at most is taken off. A lone sign leaves nothing and is refused below, and a second
  // sign fails the digit test.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
  // The greatest 64-bit number, 18446744073709551615, has 20 digits. Leading zeros count towards
  // the limit as well.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before it can happen. After 1844674407370955161 a last digit of 5 gives
    // exactly the greatest value and passes, while a 6 lowers the limit to 1844674407370955160 and
    // is refused.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  constexpr std::uint64_t kSignedMax = std::numeric_limits<std::int64_t>::max();
  if (negative) {
    // The negative range reaches one further than the positive one, so a magnitude of 2^63 is
    // still accepted here.
    if (magnitude > kSignedMax + 1) return std::nullopt;
    // Negates in two's complement without signed overflow: a magnitude of 5 becomes
    // 0xFFFFFFFFFFFFFFFB, and 2^63 maps to itself, the bits of the least signed value.
    return Integer{~magnitude + 1, 8, true};
  }
  // Marked signed whenever the number fits a signed 64-bit integer, so only values from 2^63
  // upwards come out as unsigned.
  return Integer{magnitude, 8, magnitude <= kSignedMax};
}

std::optional<double> parseReal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod leaves end at the start when it found no number. Otherwise only white space may follow,
  // so "1.5 " is read and "1.5x" is refused.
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
  // %n stores how many characters were read and does not add to the seven conversions counted.
  // Comparing it with the size refuses anything after the Z, even a line feed.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon,
                  &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone,
                  &consumed) != 7 ||
      zone != 'Z' || static_cast<std::size_t>(consumed) != text.size())
    return std::nullopt;
  // std::tm counts years from 1900 and months from 0, so 2001-01 becomes 101 and 0.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // timegm takes the fields as UTC; mktime would shift the result by the machine's time zone.
  const std::time_t unix = ::timegm(&parts);
  return Date::fromUnixTime(static_cast<double>(unix)).secondsSinceReferenceDate;
}

// A container being filled, with the key that waits for its value.
struct Open {
  // Chooses which of array and dictionary is filled; the other stays empty.
  bool isDictionary = false;
  Array array;
  Dictionary dictionary;
  // Set from the end of a key element until its value is added. An empty key still counts as set.
  std::optional<std::string> key;
};

// Builds the value from expat's events, making no tree. Only elements and
// text are handled: declarations are skipped, and an entity other than the
// five predefined ones is never expanded, so a reference to one ends the
// parse without its text ever being read.
class Builder {
 public:
  // Good for one document only, since the members are not reset; readXml makes a new Builder for
  // each call.
  Result<Value> run(std::string_view text) {
    XmlParser parser;
    if (!parser.valid()) return fail("cannot start the XML parser");
    parser_ = parser.get();
    // The handlers are static because expat takes plain function pointers. They get this pointer
    // back as self and reach the members through it, so the Builder must stay in place while
    // parsing.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, startElement, endElement);
    XML_SetCharacterDataHandler(parser_, characters);
    XML_SetCdataSectionHandler(parser_, startCdata, endCdata);
    // With a default handler expat passes references to declared entities
    // on instead of expanding them; undeclared ones it skips.
    XML_SetDefaultHandler(parser_, markup);
    XML_SetSkippedEntityHandler(parser_, skippedEntity);
    XML_SetXmlDeclHandler(parser_, declaration);
    XML_SetStartDoctypeDeclHandler(parser_, doctype);
    const bool wellFormed = parser.parseWhole(text);
    parser_ = nullptr;
    // Comes before the test of wellFormed: stopping the parser also makes the parse fail, and the
    // generic message would hide the real cause.
    if (!problem_.empty()) return fail(problem_);
    if (!wellFormed) return fail("not well-formed XML");
    if (!root_) return fail("no value in <plist>");
    return std::move(*root_);
  }

 private:
  static Result<Value> fail(const std::string& problem) { return Result<Value>::failure(problem); }

  static Builder& of(void* self) { return *static_cast<Builder*>(self); }

  // The first problem ends the parse.
  void stop(std::string problem) {
    // An empty problem means success, which lets the handlers pass on the results of start and end
    // without a test. Later problems are ignored, so the first one is what gets reported.
    if (!problem_.empty() || problem.empty()) return;
    problem_ = std::move(problem);
    // XML_FALSE makes the stop final. expat may still deliver some events after it, such as the
    // end of an empty element, which is why the handlers test problem_ first.
    XML_StopParser(parser_, XML_FALSE);
  }

  static void XMLCALL startElement(void* self, const XML_Char* name, const XML_Char** attributes) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    // depth_ still counts only the elements around this one, so at most kMaxXmlDepth can be open
    // at a time.
    if (builder.depth_ >= kMaxXmlDepth) return builder.stop("elements nested too deeply");
    if (builder.doctype_ && attributes[0] != nullptr) {
      // expat has expanded the attributes (or dropped references to
      // undeclared entities): look for references in the tag as written.
      builder.scanningTag_ = true;
      // Makes expat hand the current tag to the default handler, so markup runs inside this call.
      // scanningTag_ tells it to search a whole tag and must be cleared before the next event.
      XML_DefaultCurrent(builder.parser_);
      builder.scanningTag_ = false;
      if (!builder.problem_.empty()) return;
    }
    builder.stop(builder.start(name));
  }

  static void XMLCALL endElement(void* self, const XML_Char* name) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    builder.stop(builder.end(name));
  }

  static void XMLCALL characters(void* self, const XML_Char* text, int length) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    const std::string_view piece(text, static_cast<std::size_t>(length));
    // expat may deliver one run of text in several pieces, so they are joined here and read only
    // at the end tag.
    if (builder.scalar_) {
      builder.text_ += piece;
      return;
    }
    // Space between values is layout; other text there is not a value (nor
    // is a CDATA section, even of spaces).
    if (builder.inCdata_) {
      if (!builder.open_.empty() || builder.inPlist_) builder.stop("text between values");
      return;
    }
    for (const char c : piece) {
      if (!isXmlSpace(c)) {
        if (!builder.open_.empty() || builder.inPlist_) builder.stop("text between values");
        return;
      }
    }
  }

  static void XMLCALL startCdata(void* self) {
    Builder& builder = of(self);
    if (!builder.problem_.empty()) return;
    builder.inCdata_ = true;
    // Tested at the start of the section as well, because an empty one brings no character event
    // that could reveal it.
    if (!builder.scalar_ && (!builder.open_.empty() || builder.inPlist_))
      builder.stop("text between values");
  }

  static void XMLCALL endCdata(void* self) { of(self).inCdata_ = false; }

  // Markup no other handler takes: in an element, that is a reference to an
  // entity.
  static void XMLCALL markup(void* self, const XML_Char* text, int length) {
    Builder& builder = of(self);
    if (builder.scanningTag_) {
      if (refersToEntity(std::string_view(text, static_cast<std::size_t>(length))))
        builder.reference();
      return;
    }
    // At depth 0 this is the prolog or what follows the root element. Deeper down, comments and
    // processing instructions also arrive here and are passed over by the second test.
    if (builder.depth_ == 0 ||
        !isXmlEntityReference(std::string_view(text, static_cast<std::size_t>(length))))
      return;
    builder.reference();
  }

  static void XMLCALL skippedEntity(void* self, const XML_Char*, int isParameterEntity) {
    // Parameter entities occur only within the document type declaration and cannot add text to a
    // value, so they are passed over.
    if (isParameterEntity == 0) of(self).reference();
  }

  static void XMLCALL declaration(void* self, const XML_Char* version, const XML_Char*,
                                  int standalone) {
    Builder& builder = of(self);
    if (!isReadableXmlVersion(version)) return builder.stop("not well-formed XML");
    // expat gives 1 for yes, 0 for no and -1 when the declaration does not say; only an explicit
    // yes counts.
    builder.standalone_ = standalone == 1;
  }

  static void XMLCALL doctype(void* self, const XML_Char*, const XML_Char* systemID,
                              const XML_Char* publicID, int) {
    Builder& builder = of(self);
    builder.doctype_ = true;
    builder.externalSubset_ = systemID != nullptr || publicID != nullptr;
  }

  // Whether a start tag as written refers to an entity other than the five
  // predefined ones.
  static bool refersToEntity(std::string_view tag) {
    // Goes through each ampersand in turn. In a tag holding &amp; and then &foo; the first is
    // passed over and the second gives true; character references such as &#38; are passed over
    // too.
    for (std::size_t at = tag.find('&'); at != std::string_view::npos; at = tag.find('&', at + 1)) {
      const std::size_t end = tag.find(';', at);
      if (end == std::string_view::npos) return false;
      const std::string_view name = tag.substr(at + 1, end - at - 1);
      if (name.starts_with('#')) continue;
      if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos")
        return true;
    }
    return false;
  }

  // Declared entities are never expanded, so every reference is one to an
  // undeclared entity: a document without an external subset (or a
  // standalone one) may not hold one at all.
  void reference() {
    if (!problem_.empty()) return;
    // Both outcomes end the parse and differ only in the message: with an external subset the
    // entity might be declared there, so the document is not called malformed.
    if (!externalSubset_ || standalone_) return stop("not well-formed XML");
    stop(scalar_ ? inScalarProblem() : "an entity reference");
  }

  // What an element or entity inside the scalar being read means.
  std::string inScalarProblem() const {
    // Needs scalar_ to be set; both callers test it first.
    if (*scalar_ == "true" || *scalar_ == "false") return "a Boolean with contents";
    return "<" + *scalar_ + "> holds more than text";
  }

  // Puts a finished value where it belongs: at the root, at the end of the innermost open array,
  // or under the waiting key of the innermost open dictionary. Returns an empty string on success,
  // otherwise the problem.
  std::string add(Value value) {
    // Containers count as well, once each when they close. Keys do not.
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
    // A container that lacks its key is noticed here, when it closes; a scalar other than a
    // Boolean is already caught in endScalar.
    if (!top.key) return "a dictionary value without its key";
    top.dictionary.set(std::move(*top.key), std::move(value));
    // Moving from the key leaves the optional set. Without the reset the next key element would be
    // refused, because a key would still seem to be waiting.
    top.key.reset();
    return {};
  }

  std::string start(std::string_view n) {
    // Counted before any return, so that the decrement in end matches it. The old value is 0 for
    // the root element, the only place where plist is allowed.
    const std::size_t depth = depth_++;
    if (scalar_) return inScalarProblem();
    if (n == "plist") {
      if (depth != 0) return "<plist> inside a value";
      inPlist_ = true;
      return {};
    }
    if (n == "array" || n == "dict") {
      // Tested before the new container is pushed, so open_ never holds more than kMaxNestingDepth
      // entries.
      if (open_.size() >= bplist::kMaxNestingDepth) return "containers nested too deeply";
      open_.emplace_back().isDictionary = n == "dict";
      return {};
    }
    // Every other element holds only text, read up to its end tag.
    scalar_ = std::string(n);
    text_.clear();
    return {};
  }

  // Closes what start opened. For a dictionary whose key a holds an array of true, true goes into
  // the array, the array is then popped and stored under a, and finally the dictionary is popped
  // and becomes the root.
  std::string end(std::string_view n) {
    --depth_;
    if (scalar_) {
      // scalar_ may be reset only after the call, since endScalar holds a reference to the name in
      // it.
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
    // Popped before add runs, so that the last entry of open_ is then the parent that receives the
    // value.
    open_.pop_back();
    if (done.isDictionary != (n == "dict")) return "mismatched closing tag";
    // A dictionary that closes while a key still waits is refused, so a last key without a value
    // does not vanish silently.
    if (done.key) return "a key without its value";
    return add(done.isDictionary ? Value(std::move(done.dictionary))
                                 : Value(std::move(done.array)));
  }

  std::string endScalar() {
    const std::string& n = *scalar_;
    if (n == "true" || n == "false") return add(Value(n == "true"));
    if (n == "key") {
      // Refuses a key at the root, in an array, or straight after another key.
      if (open_.empty() || !open_.back().isDictionary || open_.back().key)
        return "a key outside a dictionary's key position";
      if (text_.find('\0') != std::string::npos || !utf8::isValid(text_))
        return "a key is not valid UTF-8";
      // The moved-from text_ needs no care here, since start clears it before the next scalar.
      open_.back().key = std::move(text_);
      return {};
    }
    // Tested before the text is read, so a missing key is reported rather than a fault in the
    // text.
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
      // Spaces are skipped because the writer breaks the data into indented lines.
      auto data = decodeBase64(text_, Base64Spaces::Skipped);
      if (!data) return "data that is not base64";
      return add(Value(std::move(*data)));
    }
    return "an unknown element <" + n + ">";
  }

  XML_Parser parser_ = nullptr;
  std::string problem_;
  std::vector<Open> open_;
  std::optional<Value> root_;
  std::optional<std::string> scalar_;  // the text-only element being read
  std::string text_;                   // its text so far
  std::size_t depth_ = 0;
  bool inPlist_ = false;
  bool inCdata_ = false;
  bool scanningTag_ = false;     // the default handler sees a start tag
  bool standalone_ = false;      // the XML declaration says so
  bool doctype_ = false;         // the document has a document type declaration
  bool externalSubset_ = false;  // which names an external DTD
  std::uint64_t objects_ = 0;
};

// --- writing -----------------------------------------------------------------

class XmlWriter {
 public:
  // writeXml puts the header here first, and write appends to it. After a failure it holds an
  // unfinished document, which writeXml drops.
  std::string text;

  // Checks and writes in a single pass, calling itself for the items of containers. depth is the
  // number of tabs, and where serves the messages only.
  Status write(const Value& value, std::size_t depth, const Location& where) {
    switch (value.type()) {
      case Value::Type::Null:
        return fail(where, "property lists cannot hold a null value");
      case Value::Type::Bool:
        line(depth, *value.asBool() ? "<true/>" : "<false/>");
        return Status::success();
      case Value::Type::Integer: {
        const Integer& i = *value.asInteger();
        // These values do not fit a signed integer: 2^63 has to appear as 9223372036854775808,
        // while asSigned would show it as negative.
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
        // Spelled out here because printf may write these values differently from one platform to
        // another. parseReal can read all three spellings back, since strtod knows them.
        if (std::isnan(d)) {
          std::snprintf(buffer, sizeof buffer, "nan");
        } else if (std::isinf(d)) {
          std::snprintf(buffer, sizeof buffer, d > 0 ? "+infinity" : "-infinity");
        } else {
          // 17 significant digits are enough to get the same double back, at the price of longer
          // text: 0.1 becomes 0.10000000000000001.
          std::snprintf(buffer, sizeof buffer, "%.17g", d);
        }
        element(depth, "real", buffer);
        return Status::success();
      }
      case Value::Type::String: {
        const std::string& s = *value.asString();
        if (s.find('\0') != std::string::npos) return fail(where, "a string holds a NUL character");
        if (!utf8::isValid(s)) return fail(where, "a string is not valid UTF-8");
        // No line break or tab may go inside the element, because the reader keeps the text of a
        // string exactly as it stands.
        indent(depth);
        text += "<string>";
        appendXMLEscaped(text, s, XMLEscapes::ElementText);
        text += "</string>\n";
        return Status::success();
      }
      case Value::Type::Data: {
        line(depth, "<data>");
        const std::string encoded = encodeBase64(*value.asData());
        // The last line may be shorter, and empty data gives no line at all between the two tags.
        for (std::size_t at = 0; at < encoded.size(); at += kBase64LineLength)
          line(depth, encoded.substr(at, kBase64LineLength));
        line(depth, "</data>");
        return Status::success();
      }
      case Value::Type::Date: {
        const double t = value.asDate()->secondsSinceReferenceDate;
        if (!isWritableDate(t)) return fail(where, "a date outside the years 1933 to 2069");
        // Floor goes to the earlier second on both sides of 1970, where a plain cast would cut
        // towards zero: half a second before 1970 becomes 1969-12-31T23:59:59Z. The range test
        // above keeps the cast within bounds.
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
          // The Location lives on the stack and points to the one around it, so the path to a
          // failure is there without any text being built on success.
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
          // The value stands at the same depth as its key, directly below it, which is how the
          // reader pairs the two.
          if (Status s = write(item, depth + 1, inner); !s) return s;
        }
        line(depth, "</dict>");
        return Status::success();
      }
    }
    // Each case above returns, so this is reached only by a type that the switch does not list.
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
  // Writes content unescaped, so it suits only text without markup characters; strings and keys go
  // through appendXMLEscaped instead.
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

Result<Value> readXml(std::string_view text) { return Builder().run(text); }

Result<Data> writeXml(const Value& value) {
  XmlWriter writer;
  writer.text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  // Depth 0 puts the outermost value level with the plist tags, without a tab.
  if (Status written = writer.write(value, 0, Location{}); !written) return written;
  writer.text += "</plist>\n";
  return Data(writer.text.begin(), writer.text.end());
}

// Both ends are excluded. Since the value is floored first, 2147483646.9 passes, while 2147483647
// and -2147483647.5, which floors to -2147483648, are refused. NaN and the infinities fail the
// first test.
bool isWritableDate(double secondsSinceReferenceDate) {
  const double whole = std::floor(secondsSinceReferenceDate);
  return std::isfinite(secondsSinceReferenceDate) &&
         whole > std::numeric_limits<std::int32_t>::min() &&
         whole < std::numeric_limits<std::int32_t>::max();
}

// Builds the path from the outside in by asking the parent first: key a in item 1 of the outermost
// array gives root[1].a. inArray chooses the form, not an empty key, so an empty key in the
// outermost dictionary gives "root." with nothing after the dot.
std::string Location::describe() const {
  if (parent == nullptr) return "root";
  return parent->describe() +
         (inArray ? "[" + std::to_string(index) + "]" : "." + std::string(key));
}

}  // namespace platform::plistform
