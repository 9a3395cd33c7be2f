// The queue's printer-state reasons as the filter's own "STATE:" lines
// change them, for the filter to store them where systems older than 10.6
// let the utility read them (stored_states.h).
//
// A line "STATE: +a,b" adds reasons, "STATE: -a,b" removes them,
// "STATE: a,b" replaces them all and "STATE: none" removes them all, as the
// scheduler reads the lines of a filter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orderpress2 {

class QueueReasons {
 public:
  // Starts from the reasons the queue has (as the scheduler lists them).
  explicit QueueReasons(std::vector<std::string> reasons = {}) : reasons_(std::move(reasons)) {}

  // Applies one line of the filter's standard error (without its line
  // feed); true when the reasons changed.
  bool apply(std::string_view line);

  // In the order they were added.
  const std::vector<std::string>& reasons() const { return reasons_; }

 private:
  std::vector<std::string> reasons_;
};

}  // namespace orderpress2
