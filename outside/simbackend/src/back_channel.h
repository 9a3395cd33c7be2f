// Status packets on their way to the filter through the CUPS back channel.
//
// Writes never block: a filter that does not read the back channel (a
// raster filter never does) must hold up neither the print data nor the end
// of the backend. What the pipe does not take waits here, up to a bound;
// beyond it the oldest packets not yet begun are dropped whole. The printer
// sends full snapshots, so the newest packet tells its state. A packet once
// begun is always finished, so the filter never reads a cut one.
//
// The process ignores SIGPIPE (as the backend does): a filter that has gone
// shows as a failed flush.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace simbackend {

class BackChannelQueue {
 public:
  // Bytes that may wait beside the pipe's own buffer.
  static constexpr std::size_t kMaxWaiting = 64 * 1024;

  // fd: the back channel, made non-blocking here.
  explicit BackChannelQueue(int fd);

  // Queues one whole packet and writes what the pipe takes now.
  void push(std::string packet);
  // Writes what the pipe takes now. False once the filter's end has gone;
  // nothing is kept or written after that.
  bool flush();
  // Whether packets wait for room in the pipe.
  bool waiting() const { return !packets_.empty(); }
  std::size_t waitingBytes() const { return bytes_; }
  std::size_t droppedPackets() const { return dropped_; }

 private:
  int fd_;
  std::deque<std::string> packets_;
  std::size_t written_ = 0;  // bytes of the front packet already in the pipe
  std::size_t bytes_ = 0;    // bytes still to write, over all packets
  std::size_t dropped_ = 0;
  bool gone_ = false;
};

}  // namespace simbackend
