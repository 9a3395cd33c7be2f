// Control commands for the printer in the framed text-command format: the
// printer clock, quiet mode, the plain-paper level and the media, edge and
// forced detections.
//
// Every command is the 7 bytes 1B 5B 4B 02 00 00 1F, "QKLSTART\n", the
// command lines and "QKLEND\n". Switch commands have the lines
// "CONTROLMODE=COMMON\n" and one setting line ("SETSILENT=ON\n", ...); the
// clock command has "Controlmode = Common\n" and "SetTime = <yyyyMMddHHmmss>\n".
//
// Each builder sets *command to null and *length to 0 first and does nothing
// more when either pointer is missing. A built command is malloc'ed (the
// caller frees it); switch commands carry a terminating zero byte that
// *length does not count, the clock command does not.
//
// Quiet mode: mode 2 is always quiet; mode 3 is quiet from a start to an end
// time of day ("HHMM", UTC), the window passing midnight when the start is
// later than the end; start equal to end is never quiet; every other mode is
// off. The time of day is read from the wall clock of utils.h.
#pragma once

#include <cstdint>

#include "platform/printing/cups_ppd.h"

extern "C" {

// Clock commands with the current UTC or local time.
void QKUtilsGenerateQKL_SetTime(unsigned char** command, std::uint8_t* length);
void QKUtilsGenerateQKL_SetLocalTime(unsigned char** command, std::uint8_t* length);

// From the printer's stored settings (settings.h), by device URI.
void VQUtilsCreateQKLWithDeviceURI_SetSilent(std::int16_t modelID, const char* deviceURI,
                                             unsigned char** command, std::uint8_t* length);
void VQUtilsCreateQKLWithDeviceURI_PaperLevel(std::int16_t modelID, const char* deviceURI,
                                              unsigned char** command, std::uint8_t* length);
void VQUtilsCreateQKLWithDeviceURI_MediaDetection(std::int16_t modelID, const char* deviceURI,
                                                  unsigned char** command, std::uint8_t* length);
void VQUtilsCreateQKLWithDeviceURI_PEdgeDetection(std::int16_t modelID, const char* deviceURI,
                                                  unsigned char** command, std::uint8_t* length);
void VQUtilsCreateQKLWithDeviceURI_ForcePWDetection(std::int16_t modelID, const char* deviceURI,
                                                    unsigned char** command, std::uint8_t* length);
// Forced PM detection off when the stored value is 1; otherwise no command.
void VQUtilsCreateQKLWithDeviceURI_ForcePMDetection(std::int16_t modelID, const char* deviceURI,
                                                    unsigned char** command, std::uint8_t* length);

// From the model's older setting strings ("<model> Silent Settings",
// "<model> PmSettings"). QKUtilsCreateQKL_SetSilent always answers 0; an
// unknown model name builds nothing.
int QKUtilsCreateQKL_SetSilent(const char* modelName, unsigned char** command,
                               std::uint8_t* length);
void QKUtilsCreateQKL_SetSilent2(std::int16_t modelID, unsigned char** command,
                                 std::uint8_t* length);
void QKUtilsCreateQKL_PaperLevel(std::int16_t modelID, unsigned char** command,
                                 std::uint8_t* length);
void QKUtilsCreateQKL_MediaDetection(std::int16_t modelID, unsigned char** command,
                                     std::uint8_t* length);
void QKUtilsCreateQKL_PEdgeDetection(std::int16_t modelID, unsigned char** command,
                                     std::uint8_t* length);

// From a PPD utility keyword (matched by prefix): KLVQUTILSilent,
// KLVQUTILPlainPaperLevel (level 1 when its value is 0), KLVQUTILMediaDetection,
// KLVQUTILPEdgeDetection, KLVQUTILForcePWDetection, KLVQUTILForcePMDetection.
void VQUtilsCreateQKLWithPPD(ppd_file_t* ppd, const char* keyword, unsigned char** command,
                             std::uint8_t* length);

}  // extern "C"
