// Request paths, the namespace table, and the comparison of a request path
// with the scanner's current path.
#include <suite/vendor.h>

#include "ClXmlInternal.h"

namespace printerio::clxml {

namespace {

const char* const kNamespacePaths[][2] = {
    {"/ns/cmd/2008/07/common/", "tolm"},
    {"/ns/cmd/2008/07/kelvo/", "vkl"},
    {"/ns/wdp/2008/01/print/", "zepn"},
    {"/ns/cmd/2010/05/kelvo/", "ikw"},
};

// Has to equal a standard prefix in kNamespacePaths: denotesLenientNamespace finds its entry by
// this value and answers false when there is none.
constexpr std::string_view kLenientPrefix = "ikw";

struct QName {
  std::string_view prefix;  // empty when none
  std::string_view local;
};

// Splits at the first ':', so "ikw:A4" gives "ikw" and "A4", while "a:b:c" gives "a" and "b:c".
// Both views point into the given name.
QName ClXmlSplit_QName(std::string_view name) {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

// Whether a prefix names the namespace whose differences strict mode forgives.
bool denotesLenientNamespace(const ParserData& state, std::string_view prefix, bool documentSide) {
  // A request spells the prefix the standard way, a document the way it declared it, so each side
  // is checked against its own field. An undeclared namespace never matches on the document side.
  for (const auto& entry : state.namespaces) {
    if (entry.standardPrefix != kLenientPrefix) continue;
    if (!documentSide) return prefix == entry.standardPrefix;
    return !entry.documentPrefix.empty() && prefix == entry.documentPrefix;
  }
  return false;
}

// Attribute values compare as qualified names.
bool ClXmlCompare_AttValue(const ParserData& state, std::string_view request,
                           std::string_view document) {
  // The scanner maps prefixes in element names but stores attribute values as written, so the
  // difference is settled here. If the document declared "k" for the lenient namespace, the
  // request value "ikw:A4" matches "k:A4" in strict mode, and plain "A4" matches either. Outside
  // strict mode the prefixes must be identical.
  const QName r = ClXmlSplit_QName(request);
  const QName d = ClXmlSplit_QName(document);
  if (r.prefix == d.prefix) return r.local == d.local;
  if (state.mode != kClXmlModeStrict) return false;
  const bool requestOk = r.prefix.empty() || denotesLenientNamespace(state, r.prefix, false);
  const bool documentOk = d.prefix.empty() || denotesLenientNamespace(state, d.prefix, true);
  return requestOk && documentOk && r.local == d.local;
}

// Element names compare byte for byte.
bool ClXmlCompare_Tag(const Element& request, const Element& document) {
  // The scanner has already replaced known document prefixes with standard ones, so a request has
  // to name elements with the standard prefixes.
  return request.name == document.name;
}

bool ClXmlCompare_Attribute(const ParserData& state, const Element& request,
                            const Element& document) {
  // Namespace declarations don't count as attributes here, because the scanner leaves them out of
  // the current path.
  if (request.attributes.empty()) return document.attributes.empty();
  bool hasAttributeRequest = false;
  for (const auto& wanted : request.attributes) {
    if (!wanted.valuePresent) hasAttributeRequest = true;
    bool found = false;
    for (const auto& given : document.attributes) {
      if (given.name != wanted.name) continue;
      found = !wanted.valuePresent || ClXmlCompare_AttValue(state, wanted.value, given.value);
      if (found) break;
    }
    if (!found) return false;
  }
  // Order is free, but extra document attributes are tolerated only with an attribute request. A
  // request for a x="1" fails against a x="1" y="2" because 1 differs from 2, while a x="1" y
  // matches it.
  return hasAttributeRequest || request.attributes.size() == document.attributes.size();
}

}  // namespace

bool isWhite(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<NamespaceEntry> ClXmlInitializeNameSpaceTable() {
  // The document prefixes start empty, so declarations from an earlier scan can't affect this one.
  std::vector<NamespaceEntry> table;
  for (const auto& [path, prefix] : kNamespacePaths) {
    table.push_back(
        NamespaceEntry{std::string("http://") + SUITE_VENDOR_XML_HOST + path, prefix, {}});
  }
  return table;
}

// For /cmd/a t="x/y"/b the pieces are cmd, a t="x/y" and b. They are views into path, which must
// outlive them. After an unclosed quote the rest stays one piece.
std::vector<std::string_view> ClXmlSplitPath(std::string_view path) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  std::size_t start = 0;
  // Runs one step past the last character so that the final piece is stored without needing a
  // closing '/'.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] == '"') quoted = !quoted;
    if (i == path.size() || (path[i] == '/' && !quoted)) {
      if (i > start) pieces.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

std::string_view ClXmlPare_AttValue(std::string_view quoted) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"') {
    quoted = quoted.substr(1, quoted.size() - 2);
  }
  while (!quoted.empty() && isWhite(static_cast<std::uint8_t>(quoted.front())))
    quoted.remove_prefix(1);
  while (!quoted.empty() && isWhite(static_cast<std::uint8_t>(quoted.back())))
    quoted.remove_suffix(1);
  return quoted;
}

// Serves both request pieces and the scanner's current path. For media size="A4" type it gives the
// name media, size with the value A4, and type as an attribute request. All views point into
// element.
Element ClXmlSplit_Element(std::string_view element) {
  Element result;
  std::size_t i = 0;
  while (i < element.size() && !isWhite(static_cast<std::uint8_t>(element[i]))) ++i;
  result.name = element.substr(0, i);
  while (i < element.size()) {
    while (i < element.size() && isWhite(static_cast<std::uint8_t>(element[i]))) ++i;
    if (i == element.size()) break;
    const std::size_t nameStart = i;
    while (i < element.size() && element[i] != '=' &&
           !isWhite(static_cast<std::uint8_t>(element[i])))
      ++i;
    Attribute attribute;
    attribute.name = element.substr(nameStart, i - nameStart);
    // Looks ahead past white space, so that size = "A4" is read like size="A4".
    std::size_t j = i;
    while (j < element.size() && isWhite(static_cast<std::uint8_t>(element[j]))) ++j;
    if (j == element.size() || element[j] != '=') {
      // A name without a value: an attribute request, which ends the list.
      attribute.valuePresent = false;
      result.attributes.push_back(attribute);
      break;
    }
    const std::size_t open = element.find('"', j + 1);
    const std::size_t close = open == std::string_view::npos ? open : element.find('"', open + 1);
    // Without a pair of quotes the whole remainder becomes the value, so size=A4 still gives A4,
    // and nothing after it is parsed.
    if (close == std::string_view::npos) {
      attribute.value = ClXmlPare_AttValue(element.substr(j + 1));
      result.attributes.push_back(attribute);
      break;
    }
    attribute.value = ClXmlPare_AttValue(element.substr(open, close - open + 1));
    result.attributes.push_back(attribute);
    i = close + 1;
  }
  return result;
}

bool ClXmlCompare_Uri(std::string_view a, std::string_view b) {
  // Just one '/' is dropped from each side, so a URI ending in "//" still differs from one ending
  // in none.
  if (!a.empty() && a.back() == '/') a.remove_suffix(1);
  if (!b.empty() && b.back() == '/') b.remove_suffix(1);
  return a == b;
}

bool ClXmlStoreValuePathCompare(const ParserData& state, std::string_view requestPath,
                                const std::vector<std::string>& currentPath) {
  const auto request = ClXmlSplitPath(requestPath);
  // Depth has to agree exactly: a request matches neither the ancestors nor the descendants of the
  // element it names.
  if (request.size() != currentPath.size()) return false;
  for (std::size_t i = 0; i < request.size(); ++i) {
    const Element wanted = ClXmlSplit_Element(request[i]);
    const Element given = ClXmlSplit_Element(currentPath[i]);
    if (!ClXmlCompare_Tag(wanted, given)) return false;
    if (!ClXmlCompare_Attribute(state, wanted, given)) return false;
  }
  return true;
}

}  // namespace printerio::clxml
