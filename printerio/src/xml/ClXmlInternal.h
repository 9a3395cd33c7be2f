// Internal state and helpers of the XML scanner and writer.
#pragma once

#include <printerio/ClXml.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printerio::clxml {

// One entry of the namespace table: the URI path on the vendor's host, the
// standard prefix, and the prefix the document declared for it.
struct NamespaceEntry {
  std::string uri;
  std::string_view standardPrefix;
  std::string documentPrefix;  // empty until the document declares it
};

// The table of known namespaces, fresh for each scan.
std::vector<NamespaceEntry> ClXmlInitializeNameSpaceTable();

struct Match {
  std::int32_t elementCounter = 0;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::int32_t kind = kClXmlItemFound;
};

struct Item {
  std::string_view path;  // empty: an item without a path
  bool attributeRequest = false;
  std::string attributeName;
  std::vector<Match> matches;
};

struct ParserData {
  std::int32_t mode = kClXmlModeStrict;
  std::int32_t elementCounter = 0;
  std::vector<std::string> currentPath;  // one element per entry, attributes included
  std::vector<NamespaceEntry> namespaces;
  std::string_view document;
  std::uint64_t stopOffset = 0;
  std::vector<Item> items;
};

// A path element split into its name and attributes (values without their
// quotes and the white space inside them). valuePresent is false for an
// attribute request.
struct Attribute {
  std::string_view name;
  std::string_view value;
  bool valuePresent = true;
};
struct Element {
  std::string_view name;
  std::vector<Attribute> attributes;
};

bool isWhite(std::uint8_t c);
// Splits a path at '/' outside double quotes; empty pieces are dropped.
std::vector<std::string_view> ClXmlSplitPath(std::string_view path);
// Splits one path element into name and attributes.
Element ClXmlSplit_Element(std::string_view element);
// Strips the quotes of a value and the white space inside them.
std::string_view ClXmlPare_AttValue(std::string_view quoted);
// Whether an item's path matches the current path.
bool ClXmlStoreValuePathCompare(const ParserData& state, std::string_view requestPath,
                                const std::vector<std::string>& currentPath);
// Whether two namespace URIs are the same, a final '/' ignored on both sides.
bool ClXmlCompare_Uri(std::string_view a, std::string_view b);

// Runs the scan; the status of the scan.
std::int32_t ClXmlParse(ParserData& state);

}  // namespace printerio::clxml
