// The interface of the management-protocol plug-in klmpu2: its function
// table and the object through which the bundle hands it to the platform's
// plug-in loader (bundle type 70B0B2A4-19B2-48FC-92D2-99E1120E70FE,
// interface 83D89484-E91A-443D-B04A-BBF39901C50F).
#pragma once

#include <cstdint>

namespace printerio {

inline constexpr char kKLMPUPlugInTypeUUID[] = "70B0B2A4-19B2-48FC-92D2-99E1120E70FE";
inline constexpr char kKLMPUInterfaceUUID[] = "83D89484-E91A-443D-B04A-BBF39901C50F";

// Statuses of the plug-in as the transport reads them.
inline constexpr std::int32_t kKLMPUNothingYet = 1;  // a read found nothing yet
inline constexpr std::int32_t kKLMPUDone = -4;       // the printer ended the exchange
inline constexpr std::int32_t kKLMPUBusy = -10;      // the printer is busy; ask again
// Passing failures worth a new attempt.
inline constexpr std::int32_t kKLMPURetry7 = -7;
inline constexpr std::int32_t kKLMPURetry8 = -8;
inline constexpr std::int32_t kKLMPURetry11 = -11;
inline constexpr std::int32_t kKLMPURetry12 = -12;

// Entries 0 to 3 are the platform's plug-in header (with the platform's
// loader the interface object is released by dropping it; they may be null);
// entries 4 to 12 are the protocol operations. Entry 9 is not used.
struct KLMPUProcs {
  void* header[4] = {nullptr, nullptr, nullptr, nullptr};
  void* (*create)() = nullptr;                                               // 4
  std::int32_t (*dispose)(void* handle) = nullptr;                           // 5
  std::int32_t (*option)(void* handle, std::int32_t option) = nullptr;       // 6
  std::int32_t (*setAddress)(void* handle, const char* address) = nullptr;   // 7
  std::int32_t (*setPath)(void* handle, const char* path) = nullptr;         // 8
  void* unused9 = nullptr;                                                   // 9
  std::int32_t (*beginReading)(void* handle, std::int32_t value) = nullptr;  // 10
  std::int32_t (*write)(void* handle, const void* data, std::uint64_t length,
                        std::int32_t flags) = nullptr;  // 11
  // length: capacity in, bytes read out; more: set when more pieces follow.
  std::int32_t (*read)(void* handle, void* buffer, std::uint64_t* length,
                       std::int32_t* more) = nullptr;  // 12
};

class KLMPUInterface {
 public:
  static constexpr const char* kInterfaceIdentifier = kKLMPUInterfaceUUID;
  static constexpr std::uint32_t kInterfaceVersion = 1;
  virtual ~KLMPUInterface() = default;
  virtual const KLMPUProcs* functionTable() const = 0;
};

}  // namespace printerio
