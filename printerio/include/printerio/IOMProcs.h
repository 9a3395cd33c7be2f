// The interface of an I/O-module plug-in: the function table the I/O-module
// transport calls, and the object through which a plug-in bundle hands that
// table to the platform's plug-in loader.
//
// A plug-in bundle registers its factories under a plug-in type UUID
// (Info.plist's CFPlugInTypes, see platform/core/plugin.h); the host asks
// the object a factory makes for the interface whose identifier is
// kIOMInterfaceUUID. Values cross as platform::Value: host and plug-in share
// the platform library, so its types have one layout on both sides.
#pragma once

#include <platform/core/value.h>

#include <cstdint>

namespace printerio {

// The interface UUID asked of every I/O-module plug-in.
inline constexpr char kIOMInterfaceUUID[] = "C4C5FD24-24F2-473F-B328-6603D1FE9359";

// Thirteen entries, in this order. Entries 0 to 2 are the plug-in header, of
// which only entry 1 (release) has a meaning; with the platform's loader the
// interface object is released by dropping it, so a plug-in may leave them
// null. "reference" is what entry 4 hands out. Every status is 0 for success.
struct IOMProcs {
  void* header0 = nullptr;                         // 0
  void (*release)(void** interfaceRef) = nullptr;  // 1
  void* header2 = nullptr;                         // 2
  // 3: the connection-type name ("USB", "Kelvo QK Network", ...) and a second
  // text; both point to texts that live as long as the plug-in.
  std::int32_t (*getConnInfo)(const char** connectionType, const char** second) = nullptr;
  // 4: address is the printer address (a Data with a property list holding
  // "Printer URI", or a String with a printer ID).
  std::int32_t (*initialize)(const platform::Value* address, void** reference) = nullptr;
  // 5: the last two arguments are not used.
  std::int32_t (*open)(void* reference, void* unused, std::uint32_t* notRead) = nullptr;
  // 6: length: capacity in, bytes read out; whole status packets only.
  std::int32_t (*read)(void* reference, char* buffer, std::uint32_t* length,
                       std::uint8_t* endFlag) = nullptr;
  // 7: length: bytes offered in, bytes taken out.
  std::int32_t (*write)(void* reference, const char* buffer, std::uint32_t* length,
                        std::uint8_t endFlag) = nullptr;
  // 8: text receives a String, or null when there is nothing to say.
  std::int32_t (*status)(void* reference, platform::Value* text) = nullptr;
  // 9, 10: the attribute keys of the transport interface.
  std::int32_t (*getAttribute)(void* reference, const char* key, platform::Value* value) = nullptr;
  std::int32_t (*setAttribute)(void* reference, const char* key,
                               const platform::Value* value) = nullptr;
  // 11: closeMode 0 normal, non-zero abort.
  std::int32_t (*close)(void* reference, std::uint8_t closeMode) = nullptr;
  // 12: the reference is no longer used afterwards.
  std::int32_t (*terminate)(void** reference) = nullptr;
};

// What a plug-in's factory makes: the object seen through the I/O-module
// interface. The table it answers lives as long as the object.
class IOMInterface {
 public:
  static constexpr const char* kInterfaceIdentifier = kIOMInterfaceUUID;
  static constexpr std::uint32_t kInterfaceVersion = 1;
  virtual ~IOMInterface() = default;
  virtual const IOMProcs* functionTable() const = 0;
};

}  // namespace printerio
