// An X server of the test process's own: Xvfb on a free display, which
// Xvfb chooses and reports through -displayfd, stopped by its process ID.
//
// Xvfb is started by a fork of its own rather than spawnProcess: the child
// asks the kernel to end it with the test process (PR_SET_PDEATHSIG), so a
// test program that crashes leaves no server behind.
#pragma once

#include <string>

namespace suitetest {

class XvfbDisplay {
 public:
  // Starts Xvfb with one screen of the given size ("1280x1024x24") and
  // waits (bounded) until it reports its display; throws when it does not.
  explicit XvfbDisplay(const std::string& screen = "1280x1024x24");
  // Stops the server (SIGTERM to its process ID, then waits for it).
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":<n>", for DISPLAY

 private:
  int pid_ = -1;
  std::string name_;
};

}  // namespace suitetest
