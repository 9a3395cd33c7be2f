// The utility's launch events: what starts the utility (or brings it
// forward) for a print queue and, optionally, a request.
//
// Each launch is an application event ('aevt' class) of the single-instance
// service (platform/ipc/application_events.h): open application ('oapp') or
// reopen application ('rapp'). Its parameters keep the descriptor forms the
// printing system and the other programs of the suite send:
//
//   command line                              event
//   (no option)                               'oapp', no parameter
//   --queue NAME                              'oapp', 'prdt' = 'utf8' NAME
//   --queue NAME --request CODE               'oapp', '----' = record {'QueN': 'utf8' bytes,
//                                                                      'ReqT': 'type' CODE}
//   --queue NAME --request CODE --prdt-record 'oapp', the same record under 'prdt'
//   --paper-allocation NAME [--cdr N]         'oapp', '----' = list ['utf8' NAME, 'long' N]
//   --master-setup URI CODE                   'oapp', 'mrss' = list ['appa' property list
//                                                        {"Printer URI": URI}, 'long' CODE]
//   --reopen                                  'rapp', 'frnt' = 'true'
//
// Four-character codes ('type' items, request codes in 'long' items) are
// 32-bit numbers in the machine's byte order, the first character in the
// highest byte, as the platform's descriptors hold them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/ipc/application_events.h"

namespace caretaker {

using platform::FourCharCode;
using platform::fourCharCode;

// Event class and IDs.
inline constexpr FourCharCode kCoreEventClass = fourCharCode("aevt");
inline constexpr FourCharCode kOpenApplicationEvent = fourCharCode("oapp");
inline constexpr FourCharCode kReopenApplicationEvent = fourCharCode("rapp");

// Parameter keywords.
inline constexpr FourCharCode kPrinterKeyword = fourCharCode("prdt");
inline constexpr FourCharCode kMasterSetupKeyword = fourCharCode("mrss");
inline constexpr FourCharCode kFrontKeyword = fourCharCode("frnt");
// Record keys of an application request.
inline constexpr FourCharCode kQueueNameKey = fourCharCode("QueN");
inline constexpr FourCharCode kRequestTypeKey = fourCharCode("ReqT");

// Descriptor types.
inline constexpr FourCharCode kUTF8TextType = fourCharCode("utf8");
inline constexpr FourCharCode kPlainTextType = fourCharCode("TEXT");
inline constexpr FourCharCode kLongType = fourCharCode("long");
inline constexpr FourCharCode kTypeCodeType = fourCharCode("type");
inline constexpr FourCharCode kPropertyListType = fourCharCode("appa");
inline constexpr FourCharCode kTrueType = fourCharCode("true");

// Request codes of an application request.
inline constexpr FourCharCode kSilentModeRequest = fourCharCode("SLMD");
inline constexpr FourCharCode kMediaUpdateRequest = fourCharCode("MDUP");
inline constexpr FourCharCode kAutoPowerRequest = fourCharCode("APWR");
// Request codes of a master setup.
inline constexpr FourCharCode kMasterSetupPrinterListRequest = fourCharCode("UPLT");
inline constexpr FourCharCode kMasterSetupAlignmentRequest = fourCharCode("UATR");
inline constexpr FourCharCode kMasterSetupManualRequest = fourCharCode("UMNR");
inline constexpr FourCharCode kMasterSetupDefaultRequest = fourCharCode("UDFR");

// The key of the master-setup property list naming the printer.
inline constexpr std::string_view kPrinterURIKey = "Printer URI";

// The bundle identifier the first process claims (the application bundle's
// CFBundleIdentifier).
std::string caretakerBundleIdentifier();

// A 'type' descriptor holding code.
platform::EventDescriptor typeCodeDescriptor(FourCharCode code);
// The 32-bit number of a 'long' or 'type' descriptor of exactly four bytes.
std::optional<std::uint32_t> descriptorNumber(const platform::EventDescriptor& descriptor);

// "APWR" as a code; none unless text is four characters of 0x20..0x7E.
std::optional<FourCharCode> parseFourCharCode(std::string_view text);

// What the command line asks for.
struct CaretakerCommandLine {
  bool help = false;
  // The launch: one event, as the table above makes it.
  platform::AppEvent event;
  // Acts on the front window, a dump of the windows, a picture of the front
  // window: the process then runs alone (no claim, no forwarding).
  std::vector<std::string> acts;
  bool dump = false;
  std::optional<std::filesystem::path> screenshot;

  bool runsAlone() const { return !acts.empty() || dump || screenshot.has_value(); }
};

// Reads the arguments after the program's name; fails, saying why, for a
// usage error.
platform::Result<CaretakerCommandLine> parseCaretakerCommandLine(
    std::span<const std::string> arguments);

// The events a process delivers to itself when it is the first: a reopen
// is preceded by a parameterless open, as the system sends at a cold start.
std::vector<platform::AppEvent> ownLaunchEvents(const platform::AppEvent& event);

// The usage text of the program.
std::string caretakerUsage();

}  // namespace caretaker
