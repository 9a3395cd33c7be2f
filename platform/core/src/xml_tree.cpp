#include "platform/core/xml_tree.h"

#include <string>
#include <utility>
#include <vector>

#include "xml_parser.h"

namespace platform {
namespace {

// Elements being read, outermost first; a finished one moves into its
// parent (whose text then gains the finished one's text, in order).
class TreeBuilder {
 public:
  explicit TreeBuilder(XML_Parser parser) : parser_(parser) {}

  std::optional<XmlElement> root;

  static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto& builder = *static_cast<TreeBuilder*>(self);
    if (builder.open_.size() >= kMaxXmlDepth) {
      XML_StopParser(builder.parser_, XML_FALSE);
      return;
    }
    builder.declarePrefixes(attributes);
    builder.open_.emplace_back().localName = builder.localNameOf(name);
  }

  static void XMLCALL end(void* self, const XML_Char*) {
    auto& builder = *static_cast<TreeBuilder*>(self);
    XmlElement done = std::move(builder.open_.back());
    builder.open_.pop_back();
    while (!builder.prefixes_.empty() && builder.prefixes_.back().depth > builder.open_.size())
      builder.prefixes_.pop_back();
    if (builder.open_.empty()) {
      builder.root = std::move(done);
      return;
    }
    XmlElement& parent = builder.open_.back();
    parent.allText += done.allText;
    parent.children.push_back(std::move(done));
  }

  static void XMLCALL text(void* self, const XML_Char* text, int length) {
    auto& builder = *static_cast<TreeBuilder*>(self);
    if (builder.open_.empty()) return;
    const std::string_view piece(text, static_cast<std::size_t>(length));
    builder.open_.back().ownText += piece;
    builder.open_.back().allText += piece;
  }

  static void XMLCALL declaration(void* self, const XML_Char* version, const XML_Char*, int) {
    auto& builder = *static_cast<TreeBuilder*>(self);
    if (!isReadableXmlVersion(version)) XML_StopParser(builder.parser_, XML_FALSE);
  }

  // Without expansion, references to declared entities arrive here (with
  // declarations, comments and the like, which are dropped as well).
  static void XMLCALL other(void*, const XML_Char*, int) {}

 private:
  // A prefix is removed only where a declaration binds it (or it is "xml"):
  // an element whose prefix is not declared keeps the name as written.
  struct Prefix {
    std::string name;
    std::size_t depth = 0;  // of the element that declares it
  };

  void declarePrefixes(const XML_Char** attributes) {
    for (; attributes[0] != nullptr; attributes += 2) {
      const std::string_view attribute = attributes[0];
      if (attribute.starts_with("xmlns:") && attributes[1][0] != '\0')
        prefixes_.push_back({std::string(attribute.substr(6)), open_.size() + 1});
    }
  }

  std::string localNameOf(std::string_view qualified) const {
    const std::string_view local = xmlLocalName(qualified);
    if (local.size() == qualified.size()) return std::string(qualified);
    const std::string_view prefix = qualified.substr(0, qualified.size() - local.size() - 1);
    if (prefix == "xml") return std::string(local);
    for (const Prefix& declared : prefixes_)
      if (declared.name == prefix) return std::string(local);
    return std::string(qualified);
  }

  XML_Parser parser_;
  std::vector<XmlElement> open_;
  std::vector<Prefix> prefixes_;
};

}  // namespace

std::optional<XmlElement> readXmlTree(std::string_view document, XmlEntities entities) {
  XmlParser parser;
  if (!parser.valid()) return std::nullopt;
  TreeBuilder builder(parser.get());
  XML_SetUserData(parser.get(), &builder);
  XML_SetElementHandler(parser.get(), TreeBuilder::start, TreeBuilder::end);
  XML_SetCharacterDataHandler(parser.get(), TreeBuilder::text);
  XML_SetXmlDeclHandler(parser.get(), TreeBuilder::declaration);
  if (entities == XmlEntities::Dropped) XML_SetDefaultHandler(parser.get(), TreeBuilder::other);
  if (!parser.parseWhole(document)) return std::nullopt;
  return std::move(builder.root);
}

}  // namespace platform
