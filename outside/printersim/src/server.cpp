/*
 * Carries a simulated printer's traffic between TCP sockets and the Printer object. Bytes read
 * from a link go to its parser or are split into lines, depending on what its hello declared;
 * whatever comes back is appended to the link's output buffer, which the poll loop sends as the
 * socket accepts it. Log events feed back into the server through a listener that only sets flags
 * and queues lines, and the loop acts on those between polls. A link is closed in one step and
 * erased from the map in a later one, so references held during a pass stay valid. listen() must
 * succeed before run().
 */
#include "server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "simwire/codings.h"
#include "simwire/vstc.h"

namespace printersim {
using platform::Status;

namespace {

// Bounds the text left waiting for a newline on a hello or control link, not the total a client
// may send in one read.
constexpr std::size_t kMaxLine = 4096;
// Checked before a status packet is queued, so a buffer just under 8 MiB can still grow past it by
// one packet. Answers and control replies are queued without this check.
constexpr std::size_t kMaxOutput = 8 * 1024 * 1024;

// Returns a non-blocking listening socket that the caller must close, or -1 with `error` filled
// in. `port` is output only: it is written on success and left alone on failure.
int listenOn(const std::string& address, int& port, std::string& error) {
  // sin_port stays 0 from the zero initialisation, so the kernel picks a free port at bind.
  // getsockname then overwrites `where` with the real address, from which the port is read back in
  // host byte order.
  sockaddr_in where{};
  where.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
    error = "not an IPv4 address: " + address;
    return -1;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  socklen_t length = sizeof where;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
    error = "cannot listen on " + address + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  port = ntohs(where.sin_port);
  return fd;
}

// Splits on runs of whitespace, so no word is ever empty and callers may look at the first
// character of a word without a length check.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The rest of the line after the first n words.
std::string restAfter(const std::string& line, std::size_t n) {
  // For "SET name A  B" and n = 2, `at` moves to 3, then to 8, the space after "name"; the text
  // then starts at 9 and comes back as "A  B", inner spaces kept. A line with n words or fewer
  // gives an empty string.
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    at = line.find_first_not_of(' ', at);
    at = at == std::string::npos ? line.size() : line.find(' ', at);
    if (at == std::string::npos) return {};
  }
  const std::size_t start = line.find_first_not_of(' ', at);
  return start == std::string::npos ? std::string() : line.substr(start);
}

// Takes a number only if it fills the whole text: "12" gives 12, while "12x" stops after two
// characters and is rejected. std::stoi throws on empty, non-numeric and out-of-range text, which
// ends as nullopt too.
std::optional<int> integer(const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

// Keeps references to the printer and the log, so both must outlive the server. The clock behind
// now() starts at 0 here.
Server::Server(Printer& printer, EventLog& log, std::filesystem::path workdir)
    : printer_(printer),
      log_(log),
      workdir_(std::move(workdir)),
      start_(std::chrono::steady_clock::now()) {
  ruleFired_.assign(printer_.scenario().rules.size(), false);
  // The listener runs inside whatever code is logging at the time, possibly halfway through a
  // request. It therefore just records what is to happen; runRules() and stopAfterSending() do the
  // work later from the loop.
  log_.setListener([this](const std::string& line) {
    if (stopAt_ && line.find(*stopAt_) != std::string::npos) {
      // One STOPAT stops the printer once; the pattern is dropped on its first match and has to be
      // set again for another stop.
      stopAt_.reset();
      stopPending_ = true;
    }
    const auto& rules = printer_.scenario().rules;
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if ((rules[i].once && ruleFired_[i]) || line.find(rules[i].when) == std::string::npos)
        continue;
      // Marked when the lines are queued, not when they run, so a second matching event before the
      // next runRules() does not queue a `once` rule twice.
      ruleFired_[i] = true;
      ruleLines_.insert(ruleLines_.end(), rules[i].then.begin(), rules[i].then.end());
    }
  });
}

// Runs the control lines of rules that fired, as if a control link sent
// them. A rule that fires itself again stops after a bounded number of lines.
void Server::runRules() {
  // A link with id 0 and no socket, never entered in links_. Replies to rule lines reach the log
  // and nobody else.
  Link scripted;
  for (int budget = 100; !ruleLines_.empty() && budget > 0; --budget) {
    // Copied and removed before it runs: control() may log an event that fires another rule and
    // appends to ruleLines_, which could invalidate a reference into the vector.
    const std::string line = ruleLines_.front();
    ruleLines_.erase(ruleLines_.begin());
    const std::string reply = control(scripted, line);
    log_.event(0, "rule", {{"line", line}, {"reply", reply}});
  }
  ruleLines_.clear();
}

Server::~Server() {
  // The listener captures `this` and the log outlives the server, so it has to be detached before
  // the members go away.
  log_.setListener(nullptr);
  for (auto& [id, link] : links_) close(link->fd);
  if (rawListener_ >= 0) close(rawListener_);
  if (svcListener_ >= 0) close(svcListener_);
}

// Milliseconds since construction on the steady clock, so changes to the system time do not shift
// status pacing or WAIT deadlines.
Millis Server::now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

// If the second socket fails, the first stays open until the destructor closes it.
Status Server::listen(const std::string& address) {
  std::string error;
  rawListener_ = listenOn(address, rawPort_, error);
  if (rawListener_ < 0) return Status::failure(error);
  svcListener_ = listenOn(address, svcPort_, error);
  if (svcListener_ < 0) return Status::failure(error);
  return {};
}

// Data links are those whose bytes are print data for the parser. Management links are not among
// them and are handled separately wherever both matter.
bool Server::isDataLink(const Link& link) const {
  return link.kind == Kind::Raw || link.kind == Kind::Usb || link.kind == Kind::Net ||
         link.kind == Kind::Pipe;
}

Server::Link* Server::findLink(int id) {
  const auto found = links_.find(id);
  return found == links_.end() ? nullptr : found->second.get();
}

// Takes one connection per call; further ones keep the listener readable for the next poll. A raw
// connection is a data link at once, while a service connection stays a Hello until its first line
// names its kind.
void Server::accept(int listener, bool raw) {
  const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Only the raw port refuses here. The service port still accepts while the printer is off,
  // because a control link is needed to switch it on again.
  if (raw && printer_.poweredOff()) {
    // A printer that is off refuses print connections.
    close(fd);
    log_.event(0, "link-refused", {{"why", "off"}});
    return;
  }
  auto link = std::make_unique<Link>();
  link->id = nextLinkId_++;
  link->fd = fd;
  link->kind = raw ? Kind::Raw : Kind::Hello;
  if (raw) {
    link->input.open(workdir_ / ("link-" + std::to_string(link->id) + ".in"), std::ios::binary);
    log_.event(link->id, "link-open", {{"kind", "raw"}});
  }
  links_[link->id] = std::move(link);
}

// Makes one recv of at most 64 KiB, so a busy link cannot hold up the others; poll reports the
// rest on the next pass. A result of 0 is the peer's orderly end, a real error counts as an abort.
void Server::readLink(Link& link) {
  char buffer[65536];
  const ssize_t got = recv(link.fd, buffer, sizeof buffer, 0);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    closeLink(link, got < 0);
    return;
  }
  std::string_view bytes(buffer, static_cast<std::size_t>(got));
  if (link.kind == Kind::Nmmp) {
    takeNmmpBytes(link, bytes);
    return;
  }
  if (isDataLink(link)) {
    takeData(link, bytes);
    return;
  }
  link.lineBuffer.append(bytes);
  while (!link.closing) {
    const std::size_t newline = link.lineBuffer.find('\n');
    if (newline == std::string::npos) break;
    std::string line = link.lineBuffer.substr(0, newline);
    link.lineBuffer.erase(0, newline + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (link.kind == Kind::Hello) {
      takeHello(link, line);
      // A client may send its hello and its first data in one go. What follows the newline was
      // read into lineBuffer and must be passed on now, since later reads of this link bypass that
      // buffer.
      if ((isDataLink(link) || link.kind == Kind::Nmmp) && !link.lineBuffer.empty()) {
        std::string rest = std::move(link.lineBuffer);
        link.lineBuffer.clear();
        if (link.kind == Kind::Nmmp)
          takeNmmpBytes(link, rest);
        else
          takeData(link, rest);
      }
      // After a CTL hello the loop goes on, so commands sent along with it run at once. In the
      // other cases the link has left line mode or been refused.
      if (link.kind != Kind::Ctl) break;
    } else {
      takeControl(link, line);
    }
  }
  if (link.lineBuffer.size() > kMaxLine) {
    log_.event(link.id, "bad", {{"why", "line too long"}});
    closeLink(link, true);
  }
}

// Records the bytes before parsing them and flushes, so the link's input file is up to date even
// if the process is then stopped.
void Server::takeData(Link& link, std::string_view bytes) {
  link.input.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  link.input.flush();
  link.parser.append(bytes);
  for (const auto& document : printer_.takeInput(link.id, link.parser, now()))
    pushAnswer(link, document);
}

// Wraps a document as an XRS field holding "<sequence>,<base64>". The sequence is shared by all
// links, so one link can see gaps: if 1 and 3 went to it, 2 went to another.
void Server::pushAnswer(Link& link, const std::string& document) {
  const std::string packet = simwire::encodeVstcPacket(
      {{"XRS", std::to_string(answerSequence_++) + "," + simwire::base64Encode(document)}});
  if (link.holdAnswers)
    link.heldAnswers.push_back(packet);
  else
    link.out += packet;
}

void Server::takeHello(Link& link, const std::string& line) {
  const auto w = words(line);
  log_.event(link.id, "hello", {{"line", line}});
  // Closing is deferred: the loop sends the queued answer first and then closes the socket.
  auto refuse = [&](const std::string& answer) {
    link.out += answer + "\n";
    link.closing = true;
  };
  // Tested before the power and hold checks, so a control link can always be opened, even to a
  // printer that is off or held.
  if (w.size() == 1 && w[0] == "CTL") {
    link.kind = Kind::Ctl;
    link.out += "OK " + std::to_string(link.id) + "\n";
    return;
  }
  if (w.empty() || (w[0] != "LINK" && w[0] != "NMMP")) return refuse("ERR unknown hello");
  if (printer_.poweredOff()) return refuse("OFF");
  if (w[0] == "NMMP") return takeNmmpHello(link, w);
  if (heldByAnotherHost_) return refuse("BUSY");
  if (w.size() < 3 || (w[1] != "usb" && w[1] != "net" && w[1] != "pipe"))
    return refuse("ERR usage: LINK usb|net|pipe <serial> <client> [held]");
  if (w[2] != printer_.scenario().serial) return refuse("ERR no printer " + w[2]);
  const Kind kind = w[1] == "usb" ? Kind::Usb : w[1] == "net" ? Kind::Net : Kind::Pipe;
  if (kind == Kind::Usb && printer_.scenario().exclusiveLinks) {
    // The new link is still a Hello here and cannot match itself. A USB link that is already
    // closing does not count, so a client can reconnect while the old link drains.
    for (const auto& [id, other] : links_)
      if (other->kind == Kind::Usb && !other->closing) return refuse("BUSY");
  }
  link.kind = kind;
  link.holdAnswers = w.size() >= 5 && w[4] == "held";
  link.input.open(workdir_ / ("link-" + std::to_string(link.id) + ".in"), std::ios::binary);
  link.out += "OK " + std::to_string(link.id) + "\n";
  log_.event(link.id, "link-open", {{"kind", w[1]}, {"client", w.size() > 3 ? w[3] : ""}});
}

void Server::takeControl(Link& link, const std::string& line) {
  const std::string reply = control(link, line);
  if (!reply.empty()) link.out += reply + "\n";
}

// Returns the reply without its final newline. An empty string means the answer comes later, from
// finishDeferred(); SYNC on a live link and WAIT do this.
std::string Server::control(Link& link, const std::string& line) {
  const auto w = words(line);
  if (w.empty()) return "ERR empty";
  const std::string& verb = w[0];
  const Millis t = now();
  // Brings the printer up to the present first, so a query does not report the state of the last
  // loop pass.
  printer_.tick(t);
  auto linkArgument = [&]() -> Link* {
    if (w.size() < 2) return nullptr;
    const auto id = integer(w[1]);
    return id ? findLink(*id) : nullptr;
  };
  if (verb == "DEVICEID") return "OK " + simwire::hexEncode(printer_.deviceIdText());
  if (verb == "STATE") return "OK " + simwire::hexEncode(printer_.statusPacket());
  if (verb == "BIDI") return "OK " + simwire::hexEncode(printer_.sessionRecord());
  if (verb == "SNMP" && w.size() >= 2) {
    std::vector<std::string> none;
    Link* from = w.size() >= 3 && integer(w[2]) ? findLink(*integer(w[2])) : nullptr;
    const auto value = printer_.snmpValue(w[1], from ? from->heldAnswers : none);
    log_.event(link.id, "sideband", {{"request", "snmp"}, {"oid", w[1]}});
    return value ? "OK " + simwire::hexEncode(*value) : "ERR no such object";
  }
  if (verb == "SOFTRESET") {
    Link* target = linkArgument();
    if (!target) return "ERR no such link";
    // The parser's leftover bytes and print-job flag go together with the printer's own reset;
    // otherwise the rest of a half-received job would be parsed as if it still belonged to it.
    target->parser.clear();
    target->parser.setInPrintJob(false);
    printer_.softReset(target->id, t);
    return "OK";
  }
  if (verb == "SYNC") {
    Link* target = linkArgument();
    log_.event(link.id, "sideband", {{"request", "sync"}, {"link", w.size() > 1 ? w[1] : ""}});
    if (!target) return "OK";  // nothing of that link is left to parse
    link.syncs.push_back(target->id);
    return {};
  }
  if (verb == "DOCINFO") {
    if (!linkArgument()) return "ERR no such link";
    log_.event(link.id, "sideband", {{"request", "docinfo"}, {"info", restAfter(line, 2)}});
    return "OK";
  }
  if (verb == "GET" && w.size() == 2) {
    const auto value = printer_.get(w[1]);
    return value ? "OK " + *value : "ERR no such path";
  }
  if (verb == "SET" && w.size() >= 3) {
    return printer_.set(w[1], restAfter(line, 2)) ? "OK" : "ERR cannot set " + w[1];
  }
  if (verb == "ERROR" && w.size() == 2 && (w[1][0] == '+' || w[1][0] == '-')) {
    const auto code = integer(w[1].substr(1));
    if (!code) return "ERR usage: ERROR +code|-code";
    printer_.setError(*code, w[1][0] == '+');
    log_.event(link.id, "error", {{"code", w[1]}});
    return "OK";
  }
  if (verb == "HOLD" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
    heldByAnotherHost_ = w[1] == "on";
    log_.event(link.id, "hold", {{"held", w[1]}});
    return "OK";
  }
  if (verb == "STOPAT" && w.size() >= 2) {
    stopAt_ = restAfter(line, 1);
    return "OK";
  }
  if (verb == "POWER" && w.size() == 2) {
    if (!printer_.setPower(w[1], t)) return "ERR usage: POWER on|off|sleep";
    return "OK";
  }
  if (verb == "NEXT" && (w.size() == 3 || w.size() == 4)) {
    const auto times = w.size() == 4 ? integer(w[3]) : std::optional<int>(1);
    if (!times || *times < 1) return "ERR usage: NEXT <op> <result> [n]";
    printer_.queueResult(w[1], w[2], *times);
    return "OK";
  }
  if (verb == "FAULT" && w.size() == 4 && w[1] == "nmmp") {
    const auto code = integer(w[2]);
    const auto times = integer(w[3]);
    if (!code || !times || *times < 0) return "ERR usage: FAULT nmmp <code> <n>";
    nmmpFault_ = {*code, *times};
    log_.event(link.id, "fault", {{"link", "nmmp"}, {"code", w[2]}, {"times", w[3]}});
    return "OK";
  }
  if (verb == "CANCEL") {
    // The job's owner may have disconnected already, in which case there is no parser to clear and
    // only the printer's job is cancelled.
    if (Link* owner = findLink(printer_.jobOwner())) {
      owner->parser.clear();
      owner->parser.setInPrintJob(false);
    }
    printer_.cancelJob(t, "CTL");
    return "OK";
  }
  if (verb == "MARK") {
    const auto& logged = log_.event(link.id, "mark", {{"text", restAfter(line, 1)}});
    (void)logged;
    // Sequence number of the mark event just logged. A later WAIT on this link searches from
    // there, so events logged between MARK and WAIT are not missed.
    link.mark = log_.nextSequence() - 1;
    return "OK " + std::to_string(link.mark);
  }
  if (verb == "LOG") {
    const auto from = w.size() >= 2 ? integer(w[1]) : std::optional<int>(1);
    if (!from || *from < 1) return "ERR usage: LOG <from>";
    std::string reply;
    const auto& lines = log_.lines();
    // Sequence numbers start at 1 and the vector at 0. "LOG 2" with three lines sends lines[1] and
    // lines[2], then OK with the next sequence number, from which the client can resume. A start
    // beyond the end sends just the OK.
    for (std::size_t seq = static_cast<std::size_t>(*from); seq <= lines.size(); ++seq)
      reply += "LOG " + lines[seq - 1] + "\n";
    return reply + "OK " + std::to_string(log_.nextSequence());
  }
  if (verb == "WAIT" && w.size() >= 3) {
    const auto seconds = integer(w[1]);
    if (!seconds || *seconds < 0) return "ERR usage: WAIT <seconds> <pattern>";
    // Holds one wait per link, so a second WAIT before the first is answered replaces it. Sent at
    // t = 2000, "WAIT 5 x" expires at 7000.
    link.wait = Wait{t + *seconds * 1000, link.mark, restAfter(line, 2)};
    return {};
  }
  if (verb == "QUIT") {
    quit_ = true;
    return "OK";
  }
  return "ERR unknown command: " + verb;
}

// Answers the control link's SYNC and WAIT once they are due.
void Server::finishDeferred(Link& link) {
  if (link.wait) {
    // The log is searched before the deadline is checked, so an event that arrived in time wins
    // even if this pass runs late. 0 means no match.
    const std::uint64_t seq = log_.find(link.wait->from, link.wait->pattern);
    if (seq != 0) {
      link.out += "OK " + std::to_string(seq) + "\n";
      link.wait.reset();
    } else if (now() >= link.wait->deadline) {
      link.out += "ERR timeout\n";
      link.wait.reset();
    }
  }
  std::erase_if(link.syncs, [&](int id) {
    const Link* target = findLink(id);
    int unread = 0;
    // Bytes are parsed in the same call that reads them, so an empty socket buffer means the
    // printer has seen everything received so far. A link that is gone or closing, or whose query
    // fails, counts as drained, so SYNC cannot hang on it.
    if (target && !target->closing && ioctl(target->fd, FIONREAD, &unread) == 0 && unread > 0)
      return false;
    link.out += "OK\n";
    return true;
  });
}

void Server::sendStatus(Millis t) {
  const std::uint64_t change = printer_.changeCount();
  const Millis period = printer_.scenario().statusPeriodMs;
  const bool deltas = printer_.scenario().deltaPackets;
  std::optional<simwire::VstcFields> fields;
  std::size_t sent = 0, bytes = 0;
  for (auto& [id, link] : links_) {
    if (link->closing ||
        !(link->kind == Kind::Usb || link->kind == Kind::Net || link->kind == Kind::Pipe))
      continue;
    // Sends when the printer's state changed or the period has passed. A new link's initial values
    // satisfy both, so it gets a packet on the first pass.
    if (link->statusChange == change && t - link->lastStatus < period) continue;
    // The link's change counter and time are left alone, so it is due again as soon as its buffer
    // has drained.
    if (link->out.size() > kMaxOutput) continue;  // a reader that stalls gets no more
    // Built once per pass, and only if some link is due; the other due links reuse it.
    if (!fields) fields = printer_.statusFields();
    // With deltas a link is told only the fields that changed since its last
    // packet (the first packet is full).
    simwire::VstcFields toSend;
    for (const auto& field : *fields) {
      // Compares whole fields, so a changed value counts as unknown and is sent. If nothing
      // changed when the period ends, a delta packet carries no fields.
      const bool known = std::find(link->lastFields.begin(), link->lastFields.end(), field) !=
                         link->lastFields.end();
      if (!deltas || link->firstPacket || !known) toSend.push_back(field);
    }
    if (link->firstPacket && !printer_.scenario().firstReadGarbage.empty())
      link->out += printer_.scenario().firstReadGarbage;
    link->firstPacket = false;
    const std::string packet = simwire::encodeVstcPacket(toSend);
    link->out += packet;
    link->lastFields = *fields;
    link->statusChange = change;
    link->lastStatus = t;
    ++sent;
    bytes += packet.size();
  }
  // Logs at most once a second. The numbers are those of this pass, not a sum since the last
  // entry.
  if (sent > 0 && t - lastStatusLog_ >= 1000) {
    log_.event(0, "status", {{"links", std::to_string(sent)}, {"bytes", std::to_string(bytes)}});
    lastStatusLog_ = t;
  }
}

// Does nothing on a link already closed, so the end is reported to the printer once. The map entry
// stays because callers are iterating links_ or holding a reference; dropClosed() erases it.
void Server::closeLink(Link& link, bool aborted) {
  if (link.fd < 0) return;
  if (isDataLink(link) || link.kind == Kind::Nmmp) {
    log_.event(link.id, aborted ? "link-abort" : "link-close");
    printer_.linkClosed(link.id, aborted, now());
  }
  shutdown(link.fd, SHUT_RDWR);
  close(link.fd);
  link.fd = -1;
  link.closing = true;
}

// Destroys Link objects, so it may run only where no Link pointer or reference is used afterwards.
void Server::dropClosed() {
  std::erase_if(links_, [](const auto& entry) { return entry.second->fd < 0; });
}

void Server::stopAfterSending() {
  stopPending_ = false;
  for (auto& [id, link] : links_) {
    while (link->fd >= 0 && !link->out.empty()) {
      const ssize_t sent = send(link->fd, link->out.data(), link->out.size(), MSG_NOSIGNAL);
      // The sockets do not block, so a full kernel buffer ends the attempt for this link. The
      // unsent rest stays queued and goes out after the process is continued.
      if (sent <= 0) break;
      link->out.erase(0, static_cast<std::size_t>(sent));
    }
  }
  log_.event(0, "stopped");
  // As a printer that hangs: the process stops until it is continued
  // (SIGCONT), its links left open.
  raise(SIGSTOP);
}

void Server::run(int stopFd) {
  while (!quit_) {
    const Millis t = now();
    printer_.tick(t);
    runRules();
    // A printer that was switched off (by a command or a control line) ends
    // its links once they have had what was already queued for them.
    if (printer_.poweredOff()) {
      // Control links are left open, so the printer can still be queried and switched back on.
      for (auto& [id, link] : links_)
        if (isDataLink(*link)) link->closing = true;
    }
    sendStatus(t);
    for (auto& [id, link] : links_) finishDeferred(*link);

    std::vector<pollfd> fds{
        {stopFd, POLLIN, 0}, {rawListener_, POLLIN, 0}, {svcListener_, POLLIN, 0}};
    std::vector<Link*> polled;
    for (auto& [id, link] : links_) {
      if (link->fd < 0) continue;
      // A closing link is no longer polled for input, only for room to send what is left.
      short events = link->closing ? 0 : POLLIN;
      if (!link->out.empty()) events |= POLLOUT;
      if (link->closing && link->out.empty()) {
        closeLink(*link, false);
        continue;
      }
      fds.push_back({link->fd, events, 0});
      // polled[i] belongs to fds[i + 3], after the three fixed entries. Both lists must be filled
      // together, or events would reach the wrong link.
      polled.push_back(link.get());
    }
    dropClosed();

    // Wake for the next status packet, the printer's next timer and any
    // control link that waits; never later than 100 ms (SYNC and WAIT).
    Millis wake = t + 100;
    if (const auto deadline = printer_.nextDeadline()) wake = std::min(wake, *deadline);
    if (!links_.empty()) wake = std::min<Millis>(wake, t + printer_.scenario().statusPeriodMs);
    // Work done since `t` shortens the wait. A deadline already past must become 0, as poll takes
    // a negative timeout as waiting without limit.
    const int timeout = static_cast<int>(std::max<Millis>(0, wake - now()));
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;

    if (fds[0].revents) break;
    // Links accepted here are not in `polled` and are first served on the next pass.
    if (fds[1].revents & POLLIN) accept(rawListener_, true);
    if (fds[2].revents & POLLIN) accept(svcListener_, false);
    for (std::size_t i = 0; i < polled.size(); ++i) {
      Link& link = *polled[i];
      const short revents = fds[i + 3].revents;
      if (link.fd < 0) continue;
      if (revents & POLLOUT) {
        // send may take only part of the buffer, and just that part is erased. MSG_NOSIGNAL turns
        // a vanished peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t sent = send(link.fd, link.out.data(), link.out.size(), MSG_NOSIGNAL);
        if (sent > 0)
          link.out.erase(0, static_cast<std::size_t>(sent));
        else if (sent < 0 && errno != EAGAIN && errno != EINTR)
          closeLink(link, true);
      }
      // The send above may have closed the link. Hang-ups and errors also go to readLink(), where
      // recv tells an orderly end from an abort.
      if (link.fd >= 0 && (revents & (POLLIN | POLLHUP | POLLERR))) readLink(link);
    }
    dropClosed();
    // Done last, so answers produced in this pass are already queued and go out before the process
    // stops.
    if (stopPending_) stopAfterSending();
  }
  for (auto& [id, link] : links_) closeLink(*link, false);
  links_.clear();
}

}  // namespace printersim
