// The owners of abstract datagram sockets, from the kernel (socket_owners.h).
#include "socket_owners.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/ipc/unix_socket.h"

namespace platform::ipc_detail {

namespace {

using Sockets = std::vector<AbstractSocket>;

// One socket of the dump: its name and owner, when it has both and the
// name is abstract.
std::optional<AbstractSocket> socketOf(const nlmsghdr& message) {
  // Relies on the caller having checked that the message is long enough for the fixed part, which
  // is read here with no further test.
  const auto* socket = static_cast<const unix_diag_msg*>(NLMSG_DATA(&message));
  if (socket->udiag_type != SOCK_DGRAM) return std::nullopt;
  std::optional<std::string> name;
  std::optional<uid_t> owner;
  // The bytes left for attributes after both headers, counted down by RTA_NEXT. With a netlink
  // header and fixed part of 32 bytes together, a message of 52 leaves 20.
  int left = static_cast<int>(message.nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof *socket));
  for (auto* attribute = reinterpret_cast<const rtattr*>(socket + 1); RTA_OK(attribute, left);
       attribute = RTA_NEXT(attribute, left)) {
    const auto* bytes = static_cast<const char*>(RTA_DATA(attribute));
    const std::size_t size = RTA_PAYLOAD(attribute);
    // An abstract name starts with a NUL byte and a file path does not. A payload of "\0abc" has
    // size 4 and gives "abc"; a lone NUL has size 1 and gives no name.
    if (attribute->rta_type == UNIX_DIAG_NAME && size > 1 && bytes[0] == '\0') {
      name = std::string(bytes + 1, size - 1);
    } else if (attribute->rta_type == UNIX_DIAG_UID && size >= sizeof(std::uint32_t)) {
      std::uint32_t uid = 0;
      std::memcpy(&uid, bytes, sizeof uid);
      owner = static_cast<uid_t>(uid);
    }
  }
  if (!name || !owner) return std::nullopt;
  return AbstractSocket{std::move(*name), *owner};
}

}  // namespace

Result<Sockets> abstractDatagramSocketsWithPrefix(std::string_view prefix) {
  // Reads errno when it is called, so it has to be called before anything else can change errno.
  const auto failed = [](const char* what) {
    return Result<Sockets>::failure(std::string("Cannot list the notification sockets (") + what +
                                    "): " + std::strerror(errno));
  };
  UniqueFd netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!netlink) return failed("socket");
  struct {
    nlmsghdr header;
    unix_diag_req request;
  } ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  ask.request.sdiag_family = AF_UNIX;
  // All states are asked for, and the request names no socket type, so socketOf drops what is not
  // a datagram socket.
  ask.request.udiag_states = ~0u;
  ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
  // nl_pid stays 0, which addresses the kernel.
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(netlink.get(), &ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) != static_cast<ssize_t>(sizeof ask))
    return failed("request");

  Sockets found;
  // Aligned because the headers are read in place.
  alignas(nlmsghdr) char buffer[32 * 1024];
  // A dump can span several datagrams: only NLMSG_DONE ends it with success, and an error drops
  // what was found so far.
  for (;;) {
    const ssize_t got = ::recv(netlink.get(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return failed("answer");
    int left = static_cast<int>(got);
    for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(message, left);
         message = NLMSG_NEXT(message, left)) {
      if (message->nlmsg_type == NLMSG_DONE) return found;
      if (message->nlmsg_type == NLMSG_ERROR) {
        const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(message));
        // The kernel sends the error negated: -13 becomes 13, which strerror can name.
        errno = -error->error;
        return failed("answer");
      }
      if (message->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) continue;
      if (auto socket = socketOf(*message); socket && socket->name.starts_with(prefix))
        found.push_back(std::move(*socket));
    }
  }
}

}  // namespace platform::ipc_detail
