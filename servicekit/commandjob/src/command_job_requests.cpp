// Each request of the command-job receiver: its command line, job type, the
// history entry it records once accepted and what its status thread waits
// for. Fields in brackets in the comments are written only when given.
#include <strings.h>

#include "printercore/forms.h"
#include "printercore/ppdx.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {
namespace {
namespace command_lines {

using Base = VQPrinterRequestReceiver2;

// None leaves the field out, while an empty string counts as given and is written as "key=" with
// nothing after it.
void addWhenGiven(CommandLine& line, const char* key, const Text& value) {
  if (value) line.add(key, std::string_view(*value));
}

// A field left blank is sent empty; anything else must be an account ID,
// which the command filter checks again.
bool isAccountIDOrBlank(std::string_view text) {
  return text.empty() || printercore::isAccountID(text);
}

// The flag is written as "1" or left out; there is no "0" form. The string_view is spelled out to
// pick the text overload of add, which also has one for a platform::Value.
void addPPDFlag(CommandLine& line, bool toPPDFlag) {
  if (toPPDFlag) line.add(ZEPUtilitySavePPDKeywords, std::string_view("1"));
}

// keyword [ZEPUtilityCleaningGroupType=group]
CommandLine cleaningLine(const char* keyword, const Text& group) {
  // Without a group the line is the bare keyword.
  CommandLine line(keyword);
  addWhenGiven(line, ZEPUtilityCleaningGroupType, group);
  return line;
}

// keyword [ZEPUtilityFeederType=input bin] [ZEPUtilityPaperType=low 16 bits of the media ID]
CommandLine inputBinLine(const char* keyword, const platform::Value& inputBin,
                         const platform::Value& mediaID) {
  // The bin may be a number or a string; another kind of value refuses the line. Null is tested
  // first for both arguments, so a missing one leaves its field out instead of being converted.
  // The media ID is cut to 16 bits: 65541 (0x10005) is sent as 5, and -1 as 65535.
  CommandLine line(keyword);
  if (!inputBin.isNull()) line.add(ZEPUtilityFeederType, inputBin);
  if (!mediaID.isNull())
    line.add(ZEPUtilityPaperType,
             static_cast<std::int64_t>(static_cast<std::uint16_t>(mediaID.intValue())));
  return line;
}

}  // namespace command_lines
}  // namespace

using namespace command_lines;

// The one request that records no history, hence the null function, which runRequest tests before
// calling. It is also submitted without the receiver's job title.
bool VQPrinterRequestReceiverCF2::sendEmptyCommand() {
  RequestPlan plan = RequestPlan::job(kJobTypeMediaCorrection);
  plan.useTitle = false;
  return runRequest(CommandLine(ZEPUtilityMaintenance), plan, nullptr);
}

// This is the pattern for the requests below: build the line, choose the plan, and hand over the
// base-class call that records the history. The Base:: qualifier is essential, as a plain call
// would enter this method again. Capturing by reference is fine because runRequest calls the
// function before it returns.
bool VQPrinterRequestReceiverCF2::cleaning(const Text& group) {
  return runRequest(cleaningLine(ZEPUtilityCleaning, group), RequestPlan::job(kJobTypeCleaning),
                    [&] { Base::cleaning(group); });
}

// Differs from cleaning in the keyword and the history entry. The job type is the same, so the
// type in the start notification does not tell the two apart.
bool VQPrinterRequestReceiverCF2::deepCleaning(const Text& group) {
  return runRequest(cleaningLine(ZEPUtilityDeepCleaning, group), RequestPlan::job(kJobTypeCleaning),
                    [&] { Base::deepCleaning(group); });
}

bool VQPrinterRequestReceiverCF2::systemCleaning(const Text& group) {
  return runRequest(cleaningLine(ZEPUtilitySystemCleaning, group),
                    RequestPlan::job(kJobTypeCleaning), [&] { Base::systemCleaning(group); });
}

// A number of 0 means not given and leaves the field out. The history call still receives all
// three arguments, the unsent count included.
bool VQPrinterRequestReceiverCF2::rollerCleaning(const Text& feeder, std::int32_t count,
                                                 std::int32_t number) {
  // The count is not sent.
  CommandLine line(ZEPUtilityRollerCleaning);
  addWhenGiven(line, ZEPUtilityFeederType, feeder);
  if (number != 0) line.add(ZEPUtilityCleaningNumber, number);
  return runRequest(line, RequestPlan::job(kJobTypeCleaning),
                    [&] { Base::rollerCleaning(feeder, count, number); });
}

bool VQPrinterRequestReceiverCF2::platenCleaning() {
  return runRequest(CommandLine(ZEPUtilityPlatenCleaning), RequestPlan::job(kJobTypeCleaning),
                    [&] { Base::platenCleaning(); });
}

bool VQPrinterRequestReceiverCF2::sheetCleaning() {
  return runRequest(CommandLine(ZEPUtilitySheetCleaning), RequestPlan::job(kJobTypeCleaning),
                    [&] { Base::sheetCleaning(); });
}

// Has a job type of its own, unlike the cleaning requests above, which share kJobTypeCleaning.
bool VQPrinterRequestReceiverCF2::agitation() {
  return runRequest(CommandLine(ZEPUtilityAgitation), RequestPlan::job(kJobTypeAgitation),
                    [&] { Base::agitation(); });
}

// Both fields are optional and independent; with neither the keyword goes out alone.
bool VQPrinterRequestReceiverCF2::nozzleCheck(const Text& feeder, const Text& cartridge) {
  CommandLine line(ZEPUtilityNozzleCheck);
  addWhenGiven(line, ZEPUtilityFeederType, feeder);
  addWhenGiven(line, ZEPUtilityCartridgeType, cartridge);
  return runRequest(line, RequestPlan::job(kJobTypeTestPrint),
                    [&] { Base::nozzleCheck(feeder, cartridge); });
}

// Sends the same keyword as nozzleCheck, but names the paper source by input bin and media ID
// instead of feeder and cartridge texts. A value that cannot be written refuses the line, so false
// is returned and no history is recorded.
bool VQPrinterRequestReceiverCF2::nozzleCheckWithInputBin(const platform::Value& inputBin,
                                                          const platform::Value& mediaID) {
  return runRequest(inputBinLine(ZEPUtilityNozzleCheck, inputBin, mediaID),
                    RequestPlan::job(kJobTypeTestPrint),
                    [&] { Base::nozzleCheckWithInputBin(inputBin, mediaID); });
}

// Shares the line format of nozzleCheckWithInputBin, so the cut of the media ID to 16 bits applies
// here as well.
bool VQPrinterRequestReceiverCF2::feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                                             const platform::Value& mediaID) {
  return runRequest(inputBinLine(ZEPUtilityFeedAdjustment, inputBin, mediaID),
                    RequestPlan::job(kJobTypeTestPrint),
                    [&] { Base::feedAdjustmentWithInputBin(inputBin, mediaID); });
}

bool VQPrinterRequestReceiverCF2::headAlignmentCheck(const Text& feeder) {
  CommandLine line(ZEPUtilityHeadAlignmentCheck);
  addWhenGiven(line, ZEPUtilityFeederType, feeder);
  return runRequest(line, RequestPlan::job(kJobTypeTestPrint),
                    [&] { Base::headAlignmentCheck(feeder); });
}

// The PPD flag travels on the command line alone; the history call is not told of it.
bool VQPrinterRequestReceiverCF2::pthPattern(const Text& feeder, bool toPPDFlag) {
  CommandLine line(ZEPUtilityPthPattern);
  addWhenGiven(line, ZEPUtilityFeederType, feeder);
  addPPDFlag(line, toPPDFlag);
  return runRequest(line, RequestPlan::job(kJobTypeTestPrint), [&] { Base::pthPattern(feeder); });
}

bool VQPrinterRequestReceiverCF2::headAlignment(const Text& type, std::int32_t page,
                                                const Text& feeder, const Text& cartridge,
                                                const Text& option, bool toPPDFlag) {
  // The alignment type is required.
  CommandLine line(ZEPUtilityHeadAlignment);
  // Refusing marks the line and lets the building go on; runRequest then returns false before it
  // takes a lock or sends a notification.
  if (!type) line.refuse();
  addWhenGiven(line, ZEPUtilityHeadAlignmentType, type);
  // Written even when it is 0, unlike the cleaning number of rollerCleaning.
  line.add(ZEPUtilityHeadAlignmentPage, page);
  addWhenGiven(line, ZEPUtilityFeederType, feeder);
  addWhenGiven(line, ZEPUtilityCartridgeType, cartridge);
  addWhenGiven(line, ZEPUtilityMaintenanceOption, option);
  addPPDFlag(line, toPPDFlag);
  // The type is tested before it is dereferenced, since a refused line still gets this far. Case
  // is ignored for choosing the job type, but the line carries the type exactly as the caller
  // spelled it.
  const bool manual = type && ::strcasecmp(type->c_str(), ZEPUtilityHeadAlignment_Manual) == 0;
  return runRequest(line,
                    RequestPlan::job(manual ? kJobTypeHeadAlignmentManual : kJobTypeHeadAlignment),
                    [&] { Base::headAlignment(type, page, feeder, cartridge, option); });
}

// A null value is accepted and leaves just the page on the line, whereas a non-null value that is
// not a dictionary refuses it. The entries come first, in the dictionary's order, then the page.
bool VQPrinterRequestReceiverCF2::setHeadAlignment(const platform::Value& values,
                                                   std::int32_t page) {
  CommandLine line(ZEPUtilitySetHeadAlignment);
  if (!values.isNull()) line.addEach(values);
  line.add(ZEPUtilityHeadAlignmentPage, page);
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setHeadAlignment(values, page); });
}

// As the overload above, with the cartridge as a last, optional field and passed on to the
// matching history call.
bool VQPrinterRequestReceiverCF2::setHeadAlignment(const platform::Value& values, std::int32_t page,
                                                   const Text& cartridge) {
  CommandLine line(ZEPUtilitySetHeadAlignment);
  if (!values.isNull()) line.addEach(values);
  line.add(ZEPUtilityHeadAlignmentPage, page);
  addWhenGiven(line, ZEPUtilityCartridgeType, cartridge);
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setHeadAlignment(values, page, cartridge); });
}

// With no group the line is refused, so a reset cannot go out without saying which counters it is
// for.
bool VQPrinterRequestReceiverCF2::resetInkCounter(const Text& group) {
  // The group is required.
  CommandLine line(ZEPUtilityResetInkCounter);
  if (!group) line.refuse();
  addWhenGiven(line, ZEPUtilityResetInkCounterGroupType, group);
  return runRequest(line, RequestPlan::job(kJobTypeSetting), [&] { Base::resetInkCounter(group); });
}

bool VQPrinterRequestReceiverCF2::powerOff() {
  return runRequest(CommandLine(ZEPUtilityPowerOff), RequestPlan::job(kJobTypeSetting),
                    [&] { Base::powerOff(); });
}

bool VQPrinterRequestReceiverCF2::updatePrinterSettingInformation() {
  return runRequest(CommandLine(ZEPUtilityUpdateSetting), RequestPlan::statusRequest(),
                    [&] { Base::updatePrinterSettingInformation(); });
}

// Off is sent as an explicit "0", not by leaving the field out, because a line without the setting
// would not say which mode is wanted.
bool VQPrinterRequestReceiverCF2::setSilentMode(bool on, bool toPPDFlag) {
  CommandLine line(ZEPUtilitySetSilentMode);
  line.add(ZEPUtilitySetSilentSetting, std::string_view(on ? "1" : "0"));
  addPPDFlag(line, toPPDFlag);
  return runRequest(line, RequestPlan::job(kJobTypeSetting), [&] { Base::setSilentMode(on); });
}

// The two times are independent of each other and of the mode; neither is checked for its form
// here. A text such as "22:30" passes because ":" is among the characters a value may hold, while
// "10 PM" refuses the line for its blank.
bool VQPrinterRequestReceiverCF2::setSilentMode(const Text& setting, const Text& startTime,
                                                const Text& endTime, bool toPPDFlag) {
  // The mode is required.
  CommandLine line(ZEPUtilitySetSilentMode);
  if (!setting) line.refuse();
  addWhenGiven(line, ZEPUtilitySetSilentSetting, setting);
  addWhenGiven(line, ZEPUtilitySilentStartTime, startTime);
  addWhenGiven(line, ZEPUtilitySilentEndTime, endTime);
  addPPDFlag(line, toPPDFlag);
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setSilentMode(setting, startTime, endTime); });
}

// One field is written per entry, under the dictionary's own keys. A single unusable key or value
// refuses the whole line, so a part of the settings is never sent without the rest.
bool VQPrinterRequestReceiverCF2::setCustomSettings(const platform::Value& settings,
                                                    bool toPPDFlag) {
  CommandLine line(ZEPUtilitySetCustomSettings);
  if (!settings.isNull()) line.addEach(settings);
  addPPDFlag(line, toPPDFlag);
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setCustomSettings(settings); });
}

// The line is built as in setCustomSettings and differs in its keyword, with the same rules for
// null and for values that cannot be written.
bool VQPrinterRequestReceiverCF2::setAutoPowerSettings(const platform::Value& settings,
                                                       bool toPPDFlag) {
  CommandLine line(ZEPUtilitySetAutoPowerSettings);
  if (!settings.isNull()) line.addEach(settings);
  addPPDFlag(line, toPPDFlag);
  // Recorded as a custom-settings request.
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setCustomSettings(settings); });
}

// One constant serves both as the keyword and as the key of the field, so the line reads "K
// K=feeder", with K standing for that constant.
bool VQPrinterRequestReceiverCF2::setPlainPaperFeeder(const Text& feeder, bool toPPDFlag) {
  // The feeder is required.
  CommandLine line(ZEPUtilitySetPlainPaperFeeder);
  if (!feeder) line.refuse();
  addWhenGiven(line, ZEPUtilitySetPlainPaperFeeder, feeder);
  addPPDFlag(line, toPPDFlag);
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setPlainPaperFeeder(feeder); });
}

// Keyword and key are again the same constant, and off is sent as "0".
bool VQPrinterRequestReceiverCF2::setInkDetection(bool on, bool toPPDFlag) {
  CommandLine line(ZEPUtilitySetInkDetection);
  line.add(ZEPUtilitySetInkDetection, std::string_view(on ? "1" : "0"));
  addPPDFlag(line, toPPDFlag);
  return runRequest(line, RequestPlan::job(kJobTypeSetting), [&] { Base::setInkDetection(on); });
}

bool VQPrinterRequestReceiverCF2::setAccountID(const Text& accountID, const Text& user) {
  CommandLine line(ZEPUtilitySaveAccountID);
  // Both arguments must be given, but the account ID may be blank and is then sent as an empty
  // value. The test for none comes first, since the last condition dereferences the ID.
  if (!accountID || !user || !isAccountIDOrBlank(*accountID)) line.refuse();
  addWhenGiven(line, ZEPUtilityAccountID, accountID);
  addWhenGiven(line, ZEPUtilityUserName, user);
  // Saving to the PPD is always requested here; there is no flag for the caller to choose.
  line.add(ZEPUtilitySavePPDKeywords, std::string_view("1"));
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setAccountID(accountID, user); });
}

// One unusable ID stops the whole request, in contrast to deleteClearCoatFiles, which skips such
// entries. An empty array is submitted with an empty value. All IDs share one line, so a list that
// takes it past 4,096 bytes is refused by runRequest.
bool VQPrinterRequestReceiverCF2::setAccountIDArray(const platform::Value& accountIDs,
                                                    const Text& user) {
  const platform::Array* ids = accountIDs.asArray();
  CommandLine line(ZEPUtilitySaveAccountID);
  if (ids == nullptr || !user) return false;  // nothing is submitted
  line.add(ZEPUtilityUserName, std::string_view(*user));
  std::string joined;  // joined by "," without blanks
  for (const platform::Value& id : *ids) {
    const auto text = commandFieldText(id);
    if (!text || !isAccountIDOrBlank(*text)) return false;
    // The comma goes in front of later entries, so none trails: 12 and 34 become "12,34". A blank
    // after the comma would refuse the line.
    if (!joined.empty()) joined += ',';
    joined += *text;
  }
  line.add(ZEPUtilityAccountID, std::string_view(joined));
  line.add(ZEPUtilitySavePPDKeywords, std::string_view("1"));
  // The history entry names the user but carries no account ID, unlike the one of setAccountID.
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::setAccountID(std::nullopt, user); });
}

// A non-null value that is not a dictionary is refused by addEach, with the same result of false.
// An empty dictionary sends the bare keyword.
bool VQPrinterRequestReceiverCF2::ppdWriteAttrAndValue(const platform::Value& keywords) {
  if (keywords.isNull()) return false;  // nothing is submitted
  CommandLine line(ZEPUtilitySavePPDKeywords);
  line.addEach(keywords);
  return runRequest(line, RequestPlan::job(kJobTypeSetting),
                    [&] { Base::ppdWriteAttrAndValue(keywords); });
}

// The result of runRequest is dropped, so a caller does not learn from here that a job was already
// running or the submission failed.
void VQPrinterRequestReceiverCF2::updatePrinterStatus() {
  runRequest(CommandLine(ZEPUtilityUpdatePrinterStatus), RequestPlan::statusRequest(),
             [&] { Base::updatePrinterStatus(); });
}

void VQPrinterRequestReceiverCF2::updatePrinterStatusWithRequests(std::int32_t requests) {
  // The media parameters are cleared first, also when the request is refused.
  if (requests & kStatusRequestMediaParameters) setZep_mediaParamArray({});
  // The ink-level bit alone decides the keyword, even when other bits are set with it. The full
  // set of bits is handed to the plan.
  const char* keyword = (requests & kStatusRequestInkLevels) ? ZEPUtilityUpdateInkLevel
                                                             : ZEPUtilityUpdatePrinterStatus;
  runRequest(CommandLine(keyword), RequestPlan::statusRequest(requests),
             [&] { Base::updatePrinterStatusWithRequests(requests); });
}

// Entries that are not form UUIDs are skipped, not refused: of three entries with an unusable
// second one, the first and third are sent, joined by a comma.
bool VQPrinterRequestReceiverCF2::deleteClearCoatFiles(const platform::Value& uuids) {
  const platform::Array* files = uuids.asArray();
  if (files == nullptr) return false;
  std::string joined;  // an empty value for an empty array
  for (const platform::Value& uuid : *files) {
    // The filter splits the list at commas and deletes files by these
    // names: anything but a form UUID is left out.
    const auto text = commandFieldText(uuid);
    if (!text || !printercore::isFormFileUUID(*text)) continue;
    if (!joined.empty()) joined += ',';
    joined += *text;
  }
  // Identifiers were given but none is a form's: there is nothing to delete.
  if (joined.empty() && !files->empty()) return false;
  CommandLine line(ZEPUtilityDeleteFile);
  line.add(ZEPUtilityFileUUIDs, std::string_view(joined));
  // Recorded in the history as a plain status update, so the entry does not show that files were
  // to be deleted.
  return runRequest(line, RequestPlan::statusRequest(0, 99), [&] { Base::updatePrinterStatus(); });
}

// Takes no arguments and sends the bare keyword. Its history entry is that of updatePrinterStatus
// as well.
bool VQPrinterRequestReceiverCF2::updatePPD() {
  return runRequest(CommandLine(ZEPUtilityUpdatePPD), RequestPlan::statusRequest(0, 100),
                    [&] { Base::updatePrinterStatus(); });
}

}  // namespace servicekit
