/*
 * Chooses a loopback TCP port for a scheduler and checks afterwards who holds it, working from
 * Linux's /proc. The choice and the ownership check share one lookup, which turns a port into the
 * inodes of its listening sockets: no inode means the port is free, and an inode among a process's
 * descriptors means that process has it. Nothing is reserved, so a port picked here can be taken
 * before the caller binds it, and the caller has to check ownership after starting its server.
 */
#include "loopback_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace suitetest {
namespace {

constexpr int kLowestPort = 10000;  // below: ports of well-known services
constexpr int kCupsPort = 631;

// The socket inodes listening on a TCP port of 127.0.0.1 or any address.
std::set<unsigned long> listeningInodes(int port) {
  std::set<unsigned long> inodes;
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // header
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
    unsigned long inode = 0;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
        timeout >> inode;
    if (!fields || state != "0A") continue;  // 0A: LISTEN
    const auto colon = local.find(':');
    if (colon == std::string::npos) continue;
    const std::string address = local.substr(0, colon);
    if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    if (address == "0100007F" || address == "00000000") inodes.insert(inode);
  }
  return inodes;
}

// The kernel's ephemeral range, or Linux's default when it cannot be read.
std::pair<int, int> ephemeralRange() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int low = 32768, high = 60999;
  // If the file did not open, both reads leave the defaults untouched.
  range >> low >> high;
  return {low, high};
}

}  // namespace

int pickLoopbackPort() {
  const auto [low, high] = ephemeralRange();
  // The larger stretch outside the range, above the well-known services.
  int first = kLowestPort, last = low - 1;
  // With the default range 32768-60999 the lower stretch, 10000-32767, beats the 4536 ports above.
  // If the range starts below 10000, last - first is negative and the upper stretch is taken.
  if (65535 - high > last - first) {
    first = std::max(high + 1, kLowestPort);
    last = 65535;
  }
  // A range of 1024-65535 leaves first at 65536 and last at 65535, so there is nothing to draw
  // from.
  if (last < first) return 0;
  std::random_device seed;
  std::mt19937 generator(seed());
  std::uniform_int_distribution<int> pick(first, last);
  for (int tries = 0; tries < 100; ++tries) {
    const int port = pick(generator);
    if (port != kCupsPort && listeningInodes(port).empty()) return port;
  }
  return 0;
}

bool processListensOn(pid_t pid, int port) {
  const auto inodes = listeningInodes(port);
  if (inodes.empty()) return false;
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  // A process that is gone or unreadable yields an empty iteration, hence false.
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    unsigned long inode = 0;
    if (std::sscanf(target.c_str(), "socket:[%lu]", &inode) == 1 && inodes.contains(inode))
      return true;
  }
  return false;
}

bool loopbackPortAccepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // The kernel completes the handshake for a listening socket, so this succeeds even before the
  // server calls accept.
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace suitetest
