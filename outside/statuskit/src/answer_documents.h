// Reading the printer's XML answer documents: one or more
// <tolm:contents> elements, each with the operation, its result and a
// param_set that may hold a job ID, a format, status fields ("vkl:fields"),
// base64 data ("vkl:data") and a more-data flag ("vkl:more").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statuskit {

struct AnswerContents {
  std::string operation;
  std::string result;
  std::string jobID;
  std::string format;
  std::string fields;  // status fields in packet-body form ("TAG:value;...")
  std::string data;    // decoded vkl:data
  bool more = false;
};

// The contents of a well-formed document; nothing when it is not well formed
// or has no contents element. Elements are matched by local name, so the
// prefixes the printer chose do not matter.
std::optional<std::vector<AnswerContents>> parseAnswerDocument(std::string_view document);

// Bytes sent as standard base64 with padding; none when the text is not.
std::optional<std::string> decodeBase64Text(std::string_view text);

}  // namespace statuskit
