/*
 * Translates one parsed command into a method name and an argument for the printer manager.
 * managerRequestFor drops the keyword's prefix and tries the cases in turn; two tables cover
 * groups of keywords whose method has the same name, with the fields passed as they stand or
 * through wrapped. Nothing is sent from here: the method is only a string that
 * PrinterManagerTarget::run looks up later, so both places must spell it alike.
 */
#include "manager_requests.h"

#include <array>
#include <string>
#include <string_view>

#include "printercore/ppdx.h"

namespace orderpress2 {
namespace {

constexpr std::string_view kPrefix = "ZEPUtility";
constexpr const char* kSavePPDKeywords = "ZEPUtilitySavePPDKeywords";
constexpr const char* kCommandParam = "ZEPCommandParam";
constexpr const char* kSilentSetting = "ZEPUtilitySetSilentSetting";

// Keywords whose request takes the fields as they stand.
constexpr std::array<std::string_view, 11> kPlainRequests{
    "Cleaning",       "DeepCleaning",       "SystemCleaning", "RollerCleaning",
    "PlatenCleaning", "SheetCleaning",      "Agitation",      "NozzleCheck",
    "FeedAdjustment", "HeadAlignmentCheck", "ResetInkCounter"};
// Keywords whose request takes the wrapped fields.
constexpr std::array<std::string_view, 7> kWrappedRequests{
    "HeadAlignment",        "PthPattern",          "SetSilentMode",  "SetCustomSettings",
    "SetAutoPowerSettings", "SetPlainPaperFeeder", "SetInkDetection"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view name) {
  for (std::string_view entry : list) {
    if (entry == name) return true;
  }
  return false;
}

// "cleaning" from "Cleaning": the manager's methods begin in lower case.
std::string methodName(std::string_view name) {
  std::string method(name);
  // Only the first letter changes, by the ASCII distance of 32: "PthPattern" becomes "pthPattern".
  if (!method.empty() && method[0] >= 'A' && method[0] <= 'Z') method[0] = char(method[0] + 32);
  return method;
}

// Empty text gives an empty array, not one empty item. Otherwise there is one item more than there
// are commas, and empty ones are kept: "a,,b" gives "a", "" and "b".
platform::Array splitAtCommas(const std::string& text) {
  platform::Array items;
  if (text.empty()) return items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // For the last item comma is npos, and the huge length that results is cut by substr to the
    // rest of the text.
    items.emplace_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// Works on a copy of the fields and lifts the save field out of them into a boolean beside them.
// The fields "a=2 ZEPUtilitySavePPDKeywords=1" become {ZEPCommandParam: {a: 2},
// ZEPUtilitySavePPDKeywords: true}; a save value other than "1" gives false.
platform::Dictionary wrapped(const CommandLine& command) {
  platform::Dictionary fields = command.fields;
  const bool save = fields.get(kSavePPDKeywords).stringValue() == "1";
  fields.erase(kSavePPDKeywords);
  if (command.keyword == "ZEPUtilitySetSilentMode") {
    if (const platform::Value* setting = fields.find(kSilentSetting)) {
      // The text is copied first, because set replaces the value that setting points to. A value
      // other than "1" or "0" stays as it was.
      const std::string value = setting->stringValue();
      if (value == "1") fields.set(kSilentSetting, "ZEPUtilitySettingOn");
      if (value == "0") fields.set(kSilentSetting, "ZEPUtilitySettingOff");
    }
  }
  return platform::Dictionary{{kCommandParam, std::move(fields)}, {kSavePPDKeywords, save}};
}

RequestOrError request(std::string method, platform::Value argument = {}) {
  return {ManagerRequest{std::move(method), std::move(argument)}, {}};
}

}  // namespace

RequestOrError managerRequestFor(const CommandLine& command, std::string_view jobUser) {
  const std::string_view keyword = command.keyword;
  // These two keywords lack the prefix, so they must be handled before the prefix test below.
  if (keyword == "ReportLevels") return request("updateInkLevel");
  if (keyword == "PrintSelfTestPage") return request("nozzleCheck", platform::Dictionary{});
  if (keyword.substr(0, kPrefix.size()) != kPrefix) return {std::nullopt, "Unknown command."};
  const std::string_view name = keyword.substr(kPrefix.size());

  // SetHeadAlignment takes its fields unwrapped, although HeadAlignment is in the wrapped table.
  if (among(kPlainRequests, name) || name == "SetHeadAlignment")
    return request(methodName(name), command.fields);
  if (among(kWrappedRequests, name)) return request(methodName(name), wrapped(command));
  if (name == "PowerOff") return request("powerOff");
  if (name == "UpdatePrinterStatus" || name == "UpdateSetting")
    return request("updatePrinterStatus");
  if (name == "UpdateInkLevel") return request("updateInkLevel");
  if (name == "SavePPDKeywords") return request("savePPDKeywords", command.fields);
  if (name == "UpdatePPD") return request("updatePPD");
  if (name == "Maintenance") return request("updateDriverSetting");
  if (name == "DeleteFile") {
    // The argument is an array here, not a dictionary; PrinterManagerTarget::run puts it back
    // under its field name.
    return request("deleteFile",
                   splitAtCommas(command.fields.get("ZEPUtilityFileUUIDs").stringValue()));
  }
  if (name == "SaveAccountID") {
    const std::string user = command.fields.get("ZEPUtilityUserName").stringValue();
    // An empty name is refused on its own, so it cannot match an empty job user.
    if (user.empty() || user != jobUser)
      return {std::nullopt, "Account IDs can be saved only for the job's own user."};
    platform::Array ids = splitAtCommas(command.fields.get("ZEPUtilityAccountID").stringValue());
    // A field the user left blank is sent empty; anything else must be an ID.
    for (const platform::Value& id : ids) {
      // One bad ID refuses the whole save, and through runCommandFilter the whole file.
      const std::string text = id.stringValue();
      if (!text.empty() && !printercore::isAccountID(text))
        return {std::nullopt, printercore::accountIDRefusal(text)};
    }
    platform::Dictionary argument = command.fields;
    // The array replaces the comma-separated text under the same key; the other fields, the user
    // name among them, go along unchanged.
    argument.set("ZEPUtilityAccountID", std::move(ids));
    return request("saveAccountID", std::move(argument));
  }
  // A prefixed keyword ends here when no case above names it, even if the parser's table lists it.
  return {std::nullopt, "Unknown command."};
}

}  // namespace orderpress2
