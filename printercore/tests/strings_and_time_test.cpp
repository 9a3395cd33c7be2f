// String joining, percent encoding and time stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/core/bundle.h"
#include "printercore/cstring.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "suitetest/fixture_files.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

// Each text is encoded, compared and decoded again, so the two functions are checked against the
// table and against each other.
TEST(PercentEncoding, EncodesReservedCharactersAndRoundTrips) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  // Letters, digits and "-._~" stay as they are; everything else is encoded byte by byte. The
  // accented letter is two bytes in UTF-8 and so becomes two escapes, %C3%A9.
  const Case cases[] = {
      {"KLV-T1000 Pro", "KLV-T1000%20Pro"},
      {"a/b", "a%2Fb"},
      {":/?#[]@!$&'()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
      {"Az09-._~", "Az09-._~"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string encoded, decoded;
    ASSERT_EQ(ZEPUtilsAddingPercentEncoding(c.text, &encoded), kPCNoErr);
    EXPECT_EQ(encoded, c.encoded);
    ASSERT_EQ(ZEPUtilsRemovingPercentEncoding(encoded, &decoded), kPCNoErr);
    EXPECT_EQ(decoded, c.text);
  }
  std::string out = "kept";
  // The first three are broken escapes. %FF and %C3 decode to a byte, but 0xFF never occurs in
  // UTF-8 and 0xC3 needs a second byte after it. One string serves all five calls, so a failure
  // must leave the output untouched.
  for (const char* bad : {"%", "%2", "%zz", "%FF", "%C3"}) {  // malformed, or not UTF-8
    EXPECT_EQ(ZEPUtilsRemovingPercentEncoding(bad, &out), kPCErrGeneric) << bad;
  }
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(ZEPUtilsAddingPercentEncoding("x", nullptr), kPCErrBadParam);
}

TEST(Strings, JoinReplacesTheSlotUnlessAnArgumentIsMissing) {
  std::optional<std::string> slot = "old";
  QKUtilsCreateCFStringFromCFStrings(&slot, "Printer", "01");
  EXPECT_EQ(slot, "Printer01");
  // A missing part leaves the earlier result in place instead of storing half a join.
  QKUtilsCreateCFStringFromCFStrings(&slot, std::nullopt, "x");
  EXPECT_EQ(slot, "Printer01");
  // Without a slot there is nowhere to put the result; the call must simply return.
  QKUtilsCreateCFStringFromCFStrings(nullptr, "a", "b");
}

// A program inside a bundle answers with the bundle's localization that the
// user prefers, falling back to the bundle's development region, never to a
// user language the bundle does not have.
TEST(BundleLanguage, IsTheMainBundlesPreferredLocalization) {
  suitetest::TempRoot root("kelvo-bundle-lang");
  const std::filesystem::path bundle = root.path() / "Utility.app";
  suitetest::writeTextFile(bundle / "Contents/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>org.kelvo.test.utility</string>
<key>CFBundleDevelopmentRegion</key><string>ja</string>
</dict></plist>
)");
  for (const char* language : {"ja", "de"}) {
    std::filesystem::create_directories(bundle / "Contents/Resources" /
                                        (std::string(language) + ".lproj"));
  }
  auto opened = platform::Bundle::open(bundle);
  ASSERT_TRUE(opened.ok());
  platform::Bundle::setMainBundle(*opened);
  // The main bundle is shared by the whole process. The destructor clears it even when an
  // assertion leaves the test early, so later tests do not run inside this bundle.
  struct Restore {
    ~Restore() { platform::Bundle::setMainBundle(nullptr); }
  } restore;

  struct Case {
    const char* userLanguages;  // LANGUAGE
    const char* answer;
  };
  const Case cases[] = {
      {"de", "de"},     // a localization the bundle has
      {"fr:de", "de"},  // the first one the bundle has
      {"fr", "ja"},     // none: the development region, not the user's "fr"
  };
  // These variables can name a language too. With them unset, only LANGUAGE decides and the result
  // does not depend on the machine.
  suitetest::ScopedEnvironment lcAll("LC_ALL", std::nullopt);
  suitetest::ScopedEnvironment lcMessages("LC_MESSAGES", std::nullopt);
  suitetest::ScopedEnvironment lang("LANG", std::nullopt);
  for (const Case& c : cases) {
    suitetest::ScopedEnvironment language("LANGUAGE", c.userLanguages);
    EXPECT_EQ(ZEPUtilsGetBundleLang(), c.answer) << c.userLanguages;
  }
  platform::Bundle::setMainBundle(nullptr);
  suitetest::ScopedEnvironment language("LANGUAGE", "fr");
  EXPECT_EQ(ZEPUtilsGetBundleLang(), "fr");  // not a bundle: the user's own first language
}

// Uses the stamps' own layout. Its fields have fixed widths and run from year to second, so
// comparing two such strings as text compares the times.
std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  return text;
}

TEST(TimeStamps, AreFourteenDigitsOfTheCurrentUTCTime) {
  // The clock is read before and after the stamp, so the test also holds when a second passes in
  // between.
  const std::string before = utcNow();
  char* raw = nullptr;
  QKUtilsCreateCurrentDateTimeString(&raw);
  printercore::OwnedCString stamp(raw);
  const std::string after = utcNow();
  ASSERT_NE(stamp, nullptr);
  const std::string text(stamp.get());
  ASSERT_EQ(text.size(), 14u);
  EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_LE(before, text);
  EXPECT_LE(text, after);

  char* local = nullptr;
  QKUtilsCreateLocalCurrentDateTimeString(&local);
  printercore::OwnedCString localStamp(local);
  ASSERT_NE(localStamp, nullptr);
  // Only the length is checked, because local time may differ from the UTC times taken above.
  EXPECT_EQ(std::string(localStamp.get()).size(), 14u);
  QKUtilsCreateCurrentDateTimeString(nullptr);  // no output, no crash
}

TEST(ComComBuffers, AreZeroedAndOfTheirSizes) {
  void* items = nullptr;
  void* paper = nullptr;
  ASSERT_EQ(ZEPUtilsComComMemalloc(&items, &paper), kPCNoErr);
  const auto* bytes = static_cast<const unsigned char*>(items);
  // The first and last bytes stand for the whole buffer; reaching index size - 1 relies on the
  // full size having been allocated.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[kZEPComComItemBufferSize - 1], 0);
  EXPECT_EQ(static_cast<const unsigned char*>(paper)[kZEPComComPaperBufferSize - 1], 0);
  EXPECT_EQ(ZEPUtilsComComMemfree(items, paper), kPCNoErr);
  EXPECT_EQ(ZEPUtilsComComMemalloc(nullptr, &paper), kPCErrGeneric);
}

}  // namespace
