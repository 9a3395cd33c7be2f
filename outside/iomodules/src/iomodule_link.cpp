/*
 * Joins one module reference to a simulated printer over two sockets: the link, which carries the
 * caller's bytes out and status packets back, and a control connection for one-line requests.
 * initialize() turns an address into a target and has to succeed before open(), which finds the
 * printer on the bus, shakes hands and keeps the link ID that later SOFTRESET and DOCINFO lines
 * name. read() feeds socket bytes to the UnitQueue and hands out whole packets from it. Each
 * socket has its own mutex, so an attribute request does not wait for a read in progress.
 */
#include "iomodule_link.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <span>

#include "platform/core/plist.h"
#include "platform/core/text_encoding.h"
#include "simwire/codings.h"

namespace iomodules {
namespace {

using namespace std::chrono_literals;

constexpr auto kConnectLimit = 2s;
constexpr auto kControlLimit = 5s;
// read() holds linkMutex_ during this wait, so it also bounds how long a quiet link holds up
// write() or close().
constexpr auto kReadWait = 100ms;
// A network open waits this long for a printer that another client holds.
constexpr auto kNetworkOpenLimit = 10s;
constexpr auto kNetworkOpenRetry = 100ms;
// An orderly close waits at most this long for the printer's end of a link.
constexpr auto kCloseLimit = 2s;

// Ends a link in order: the printer is told no more comes (the end of our
// stream) and what it still sends is read until it ends its side. Closing
// with its status unread in the socket would reset the connection, which
// the printer takes for an aborted link.
void endLinkInOrder(int fd) {
  if (::shutdown(fd, SHUT_WR) != 0) return;
  const auto deadline = std::chrono::steady_clock::now() + kCloseLimit;
  char discard[4096];
  for (;;) {
    // Measured from one fixed deadline on each round, so a printer that keeps sending cannot
    // stretch the close beyond the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return;
    const ssize_t got = recv(fd, discard, sizeof discard, MSG_DONTWAIT);
    // Zero is the printer's end of stream. EAGAIN and EINTR only mean nothing was read this time,
    // so the loop waits again.
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return;
  }
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: std::tolower is undefined for negative values, which a plain char
           // above 0x7f can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Decodes the text of one 64-byte field, at most 32 UTF-16 units. A record too short for the whole
// field and text that does not decode both give an empty string.
std::string utf16Field(std::string_view record, std::size_t at) {
  constexpr std::size_t kFieldSize = 64;
  if (record.size() < at + kFieldSize) return {};
  std::string_view field = record.substr(at, kFieldSize);
  // Steps by whole units, because one zero byte does not end the text: "h" is 00 68. Only an
  // aligned pair of zeros does, and a field without one is used to its full 64 bytes.
  std::size_t used = 0;
  while (used + 1 < field.size() && (field[used] != 0 || field[used + 1] != 0)) used += 2;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(field.data());
  auto text = platform::decodeText(std::span(bytes, used), platform::TextEncoding::Utf16BE);
  return text ? *text : std::string();
}

}  // namespace

std::optional<std::string> deviceURIOfAddress(const platform::Value& address) {
  // A Data address is settled by its property list alone; a bad list does not fall through to the
  // print server.
  if (const platform::Data* data = address.asData()) {
    auto list = platform::parsePropertyList(std::span(data->data(), data->size()), "address");
    if (!list) return std::nullopt;
    const platform::Dictionary* root = list->asDictionary();
    const std::string* uri = root ? root->get("Printer URI").asString() : nullptr;
    if (!uri) return std::nullopt;
    return *uri;
  }
  const std::string* printerID = address.asString();
  if (!printerID) return std::nullopt;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::optional<std::string> uri;
  for (int i = 0; i < count && !uri; ++i) {
    if (!equalIgnoringCase(dests[i].name, *printerID)) continue;
    // A destination that matches but has no device-uri leaves uri empty, so the search goes on.
    if (const char* found = cupsGetOption("device-uri", dests[i].num_options, dests[i].options))
      uri = found;
  }
  // Freed only now, since the option text belongs to dests until it has been copied into uri.
  cupsFreeDests(count, dests);
  return uri;
}

std::optional<BusTarget> busTargetOfURI(std::string_view deviceURI) {
  char scheme[64], user[256], host[256], resource[1024];
  int port = 0;
  const std::string uri(deviceURI);
  // Only values below HTTP_URI_STATUS_OK are errors. Those above are warnings, such as an unknown
  // scheme, and must pass because network printers here use a scheme of their own.
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                      host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return std::nullopt;
  BusTarget target{{}, host};
  const std::string_view query = resource;
  if (const std::size_t at = query.find("serial="); at != std::string_view::npos) {
    // Skips the 7 characters of "serial=" and runs to the next separator, or to the end if there
    // is none: "SIM0042&interface=1" gives "SIM0042".
    std::string_view serial = query.substr(at + 7);
    target.serial = std::string(serial.substr(0, serial.find_first_of("&/")));
  }
  if (target.serial.empty() && target.host.empty()) return std::nullopt;
  return target;
}

void UnitQueue::feed(std::string_view bytes) {
  for (std::string& body : reader_.feed(bytes)) {
    // The unit starts with a big-endian length that counts its own two bytes. A body of 300 bytes
    // makes a total of 302, written as 01 2E.
    const std::size_t total = body.size() + 2;
    // The newest packet is the one given up, and always whole, so what is already queued stays
    // intact.
    if (heldBytes_ + total > kMaxHeldBytes) continue;  // a reader that stalls loses packets
    std::string unit;
    unit += static_cast<char>((total >> 8) & 0xff);
    unit += static_cast<char>(total & 0xff);
    unit += body;
    heldBytes_ += unit.size();
    units_.push_back(std::move(unit));
  }
}

// With units of 10, 10 and 12 bytes and a capacity of 25, one call returns the first two (20
// bytes) and leaves the third for the next.
std::string UnitQueue::take(std::size_t capacity) {
  std::string out;
  while (!units_.empty()) {
    const std::string& unit = units_.front();
    if (unit.size() > capacity) {
      if (!out.empty()) break;  // the next read may have room for it
      // Counted down before pop_front(), which destroys the string that unit refers to.
      heldBytes_ -= unit.size();
      units_.pop_front();  // never fits: dropped
      continue;
    }
    if (out.size() + unit.size() > capacity) break;
    out += unit;
    heldBytes_ -= unit.size();
    units_.pop_front();
  }
  return out;
}

platform::Value documentInfoOfRecord(std::string_view record) {
  platform::Dictionary info;
  const std::pair<const char*, std::size_t> fields[] = {
      {"QKNPIOMComputerName", 4}, {"QKNPIOMUserName", 68}, {"QKNPIOMDocumentName", 132}};
  for (const auto& [key, at] : fields) {
    std::string text = utf16Field(record, at);
    // An empty name gets no key at all, so a reader of the dictionary finds null rather than an
    // empty string.
    if (!text.empty()) info.set(key, std::move(text));
  }
  return platform::Value(std::move(info));
}

std::int32_t ModuleLink::initialize(const platform::Value& address) {
  const auto uri = deviceURIOfAddress(address);
  if (!uri) return kParamErr;
  target_ = busTargetOfURI(*uri);
  return target_ ? 0 : kParamErr;
}

// Makes one attempt, with a fresh lookup on the bus each time. Only a BUSY reply sets retry, and
// it leaves notResponding_ alone, because a printer that is held did answer.
std::int32_t ModuleLink::openOnce(bool& retry) {
  retry = false;
  const auto bus = simwire::busFolder();
  const auto printer = target_->serial.empty() ? simwire::findByAddress(bus, target_->host)
                                               : simwire::findBySerial(bus, target_->serial);
  if (!printer) {
    notResponding_ = true;
    return EHOSTUNREACH;
  }
  auto socket = simwire::LineSocket::connect(printer->address, printer->svc, kConnectLimit);
  if (!socket) {
    notResponding_ = true;
    return ECONNREFUSED;
  }
  // For serial SIM0042 and process 123 the USB module sends "LINK usb SIM0042 iom-123".
  const std::string hello = std::string("LINK ") + (network_ ? "net " : "usb ") + printer->serial +
                            " iom-" + std::to_string(getpid()) + "\n";
  if (!socket->sendAll(hello)) {
    notResponding_ = true;
    return EPIPE;
  }
  auto reply = socket->readLine(kControlLimit);
  if (!reply) {
    notResponding_ = true;
    return ETIMEDOUT;
  }
  if (*reply == "BUSY") {
    retry = true;
    return kHeldByAnotherClient;
  }
  if (reply->rfind("OK ", 0) != 0) {
    notResponding_ = true;  // "OFF", or a printer that does not know the link
    return EHOSTDOWN;
  }
  notResponding_ = false;
  std::lock_guard lock(linkMutex_);
  // Skips "OK ", so "OK 17" gives link 17. Zero stands for no link in close() and setAttribute().
  linkId_ = std::atoi(reply->c_str() + 3);
  // Packets may have arrived right behind the reply line and sit in the socket object's buffer.
  // read() receives from the descriptor directly, so they have to be handed over here.
  units_.feed(socket->takeBuffered());
  link_ = std::move(*socket);
  return 0;
}

std::int32_t ModuleLink::open() {
  if (!target_) return kParamErr;
  {
    std::lock_guard lock(quitMutex_);
    quit_ = false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kNetworkOpenLimit;
  for (;;) {
    bool retry = false;
    const std::int32_t status = openOnce(retry);
    // The USB module reports a held printer at once.
    if (!retry || !network_) return status;
    // The network module waits for a printer that another client holds,
    // until the quit flag or the limit ends the wait.
    std::unique_lock lock(quitMutex_);
    // The wait releases quitMutex_, so setAttribute() can raise the flag from another thread. The
    // flag is looked at between attempts, not during one.
    if (quitChanged_.wait_for(lock, kNetworkOpenRetry, [&] { return quit_; })) return ECANCELED;
    // Tested after an attempt, so at least one is made and the last may run past the limit.
    if (std::chrono::steady_clock::now() >= deadline) return status;
  }
}

// The length is the buffer's capacity on entry and the byte count on return. Status 0 with length
// 0 means that no whole packet is there yet.
std::int32_t ModuleLink::read(char* buffer, std::uint32_t* length) {
  if (!buffer || !length) return kParamErr;
  const std::uint32_t capacity = *length;
  *length = 0;
  std::lock_guard lock(linkMutex_);
  // Queued packets go out before the socket is looked at, so those already received can still be
  // read after the link has closed.
  if (units_.empty()) {
    if (!link_.isOpen()) return ENOTCONN;
    pollfd ready{link_.fd(), POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(kReadWait.count())) > 0) {
      char bytes[16384];
      const ssize_t got = recv(link_.fd(), bytes, sizeof bytes, MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        // The printer went away.
        link_.close();
        notResponding_ = true;
        return ENOTCONN;
      }
      if (got > 0) units_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    }
  }
  const std::string out = units_.take(capacity);
  std::memcpy(buffer, out.data(), out.size());
  *length = static_cast<std::uint32_t>(out.size());
  return 0;
}

std::int32_t ModuleLink::write(const char* buffer, std::uint32_t* length) {
  if (!buffer || !length) return kParamErr;
  std::lock_guard lock(linkMutex_);
  if (!link_.isOpen()) {
    *length = 0;
    return ENOTCONN;
  }
  // Without waiting, a full socket buffer gives a short count and the caller sends the rest again.
  // MSG_NOSIGNAL makes a broken link an EPIPE status instead of a SIGPIPE that could end the
  // process.
  const ssize_t sent = send(link_.fd(), buffer, *length, MSG_DONTWAIT | MSG_NOSIGNAL);
  if (sent < 0) {
    *length = 0;
    // Status 0 with length 0 tells the caller to try again later.
    return errno == EAGAIN || errno == EINTR ? 0 : errno;
  }
  *length = static_cast<std::uint32_t>(sent);
  return 0;
}

std::int32_t ModuleLink::close(std::uint8_t closeMode) {
  // Any mode but 0 is an abort. The reset names the link ID, so it goes out before the ID is
  // cleared, and before linkMutex_ is taken, so that waiting for the reply does not block the
  // link.
  if (closeMode != 0 && resetOnAbort_ && linkId_ != 0)
    control("SOFTRESET " + std::to_string(linkId_));
  std::lock_guard lock(linkMutex_);
  if (closeMode == 0 && link_.isOpen()) endLinkInOrder(link_.fd());
  link_.close();
  linkId_ = 0;
  return 0;
}

// Reads only an atomic flag, so it does not wait for a read or an open. A successful open clears
// the flag.
std::optional<std::string> ModuleLink::statusText() const {
  if (notResponding_) return std::string(kNotRespondingText);
  return std::nullopt;
}

// Connects on first use and keeps the connection for later lines. A bare "OK" gives an empty
// string, "OK text" gives "text", and nothing means failure or refusal.
std::optional<std::string> ModuleLink::control(const std::string& line) {
  std::lock_guard lock(controlMutex_);
  if (!control_.isOpen()) {
    if (!target_) return std::nullopt;
    const auto bus = simwire::busFolder();
    const auto printer = target_->serial.empty() ? simwire::findByAddress(bus, target_->host)
                                                 : simwire::findBySerial(bus, target_->serial);
    if (!printer) return std::nullopt;
    auto socket = simwire::LineSocket::connect(printer->address, printer->svc, kConnectLimit);
    if (!socket || !socket->sendAll("CTL\n")) return std::nullopt;
    auto hello = socket->readLine(kControlLimit);
    if (!hello || hello->rfind("OK", 0) != 0) return std::nullopt;
    control_ = std::move(*socket);
  }
  if (!control_.sendAll(line + "\n")) {
    control_.close();
    return std::nullopt;
  }
  auto reply = control_.readLine(kControlLimit);
  // A late reply would be taken for the answer to the next line, so a timeout gives up the whole
  // connection.
  if (!reply) {
    control_.close();
    return std::nullopt;
  }
  if (*reply == "OK") return std::string();
  // A refusal was still an answer, so requests and replies remain in step and the connection stays
  // open.
  if (reply->rfind("OK ", 0) != 0) return std::nullopt;
  return reply->substr(3);
}

std::optional<std::string> ModuleLink::controlHex(const std::string& line) {
  const auto reply = control(line);
  if (!reply) return std::nullopt;
  return simwire::hexDecode(*reply);
}

std::int32_t ModuleLink::getAttribute(std::string_view key, platform::Value* value) {
  if (!value) return kParamErr;
  *value = nullptr;
  if (key == "USBIOMGetDeviceID") {
    const auto id = controlHex("DEVICEID");
    // An unreachable printer and a refused request look the same to the caller.
    if (!id) return kNotSupported;
    *value = platform::Value(*id);
    return 0;
  }
  if (!network_) return kNotSupported;
  if (key == "QKNPIOMExtGetVersionInfo") {
    *value = platform::Value(kNetworkVersion);
    return 0;
  }
  if (key == "QKNPIOMExtGetMaxDataWriteSize") {
    *value = platform::Value(kNetworkMaxWriteSize);
    return 0;
  }
  if (key == "QKNPIOMGetStatus" || key == "QKNPIOMGetStatusCFData") {
    const auto packet = controlHex("STATE");
    if (!packet) return kNotSupported;
    if (key == "QKNPIOMGetStatus")  // the fields, without the length word
      *value = platform::Value(packet->size() >= 2 ? packet->substr(2) : std::string());
    else
      *value = platform::Value(platform::Data(packet->begin(), packet->end()));
    return 0;
  }
  if (key == "QKNPIOMGetDocumentInfo") {
    const auto record = controlHex("BIDI");
    if (!record) return kNotSupported;
    *value = documentInfoOfRecord(*record);
    return 0;
  }
  return kNotSupported;
}

std::int32_t ModuleLink::setAttribute(std::string_view key, const platform::Value* value) {
  if (key == "USBIOMSoftReset") {
    // Answered here, without opening a control connection, when there is no link to reset.
    if (linkId_ == 0) return ENOTCONN;
    return control("SOFTRESET " + std::to_string(linkId_)) ? 0 : EIO;
  }
  if (key == "USBIOMResetOnAbort") {
    // A null value or one that is not a boolean turns the option off.
    const bool* on = value ? value->asBool() : nullptr;
    resetOnAbort_ = on && *on;
    return 0;
  }
  if (!network_) return kNotSupported;
  if (key == "QKNPIOMSetQuitFlag") {
    // Set under the mutex that open() waits with, so the wake-up cannot fall between its test of
    // the flag and its sleep.
    std::lock_guard lock(quitMutex_);
    quit_ = true;
    quitChanged_.notify_all();
    return 0;
  }
  // Accepted without any effect.
  if (key == "QKNPIOMSetNoQueuing") return 0;
  if (key == "QKNPIOMSetDocumentInfo") {
    const platform::Dictionary* info = value ? value->asDictionary() : nullptr;
    if (!info) return kParamErr;
    if (linkId_ == 0) return ENOTCONN;
    std::string line = "DOCINFO " + std::to_string(linkId_);
    for (const char* name : {"QKNPIOMComputerName", "QKNPIOMUserName", "QKNPIOMDocumentName"}) {
      // A missing name, or one that is not a string, is sent with an empty value, so the line
      // carries all three names.
      const std::string* text = info->get(name).asString();
      // Percent-encoded, so a name cannot end the control line.
      line += std::string(" ") + name + "=" + simwire::percentEncode(text ? *text : "");
    }
    return control(line) ? 0 : EIO;
  }
  return kNotSupported;
}

}  // namespace iomodules
