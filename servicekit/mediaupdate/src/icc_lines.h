// The ICC profile lines of a PPD:
//
//   *KLVQProfileID <index>/<name>: ""                   profile choice
//   *<code>.KLVQProfileID <index>/<name>: ""            localized profile choice
//   *cupsICCProfile RGB<depth>.<index>./<name>: "<path>" colour profile
//
// where <index> is the profile index of the profile's position for the bit
// depth. A profile name is both a choice text and a file name, so one that
// could inject a line or leave its folder is refused; a line that does not
// fit libcups's 255 bytes even with the name shortened is refused too.
// Internal to the media update manager.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace servicekit::icc {

inline constexpr const char* kProfileOpenUI = "*OpenUI *KLVQProfileID/ProfileID: PickOne";
inline constexpr const char* kProfileCloseUI = "*CloseUI: *KLVQProfileID";
inline constexpr const char* kProfileDefaultKey = "*DefaultKLVQProfileID:";
inline constexpr const char* kProfileChoiceKey = "*KLVQProfileID";
inline constexpr const char* kColourProfileKey = "*cupsICCProfile";
// The driver's ICC folder, below which each update's custom folder lies.
inline constexpr const char* kICCProfilesFolder =
    "/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles";

// A line that was made, could not be made (no index, no path: the caller
// leaves it out) or was refused (the caller fails).
struct BuiltLine {
  std::optional<std::string> line;
  bool refused = false;
};

// The profile index of a position for a bit depth; none when there is none.
std::optional<std::int16_t> profileIndex(long position, long depth);
bool isSafeProfileName(std::string_view name);

BuiltLine choiceLine(std::int16_t index, std::string_view name);
BuiltLine localizedChoiceLine(std::string_view code, std::int16_t index, std::string_view name);
BuiltLine colourProfileLine(long depth, std::int16_t index, std::string_view name,
                            std::string_view path);

// A file name's extension (the text after the last "." of the last path
// component, none when the name starts with its only "."), and whether it
// names an ICC profile (".icc" or ".icm" in any case).
std::string extensionOf(std::string_view name);
bool isICCProfileName(std::string_view name);
// The last component of a path ("/" at the end skipped, as the platform's
// path objects do).
std::string lastPathComponent(std::string_view path);

}  // namespace servicekit::icc
