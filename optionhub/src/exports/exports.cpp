// The six exported functions of Optionhub2 (optionhub/QKDeviceMode.h), the
// only symbols the library exports.
#include "shared/exports.h"

#include "exports/controller.h"
#include "optionhub/QKDeviceMode.h"

using Exports = optionhub::DeviceModeExports<OptionhubController2>;

#define OPTIONHUB_EXPORT __attribute__((visibility("default")))

extern "C" {

OPTIONHUB_EXPORT int32_t QKDeviceMode(PMPrintSession session, PMPageFormat* pageFormat,
                                      PMPrintSettings* printSettings, uint32_t funcID,
                                      uint32_t itemID, void* pItem) {
  return Exports::deviceMode(false, session, pageFormat, printSettings, funcID, itemID, pItem);
}

OPTIONHUB_EXPORT int32_t QKDeviceModeMac(PMPrintSession session, PMPageFormat* pageFormat,
                                         PMPrintSettings* printSettings, uint32_t funcID,
                                         uint32_t itemID, void* pItem) {
  return Exports::deviceMode(true, session, pageFormat, printSettings, funcID, itemID, pItem);
}

OPTIONHUB_EXPORT bool QKDeviceModeIsSupported(PMPrintSession session, PMPageFormat pageFormat,
                                              PMPrintSettings printSettings) {
  return Exports::isSupported(session, pageFormat, printSettings, nullptr);
}

OPTIONHUB_EXPORT bool QKDeviceModeIsSupportedEx(PMPrintSession session, PMPageFormat pageFormat,
                                                PMPrintSettings printSettings, int16_t appType) {
  return Exports::isSupported(session, pageFormat, printSettings, &appType);
}

OPTIONHUB_EXPORT int32_t QKDeviceModeEnablePDE(void* /*unused*/, uint32_t flag) {
  return Exports::enablePDE(flag);
}

OPTIONHUB_EXPORT int32_t QKDeviceModeTerminate(void) { return QDM_RET_OK; }

}  // extern "C"
