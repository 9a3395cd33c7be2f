// The packet layer's errors. Received data causes only these, never an
// assertion; each ends the connection that brought the packet.
#pragma once

#include <string>
#include <utility>

#include "st/Blob.h"
#include "st/Exception.h"

namespace relayd {

class STComException : public STException {
 public:
  using STException::STException;
};

// Not enough bytes for a field, or a malformed frame. Keeps the packet bytes.
class STComPacketException : public STComException {
 public:
  STComPacketException(std::string message, STBlob packet)
      : STComException(std::move(message)), packet_(std::move(packet)) {}
  const STBlob& GetPacket() const { return packet_; }

 private:
  STBlob packet_;
};

// A field of another kind than expected, or a field whose value is malformed.
class STComDecodeException : public STComException {
 public:
  using STComException::STComException;
};

}  // namespace relayd
