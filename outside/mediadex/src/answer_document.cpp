// The printer's answer document as a carrier of the POP.
//
// A printer answers GetCapability (media) with an XML document whose
// "contents" element names the operation and carries the header file
// base64-encoded in a "data" element. The suite stores that whole document
// (in a PPD, a cache file or memory), so the header is read out of it here.
// Elements are matched by local name: prefixes vary between printers.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>

#include "mediadex/files.h"
#include "platform/core/base64.h"

namespace mediadex {
namespace {

bool isElement(const xmlNode* node, const char* localName) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

std::string textOf(const xmlNode* node) {
  std::string out;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content != nullptr) out += reinterpret_cast<const char*>(child->content);
    }
  }
  return out;
}

// The first descendant element of that local name, depth first.
const xmlNode* findDescendant(const xmlNode* node, const char* localName) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (isElement(child, localName)) return child;
    if (const xmlNode* found = findDescendant(child, localName)) return found;
  }
  return nullptr;
}

// The first "contents" element (in document order) whose "operation" child
// reads GetCapability.
const xmlNode* findCapabilityContents(const xmlNode* node) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (isElement(child, "contents")) {
      for (const xmlNode* part = child->children; part != nullptr; part = part->next) {
        if (isElement(part, "operation") && textOf(part) == "GetCapability") return child;
      }
    }
    if (const xmlNode* found = findCapabilityContents(child)) return found;
  }
  return nullptr;
}

// The answer's media data: base64 in whole groups, spaces and line ends
// allowed between letters.
std::optional<platform::Data> decodeMediaData(const std::string& text) {
  std::size_t letters = 0;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') ++letters;
  if (letters == 0 || letters % 4 != 0) return std::nullopt;
  return platform::decodeBase64(text, platform::Base64Spaces::Skipped);
}

}  // namespace

platform::Result<platform::Data> popFromAnswerDocument(std::span<const std::uint8_t> bytes,
                                                       std::string_view sourceName) {
  const std::string where(sourceName);
  using Failure = platform::Result<platform::Data>;
  if (bytes.empty() || bytes.size() > kMaxFileBytes)
    return Failure::failure(where + ": neither a property list nor an answer document");
  // No network, no entity substitution, no DTD loading: the document comes
  // from a printer.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                    nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return Failure::failure(where + ": neither a property list nor an XML document");
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || isElement(root, "plist"))
    return Failure::failure(where + ": not a valid property list");
  const xmlNode* contents = findCapabilityContents(root);
  if (contents == nullptr)
    return Failure::failure(where + ": the answer document has no GetCapability contents");
  const xmlNode* data = findDescendant(contents, "data");
  if (data == nullptr) return Failure::failure(where + ": the GetCapability answer has no data");
  auto decoded = decodeMediaData(textOf(data));
  if (!decoded) return Failure::failure(where + ": the GetCapability data is not base64");
  return std::move(*decoded);
}

std::string answerDocumentWithPop(std::span<const std::uint8_t> pop) {
  const std::string host = MEDIADEX_VENDOR_XML_HOST;
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"http://" + host +
         "/ns/cmd/2008/07/common/\" xmlns:vkl=\"http://" + host +
         "/ns/cmd/2008/07/kelvo/\"><tolm:contents><tolm:operation>GetCapability</tolm:operation>"
         "<tolm:result>OK</tolm:result><tolm:param_set servicetype=\"media\">"
         "<tolm:format>pop_header</tolm:format><vkl:data>" +
         platform::encodeBase64(pop) +
         "</vkl:data><vkl:more>0</vkl:more></tolm:param_set></tolm:contents></cmd>";
}

}  // namespace mediadex
