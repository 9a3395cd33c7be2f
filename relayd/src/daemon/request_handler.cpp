/*
 * Runs one conversation over an accepted socket: challenge the peer, check its answer, read one
 * request, pass it to an agent and send one success reply. handleRequestForSocket drives these
 * steps in order and turns their exceptions into a log line. The steps share state through
 * members: the handshake sets sessionKey_ and useEncryption_, which readPacket and the reply
 * methods consult, and the reply methods decode request_ again for its verb and packet id. So the
 * handshake must come before the request, and the request before a reply.
 */
#include "daemon/request_handler.h"

#include <mutex>

#include "daemon/daemon_log.h"
#include "daemon/exception.h"
#include "platform/core/text_encoding.h"
#include "relayd/agent_protocol.h"
#include "st/Crypt.h"

namespace relayd {

using platform::Dictionary;
using platform::Value;

namespace {

constexpr std::int8_t kSuccessCode = 83;
constexpr const char* kHandshakeTimedOut = "Handshake timed out before the challenge was answered";
constexpr const char* kConversationTimedOut =
    "Conversation timed out before the handshake and request were complete";

// Joins the bytes lowest first and clears the sign bit: bytes 01 02 03 84 (hex) give 0x84030201,
// masked to 0x04030201.
std::int32_t newChallenge() {
  // From the cryptographic random source, kept in 0 to 2^31 - 1.
  std::uint8_t bytes[4];
  FillRandom(bytes);
  const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                              std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  return static_cast<std::int32_t>(value & 0x7FFFFFFFu);
}

}  // namespace

// Concurrent first callers wait for a single generation. A null result is kept too, so a failed
// generation is not tried again. The static owns the pair; callers only borrow it.
const STRsaCrypt* NFRequestHandler::crypter() {
  static std::once_flag once;
  static std::unique_ptr<STRsaCrypt> keyPair;
  std::call_once(once, [] {
    keyPair = STRsaCrypt::Generate();
    if (!keyPair) NFLog("Cannot generate the RSA key pair; every handshake will fail");
  });
  return keyPair.get();
}

void NFRequestHandler::handleRequestForSocket(int fileDescriptor,
                                              const std::function<void()>& beforeClose) {
  NFLogLimited(context_.logLimits.threadStarted, "New request handler thread started");
  socketHandle_ = std::make_unique<NFSocketHandle>(fileDescriptor, true);
  try {
    const auto accepted = std::chrono::steady_clock::now();
    // Both deadlines count from the same start, so time spent on the handshake comes out of the
    // conversation's allowance: with 30 s in all, an answer after 8 s leaves 22 s for the request.
    conversationDeadline_ = accepted + context_.settings.conversationTimeout;
    const auto handshakeDeadline = accepted + context_.settings.handshakeTimeout;
    if (handshakeDeadline < conversationDeadline_) {
      socketHandle_->setReadDeadline(handshakeDeadline, context_.settings.receiveTimeout,
                                     kHandshakeTimedOut);
    } else {
      socketHandle_->setReadDeadline(conversationDeadline_, context_.settings.receiveTimeout,
                                     kConversationTimedOut);
    }
    performHandshake();
    const Dictionary request = readRequestDictionary();
    socketHandle_->clearReadDeadline();  // the agent may take its time
    relayRequest(request);
  } catch (const NFException& e) {
    NFLogLimited(context_.logLimits.conversationFailed, "Exception: %s", e.reason());
  } catch (const STException& e) {
    NFLogLimited(context_.logLimits.conversationFailed, "Exception: %s", e.GetMessage());
  } catch (...) {
    NFLogLimited(context_.logLimits.conversationFailed, "Generic exception.");
  }
  // Reached after success and failure alike. It must precede the reset: once the descriptor is
  // closed, the system may give its number to another connection.
  if (beforeClose) beforeClose();
  socketHandle_.reset();  // closes the connection
}

void NFRequestHandler::relayRequest(const Dictionary& request) {
  AgentProxy agent =
      context_.registry.agentProxyForSessionId(request.get(key::kSessionId).intValue());
  const bool responseWanted = request.get(key::kResponseWanted).boolValue();
  std::optional<Dictionary> reply;
  // The request stands in for the reply here; its kResponseWanted is false, so sendReply picks the
  // bare success packet. If a response is wanted but no agent is found, reply stays empty and the
  // bare packet goes out as well.
  if (!responseWanted) reply = request;
  if (agent) {
    const std::string_view name =
        responseWanted ? method::kResponseForNotification : method::kShowNotification;
    auto answer = agent->call(name, {Value(request)}, context_.settings.agentCallTimeout);
    if (!answer) {
      NFLog("Exception caught attempting to display notification: %s", answer.message().c_str());
      // If a response was wanted, the echoed request still says so, and the server gets the longer
      // packet, without a response text because the request has no kResponseValue.
      reply = request;
    } else if (responseWanted) {
      if (const Dictionary* dictionary = answer->asDictionary()) reply = *dictionary;
    }
  }
  sendReply(reply ? &*reply : nullptr);
}

void NFRequestHandler::sendReply(const Dictionary* reply) {
  if (reply != nullptr && reply->get(key::kResponseWanted).boolValue()) {
    sendSuccessPacketWithDictionary(*reply);
  } else {
    sendSuccessPacket();
  }
}

std::int32_t NFRequestHandler::authenticationValueForNumber(std::int32_t challenge) const {
  return context_.secrets.AnswerFor(challenge);
}

std::unique_ptr<STComDecodePacket> NFRequestHandler::decodePacketForData(const STBlob& data) const {
  return std::make_unique<STComDecodePacket>(data, context_.secrets.keys);
}

void NFRequestHandler::performHandshake() {
  useEncryption_ = false;
  const std::int32_t challenge = newChallenge();
  const std::int32_t expected = authenticationValueForNumber(challenge);

  // Fetched before anything is written, so a missing pair ends the conversation without sending a
  // packet. Its public half goes out below, and the same pair later unwraps the session key.
  const STRsaCrypt* keyPair = crypter();
  if (keyPair == nullptr) throw NFException(CommFailureName(), "No RSA key pair");
  STComEncodePacket authenticate("AUTHENTICATE", context_.secrets.keys);
  authenticate.EncodeInteger32(challenge, true);
  authenticate.EncodeInteger32(1, false);
  authenticate.EncodeBinary(keyPair->GetPublicExponent(), false);
  authenticate.EncodeBinary(keyPair->GetPublicModulus(), false);
  authenticate.SetComplete();
  socketHandle_->writeData(authenticate.Serialize(false));

  const STBlob connectBytes = readPacket();
  auto connect = decodePacketForData(connectBytes);
  if (connect->GetVerb().Utf8() != "CONNECT") {
    throw NFException(CommFailureName(),
                      std::string("Unexpected verb received: ") + connect->GetVerb().Latin1());
  }
  std::string_view unused;
  // Fields are read by position, so the two strings before the answer must be consumed although
  // their values are not used.
  connect->DecodeString(unused);
  connect->DecodeString(unused);
  std::int32_t answer = 0;
  // An answer field without a value is no answer at all.
  if (connect->DecodeInteger32(answer) || answer != expected) {
    throw NFException(CommFailureName(), "Packet contained bad authentication value.");
  }
  authenticated();

  std::uint8_t nextType = 0;
  // The key is optional: a CONNECT that ends after the answer leaves the conversation unencrypted.
  // If a field follows, a key is required, since a binary field without a value leaves key at size
  // 0, which fails the length check.
  if (connect->PeekField(nextType)) {
    std::int32_t ignored = 0;
    connect->DecodeInteger32(ignored);
    const std::uint8_t* wrapped = nullptr;
    std::uint32_t wrappedLength = 0;
    STBlob key;
    if (!connect->DecodeBinary(wrapped, wrappedLength)) {
      try {
        key = keyPair->Unwrap({wrapped, wrappedLength});
      } catch (const STException&) {
        key = STBlob();  // counts as malformed below
      }
    }
    if (key.GetSize() < 16)
      throw NFException(ComFailureName(), "Packet contains malformed encryption key");
    sessionKey_ = key;
  }

  STComEncodePacket reply("CONNECT", connect->GetPacketId(), context_.secrets.keys);
  reply.EncodeInteger8(kSuccessCode, false);
  reply.SetComplete();
  socketHandle_->writeData(reply.Serialize(false));
  // Switched on only after the CONNECT reply has gone out in clear; the request is the first
  // packet to be decrypted.
  useEncryption_ = sessionKey_.has_value();
}

void NFRequestHandler::authenticated() {
  if (onAuthenticated_) onAuthenticated_();
  if (socketHandle_) {
    socketHandle_->setReadDeadline(conversationDeadline_, context_.settings.receiveTimeout,
                                   kConversationTimedOut);
  }
}

STBlob NFRequestHandler::readPacket() {
  const STBlob header = socketHandle_->readDataOfLength(kPacketHeaderSize);
  if (header.GetSize() < kPacketHeaderSize) {
    throw STComPacketException("There is not enough data in the decode packet", header);
  }
  const std::uint32_t total = STComHeaderTotalLength(
      std::span<const std::uint8_t, kPacketHeaderSize>(header.GetData(), kPacketHeaderSize));
  // The total includes the header. The lower bound keeps the subtraction below from wrapping; the
  // upper bound limits how much a peer can make this thread read.
  if (total < kPacketHeaderSize || total > context_.settings.maxPacketBytes) {
    throw STComPacketException("Packet length " + std::to_string(total) + " outside " +
                                   std::to_string(kPacketHeaderSize) + " to " +
                                   std::to_string(context_.settings.maxPacketBytes),
                               header);
  }
  const STBlob rest = socketHandle_->readDataOfLength(total - kPacketHeaderSize);
  STBlob packet(header.GetData(), header.GetSize(), total);
  packet.Append(rest.GetData(), rest.GetSize());
  if (packet.GetSize() < total)
    throw STComPacketException("There is not enough data in the decode packet", packet);
  if (!useEncryption_) return packet;
  // sessionKey_ has a value here, because useEncryption_ is set only when it does.
  return STComDecryptPacket(packet, sessionKey_->Bytes(), context_.secrets.keys.mixIn);
}

Dictionary NFRequestHandler::readRequestDictionary() {
  // Kept already decrypted, so the dictionary and reply methods can each decode it from its first
  // field.
  request_ = readPacket();
  const CString verb = decodePacketForData(request_)->GetVerb();
  if (verb.Utf8() == "NotifyMessageBox") return messageDictionary();
  if (verb.Utf8() == "NotifyQuestionBox") return questionDictionary();
  throw NFException(CommFailureName(), std::string("Unexpected verb received: ") + verb.Latin1());
}

void NFRequestHandler::sendSuccessPacket() {
  auto request = decodePacketForData(request_);
  STComEncodePacket reply(request->GetVerb().Latin1(), request->GetPacketId(),
                          context_.secrets.keys);
  reply.EncodeInteger8(kSuccessCode, false);
  reply.SetComplete();
  socketHandle_->writeData(reply.Serialize(
      useEncryption_, sessionKey_ ? sessionKey_->Bytes() : std::span<const std::uint8_t>{}));
}

void NFRequestHandler::sendSuccessPacketWithDictionary(const Dictionary& replyDictionary) {
  auto request = decodePacketForData(request_);
  STComEncodePacket reply(request->GetVerb().Latin1(), request->GetPacketId(),
                          context_.secrets.keys);
  reply.EncodeInteger8(kSuccessCode, false);
  // The casts keep the low 16 bits: 70000 would be sent as 4464, and -1 as 65535.
  reply.EncodeUInteger16(
      static_cast<std::uint16_t>(replyDictionary.get(key::kDidTimeout).intValue()), false);
  reply.EncodeUInteger16(
      static_cast<std::uint16_t>(replyDictionary.get(key::kDialogResult).intValue()), false);
  if (const Value* response = replyDictionary.find(key::kResponseValue)) {
    const platform::Data text =
        platform::encodeTextLossy(response->stringValue(), context_.settings.replyEncoding);
    reply.EncodeString(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                       true);
  }
  reply.SetComplete();
  socketHandle_->writeData(reply.Serialize(
      useEncryption_, sessionKey_ ? sessionKey_->Bytes() : std::span<const std::uint8_t>{}));
}

}  // namespace relayd
