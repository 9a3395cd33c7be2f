// A client connection to a simulated printer's port: connect with a time
// limit, send bytes, read lines and bytes with a time limit. Closed when the
// object goes away.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace simwire {

class LineSocket {
 public:
  LineSocket() = default;
  explicit LineSocket(int fd) : fd_(fd) {}
  ~LineSocket();
  LineSocket(LineSocket&& other) noexcept;
  LineSocket& operator=(LineSocket&& other) noexcept;
  LineSocket(const LineSocket&) = delete;
  LineSocket& operator=(const LineSocket&) = delete;

  static platform::Result<LineSocket> connect(const std::string& address, int port,
                                              std::chrono::milliseconds limit);

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void close();

  platform::Status sendAll(std::string_view bytes);
  // One line without its "\n". Fails on end of file before a newline, on an
  // error and when the time limit passes; a line longer than 1 MB fails too.
  platform::Result<std::string> readLine(std::chrono::milliseconds limit);
  // Whatever arrives within the limit (at least one byte); empty on end of
  // file; a failure when nothing came in time.
  platform::Result<std::string> readSome(std::chrono::milliseconds limit);
  // Bytes read past the last line, handed out before new reads.
  std::string takeBuffered();

 private:
  int fd_ = -1;
  std::string buffered_;
};

}  // namespace simwire
