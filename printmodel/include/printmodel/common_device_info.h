// The per-model device information of the dialog extension and the
// device-mode libraries: for a listed model, its ID and whether the fixed
// automatic-duplex paper sizes stand in when the command tables have none.
// In the PPD readers' library, which both device-mode libraries link.
#pragma once

#include <cstdint>

struct CDICommonDeviceInfo {
  std::int16_t modelID;
  std::int16_t autoDuplexFallback;
};
inline constexpr int kCDIErrNullRecord = -1200;
inline constexpr int kCDIErrUnknownModel = -1201;
// 0 and the record filled; -1200 for a null record, -1201 for a model that is
// not listed (the record untouched).
extern "C" int CDIGetCommonDeviceInfoWithModelID(std::int16_t modelID, CDICommonDeviceInfo* info);
