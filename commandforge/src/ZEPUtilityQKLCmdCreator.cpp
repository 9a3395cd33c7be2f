/*
 * Answers commands in three forms: fixed byte sequences for the mode switches, text lines looked
 * up in the command table, and XML documents for the job, mode shift and power commands. The table
 * commands go through selectedLine when a default selector exists and through settingLine when the
 * request must supply the value; a few with their own layout do the lookup themselves. A failed
 * lookup gives nullptr, so without the table those commands answer nothing, while the byte
 * sequences and XML documents still work. No method changes the creator, so the commands can be
 * asked for in any order.
 */
#include "ZEPUtilityQKLCmdCreator.h"

#include <commandforge/ZEPModeConstants.h>
#include <commandforge/ZEPUtilityCommandKeys.h>

#include "RequestValues.h"
#include "TolmDocument.h"
#include "ZEPUtilityTOLMCmdCreator.h"

extern "C" {
const uint8_t ZEPMode_EMULATION[2] = {0x1B, 0x40};
const uint8_t ZEPMode_QKLSTART[16] = {0x1B, 0x5B, 0x4B, 0x02, 0x00, 0x00, 0x1F, 'Q',
                                      'K',  'L',  'S',  'T',  'A',  'R',  'T',  0x0A};
const uint8_t ZEPMode_QKLEND[7] = {'Q', 'K', 'L', 'E', 'N', 'D', 0x0A};
const uint8_t ZEPMode_Control[19] = {'C', 'O', 'N', 'T', 'R', 'O', 'L', 'M', 'O', 'D',
                                     'E', '=', 'C', 'O', 'M', 'M', 'O', 'N', 0x0A};
}

namespace commandforge {

namespace {

constexpr std::string_view kPrintService = "print";
constexpr std::string_view kDefaultJobID = "00000002";

// The length comes from the array's type and not from a terminator, so the zero bytes inside
// ZEPMode_QKLSTART are kept and the arrays need no closing zero.
template <std::size_t N>
platform::Value bytes(const uint8_t (&array)[N]) {
  return platform::Data(array, array + N);
}

// A text of a table entry; nothing for anything else.
const std::string* entryText(const platform::Value& entry, std::string_view selector) {
  // The pointer refers to text held by the table, so callers build a new string from it and leave
  // the table as it is.
  const platform::Dictionary* table = entry.asDictionary();
  return table ? table->get(selector).asString() : nullptr;
}

}  // namespace

std::shared_ptr<ZEPUtilityQKLCmdCreator> ZEPUtilityQKLCmdCreator::initWithModelID(
    std::int16_t modelID, const CommandResources& resources) {
  return std::shared_ptr<ZEPUtilityQKLCmdCreator>(
      new ZEPUtilityQKLCmdCreator(resources.load("ZEPQKLCommandInfo.ucmd"),
                                  ZEPUtilityQKLPrinterInfo::initWithModelID(modelID, resources)));
}

ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandEmulation() {
  return bytes(ZEPMode_EMULATION);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandQKLModeStart() {
  return bytes(ZEPMode_QKLSTART);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandQKLModeEnd() {
  return bytes(ZEPMode_QKLEND);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandQKLControlMode() {
  return bytes(ZEPMode_Control);
}

// Only a null request gives nothing. An empty dictionary still gives a full document, with job ID
// 00000002, bidi 0, host mac and empty names. The names go into CDATA sections, the other values
// into escaped elements.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandStartJob(Request request) {
  const RequestValues d(request);
  if (!d.present()) return nullptr;
  // The printers' own form: the vkl prefix is used without being declared.
  return tolmDocument("StartJob", kPrintService,
                      TolmParams()
                          .plain("tolm:jobID", d.getOr(ZEPUtilityJobID, kDefaultJobID))
                          .plain("tolm:bidi", d.getOr(ZEPUtilityBidi, "0"))
                          .cdata("tolm:jobname", d.getOr(ZEPUtilityJobName, ""))
                          .cdata("tolm:username", d.getOr(ZEPUtilityUserName, ""))
                          .cdata("tolm:computername", d.getOr(ZEPUtilityComputerName, ""))
                          .cdata("tolm:job_description", d.getOr(ZEPUtilityJobDescription, ""))
                          .plain("vkl:host_environment", d.getOr(ZEPUtilityHost, "mac")));
}

// Falls back to the same job ID as commandStartJob, so a start and an end that both leave it out
// still name the same job.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandEndJob(Request request) {
  const RequestValues d(request);
  if (!d.present()) return nullptr;
  return tolmDocument("EndJob", kPrintService,
                      TolmParams().plain("tolm:jobID", d.getOr(ZEPUtilityJobID, kDefaultJobID)));
}

// Declares the vendor namespace, unlike commandStartJob, for its two vkl elements. The mode is
// passed on as given, or as 1 when the request has none.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandModeShift(Request request) {
  const RequestValues d(request);
  if (!d.present()) return nullptr;
  return tolmDocument("VendorCmd", kPrintService,
                      TolmParams()
                          .plain("tolm:jobID", d.getOr(ZEPUtilityJobID, kDefaultJobID))
                          .plain("vkl:vqoperation", "ModeShift")
                          .plain("vkl:vqmode", d.getOr(ZEPUtilityMode, "1")),
                      Namespaces::CommonAndVendor);
}

// Ignores the request, so a null one also gets the document, which is the same one the XML creator
// sends.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandPowerOn(Request) {
  return powerOnDocument();
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandPowerOff(Request) {
  return powerOffDocument();
}

ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::selectedLine(
    std::string_view tableKey, Request request, std::string_view selectorKey,
    std::string_view defaultSelector) const {
  const RequestValues d(request);
  // A selector given in the request replaces the default, with no fall-back.
  const std::string selector = d.getOr(selectorKey, defaultSelector);
  // A selector the table does not know gives nullptr here, even when the default entry exists.
  // With no request at all, getOr has already supplied the default, so the default line is sent.
  const std::string* text = entryText(zepUtilityQKLCmdObjectForKey(tableKey), selector);
  if (!text) return nullptr;
  return *text + "\n";
}

// The table key serves twice: it names the value in the request and the dictionary in the table
// where that value is looked up. There is no default, so a null request or a missing value gives
// nullptr, and so does a value the table does not list.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::settingLine(std::string_view tableKey,
                                                                   Request request) const {
  const auto value = RequestValues(request).get(tableKey);
  if (!value) return nullptr;
  const std::string* text = entryText(zepUtilityQKLCmdObjectForKey(tableKey), *value);
  if (!text) return nullptr;
  return *text + "\n";
}

// The three cleaning commands share one request key for the ink group and differ only in the table
// entry, so the same request can be used for each of them.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandCleaning(Request request) {
  return selectedLine(ZEPUtilityCleaning, request, ZEPUtilityCleaningGroupType,
                      ZEPUtilityCleaning_All);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandDeepCleaning(Request request) {
  return selectedLine(ZEPUtilityDeepCleaning, request, ZEPUtilityCleaningGroupType,
                      ZEPUtilityCleaning_All);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSystemCleaning(Request request) {
  return selectedLine(ZEPUtilitySystemCleaning, request, ZEPUtilityCleaningGroupType,
                      ZEPUtilityCleaning_All);
}
// From here to commandHeadAlignmentCheck the selector is the paper feeder, with the general feeder
// as the default.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandRollerCleaning(Request request) {
  return selectedLine(ZEPUtilityRollerCleaning, request, ZEPUtilityFeederType,
                      ZEPUtilityFeeder_General);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandPlatenCleaning(Request request) {
  return selectedLine(ZEPUtilityPlatenCleaning, request, ZEPUtilityFeederType,
                      ZEPUtilityFeeder_General);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandNozzleCheck(Request request) {
  return selectedLine(ZEPUtilityNozzleCheck, request, ZEPUtilityFeederType,
                      ZEPUtilityFeeder_General);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandHeadAlignmentCheck(Request request) {
  return selectedLine(ZEPUtilityHeadAlignmentCheck, request, ZEPUtilityFeederType,
                      ZEPUtilityFeeder_General);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandResetInkCounter(Request request) {
  return selectedLine(ZEPUtilityResetInkCounter, request, ZEPUtilityResetInkCounterGroupType,
                      ZEPUtilityResetInkCounter_All);
}

// Looks up two levels, first the alignment type and then the feeder, and appends the page number
// to the text found. The type is required, while the feeder defaults to the general one and the
// page to 1. If the table text were "X=", page 3 would give "X=3" and a line feed.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandHeadAlignment(Request request) {
  const RequestValues d(request);
  const auto type = d.get(ZEPUtilityHeadAlignmentType);
  if (!type) return nullptr;
  const std::string* text = entryText(zepUtilityQKLCmdObjectForKey(ZEPUtilityHeadAlignment)[*type],
                                      d.getOr(ZEPUtilityFeederType, ZEPUtilityFeeder_General));
  if (!text) return nullptr;
  return *text + d.getOr(ZEPUtilityHeadAlignmentPage, "1") + "\n";
}

ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetAutoPowerOff(Request request) {
  return settingLine(ZEPUtilitySetAutoPowerOff, request);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetAutoPowerOn(Request request) {
  return settingLine(ZEPUtilitySetAutoPowerOn, request);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetPaperGap(Request request) {
  return settingLine(ZEPUtilitySetPaperGap, request);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetMediaDetection(Request request) {
  return settingLine(ZEPUtilitySetMediaDetection, request);
}
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetInkDetection(Request request) {
  return settingLine(ZEPUtilitySetInkDetection, request);
}

// The table entry is itself a text here, not a dictionary of choices, so the requested level is
// appended to it as given and is not looked up. Both the prefix and the level are required.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetDryLevel(Request request) {
  const std::string* prefix = zepUtilityQKLCmdObjectForKey(ZEPUtilitySetDryLevel).asString();
  const auto value = RequestValues(request).get(ZEPUtilitySetDryLevel);
  if (!prefix || !value) return nullptr;
  return *prefix + *value + "\n";
}

// Gives one or two lines. The first is the text for the chosen setting, and without it nothing is
// sent.
ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetSilentMode(Request request) {
  const RequestValues d(request);
  const platform::Value& entry = zepUtilityQKLCmdObjectForKey(ZEPUtilitySetSilentSetting);
  const auto setting = d.get(ZEPUtilitySetSilentSetting);
  if (!setting) return nullptr;
  const std::string* text = entryText(entry, *setting);
  if (!text) return nullptr;
  std::string lines = *text + "\n";
  const auto start = d.get(ZEPUtilitySilentStartTime);
  const auto end = d.get(ZEPUtilitySilentEndTime);
  const std::string* timePrefix = entryText(entry, ZEPUtilitySilentTime);
  // The second line is added only for the timed setting, and only when both times and the prefix
  // exist; otherwise the first line goes out alone. Start 2100 and end 0700 are joined without a
  // separator, as 21000700 after the prefix.
  if (*setting == ZEPUtilitySettingTime && start && end && timePrefix) {
    lines += *timePrefix + *start + *end + "\n";
  }
  return lines;
}

ZEPUtilityPrtCommand::Command ZEPUtilityQKLCmdCreator::commandSetHeadAlignment(Request request) {
  const std::string* prefix = zepUtilityQKLCmdObjectForKey(ZEPUtilitySetHeadAlignment).asString();
  if (!prefix) return nullptr;
  const RequestValues d(request);
  // A page that was found also proves that the request is not null, which the dereference of
  // dictionary() below relies on. A null request therefore ends here too, with the empty text.
  const auto page = d.get(ZEPUtilityHeadAlignmentPage);
  if (!page) return std::string();  // an empty text, not nothing
  // One line per text entry of the request, the page entry included.
  std::string lines;
  for (const auto& [key, value] : *d.dictionary()) {
    // Entries that are not text are skipped, although get() above accepts such a value as the page
    // by taking its description.
    const std::string* text = value.asString();
    if (!text) continue;
    // Numbers that are not negative get an explicit plus sign, while negative ones bring their own
    // minus. With prefix "X", page 2 and key "Y", the text 3 gives "X2Y+3" and the text -1 gives
    // "X2Y-1".
    lines += *prefix + *page + key + (leadingInteger(*text) >= 0 ? "+" : "") + *text + "\n";
  }
  // Each line already ends in a line feed, so this one closes the block with an empty line.
  return lines + "\n";
}

}  // namespace commandforge
