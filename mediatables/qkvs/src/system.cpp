// Time and system queries.
#include <ctime>

#include "qkvs/qkvs.h"

extern "C" {

int64_t QKVSGetTime(void) { return static_cast<int64_t>(std::clock()); }

int32_t QKVSGetSamplePerSec(void) { return 1000000; }

int32_t QKVSGetSystemInfo(int32_t selector, int32_t* out) {
  // Selector 1 asks for the system family; the answer 3 is the only one the
  // library's callers have ever been given.
  int32_t value = selector == 1 ? 3 : 0;
  if (out != nullptr) *out = value;
  return selector == 1 ? kQKVSNoError : kQKVSParamError;
}

// The original asked for one particular PowerPC processor; no host this suite
// runs on is one.
bool IsG5(void) { return false; }

}  // extern "C"
