// NFSocketHandle: one connected TCP socket, with blocking reads and writes
// whose failures (time-out, reset) are raised as NFException.
#pragma once

#include <sys/time.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "st/Blob.h"

namespace relayd {

// A socket time-out option's value.
timeval toTimeval(std::chrono::milliseconds duration);

class NFSocketHandle {
 public:
  // closeOnDealloc: the descriptor is closed with the handle (the daemon
  // always asks for that).
  NFSocketHandle(int fileDescriptor, bool closeOnDealloc);
  ~NFSocketHandle();
  NFSocketHandle(const NFSocketHandle&) = delete;
  NFSocketHandle& operator=(const NFSocketHandle&) = delete;

  // Exactly length bytes, fewer only at the end of the stream.
  STBlob readDataOfLength(std::uint32_t length);
  void writeData(const STBlob& data);
  int fileDescriptor() const { return fd_; }

  // Until cleared, reads fail at deadline as well as after receiveTimeout
  // of silence, whichever comes first; expired says what the deadline was
  // for, in the failure's text. A later call replaces the deadline.
  void setReadDeadline(std::chrono::steady_clock::time_point deadline,
                       std::chrono::milliseconds receiveTimeout, const char* expired);
  void clearReadDeadline();

 private:
  // Before each read: the socket's receive time-out shortened to what is
  // left of the deadline. Throws when nothing is left.
  void limitReadToDeadline();

  int fd_;
  bool closeOnDealloc_;
  std::optional<std::chrono::steady_clock::time_point> readDeadline_;
  std::chrono::milliseconds receiveTimeout_{0};
  const char* expired_ = "";
};

}  // namespace relayd
