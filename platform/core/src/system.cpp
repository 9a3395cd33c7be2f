// System facts of system.h.
#include "platform/core/system.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/core/paths.h"

namespace platform {

namespace {

// Answers questions about the machine and its user: system version, computer name, console user,
// locale and preferred languages. The answers come from environment variables, the user database,
// the host name and logind's seat file, and most have a fallback when a source is absent or
// unreadable. Locale and language work is split in two: parsing functions that depend only on the
// text passed in, and thin callers that pick the variables to pass. Only the system version keeps
// state between calls, an override and the last parsed text, both guarded by one mutex.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// ---- System version ---------------------------------------------------------

std::mutex& versionMutex() {
  // Made on first use, so it is ready even for a caller that runs during static initialization.
  static std::mutex mutex;
  return mutex;
}

// To be read or changed only with versionMutex() held; the function itself takes no lock.
std::optional<OSVersion>& versionOverride() {
  static std::optional<OSVersion> version;
  return version;
}

// A version part: 1 to 6 decimal digits.
std::optional<int> parseVersionPart(std::string_view text) {
  // Six digits give at most 999999, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// ---- Users ------------------------------------------------------------------

std::optional<ConsoleUser> userFromEntry(int found, const passwd* entry) {
  // The look-ups return 0 with a null entry when there is no such user, so both have to be tested.
  // The entry's strings lie in the caller's buffer, which must still be alive here.
  if (found != 0 || entry == nullptr || entry->pw_name == nullptr) return std::nullopt;
  return ConsoleUser{entry->pw_name, entry->pw_uid, entry->pw_gid};
}

std::optional<ConsoleUser> userNamed(const std::string& name) {
  // Holds the strings that the entry points to. An entry that needs more room makes the call fail,
  // which counts as no user.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  int error = getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
  return userFromEntry(error, found);
}

std::optional<ConsoleUser> userWithID(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  int error = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
  return userFromEntry(error, found);
}

// The uid of seat0's active session from logind's state file, a list of
// KEY=VALUE lines. The file is found through the path table, so under a test
// root it is the root's own copy (or none).
std::optional<uid_t> activeSeatUID() {
  // When the file cannot be opened, the first getline fails and the result is nullopt.
  std::ifstream seat(resolvePath("/run/systemd/seats/seat0"));
  std::string line;
  constexpr std::string_view kKey = "ACTIVE_UID=";
  while (std::getline(seat, line)) {
    if (!line.starts_with(kKey)) continue;
    std::string_view digits = std::string_view(line).substr(kKey.size());
    // Ten digits are enough for 4294967295, the largest 32-bit value, and cannot overflow the
    // unsigned long long below.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    unsigned long long uid = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      uid = uid * 10 + static_cast<unsigned>(c - '0');
    }
    // The uid of all one bits means "no user" in system calls, so the largest value taken is one
    // below it.
    if (uid > static_cast<uid_t>(-1) - 1) return std::nullopt;
    return static_cast<uid_t>(uid);
  }
  return std::nullopt;
}

// ---- Locale -----------------------------------------------------------------

struct LocaleName {
  std::string language;   // lower case, 2 or 3 letters
  std::string territory;  // upper case letters or digits, may be empty
};

bool isCLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// "de_DE.UTF-8@euro" -> {de, DE}; nullopt for C/POSIX and for names that do
// not start with a language code.
std::optional<LocaleName> parseLocaleName(std::string_view name) {
  if (isCLocale(name)) return std::nullopt;
  // Without a "." or "@", find_first_of gives npos and substr keeps the whole name.
  name = name.substr(0, name.find_first_of(".@"));
  // Both spellings are taken: "de_DE" and "de-DE" give the same result.
  std::size_t separator = name.find_first_of("_-");
  std::string_view language = name.substr(0, separator);
  std::string_view territory =
      separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
  if (language.size() < 2 || language.size() > 3) return std::nullopt;
  LocaleName result;
  // The casts to unsigned char are needed: the character functions are undefined for negative char
  // values.
  for (char c : language) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    result.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Three characters leave room for numeric regions, as in "es_419". An empty territory passes, so
  // "fr" alone is a valid name.
  if (territory.size() > 3) return std::nullopt;
  for (char c : territory) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    result.territory += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return result;
}

// Expects upper case, as parseLocaleName() gives it. An empty territory counts as metric.
bool measuresNonMetric(std::string_view territory) {
  return territory == "US" || territory == "LR" || territory == "MM";
}

// Expects the lower-case code that parseLocaleName() gives.
bool writesRightToLeft(std::string_view language) {
  static constexpr std::array<std::string_view, 11> kRightToLeft = {
      "ar", "he", "iw", "fa", "ur", "ps", "yi", "dv", "ug", "sd", "ckb"};
  return std::find(kRightToLeft.begin(), kRightToLeft.end(), language) != kRightToLeft.end();
}

// The first of the variables that is set and not empty.
std::string firstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::string value = environmentValue(name);
    if (!value.empty()) return value;
  }
  return {};
}

}  // namespace

std::string OSVersion::toString() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::optional<OSVersion> OSVersion::parse(std::string_view text) {
  // Parts not given stay 0: "15.2" becomes 15.2.0. A fourth part is refused, and so is "15.",
  // because the empty rest after the dot is no valid part.
  OSVersion version{0, 0, 0};
  int* parts[] = {&version.major, &version.minor, &version.patch};
  std::size_t index = 0;
  while (true) {
    if (index == 3) return std::nullopt;
    std::size_t dot = text.find('.');
    std::optional<int> part = parseVersionPart(text.substr(0, dot));
    if (!part) return std::nullopt;
    *parts[index++] = *part;
    if (dot == std::string_view::npos) return version;
    text.remove_prefix(dot + 1);
  }
}

OSVersion osVersion() {
  std::lock_guard lock(versionMutex());
  // An override set by setOSVersion() wins over the environment until resetOSVersion() is called.
  if (versionOverride()) return *versionOverride();
  // Asked many times per print, so the variable's text is parsed once until
  // it changes (tests change it while the process runs).
  static std::string parsedText;
  static OSVersion parsed;
  static bool haveParsed = false;
  const char* text = std::getenv(kOSVersionEnvironmentVariable);
  const std::string_view current = text != nullptr ? std::string_view(text) : std::string_view();
  // An unset variable reads as empty text. Text that does not parse gives a default OSVersion,
  // which is kept as well, so bad text is not parsed again on each call.
  if (!haveParsed || current != parsedText) {
    parsedText.assign(current);
    parsed = OSVersion::parse(current).value_or(OSVersion{});
    haveParsed = true;
  }
  return parsed;
}

void setOSVersion(const OSVersion& version) {
  std::lock_guard lock(versionMutex());
  versionOverride() = version;
}

void resetOSVersion() {
  std::lock_guard lock(versionMutex());
  versionOverride().reset();
}

bool osVersionIsAtLeast(int major, int minor, int patch) {
  return osVersion() >= OSVersion{major, minor, patch};
}

std::string computerName() {
  std::array<char, 256> name{};
  // The last byte is held back and stays zero, since gethostname need not terminate a name it cuts
  // short.
  if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
  return name.data();
}

std::optional<ConsoleUser> consoleUser() {
  // Three sources in order: the user named in the environment, the user of the active seat, and
  // the real user of this process. A name or uid without an entry in the user database falls
  // through to the next source.
  std::string named = environmentValue(kConsoleUserEnvironmentVariable);
  if (!named.empty()) {
    if (auto user = userNamed(named)) return user;
  }
  if (auto uid = activeSeatUID()) {
    if (auto user = userWithID(*uid)) return user;
  }
  return userWithID(getuid());
}

LocaleInfo parseLocale(std::string_view messages, std::string_view measurement) {
  LocaleInfo info;  // en_US
  // When the messages locale is C, empty or malformed, the defaults of LocaleInfo stay.
  if (auto name = parseLocaleName(messages)) {
    info.languageCode = name->language;
    info.countryCode = name->territory;
    info.identifier =
        name->territory.empty() ? name->language : name->language + "_" + name->territory;
  }
  info.direction = writesRightToLeft(info.languageCode) ? LayoutDirection::RightToLeft
                                                        : LayoutDirection::LeftToRight;

  // A measurement locale that names no country (C, POSIX, "fr") leaves the
  // choice to the messages locale's country.
  std::string measuringCountry = info.countryCode;
  // With messages in "en_US", a measurement locale of "de_DE" gives metric units, while "fr"
  // leaves the choice to US and so gives non-metric ones.
  if (auto name = parseLocaleName(measurement); name && !name->territory.empty()) {
    measuringCountry = name->territory;
  }
  info.usesMetricSystem = !measuresNonMetric(measuringCountry);
  return info;
}

LocaleInfo currentLocale() {
  // The order of precedence is that of POSIX: LC_ALL overrides the single category, and LANG is
  // the last resort.
  return parseLocale(firstSet({"LC_ALL", "LC_MESSAGES", "LANG"}),
                     firstSet({"LC_ALL", "LC_MEASUREMENT", "LANG"}));
}

std::vector<std::string> parsePreferredLanguages(std::string_view language,
                                                 std::string_view messagesLocale) {
  std::vector<std::string> tags;
  auto add = [&tags](std::string_view localeName) {
    auto name = parseLocaleName(localeName);
    if (!name) return;
    std::string tag =
        name->territory.empty() ? name->language : name->language + "-" + name->territory;
    // A tag given twice keeps its first, more preferred place.
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
  };
  // "de_AT:fr" with a messages locale of "de_AT.UTF-8" gives "de-AT", "fr": the last name adds
  // nothing new. Empty or unusable items between colons are skipped.
  while (!language.empty()) {
    std::size_t colon = language.find(':');
    add(language.substr(0, colon));
    if (colon == std::string_view::npos) break;
    language.remove_prefix(colon + 1);
  }
  add(messagesLocale);
  // The list is never empty, so a caller may use its first tag without a test.
  if (tags.empty()) tags.push_back("en");
  return tags;
}

std::vector<std::string> preferredLanguages() {
  return parsePreferredLanguages(environmentValue("LANGUAGE"),
                                 firstSet({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

}  // namespace platform
