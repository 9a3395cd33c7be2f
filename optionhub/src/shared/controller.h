// The process's device-mode controller, as both libraries have it: one
// engine (absent when its creation failed) and the forwarding of the
// exported calls to it, with the answers the interface gives when there is
// no engine (4 for calls, NO for the support tests, 0 for the refresh).
//
// Each library derives its own controller class and keeps the shared
// controller in a plain file-scope pointer of its own, never freed, so
// nothing runs when the process ends.
#pragma once

#include <cstdint>
#include <memory>

#include "optionhub/QKDeviceMode.h"
#include "platform/core/value.h"

namespace optionhub {

template <class Engine>
class DeviceModeController {
 public:
  virtual ~DeviceModeController() = default;

  // 0 success, 3 failure; 0 without an engine.
  std::int32_t zepUpdateFromPMPrintSession() {
    return extDDI ? extDDI->extDDIUpdateFromPMPrintSession() : 0;
  }
  bool zepDeviceModeIsSupported() { return extDDI && extDDI->extDDIDeviceModeIsSupported(); }
  bool zepDeviceModeIsSupportedEx(std::int16_t appType) {
    return extDDI && extDDI->extDDIDeviceModeIsSupportedEx(platform::Value(appType));
  }
  std::uint32_t zepDeviceMode(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
    return extDDI ? extDDI->extDDIDeviceMode(funcID, itemID, pItem)
                  : static_cast<std::uint32_t>(QDM_RET_NOTAVAILABLE);
  }
  std::uint32_t zepDeviceModeMac(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
    return extDDI ? extDDI->extDDIDeviceModeMac(funcID, itemID, pItem)
                  : static_cast<std::uint32_t>(QDM_RET_NOTAVAILABLE);
  }
  // Writes the flag into the job's own print settings.
  std::int32_t zepDeviceModeEnablePDE(std::uint32_t flag) {
    return zepDeviceModeEnablePDE(nullptr, flag);
  }
  // The same, and also into other print settings when given.
  std::int32_t zepDeviceModeEnablePDE(PMPrintSettings otherSettings, std::uint32_t flag) {
    return extDDI ? extDDI->extDDIDeviceModeEnablePDE(otherSettings, flag)
                  : static_cast<std::uint32_t>(QDM_RET_NOTAVAILABLE);
  }

  Engine* engine() const { return extDDI.get(); }

 protected:
  std::unique_ptr<Engine> extDDI;
};

}  // namespace optionhub
