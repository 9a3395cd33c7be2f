#include "daemon/socket_handle.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "daemon/exception.h"

namespace relayd {

NFSocketHandle::NFSocketHandle(int fileDescriptor, bool closeOnDealloc)
    : fd_(fileDescriptor), closeOnDealloc_(closeOnDealloc) {}

NFSocketHandle::~NFSocketHandle() {
  if (closeOnDealloc_ && fd_ >= 0) ::close(fd_);
}

STBlob NFSocketHandle::readDataOfLength(std::uint32_t length) {
  STBlob data;
  std::uint8_t* bytes = data.GetWritableData(length);
  std::uint32_t got = 0;
  while (got < length) {
    const ssize_t n = ::recv(fd_, bytes + got, length - got, 0);
    if (n == 0) break;  // the peer closed
    if (n < 0) {
      if (errno == EINTR) continue;
      const char* why =
          (errno == EAGAIN || errno == EWOULDBLOCK) ? "Receive timed out" : std::strerror(errno);
      throw NFException(SocketFailureName(),
                        std::string("Cannot read from the connection: ") + why);
    }
    got += static_cast<std::uint32_t>(n);
  }
  data.SetSize(got);
  return data;
}

void NFSocketHandle::writeData(const STBlob& data) {
  const std::uint8_t* bytes = data.GetData();
  std::size_t left = data.GetSize();
  while (left > 0) {
    const ssize_t n = ::send(fd_, bytes, left, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      const char* why =
          (errno == EAGAIN || errno == EWOULDBLOCK) ? "Send timed out" : std::strerror(errno);
      throw NFException(SocketFailureName(), std::string("Cannot write to the connection: ") + why);
    }
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace relayd
