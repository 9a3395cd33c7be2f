/*
 * Keeps one process-wide atomic flag that starts false and, once set, is not reset by anything
 * here.
 */
#include "caretaker/utility_end.h"

#include <atomic>

namespace caretaker {
namespace {
std::atomic<bool>& utilityEnding() {
  static std::atomic<bool> ending{false};
  return ending;
}
}  // namespace

void markUtilityEnding() { utilityEnding().store(true); }
bool isUtilityEnding() { return utilityEnding().load(); }

}  // namespace caretaker
