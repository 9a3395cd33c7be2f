// Two threads calling one library's exported functions at the same time,
// the way a program with a worker thread might.
#pragma once

#include <string>

namespace optionhubtest {

// Two threads start together on one job of the queue (the first call of
// either makes the controller) and each runs rounds of what a caller does:
// the support test, the media type's count, values and names, a set of
// mediumA or mediumB (the threads alternate them, so each undoes the
// other's) and a get. Every call must answer as it does alone: the support
// test's answer for the queue, status 0, the count's values, a medium of
// the two. Run it in a process of its own.
void callFromTwoThreadsAtOnce(const std::string& queue, bool supported, int mediumA, int mediumB);

}  // namespace optionhubtest
