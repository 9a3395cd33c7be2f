/*
 * Exchanges frames with a simulated printer over one socket, for an address and a path that have
 * to be set first. beginReading(), write() and read() each call connect(), so the first of them
 * makes the handshake and later ones reuse the connection. read() fills the inbox through
 * receive() and takes at most one frame, or a piece of one, per call. A new address or path drops
 * the connection. Once the stream has ended, frames still in the inbox are delivered before kDone.
 */
#include "klmpu2_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "simwire/bus.h"

namespace klmpu2 {
namespace {

using namespace std::chrono_literals;

constexpr auto kConnectLimit = 2s;
constexpr auto kHelloLimit = 5s;
constexpr int kReadWaitMs = 100;
constexpr std::size_t kMaxPiece = 65536;
constexpr std::size_t kMaxText = 255;
constexpr const char* kDataPath = "/kelvo/vq/command2/port2";

// Addresses and paths go into the hello line: no spaces or controls.
bool plainText(const char* text) {
  if (!text) return false;
  const std::size_t length = std::strlen(text);
  // Bytes from 0x80 up fail one of the two comparisons whether char is signed or not.
  return length > 0 && length <= kMaxText &&
         std::all_of(text, text + length, [](char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

// Needs non-null length and more, which Connection::read checks. Busy and fault flags are looked
// at before the payload, and such a frame is used up by reporting it.
std::int32_t FrameInbox::read(char* buffer, std::uint64_t* length, std::int32_t* more) {
  const std::uint64_t capacity = *length;
  *length = 0;
  *more = 0;
  if (frames_.empty()) return kNothingYet;
  simwire::Frame& frame = frames_.front();
  if (frame.flags & simwire::kFrameBusy) {
    frames_.pop_front();
    return kBusy;
  }
  if (frame.flags & simwire::kFrameFault) {
    std::int32_t code = kBroken;
    const std::string& text = frame.payload;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole payload has to be a nonzero decimal number. "12x" becomes kBroken, and so does
    // "0", which would otherwise read as success.
    if (error != std::errc() || end != text.data() + text.size() || code == 0) code = kBroken;
    frames_.pop_front();
    return code;
  }
  // An empty frame with more to follow is a success of zero bytes; without, it counts as nothing
  // yet.
  if (frame.payload.empty()) {
    const bool followed = frame.flags & simwire::kFrameMore;
    frames_.pop_front();
    if (!followed) return kNothingYet;
    *more = 1;
    return 0;
  }
  // The frame stays queued, so the caller can retry with a buffer.
  if (capacity == 0 || !buffer) return kParamErr;
  const std::size_t size =
      static_cast<std::size_t>(std::min<std::uint64_t>(capacity, frame.payload.size()));
  std::memcpy(buffer, frame.payload.data(), size);
  *length = size;
  // A 10-byte frame read with a capacity of 4 comes out as 4, 4 and 2 bytes. The first two set
  // more; the last passes on the frame's own flag.
  if (size < frame.payload.size()) {
    frame.payload.erase(0, size);
    *more = 1;
  } else {
    *more = (frame.flags & simwire::kFrameMore) ? 1 : 0;
    frames_.pop_front();
  }
  return 0;
}

std::int32_t Connection::setAddress(const char* address) {
  if (!plainText(address)) return kParamErr;
  // Setting the same address again keeps the connection.
  if (address_ != address) {  // a connection to another place is of no use
    connected_ = false;
    socket_.close();
  }
  address_ = address;
  return 0;
}

std::int32_t Connection::setPath(const char* path) {
  if (!plainText(path)) return kParamErr;
  if (path_ != path) {  // a connection to another place is of no use
    connected_ = false;
    socket_.close();
  }
  path_ = path;
  return 0;
}

std::int32_t Connection::connect() {
  // A stream that ended leaves connected_ set, so read() answers kDone instead of connecting anew.
  if (connected_) return 0;
  if (address_.empty() || path_.empty()) return kParamErr;
  const auto printer = simwire::findByAddress(simwire::busFolder(), address_);
  if (!printer) return kRefused;
  auto socket = simwire::LineSocket::connect(printer->address, printer->svc, kConnectLimit);
  if (!socket) return kRefused;
  if (!socket->sendAll("NMMP " + path_ + " klmpu2-" + std::to_string(getpid()) + "\n"))
    return kRefused;
  const auto reply = socket->readLine(kHelloLimit);
  if (!reply) return kRefused;
  if (*reply == "BUSY") return kBusy;
  if (*reply == "OFF") return kRefused;
  if (*reply == "NOPATH") return kNoPath;
  // "FAULT 7" returns 7, while "FAULT 0" and "FAULT x" return kBroken, so a fault never looks like
  // success.
  if (reply->rfind("FAULT ", 0) == 0) {
    std::int32_t code = kBroken;
    const std::string_view text = std::string_view(*reply).substr(6);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    return error == std::errc() && end == text.data() + text.size() && code != 0 ? code : kBroken;
  }
  if (*reply != "OK") return kBroken;
  // Starts empty, so frames of an earlier connection cannot mix in, then takes what arrived behind
  // the reply line.
  inbox_ = FrameInbox();
  inbox_.feed(socket->takeBuffered());
  socket_ = std::move(*socket);
  connected_ = true;
  ended_ = false;
  pollOutstanding_ = false;
  return 0;
}

std::int32_t Connection::beginReading() {
  if (const std::int32_t status = connect()) return status;
  if (!socket_.sendAll(simwire::encodeFrame({simwire::kFramePoll, ""}))) return kRefused;
  // Keeps read() from sending a second poll for the same data.
  pollOutstanding_ = true;
  return 0;
}

std::int32_t Connection::write(const void* data, std::uint64_t length) {
  if (!data && length > 0) return kParamErr;
  if (const std::int32_t status = connect()) return status;
  if (ended_) return kDone;
  const std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
  std::size_t at = 0;
  // Runs at least once, so a length of 0 still sends one empty frame. 70000 bytes go out as 65536
  // with kFrameMore and 4464 without.
  do {
    const std::size_t size = std::min(kMaxPiece, bytes.size() - at);
    const bool last = at + size >= bytes.size();
    const std::string frame =
        simwire::encodeFrame({static_cast<std::uint8_t>(last ? 0 : simwire::kFrameMore),
                              std::string(bytes.substr(at, size))});
    if (!socket_.sendAll(frame)) {
      // The next call makes a new handshake; pieces already sent are not taken back.
      connected_ = false;
      return kRefused;
    }
    at += size;
  } while (at < bytes.size());
  return 0;
}

// False means that the stream ended or failed. A wait that runs out returns true with the inbox
// unchanged.
bool Connection::receive() {
  pollfd ready{socket_.fd(), POLLIN, 0};
  if (poll(&ready, 1, kReadWaitMs) <= 0) return true;
  char bytes[65536];
  const ssize_t got = recv(socket_.fd(), bytes, sizeof bytes, MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;
  if (got > 0) inbox_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
  return true;
}

std::int32_t Connection::read(void* buffer, std::uint64_t* length, std::int32_t* more) {
  if (!length || !more) return kParamErr;
  const std::uint64_t capacity = *length;
  *length = 0;
  *more = 0;
  if (const std::int32_t status = connect()) return status;
  // The socket is left alone while frames are queued, so a read with data at hand does not wait.
  if (inbox_.empty() && !ended_) {
    // The data channel hands out its queue only when asked.
    if (path_ == kDataPath && !pollOutstanding_) {
      if (!socket_.sendAll(simwire::encodeFrame({simwire::kFramePoll, ""}))) ended_ = true;
      pollOutstanding_ = true;
    }
    if (!ended_ && !receive()) ended_ = true;
  }
  if (inbox_.broken()) return kBroken;
  if (inbox_.empty()) return ended_ ? kDone : kNothingYet;
  *length = capacity;
  const std::int32_t status = inbox_.read(static_cast<char*>(buffer), length, more);
  // An error or a frame with nothing to follow completes the poll, and the next read on the data
  // path that finds the inbox empty asks again.
  if (status != 0 || *more == 0) pollOutstanding_ = false;
  return status;
}

}  // namespace klmpu2
