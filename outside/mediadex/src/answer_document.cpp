// The printer's answer document as a carrier of the POP.
//
// A printer answers GetCapability (media) with an XML document whose
// "contents" element names the operation and carries the header file
// base64-encoded in a "data" element. The suite stores that whole document
// (in a PPD, a cache file or memory), so the header is read out of it here.
// Elements are matched by local name: prefixes vary between printers.
#include <string>
#include <string_view>

#include "mediadex/files.h"
#include "platform/core/base64.h"
#include "platform/core/xml_tree.h"

namespace mediadex {
namespace {

using platform::XmlElement;

// The first descendant element of that local name, depth first.
const XmlElement* findDescendant(const XmlElement& node, std::string_view localName) {
  for (const XmlElement& child : node.children) {
    if (child.localName == localName) return &child;
    if (const XmlElement* found = findDescendant(child, localName)) return found;
  }
  return nullptr;
}

// The first "contents" element (in document order) whose "operation" child
// reads GetCapability.
const XmlElement* findCapabilityContents(const XmlElement& node) {
  for (const XmlElement& child : node.children) {
    if (child.localName == "contents") {
      for (const XmlElement& part : child.children) {
        if (part.localName == "operation" && part.ownText == "GetCapability") return &child;
      }
    }
    if (const XmlElement* found = findCapabilityContents(child)) return found;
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
  const auto root = platform::readXmlTree(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      platform::XmlEntities::Dropped);
  if (!root) return Failure::failure(where + ": neither a property list nor an XML document");
  if (root->localName == "plist") return Failure::failure(where + ": not a valid property list");
  const XmlElement* contents = findCapabilityContents(*root);
  if (contents == nullptr)
    return Failure::failure(where + ": the answer document has no GetCapability contents");
  const XmlElement* data = findDescendant(*contents, "data");
  if (data == nullptr) return Failure::failure(where + ": the GetCapability answer has no data");
  auto decoded = decodeMediaData(data->ownText);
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
