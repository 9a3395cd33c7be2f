/*
 * Plays the server's end of a TCP conversation over loopback. An object owns one socket: the
 * challenge is read and answered first, then a message or question goes out and its reply is read.
 * Packets leave through sendPacket and arrive through readPacket, which returns the raw bytes of
 * one whole packet. The session key is shared state: sendConnect parks it in pendingKey_, and
 * readReply moves it to sessionKey_ once CONNECT has been answered, so sending and reading change
 * to encryption at the same point.
 */
#include "suitetest/relay_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "st/RsaCrypt.h"

namespace suitetest {

using platform::Result;
using platform::Status;
using relayd::STBlob;

RelayClient::RelayClient(int fd, relayd::ProtocolSecrets secrets)
    : fd_(fd), secrets_(std::move(secrets)) {}

// Leaves -1 in other so that its destructor closes nothing. The secrets are copied, so other keeps
// its own.
RelayClient::RelayClient(RelayClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      secrets_(other.secrets_),
      sessionKey_(std::move(other.sessionKey_)),
      pendingKey_(std::move(other.pendingKey_)) {}

RelayClient& RelayClient::operator=(RelayClient&& other) noexcept {
  // Without this check a self-assignment would close the descriptor still in use.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    secrets_ = other.secrets_;
    sessionKey_ = std::move(other.sessionKey_);
    pendingKey_ = std::move(other.pendingKey_);
  }
  return *this;
}

RelayClient::~RelayClient() {
  if (fd_ >= 0) ::close(fd_);
}

Result<RelayClient> RelayClient::connect(std::uint16_t port, relayd::ProtocolSecrets secrets,
                                         std::chrono::milliseconds timeout,
                                         const std::string& sourceAddress) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Result<RelayClient>::failure(std::strerror(errno));
  // From here on the client owns fd, so each failure return below closes it through the
  // destructor.
  RelayClient client(fd, std::move(secrets));
  // Splits the milliseconds: 1500 gives 1 second and 500000 microseconds. A timeout of 0 means
  // waiting without limit. The limit holds for each socket call, so a packet arriving in pieces
  // may take longer in total.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  if (!sourceAddress.empty()) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
      return Result<RelayClient>::failure("Cannot connect from " + sourceAddress);
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Result<RelayClient>::failure(std::string("Cannot connect: ") + std::strerror(errno));
  }
  return client;
}

// Loops because send may take just part of the data: if 60 of 100 bytes go out, the next call
// starts at offset 60 with 40 left. An empty vector succeeds at once.
Status RelayClient::sendRaw(const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // With MSG_NOSIGNAL a write to a closed connection returns an error instead of raising
    // SIGPIPE, which would end the test process by default.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::failure(std::string("Cannot send: ") + std::strerror(errno));
    }
    sent += static_cast<std::size_t>(n);
  }
  return {};
}

void RelayClient::finishSending() { ::shutdown(fd_, SHUT_WR); }

// Blocks until the stream ends, an error occurs or the read timeout passes; a timeout answers
// false. Waiting bytes are thrown away, so read any reply of interest first.
bool RelayClient::peerClosed() {
  char byte = 0;
  ssize_t n = 0;
  do {
    n = ::recv(fd_, &byte, 1, 0);
  } while (n > 0);  // drop anything still in flight
  // A reset counts as closed too: a peer that closes with input still unread may send one instead
  // of a normal end of stream.
  return n == 0 || errno == ECONNRESET;
}

// The packet is completed before it is serialized in either form. The form depends on sessionKey_
// alone, so the CONNECT of a first handshake goes out plain and the request that follows its reply
// can be encrypted.
Status RelayClient::sendPacket(relayd::STComEncodePacket& packet) {
  packet.SetComplete();
  const STBlob bytes = sessionKey_ ? packet.Serialize(true, *sessionKey_) : packet.Serialize(false);
  return sendRaw({bytes.Bytes().begin(), bytes.Bytes().end()});
}

Result<STBlob> RelayClient::readPacket() {
  // Fills the whole buffer or fails. TCP keeps no packet boundaries, so one recv may return less
  // than was asked for.
  auto readExactly = [this](std::uint8_t* out, std::size_t length) -> Status {
    std::size_t got = 0;
    while (got < length) {
      const ssize_t n = ::recv(fd_, out + got, length - got, 0);
      if (n == 0) return Status::failure("The daemon closed the connection");
      if (n < 0) {
        if (errno == EINTR) continue;
        return Status::failure(std::string("Cannot read: ") + std::strerror(errno));
      }
      got += static_cast<std::size_t>(n);
    }
    return {};
  };
  std::uint8_t header[relayd::kPacketHeaderSize];
  if (Status s = readExactly(header, sizeof header); !s) return s;
  const std::uint32_t total = relayd::STComHeaderTotalLength(header);
  // A total below the header size would make the subtraction further down wrap around to a huge
  // length. The upper bound of 1048576 bytes limits what a bad header can make us allocate. A
  // total equal to the header size is accepted and reads nothing more.
  if (total < relayd::kPacketHeaderSize || total > (1u << 20))
    return Result<STBlob>::failure("Bad packet length");
  std::vector<std::uint8_t> packet(header, header + sizeof header);
  packet.resize(total);
  if (Status s = readExactly(packet.data() + sizeof header, total - sizeof header); !s) return s;
  return STBlob(packet);
}

// Decodes in packet order: the challenge, a second integer whose value is not checked, the
// exponent, then the modulus. Nothing is decrypted here, so it belongs before a session key is in
// use.
Result<Challenge> RelayClient::readAuthenticate() {
  auto bytes = readPacket();
  if (!bytes) return bytes.status();
  try {
    relayd::STComDecodePacket packet(*bytes, secrets_.keys);
    if (packet.GetVerb().Utf8() != "AUTHENTICATE")
      return Result<Challenge>::failure("Expected AUTHENTICATE");
    Challenge challenge;
    challenge.packetId = packet.GetPacketId();
    std::int32_t one = 0;
    // Both binaries reuse this pair, so the exponent is copied out before the modulus is decoded.
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    packet.DecodeInteger32(challenge.challenge);
    packet.DecodeInteger32(one);
    packet.DecodeBinary(data, length);
    challenge.exponent.assign(data, data + length);
    packet.DecodeBinary(data, length);
    challenge.modulus.assign(data, data + length);
    return challenge;
  } catch (const relayd::STException& e) {
    return Result<Challenge>::failure(e.GetMessage());
  }
}

Status RelayClient::sendConnect(const Challenge& challenge, std::int32_t answer,
                                std::optional<std::vector<std::uint8_t>> sessionKey) {
  if (!sessionKey) {
    relayd::STComEncodePacket connect("CONNECT", secrets_.keys);
    connect.EncodeString("print-release server", false);
    connect.EncodeString("test", true);
    connect.EncodeInteger32(answer, true);
    // Drops a key parked by an earlier call, so the reply to this CONNECT cannot switch encryption
    // on.
    pendingKey_.reset();
    return sendPacket(connect);
  }
  auto publicKey = relayd::STRsaCrypt::FromPublic(challenge.modulus, challenge.exponent);
  if (!publicKey) return Status::failure("The daemon's public key is unusable");
  // With the two lead bytes, a 16-byte key becomes a plain value of 18 bytes.
  std::vector<std::uint8_t> plain = {0x00, 0x01};
  plain.insert(plain.end(), sessionKey->begin(), sessionKey->end());
  try {
    const STBlob wrapped = publicKey->WrapRaw(plain);
    if (Status sent =
            sendConnectWithWrappedKey(answer, {wrapped.Bytes().begin(), wrapped.Bytes().end()});
        !sent) {
      return sent;
    }
  } catch (const relayd::STException& e) {
    return Status::failure(e.GetMessage());
  }
  // Parked once the send has succeeded and not yet in use, since the reply to a first CONNECT is
  // still read as plain. A failed send leaves pendingKey_ as it was.
  pendingKey_ = std::move(sessionKey);
  return {};
}

// Does not touch pendingKey_, as the key inside wrapped is unknown here. Called directly on a new
// client, it leaves the later traffic plain on this side.
Status RelayClient::sendConnectWithWrappedKey(std::int32_t answer,
                                              const std::vector<std::uint8_t>& wrapped) {
  relayd::STComEncodePacket connect("CONNECT", secrets_.keys);
  connect.EncodeString("print-release server", false);
  connect.EncodeString("test", false);
  connect.EncodeInteger32(answer, false);
  connect.EncodeInteger32(0, false);
  connect.EncodeBinary(STBlob(wrapped), false);
  return sendPacket(connect);
}

Result<Reply> RelayClient::readReply() {
  auto bytes = readPacket();
  if (!bytes) return bytes.status();
  try {
    Reply reply;
    reply.totalLength = bytes->GetSize();
    STBlob plain = *bytes;
    if (sessionKey_) plain = relayd::STComDecryptPacket(*bytes, *sessionKey_, secrets_.keys.mixIn);
    relayd::STComDecodePacket packet(plain, secrets_.keys);
    reply.verb = packet.GetVerb().Latin1();
    reply.packetId = packet.GetPacketId();
    packet.DecodeInteger8(reply.code);
    std::uint8_t type = 0;
    // The fields after the code are optional: a reply that ends there leaves all three optionals
    // empty. The two numbers are read as a pair. The code itself is not judged here; handshake is
    // what insists on 83.
    if (packet.PeekField(type)) {
      std::uint16_t value = 0;
      packet.DecodeUInteger16(value);
      reply.didTimeout = value;
      packet.DecodeUInteger16(value);
      reply.dialogResult = value;
    }
    if (packet.PeekField(type)) {
      std::string_view text;
      packet.DecodeString(text);
      reply.responseValue = std::string(text);
    }
    // The reply to CONNECT switches encryption on for what follows.
    if (reply.verb == "CONNECT" && pendingKey_) sessionKey_ = std::move(pendingKey_);
    return reply;
  } catch (const relayd::STException& e) {
    return Result<Reply>::failure(e.GetMessage());
  }
}

// The Encode calls set the order of the fields, so they cannot be rearranged freely.
// responseWanted travels as a 16-bit 1 or 0.
Status RelayClient::sendMessage(const MessageRequest& request) {
  relayd::STComEncodePacket packet("NotifyMessageBox", secrets_.keys);
  packet.EncodeString(request.message, false);
  packet.EncodeUInteger32(request.style, false);
  packet.EncodeUInteger16(request.responseWanted ? 1 : 0, false);
  packet.EncodeUInteger16(request.timeout, false);
  packet.EncodeUInteger32(request.sessionId, false);
  return sendPacket(packet);
}

Status RelayClient::sendQuestion(const QuestionRequest& request) {
  relayd::STComEncodePacket packet("NotifyQuestionBox", secrets_.keys);
  packet.EncodeUInteger16(request.timeout, false);
  packet.EncodeString(request.message, true);
  packet.EncodeString(request.description, false);
  packet.EncodeUInteger16(request.answerType, false);
  packet.EncodeUInteger16(request.length, false);
  packet.EncodeFloat(request.maxValue, false);
  packet.EncodeFloat(request.minValue, false);
  packet.EncodeString(request.defaultValue, false);
  // The count goes in front of the values: A4 and A3 are sent as 2, A4, A3, and then the session
  // ID. For other answer types the count is left out as well and listValues is ignored.
  if (request.answerType == 4) {
    packet.EncodeArrayLength(static_cast<std::uint32_t>(request.listValues.size()));
    for (const std::string& value : request.listValues) packet.EncodeString(value, false);
  }
  packet.EncodeUInteger32(request.sessionId, false);
  return sendPacket(packet);
}

// Belongs at the start of a connection, because it first waits for AUTHENTICATE. After a success
// the next packet sent may be the request, encrypted if a key was given.
Result<Reply> RelayClient::handshake(std::optional<std::vector<std::uint8_t>> sessionKey) {
  auto challenge = readAuthenticate();
  if (!challenge) return challenge.status();
  if (Status sent =
          sendConnect(*challenge, secrets_.AnswerFor(challenge->challenge), std::move(sessionKey));
      !sent) {
    return sent;
  }
  auto reply = readReply();
  if (reply && (reply->verb != "CONNECT" || reply->code != 83)) {
    return Result<Reply>::failure("Unexpected reply to CONNECT");
  }
  return reply;
}

namespace {

// Uses one connection per call: the client is local, so its destructor closes the socket after the
// reply or at the first failure. send runs once, after the handshake has succeeded.
template <class Send>
Result<Reply> converse(std::uint16_t port, const relayd::ProtocolSecrets& secrets,
                       std::optional<std::vector<std::uint8_t>> sessionKey, Send send) {
  auto client = RelayClient::connect(port, secrets);
  if (!client) return client.status();
  if (auto confirmed = client->handshake(std::move(sessionKey)); !confirmed)
    return confirmed.status();
  if (Status sent = send(*client); !sent) return sent;
  return client->readReply();
}

}  // namespace

Result<Reply> sendMessageTo(std::uint16_t port, const relayd::ProtocolSecrets& secrets,
                            const MessageRequest& request,
                            std::optional<std::vector<std::uint8_t>> sessionKey) {
  return converse(port, secrets, std::move(sessionKey),
                  [&](RelayClient& c) { return c.sendMessage(request); });
}

Result<Reply> sendQuestionTo(std::uint16_t port, const relayd::ProtocolSecrets& secrets,
                             const QuestionRequest& request,
                             std::optional<std::vector<std::uint8_t>> sessionKey) {
  return converse(port, secrets, std::move(sessionKey),
                  [&](RelayClient& c) { return c.sendQuestion(request); });
}

}  // namespace suitetest
