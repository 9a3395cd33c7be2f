// The klmpu2 plug-in's entry: the protocol function table over Connection
// handles and the principal class that hands it out.
#include <new>

#include "klmpu2_connection.h"
#include "platform/core/plugin_export.h"
#include "printerio/KLMPUProcs.h"

namespace {

using klmpu2::Connection;
using printerio::KLMPUProcs;

// Handles cross the table as void*, so this cast is right only for pointers that create()
// returned.
Connection* connectionOf(void* handle) { return static_cast<Connection*>(handle); }

// The nothrow form gives null when memory runs out, so no exception crosses the function table.
// The other entries answer kParamErr for such a null handle.
void* create() { return new (std::nothrow) Connection(); }

// Deleting null does nothing, so a failed create() may still be disposed of.
std::int32_t dispose(void* handle) {
  delete connectionOf(handle);
  return 0;
}

// The option number is ignored: any option succeeds on a live handle.
std::int32_t option(void* handle, std::int32_t) { return handle ? 0 : klmpu2::kParamErr; }

std::int32_t setAddress(void* handle, const char* address) {
  return handle ? connectionOf(handle)->setAddress(address) : klmpu2::kParamErr;
}

std::int32_t setPath(void* handle, const char* path) {
  return handle ? connectionOf(handle)->setPath(path) : klmpu2::kParamErr;
}

std::int32_t beginReading(void* handle, std::int32_t) {
  return handle ? connectionOf(handle)->beginReading() : klmpu2::kParamErr;
}

std::int32_t write(void* handle, const void* data, std::uint64_t length, std::int32_t) {
  return handle ? connectionOf(handle)->write(data, length) : klmpu2::kParamErr;
}

// The length is zeroed on a null handle, so the caller does not take its own buffer size for a
// count of bytes received.
std::int32_t read(void* handle, void* buffer, std::uint64_t* length, std::int32_t* more) {
  if (!handle) {
    if (length) *length = 0;
    return klmpu2::kParamErr;
  }
  return connectionOf(handle)->read(buffer, length, more);
}

// Entries are matched by position, so their order must follow KLMPUProcs.
const KLMPUProcs kTable{{nullptr, nullptr, nullptr, nullptr},
                        &create,
                        &dispose,
                        &option,
                        &setAddress,
                        &setPath,
                        nullptr,
                        &beginReading,
                        &write,
                        &read};

}  // namespace

class KelvoKLMPU2 final : public printerio::KLMPUInterface {
 public:
  const KLMPUProcs* functionTable() const override { return &kTable; }
};

KELVO_PLUGIN_PRINCIPAL_CLASS(KelvoKLMPU2, printerio::KLMPUInterface)
