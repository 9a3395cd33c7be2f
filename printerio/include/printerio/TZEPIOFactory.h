// TZEPIOFactory picks and makes the transport for a printing system and a
// client; ZEPIOCompareOSVersion is the library's system-version test.
#pragma once

#include <platform/core/value.h>
#include <printerio/TZEPIOGenericIO.h>

#include <cstdint>
#include <string>

namespace printerio {

// The function table of an I/O-module plug-in; its layout belongs to the
// I/O-module transport.
struct IOMProcs;

struct ZEPIOFactoryParams {
  // "CUPS": the device URI as a string. "Tessera": a Data holding a
  // serialised property list whose root dictionary has "Printer URI", or a
  // string holding the print system's printer ID.
  platform::Value address;
  const IOMProcs* procs = nullptr;
};

class TZEPIOFactory {
 public:
  // A new transport with a retain count of 1, or null for an unknown pair of
  // keys (compared exactly) or a null key. For the clients "Utility2" and
  // "AutoSetup" the record's function table is cleared before the transport
  // is made.
  ZEPIORef<TZEPIOGenericIO> Create(const std::string* printingSystem, const std::string* client,
                                   ZEPIOFactoryParams* params);
};

// 1 when the running system is at least major.minor.patch, else -1.
std::int32_t ZEPIOCompareOSVersion(std::int32_t major, std::int32_t minor, std::int32_t patch);

}  // namespace printerio
