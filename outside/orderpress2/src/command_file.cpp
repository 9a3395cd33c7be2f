/*
 * Turns the text of a command file into a list of commands, or into one error text and no
 * commands. parseCommandFile checks the size of the whole text and looks for NUL bytes, then cuts
 * it into lines and gives each command line to parseLine, which holds the keyword against a fixed
 * table and the fields against two character sets. The first refused line ends the parse, so a
 * caller gets the whole list or nothing. No state outlives a call.
 */
#include "command_file.h"

#include <algorithm>
#include <array>

namespace orderpress2 {
namespace {

// A keyword must equal an entry whole and in the same case. The array size must match the entries:
// a larger one leaves empty entries at the end, and then the empty keyword of a line that starts
// with a space would count as known. managerRequestFor maps the names again, so a new entry needs
// a case there too.
constexpr std::array<std::string_view, 30> kKeywords{
    "ZEPUtilityCleaning",
    "ZEPUtilityDeepCleaning",
    "ZEPUtilitySystemCleaning",
    "ZEPUtilityRollerCleaning",
    "ZEPUtilityPlatenCleaning",
    "ZEPUtilitySheetCleaning",
    "ZEPUtilityAgitation",
    "ZEPUtilityNozzleCheck",
    "ZEPUtilityFeedAdjustment",
    "ZEPUtilityHeadAlignmentCheck",
    "ZEPUtilityResetInkCounter",
    "ZEPUtilityHeadAlignment",
    "ZEPUtilityPthPattern",
    "ZEPUtilitySetSilentMode",
    "ZEPUtilitySetCustomSettings",
    "ZEPUtilitySetAutoPowerSettings",
    "ZEPUtilitySetPlainPaperFeeder",
    "ZEPUtilitySetInkDetection",
    "ZEPUtilitySetHeadAlignment",
    "ZEPUtilityPowerOff",
    "ZEPUtilityUpdatePrinterStatus",
    "ZEPUtilityUpdateSetting",
    "ZEPUtilityUpdateInkLevel",
    "ZEPUtilitySavePPDKeywords",
    "ZEPUtilitySaveAccountID",
    "ZEPUtilityDeleteFile",
    "ZEPUtilityUpdatePPD",
    "ZEPUtilityMaintenance",
    "ReportLevels",
    "PrintSelfTestPage",
};

constexpr std::string_view kHeader = "#CUPS-COMMAND";
constexpr std::string_view kDebugKey = "ZEPUtilityDebugMode";
constexpr std::string_view kDebugOn = "ZEPUtilityDebugModeOn";

// Plain ASCII ranges, because std::isalnum depends on the locale and is undefined for a negative
// char.
bool isAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isKeyCharacter(char c) { return isAlnum(c) || c == '_' || c == '-'; }
bool isValueCharacter(char c) {
  return isAlnum(c) || c == '_' || c == '.' || c == ',' || c == ':' || c == '@' || c == '+' ||
         c == '-';
}

// One command line; an error text when it is refused.
std::optional<std::string> parseLine(std::string_view line, CommandLine& command) {
  if (line.size() > kMaxCommandLineBytes) return "A command line is too long.";
  std::size_t start = 0;
  bool first = true;
  // The "<=" lets a trailing space yield one last empty token. "ReportLevels " has 13 bytes: after
  // the keyword start is 13, the token is empty, and the line is refused for having no "=".
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view token = line.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (!isKnownKeyword(token)) return "The command is not one this filter knows.";
      command.keyword = token;
      first = false;
      continue;
    }
    const std::size_t equals = token.find('=');
    if (equals == std::string_view::npos) return "A command field has no \"=\".";
    const std::string_view key = token.substr(0, equals);
    const std::string_view value = token.substr(equals + 1);
    // all_of is true for an empty range, so an empty key needs its own test, while an empty value
    // passes below.
    if (key.empty() || !std::all_of(key.begin(), key.end(), isKeyCharacter))
      return "A command field's name holds a character that is not allowed.";
    if (!std::all_of(value.begin(), value.end(), isValueCharacter))
      return "A command field's value holds a character that is not allowed.";
    // With any other value the debug key is kept as an ordinary field.
    if (key == kDebugKey && value == kDebugOn) {
      command.debug = true;
      continue;
    }
    command.fields.set(std::string(key), std::string(value));
  }
  return std::nullopt;
}

}  // namespace

bool isKnownKeyword(std::string_view keyword) {
  return std::find(kKeywords.begin(), kKeywords.end(), keyword) != kKeywords.end();
}

CommandFile parseCommandFile(std::string_view text) {
  CommandFile file;
  auto refuse = [&](std::string why) {
    file.commands.clear();
    file.error = std::move(why);
    return file;
  };
  if (text.size() > kMaxCommandFileBytes) return refuse("The command file is too large.");
  if (text.find('\0') != std::string_view::npos)
    return refuse("The command file holds a NUL character.");
  bool header = true;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Without a newline end is npos and substr takes the rest, so the last line needs no line end.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      if (line != kHeader) return refuse("The file is not a command file.");
      header = false;
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    CommandLine command;
    if (auto error = parseLine(line, command)) return refuse(std::move(*error));
    file.commands.push_back(std::move(command));
  }
  // Reached with header still true only when the text was empty.
  if (header) return refuse("The file is not a command file.");
  if (file.commands.empty()) return refuse("The command file holds no command.");
  return file;
}

}  // namespace orderpress2
