// The command builder's resource files: property lists with the extension
// "ucmd" in the plug-in bundle's Resources folder.
#pragma once

#include <platform/core/value.h>
#include <suite/vendor.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace commandforge {

// The bundle identifier under which the plug-in finds its resources.
inline constexpr const char* kCommandforge2BundleIdentifier =
    SUITE_VENDOR_PREFIX ".vq.print.utility.command2";

class CommandResources {
 public:
  explicit CommandResources(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The Resources folder of the bundle that holds this code; empty when the
  // code does not run from a bundle and no bundle with the identifier is known.
  static CommandResources ofPlugin();

  // The dictionary in the named file, or nothing when the file is absent,
  // unreadable, not a property list, or not a dictionary at the top.
  std::optional<platform::Dictionary> load(std::string_view fileName) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The leading integer of a text: white space skipped, an optional sign,
// decimal digits up to the first other character; 0 when there are none.
// Saturates at the limits of 64 bits.
std::int64_t leadingInteger(std::string_view text);

// Whether a list of decimal model IDs separated by "," (a string value)
// names the model. An empty piece reads as 0.
bool modelListNames(const platform::Value& list, std::int16_t modelID);

}  // namespace commandforge
