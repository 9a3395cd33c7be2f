// The back channel's queue: writes never block, a filter that never reads
// costs at most a bounded backlog, and the filter reads whole packets only.
#include "back_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace simbackend {
namespace {

// A status packet: big-endian total length, then fields; the number goes
// into a field so that packets can be told apart.
std::string Packet(int number, std::size_t size) {
  std::string fields = "NUM:" + std::to_string(number) + ";";
  fields += "PAD:" + std::string(size > fields.size() + 7 ? size - fields.size() - 7 : 0, 'x') +
            ";";
  const std::size_t total = fields.size() + 2;
  return std::string{static_cast<char>(total >> 8), static_cast<char>(total & 0xff)} + fields;
}

// The packet numbers in a stream of whole packets; -1 marks a cut one.
std::vector<int> Numbers(const std::string& stream) {
  std::vector<int> numbers;
  for (std::size_t at = 0; at < stream.size();) {
    if (stream.size() - at < 2) return numbers.push_back(-1), numbers;
    const std::size_t total = (static_cast<unsigned char>(stream[at]) << 8) |
                              static_cast<unsigned char>(stream[at + 1]);
    if (total < 2 || stream.size() - at < total) return numbers.push_back(-1), numbers;
    numbers.push_back(std::stoi(stream.substr(at + 6)));  // after the length and "NUM:"
    at += total;
  }
  return numbers;
}

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) read = ends[0], write = ends[1];
  }
  ~Pipe() {
    for (int fd : {read, write})
      if (fd >= 0) close(fd);
  }
  std::string Drain() const {
    const int flags = fcntl(read, F_GETFL);
    fcntl(read, F_SETFL, flags | O_NONBLOCK);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(read, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
    fcntl(read, F_SETFL, flags);
    return all;
  }
};

TEST(BackChannelQueue, AFilterThatNeverReadsCostsABoundedBacklogOfWholePackets) {
  Pipe pipe;
  ASSERT_GE(pipe.read, 0);
  // The pipe holds 4 KiB; 2,000 packets of 300 to 2,999 bytes (about 3 MB)
  // are pushed while nobody reads. Every push returns (the test would hang
  // otherwise), and what waits beside the pipe stays within the bound.
  fcntl(pipe.write, F_SETPIPE_SZ, 4096);
  BackChannelQueue queue(pipe.write);
  const int count = 2000;
  for (int i = 0; i < count; ++i) {
    queue.push(Packet(i, 300 + static_cast<std::size_t>(i * 37) % 2700));
    ASSERT_LE(queue.waitingBytes(), BackChannelQueue::kMaxWaiting + 3000) << "after packet " << i;
  }
  EXPECT_GT(queue.droppedPackets(), 0u);

  // Now the filter reads: everything it gets is whole packets, in the order
  // they were pushed, and it ends with the newest.
  std::string stream = pipe.Drain();
  while (queue.waiting()) {
    ASSERT_TRUE(queue.flush());
    stream += pipe.Drain();
  }
  const std::vector<int> numbers = Numbers(stream);
  ASSERT_FALSE(numbers.empty());
  for (std::size_t i = 1; i < numbers.size(); ++i)
    ASSERT_LT(numbers[i - 1], numbers[i]) << "packet " << i << " (-1: a cut packet)";
  EXPECT_GE(numbers.front(), 0);
  EXPECT_EQ(numbers.back(), count - 1);
  EXPECT_EQ(numbers.size() + queue.droppedPackets(), static_cast<std::size_t>(count));
}

TEST(BackChannelQueue, AFilterThatHasGoneEndsTheRelayQuietly) {
  ::signal(SIGPIPE, SIG_IGN);  // as the backend does
  Pipe pipe;
  BackChannelQueue queue(pipe.write);
  close(pipe.read);
  pipe.read = -1;
  queue.push(Packet(1, 100));
  EXPECT_FALSE(queue.flush());
  EXPECT_FALSE(queue.waiting());
  queue.push(Packet(2, 100));
  EXPECT_FALSE(queue.waiting()) << "nothing is kept for a filter that has gone";
}

}  // namespace
}  // namespace simbackend
