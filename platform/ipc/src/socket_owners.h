// The datagram sockets bound to abstract Unix names, with the user who owns
// each, as the kernel tells them (sock_diag, NETLINK_SOCK_DIAG): the owner
// is the user that made the socket, which nobody can fake by the name they
// bind.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform::ipc_detail {

struct AbstractSocket {
  std::string name;  // without the leading NUL byte
  uid_t owner = 0;
};

// Every datagram socket whose abstract name begins with prefix. A socket
// whose owner the kernel does not report is left out.
Result<std::vector<AbstractSocket>> abstractDatagramSocketsWithPrefix(std::string_view prefix);

}  // namespace platform::ipc_detail
