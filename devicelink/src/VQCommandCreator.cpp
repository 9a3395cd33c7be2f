// The creator's plug-in, its setters and the single-command operations.
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQCommandCreator.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <platform/core/paths.h>
#include <platform/core/plugin.h>

namespace devicelink {

// Turns a plug-in's answer into bytes: text gives its characters, so "AB" becomes 0x41 0x42, and
// data is copied as it is. Any other kind gives nothing, which callers can tell from a command
// that is present but has no bytes.
std::optional<CommandBytes> commandBytes(const platform::Value& command) {
  if (const std::string* text = command.asString()) return CommandBytes(text->begin(), text->end());
  if (const platform::Data* bytes = command.asData()) return *bytes;
  return std::nullopt;
}

// Uses the installed command plug-in; the overload below takes the path instead, and an empty path
// there means no plug-in at all.
std::shared_ptr<VQCommandCreator> VQCommandCreator::initWithModelID(std::int16_t modelID,
                                                                    const std::string& deviceURI,
                                                                    const std::string& jobType,
                                                                    const char* commandFormat) {
  return initWithModelID(modelID, deviceURI, jobType, commandFormat,
                         platform::resolvePath(kCommandforge2BundlePath));
}

std::shared_ptr<VQCommandCreator> VQCommandCreator::initWithModelID(
    std::int16_t modelID, const std::string& deviceURI, const std::string& jobType,
    const char* commandFormat, const std::filesystem::path& pluginPath) {
  // A plug-in that cannot be opened, has no principal class or does not
  // implement the command protocol leaves the creator without one; creation
  // itself never fails because of it.
  std::shared_ptr<ZEPUtilityPrtCommand> commandInfo;
  if (!pluginPath.empty()) {
    if (auto made = platform::createPrincipalObject<ZEPUtilityPrtCommand>(pluginPath)) {
      commandInfo = std::move(made).value();
      // Done before the object is handed to the creator, so no command is asked of a plug-in that
      // has not been given its model.
      commandInfo->initWithModelID(modelID);
    }
  }
  return std::make_shared<VQCommandCreator>(modelID, deviceURI, jobType, commandFormat,
                                            std::move(commandInfo));
}

// commandFormat is kept as a pointer, not copied, so its text must live as long as the creator;
// the two strings are owned here.
VQCommandCreator::VQCommandCreator(std::int16_t modelID, std::string deviceURI, std::string jobType,
                                   const char* commandFormat,
                                   std::shared_ptr<ZEPUtilityPrtCommand> commandInfo)
    : modelID_(modelID),
      deviceURI_(std::move(deviceURI)),
      jobType_(std::move(jobType)),
      commandFormat_(commandFormat),
      commandInfo_(std::move(commandInfo)) {}

void VQCommandCreator::setControlInfo(std::shared_ptr<const VQUtilityControlInfo> controlInfo) {
  controlInfo_ = std::move(controlInfo);
}

// A null service clears the stored one, and requests built afterwards leave the service key out.
void VQCommandCreator::setService(const char* service) {
  if (service)
    service_ = service;
  else
    service_.reset();
}

// Sets what receiveData() works from: the function picks the resource format and the parameter is
// the base of the request. The other commands here read neither.
void VQCommandCreator::setCommand(std::string function, platform::Dictionary parameter) {
  function_ = std::move(function);
  parameter_ = std::move(parameter);
}

// The null check has to come first, as a string_view must not be built from a null pointer. No
// format means not QKL.
bool VQCommandCreator::isQKL() const {
  return commandFormat_ && std::string_view(commandFormat_) == kCommandTypeQKL;
}

bool VQCommandCreator::isCommandFilter() const { return jobType_ == kJobTypeCommandFilter; }

// The shared path of the commands that take a request: operation points to the plug-in method to
// call. The result is empty both without a plug-in and when the answer is neither text nor data.
// The plug-in gets the address of a request that may be a temporary, gone after the call.
std::optional<CommandBytes> VQCommandCreator::callPlugin(Operation operation,
                                                         const platform::Dictionary& request) {
  if (!commandInfo_) return std::nullopt;
  return commandBytes((commandInfo_.get()->*operation)(&request));
}

namespace {

// Adds key = value when the value is given.
void setWhenGiven(platform::Dictionary& request, const char* key, const char* value) {
  // A null is left out while an empty string is stored, so "not given" and "given but empty" stay
  // distinct.
  if (value) request.set(key, value);
}

}  // namespace

platform::Dictionary VQCommandCreator::serviceAndJobID(const char* jobID) const {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityJobServiceType, service());
  setWhenGiven(request, ZEPUtilityJobID, jobID);
  return request;
}

std::optional<CommandBytes> VQCommandCreator::startJob(const char* jobID, const char* description,
                                                       const char* user, const char* computer) {
  // The bidi key is written in either case, the others only when given. With isBidi_ true and no
  // service, startJob("7", nullptr, "ann", nullptr) sends bidi "1", user name "ann" and job ID
  // "7".
  platform::Dictionary request;
  request.set(ZEPUtilityBidi, isBidi_ ? "1" : "0");
  setWhenGiven(request, ZEPUtilityJobServiceType, service());
  setWhenGiven(request, ZEPUtilityJobDescription, description);
  setWhenGiven(request, ZEPUtilityUserName, user);
  setWhenGiven(request, ZEPUtilityComputerName, computer);
  setWhenGiven(request, ZEPUtilityJobID, jobID);
  return callPlugin(&ZEPUtilityPrtCommand::commandStartJob, request);
}

std::optional<CommandBytes> VQCommandCreator::endJob(const char* jobID) {
  return callPlugin(&ZEPUtilityPrtCommand::commandEndJob, serviceAndJobID(jobID));
}

std::optional<CommandBytes> VQCommandCreator::setJobConfiguration(const char* jobID,
                                                                  const char* date,
                                                                  const char* paperMismatch,
                                                                  const char* widthDetection) {
  platform::Dictionary request = serviceAndJobID(jobID);
  setWhenGiven(request, ZEPUtilityDateTime, date);
  setWhenGiven(request, ZEPUtilityMismatchMode, paperMismatch);
  setWhenGiven(request, ZEPUtilityPaperSizeDetection, widthDetection);
  return callPlugin(&ZEPUtilityPrtCommand::commandSetJobConfiguration, request);
}

std::optional<CommandBytes> VQCommandCreator::modeShift(const char* jobID) {
  return callPlugin(&ZEPUtilityPrtCommand::commandModeShift, serviceAndJobID(jobID));
}

// Takes no job ID, unlike startJob(), and so sends none; endResource() sends one when given.
std::optional<CommandBytes> VQCommandCreator::startResource(const char* description) {
  platform::Dictionary request;
  request.set(ZEPUtilityBidi, isBidi_ ? "1" : "0");
  setWhenGiven(request, ZEPUtilityJobServiceType, service());
  setWhenGiven(request, ZEPUtilityJobDescription, description);
  return callPlugin(&ZEPUtilityPrtCommand::commandStartResource, request);
}

std::optional<CommandBytes> VQCommandCreator::endResource(const char* jobID) {
  return callPlugin(&ZEPUtilityPrtCommand::commandEndResource, serviceAndJobID(jobID));
}

std::optional<CommandBytes> VQCommandCreator::receiveData(const char* jobID,
                                                          const char* description) {
  // A copy, so the parameter from setCommand() stays unchanged for the next call. Values given
  // here replace those under the same key, while a null argument leaves the parameter's own value
  // in place.
  platform::Dictionary request = parameter_;
  setWhenGiven(request, ZEPUtilityJobServiceType, service());
  setWhenGiven(request, ZEPUtilityJobID, jobID);
  setWhenGiven(request, ZEPUtilityJobDescription, description);
  // The resource format follows the request's function; any other function
  // asks for none, and the XML creator then builds nothing.
  const char* format = nullptr;
  if (function_ == ZEPUtilityUpdateMDX)
    format = "mdx1";
  else if (function_ == ZEPUtilityUpdateMDN)
    format = "media_name";
  else if (function_ == ZEPUtilityUpdateICCProfile)
    format = "icc_profile";
  // The erase matters because the copied parameter may carry a format of its own, which would
  // otherwise go out with a function that has none.
  if (format)
    request.set(ZEPUtilityAppDataFormat, format);
  else
    request.erase(ZEPUtilityAppDataFormat);
  return callPlugin(&ZEPUtilityPrtCommand::commandReceiveData, request);
}

// The format is fixed, and function_ and parameter_ play no part, so this works without a
// setCommand() before it.
std::optional<CommandBytes> VQCommandCreator::getCapability() {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityJobServiceType, service());
  request.set(ZEPUtilityAppDataFormat, "pop_header");
  return callPlugin(&ZEPUtilityPrtCommand::commandGetCapability, request);
}

std::optional<CommandBytes> VQCommandCreator::powerOn() {
  return callPlugin(&ZEPUtilityPrtCommand::commandPowerOn, platform::Dictionary{});
}

// Unlike powerOn(), this gives empty bytes where there is no command, so a caller has to test for
// emptiness, not for a missing value.
CommandBytes VQCommandCreator::powerOff() {
  return callPlugin(&ZEPUtilityPrtCommand::commandPowerOff, platform::Dictionary{})
      .value_or(CommandBytes{});
}

// This and the three below call the plug-in directly, since their methods take no request and do
// not fit callPlugin(); hence their own check for a plug-in.
std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandEmulation() {
  if (!commandInfo_) return std::nullopt;
  return commandBytes(commandInfo_->commandEmulation());
}

std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandQKLStart() {
  if (!commandInfo_) return std::nullopt;
  return commandBytes(commandInfo_->commandQKLModeStart());
}

std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandQKLEnd() {
  if (!commandInfo_) return std::nullopt;
  return commandBytes(commandInfo_->commandQKLModeEnd());
}

std::optional<CommandBytes> VQCommandCreator::zepPrinterCommandQKLControlMode() {
  if (!commandInfo_) return std::nullopt;
  return commandBytes(commandInfo_->commandQKLControlMode());
}

}  // namespace devicelink
