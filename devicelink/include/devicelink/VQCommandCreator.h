// VQCommandCreator: one utility request turned into the bytes the printer
// takes.
//
// It loads the command builder plug-in (Commandforge2) for the model, fills
// the plug-in's request dictionaries from the request's function name,
// parameters, service name and job ID, and turns the plug-in's texts into
// UTF-8 bytes. For framed-text printers it wraps maintenance and setting
// commands into the whole stream: emulation reset, clock block, optional
// mode blocks (built by Printercore), start sequence, command, end sequence.
//
// Results are byte strings, or nothing (std::nullopt) when the plug-in gives
// nothing. Without the plug-in every command operation gives nothing; the
// framed-text streams then hold only Printercore's blocks.
//
// The command format (framing) comes from the control switches and the
// plug-in's choice of creator (texts) from the plug-in's own resources; each
// is applied on its own.
//
// Used only from the printer manager's worker thread; no locks.
#pragma once

#include <commandforge/ZEPUtilityPrtCommand.h>
#include <platform/core/value.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devicelink {

class VQUtilityControlInfo;

using CommandBytes = std::vector<std::uint8_t>;

class VQCommandCreator {
 public:
  // Loads Commandforge2 from its installed place (the path table maps it).
  static std::shared_ptr<VQCommandCreator> initWithModelID(std::int16_t modelID,
                                                           const std::string& deviceURI,
                                                           const std::string& jobType,
                                                           const char* commandFormat);
  // The same with the plug-in bundle at pluginPath (tests, other layouts).
  static std::shared_ptr<VQCommandCreator> initWithModelID(std::int16_t modelID,
                                                           const std::string& deviceURI,
                                                           const std::string& jobType,
                                                           const char* commandFormat,
                                                           const std::filesystem::path& pluginPath);

  void setControlInfo(std::shared_ptr<const VQUtilityControlInfo> controlInfo);
  void setBidi(bool bidi) { isBidi_ = bidi; }
  // Replaces the service type with a copy; null clears it.
  void setService(const char* service);
  void setCommand(std::string function, platform::Dictionary parameter);
  // The service type as text; null when none.
  const char* service() const { return service_ ? service_->c_str() : nullptr; }

  bool isFeederAvailable(std::int32_t, std::int32_t) const { return false; }
  bool isCartridgeAvailable(std::int32_t, std::int32_t) const { return false; }

  bool hasPlugin() const { return commandInfo_ != nullptr; }
  const char* commandFormat() const { return commandFormat_; }
  const std::string& function() const { return function_; }
  const platform::Dictionary& parameter() const { return parameter_; }

  // Job and resource frame commands (an absent argument is left out of the
  // request dictionary).
  std::optional<CommandBytes> startJob(const char* jobID, const char* description, const char* user,
                                       const char* computer);
  std::optional<CommandBytes> endJob(const char* jobID);
  std::optional<CommandBytes> setJobConfiguration(const char* jobID, const char* date,
                                                  const char* paperMismatch,
                                                  const char* widthDetection);
  std::optional<CommandBytes> modeShift(const char* jobID);
  std::optional<CommandBytes> startResource(const char* description);
  std::optional<CommandBytes> endResource(const char* jobID);
  std::optional<CommandBytes> receiveData(const char* jobID, const char* description);
  std::optional<CommandBytes> getCapability();
  std::optional<CommandBytes> powerOn();
  // Never nothing: an empty byte string when the plug-in gives nothing.
  CommandBytes powerOff();

  // The whole stream of the current maintenance or setting request.
  std::optional<CommandBytes> maintenance(const char* jobID);
  std::optional<CommandBytes> setting(const char* jobID);

  // Wrappers of single plug-in operations, one per command.
  using Request = platform::Dictionary;
  std::optional<CommandBytes> zepPrinterCommandEmulation();
  std::optional<CommandBytes> zepPrinterCommandQKLStart();
  std::optional<CommandBytes> zepPrinterCommandQKLEnd();
  std::optional<CommandBytes> zepPrinterCommandQKLControlMode();
  std::optional<CommandBytes> zepPrinterCommandSetTime();
  std::optional<CommandBytes> zepPrinterCommandSilent();
  std::optional<CommandBytes> zepPrinterCommandDetectPaperWidth();
  std::optional<CommandBytes> zepPrinterCommandDetectPaperMismatch();
  std::optional<CommandBytes> zepPrinterCommandSetCustomSettings(const Request& request);
  using Wrapper = std::optional<CommandBytes> (VQCommandCreator::*)(const Request&);
  // One plug-in operation each (the same name without "zepPrinter"; the
  // feed adjustment's is commandLFAdjust).
  std::optional<CommandBytes> zepPrinterCommandCleaning(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandDeepCleaning(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandSystemCleaning(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandRollerCleaning(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandPlatenCleaning(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandSheetCleaning(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandAgitation(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandNozzleCheck(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandHeadAlignment(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandHeadAlignmentCheck(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandPthPattern(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandFeedAdjustment(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandResetInkCounter(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandPowerOff(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandSetHeadAlignment(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandSetSilentMode(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandSetPlainPaperFeeder(const Request& request);
  std::optional<CommandBytes> zepPrinterCommandSetInkDetection(const Request& request);

  VQCommandCreator(std::int16_t modelID, std::string deviceURI, std::string jobType,
                   const char* commandFormat, std::shared_ptr<ZEPUtilityPrtCommand> commandInfo);

 private:
  using Operation =
      ZEPUtilityPrtCommand::Command (ZEPUtilityPrtCommand::*)(ZEPUtilityPrtCommand::Request);

  std::optional<CommandBytes> callPlugin(Operation operation, const platform::Dictionary& request);
  std::optional<CommandBytes> wrapperForMaintenance(const platform::Dictionary& request);
  std::optional<CommandBytes> wrapperForSetting(const platform::Dictionary& request);
  platform::Dictionary requestWithJobID(const char* jobID) const;
  // The service type and the job ID, each when given.
  platform::Dictionary serviceAndJobID(const char* jobID) const;
  bool isQKL() const;
  bool isCommandFilter() const;

  std::int16_t modelID_ = 0;
  std::string deviceURI_;
  std::string jobType_;
  const char* commandFormat_ = nullptr;
  std::shared_ptr<ZEPUtilityPrtCommand> commandInfo_;
  std::shared_ptr<const VQUtilityControlInfo> controlInfo_;
  bool isBidi_ = false;
  std::optional<std::string> service_;
  std::string function_;
  platform::Dictionary parameter_;
};

// The bytes of a plug-in's answer: a text's UTF-8 bytes (no terminating
// zero) or a byte string as it stands; nothing for null.
std::optional<CommandBytes> commandBytes(const platform::Value& command);

}  // namespace devicelink
