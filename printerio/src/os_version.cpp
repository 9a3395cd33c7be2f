/*
 * Turns the platform's at-least-this-version test into 1, or -1 for an older system.
 */
#include <platform/core/system.h>
#include <printerio/TZEPIOFactory.h>

namespace printerio {

std::int32_t ZEPIOCompareOSVersion(std::int32_t major, std::int32_t minor, std::int32_t patch) {
  return platform::osVersionIsAtLeast(major, minor, patch) ? 1 : -1;
}

}  // namespace printerio
