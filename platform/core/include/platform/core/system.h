// Facts about the running system that the suite asks the desktop platform
// for: the system version, the computer's name, the user at the console and
// the user's locale.
//
// The system version is emulated: the suite branches on the desktop
// platform's version numbers (10.5, 10.7, 10.15, ...), which mean nothing on
// Linux. It is 10.15.0 unless a test sets it (setOSVersion) or the
// environment does (KELVO_OS_VERSION="10.6.8"), so both sides of every branch
// can be reached.
#pragma once

#include <sys/types.h>

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* kOSVersionEnvironmentVariable = "KELVO_OS_VERSION";
inline constexpr const char* kConsoleUserEnvironmentVariable = "KELVO_CONSOLE_USER";

struct OSVersion {
  int major = 10;
  int minor = 15;
  int patch = 0;

  // "10.15.0": the form the platform reports.
  std::string toString() const;
  // "10", "10.6" or "10.6.8" (missing parts are 0); nullopt for anything else,
  // including negative or overlong numbers.
  static std::optional<OSVersion> parse(std::string_view text);

  auto operator<=>(const OSVersion&) const = default;
};

// The emulated version: the one set with setOSVersion, else a parsable
// KELVO_OS_VERSION, else 10.15.0. Thread-safe.
OSVersion osVersion();
void setOSVersion(const OSVersion& version);
// Forgets setOSVersion; the environment and the default apply again.
void resetOSVersion();
// osVersion() >= major.minor.patch
bool osVersionIsAtLeast(int major, int minor, int patch = 0);

// The computer's name (gethostname); "localhost" when it cannot be read.
std::string computerName();

struct ConsoleUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

// The user who sits at the machine, in this order:
//  1. KELVO_CONSOLE_USER (a user name known to the password database; for
//     tests and for running the suite on behalf of someone);
//  2. the active session of seat0 as systemd-logind records it
//     (/run/systemd/seats/seat0, ACTIVE_UID), read as a plain file so that no
//     new library is needed;
//  3. the user running the process.
// nullopt only when none of these is in the password database.
std::optional<ConsoleUser> consoleUser();

enum class LayoutDirection { LeftToRight, RightToLeft };

struct LocaleInfo {
  std::string identifier = "en_US";  // language and country: "de_DE", "ja_JP", "fr"
  std::string languageCode = "en";
  std::string countryCode = "US";  // empty when the locale names none
  bool usesMetricSystem = false;
  LayoutDirection direction = LayoutDirection::LeftToRight;
};

// The locale described by POSIX locale names: messages is the effective
// LC_MESSAGES value ("de_DE.UTF-8@euro"), measurement the effective
// LC_MEASUREMENT value (empty, or a name without a country such as "C", to
// judge by messages' country). "C", "POSIX" and empty messages names mean
// en_US. Only the United States, Liberia and Myanmar
// measure in non-metric units. Arabic, Hebrew, Persian, Urdu and a few other
// right-to-left languages (Pashto, Yiddish, Divehi, Uyghur, Sindhi, Central
// Kurdish) lay out right to left.
LocaleInfo parseLocale(std::string_view messages, std::string_view measurement = {});

// The current locale from the environment: messages from LC_ALL, else
// LC_MESSAGES, else LANG; measurement from LC_ALL, else LC_MEASUREMENT, else
// LANG.
LocaleInfo currentLocale();

// The user's languages, most preferred first, as language tags ("de-DE",
// "en"): the colon-separated entries of language (the LANGUAGE variable),
// then the locale's own language; duplicates, "C" and "POSIX" left out;
// ["en"] when nothing is left.
std::vector<std::string> parsePreferredLanguages(std::string_view language,
                                                 std::string_view messagesLocale);
// The same from LANGUAGE and the current locale's LC_ALL/LC_MESSAGES/LANG.
std::vector<std::string> preferredLanguages();

}  // namespace platform
