// Lines the printer manager writes for the print system when it runs in the
// command filter ("STATE:", "ERROR:"), on standard error.
#pragma once

#include <unistd.h>

#include <string>

namespace devicelink {

// One line in one write, so that lines of several threads never mix.
inline void writeFilterLine(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace devicelink
