// The daemon's platform exceptions: a name and a reason. Like the packet
// layer's own exceptions they stay on the connection thread that raised them.
#pragma once

#include <stdexcept>
#include <string>

#include "relayd/agent_protocol.h"

namespace relayd {

class NFException : public std::runtime_error {
 public:
  NFException(std::string name, const std::string& reason)
      : std::runtime_error(reason), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const char* reason() const { return what(); }

 private:
  std::string name_;
};

inline std::string CommFailureName() {
  return std::string(kVendorPrefix) + ".notify.exception.commfailure";
}
inline std::string ComFailureName() { return std::string(kVendorPrefix) + ".notify.comfailure"; }
inline std::string SocketFailureName() {
  return std::string(kVendorPrefix) + ".notify.exception.socket";
}

}  // namespace relayd
