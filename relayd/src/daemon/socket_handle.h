// NFSocketHandle: one connected TCP socket, with blocking reads and writes
// whose failures (time-out, reset) are raised as NFException.
#pragma once

#include <cstdint>

#include "st/Blob.h"

namespace relayd {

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

 private:
  int fd_;
  bool closeOnDealloc_;
};

}  // namespace relayd
