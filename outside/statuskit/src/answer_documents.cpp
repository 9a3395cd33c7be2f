#include "answer_documents.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "platform/core/base64.h"

namespace statuskit {
namespace {

struct DocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool named(const xmlNode* node, const char* localName) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(localName));
}

std::string textOf(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// Base64 as documents carry it may be wrapped; white space is dropped.
std::string withoutSpace(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
  return text;
}

AnswerContents readContents(const xmlNode* contents) {
  AnswerContents answer;
  for (const xmlNode* child = contents->children; child; child = child->next) {
    if (named(child, "operation"))
      answer.operation = textOf(child);
    else if (named(child, "result"))
      answer.result = textOf(child);
    else if (named(child, "param_set")) {
      for (const xmlNode* param = child->children; param; param = param->next) {
        if (named(param, "jobID"))
          answer.jobID = textOf(param);
        else if (named(param, "format"))
          answer.format = textOf(param);
        else if (named(param, "fields"))
          answer.fields = textOf(param);
        else if (named(param, "more"))
          answer.more = textOf(param) == "1";
        else if (named(param, "data")) {
          answer.data = decodeBase64Text(withoutSpace(textOf(param))).value_or("");
        }
      }
    }
  }
  return answer;
}

}  // namespace

std::optional<std::vector<AnswerContents>> parseAnswerDocument(std::string_view document) {
  if (document.size() > 16 * 1024 * 1024) return std::nullopt;
  std::unique_ptr<xmlDoc, DocumentFree> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), "answer.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || !named(root, "cmd")) return std::nullopt;
  std::vector<AnswerContents> answers;
  for (const xmlNode* child = root->children; child; child = child->next) {
    if (named(child, "contents")) answers.push_back(readContents(child));
  }
  if (answers.empty()) return std::nullopt;
  return answers;
}

std::optional<std::string> decodeBase64Text(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const auto bytes = platform::decodeBase64(text, platform::Base64Spaces::Refused);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace statuskit
