// Reading the privileged helper's replies: a reply counts only as a
// dictionary of the function that was asked; a failed call (no helper, no
// answer) and anything else is no reply.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"

namespace servicekit::helper_replies {

inline const platform::Dictionary* replyOf(const HelperReply& reply, std::string_view function) {
  if (!reply.ok()) return nullptr;
  const platform::Dictionary* answer = reply->asDictionary();
  if (answer == nullptr || answer->get("function").stringValue() != function) return nullptr;
  return answer;
}

// "result" as the helper sends it: a Boolean.
inline bool succeeded(const platform::Dictionary& reply) {
  const platform::Value& result = reply.get("result");
  return result.isBool() && result.boolValue();
}

// "errorInfo"; empty when missing.
inline std::string errorOf(const platform::Dictionary& reply) {
  const platform::Value& error = reply.get("errorInfo");
  return error.isString() ? error.stringValue() : std::string();
}

}  // namespace servicekit::helper_replies
