// Typed print-settings values, the job name and the duplex mode.
#include "platform/printing/print_settings_values.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(PrintSettingsValues, StoresStringsNumbersBooleansAndDictionariesOnly) {
  struct Case {
    const char* what;
    Value value;
    PMStatus expected;
  };
  const Case cases[] = {
      {"string", Value("Custom.1700.50x2000.00"), kPMNoError},
      {"32-bit number", Value(std::int32_t{2}), kPMNoError},
      {"double", Value(1.25), kPMNoError},
      {"Boolean", Value(false), kPMNoError},
      {"dictionary", Value(Dictionary{{"a", Value(1)}}), kPMNoError},
      {"array", Value(Array{Value(1)}), kPMInvalidParameter},
      {"data", Value(Data{1, 2}), kPMInvalidParameter},
  };
  // Each case starts from empty settings, so the key-not-found expected after a refused array or
  // data value can only mean that this very write left nothing behind.
  for (const Case& c : cases) {
    PrintSettings settings;
    EXPECT_EQ(PMPrintSettingsSetValue(settings, "key", c.value), c.expected) << c.what;
    Value read;
    const PMStatus status = PMPrintSettingsGetValue(settings, "key", &read);
    if (c.expected == kPMNoError) {
      EXPECT_EQ(status, kPMNoError) << c.what;
      // The type is compared beside the value, so a number or Boolean that came back as another
      // kind shows up by itself.
      EXPECT_EQ(read.type(), c.value.type()) << c.what;
      EXPECT_EQ(read, c.value) << c.what;
    } else {
      EXPECT_EQ(status, kPMKeyNotFound) << c.what << ": a refused value stores nothing";
    }
  }
}

TEST(PrintSettingsValues, RemoveAndUnknownAndInvalidKeys) {
  PrintSettings settings;
  ASSERT_EQ(PMPrintSettingsSetValue(settings, "cupsBorderlessScalingFactor", Value("1.02")),
            kPMNoError);
  EXPECT_EQ(PMPrintSettingsRemoveValue(settings, "cupsBorderlessScalingFactor"), kPMNoError);
  Value read;
  EXPECT_EQ(PMPrintSettingsGetValue(settings, "cupsBorderlessScalingFactor", &read),
            kPMKeyNotFound);
  // Removing a key that was never set counts as success, so callers need not look first.
  EXPECT_EQ(PMPrintSettingsRemoveValue(settings, "never-set"), kPMNoError);
  // A malformed key gets another status than a missing one, even on a read.
  EXPECT_EQ(PMPrintSettingsGetValue(settings, "", &read), kPMInvalidParameter);
  EXPECT_EQ(PMPrintSettingsSetValue(settings, "bad\nkey", Value("x")), kPMInvalidParameter);
  EXPECT_TRUE(settings.values().empty());
}

TEST(PrintSettingsValues, JobName) {
  PrintSettings settings;
  // The preset text shows that a failed read leaves the caller's string alone.
  std::string name = "before";
  EXPECT_EQ(PMPrintSettingsGetJobName(settings, &name), kPMKeyNotFound);
  EXPECT_EQ(name, "before");
  // The accented letter is two UTF-8 bytes that must come back unchanged; the second escape ends
  // at the t, which is no hex digit.
  ASSERT_EQ(PMPrintSettingsSetJobName(settings, "Plan \xC3\xA9tage 2"), kPMNoError);
  EXPECT_EQ(PMPrintSettingsGetJobName(settings, &name), kPMNoError);
  EXPECT_EQ(name, "Plan \xC3\xA9tage 2");
}

TEST(PrintSettingsValues, DuplexIsKeyNotFoundUntilSetAndRefusesOtherModes) {
  PrintSettings settings;
  PMDuplexMode mode = kPMDuplexTumble;
  EXPECT_EQ(PMGetDuplex(settings, &mode), kPMKeyNotFound);
  EXPECT_EQ(kPMKeyNotFound, -9589);
  // The order matters: 3 is stored last, and the refused 0 and 4 below must leave exactly that
  // value, which is kPMDuplexTumble.
  for (std::uint32_t set : {1u, 2u, 3u}) {
    ASSERT_EQ(PMSetDuplex(settings, set), kPMNoError);
    EXPECT_EQ(PMGetDuplex(settings, &mode), kPMNoError);
    EXPECT_EQ(mode, set);
  }
  EXPECT_EQ(PMSetDuplex(settings, 0), kPMInvalidParameter);
  EXPECT_EQ(PMSetDuplex(settings, 4), kPMInvalidParameter);
  EXPECT_EQ(PMGetDuplex(settings, &mode), kPMNoError);
  EXPECT_EQ(mode, kPMDuplexTumble) << "a refused mode leaves the last one";
  // A stored value that is no mode is not taken for one.
  ASSERT_EQ(PMPrintSettingsSetValue(settings, kPMDuplexingKey, Value("2")), kPMNoError);
  // The general setter took the string "2" because strings are allowed there. The key therefore
  // exists, and the typed read answers invalid parameter instead of key not found.
  EXPECT_EQ(PMGetDuplex(settings, &mode), kPMInvalidParameter);
}

}  // namespace
