// Reading XML with expat, set up as every reader of the suite wants it: no
// network, no external DTD, documents in any encoding the C library's iconv
// knows (expat itself knows only UTF-8, UTF-16, ISO-8859-1 and ASCII), and
// elements nested no deeper than kMaxXmlDepth.
#pragma once

#include <expat.h>

#include <cstddef>
#include <string_view>

namespace platform {

// Documents nesting elements deeper than this are refused: the readers
// recurse over what they read, and no document the suite reads comes near
// it. (257: what the readers have always accepted.)
inline constexpr std::size_t kMaxXmlDepth = 257;

// An expat parser (without namespace processing: names arrive as written,
// prefix included) that frees itself.
class XmlParser {
 public:
  XmlParser();
  ~XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  XML_Parser get() const { return parser_; }
  bool valid() const { return parser_ != nullptr; }

  // Parses the whole document; false when it is not well formed or a
  // handler stopped the parse.
  bool parseWhole(std::string_view document);

 private:
  XML_Parser parser_;
};

// The local part of a name as written: what follows the first colon, when a
// prefix precedes it ("tolm:contents" -> "contents", ":a" stays ":a").
std::string_view xmlLocalName(std::string_view qualifiedName);

// Whether an XML declaration's version is one the readers accept: "1."
// and digits (expat checks only that it is a name).
inline bool isReadableXmlVersion(const XML_Char* version) {
  if (version == nullptr) return true;
  if (version[0] != '1' || version[1] != '.') return false;
  for (const XML_Char* digit = version + 2; *digit != '\0'; ++digit)
    if (*digit < '0' || *digit > '9') return false;
  return true;
}

// Whether expat handed a handler an entity reference ("&name;") it did not
// expand.
inline bool isXmlEntityReference(std::string_view markup) {
  return markup.size() > 2 && markup.front() == '&' && markup.back() == ';';
}

}  // namespace platform
