/* The device-mode header and the printing manager's C interface as a C
 * program sees them: this file is compiled as C11 with -Wall -Werror (a
 * test of its own), and linked into a test that compares the codes it
 * reports with the platform's C++ constants. */
#include <stddef.h>

#include "optionhub/QKDeviceMode.h"

/* The records' fields in the order the interface gives them. */
_Static_assert(offsetof(QDMITEMPAIR, itemID) < offsetof(QDMITEMPAIR, pItem), "pair order");
_Static_assert(offsetof(QDMITEMPAIR, pItem) < offsetof(QDMITEMPAIR, pResult), "pair order");
_Static_assert(offsetof(QDMITEMCOLLECTIVE, funcID) < offsetof(QDMITEMCOLLECTIVE, count),
               "collective order");
_Static_assert(offsetof(QDMITEMCOLLECTIVE, pairs) < offsetof(QDMITEMCOLLECTIVE, reserved),
               "collective order");
_Static_assert(offsetof(QDMCUSTOMPAPERINFO, displayName) < offsetof(QDMCUSTOMPAPERINFO, width),
               "custom paper order");

/* The six functions have the types the header gives for dlsym. */
static QKDeviceModeProc deviceMode = QKDeviceMode;
static QKDeviceModeProc deviceModeMac = QKDeviceModeMac;
static QKDeviceModeIsSupportedProc isSupported = QKDeviceModeIsSupported;
static QKDeviceModeIsSupportedExProc isSupportedEx = QKDeviceModeIsSupportedEx;
static QKDeviceModeEnablePDEProc enablePDE = QKDeviceModeEnablePDE;
static QKDeviceModeTerminateProc terminate = QKDeviceModeTerminate;

int cInterfaceFunctionsPresent(void) {
  return deviceMode != NULL && deviceModeMac != NULL && isSupported != NULL &&
         isSupportedEx != NULL && enablePDE != NULL && terminate != NULL;
}

/* The printing manager's codes as C sees them, in the header's order. */
size_t cInterfaceStatusCodes(int32_t* codes, size_t capacity) {
  const int32_t all[] = {
      kPMNoError,           kPMInvalidParameter, kPMKeyNotFound,         kPMGeneralError,
      kPMInvalidPageFormat, kPMValueOutOfRange,  kPMInvalidPrintSession, kPMInvalidPrinter,
      kPMDuplexNone,        kPMDuplexNoTumble,   kPMDuplexTumble};
  size_t n = sizeof all / sizeof all[0];
  for (size_t i = 0; i < n && i < capacity; ++i) codes[i] = all[i];
  return n;
}
