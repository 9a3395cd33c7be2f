// Addresses of the online manual and of the ink-information pages, reached
// through the redirect service:
//
//   https://<ZEPUtilsManualRedirectHost()>/go2.cgi?FNC=..&OSV=M&DEV=..&TYP=CUPS&SFV=..&CTV=..&LNG=..&CTN=..&PDR=..
//
// FNC is the function ("PD_HELP", "PD_HELP_DE", "PD_INK"); DEV "Printer01" for
// model IDs below 457, else the percent-encoded model name; SFV the first three
// parts of the queue PPD's FileVersion; CTV "1.0" below model 665, else "CO";
// LNG the caller's language; CTN the topic's page (already encoded in the
// tables); PDR the PPD's KLVQDEVPDRInfo in upper-case hexadecimal ("0" when
// absent). Every value the caller or a PPD supplies is percent-encoded, so
// none can add a query pair. Every failure gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The redirect service's host when the installation names none.
inline constexpr std::string_view kZEPManualRedirectHost = "manual.kelvo.example";
// The setting that names the redirect service's host: a string in the
// machine-wide preference domain QKPrinterUtility (any user, any host).
inline constexpr std::string_view kZEPManualRedirectHostKey = "ManualRedirectHost";

// The redirect service's host: the setting when it holds a host name
// (letters, digits, '-' and '.', optionally ":port"), else
// kZEPManualRedirectHost.
std::string ZEPUtilsManualRedirectHost();

// The manual page of a help topic (such as "PDG_QUA_MED"; compared ignoring
// case) for a queue (printerID) of the model.
std::optional<std::string> ZEPUtilsCreateWebManualURLString(std::int16_t modelID,
                                                            std::string_view topic,
                                                            std::string_view printerID,
                                                            std::string_view language);
// The ink-information page: FNC=PD_INK, DEV, LNG and HRI, the characters that
// the non-zero bytes of the HR information number spell ("0" for 0).
std::optional<std::string> ZEPUtilsCreateWebManualInkInfoURLString(std::int16_t modelID,
                                                                   std::string_view hrInfo,
                                                                   std::string_view language);
// The older ink-information page of a region (such as "PDG_INK_EU").
std::optional<std::string> ZEPUtilsCreateWebManualOldInkInfoURLString(std::string_view region,
                                                                      std::string_view printerID,
                                                                      std::string_view language);
