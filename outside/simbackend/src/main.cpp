// The CUPS backend that reaches a simulated printer. One program, installed
// under the schemes "usb", "kelvovqnetwork" and "ipp" in a private
// scheduler's backend folder.
//
// Without arguments it lists the printers on the bus (device discovery).
// With the usual six or seven it finds the printer of the device URI on the
// bus (usb URIs by their serial number, the others by host address), opens a
// link to it, relays the job's bytes, passes what the printer sends back to
// the back channel (whole status packets) and answers side-channel requests
// through the printer's control channel. End of the job's data ends the link
// once the filter has let go of the side channel, in order: it is closed
// after the printer has read everything and closed its side. SIGTERM aborts it.
// Exit status 0, or 1 when the printer could not be reached for 5 seconds.
//
// Nothing blocks the relay: print data, status and the side channel move as
// each is ready, so a filter that never reads the back channel stalls no
// print data (its status waits in a bounded queue, back_channel.h), and
// SIGTERM is acted on at once, also while a control request is waiting.
#include <cups/backend.h>
#include <cups/cups.h>
#include <cups/sidechannel.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "back_channel.h"
#include "sideband.h"
#include "simwire/bus.h"
#include "simwire/line_socket.h"
#include "simwire/vstc.h"

namespace {
using namespace std::chrono_literals;
using simbackend::BackendScheme;

constexpr auto kReachLimit = 5s;
constexpr auto kRetryInterval = 100ms;
constexpr auto kControlLimit = 10s;
// The printer takes as long as its input needs to drain; this bounds it.
constexpr auto kDrainLimit = 120s;
constexpr int kSideChannelFd = CUPS_SC_FD;
constexpr int kBackChannelFd = CUPS_BC_FD;
constexpr std::size_t kInputChunk = 65536;

int stopPipe[2] = {-1, -1};

void onTerminate(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
}

bool stopRequested() {
  pollfd stop{stopPipe[0], POLLIN, 0};
  return poll(&stop, 1, 0) > 0;
}

// One reply line from the control channel within the limit; nothing when
// SIGTERM came first.
std::optional<std::string> readReply(simwire::LineSocket& control,
                                     std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (auto line = control.readLine(0ms)) return *line;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return std::nullopt;
    pollfd fds[2] = {{stopPipe[0], POLLIN, 0}, {control.fd(), POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return std::nullopt;
    if (fds[0].revents) return std::nullopt;
    char next;
    if (fds[1].revents && recv(control.fd(), &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
      return std::nullopt;  // the printer closed the channel
  }
}

struct Target {
  std::string scheme;
  std::string host;
  std::string serial;
};

std::optional<Target> parseDeviceUri(const char* uri) {
  char scheme[64], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host,
                      sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return std::nullopt;
  Target target{scheme, host, {}};
  const std::string query = resource;
  if (const std::size_t at = query.find("serial="); at != std::string::npos) {
    target.serial = query.substr(at + 7);
    target.serial = target.serial.substr(0, target.serial.find_first_of("&/"));
  }
  return target;
}

std::optional<simwire::BusEntry> findPrinter(const Target& target) {
  const auto bus = simwire::busFolder();
  if (!target.serial.empty()) return simwire::findBySerial(bus, target.serial);
  return simwire::findByAddress(bus, target.host);
}

void listPrinters(const std::string& scheme) {
  for (const auto& entry : simwire::readBus(simwire::busFolder())) {
    if (scheme == "usb") {
      std::printf(
          "direct usb://Kelvo/Model%%20%s?serial=%s \"Kelvo model %s\" \"Kelvo model %s "
          "(simulated, %s)\" \"\" \"\"\n",
          entry.model.c_str(), entry.serial.c_str(), entry.model.c_str(), entry.model.c_str(),
          entry.serial.c_str());
    } else if (scheme == "kelvovqnetwork") {
      std::printf(
          "network kelvovqnetwork://%s/ \"Kelvo model %s\" \"Kelvo model %s (simulated, %s)\" \"\" "
          "\"\"\n",
          entry.address.c_str(), entry.model.c_str(), entry.model.c_str(), entry.serial.c_str());
    }
  }
}

// Opens a connection to the service port and says hello; the reply line.
std::optional<simwire::LineSocket> hello(const simwire::BusEntry& printer, const std::string& line,
                                         std::string& reply) {
  auto socket = simwire::LineSocket::connect(printer.address, printer.svc, kControlLimit);
  if (!socket || !socket->sendAll(line + "\n")) return std::nullopt;
  auto answer = socket->readLine(kControlLimit);
  if (!answer) return std::nullopt;
  reply = *answer;
  return std::move(*socket);
}

// The orderly end of a link: the printer is told that no more bytes come
// (a half close) and the link stays open, its bytes still relayed, until the
// printer has read everything and closed its side. Closing at once would be
// a reset whenever a status packet was still unread here: the kernel then
// drops the print data it has not sent yet. False when SIGTERM came first or
// the printer did not close within the drain limit.
bool endInOrder(simwire::LineSocket& link, const std::function<void(const std::string&)>& relay,
                simbackend::BackChannelQueue& backChannel) {
  if (shutdown(link.fd(), SHUT_WR) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    pollfd fds[3] = {{stopPipe[0], POLLIN, 0},
                     {link.fd(), POLLIN, 0},
                     {backChannel.waiting() ? kBackChannelFd : -1, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[0].revents) return false;
    if (fds[2].revents) backChannel.flush();
    if (!fds[1].revents) continue;
    auto bytes = link.readSome(0ms);
    if (!bytes) return false;
    if (bytes->empty()) return true;
    relay(*bytes);
  }
}

// The link that carries the job and the control channel beside it.
struct Connection {
  simwire::LineSocket link;
  simwire::LineSocket control;
  int linkNumber = 0;
};

// Finds the printer and opens the link and the control channel; a printer
// that is not there yet, busy or off gets until the limit. Nothing when it
// could not be reached (the error is logged).
std::optional<Connection> connectToPrinter(const Target& target, BackendScheme scheme) {
  const auto deadline = std::chrono::steady_clock::now() + kReachLimit;
  std::optional<simwire::LineSocket> link, control;
  int linkNumber = 0;
  std::string why = "not on the bus";
  std::fprintf(stderr, "STATE: +connecting-to-device\n");
  while (std::chrono::steady_clock::now() < deadline) {
    if (const auto printer = findPrinter(target)) {
      std::string reply;
      const std::string client = "backend-" + std::to_string(getpid());
      link = hello(*printer,
                   "LINK pipe " + printer->serial + " " + client +
                       (scheme == BackendScheme::Ipp ? " held" : ""),
                   reply);
      if (link && reply.starts_with("OK ")) {
        linkNumber = std::atoi(reply.c_str() + 3);
        control = hello(*printer, "CTL", reply);
        if (control && reply.starts_with("OK")) break;
      }
      why = link ? reply : "no answer";
      link.reset();
      control.reset();
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
  if (!link || !control) {
    std::fprintf(stderr, "ERROR: The simulated printer is not reachable (%s)\n", why.c_str());
    return std::nullopt;
  }
  return Connection{std::move(*link), std::move(*control), linkNumber};
}

// Relays the job until its data and the side channel have ended: print data
// to the link, the printer's bytes to the back channel, side-channel
// requests through the control channel. True when SIGTERM aborted it.
bool relayJob(simwire::LineSocket& link, int input,
              const std::function<void(const std::string&)>& relayToBackChannel,
              simbackend::BackChannelQueue& backChannel, BackendScheme scheme, int linkNumber,
              const simbackend::ControlChannel& ask) {
  // Print data read from the job and not yet taken by the link. The job is
  // read, and side-channel requests answered, only once the link took all
  // of it: a drain then covers every byte read before it.
  std::string printData;
  bool inputOpen = true;
  bool sideChannelOpen = fcntl(kSideChannelFd, F_GETFD) >= 0;
  while (inputOpen || sideChannelOpen || !printData.empty()) {
    const bool idle = printData.empty();
    pollfd fds[5] = {{stopPipe[0], POLLIN, 0},
                     {link.fd(), static_cast<short>(POLLIN | (idle ? 0 : POLLOUT)), 0},
                     {inputOpen && idle ? input : -1, POLLIN, 0},
                     {sideChannelOpen && idle ? kSideChannelFd : -1, POLLIN, 0},
                     {backChannel.waiting() ? kBackChannelFd : -1, POLLOUT, 0}};
    if (poll(fds, 5, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) return true;
    if (fds[4].revents) backChannel.flush();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      auto bytes = link.readSome(0ms);
      if (!bytes || bytes->empty()) {
        std::fprintf(stderr, "ERROR: The printer closed the connection\n");
        break;
      }
      relayToBackChannel(*bytes);
    }
    if (!printData.empty() && (fds[1].revents & POLLOUT)) {
      const ssize_t sent =
          send(link.fd(), printData.data(), printData.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent > 0) {
        printData.erase(0, static_cast<std::size_t>(sent));
      } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        std::fprintf(stderr, "ERROR: Unable to send print data\n");
        break;
      }
    }
    if (fds[2].revents) {
      printData.resize(kInputChunk);
      const ssize_t got = read(input, printData.data(), printData.size());
      printData.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) inputOpen = false;
      if (!printData.empty()) continue;  // the link takes it before anything else is read
    }
    if (fds[3].revents) {
      cups_sc_command_t command;
      cups_sc_status_t status;
      char data[2048];
      int length = sizeof data;
      if (cupsSideChannelRead(&command, &status, data, &length, 1.0) != 0) {
        sideChannelOpen = false;
        continue;
      }
      const auto reply = simbackend::answerSideband(
          command, std::string_view(data, static_cast<std::size_t>(std::max(length, 0))), scheme,
          linkNumber, ask);
      cupsSideChannelWrite(command, reply.status, reply.data.data(),
                           static_cast<int>(reply.data.size()), 1.0);
      if (stopRequested()) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The backend is run under the name of the scheme it is installed as.
  const std::string name = std::filesystem::path(argv[0]).filename().string();
  if (argc == 1) {
    listPrinters(name);
    return CUPS_BACKEND_OK;
  }
  // cupsd runs a backend with no argument (to list devices) or with five or
  // six, so a lone --help can only come from a person.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: %s job-id user title copies options [file]\n"
        "       %s              (lists the simulated printers)\n"
        "The simulated printers' CUPS backend: sends a job to the simulated printer\n"
        "its device URI names, over the bus folder KELVO_SIM_BUS names.\n",
        name.c_str(), name.c_str());
    return CUPS_BACKEND_OK;
  }
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "usage: %s job-id user title copies options [file]\n", name.c_str());
    return CUPS_BACKEND_FAILED;
  }
  const char* uri = std::getenv("DEVICE_URI");
  if (!uri || !*uri) uri = argv[0];
  const auto target = parseDeviceUri(uri);
  if (!target) {
    std::fprintf(stderr, "ERROR: Bad device URI\n");
    return CUPS_BACKEND_FAILED;
  }
  const BackendScheme scheme = simbackend::schemeFromName(target->scheme);

  int input = STDIN_FILENO;
  if (argc == 7 && (input = open(argv[6], O_RDONLY | O_CLOEXEC)) < 0) {
    std::fprintf(stderr, "ERROR: Unable to open print file: %s\n", std::strerror(errno));
    return CUPS_BACKEND_FAILED;
  }
  if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return CUPS_BACKEND_FAILED;
  signal(SIGPIPE, SIG_IGN);
  struct sigaction terminate {};
  terminate.sa_handler = onTerminate;
  sigaction(SIGTERM, &terminate, nullptr);

  auto connection = connectToPrinter(*target, scheme);
  if (!connection) return CUPS_BACKEND_FAILED;
  std::fprintf(stderr, "STATE: -connecting-to-device\nINFO: Connected to the printer\n");

  const simbackend::ControlChannel ask =
      [&](const std::string& line) -> std::optional<std::string> {
    const auto limit = line.starts_with("SYNC") ? kDrainLimit : kControlLimit;
    if (!connection->control.sendAll(line + "\n")) return std::nullopt;
    auto reply = readReply(connection->control,
                           std::chrono::duration_cast<std::chrono::milliseconds>(limit));
    if (!reply || !reply->starts_with("OK")) return std::nullopt;
    return reply->size() > 3 ? reply->substr(3) : std::string();
  };

  // The back channel: descriptor 3 when the filter gave us one.
  simbackend::BackChannelQueue backChannel(
      fcntl(kBackChannelFd, F_GETFD) >= 0 && scheme != BackendScheme::Ipp ? kBackChannelFd : -1);
  simwire::VstcStreamReader packets;
  auto relayToBackChannel = [&](const std::string& bytes) {
    if (scheme == BackendScheme::Ipp) return;  // its filter reads status through SNMP
    for (const auto& body : packets.feed(bytes)) {
      const std::size_t total = body.size() + 2;
      backChannel.push(std::string{static_cast<char>(total >> 8), static_cast<char>(total & 0xff)} +
                       body);
    }
  };
  relayToBackChannel(connection->link.takeBuffered());

  bool aborted = relayJob(connection->link, input, relayToBackChannel, backChannel, scheme,
                          connection->linkNumber, ask);
  if (!aborted) aborted = !endInOrder(connection->link, relayToBackChannel, backChannel);
  if (aborted) {
    // A reset instead of an orderly close: the printer sees an aborted link.
    linger reset{1, 0};
    setsockopt(connection->link.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  connection->link.close();
  return CUPS_BACKEND_OK;
}
