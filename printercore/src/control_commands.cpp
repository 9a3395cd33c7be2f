// Printer control commands: the framing, the fixed switch commands, the clock
// command and the quiet-mode window.
#include "printercore/control_commands.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "printercore/cstring.h"
#include "printercore/model.h"
#include "printercore/ppd.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "text.h"
#include "time_parts.h"

namespace {

using platform::Value;

// Builds short text commands for a printer: framing bytes, a start line, a mode line, one setting
// line and an end line. The exported functions clear the caller's outputs with begin, read a
// setting by device URI, by model or from a PPD, map it to a Setting and let build assemble the
// bytes; the two clock functions go through buildClock instead. handOut then passes the caller a
// malloc'ed buffer, which the caller has to free. A null command after the call means that none
// was made.
constexpr std::string_view kFraming{"\x1b\x5b\x4b\x02\x00\x00\x1f", 7};
constexpr std::string_view kStart = "QKLSTART\n";
constexpr std::string_view kEnd = "QKLEND\n";
constexpr std::string_view kSwitchMode = "CONTROLMODE=COMMON\n";
constexpr std::string_view kClockMode = "Controlmode = Common\n";
constexpr int kMinutesPerDay = 24 * 60;

// One value for each fixed line that build can send. ForcePMDetection has no "on" value, so its
// callers make either the "off" command or none.
enum class Setting {
  QuietOff,
  QuietOn,
  PlainPaperLevel0,
  PlainPaperLevel1,
  MediaDetectionOff,
  MediaDetectionOn,
  EdgeDetectionOff,
  EdgeDetectionOn,
  ForcePWDetectionOff,
  ForcePWDetectionOn,
  ForcePMDetectionOff,
};

// The text carries no newline; build adds it. The switch has no default, so a compiler that checks
// enum switches can point out a Setting added without its line.
std::string_view settingLine(Setting setting) {
  switch (setting) {
    case Setting::QuietOff:
      return "SETSILENT=OFF";
    case Setting::QuietOn:
      return "SETSILENT=ON";
    case Setting::PlainPaperLevel0:
      return "PAPERLEVEL=plain0";
    case Setting::PlainPaperLevel1:
      return "PAPERLEVEL=plain1";
    case Setting::MediaDetectionOff:
      return "MEDIADETECTION=OFF";
    case Setting::MediaDetectionOn:
      return "MEDIADETECTION=ON";
    case Setting::EdgeDetectionOff:
      return "PEDGEDETECTION=OFF";
    case Setting::EdgeDetectionOn:
      return "PEDGEDETECTION=ON";
    case Setting::ForcePWDetectionOff:
      return "FORCEPWDETECTION=OFF";
    case Setting::ForcePWDetectionOn:
      return "FORCEPWDETECTION=ON";
    case Setting::ForcePMDetectionOff:
      return "FORCEPMDETECTION=OFF";
  }
  return {};
}

// Clears whichever output pointer is given before anything can fail, so that each early return in
// the callers leaves a null command and length 0. False means that at least one pointer is null
// and nothing may be written through the pair.
bool begin(unsigned char** command, std::uint8_t* length) {
  if (command != nullptr) *command = nullptr;
  if (length != nullptr) *length = 0;
  return command != nullptr && length != nullptr;
}

// Hands out bytes as a malloc'ed buffer, with a terminating zero when asked.
void handOut(const std::string& bytes, bool terminated, unsigned char** command,
             std::uint8_t* length) {
  // The extra byte for the terminating zero is allocated but not counted in the length handed out.
  // If malloc fails, the outputs keep the null and 0 that begin wrote.
  auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.size() + (terminated ? 1 : 0)));
  if (buffer == nullptr) return;
  std::memcpy(buffer, bytes.data(), bytes.size());
  if (terminated) buffer[bytes.size()] = 0;
  *command = buffer;
  *length = static_cast<std::uint8_t>(bytes.size());
}

// Needs a begin that returned true, because handOut writes through both pointers without testing
// them. Quiet mode on takes 7 + 9 + 19 + 12 + 1 + 7 = 55 bytes, and the longest setting lines, of
// 20 characters, make 63, which fits the 8-bit length.
void build(Setting setting, unsigned char** command, std::uint8_t* length) {
  // The framing holds zero bytes. They survive because kFraming carries its length of 7; a string
  // built from a plain char pointer would end after 4 bytes. For the same reason callers must go
  // by the length and not use strlen.
  std::string bytes(kFraming);
  bytes += kStart;
  bytes += kSwitchMode;
  bytes += settingLine(setting);
  bytes += '\n';
  bytes += kEnd;
  handOut(bytes, true, command, length);
}

// Sends the current time as text, from the local or the other date function. Unlike the switch
// commands, the buffer has no terminating zero, so the length is the sole mark of its end.
void buildClock(bool local, unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  char* stampText = nullptr;
  if (local) {
    QKUtilsCreateLocalCurrentDateTimeString(&stampText);
  } else {
    QKUtilsCreateCurrentDateTimeString(&stampText);
  }
  const printercore::OwnedCString stamp(stampText);
  // Without a time text there is no command at all, rather than one with an empty SetTime.
  if (!stamp) return;
  std::string bytes(kFraming);
  bytes += kStart;
  bytes += kClockMode;
  bytes += "SetTime = ";
  bytes += stamp.get();
  bytes += '\n';
  bytes += kEnd;
  handOut(bytes, false, command, length);
}

// Minutes of the day of a two-digit hour and minute starting at text[at].
int minutesAt(std::string_view text, std::size_t at) {
  // The test keeps substr from throwing when the text is too short; a missing pair counts as 0.
  // "2230" read from 0 gives 22 * 60 + 30 = 1350.
  const auto pair = [&](std::size_t from) {
    return from < text.size() ? printercore::parseLeadingLong(text.substr(from, 2)) : 0;
  };
  return static_cast<int>(pair(at) * 60 + pair(at + 2));
}

// "HHMM" as minutes of the day; anything that is not four characters is 0.
int minutesOfTime(const Value& value) {
  const std::string* text = value.asString();
  if (text == nullptr || text->size() != 4) return 0;
  return minutesAt(*text, 0);
}

std::optional<int> currentUTCMinute() {
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!printercore::currentUTCTime(&hour, &minute, &second)) return std::nullopt;
  return hour * 60 + minute;
}

// The start belongs to the window and the end does not, so equal times give an empty window. For
// 22:00 to 07:00 (1320 to 420) the end becomes 1860: 06:00 becomes 1800 and is inside, 07:00
// becomes 1860 and is outside, and 12:00 stays 720, before the start.
bool isWithinWindow(int start, int end, int now) {
  if (start <= end) return start <= now && now < end;
  // The window passes midnight: move the end, and the early morning, a day on.
  const int shiftedEnd = end + kMinutesPerDay;
  const int shiftedNow = now <= end ? now + kMinutesPerDay : now;
  return start <= shiftedNow && shiftedNow < shiftedEnd;
}

Setting quietSetting(bool on) { return on ? Setting::QuietOn : Setting::QuietOff; }

// Quiet mode of a mode number and a window; the current minute counts as 0
// when the clock cannot be read.
Setting quietFromMode(long mode, const Value& start, const Value& end) {
  // Mode 2 is on at any hour, mode 3 depends on the window, and any other number is off. The
  // window is compared with the UTC minute as it stands, with no time zone applied.
  if (mode == 2) return Setting::QuietOn;
  if (mode != 3) return Setting::QuietOff;
  return quietSetting(
      isWithinWindow(minutesOfTime(start), minutesOfTime(end), currentUTCMinute().value_or(0)));
}

// Takes the getter as a parameter so that the numeric settings share one path. An empty result
// compares unequal to any number, so in the callers a failed read falls to the same branch as an
// unexpected value.
std::optional<std::int64_t> storedNumber(bool (*get)(std::int16_t, const char*, std::int64_t*),
                                         std::int16_t modelID, const char* deviceURI) {
  std::int64_t value = 0;
  if (!get(modelID, deviceURI, &value)) return std::nullopt;
  return value;
}

// Character index of the older "PmSettings" string, or none.
std::optional<char> pmFlag(std::int16_t modelID, std::size_t index) {
  // The callers use index 0 for the paper level, 1 for media detection and 2 for edge detection.
  // "101" therefore means plain1, media detection off and edge detection on.
  const Value flags = QKUtilsCopyQKPrinterUtilityAppSettings(modelID, "PmSettings");
  const std::string* text = flags.asString();
  if (text == nullptr || index >= text->size()) return std::nullopt;
  return printercore::asciiLower((*text)[index]);
}

// None when the lookup fails, which keeps a missing keyword apart from a stored 0.
std::optional<long> ppdNumber(ppd_file_t* ppd, const char* keyword) {
  long value = 0;
  if (!VQUtilsGetLongValueSettingsWithPPD(ppd, keyword, &value)) return std::nullopt;
  return value;
}

Value ppdText(ppd_file_t* ppd, const char* keyword) {
  const char* text = nullptr;
  if (!VQUtilsGetCharPtrValueSettingsWithPPD(ppd, keyword, &text)) return {};
  return Value(text);
}

// strncmp stops at the end of the text, so a keyword shorter than the prefix is a mismatch and is
// not read past its end.
bool hasPrefix(const char* text, std::string_view prefix) {
  return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

}  // namespace

extern "C" {

void QKUtilsGenerateQKL_SetTime(unsigned char** command, std::uint8_t* length) {
  buildClock(false, command, length);
}

void QKUtilsGenerateQKL_SetLocalTime(unsigned char** command, std::uint8_t* length) {
  buildClock(true, command, length);
}

void VQUtilsCreateQKLWithDeviceURI_SetSilent(std::int16_t modelID, const char* deviceURI,
                                             unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  const auto settings = VQUtilsCopySilentSettingsWithDeviceURI(modelID, deviceURI);
  const Value* mode = settings ? settings->find("Mode") : nullptr;
  // A missing dictionary, a missing mode and a mode that is not a number all send an explicit
  // "off" rather than no command.
  if (mode == nullptr || !mode->isNumber()) return build(Setting::QuietOff, command, length);
  build(quietFromMode(static_cast<long>(mode->intValue()), settings->get("StartTime"),
                      settings->get("EndTime")),
        command, length);
}

void VQUtilsCreateQKLWithDeviceURI_PaperLevel(std::int16_t modelID, const char* deviceURI,
                                              unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  const auto level = storedNumber(VQUtilsGetPaperLevelSettingsWithDeviceURI, modelID, deviceURI);
  // Only a stored 1 selects plain1; a failed read or another number gives plain0.
  build(level == 1 ? Setting::PlainPaperLevel1 : Setting::PlainPaperLevel0, command, length);
}

void VQUtilsCreateQKLWithDeviceURI_MediaDetection(std::int16_t modelID, const char* deviceURI,
                                                  unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  const auto on = storedNumber(VQUtilsGetMediaDetectionSettingsWithDeviceURI, modelID, deviceURI);
  // Detection is on by default: only a stored 0 turns it off, and a failed read leaves it on. Edge
  // detection below follows the same rule.
  build(on == 0 ? Setting::MediaDetectionOff : Setting::MediaDetectionOn, command, length);
}

void VQUtilsCreateQKLWithDeviceURI_PEdgeDetection(std::int16_t modelID, const char* deviceURI,
                                                  unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  const auto on = storedNumber(VQUtilsGetPEdgeDetectionSettingsWithDeviceURI, modelID, deviceURI);
  build(on == 0 ? Setting::EdgeDetectionOff : Setting::EdgeDetectionOn, command, length);
}

void VQUtilsCreateQKLWithDeviceURI_ForcePWDetection(std::int16_t modelID, const char* deviceURI,
                                                    unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  const auto on = storedNumber(VQUtilsGetForcePWDetectionSettingsWithDeviceURI, modelID, deviceURI);
  // The default is the other way round here: only a stored 1 turns this on.
  build(on == 1 ? Setting::ForcePWDetectionOn : Setting::ForcePWDetectionOff, command, length);
}

void VQUtilsCreateQKLWithDeviceURI_ForcePMDetection(std::int16_t modelID, const char* deviceURI,
                                                    unsigned char** command, std::uint8_t* length) {
  if (!begin(command, length)) return;
  const auto on = storedNumber(VQUtilsGetForcePMDetectionSettingsWithDeviceURI, modelID, deviceURI);
  // For other values, and when the read fails, the outputs stay null and 0, so callers must accept
  // that there is no command.
  if (on == 1) build(Setting::ForcePMDetectionOff, command, length);
}

// The result is 0 on every path and tells nothing about success; look at the command pointer
// instead. A model ID of 0 leaves the outputs cleared.
int QKUtilsCreateQKL_SetSilent(const char* modelName, unsigned char** command,
                               std::uint8_t* length) {
  if (!begin(command, length) || modelName == nullptr) return 0;
  const std::int16_t modelID = QKUtilsGetModelIDWithDeviceID(modelName);
  if (modelID != 0) QKUtilsCreateQKL_SetSilent2(modelID, command, length);
  return 0;
}

void QKUtilsCreateQKL_SetSilent2(std::int16_t modelID, unsigned char** command,
                                 std::uint8_t* length) {
  if (!begin(command, length)) return;
  const Value stored = QKUtilsCopyQKPrinterUtilityAppSettings(modelID, "Silent Settings");
  const std::string* text = stored.asString();
  if (text == nullptr || text->empty()) return build(Setting::QuietOff, command, length);
  // The first character is the mode, as in quietFromMode: '2' is on, '3' uses the window and
  // others are off.
  if ((*text)[0] == '2') return build(Setting::QuietOn, command, length);
  if ((*text)[0] != '3') return build(Setting::QuietOff, command, length);
  const auto now = currentUTCMinute();
  if (!now) return build(Setting::QuietOff, command, length);
  // The start time sits at characters 2 to 5 and the end time at 7 to 10, with one character
  // before each that is not looked at. "3,2200,0700" gives 1320 and 420.
  build(quietSetting(isWithinWindow(minutesAt(*text, 2), minutesAt(*text, 7), *now)), command,
        length);
}

void QKUtilsCreateQKL_PaperLevel(std::int16_t modelID, unsigned char** command,
                                 std::uint8_t* length) {
  if (!begin(command, length)) return;
  build(pmFlag(modelID, 0) == '1' ? Setting::PlainPaperLevel1 : Setting::PlainPaperLevel0, command,
        length);
}

void QKUtilsCreateQKL_MediaDetection(std::int16_t modelID, unsigned char** command,
                                     std::uint8_t* length) {
  if (!begin(command, length)) return;
  build(pmFlag(modelID, 1) == '0' ? Setting::MediaDetectionOff : Setting::MediaDetectionOn, command,
        length);
}

void QKUtilsCreateQKL_PEdgeDetection(std::int16_t modelID, unsigned char** command,
                                     std::uint8_t* length) {
  if (!begin(command, length)) return;
  build(pmFlag(modelID, 2) == '0' ? Setting::EdgeDetectionOff : Setting::EdgeDetectionOn, command,
        length);
}

void VQUtilsCreateQKLWithPPD(ppd_file_t* ppd, const char* keyword, unsigned char** command,
                             std::uint8_t* length) {
  if (!begin(command, length) || ppd == nullptr || keyword == nullptr) return;
  // Any keyword with this prefix leads to the same command, since mode, start and end are read
  // from three fixed keywords and not from the one passed in.
  if (hasPrefix(keyword, "KLVQUTILSilent")) {
    const auto mode = ppdNumber(ppd, "KLVQUTILSilentMode");
    if (!mode) return build(Setting::QuietOff, command, length);
    return build(quietFromMode(*mode, ppdText(ppd, "KLVQUTILSilentStartTime"),
                               ppdText(ppd, "KLVQUTILSilentEndTime")),
                 command, length);
  }
  // The other commands read the keyword exactly as passed, while the tests below compare only its
  // beginning.
  const auto value = ppdNumber(ppd, keyword);
  if (hasPrefix(keyword, "KLVQUTILPlainPaperLevel")) {
    return build(value == 0 ? Setting::PlainPaperLevel1 : Setting::PlainPaperLevel0, command,
                 length);
  }
  if (hasPrefix(keyword, "KLVQUTILMediaDetection")) {
    return build(value == 0 ? Setting::MediaDetectionOff : Setting::MediaDetectionOn, command,
                 length);
  }
  if (hasPrefix(keyword, "KLVQUTILPEdgeDetection")) {
    return build(value == 0 ? Setting::EdgeDetectionOff : Setting::EdgeDetectionOn, command,
                 length);
  }
  if (hasPrefix(keyword, "KLVQUTILForcePWDetection")) {
    return build(value == 1 ? Setting::ForcePWDetectionOn : Setting::ForcePWDetectionOff, command,
                 length);
  }
  // An unknown keyword also ends here without a command, with the outputs as begin left them.
  if (hasPrefix(keyword, "KLVQUTILForcePMDetection") && value == 1) {
    build(Setting::ForcePMDetectionOff, command, length);
  }
}

}  // extern "C"
