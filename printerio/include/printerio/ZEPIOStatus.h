// Status codes, connection-type names, communication kinds and attribute keys
// that cross the transport interface of the printer I/O library.
//
// Every operation that returns a status returns a signed 32-bit value, 0 for
// success. Besides the codes below, operations pass through errno values, the
// statuses of outside plug-ins and of the CUPS side channel; callers treat
// every non-zero value as a failure unless an operation says otherwise.
#pragma once

#include <cstdint>

namespace printerio {

using ZEPIOStatus = std::int32_t;

inline constexpr ZEPIOStatus kZEPIONoErr = 0;
inline constexpr ZEPIOStatus kZEPIOSideChannelNoStatus = 1;  // a side-channel request got no status
inline constexpr ZEPIOStatus kZEPIOLogNoBuffer = 12;  // the log file's buffer cannot be allocated
inline constexpr ZEPIOStatus kZEPIOPlugInNotLoaded =
    148;  // management plug-in or dictionary missing
inline constexpr ZEPIOStatus kZEPIOAddressUnresolved = -7;  // printer address cannot be resolved
inline constexpr ZEPIOStatus kZEPIOParamErr = -50;          // bad parameter
inline constexpr ZEPIOStatus kZEPIOMemFullErr = -108;  // out of memory, or no I/O module loadable
inline constexpr ZEPIOStatus kZEPIONoInnerTransport =
    -9000;  // hybrid transport without its inner one
inline constexpr ZEPIOStatus kZEPIONotSupported =
    -9787;  // attribute not supported, or no device ID
inline constexpr ZEPIOStatus kZEPIOCannotRead =
    -30000;  // session not open and no other way to status
inline constexpr ZEPIOStatus kZEPIONoSession = -30002;  // session has no transport or is not open

// Connection-type names as GetConnInfo returns them.
inline constexpr const char* kZEPIOConnUSB = "USB";
inline constexpr const char* kZEPIOConnFireWire = "Kelvo QK FireWire";
inline constexpr const char* kZEPIOConnNetwork = "Kelvo QK Network";
inline constexpr const char* kZEPIOConnBluetooth = "Bluetooth";
inline constexpr const char* kZEPIOConnPipe = "pipe";
inline constexpr const char* kZEPIOConnNMMP = "NMMP";

// Communication kinds as GetCommunicationInfo returns them.
inline constexpr std::int16_t kZEPIOCommUnknown = 0;         // scheme not recognised ("null")
inline constexpr std::int16_t kZEPIOCommGenericNetwork = 1;  // status only from the back channel
inline constexpr std::int16_t kZEPIOCommBidirectional = 2;   // status and XML commands both ways
inline constexpr std::int16_t kZEPIOCommIPPSNMP = 3;         // IPP printer read through SNMP

// Attribute keys.
inline constexpr const char* kUSBIOMGetDeviceID = "USBIOMGetDeviceID";
inline constexpr const char* kUSBIOMSoftReset = "USBIOMSoftReset";
inline constexpr const char* kUSBIOMResetOnAbort = "USBIOMResetOnAbort";
inline constexpr const char* kUSBBackendDrainOutput = "USBBackendDrainOutput";
inline constexpr const char* kZEPIOAttrClosePipe = "ZEPIOAttrClosePipe";
inline constexpr const char* kZEPIOAttrSetQuitFlag = "ZEPIOAttrSetQuitFlag";
// Lets waits go on again after the quit flag (the session's ReadResume).
inline constexpr const char* kZEPIOAttrClearQuitFlag = "ZEPIOAttrClearQuitFlag";
inline constexpr const char* kZEPIOAttrTolmGetStatusCommType = "ZEPIOAttrTolmGetStatusCommType";
inline constexpr const char* kZEPIOAttrTolmGetCapabilityCommType =
    "ZEPIOAttrTolmGetCapabilityCommType";
inline constexpr const char* kZEPIOAttrTolmCommTypeValue_GetAttr =
    "ZEPIOAttrTolmCommTypeValue_GetAttr";
inline constexpr const char* kZEPIOAttrTolmCommTypeValue_WR_RD = "ZEPIOAttrTolmCommTypeValue_WR_RD";
inline constexpr const char* kZEPIOAttrTolmCommTypeValue_NotAvailable =
    "ZEPIOAttrTolmCommTypeValue_NotAvailable";
inline constexpr const char* kZEPIOAttrTolmGetStatusPrint = "ZEPIOAttrTolmGetStatusPrint";
inline constexpr const char* kZEPIOAttrTolmGetStatusMaintenance =
    "ZEPIOAttrTolmGetStatusMaintenance";
inline constexpr const char* kZEPIOAttrTolmGetCapabilityMedia = "ZEPIOAttrTolmGetCapabilityMedia";
inline constexpr const char* kZEPIOAttrTolmGetCapabilityDevice = "ZEPIOAttrTolmGetCapabilityDevice";
inline constexpr const char* kQKNPIOMSetDocumentInfo = "QKNPIOMSetDocumentInfo";
inline constexpr const char* kQKNPIOMComputerName = "QKNPIOMComputerName";
inline constexpr const char* kQKNPIOMUserName = "QKNPIOMUserName";
inline constexpr const char* kQKNPIOMDocumentName = "QKNPIOMDocumentName";
inline constexpr const char* kQKNPIOMSetNoQueuing = "QKNPIOMSetNoQueuing";
inline constexpr const char* kQKNPIOMSetQuitFlag = "QKNPIOMSetQuitFlag";
inline constexpr const char* kQKNPIOMGetStatus = "QKNPIOMGetStatus";
inline constexpr const char* kQKNPIOMGetStatusCFData = "QKNPIOMGetStatusCFData";
inline constexpr const char* kQKNPIOMGetDocumentInfo = "QKNPIOMGetDocumentInfo";
inline constexpr const char* kQKNPIOMExtGetVersionInfo = "QKNPIOMExtGetVersionInfo";
inline constexpr const char* kQKNPIOMExtGetMaxDataWriteSize = "QKNPIOMExtGetMaxDataWriteSize";

}  // namespace printerio
