// The dialog extension's exported helper functions that the print settings
// model needs as well: connection tests on a queue's device URI, system
// version tests and the borderless custom-size test.
//
// They live in this small library (linked by the print settings model, the
// device-mode libraries and the dialog extension, which exports them)
// because the model is used outside the extension too.
//
// Prefix tests ("starts with") are plain and case-sensitive. A missing URI
// (nullopt) answers NO unless a function says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/dialog_printer.h"

// --- device-URI tests -------------------------------------------------------

// The URI starts with "usb".
bool IsConnectionTypeUSB(std::optional<std::string_view> uri);
// The printer utility can talk to the printer over this connection: "usb",
// "kelvovqnetwork", "kelvovqfirewire", "bluetooth" or "qknp".
bool IsConnectionSupportedUtilityApp(std::optional<std::string_view> uri);
// YES, except on system 10.5 or later for a queue the printing manager
// reports as remote: then only for an "smb" URI. A missing URI, an unknown
// system version or a remote flag that cannot be read answer YES.
bool IsConnectionSupportedCFFUtilityApp(std::optional<std::string_view> uri,
                                        const platform::DialogPrinter* printer);
// "ipp", "ipps" or "usb"; or "mdns"/"dnssd" with the service type "_ipp._tcp"
// or "_ipps._tcp".
bool IsConnectionSupportedMediaUpdate(std::optional<std::string_view> uri);

namespace dialogshell {
// The service type of an mdns/dnssd URI: searching backwards, the last
// "._tcp", then the last "._" before it; the type runs from the "_" after
// that "." through "_tcp" ("dnssd://Name._ipps._tcp.local./" -> "_ipps._tcp").
// nullopt when either search finds nothing.
std::optional<std::string> serviceTypeOfURI(std::string_view uri);
}  // namespace dialogshell

// --- system version tests -------------------------------------------------------
// Each compares the running system with 10.<minor> (patch level skipped);
// "OrLater" answers YES for equal or newer, the others for equal only. An
// unknown version answers NO.

bool RunningOn106OrLater();
bool RunningOn107OrLater();
bool RunningOn107();
bool RunningOn109OrLater();
bool RunningOn109();
bool RunningOn1010OrLater();
bool RunningOn1012OrLater();
bool RunningOn1015OrLater();
// 10.9 or later by the system version the PPD records (KLVQOSVer); NO for a
// PPD without that record, whatever the running system.
bool RunningOn109OrLaterWithPPD(ppd_file_t* ppd);

// --- borderless custom size ------------------------------------------------------

// Whether a custom-size page prints borderless. The numbers arrive as number
// values (null when unset):
//  1. a paper size ID other than 256 (custom) answers NO;
//  2. with mapping type 2 and the suggested flag off, the answer is whether
//     the expansion type is 3;
//  3. otherwise roll fit (KLVQFitRollPaperWidth) must be 3 and all four
//     margins exactly 0.
bool isBorderlessCustomSize(const platform::Value& paperSizeID, const platform::Value& fitRoll,
                            const platform::Value& expansionType,
                            const platform::Value& pageToPaperMappingType,
                            const platform::Value& paperInfoIsSuggested, double marginLeft,
                            double marginTop, double marginRight, double marginBottom);

// Kept for the extension's export list: answers 0 and does nothing.
int RegistHelpBundle();
