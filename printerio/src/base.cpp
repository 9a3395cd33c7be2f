#include <printerio/TZEPIOBase.h>

namespace printerio {

std::int32_t TZEPIOBase::Release() {
  std::int32_t count = retainCount_.load();
  for (;;) {
    if (count < 0) return count;  // a broken count is left alone
    const std::int32_t next = count > 0 ? count - 1 : 0;
    if (retainCount_.compare_exchange_weak(count, next)) {
      if (next == 0) {
        // The one place where an I/O object ends: the last reference is gone.
        delete this;
        return 0;
      }
      return next;
    }
  }
}

}  // namespace printerio
