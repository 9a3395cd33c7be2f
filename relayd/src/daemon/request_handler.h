// NFRequestHandler: one conversation with the print-release server on one
// TCP connection: AUTHENTICATE / CONNECT handshake, one request, one reply.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "daemon/agent_registry.h"
#include "daemon/daemon_log.h"
#include "daemon/settings.h"
#include "daemon/socket_handle.h"
#include "platform/core/value.h"
#include "st/Blob.h"
#include "st/Keys.h"
#include "st/RsaCrypt.h"
#include "stcom/packet.h"

namespace relayd {

// What a handler shares with the rest of the daemon (all read-only after
// start-up, apart from the registry with its own lock).
struct RequestContext {
  const DaemonSettings& settings;
  const ProtocolSecrets& secrets;
  AgentRegistry& registry;
  ConnectionLogLimits& logLimits;
};

class NFRequestHandler {
 public:
  // onAuthenticated runs once the peer has answered the challenge.
  explicit NFRequestHandler(const RequestContext& context,
                            std::function<void()> onAuthenticated = {})
      : context_(context), onAuthenticated_(std::move(onAuthenticated)) {}

  // The body of a connection thread: takes over the descriptor, runs the
  // conversation and logs how it ended. The answer to the challenge must
  // arrive within the handshake time-out, the request within the
  // conversation time-out. beforeClose runs just before the descriptor is
  // closed. Never throws.
  void handleRequestForSocket(int fileDescriptor, const std::function<void()>& beforeClose = {});

  void performHandshake();
  platform::Dictionary readRequestDictionary();
  platform::Dictionary messageDictionary();
  platform::Dictionary questionDictionary();
  STBlob readPacket();
  std::int32_t authenticationValueForNumber(std::int32_t challenge) const;
  void sendSuccessPacket();
  void sendSuccessPacketWithDictionary(const platform::Dictionary& reply);

  // The daemon's RSA key pair, made once on first use; null when it cannot
  // be made (every handshake then fails).
  static const STRsaCrypt* crypter();

 private:
  // Steps 3 to 5: find the agent, call it, answer the server.
  void relayRequest(const platform::Dictionary& request);
  void sendReply(const platform::Dictionary* reply);
  std::unique_ptr<STComDecodePacket> decodePacketForData(const STBlob& data) const;
  // The peer answered the challenge: from now on the conversation's
  // deadline holds instead of the handshake's.
  void authenticated();

  const RequestContext context_;
  const std::function<void()> onAuthenticated_;
  STBlob request_;
  std::unique_ptr<NFSocketHandle> socketHandle_;
  bool useEncryption_ = false;
  std::optional<STBlob> sessionKey_;
  std::chrono::steady_clock::time_point conversationDeadline_;
};

}  // namespace relayd
