// The filter's end of a CUPS pipeline for tests of the pipeline transport:
// a data pipe on descriptor 1, a back-channel pipe on 3 and a side-channel
// socket on 4, with the test holding the far ends. A thread answers
// side-channel requests, written in the CUPS side-channel message form (a
// command byte, a status byte, a big-endian 16-bit length, the data), as
// the test's handler says. Used inside a forked child only.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace printerio::test {

struct SideChannelMessage {
  int command = 0;
  int status = 0;
  std::string data;
};

class PipelineEnds {
 public:
  using Handler = std::function<std::optional<SideChannelMessage>(const SideChannelMessage&)>;

  explicit PipelineEnds(Handler handler) : handler_(std::move(handler)) {
    // Descriptors 3 and 4 are taken first, so no new end lands on them.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 3);
    ::dup2(null, 4);
    if (null > 4) ::close(null);
    int data[2], back[2], side[2];
    if (::pipe(data) != 0 || ::pipe(back) != 0 || ::socketpair(AF_LOCAL, SOCK_STREAM, 0, side) != 0)
      return;
    ::dup2(data[1], 1);
    ::dup2(back[0], 3);
    ::dup2(side[0], 4);
    for (int fd : {data[1], back[0], side[0]}) ::close(fd);
    dataRead_ = data[0];
    backWrite_ = back[1];
    sidePeer_ = side[1];
    peer_ = std::thread([this] { Serve(); });
  }
  ~PipelineEnds() {
    ::shutdown(sidePeer_, SHUT_RDWR);
    if (peer_.joinable()) peer_.join();
    for (int fd : {dataRead_, backWrite_, sidePeer_}) ::close(fd);
  }

  int dataRead() const { return dataRead_; }
  int backWrite() const { return backWrite_; }
  // Closes the test's end of the data pipe: later writes fail.
  void CloseDataRead() {
    ::close(dataRead_);
    dataRead_ = -1;
  }
  std::vector<SideChannelMessage> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Everything written to descriptor 1 so far (after closing it there).
  std::string DrainData() {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(dataRead_, buffer, sizeof buffer)) > 0) all.append(buffer, n);
    return all;
  }

 private:
  bool ReadExactly(char* to, std::size_t length) {
    while (length > 0) {
      const ssize_t n = ::read(sidePeer_, to, length);
      if (n <= 0) return false;
      to += n;
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }
  void Serve() {
    for (;;) {
      unsigned char header[4];
      if (!ReadExactly(reinterpret_cast<char*>(header), 4)) return;
      SideChannelMessage request{header[0], header[1],
                                 std::string((header[2] << 8) | header[3], '\0')};
      if (!ReadExactly(request.data.data(), request.data.size())) return;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      const std::optional<SideChannelMessage> answer = handler_(request);
      if (!answer) continue;
      std::string frame{static_cast<char>(answer->command), static_cast<char>(answer->status),
                        static_cast<char>(answer->data.size() >> 8),
                        static_cast<char>(answer->data.size() & 0xFF)};
      frame += answer->data;
      if (::write(sidePeer_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
        return;
    }
  }

  Handler handler_;
  int dataRead_ = -1, backWrite_ = -1, sidePeer_ = -1;
  std::thread peer_;
  std::mutex mutex_;
  std::vector<SideChannelMessage> requests_;
};

}  // namespace printerio::test
