/*
 * Checks how the OS version, locale, preferred languages and console user are derived from
 * environment variables, text and files. Version tests share a fixture that clears both override
 * sources before each test, because a version set by code outlives the call that set it. Parsing
 * rules run as tables of inputs and expected results, each failure naming its case. Tests of the
 * current locale and the console user set up the real sources first, then ask for the answer.
 */
#include "platform/core/system.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/paths.h"
#include "scoped_environment.h"

namespace {

using platform::LayoutDirection;
using platform::OSVersion;
using settingstest::ScopedEnvironment;
using settingstest::TemporaryRoot;

// Every test starts without a version set by code; this also undoes one.
class SystemVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resetOSVersion();
    environment_.set(platform::kOSVersionEnvironmentVariable, std::nullopt);
  }
  void TearDown() override { platform::resetOSVersion(); }
  ScopedEnvironment environment_;
};

TEST_F(SystemVersion, DefaultEnvironmentAndCodeOverrideInThatOrder) {
  // SetUp cleared both overrides, so this is the built-in default. The extra parentheses keep the
  // preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(platform::osVersion(), (OSVersion{10, 15, 0}));

  // The earlier call must not have fixed the answer: the variable has to count even when it is set
  // after a first query.
  environment_.set(platform::kOSVersionEnvironmentVariable, "10.6.8");
  EXPECT_EQ(platform::osVersion(), (OSVersion{10, 6, 8}));

  platform::setOSVersion({10, 4, 11});
  EXPECT_EQ(platform::osVersion(), (OSVersion{10, 4, 11}));
  // Dropping the code's version uncovers the environment's 10.6.8 again, not the default.
  platform::resetOSVersion();
  EXPECT_EQ(platform::osVersion(), (OSVersion{10, 6, 8}));

  environment_.set(platform::kOSVersionEnvironmentVariable, "ten");  // unusable: the default
  EXPECT_EQ(platform::osVersion(), (OSVersion{10, 15, 0}));
}

TEST_F(SystemVersion, IsAtLeastComparesPartByPart) {
  struct Case {
    OSVersion running;
    int major, minor, patch;
    bool atLeast;
  };
  // The first differing part decides: 10.4.11 is below 10.5.0 although 11 exceeds 0, and 11.0.0 is
  // above 10.15.7 although both later parts are smaller. Equal versions count as at least.
  const Case cases[] = {
      {{10, 15, 0}, 10, 5, 0, true},   {{10, 15, 0}, 10, 15, 0, true},
      {{10, 15, 0}, 10, 15, 1, false}, {{10, 15, 0}, 10, 16, 0, false},
      {{10, 15, 0}, 11, 0, 0, false},  {{10, 5, 8}, 10, 5, 0, true},
      {{10, 4, 11}, 10, 5, 0, false},  {{11, 0, 0}, 10, 15, 7, true},
  };
  for (const Case& c : cases) {
    platform::setOSVersion(c.running);
    EXPECT_EQ(platform::osVersionIsAtLeast(c.major, c.minor, c.patch), c.atLeast)
        << c.running.toString() << " >= " << c.major << "." << c.minor << "." << c.patch;
  }
}

TEST(OSVersionText, ParsesOneToThreeNumericParts) {
  struct Case {
    const char* text;
    std::optional<OSVersion> version;
  };
  // Missing trailing parts become 0, so "10.6" gives 10.6.0. An empty part, a fourth part, a sign,
  // a letter, a leading space or a seven-digit part makes the whole text unusable, with no partial
  // result.
  const Case cases[] = {
      {"10", OSVersion{10, 0, 0}}, {"10.6", OSVersion{10, 6, 0}}, {"10.6.8", OSVersion{10, 6, 8}},
      {"", std::nullopt},          {"10.", std::nullopt},         {".6", std::nullopt},
      {"10.6.8.1", std::nullopt},  {"-1.2", std::nullopt},        {"10.a", std::nullopt},
      {" 10.6", std::nullopt},     {"1234567.0", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OSVersion::parse(c.text), c.version) << '"' << c.text << '"';
  EXPECT_EQ((OSVersion{10, 15, 0}).toString(), "10.15.0");
}

TEST(Locale, ParsesPosixLocaleNames) {
  struct Case {
    const char* messages;
    const char* measurement;
    const char* identifier;
    const char* language;
    const char* country;
    bool metric;
    LayoutDirection direction;
  };
  const auto ltr = LayoutDirection::LeftToRight;
  const auto rtl = LayoutDirection::RightToLeft;
  // The measurement locale decides only the units: en_US with en_GB stays country US but turns
  // metric. An empty or "C" measurement leaves the decision to the messages locale, as ja_JP with
  // "C" shows. Names without a usable language fall back to en_US, while plain "fr" keeps an empty
  // country and is metric.
  const Case cases[] = {
      {"de_DE.UTF-8@euro", "", "de_DE", "de", "DE", true, ltr},
      {"en_US.UTF-8", "", "en_US", "en", "US", false, ltr},
      {"en_US.UTF-8", "en_GB.UTF-8", "en_US", "en", "US", true, ltr},
      {"en_GB.UTF-8", "en_US.UTF-8", "en_GB", "en", "GB", false, ltr},
      {"ja_JP.eucJP", "C", "ja_JP", "ja", "JP", true, ltr},
      {"C", "", "en_US", "en", "US", false, ltr},
      {"POSIX", "", "en_US", "en", "US", false, ltr},
      {"C.UTF-8", "C.UTF-8", "en_US", "en", "US", false, ltr},
      {"", "", "en_US", "en", "US", false, ltr},
      {"not a locale!", "", "en_US", "en", "US", false, ltr},
      {"fr", "", "fr", "fr", "", true, ltr},
      {"es_419.UTF-8", "", "es_419", "es", "419", true, ltr},
      {"my_MM.UTF-8", "", "my_MM", "my", "MM", false, ltr},
      {"en_LR", "", "en_LR", "en", "LR", false, ltr},
      {"ar_EG.UTF-8", "", "ar_EG", "ar", "EG", true, rtl},
      {"he_IL.UTF-8", "", "he_IL", "he", "IL", true, rtl},
      {"fa_IR", "", "fa_IR", "fa", "IR", true, rtl},
      {"ur_PK", "", "ur_PK", "ur", "PK", true, rtl},
  };
  for (const Case& c : cases) {
    platform::LocaleInfo info = platform::parseLocale(c.messages, c.measurement);
    SCOPED_TRACE(std::string(c.messages) + " / " + c.measurement);
    EXPECT_EQ(info.identifier, c.identifier);
    EXPECT_EQ(info.languageCode, c.language);
    EXPECT_EQ(info.countryCode, c.country);
    EXPECT_EQ(info.usesMetricSystem, c.metric);
    EXPECT_EQ(info.direction, c.direction);
  }
}

TEST(Locale, CurrentLocaleTakesLcAllFirstAndMeasurementSeparately) {
  ScopedEnvironment environment;
  // LC_ALL would hide the other three variables, so it has to be unset first. LANG differs from
  // LC_MESSAGES to show which of them wins.
  environment.set("LC_ALL", std::nullopt);
  environment.set("LANG", "en_US.UTF-8");
  environment.set("LC_MESSAGES", "de_DE.UTF-8");
  environment.set("LC_MEASUREMENT", "en_GB.UTF-8");
  platform::LocaleInfo info = platform::currentLocale();
  EXPECT_EQ(info.identifier, "de_DE");
  EXPECT_TRUE(info.usesMetricSystem);

  // German messages alone would mean metric, so false can only come from this variable.
  environment.set("LC_MEASUREMENT", "en_US.UTF-8");
  EXPECT_FALSE(platform::currentLocale().usesMetricSystem);

  // LC_MEASUREMENT still says en_US here; the metric result shows that LC_ALL overrides it as
  // well.
  environment.set("LC_ALL", "he_IL.UTF-8");
  info = platform::currentLocale();
  EXPECT_EQ(info.identifier, "he_IL");
  EXPECT_TRUE(info.usesMetricSystem);
  EXPECT_EQ(info.direction, LayoutDirection::RightToLeft);
}

TEST(Locale, PreferredLanguagesFromLanguageListThenLocale) {
  struct Case {
    const char* language;
    const char* locale;
    std::vector<std::string> tags;
  };
  // The locale's tag follows the list unless already present: "en:en_US:en" with en_US gives just
  // en and en-US. "C" and empty entries in the list are skipped, yet a "C" locale with no list
  // still yields "en".
  const Case cases[] = {
      {"de_DE:en", "fr_FR.UTF-8", {"de-DE", "en", "fr-FR"}},
      {"", "ja_JP.UTF-8", {"ja-JP"}},
      {"", "C", {"en"}},
      {"en:en_US:en", "en_US.UTF-8", {"en", "en-US"}},
      {"C:fr::", "", {"fr"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::parsePreferredLanguages(c.language, c.locale), c.tags)
        << c.language << " / " << c.locale;
  }
}

TEST(ConsoleUser, NamedUserThenActiveSeatThenProcessUser) {
  passwd* nobody = getpwnam("nobody");
  passwd* self = getpwuid(getuid());
  ASSERT_NE(nobody, nullptr);
  ASSERT_NE(self, nullptr);
  const std::string nobodyName = nobody->pw_name;
  const uid_t nobodyUID = nobody->pw_uid;
  const std::string selfName = self->pw_name;

  struct Case {
    std::optional<std::string> named;
    std::optional<std::string> seatFile;
    std::string expected;
  };
  // An unknown name falls through to the seat file, and a seat UID that is empty or has trailing
  // characters, such as "12x", falls through to the process user.
  const Case cases[] = {
      {nobodyName, std::nullopt, nobodyName},
      {std::nullopt, "IS_SEAT0=1\nACTIVE=c2\nACTIVE_UID=" + std::to_string(nobodyUID) + "\n",
       nobodyName},
      {"no-such-user-here", "ACTIVE_UID=" + std::to_string(nobodyUID) + "\n", nobodyName},
      {std::nullopt, std::nullopt, selfName},
      {std::nullopt, "ACTIVE_UID=12x\n", selfName},
      {std::nullopt, "ACTIVE_UID=\n", selfName},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a seat file written for one cannot answer for the next.
    TemporaryRoot root;  // the seat file is looked up below the root
    root.environment().set(platform::kConsoleUserEnvironmentVariable, c.named);
    if (c.seatFile) {
      std::filesystem::path seat = platform::resolvePath("/run/systemd/seats/seat0");
      std::filesystem::create_directories(seat.parent_path());
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before consoleUser() reads it.
      std::ofstream(seat) << *c.seatFile;
    }
    std::optional<platform::ConsoleUser> user = platform::consoleUser();
    // Stops the test here when there is no user, since the next check dereferences the optional.
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->name, c.expected)
        << c.named.value_or("(unset)") << " / " << c.seatFile.value_or("(none)");
  }
}

}  // namespace
