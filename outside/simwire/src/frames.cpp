/*
 * Writes frames as bytes and cuts a byte stream back into frames, holding an unfinished frame
 * between calls to feed.
 */
#include "simwire/frames.h"

namespace simwire {

std::string encodeFrame(const Frame& frame) {
  const std::uint32_t length = static_cast<std::uint32_t>(frame.payload.size());
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xff);
  bytes += static_cast<char>(frame.flags);
  bytes += frame.payload;
  return bytes;
}

std::vector<Frame> FrameReader::feed(std::string_view bytes) {
  std::vector<Frame> frames;
  if (broken_) return frames;
  held_.append(bytes);
  std::size_t at = 0;
  // Five bytes are the header: the length and the flags. A frame with an empty payload is complete
  // with them alone.
  while (held_.size() - at >= 5) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(held_[at + i]);
    if (length > kMaxFramePayload) {
      broken_ = true;
      held_.clear();
      // Frames completed earlier in the same call are still handed out.
      return frames;
    }
    if (held_.size() - at < 5 + length) break;
    frames.push_back({static_cast<std::uint8_t>(held_[at + 4]), held_.substr(at + 5, length)});
    at += 5 + length;
  }
  // Finished frames are dropped in one go; the start of the next one stays.
  held_.erase(0, at);
  return frames;
}

}  // namespace simwire
