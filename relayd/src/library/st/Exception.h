// Exceptions of the daemon's packet layer.
//
// They never leave the daemon: the connection thread catches them, logs their
// message and ends that one connection.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace relayd {

class STException : public std::exception {
 public:
  explicit STException(std::string message) : message_(std::move(message)) {}
  ~STException() override = default;

  // The message as 8-bit text.
  const char* GetMessage() const noexcept { return message_.c_str(); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace relayd
