// The maintenance and setting streams: the framed-text frame around one
// command, Printercore's clock and mode blocks, and the custom settings.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQCommandCreator.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/control_commands.h>
#include <printercore/utils.h>

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace devicelink {
namespace {

// A block that Printercore builds into a malloc'ed buffer: its bytes, or
// nothing when it built no buffer or a zero length.
template <class Builder>
std::optional<CommandBytes> printercoreBlock(Builder build) {
  // The builder fills in both variables through their addresses. The length is one byte wide, so a
  // block holds at most 255 bytes.
  unsigned char* buffer = nullptr;
  std::uint8_t length = 0;
  build(&buffer, &length);
  std::optional<CommandBytes> block;
  // The bytes are copied out here, because the buffer is released on the next line.
  if (buffer && length > 0) block = CommandBytes(buffer, buffer + length);
  // Reached in every case: a buffer with length zero is still released, and free accepts a null
  // pointer.
  std::free(buffer);
  return block;
}

// Printercore's block for one utility keyword of the queue's PPD (named by
// the environment variable PPD, as the print system gives it to filters).
std::optional<CommandBytes> blockFromQueuePPD(const char* keyword) {
  const char* path = std::getenv("PPD");
  // An empty variable counts as unset. The callers get nothing, and append then leaves the block
  // out of the stream.
  if (!path || !*path) return std::nullopt;
  platform::ppd::File ppd = platform::ppd::open(path);
  if (!ppd) return std::nullopt;
  // The builder runs before printercoreBlock returns, so capturing by reference is enough and the
  // PPD is still open while it is read.
  return printercoreBlock([&](unsigned char** buffer, std::uint8_t* length) {
    VQUtilsCreateQKLWithPPD(ppd.get(), keyword, buffer, length);
  });
}

// The settings of the system before 10.7 are the printer's stored ones;
// from 10.7 on the command filter reads the queue's PPD.
bool systemOlderThan10_7() {
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 7, 0);
  return compared == -1 || compared == 5;
}

// The command of the table's wrapper for the request's function; nothing
// for a function the table lacks.
template <std::size_t N>
std::optional<CommandBytes> commandFor(
    VQCommandCreator& creator,
    const std::array<std::pair<std::string_view, VQCommandCreator::Wrapper>, N>& wrappers,
    const platform::Dictionary& request) {
  // The first row with the function's name wins. The wrapper is a member function pointer, hence
  // the call through the creator. An empty result can also come from the wrapper itself, and the
  // caller cannot tell the two apart.
  for (const auto& [function, wrapper] : wrappers) {
    if (creator.function() == function) return (creator.*wrapper)(request);
  }
  return std::nullopt;
}

// An absent block adds no bytes, which lets the stream builders chain optional parts without
// testing each one.
void append(CommandBytes& stream, const std::optional<CommandBytes>& block) {
  if (block) stream.insert(stream.end(), block->begin(), block->end());
}

}  // namespace

// The Printercore function has the builder's own signature, so it is passed without a lambda.
std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandSetTime() {
  return printercoreBlock(QKUtilsGenerateQKL_SetLocalTime);
}

// Takes the silent setting from one of two places. On the older system it is fetched by device
// URI, which must not be empty; otherwise it comes from the queue's PPD, and only in the command
// filter. A job of another type on a newer system gets no block.
std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandSilent() {
  if (systemOlderThan10_7()) {
    if (deviceURI_.empty()) return std::nullopt;
    return printercoreBlock([&](unsigned char** buffer, std::uint8_t* length) {
      VQUtilsCreateQKLWithDeviceURI_SetSilent(modelID_, deviceURI_.c_str(), buffer, length);
    });
  }
  if (!isCommandFilter()) return std::nullopt;
  return blockFromQueuePPD("KLVQUTILSilent");
}

// Chooses its source as the silent block does, but with a fallback: outside the command filter a
// newer system also goes by model and device URI. Only the command filter on a newer system reads
// the PPD keyword.
std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandDetectPaperWidth() {
  if (systemOlderThan10_7() || !isCommandFilter()) {
    return printercoreBlock([&](unsigned char** buffer, std::uint8_t* length) {
      VQUtilsCreateQKLWithDeviceURI_ForcePWDetection(modelID_, deviceURI_.c_str(), buffer, length);
    });
  }
  return blockFromQueuePPD("KLVQUTILForcePWDetection");
}

// Follows the same choice of source as the paper width block, so a change to one rule probably
// belongs in both.
std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandDetectPaperMismatch() {
  if (systemOlderThan10_7() || !isCommandFilter()) {
    return printercoreBlock([&](unsigned char** buffer, std::uint8_t* length) {
      VQUtilsCreateQKLWithDeviceURI_ForcePMDetection(modelID_, deviceURI_.c_str(), buffer, length);
    });
  }
  return blockFromQueuePPD("KLVQUTILForcePMDetection");
}

// Works on a copy, so the job ID never enters parameter_. maintenance relies on that when it
// builds the test pattern from the parameters alone. A null job ID gives a plain copy.
platform::Dictionary VQCommandCreator::requestWithJobID(const char* jobID) const {
  platform::Dictionary request = parameter_;
  if (jobID) request.set(ZEPUtilityJobID, jobID);
  return request;
}

// Defines one wrapper per operation with the common Wrapper signature, so that the tables below
// can hold them as member function pointers. The plug-in's operation is named here and nowhere
// else.
#define DEVICELINK_COMMAND_WRAPPER(wrapper, operation)                                 \
  std::optional<CommandBytes> VQCommandCreator::wrapper(const Request& request) {       \
    return callPlugin(&ZEPUtilityPrtCommand::operation, request);                        \
  }
// The pairs mostly share a name after the prefix; the exception to look out for is feed
// adjustment, which calls commandLFAdjust.
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandCleaning, commandCleaning)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandDeepCleaning, commandDeepCleaning)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandSystemCleaning, commandSystemCleaning)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandRollerCleaning, commandRollerCleaning)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandPlatenCleaning, commandPlatenCleaning)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandSheetCleaning, commandSheetCleaning)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandAgitation, commandAgitation)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandNozzleCheck, commandNozzleCheck)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandHeadAlignment, commandHeadAlignment)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandHeadAlignmentCheck, commandHeadAlignmentCheck)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandPthPattern, commandPthPattern)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandFeedAdjustment, commandLFAdjust)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandResetInkCounter, commandResetInkCounter)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandPowerOff, commandPowerOff)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandSetHeadAlignment, commandSetHeadAlignment)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandSetSilentMode, commandSetSilentMode)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandSetPlainPaperFeeder, commandSetPlainPaperFeeder)
DEVICELINK_COMMAND_WRAPPER(zepPrinterCommandSetInkDetection, commandSetInkDetection)
#undef DEVICELINK_COMMAND_WRAPPER

std::optional<CommandBytes> VQCommandCreator::wrapperForMaintenance(
    const platform::Dictionary& request) {
  using C = VQCommandCreator;
  // The array size must equal the number of rows. A row too many does not compile, but a size too
  // large leaves entries with an empty name and a null wrapper, which a creator with an empty
  // function name would match and call.
  static constexpr std::array<std::pair<std::string_view, Wrapper>, 14> kWrappers{{
      {ZEPUtilityCleaning, &C::zepPrinterCommandCleaning},
      {ZEPUtilityDeepCleaning, &C::zepPrinterCommandDeepCleaning},
      {ZEPUtilitySystemCleaning, &C::zepPrinterCommandSystemCleaning},
      {ZEPUtilityRollerCleaning, &C::zepPrinterCommandRollerCleaning},
      {ZEPUtilityPlatenCleaning, &C::zepPrinterCommandPlatenCleaning},
      {ZEPUtilitySheetCleaning, &C::zepPrinterCommandSheetCleaning},
      {ZEPUtilityAgitation, &C::zepPrinterCommandAgitation},
      {ZEPUtilityNozzleCheck, &C::zepPrinterCommandNozzleCheck},
      {ZEPUtilityHeadAlignment, &C::zepPrinterCommandHeadAlignment},
      {ZEPUtilityHeadAlignmentCheck, &C::zepPrinterCommandHeadAlignmentCheck},
      {ZEPUtilityPthPattern, &C::zepPrinterCommandPthPattern},
      {ZEPUtilityFeedAdjustment, &C::zepPrinterCommandFeedAdjustment},
      {ZEPUtilityResetInkCounter, &C::zepPrinterCommandResetInkCounter},
      {ZEPUtilityPowerOff, &C::zepPrinterCommandPowerOff},
  }};
  return commandFor(*this, kWrappers, request);
}

std::optional<CommandBytes> VQCommandCreator::wrapperForSetting(
    const platform::Dictionary& request) {
  using C = VQCommandCreator;
  // Auto power and custom settings share one wrapper, which looks at the keys of the request to
  // decide what to send.
  static constexpr std::array<std::pair<std::string_view, Wrapper>, 6> kWrappers{{
      {ZEPUtilitySetHeadAlignment, &C::zepPrinterCommandSetHeadAlignment},
      {ZEPUtilitySetAutoPowerSettings, &C::zepPrinterCommandSetCustomSettings},
      {ZEPUtilitySetSilentMode, &C::zepPrinterCommandSetSilentMode},
      {ZEPUtilitySetCustomSettings, &C::zepPrinterCommandSetCustomSettings},
      {ZEPUtilitySetPlainPaperFeeder, &C::zepPrinterCommandSetPlainPaperFeeder},
      {ZEPUtilitySetInkDetection, &C::zepPrinterCommandSetInkDetection},
  }};
  return commandFor(*this, kWrappers, request);
}

// Builds the whole stream for one maintenance function. With QKL the emulation, clock and optional
// mode blocks come first, then the command between a frame start and end; without QKL the stream
// is the bare command. The result always holds a stream, though it may be empty, and sendDocument
// refuses an empty one.
std::optional<CommandBytes> VQCommandCreator::maintenance(const char* jobID) {
  CommandBytes stream;
  const bool qkl = isQKL();
  if (qkl) {
    append(stream, zepPrinterCommandEmulation());
    append(stream, zepPrinterCommandSetTime());
    // Without control information none of the three optional blocks is sent.
    if (controlInfo_ && controlInfo_->sendsSilent()) append(stream, zepPrinterCommandSilent());
    if (controlInfo_ && controlInfo_->sendsPWDetection())
      append(stream, zepPrinterCommandDetectPaperWidth());
    if (controlInfo_ && controlInfo_->sendsPMDetection())
      append(stream, zepPrinterCommandDetectPaperMismatch());
  }
  const platform::Dictionary request = requestWithJobID(jobID);
  // A head alignment that asks for the print-head test pattern first sends
  // the pattern in a frame of its own, built from the parameters alone.
  if (function_ == ZEPUtilityHeadAlignment) {
    const platform::Value option = parameter_.get(ZEPUtilityMaintenanceOption);
    // The option may be missing or of another type, so the type is tested before the string is
    // dereferenced.
    if (option.isString() && *option.asString() == ZEPUtilityPthPattern) {
      append(stream, zepPrinterCommandQKLStart());
      append(stream, zepPrinterCommandPthPattern(parameter_));
      append(stream, zepPrinterCommandQKLEnd());
    }
  }
  // After a test pattern this is the second command of the stream, and the one whose request
  // carries the job ID.
  const std::optional<CommandBytes> command = wrapperForMaintenance(request);
  if (qkl) append(stream, zepPrinterCommandQKLStart());
  append(stream, command);
  if (qkl) append(stream, zepPrinterCommandQKLEnd());
  return stream;
}

// Differs from maintenance in two ways: the silent and detection blocks are left out, and a
// control mode block stands inside the frame.
std::optional<CommandBytes> VQCommandCreator::setting(const char* jobID) {
  CommandBytes stream;
  const bool qkl = isQKL();
  if (qkl) {
    append(stream, zepPrinterCommandEmulation());
    append(stream, zepPrinterCommandSetTime());
  }
  const platform::Dictionary request = requestWithJobID(jobID);
  const std::optional<CommandBytes> command = wrapperForSetting(request);
  if (qkl) {
    append(stream, zepPrinterCommandQKLStart());
    // The mode block has to follow the frame start and precede the command it applies to.
    append(stream, zepPrinterCommandQKLControlMode());
  }
  append(stream, command);
  if (qkl) append(stream, zepPrinterCommandQKLEnd());
  return stream;
}

std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandSetCustomSettings(
    const Request& request) {
  using P = ZEPUtilityPrtCommand;
  // Without QKL the plug-in gets one call for the whole request instead of one per setting.
  if (!isQKL()) return callPlugin(&P::commandSetConfiguration, request);
  static constexpr std::array<std::pair<std::string_view, Operation>, 15> kSettings{{
      {ZEPUtilitySetAutoPowerOff, &P::commandSetAutoPowerOff},
      {ZEPUtilitySetAutoPowerOffBattery, &P::commandSetAutoPowerOffBattery},
      {ZEPUtilitySetAutoPowerOn, &P::commandSetAutoPowerOn},
      {ZEPUtilitySetScanDelayMode, &P::commandSetScanDelayMode},
      {ZEPUtilitySetPageDelayMode, &P::commandSetPageDelayMode},
      {ZEPUtilitySetSmearDelayMode, &P::commandSetSmearDelayMode},
      {ZEPUtilitySetDryLevel, &P::commandSetDryLevel},
      {ZEPUtilitySetPaperGap, &P::commandSetPaperGap},
      {ZEPUtilitySetMediaDetection, &P::commandSetMediaDetection},
      {ZEPUtilitySetEdgeDetection, &P::commandSetEdgeDetection},
      {ZEPUtilitySetAutoAgitation, &P::commandSetAgitation},
      {ZEPUtilitySetPaperSizeDetection, &P::commandSetPaperSizeDetection},
      {ZEPUtilitySetPreventPaperJam, &P::commandSetPreventPaperJam},
      {ZEPUtilitySetMediaSense, &P::commandSetMediaSense},
      {ZEPUtilitySetPreventDoubleFeed, &P::commandSetPreventDoubleFeed},
  }};
  // One command per setting key, in the dictionary's own key order; other
  // keys (the job ID) are not settings.
  CommandBytes text;
  for (const auto& [key, value] : request) {
    // The whole request goes to each operation, not just the matching value. A request with a dry
    // level, a job ID and a paper gap makes two calls, and their bytes are joined. An operation
    // that yields nothing adds nothing and does not stop the others.
    for (const auto& [setting, operation] : kSettings) {
      if (key == setting) append(text, callPlugin(operation, request));
    }
  }
  // With no known key this is an empty block, not an absent one.
  return text;
}

}  // namespace devicelink
