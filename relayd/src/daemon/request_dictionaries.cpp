// The request dictionaries that agents receive, decoded from the stored
// request packet field by field.
#include "daemon/exception.h"
#include "daemon/request_handler.h"
#include "platform/core/text_encoding.h"
#include "relayd/agent_protocol.h"

namespace relayd {

using platform::Dictionary;
using platform::Value;

namespace {

// Reads the next fields of a request; a numeric field without a value gives
// 0, a text field without a value or with text that is not UTF-8 cannot be
// shown and ends the conversation.
class RequestReader {
 public:
  explicit RequestReader(STComDecodePacket& packet) : packet_(packet) {}

  std::string text() {
    std::string_view bytes;
    if (packet_.DecodeString(bytes)) {
      throw NFException(
          CommFailureName(),
          "Request field " + std::to_string(packet_.GetFieldCount()) + " has no text");
    }
    auto utf8 =
        platform::decodeText(std::span<const std::uint8_t>(
                                 reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                             platform::TextEncoding::Utf8);
    if (!utf8) {
      throw NFException(
          CommFailureName(),
          "Request field " + std::to_string(packet_.GetFieldCount()) + " is not UTF-8 text");
    }
    return std::move(utf8).value();
  }
  std::uint16_t uint16() {
    std::uint16_t value = 0;
    packet_.DecodeUInteger16(value);
    return value;
  }
  std::uint32_t uint32() {
    std::uint32_t value = 0;
    packet_.DecodeUInteger32(value);
    return value;
  }
  float real() {
    float value = 0;
    packet_.DecodeFloat(value);
    return value;
  }
  std::uint32_t arrayLength() {
    std::uint32_t count = 0;
    packet_.DecodeArrayLength(count);
    return count;
  }

 private:
  STComDecodePacket& packet_;
};

}  // namespace

Dictionary NFRequestHandler::messageDictionary() {
  auto packet = decodePacketForData(request_);
  RequestReader fields(*packet);
  Dictionary request;
  request.set(std::string(key::kRequestType), "Message");
  request.set(std::string(key::kMessage), fields.text());
  request.set(std::string(key::kStyle), fields.uint32());
  request.set(std::string(key::kResponseWanted), fields.uint16() != 0);
  request.set(std::string(key::kTimeout), fields.uint16());
  request.set(std::string(key::kSessionId), fields.uint32());
  return request;
}

Dictionary NFRequestHandler::questionDictionary() {
  auto packet = decodePacketForData(request_);
  RequestReader fields(*packet);
  Dictionary request;
  request.set(std::string(key::kRequestType), "Question");
  request.set(std::string(key::kResponseWanted), true);
  request.set(std::string(key::kStyle), 1);
  request.set(std::string(key::kTimeout), fields.uint16());
  request.set(std::string(key::kMessage), fields.text());
  request.set(std::string(key::kDescription), fields.text());
  const std::uint16_t answerType = fields.uint16();
  request.set(std::string(key::kAnswerType), answerType);
  request.set(std::string(key::kLength), fields.uint16());
  request.set(std::string(key::kMaxValue), fields.real());
  request.set(std::string(key::kMinValue), fields.real());
  request.set(std::string(key::kDefaultValue), fields.text());
  if (answerType == 4) {
    platform::Array values;
    // Each entry needs at least its type byte, so a huge count runs out of
    // packet long before it runs out of memory.
    for (std::uint32_t n = fields.arrayLength(); n > 0; --n) {
      std::string entry = fields.text();
      if (!entry.empty()) values.emplace_back(std::move(entry));
    }
    request.set(std::string(key::kListValues), std::move(values));
  }
  request.set(std::string(key::kSessionId), fields.uint32());
  return request;
}

}  // namespace relayd
