// Frames of the management-protocol link, both ways: a four-byte big-endian
// payload length, one flag byte, then the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simwire {

enum FrameFlag : std::uint8_t {
  kFrameMore = 1,   // more pieces of this answer follow
  kFrameBusy = 2,   // the printer is busy; ask again
  kFramePoll = 4,   // a request for whatever is queued
  kFrameFault = 8,  // the payload is a status code (decimal text)
};

struct Frame {
  std::uint8_t flags = 0;
  std::string payload;
  bool operator==(const Frame&) const = default;
};

// Larger payloads are refused by the reader (the stream is then broken).
inline constexpr std::size_t kMaxFramePayload = 1 << 20;

std::string encodeFrame(const Frame& frame);

class FrameReader {
 public:
  // Appends bytes; returns the frames they complete. Once a length above
  // kMaxFramePayload was seen the reader is broken and returns nothing more.
  std::vector<Frame> feed(std::string_view bytes);
  bool broken() const { return broken_; }
  std::size_t pending() const { return held_.size(); }

 private:
  std::string held_;
  bool broken_ = false;
};

}  // namespace simwire
