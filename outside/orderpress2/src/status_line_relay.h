// The filter's standard error through a pipe that a thread of the filter
// reads: each line goes on to the scheduler unchanged and in order, and is
// then handed to a listener. So the filter sees the status lines the printer
// manager writes (straight to standard error, from any of its threads) and
// can follow the queue's reasons and the printer's connection.
#pragma once

#include <functional>
#include <string_view>
#include <thread>

namespace orderpress2 {

class StatusLineRelay {
 public:
  // Called on the relay's thread for each line, without its line feed.
  using Listener = std::function<void(std::string_view line)>;

  // Puts the pipe in place of standard error. Without a pipe the lines go
  // to the scheduler as before, and the listener hears none.
  explicit StatusLineRelay(Listener listener);
  // finish().
  ~StatusLineRelay();
  StatusLineRelay(const StatusLineRelay&) = delete;
  StatusLineRelay& operator=(const StatusLineRelay&) = delete;

  // Puts standard error back and returns once every line written before was
  // passed on and heard.
  void finish();

 private:
  void relay(int from, int to);

  Listener listener_;
  int schedulerFd_ = -1;  // the standard error the scheduler gave
  std::thread thread_;
};

}  // namespace orderpress2
