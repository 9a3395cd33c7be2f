// Printer control commands: golden bytes of every command, and which command
// the stored settings, the older setting strings and the PPD choose, with
// the wall clock pinned.
#include "printercore/control_commands.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "printercore/cstring.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using platform::Dictionary;
using platform::Value;

constexpr std::int16_t kModel = 650;
constexpr const char* kURI = "ipp://printer.local/ipp/print";

// The explicit length of 7 keeps the two zero bytes inside the string; built from the literal
// alone, it would end after the fourth byte.
const std::string kFrame{"\x1b\x5b\x4b\x02\x00\x00\x1f", 7};

// Wraps one setting line in the frame and the QKL envelope. The fixed part takes 43 bytes (7 + 9 +
// 19 + 8), so the 13 characters of SETSILENT=OFF give the 56 bytes expected below.
std::string switchCommand(const char* line) {
  return kFrame + "QKLSTART\nCONTROLMODE=COMMON\n" + line + "\nQKLEND\n";
}

struct Built {
  bool present = false;
  std::string bytes;
  bool terminated = false;
};

// Calls a builder with both outputs preset to values it has to replace. A builder that makes no
// command must itself store a null pointer and a zero length, or the result is not read as absent.
template <class Builder>
Built run(Builder builder) {
  unsigned char* command = reinterpret_cast<unsigned char*>(1);
  std::uint8_t length = 99;
  builder(&command, &length);
  Built built;
  if (command == nullptr) {
    EXPECT_EQ(length, 0);
    return built;
  }
  // Keeps hold of the buffer until the return. The bytes are copied by length and not up to the
  // first zero, because the frame itself contains zeros.
  const printercore::OwnedCString owned(reinterpret_cast<char*>(command));
  built.present = true;
  built.bytes.assign(reinterpret_cast<char*>(command), length);
  return built;
}

// Pins the wall clock at a UTC time of day on 2024-03-05.
class PinnedClock {
 public:
  // timegm takes the fields as UTC whatever TZ says. Years count from 1900 and months from 0, so
  // 124 and 2 mean March 2024.
  explicit PinnedClock(int hour, int minute, int second = 0) {
    std::tm parts{};
    parts.tm_year = 124;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const std::time_t at = ::timegm(&parts);
    // setWallClock hands back the clock it replaces, and the destructor reinstates it, so a clock
    // pinned inside a loop body lasts for one round.
    previous_ = printercore::setWallClock([at] { return at; });
  }
  ~PinnedClock() { printercore::setWallClock(std::move(previous_)); }

 private:
  printercore::WallClock previous_;
};

class ControlCommands : public ::testing::Test {
 protected:
  suitetest::TempRoot root_;
};

TEST_F(ControlCommands, EverySwitchCommandHasItsGoldenBytes) {
  auto ppd = printercoretest::openPPDText(
      root_.path(), "utility.ppd",
      printercoretest::minimalPPD("*KLVQUTILPlainPaperLevel: 0\n*KLVQUTILMediaDetection: 0\n"
                                  "*KLVQUTILPEdgeDetection: 1\n*KLVQUTILForcePWDetection: 1\n"
                                  "*KLVQUTILForcePMDetection: 1\n*KLVQUTILSilentMode: 2\n"));
  ASSERT_TRUE(ppd);
  // For paper level, media detection and edge detection the stored value is the opposite of the
  // one in the PPD, so a builder that read the wrong source would produce the wrong line.
  ASSERT_EQ(VQUtilsStorePaperLevelSettingsWithDeviceURI(kModel, kURI, 1), 0);
  ASSERT_EQ(VQUtilsStoreMediaDetectionSettingsWithDeviceURI(kModel, kURI, 1), 0);
  ASSERT_EQ(VQUtilsStorePEdgeDetectionSettingsWithDeviceURI(kModel, kURI, 0), 0);
  // The keyword is captured by value because the parameter is gone by the time the returned lambda
  // runs. The PPD is captured by reference and outlives the table.
  const auto fromPPD = [&](const char* keyword) {
    return [&ppd, keyword](unsigned char** c, std::uint8_t* l) {
      VQUtilsCreateQKLWithPPD(ppd.get(), keyword, c, l);
    };
  };
  const auto stored = [](auto builder) {
    return [builder](unsigned char** c, std::uint8_t* l) { builder(kModel, kURI, c, l); };
  };
  struct Case {
    const char* line;
    std::size_t length;
    std::function<void(unsigned char**, std::uint8_t*)> build;
  };
  // Silent mode and forced PW detection have nothing stored for the URI and come out OFF. The
  // older paper level builder gives plain0 although 1 is stored for the URI, so it does not draw
  // on that setting. The PPD value 1 for forced PM detection yields the OFF line.
  const Case cases[] = {
      {"SETSILENT=OFF", 56, stored(VQUtilsCreateQKLWithDeviceURI_SetSilent)},
      {"SETSILENT=ON", 55, fromPPD("KLVQUTILSilentMode")},
      {"PAPERLEVEL=plain0", 60, [](auto c, auto l) { QKUtilsCreateQKL_PaperLevel(kModel, c, l); }},
      {"PAPERLEVEL=plain1", 60, stored(VQUtilsCreateQKLWithDeviceURI_PaperLevel)},
      {"MEDIADETECTION=OFF", 61, fromPPD("KLVQUTILMediaDetection")},
      {"MEDIADETECTION=ON", 60, stored(VQUtilsCreateQKLWithDeviceURI_MediaDetection)},
      {"PEDGEDETECTION=OFF", 61, stored(VQUtilsCreateQKLWithDeviceURI_PEdgeDetection)},
      {"PEDGEDETECTION=ON", 60, fromPPD("KLVQUTILPEdgeDetection")},
      {"FORCEPWDETECTION=OFF", 63, stored(VQUtilsCreateQKLWithDeviceURI_ForcePWDetection)},
      {"FORCEPWDETECTION=ON", 62, fromPPD("KLVQUTILForcePWDetection")},
      {"FORCEPMDETECTION=OFF", 63, fromPPD("KLVQUTILForcePMDetection")},
  };
  for (const Case& c : cases) {
    unsigned char* command = nullptr;
    std::uint8_t length = 0;
    c.build(&command, &length);
    ASSERT_NE(command, nullptr) << c.line;
    const printercore::OwnedCString owned(reinterpret_cast<char*>(command));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(command), length), switchCommand(c.line));
    EXPECT_EQ(length, c.length) << c.line;
    // The reported length leaves out the terminator, so the buffer holds length + 1 bytes.
    EXPECT_EQ(command[length], 0) << c.line << ": handed out with a terminating zero";
  }
}

TEST_F(ControlCommands, ClockCommandsCarryThePinnedTime) {
  const PinnedClock clock(21, 7, 9);
  // The clock commands write their mode line with blanks and in mixed case, so switchCommand
  // cannot supply the expected text. The size is 7 + 9 + 21 + 25 + 7 = 69.
  const Built utc = run(QKUtilsGenerateQKL_SetTime);
  ASSERT_TRUE(utc.present);
  EXPECT_EQ(utc.bytes,
            kFrame + "QKLSTART\nControlmode = Common\nSetTime = 20240305210709\nQKLEND\n");
  EXPECT_EQ(utc.bytes.size(), 69u);

  // POSIX offsets count westward, so UTC-9 lies nine hours ahead of UTC: 21:07:09 on 5 March
  // becomes 06:07:09 on 6 March. The tzset call makes the C library take up the new zone.
  printercoretest::ScopedEnvironment zone("TZ", "UTC-9");
  ::tzset();
  const Built local = run(QKUtilsGenerateQKL_SetLocalTime);
  EXPECT_EQ(local.bytes,
            kFrame + "QKLSTART\nControlmode = Common\nSetTime = 20240306060709\nQKLEND\n");
}

TEST_F(ControlCommands, QuietWindowFollowsTheUTCTimeOfDay) {
  struct Case {
    const char* start;
    const char* end;
    int hour;
    int minute;
    bool on;
  };
  // The start minute belongs to the window and the end minute does not: 0900-1700 is on at 9:00
  // and off at 17:00. A start later than the end wraps past midnight, so 2200-0600 covers 23:00
  // and 5:59. Equal times make an empty window, not a whole day.
  const Case cases[] = {
      {"2200", "0600", 23, 0, true},  {"2200", "0600", 5, 59, true},
      {"2200", "0600", 6, 0, false},  {"2200", "0600", 21, 59, false},
      {"0900", "1700", 9, 0, true},   {"0900", "1700", 17, 0, false},
      {"1200", "1200", 12, 0, false}, {"1200", "1200", 3, 0, false},
      {"900", "0100", 0, 30, true},
  };
  for (const Case& c : cases) {
    const PinnedClock clock(c.hour, c.minute);
    const Dictionary silent{
        {"Mode", Value(3)}, {"StartTime", Value(c.start)}, {"EndTime", Value(c.end)}};
    ASSERT_EQ(VQUtilsSetSilentSettingsWithDeviceURI(kModel, kURI, &silent), 0);
    const Built built = run([](auto cmd, auto len) {
      VQUtilsCreateQKLWithDeviceURI_SetSilent(kModel, kURI, cmd, len);
    });
    EXPECT_EQ(built.bytes, switchCommand(c.on ? "SETSILENT=ON" : "SETSILENT=OFF"))
        << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute;

    // The older per-model string and the PPD follow the same rule.
    const std::string older = std::string("3 ") + c.start + " " + c.end;
    // The three-digit start is tried through the stored dictionary alone; the two older sources
    // are checked with four-digit times.
    if (std::string_view(c.start).size() == 4) {
      // The key is stored with the model name in capitals and looked up below in lower case, so
      // the match must ignore case.
      ASSERT_EQ(QKPreferencesSetAppValueForAnyUserCurrentHost("KLV-T1000 Pro Silent Settings",
                                                              Value(older), kQKPrinterUtilityAppID),
                0);
      EXPECT_EQ(run([](auto cmd, auto len) {
                  return QKUtilsCreateQKL_SetSilent("klv-t1000 pro", cmd, len);
                }).bytes,
                built.bytes);
      auto ppd = printercoretest::openPPDText(
          root_.path(), "silent.ppd",
          printercoretest::minimalPPD(
              std::string("*KLVQUTILSilentMode: 3\n*KLVQUTILSilentStartTime: \"") + c.start +
              "\"\n*KLVQUTILSilentEndTime: \"" + c.end + "\"\n"));
      // The keyword here lacks the Mode ending used in the golden bytes test, and both select the
      // silent command.
      EXPECT_EQ(run([&](auto cmd, auto len) {
                  VQUtilsCreateQKLWithPPD(ppd.get(), "KLVQUTILSilent", cmd, len);
                }).bytes,
                built.bytes);
    }
  }
}

TEST_F(ControlCommands, CommandsThatAreNotBuilt) {
  // A stored 0 for forced PM detection means that no command is sent, where the other switches
  // would produce a line for their second state.
  ASSERT_EQ(VQUtilsStoreForcePMDetectionSettingsWithDeviceURI(kModel, kURI, 0), 0);
  EXPECT_FALSE(run([](auto c, auto l) {
                 VQUtilsCreateQKLWithDeviceURI_ForcePMDetection(kModel, kURI, c, l);
               }).present);
  auto ppd = printercoretest::openPPDText(
      root_.path(), "plain.ppd", printercoretest::minimalPPD("*KLVQUTILForcePMDetection: 0\n"));
  EXPECT_FALSE(run([&](auto c, auto l) {
                 VQUtilsCreateQKLWithPPD(ppd.get(), "KLVQUTILForcePMDetection", c, l);
               }).present);
  EXPECT_FALSE(
      run([&](auto c, auto l) { VQUtilsCreateQKLWithPPD(ppd.get(), "KLVQOther", c, l); }).present);
  // An unknown model still returns 0, so a caller has to look at the pointer to learn that there
  // is no command.
  EXPECT_EQ(run([](auto c, auto l) {
              EXPECT_EQ(QKUtilsCreateQKL_SetSilent("no such model", c, l), 0);
            }).present,
            false);
  // Without an output pointer nothing is built (and nothing crashes).
  std::uint8_t length = 7;
  // The length is cleared even when the command pointer is missing, so the 7 must not survive.
  QKUtilsGenerateQKL_SetTime(nullptr, &length);
  EXPECT_EQ(length, 0);
}

TEST_F(ControlCommands, OlderFlagStringsChooseTheDetections) {
  struct Case {
    const char* flags;
    const char* paperLevel;
    const char* media;
    const char* edge;
  };
  // The first character chooses the paper level. A string that is too short leaves the detections
  // on: "1" gives ON for both, while the explicit zeros of "1000" give OFF.
  const Case cases[] = {
      {"1000", "PAPERLEVEL=plain1", "MEDIADETECTION=OFF", "PEDGEDETECTION=OFF"},
      {"0111", "PAPERLEVEL=plain0", "MEDIADETECTION=ON", "PEDGEDETECTION=ON"},
      {"1", "PAPERLEVEL=plain1", "MEDIADETECTION=ON", "PEDGEDETECTION=ON"},
  };
  for (const Case& c : cases) {
    // The key uses the model's name while the builders below take its number, so 650 has to
    // resolve to KLV-T1000 Pro.
    ASSERT_EQ(QKPreferencesSetAppValueForAnyUserCurrentHost("KLV-T1000 Pro PmSettings",
                                                            Value(c.flags), kQKPrinterUtilityAppID),
              0);
    EXPECT_EQ(run([](auto x, auto l) { QKUtilsCreateQKL_PaperLevel(kModel, x, l); }).bytes,
              switchCommand(c.paperLevel));
    EXPECT_EQ(run([](auto x, auto l) { QKUtilsCreateQKL_MediaDetection(kModel, x, l); }).bytes,
              switchCommand(c.media));
    EXPECT_EQ(run([](auto x, auto l) { QKUtilsCreateQKL_PEdgeDetection(kModel, x, l); }).bytes,
              switchCommand(c.edge));
  }
}

}  // namespace
