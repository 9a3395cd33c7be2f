// The process's device-mode controller, as both libraries have it: one
// engine (absent when its creation failed) and the forwarding of the
// exported calls to it, with the answers the interface gives when there is
// no engine (4 for calls, NO for the support tests, 0 for the refresh).
//
// Each library derives its own controller class from ProcessController,
// which keeps the library's shared controller.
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

// A library's controller class Self (derived from this, with this as a
// friend) and its shared controller: a pointer of the library's own, set by
// every creation and never freed, so the controller and its engine live
// until the process ends (QKDeviceModeTerminate changes nothing) and
// nothing of them runs at exit. Each library's instance is its own, so a
// program that loads both libraries gets two independent controllers.
template <class Self, class Engine>
class ProcessController : public DeviceModeController<Engine> {
 public:
  // Makes a controller with an engine over the print objects and stores it
  // as the shared one; one whose engine could not be made is kept and stored
  // all the same (it answers 4 for good).
  static Self* initWithPMPrintSession(PMPrintSession session, PMPageFormat pageFormat,
                                      PMPrintSettings printSettings) {
    auto* controller = new Self();
    controller->extDDI = Engine::initWithPMPrintSession(session, pageFormat, printSettings);
    shared_ = controller;
    return controller;
  }
  // The shared controller, or null before the first call.
  static Self* sharedOptionhubController() { return shared_; }
  // Frees the shared controller, so that the next call makes a new one from
  // its own print objects. Only tests call it (through
  // discardSharedControllerForTesting), to run many callers' first calls in
  // one process; the library keeps its controller until the process ends.
  static void discardShared() {
    delete shared_;
    shared_ = nullptr;
  }
  // What the exported functions' first call does.
  static void createShared(PMPrintSession session, PMPageFormat pageFormat,
                           PMPrintSettings printSettings) {
    initWithPMPrintSession(session, pageFormat, printSettings);
  }

 private:
  static inline Self* shared_ = nullptr;
};

}  // namespace optionhub
