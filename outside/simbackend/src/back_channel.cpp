/*
 * Holds packets in front of a non-blocking descriptor, with push trimming the backlog and flush
 * writing from the front. The byte count covers only what is still unwritten, so both must adjust
 * it. Once gone_ is set, push ignores its packet and flush empties the queue.
 */
#include "back_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace simbackend {

BackChannelQueue::BackChannelQueue(int fd) : fd_(fd) {
  const int flags = fcntl(fd_, F_GETFL);
  // A descriptor of -1 fails here too, so a job without a back channel starts out gone.
  if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) gone_ = true;
}

void BackChannelQueue::push(std::string packet) {
  if (gone_ || packet.empty()) return;
  bytes_ += packet.size();
  packets_.push_back(std::move(packet));
  // Old packets go, oldest first; a begun one and the newest stay.
  while (bytes_ > kMaxWaiting) {
    // With written_ above 0, index 0 is partly in the pipe and index 1 is the first that may go.
    const std::size_t oldest = written_ > 0 ? 1 : 0;
    if (oldest + 1 >= packets_.size()) break;
    bytes_ -= packets_[oldest].size();
    packets_.erase(packets_.begin() + static_cast<std::ptrdiff_t>(oldest));
    ++dropped_;
  }
  flush();
}

bool BackChannelQueue::flush() {
  while (!gone_ && !packets_.empty()) {
    const std::string& front = packets_.front();
    const ssize_t n = write(fd_, front.data() + written_, front.size() - written_);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full pipe counts as success; written_ marks where the next flush resumes.
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      gone_ = true;
      break;
    }
    written_ += static_cast<std::size_t>(n);
    bytes_ -= static_cast<std::size_t>(n);
    if (written_ == front.size()) {
      packets_.pop_front();
      written_ = 0;
    }
  }
  if (gone_) {
    packets_.clear();
    written_ = bytes_ = 0;
  }
  return !gone_;
}

}  // namespace simbackend
