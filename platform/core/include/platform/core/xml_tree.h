// A small element tree of an XML document, for readers that look elements
// up by local name and read their text (the printers' answer documents).
// Attributes, comments and processing instructions are not kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct XmlElement {
  std::string localName;  // the name without its prefix
  std::string ownText;    // the element's own text and CDATA, in document order
  std::string allText;    // its text and that of every element inside it
  std::vector<XmlElement> children;
};

enum class XmlEntities {
  Expanded,  // an internal entity's text is part of the text around it
  Dropped,   // a reference to a declared entity adds nothing
};

// The root element of a well-formed document; nothing when it is not well
// formed or nests deeper than kMaxXmlDepth.
std::optional<XmlElement> readXmlTree(std::string_view document, XmlEntities entities);

}  // namespace platform
