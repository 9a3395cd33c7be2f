/*
 * Prints each distinct line to standard error once per process; one lock covers both the shared
 * set and the printing.
 */
#include "caretaker/report_once.h"

#include <errno.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace caretaker {

void reportOnce(const std::string& line) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard guard(lock);
  if (!reported.insert(line).second) return;
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
  std::fflush(stderr);
}

}  // namespace caretaker
