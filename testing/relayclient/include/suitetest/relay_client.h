// A print-release server as relayd sees it, for tests and the demo: it takes
// the daemon's challenge, answers it, optionally hands over a session key
// wrapped with the daemon's public key, sends one message or question and
// reads the reply. Each step is separate so tests can also misbehave.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "st/Blob.h"
#include "st/Keys.h"
#include "stcom/packet.h"

namespace suitetest {

struct Challenge {
  std::uint32_t packetId = 0;
  std::int32_t challenge = 0;
  std::vector<std::uint8_t> exponent;
  std::vector<std::uint8_t> modulus;
};

struct MessageRequest {
  std::string message;
  std::uint32_t style = 0;
  bool responseWanted = false;
  std::uint16_t timeout = 30;
  std::uint32_t sessionId = 0;
};

struct QuestionRequest {
  std::uint16_t timeout = 30;
  std::string message;
  std::string description;
  std::uint16_t answerType = 1;
  std::uint16_t length = 0;
  float maxValue = 0;
  float minValue = 0;
  std::string defaultValue;
  std::vector<std::string> listValues;  // sent when answerType is 4
  std::uint32_t sessionId = 0;
};

struct Reply {
  std::string verb;
  std::uint32_t packetId = 0;
  std::int8_t code = 0;                     // 83 for success
  std::optional<std::uint16_t> didTimeout;  // present with reply fields
  std::optional<std::uint16_t> dialogResult;
  std::optional<std::string> responseValue;  // 8-bit text as sent
  std::uint32_t totalLength = 0;             // as received (with padding when encrypted)
};

class RelayClient {
 public:
  // Connects to 127.0.0.1:port; every read waits at most timeout. A source
  // address (an IPv4 address of this machine, e.g. any of 127.0.0.0/8) makes
  // the connection come from there.
  static platform::Result<RelayClient> connect(
      std::uint16_t port, relayd::ProtocolSecrets secrets,
      std::chrono::milliseconds timeout = std::chrono::seconds(10),
      const std::string& sourceAddress = {});
  RelayClient(RelayClient&& other) noexcept;
  RelayClient& operator=(RelayClient&& other) noexcept;
  ~RelayClient();

  platform::Result<Challenge> readAuthenticate();
  // CONNECT with the given answer; with a session key, wrapped for the
  // daemon's public key (plain value 0x00 0x01 followed by the key).
  platform::Status sendConnect(const Challenge& challenge, std::int32_t answer,
                               std::optional<std::vector<std::uint8_t>> sessionKey = std::nullopt);
  // CONNECT with a raw Binary as the wrapped key.
  platform::Status sendConnectWithWrappedKey(std::int32_t answer,
                                             const std::vector<std::uint8_t>& wrapped);
  platform::Result<Reply> readReply();

  platform::Status sendMessage(const MessageRequest& request);
  platform::Status sendQuestion(const QuestionRequest& request);
  // Sends a packet as built (encrypted when a session key is in use).
  platform::Status sendPacket(relayd::STComEncodePacket& packet);
  platform::Status sendRaw(const std::vector<std::uint8_t>& bytes);
  // Half-closes the connection: the daemon reads the end of the stream.
  void finishSending();
  // True when the daemon has closed the connection (reads end of stream).
  bool peerClosed();

  // The whole conversation: handshake (encrypted when sessionKey is given),
  // the request, the reply.
  platform::Result<Reply> handshake(
      std::optional<std::vector<std::uint8_t>> sessionKey = std::nullopt);

  const relayd::ProtocolSecrets& secrets() const { return secrets_; }

 private:
  RelayClient(int fd, relayd::ProtocolSecrets secrets);
  platform::Result<relayd::STBlob> readPacket();

  int fd_ = -1;
  relayd::ProtocolSecrets secrets_;
  std::optional<std::vector<std::uint8_t>> sessionKey_;
  std::optional<std::vector<std::uint8_t>> pendingKey_;
};

// Convenience: a full conversation for one message or question.
platform::Result<Reply> sendMessageTo(
    std::uint16_t port, const relayd::ProtocolSecrets& secrets, const MessageRequest& request,
    std::optional<std::vector<std::uint8_t>> sessionKey = std::nullopt);
platform::Result<Reply> sendQuestionTo(
    std::uint16_t port, const relayd::ProtocolSecrets& secrets, const QuestionRequest& request,
    std::optional<std::vector<std::uint8_t>> sessionKey = std::nullopt);

}  // namespace suitetest
