// The bodies of the six exported functions, shared by both device-mode
// libraries over their controller class, which provides
//   static Controller* sharedOptionhubController();
//   static void createShared(PMPrintSession, PMPageFormat, PMPrintSettings);
// and the forwarding operations of controller.h.
//
// One call: take the shared controller; with none yet, create it from this
// call's print objects (creating the engine synchronises everything, so no
// refresh follows); otherwise refresh the engine from the objects stored at
// its creation (a failed refresh answers -1, the support tests NO) and
// ignore this call's objects. Then the controller runs the call.
//
// Every body catches everything (a C caller cannot take an exception): a
// failure that reaches it answers 3, the support tests NO.
//
// The controller, its engine and the caller's print objects hold the state
// of one call at a time, so each library lets one exported call run at a
// time: every body holds the library's call lock (one per instantiation,
// and so one per library) for its whole run. Calls of another thread wait.
#pragma once

#include <cstdint>
#include <mutex>

#include "optionhub/QKDeviceMode.h"

namespace optionhub {

// Frees the library's shared controller, so that the next exported call
// makes a new one from its own print objects, as a new process would: for
// tests that run many callers' first calls in one process. Defined by each
// library's exports (a test program links one library's core); never
// exported, never called by the library itself.
void discardSharedControllerForTesting();

// -1 of QKDeviceMode and QKDeviceModeMac: the per-call refresh failed.
inline constexpr std::int32_t kRefreshFailed = -1;

template <class Controller>
struct DeviceModeExports {
  // The library's call lock: every exported call holds it.
  static inline std::mutex callLock;

  // The shared controller, made from the call's objects when there is none
  // yet; null when the refresh of an existing one failed.
  static Controller* controllerForCall(PMPrintSession session, PMPageFormat pageFormat,
                                       PMPrintSettings printSettings, bool* refreshFailed) {
    *refreshFailed = false;
    if (Controller* shared = Controller::sharedOptionhubController()) {
      if (shared->zepUpdateFromPMPrintSession() != 0) {
        *refreshFailed = true;
        return nullptr;
      }
      return shared;
    }
    Controller::createShared(session, pageFormat, printSettings);
    return Controller::sharedOptionhubController();
  }

  static std::int32_t deviceMode(bool mac, PMPrintSession session, PMPageFormat* pageFormat,
                                 PMPrintSettings* printSettings, std::uint32_t funcID,
                                 std::uint32_t itemID, void* pItem) noexcept {
    try {
      const std::lock_guard oneCallAtATime(callLock);
      bool refreshFailed = false;
      Controller* controller =
          controllerForCall(session, pageFormat != nullptr ? *pageFormat : nullptr,
                            printSettings != nullptr ? *printSettings : nullptr, &refreshFailed);
      if (refreshFailed) return kRefreshFailed;
      if (controller == nullptr) return QDM_RET_NOTAVAILABLE;
      const std::uint32_t status = mac ? controller->zepDeviceModeMac(funcID, itemID, pItem)
                                       : controller->zepDeviceMode(funcID, itemID, pItem);
      return static_cast<std::int32_t>(status);
    } catch (...) {
      return QDM_RET_BADPARAMETER;
    }
  }

  static bool isSupported(PMPrintSession session, PMPageFormat pageFormat,
                          PMPrintSettings printSettings, const std::int16_t* appType) noexcept {
    try {
      const std::lock_guard oneCallAtATime(callLock);
      bool refreshFailed = false;
      Controller* controller =
          controllerForCall(session, pageFormat, printSettings, &refreshFailed);
      if (controller == nullptr) return false;
      return appType != nullptr ? controller->zepDeviceModeIsSupportedEx(*appType)
                                : controller->zepDeviceModeIsSupported();
    } catch (...) {
      return false;
    }
  }

  static std::int32_t enablePDE(std::uint32_t flag) noexcept {
    try {
      const std::lock_guard oneCallAtATime(callLock);
      Controller* controller = Controller::sharedOptionhubController();
      if (controller == nullptr) return QDM_RET_NOTAVAILABLE;
      return controller->zepDeviceModeEnablePDE(flag);
    } catch (...) {
      return QDM_RET_BADPARAMETER;
    }
  }

  // Frees the shared controller once no call runs (tests only).
  static void discardShared() {
    const std::lock_guard oneCallAtATime(callLock);
    Controller::discardShared();
  }

  // Changes nothing (the controller lives until the process ends); it waits
  // for a running call all the same.
  static std::int32_t terminate() noexcept {
    try {
      const std::lock_guard oneCallAtATime(callLock);
      return QDM_RET_OK;
    } catch (...) {
      return QDM_RET_OK;
    }
  }
};

}  // namespace optionhub
