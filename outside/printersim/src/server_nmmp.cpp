// The simulator's management-protocol connections: the hello
// ("NMMP <path> <client>"), then frames both ways (nmmp_session.h).
#include "server.h"

namespace printersim {

// What a management-protocol connection asks of the printer.
class Server::NmmpHost : public NmmpSession::Host {
 public:
  NmmpHost(Server& server, Link& link) : server_(server), link_(link) {}

  std::string deviceID() override { return server_.printer_.deviceIdText(); }

  // A parser made for this one call keeps the request's document apart from bytes still waiting in
  // link_.parser, and the answers go straight back to the session instead of through the queue.
  std::vector<std::string> runRequest(const std::string& document) override {
    InputParser parser;
    parser.append(document);
    return server_.printer_.takeInput(link_.id, parser, server_.now());
  }

  void feedData(std::string_view bytes) override {
    link_.input.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    link_.input.flush();
    link_.parser.append(bytes);
    // Answers to print data wait on the server, not on the link, so whichever management
    // connection next takes the queue gets them.
    for (auto& answer : server_.printer_.takeInput(link_.id, link_.parser, server_.now()))
      server_.nmmpAnswers_.push_back(std::move(answer));
  }

  std::vector<std::string> takeQueuedAnswers() override {
    return std::exchange(server_.nmmpAnswers_, {});
  }

 private:
  Server& server_;
  Link& link_;
};

void Server::takeNmmpHello(Link& link, const std::vector<std::string>& words) {
  auto refuse = [&](const std::string& answer) {
    link.out += answer + "\n";
    link.closing = true;
  };
  if (words.size() < 2) return refuse("ERR usage: NMMP <path> <client>");
  const auto channel = NmmpSession::channelOfPath(words[1]);
  if (!channel) return refuse("NOPATH");
  // Checked after the path, so a NOPATH hello uses up no fault; with left at 2, the next two
  // hellos with a known path are refused.
  if (nmmpFault_.left > 0) {
    --nmmpFault_.left;
    log_.event(link.id, "fault", {{"link", "nmmp"}, {"code", std::to_string(nmmpFault_.code)}});
    return refuse("FAULT " + std::to_string(nmmpFault_.code));
  }
  // One print-data channel at a time.
  if (*channel == NmmpSession::Channel::Data) {
    // A data link that is already closing doesn't count, so a new one may open while the old one
    // still drains.
    for (const auto& [id, other] : links_)
      if (other->kind == Kind::Nmmp && other->nmmpData && !other->closing) return refuse("BUSY");
  }
  link.kind = Kind::Nmmp;
  link.nmmpData = *channel == NmmpSession::Channel::Data;
  // The host must exist before the session, which is built on a reference to it.
  link.nmmpHost = std::make_unique<NmmpHost>(*this, link);
  link.nmmp =
      std::make_unique<NmmpSession>(*channel, *link.nmmpHost, printer_.scenario().deviceIDPieces);
  if (*channel == NmmpSession::Channel::Data)
    link.input.open(workdir_ / ("link-" + std::to_string(link.id) + ".in"), std::ios::binary);
  link.out += "OK\n";
  log_.event(link.id, "link-open",
             {{"kind", "nmmp"}, {"path", words[1]}, {"client", words.size() > 2 ? words[2] : ""}});
}

void Server::takeNmmpBytes(Link& link, std::string_view bytes) {
  if (!link.nmmp) return;
  // The last answer is put in link.out before closing is set, so a finished session still has its
  // reply queued.
  link.out += link.nmmp->take(bytes);
  if (link.nmmp->finished()) link.closing = true;
}

}  // namespace printersim
