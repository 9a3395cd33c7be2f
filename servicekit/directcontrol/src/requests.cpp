// Each request of the direct-control receiver: the plug-in method it calls,
// the parameter dictionary it builds, and its job type. The plug-in takes
// booleans as "1"/"0" and page numbers as decimal strings.
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/request_fields.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {
namespace {
namespace plugin_requests {

using Base = VQPrinterRequestReceiver2;
using Control = ZEPUtilityPrinterControl;

// {ZEPUtilityCleaningGroupType: group} when a group is given.
platform::Dictionary groupRequest(const Text& group) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityCleaningGroupType, group);
  return request;
}

// Every entry with its value as its string form.
platform::Dictionary asStrings(const platform::Value& values) {
  platform::Dictionary request;
  if (const platform::Dictionary* entries = values.asDictionary()) {
    for (const auto& [key, value] : *entries)
      request.set(
          key, value.isBool() ? std::string(value.boolValue() ? "1" : "0") : value.stringValue());
  }
  return request;
}

// The bin and media the media sheet chose, as the numbers the plug-in
// names through the queue's PPD: the media ID's low 16 bits, unsigned, as
// the command-job path sends them.
platform::Dictionary inputBinRequest(const platform::Value& inputBin,
                                     const platform::Value& mediaID) {
  platform::Dictionary request;
  if (!inputBin.isNull()) request.set(ZEPUtilityFeederType, inputBin.intValue());
  if (!mediaID.isNull())
    request.set(ZEPUtilityPaperType,
                static_cast<std::int64_t>(static_cast<std::uint16_t>(mediaID.intValue())));
  return request;
}

const char* oneOrZero(bool on) { return on ? "1" : "0"; }

// The words of the silent setting that the command builder reads.
constexpr const char* kSilentSettingOn = "ZEPUtilitySettingOn";
constexpr const char* kSilentSettingOff = "ZEPUtilitySettingOff";

}  // namespace plugin_requests
}  // namespace

using namespace plugin_requests;

bool VQPrinterRequestReceiverPC2::cleaning(const Text& group) {
  return forward(
      kJobTypeCleaning, [&](Control& c) { return c.printerCleaning(groupRequest(group)); },
      [&] { Base::cleaning(group); });
}

bool VQPrinterRequestReceiverPC2::deepCleaning(const Text& group) {
  return forward(
      kJobTypeCleaning, [&](Control& c) { return c.printerDeepCleaning(groupRequest(group)); },
      [&] { Base::deepCleaning(group); });
}

bool VQPrinterRequestReceiverPC2::systemCleaning(const Text& group) {
  return forward(
      kJobTypeCleaning, [&](Control& c) { return c.printerSystemCleaning(groupRequest(group)); },
      [&] { Base::systemCleaning(group); });
}

bool VQPrinterRequestReceiverPC2::rollerCleaning(const Text& feeder, std::int32_t count,
                                                 std::int32_t number) {
  // The count is not passed; the number only when it is not 0.
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityFeederType, feeder);
  if (number != 0) request.set(ZEPUtilityCleaningNumber, std::to_string(number));
  return forward(
      kJobTypeCleaning, [&](Control& c) { return c.printerRollerCleaning(request); },
      [&] { Base::rollerCleaning(feeder, count, number); });
}

bool VQPrinterRequestReceiverPC2::platenCleaning() {
  return forward(
      kJobTypeCleaning, [](Control& c) { return c.printerPlatenCleaning({}); },
      [&] { Base::platenCleaning(); });
}

bool VQPrinterRequestReceiverPC2::sheetCleaning() {
  return forward(
      kJobTypeCleaning, [](Control& c) { return c.printerSheetCleaning({}); },
      [&] { Base::sheetCleaning(); });
}

bool VQPrinterRequestReceiverPC2::agitation() {
  return forward(
      kJobTypeAgitation, [](Control& c) { return c.printerAgitation({}); },
      [&] { Base::agitation(); });
}

bool VQPrinterRequestReceiverPC2::nozzleCheck(const Text& feeder, const Text& cartridge) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityFeederType, feeder);
  setWhenGiven(request, ZEPUtilityCartridgeType, cartridge);
  return forward(
      kJobTypeTestPrint, [&](Control& c) { return c.printerNozzleCheck(request); },
      [&] { Base::nozzleCheck(feeder, cartridge); });
}

bool VQPrinterRequestReceiverPC2::nozzleCheckWithInputBin(const platform::Value& inputBin,
                                                          const platform::Value& mediaID) {
  // The plug-in's test prints take the chosen bin and media; without these
  // the media sheet's choice would be answered as sent and print nothing.
  const platform::Dictionary request = inputBinRequest(inputBin, mediaID);
  return forward(
      kJobTypeTestPrint, [&](Control& c) { return c.printerNozzleCheck(request); },
      [&] { Base::nozzleCheckWithInputBin(inputBin, mediaID); });
}

bool VQPrinterRequestReceiverPC2::feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                                             const platform::Value& mediaID) {
  const platform::Dictionary request = inputBinRequest(inputBin, mediaID);
  return forward(
      kJobTypeTestPrint, [&](Control& c) { return c.printerFeedAdjustment(request); },
      [&] { Base::feedAdjustmentWithInputBin(inputBin, mediaID); });
}

bool VQPrinterRequestReceiverPC2::headAlignment(const Text& type, std::int32_t page,
                                                const Text& feeder, const Text& cartridge,
                                                const Text& option) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityHeadAlignmentType, type);
  request.set(ZEPUtilityHeadAlignmentPage, std::to_string(page));
  setWhenGiven(request, ZEPUtilityFeederType, feeder);
  setWhenGiven(request, ZEPUtilityCartridgeType, cartridge);
  setWhenGiven(request, ZEPUtilityMaintenanceOption, option);
  return forward(
      kJobTypeHeadAlignmentManual, [&](Control& c) { return c.printerHeadAlignment(request); },
      [&] { Base::headAlignment(type, page, feeder, cartridge, option); });
}

bool VQPrinterRequestReceiverPC2::headAlignmentCheck(const Text& feeder) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityFeederType, feeder);
  return forward(
      kJobTypeTestPrint, [&](Control& c) { return c.printerHeadAlignmentCheck(request); },
      [&] { Base::headAlignmentCheck(feeder); });
}

bool VQPrinterRequestReceiverPC2::pthPattern(const Text& feeder) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityFeederType, feeder);
  return forward(
      kJobTypeTestPrint, [&](Control& c) { return c.printerPthPattern(request); },
      [&] { Base::pthPattern(feeder); });
}

bool VQPrinterRequestReceiverPC2::resetInkCounter(const Text& group) {
  // The command builder reads the group under its own key; the plug-in's
  // key is kept for those who read that one.
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilityResetInkCounter, group);
  setWhenGiven(request, ZEPUtilityResetInkCounterGroupType, group);
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerResetInkCounter(request); },
      [&] { Base::resetInkCounter(group); });
}

bool VQPrinterRequestReceiverPC2::powerOff() {
  return forward(
      kJobTypeSetting, [](Control& c) { return c.printerPowerOff(); }, [&] { Base::powerOff(); });
}

bool VQPrinterRequestReceiverPC2::setHeadAlignment(const platform::Value& values,
                                                   std::int32_t page) {
  platform::Dictionary request = asStrings(values);
  request.set(ZEPUtilityHeadAlignmentPage, std::to_string(page));
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetHeadAlignment(request); },
      [&] { Base::setHeadAlignment(values, page); });
}

bool VQPrinterRequestReceiverPC2::setHeadAlignment(const platform::Value& values, std::int32_t page,
                                                   const Text& cartridge) {
  platform::Dictionary request = asStrings(values);
  request.set(ZEPUtilityHeadAlignmentPage, std::to_string(page));
  setWhenGiven(request, ZEPUtilityCartridgeType, cartridge);
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetHeadAlignment(request); },
      [&] { Base::setHeadAlignment(values, page, cartridge); });
}

bool VQPrinterRequestReceiverPC2::setSilentMode(bool on) {
  // The command builder reads the setting as words under its own key; the
  // plug-in's key is kept for those who read that one.
  const platform::Dictionary request{
      {ZEPUtilitySetSilentMode, oneOrZero(on)},
      {ZEPUtilitySetSilentSetting, on ? kSilentSettingOn : kSilentSettingOff}};
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetSilentMode(request); },
      [&] { Base::setSilentMode(on); });
}

bool VQPrinterRequestReceiverPC2::setSilentMode(const Text& setting, const Text& startTime,
                                                const Text& endTime) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilitySetSilentSetting, setting);
  setWhenGiven(request, ZEPUtilitySilentStartTime, startTime);
  setWhenGiven(request, ZEPUtilitySilentEndTime, endTime);
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetSilentMode(request); },
      [&] { Base::setSilentMode(setting, startTime, endTime); });
}

bool VQPrinterRequestReceiverPC2::setCustomSettings(const platform::Value& settings) {
  const platform::Dictionary request = asStrings(settings);
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetCustomSettings(request); },
      [&] { Base::setCustomSettings(settings); });
}

bool VQPrinterRequestReceiverPC2::setPlainPaperFeeder(const Text& feeder) {
  platform::Dictionary request;
  setWhenGiven(request, ZEPUtilitySetPlainPaperFeeder, feeder);
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetPlainPaperFeeder(request); },
      [&] { Base::setPlainPaperFeeder(feeder); });
}

bool VQPrinterRequestReceiverPC2::setInkDetection(bool on) {
  const platform::Dictionary request{{ZEPUtilitySetInkDetection, oneOrZero(on)}};
  return forward(
      kJobTypeSetting, [&](Control& c) { return c.printerSetInkDetection(request); },
      [&] { Base::setInkDetection(on); });
}

// The status requests send their start notification whatever the plug-in
// answers (a refresh of the plug-in answers nothing). The plug-in's refresh
// posts its values and then its end.
void VQPrinterRequestReceiverPC2::updatePrinterStatusWithRequests(std::int32_t requests) {
  forward(
      kJobTypeStatus,
      [&](Control& c) {
        if (requests & kStatusRequestInkLevels)
          c.printerUpdateInkLevel();
        else
          c.printerUpdatePrinterStatus();
        return true;
      },
      [&] { Base::updatePrinterStatusWithRequests(requests); });
}

void VQPrinterRequestReceiverPC2::updatePrinterStatus() {
  forward(
      kJobTypeStatus,
      [](Control& c) {
        c.printerUpdatePrinterStatus();
        return true;
      },
      [&] { Base::updatePrinterStatus(); });
}

}  // namespace servicekit
