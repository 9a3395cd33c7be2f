/*
 * Turns an XML answer document into one AnswerContents per contents element, and decodes base64
 * for that and for the XRS field. A document is refused as a whole when it is too large, not well
 * formed, has another root than cmd or holds no contents; missing parts inside an element just
 * leave their fields empty.
 */
#include "answer_documents.h"

#include <utility>

#include "platform/core/base64.h"
#include "platform/core/xml_tree.h"

namespace statuskit {
namespace {

using platform::XmlElement;

// Base64 as documents carry it may be wrapped; white space is dropped.
std::string withoutSpace(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
  return text;
}

// Order does not matter, unknown elements are passed over, and a repeated element overwrites the
// earlier one.
AnswerContents readContents(const XmlElement& contents) {
  AnswerContents answer;
  for (const XmlElement& child : contents.children) {
    if (child.localName == "operation")
      answer.operation = child.allText;
    else if (child.localName == "result")
      answer.result = child.allText;
    else if (child.localName == "param_set") {
      for (const XmlElement& param : child.children) {
        if (param.localName == "jobID")
          answer.jobID = param.allText;
        else if (param.localName == "format")
          answer.format = param.allText;
        else if (param.localName == "fields")
          answer.fields = param.allText;
        else if (param.localName == "more")
          answer.more = param.allText == "1";
        else if (param.localName == "data") {
          // White space has to go first, as decodeBase64Text refuses it. Malformed base64 leaves
          // the data empty but keeps the rest of the answer.
          answer.data = decodeBase64Text(withoutSpace(param.allText)).value_or("");
        }
      }
    }
  }
  return answer;
}

}  // namespace

std::optional<std::vector<AnswerContents>> parseAnswerDocument(std::string_view document) {
  if (document.size() > 16 * 1024 * 1024) return std::nullopt;
  // No network and no DTD loading; an internal entity's text is read as
  // part of the element's text.
  const auto root = platform::readXmlTree(document, platform::XmlEntities::Expanded);
  if (!root || root->localName != "cmd") return std::nullopt;
  std::vector<AnswerContents> answers;
  for (const XmlElement& child : root->children) {
    if (child.localName == "contents") answers.push_back(readContents(child));
  }
  if (answers.empty()) return std::nullopt;
  return answers;
}

std::optional<std::string> decodeBase64Text(std::string_view text) {
  // Unpadded text is refused: "YWI=" decodes to "ab", while "YWI" has 3 characters and gives
  // nothing.
  if (text.size() % 4 != 0) return std::nullopt;
  const auto bytes = platform::decodeBase64(text, platform::Base64Spaces::Refused);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace statuskit
