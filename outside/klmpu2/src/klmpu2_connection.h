// The klmpu2 stand-in's connection handle: the simulated printer's
// management link, reached on its service port with "NMMP <path> <client>"
// and then spoken in frames (simwire/frames.h). The printer is found on the
// bus by its numeric address; the connection is made at the first I/O,
// since callers set address and path in either order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "simwire/frames.h"
#include "simwire/line_socket.h"

namespace klmpu2 {

// Statuses (see printerio/KLMPUProcs.h).
inline constexpr std::int32_t kNothingYet = 1;
inline constexpr std::int32_t kDone = -4;
inline constexpr std::int32_t kRefused = -7;  // no printer, refused, or off
inline constexpr std::int32_t kBusy = -10;
inline constexpr std::int32_t kNoPath = -43;  // the printer has no such service path
inline constexpr std::int32_t kParamErr = -50;
inline constexpr std::int32_t kBroken = -1;  // the printer's frames make no sense

// The frames received and not yet read: hands them out in the reads'
// buffer sizes. Pure, so that the fuzz target reaches it.
class FrameInbox {
 public:
  void feed(std::string_view bytes) {
    for (simwire::Frame& frame : reader_.feed(bytes)) frames_.push_back(std::move(frame));
  }
  bool broken() const { return reader_.broken(); }
  bool empty() const { return frames_.empty(); }
  // One read: the status, and the bytes and "more" flag of a data frame. A
  // frame larger than the capacity is handed out over several reads, all
  // but the last with "more" set.
  std::int32_t read(char* buffer, std::uint64_t* length, std::int32_t* more);

 private:
  simwire::FrameReader reader_;
  std::deque<simwire::Frame> frames_;
};

class Connection {
 public:
  std::int32_t setAddress(const char* address);
  std::int32_t setPath(const char* path);
  std::int32_t beginReading();
  std::int32_t write(const void* data, std::uint64_t length);
  std::int32_t read(void* buffer, std::uint64_t* length, std::int32_t* more);

 private:
  std::int32_t connect();
  // Waits at most 100 ms for bytes and adds them to the inbox; false at end
  // of file.
  bool receive();

  std::string address_, path_;
  simwire::LineSocket socket_;
  bool connected_ = false;
  bool ended_ = false;            // the printer closed the connection
  bool pollOutstanding_ = false;  // the data channel asked for what is queued
  FrameInbox inbox_;
};

}  // namespace klmpu2
