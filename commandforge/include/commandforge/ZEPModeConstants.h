// The frame of the framed text format: byte sequences that switch a printer
// out of its emulation into its text control mode and back. Exported by the
// Commandforge2 module as they stand, with no terminating zero.
#pragma once

#include <stdint.h>  // NOLINT: C arrays

#ifdef __cplusplus
extern "C" {
#endif

#define ZEP_MODE_EXPORT __attribute__((visibility("default")))

// ESC '@'
ZEP_MODE_EXPORT extern const uint8_t ZEPMode_EMULATION[2];
// ESC '[' 'K', a 16-bit little-endian count 2, 00 1F, "QKLSTART", LF
ZEP_MODE_EXPORT extern const uint8_t ZEPMode_QKLSTART[16];
// "QKLEND", LF
ZEP_MODE_EXPORT extern const uint8_t ZEPMode_QKLEND[7];
// "CONTROLMODE=COMMON", LF
ZEP_MODE_EXPORT extern const uint8_t ZEPMode_Control[19];

#undef ZEP_MODE_EXPORT

#ifdef __cplusplus
}
#endif
