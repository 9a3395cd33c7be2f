/*
 * Holds the table of requests the tool knows and the parser for their arguments. Each entry joins
 * a name and its help text to a function that calls Servicekit2, and its kind tells the runner
 * whether to print the answer at once or to follow notifications. The command line is split into
 * positional words and key=value entries, which the entry functions then read by index or as one
 * dictionary. The table is built once, on first use, and serves both the lookup by name and the
 * help text, so an entry added to it appears in both.
 */
#include "request_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "printercore/ppdx.h"

namespace servicekit::tools {
namespace {

using platform::Value;
using Args = RequestArguments;
using Kind = ToolRequest::Kind;

// Turns an absent text into a null value, which the runner prints as nil, apart from an empty
// text, which it prints as a pair of quotes.
Value text(const Text& value) { return value ? Value(*value) : Value(); }

// A key=value word's value: YES/NO (true/false) as a Boolean, digits as a
// number, anything else as text.
Value entryValue(const std::string& word) {
  // Only these exact spellings become Booleans. A word such as yes or on stays text here, although
  // flag() takes it as true for a positional word.
  if (word == "YES" || word == "true") return Value(true);
  if (word == "NO" || word == "false") return Value(false);
  // Nine digits at most, so the largest, 999999999, fits a 32-bit int; a longer run of digits
  // stays text. The empty test is needed because find_first_not_of finds nothing in an empty word
  // either, and "key=" would become 0. A sign or a point also makes the value text: -5 and 1.5 are
  // not numbers here.
  const bool digits = !word.empty() && word.size() < 10 &&
                      word.find_first_not_of("0123456789") == std::string::npos;
  if (digits) return Value(std::atoi(word.c_str()));
  return Value(word);
}

// Whether each ID given is one (or blank, as an empty field is sent); the
// first that is not is named on standard error.
bool accountIDsAreUsable(const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    // A blank ID passes without being checked; the first one refused ends the loop, so one message
    // is printed at most.
    if (id.empty() || printercore::isAccountID(id)) continue;
    std::fprintf(stderr, "kelvo-servicekit: %s\n", printercore::accountIDRefusal(id).c_str());
    return false;
  }
  return true;
}

// A request followed to its end; `start` answers whether it started.
ToolRequest followed(const char* name, const char* arguments, const char* help,
                     std::function<bool(Servicekit2&, const Args&)> start) {
  // Wraps the bool in a Value so that every entry has the same function type; the runner turns it
  // back with boolValue and prints "refused" on false. The entry keeps the bare name and argument
  // pointers, so callers must pass strings that outlive the table, such as literals.
  return {name, arguments, help, Kind::Followed,
          [start = std::move(start)](Servicekit2& kit, const Args& a) {
            return Value(start(kit, a));
          }};
}

// For requests whose result is complete when the call returns. The runner prints the value and
// exits without waiting for a notification.
ToolRequest answered(const char* name, const char* arguments, const char* help,
                     std::function<Value(Servicekit2&, const Args&)> answer) {
  return {name, arguments, help, Kind::Answered, std::move(answer)};
}

// The order of the entries is the order in the help. Names have to be unique, since the lookup
// stops at the first match and would hide a later one.
std::vector<ToolRequest> makeRequests() {
  std::vector<ToolRequest> r;
  // --- cleaning ---
  r.push_back(followed("cleaning", "[group]", "a cleaning (ZEPUtilityCleaning_All, ...)",
                       [](Servicekit2& k, const Args& a) { return k.cleaning(a.word(0)); }));
  r.push_back(followed("deepCleaning", "[group]", "a deep cleaning",
                       [](Servicekit2& k, const Args& a) { return k.deepCleaning(a.word(0)); }));
  r.push_back(followed("systemCleaning", "[group]", "a system cleaning",
                       [](Servicekit2& k, const Args& a) { return k.systemCleaning(a.word(0)); }));
  // Here word 0 is text, while words 1 and 2 are read as numbers, so the order on the command line
  // matters.
  r.push_back(followed("rollerCleaning", "<feeder> <count> <number>", "a roller cleaning",
                       [](Servicekit2& k, const Args& a) {
                         return k.rollerCleaning(a.word(0), a.number(1), a.number(2));
                       }));
  r.push_back(followed("platenCleaning", "", "a platen cleaning",
                       [](Servicekit2& k, const Args&) { return k.platenCleaning(); }));
  r.push_back(followed("sheetCleaning", "", "a sheet cleaning",
                       [](Servicekit2& k, const Args&) { return k.sheetCleaning(); }));
  r.push_back(followed("agitation", "", "agitates the ink",
                       [](Servicekit2& k, const Args&) { return k.agitation(); }));
  // --- test prints ---
  r.push_back(followed(
      "nozzleCheck", "[feeder] [cartridge]", "a nozzle check print",
      [](Servicekit2& k, const Args& a) { return k.nozzleCheck(a.word(0), a.word(1)); }));
  r.push_back(followed("nozzleCheckWithInputBin", "<bin> <mediaID>",
                       "a nozzle check print on a bin and media (numbers)",
                       [](Servicekit2& k, const Args& a) {
                         return k.nozzleCheckWithInputBin(a.number(0), a.number(1));
                       }));
  r.push_back(followed("feedAdjustmentWithInputBin", "<bin> <mediaID>",
                       "a feed adjustment print on a bin and media (numbers)",
                       [](Servicekit2& k, const Args& a) {
                         return k.feedAdjustmentWithInputBin(a.number(0), a.number(1));
                       }));
  r.push_back(followed(
      "headAlignmentCheck", "[feeder]", "a head alignment check print",
      [](Servicekit2& k, const Args& a) { return k.headAlignmentCheck(a.word(0)); }));
  // With --to-ppd the overload with a trailing true is called; without it that argument is left
  // out, so the shorter overload or its default decides. The other requests marked (--to-ppd) work
  // in the same way.
  r.push_back(followed("pthPattern", "[feeder]", "a paper thickness pattern (--to-ppd)",
                       [](Servicekit2& k, const Args& a) {
                         return a.toPPD ? k.pthPattern(a.word(0), true) : k.pthPattern(a.word(0));
                       }));
  // Arguments can be left out only from the end. Three words give type, page and feeder, with
  // cartridge and option absent; a cartridge cannot be given without a feeder before it.
  r.push_back(followed("headAlignment", "<type> <page> [feeder] [cartridge] [option]",
                       "a head alignment print (--to-ppd)", [](Servicekit2& k, const Args& a) {
                         if (a.toPPD)
                           return k.headAlignment(a.word(0), a.number(1), a.word(2), a.word(3),
                                                  a.word(4), true);
                         return k.headAlignment(a.word(0), a.number(1), a.word(2), a.word(3),
                                                a.word(4));
                       }));
  // The key=value words do not count as positions, so they may stand anywhere: "1 a=3 C" gives
  // page 1, cartridge C and a dictionary with a set to 3.
  r.push_back(followed("setHeadAlignment", "<page> [cartridge] key=value...",
                       "sends entered alignment values", [](Servicekit2& k, const Args& a) {
                         // The cartridge overload is chosen only when a second plain word exists.
                         if (a.word(1))
                           return k.setHeadAlignment(a.dictionary(), a.number(0), a.word(1));
                         return k.setHeadAlignment(a.dictionary(), a.number(0));
                       }));
  // --- settings ---
  r.push_back(followed(
      "resetInkCounter", "<group>", "resets an ink counter",
      [](Servicekit2& k, const Args& a) { return k.resetInkCounter(a.word(0)); }));
  r.push_back(followed("powerOff", "", "switches the printer off",
                       [](Servicekit2& k, const Args&) { return k.powerOff(); }));
  r.push_back(followed(
      "updatePrinterSettingInformation", "", "reads the printer's settings",
      [](Servicekit2& k, const Args&) { return k.updatePrinterSettingInformation(); }));
  r.push_back(followed(
      "setSilentMode", "<YES|NO> | <setting> [start] [end]",
      "the silent mode on or off, or a setting\n"
      "                              (ZEPUtilitySettingTime, ...) with its hours (--to-ppd)",
      [](Servicekit2& k, const Args& a) {
        // The prefix of the first word selects between the two forms. A word starting with
        // ZEPUtility is a setting name with optional start and end; any other word, or none, is
        // read by flag(), so "on" switches the mode on and "off" switches it off.
        const std::string first = a.word(0).value_or("");
        if (!first.starts_with("ZEPUtility"))
          return a.toPPD ? k.setSilentMode(a.flag(0), true) : k.setSilentMode(a.flag(0));
        if (a.toPPD) return k.setSilentMode(a.word(0), a.word(1), a.word(2), true);
        return k.setSilentMode(a.word(0), a.word(1), a.word(2));
      }));
  r.push_back(followed("setCustomSettings", "key=value...", "custom settings (--to-ppd)",
                       [](Servicekit2& k, const Args& a) {
                         return a.toPPD ? k.setCustomSettings(a.dictionary(), true)
                                        : k.setCustomSettings(a.dictionary());
                       }));
  r.push_back(followed("setAutoPowerSettings", "key=value...",
                       "automatic power settings (--to-ppd)", [](Servicekit2& k, const Args& a) {
                         return a.toPPD ? k.setAutoPowerSettings(a.dictionary(), true)
                                        : k.setAutoPowerSettings(a.dictionary());
                       }));
  r.push_back(followed("setPlainPaperFeeder", "<feeder>", "the plain paper feeder (--to-ppd)",
                       [](Servicekit2& k, const Args& a) {
                         return a.toPPD ? k.setPlainPaperFeeder(a.word(0), true)
                                        : k.setPlainPaperFeeder(a.word(0));
                       }));
  r.push_back(followed("setInkDetection", "<YES|NO>", "the ink detection (--to-ppd)",
                       [](Servicekit2& k, const Args& a) {
                         // A missing or unrecognised word reads as false through flag().
                         return a.toPPD ? k.setInkDetection(a.flag(0), true)
                                        : k.setInkDetection(a.flag(0));
                       }));
  r.push_back(followed("setAccountID", "<account> <user>", "an account ID for a user",
                       [](Servicekit2& k, const Args& a) {
                         // The check runs first and && stops there, so a refused ID never reaches
                         // Servicekit2 and the request counts as refused. A missing account is
                         // checked as a blank one, which passes, and setAccountID then receives
                         // the empty optional.
                         return accountIDsAreUsable({a.word(0).value_or("")}) &&
                                k.setAccountID(a.word(0), a.word(1));
                       }));
  // The user comes first here, the reverse of setAccountID, because the accounts are a list of
  // open length.
  r.push_back(followed("setAccountIDArray", "<user> <account>...", "account IDs for a user",
                       [](Servicekit2& k, const Args& a) {
                         std::vector<std::string> words;
                         platform::Array ids;
                         // Starts at 1 to skip the user. The same IDs are collected twice: as
                         // strings for the check and as an Array for the call. With no account
                         // given, both are empty, the check passes and the call receives an empty
                         // array.
                         for (std::size_t i = 1; i < a.words.size(); ++i) {
                           words.push_back(a.words[i]);
                           ids.push_back(a.words[i]);
                         }
                         return accountIDsAreUsable(words) && k.setAccountIDArray(ids, a.word(0));
                       }));
  // --- status ---
  r.push_back(followed("status", "<bits>",
                       "updatePrinterStatusWithRequests: 0x01 ink levels,\n"
                       "                              0x02 settings, 0x04 alignment, 0x08 "
                       "battery,\n"
                       "                              0x10 waste ink, 0x20 media; prints the "
                       "values",
                       [](Servicekit2& k, const Args& a) {
                         // The bits can be combined and given in hex: 0x21 asks for ink levels and
                         // media, 0x01 plus 0x20. The call's own result is not used; whether the
                         // request started is judged by the presence of a history entry at index
                         // 0.
                         k.updatePrinterStatusWithRequests(a.number(0));
                         return k.printerHistoryActionAtIndex(0).has_value();
                       }));
  r.push_back(followed("updatePrinterStatus", "", "reads the printer's status; prints the values",
                       [](Servicekit2& k, const Args&) {
                         // Judged by the history entry as for "status", but without a choice of
                         // bits.
                         k.updatePrinterStatus();
                         return k.printerHistoryActionAtIndex(0).has_value();
                       }));
  // The answer comes from a status read: before one, neither path knows.
  r.push_back(followed("isInkLevelCheckAvailable", "",
                       "reads the ink levels; whether they can be read (YES or NO)",
                       [](Servicekit2& k, const Args&) {
                         // Asks for the ink levels alone. The bool returned here only says whether
                         // the read started; the YES or NO the user wants is printed by the runner
                         // after the end notification.
                         k.updatePrinterStatusWithRequests(kStatusRequestInkLevels);
                         return k.printerHistoryActionAtIndex(0).has_value();
                       }));
  // --- media ---
  r.push_back(followed("checkMediaUpdate", "", "whether the printer's media differ from the PPD's",
                       [](Servicekit2& k, const Args&) { return k.checkMediaUpdate(); }));
  r.push_back(followed("updateMedia", "[IsSupportPreset=YES ...]",
                       "the media update (needs the privileged helper)",
                       [](Servicekit2& k, const Args& a) {
                         // Without any key=value word dictionary() is null, and the plain
                         // updateMedia is called instead of the variant with information.
                         const Value options = a.dictionary();
                         return options.isNull() ? k.updateMedia()
                                                 : k.updateMediaWithInformation(options);
                       }));
  // Built without followed() because its kind differs: the runner goes on to wait for the end even
  // when the call answers false.
  r.push_back({"correctMedia", "[IsSupportPreset=YES ...]",
               "the media correction of the PPD's profile list as it is\n"
               "                              (needs the privileged helper)",
               Kind::FollowedWhateverItAnswers, [](Servicekit2& k, const Args& a) {
                 // Called for its effect, so the returned value is dropped; it has to come before
                 // the correction starts.
                 k.correctMediaDictionary();  // clears the last correction's cancel
                 // A copy, since the arguments are const and the profile list still has to be
                 // added.
                 platform::Dictionary request = a.entries;
                 // The list is read from the object at this moment, so the correction works on the
                 // PPD's current profiles and the user need not supply them.
                 request.set("MediaArray", k.correctMediaArray());
                 return Value(k.correctMediaWithCorrectMediaDictionary(request));
               }});
  r.push_back(answered("correctMediaArray", "", "the PPD's profile list",
                       [](Servicekit2& k, const Args&) { return k.correctMediaArray(); }));
  r.push_back(answered("correctMediaDictionary", "", "the correction's question",
                       [](Servicekit2& k, const Args&) { return k.correctMediaDictionary(); }));
  r.push_back(answered("isPopHeaderDifference", "", "the last media check's answer",
                       [](Servicekit2& k, const Args&) { return Value(k.isPopHeaderDifference()); }));
  r.push_back(answered("terminateHelperTool", "", "asks the privileged helper to end",
                       [](Servicekit2& k, const Args&) {
                         // The runner tests for this request by name and keeps the main loop
                         // running for one second afterwards, so a new name has to be changed
                         // there too.
                         k.terminateHelperTool();
                         return Value("asked");
                       }));
  // --- PPD ---
  r.push_back(followed("updatePPD", "", "refreshes the queue's PPD from the printer",
                       [](Servicekit2& k, const Args&) { return k.updatePPD(); }));
  r.push_back(followed("ppdWriteAttrAndValue", "key=value...", "writes PPD keywords",
                       [](Servicekit2& k, const Args& a) {
                         // Receives a null value, not an empty dictionary, when no key=value word
                         // was given.
                         return k.ppdWriteAttrAndValue(a.dictionary());
                       }));
  r.push_back(answered("deleteClearCoatFiles", "<uuid>...", "deletes clear-coat forms",
                       [](Servicekit2& k, const Args& a) {
                         // Takes every plain word as a form's ID. A word with an equals sign
                         // inside it was sorted into the entries and is not in this list.
                         platform::Array uuids(a.words.begin(), a.words.end());
                         return Value(k.deleteClearCoatFiles(uuids));
                       }));
  r.push_back(answered("supportMediaArrayWithLanguage", "<language>", "the supported media",
                       [](Servicekit2& k, const Args& a) {
                         return k.supportMediaArrayWithLanguage(a.word(0));
                       }));
  r.push_back(answered("supportHeadAlignmentMediaArrayWithLanguage", "<language>",
                       "the media for head alignment", [](Servicekit2& k, const Args& a) {
                         return k.supportHeadAlignmentMediaArrayWithLanguage(a.word(0));
                       }));
  // --- jobs ---
  r.push_back(answered("cancelJob", "", "cancels what runs (also --cancel-after)",
                       [](Servicekit2& k, const Args&) {
                         // The answer is a fixed word, printed once the call returns; this request
                         // does not wait for a cancelled notification.
                         k.cancelJob();
                         return Value("cancelled");
                       }));
  // --- values ---
  using Reader = Value (*)(Servicekit2&);
  // Readers without arguments share one table to save a full entry for each. The lambdas capture
  // nothing, which lets them convert to plain function pointers. Getters that return a Text go
  // through text(), so that an absent one prints nil, and plain Booleans and numbers are wrapped
  // in a Value.
  const std::pair<const char*, Reader> values[] = {
      {"inkMessage", [](Servicekit2& k) { return k.inkMessage(); }},
      {"batteryLevel", [](Servicekit2& k) { return k.batteryLevel(); }},
      {"maintenanceSettings", [](Servicekit2& k) { return k.maintenanceSettings(); }},
      {"totalPrintNumber", [](Servicekit2& k) { return Value(k.totalPrintNumber()); }},
      {"modelName", [](Servicekit2& k) { return text(k.modelName()); }},
      {"headRegion", [](Servicekit2& k) { return text(k.headRegion()); }},
      {"supportHeadRegions", [](Servicekit2& k) { return k.supportHeadRegions(); }},
      {"cartridgeType", [](Servicekit2& k) { return text(k.cartridgeType()); }},
      {"regiRequest", [](Servicekit2& k) { return k.regiRequest(); }},
      {"eidHeadRegion", [](Servicekit2& k) { return Value(k.eidHeadRegion()); }},
      {"eidInkLowColor", [](Servicekit2& k) { return Value(k.eidInkLowColor()); }},
      {"eidInkOutColor", [](Servicekit2& k) { return Value(k.eidInkOutColor()); }},
      {"eidInkUnknownColor", [](Servicekit2& k) { return Value(k.eidInkUnknownColor()); }},
      {"isTotalPrintNumberAvailable",
       [](Servicekit2& k) { return Value(k.isTotalPrintNumberAvailable()); }},
      {"isPrinterWorking", [](Servicekit2& k) { return Value(k.isPrinterWorking()); }},
      {"isPrinterDone", [](Servicekit2& k) { return Value(k.isPrinterDone()); }},
      {"isFunctionInfoSupported", [](Servicekit2& k) { return Value(k.isFunctionInfoSupported()); }},
      {"isMaintenanceInfoSupported",
       [](Servicekit2& k) { return Value(k.isMaintenanceInfoSupported()); }},
      {"isRegiRequestSupported", [](Servicekit2& k) { return Value(k.isRegiRequestSupported()); }},
      {"inkLevels", [](Servicekit2& k) { return k.inkLevels(); }},
      {"wasteInkLevels", [](Servicekit2& k) { return k.wasteInkLevels(); }},
      {"mediaParametersArray", [](Servicekit2& k) { return k.mediaParametersArray(); }},
      {"jobCount", [](Servicekit2& k) { return Value(k.jobCount()); }},
      {"printerState", [](Servicekit2& k) { return Value(k.printerState()); }},
      {"serverPPDSettings", [](Servicekit2& k) { return k.serverPPDSettings(); }},
      {"isMarkerAttributeExists", [](Servicekit2& k) { return Value(k.isMarkerAttributeExists()); }},
      {"lastCommand", [](Servicekit2& k) { return text(k.lastCommand()); }},
      {"isDiskSupported", [](Servicekit2& k) { return Value(k.isDiskSupported()); }},
      {"mediaInformations", [](Servicekit2& k) { return k.mediaInformations(); }},
      {"isPrinterIDValid", [](Servicekit2& k) { return Value(k.isPrinterIDValid()); }},
      {"updateMediaResult", [](Servicekit2& k) { return Value(k.updateMediaResult()); }},
      {"correctMediaResult", [](Servicekit2& k) { return Value(k.correctMediaResult()); }},
  };
  for (const auto& value : values) {
    // Copied out so that the lambda below holds the pointer itself. The array is local to this
    // function, and a reference into it would dangle once the table is in use.
    const Reader read = value.second;
    r.push_back(answered(value.first, "", "a value (read at once)",
                         [read](Servicekit2& k, const Args&) { return read(k); }));
  }
  r.push_back(answered("isFeederAvailable", "<feeder> <type>", "a value (read at once)",
                       [](Servicekit2& k, const Args& a) {
                         return Value(k.isFeederAvailable(a.number(0), a.number(1)));
                       }));
  r.push_back(answered("printerHistoryActionAtIndex", "<index>", "this object's history",
                       [](Servicekit2& k, const Args& a) {
                         // Returns a Text, hence text(); the parameter getter below already gives
                         // a Value.
                         return text(k.printerHistoryActionAtIndex(a.number(0)));
                       }));
  r.push_back(answered("printerHistoryParamAtIndex", "<index>", "this object's history",
                       [](Servicekit2& k, const Args& a) {
                         return k.printerHistoryParamAtIndex(a.number(0));
                       }));
  return r;
}

}  // namespace

// Splits at the first equals sign, so "a=b=c" gives key a with the text b=c. A word that starts
// with the sign has no key and stays a plain word. Plain words keep their relative order, which
// word(), number() and flag() rely on for their indexes.
RequestArguments RequestArguments::parse(const std::vector<std::string>& all, bool toPPD) {
  RequestArguments arguments;
  arguments.toPPD = toPPD;
  for (const std::string& word : all) {
    const auto equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
      arguments.words.push_back(word);
    else
      arguments.entries.set(word.substr(0, equals), entryValue(word.substr(equals + 1)));
  }
  return arguments;
}

// Past the end gives an empty optional. A word given as an empty string is still present, so
// callers can tell the two apart.
Text RequestArguments::word(std::size_t i) const {
  return i < words.size() ? Text(words[i]) : std::nullopt;
}

// The fallback serves only a missing word; a word that does not start with a number gives 0. Base
// 0 lets the prefix choose the base: 0x10 is 16, 010 is octal and gives 8, and 10 is ten.
std::int32_t RequestArguments::number(std::size_t i, std::int32_t otherwise) const {
  if (i >= words.size()) return otherwise;
  return static_cast<std::int32_t>(std::strtol(words[i].c_str(), nullptr, 0));
}

// These five spellings are matched exactly, including case; a missing word and everything else are
// false.
bool RequestArguments::flag(std::size_t i) const {
  const std::string value = word(i).value_or("");
  return value == "YES" || value == "yes" || value == "1" || value == "true" || value == "on";
}

// Null stands for "no entries given", which updateMedia uses to choose between its two calls.
platform::Value RequestArguments::dictionary() const {
  return entries.empty() ? platform::Value() : platform::Value(entries);
}

// The static is built on the first call, and C++ guarantees that this happens once even with
// several threads. It is const and lives until the program ends, so references and pointers into
// it stay valid.
const std::vector<ToolRequest>& toolRequests() {
  static const std::vector<ToolRequest> requests = makeRequests();
  return requests;
}

// The match is exact and includes case. The pointer leads into the static table, so the caller
// must not free it; null means there is no such request.
const ToolRequest* findToolRequest(const std::string& name) {
  const auto& requests = toolRequests();
  const auto found = std::find_if(requests.begin(), requests.end(),
                                  [&](const ToolRequest& r) { return name == r.name; });
  return found == requests.end() ? nullptr : &*found;
}

// Fills two lists in one pass over the table. Both followed kinds go into the first, and answered
// requests go into the second.
std::string toolRequestsHelp() {
  std::string help = "Requests (followed to their end):\n";
  std::string values = "Requests answered at once:\n";
  for (const ToolRequest& r : toolRequests()) {
    std::string line = std::string("  ") + r.name;
    // An empty argument string is skipped, so no stray space is added after the name.
    if (*r.arguments) line += std::string(" ") + r.arguments;
    // Help texts start at column 30. "  cleaning [group]" has 18 characters and gets 12 spaces; a
    // head of 30 or more, such as the 41 of nozzleCheckWithInputBin with its arguments, moves the
    // text to a new line with 30 spaces. Help texts with line breaks of their own carry the same
    // indent inside the literal, so changing the column means changing those too.
    line += line.size() < 30 ? std::string(30 - line.size(), ' ') : "\n" + std::string(30, ' ');
    line += std::string(r.help) + "\n";
    (r.kind == ToolRequest::Kind::Answered ? values : help) += line;
  }
  return help + "\n" + values;
}

}  // namespace servicekit::tools
