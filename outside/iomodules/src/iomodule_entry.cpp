// The I/O-module plug-in's entry: the function table the library calls and
// the principal class that hands it out. Built twice, as the USB module
// (QKUSBIOM.plugin) and, with IOMODULE_NETWORK, as the network module
// (ZEPNetworkIOM.plugin); each bundle's Info.plist registers its plug-in
// type UUID.
#include <new>

#include "iomodule_link.h"
#include "platform/core/plugin_export.h"
#include "printerio/IOMProcs.h"

namespace {

using iomodules::ModuleLink;
using printerio::IOMProcs;

#ifdef IOMODULE_NETWORK
constexpr bool kNetwork = true;
constexpr const char* kConnectionType = "Kelvo QK Network";
#else
constexpr bool kNetwork = false;
constexpr const char* kConnectionType = "USB";
#endif

// Valid only for a reference that initialize() stored; callers check for null first.
ModuleLink* linkOf(void* reference) { return static_cast<ModuleLink*>(reference); }

// Either out pointer may be null. The strings are static, so the caller must not free them.
std::int32_t getConnInfo(const char** connectionType, const char** second) {
  if (connectionType) *connectionType = kConnectionType;
  if (second) *second = "";
  return 0;
}

// Resolves the address but makes no connection to the printer; that waits for open(). Once the
// arguments pass, the caller's reference stays null on failure, and on success it owns a
// ModuleLink that terminate() deletes.
std::int32_t initialize(const platform::Value* address, void** reference) {
  if (!address || !reference) return iomodules::kParamErr;
  *reference = nullptr;
  auto* link = new (std::nothrow) ModuleLink(kNetwork);
  if (!link) return -108;
  const std::int32_t status = link->initialize(*address);
  if (status != 0) {
    delete link;
    return status;
  }
  *reference = link;
  return 0;
}

std::int32_t open(void* reference, void*, std::uint32_t*) {
  return reference ? linkOf(reference)->open() : iomodules::kParamErr;
}

std::int32_t read(void* reference, char* buffer, std::uint32_t* length, std::uint8_t* endFlag) {
  // Cleared on each call and never set here, so a link that has gone shows as ENOTCONN from
  // ModuleLink::read.
  if (endFlag) *endFlag = 0;
  if (!reference) {
    // Zeroed so that the capacity the caller passed in is not taken for a count of bytes read.
    if (length) *length = 0;
    return iomodules::kParamErr;
  }
  return linkOf(reference)->read(buffer, length);
}

std::int32_t write(void* reference, const char* buffer, std::uint32_t* length, std::uint8_t) {
  if (!reference) {
    if (length) *length = 0;
    return iomodules::kParamErr;
  }
  return linkOf(reference)->write(buffer, length);
}

std::int32_t status(void* reference, platform::Value* text) {
  if (!text) return iomodules::kParamErr;
  *text = nullptr;
  if (!reference) return iomodules::kParamErr;
  // With nothing to report, the call still succeeds and the text stays null.
  if (auto said = linkOf(reference)->statusText()) *text = platform::Value(*said);
  return 0;
}

std::int32_t getAttribute(void* reference, const char* key, platform::Value* value) {
  if (!reference || !key) return iomodules::kParamErr;
  return linkOf(reference)->getAttribute(key, value);
}

std::int32_t setAttribute(void* reference, const char* key, const platform::Value* value) {
  if (!reference || !key) return iomodules::kParamErr;
  return linkOf(reference)->setAttribute(key, value);
}

std::int32_t close(void* reference, std::uint8_t closeMode) {
  return reference ? linkOf(reference)->close(closeMode) : iomodules::kParamErr;
}

// Deletes the link without calling its close(), so an orderly end needs close() first. Nulling the
// reference makes a second call delete nothing.
std::int32_t terminate(void** reference) {
  if (!reference) return iomodules::kParamErr;
  delete linkOf(*reference);
  *reference = nullptr;
  return 0;
}

// The slots are filled by position, so a change to the order of IOMProcs must be matched here. The
// first three stay null.
constexpr IOMProcs kTable{nullptr,       nullptr, nullptr,   &getConnInfo, &initialize,
                          &open,         &read,   &write,    &status,      &getAttribute,
                          &setAttribute, &close,  &terminate};

}  // namespace

class KelvoIOModule final : public printerio::IOMInterface {
 public:
  const IOMProcs* functionTable() const override { return &kTable; }
};

KELVO_PLUGIN_PRINCIPAL_CLASS(KelvoIOModule, printerio::IOMInterface)
